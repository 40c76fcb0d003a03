// The real program killed in the middle of a campaign, as a power cut or the system's
// out-of-memory killer would end it, then started again on the same data root: the composer
// offers the interrupted campaign, the user resumes it, and nobody gets the message twice.
#include "CampaignSteps.h"
#include "ProgramFixture.h"

#include "data/Database.h"

#include <QDateTime>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <csignal>

namespace tulipax::e2e {
namespace {

// As in the campaign scenario.
const QString kSpeed = QStringLiteral("40");
constexpr int kCampaignCapMs = 150000;
constexpr int kRecipients = 30;
// Rows the phone must have received before the program is killed.
constexpr int kServedBeforeKill = 8;
const QString kTag = QStringLiteral("[cliente]");
const QString kMessage = QStringLiteral("Oi [cliente], o seu cupom de 10% vale até sexta.");
// Every row is unconfirmed from its first message until its opt-out notice has left too, and
// the notice waits its pause first: the program is killed the moment the phone reports the
// first message of the row after the served ones, inside that pause.
const QString kOptOut = QStringLiteral("Responda SAIR para não receber mais mensagens.");

QString chatOf(int row) {
    return QStringLiteral("55219770000%1@c.us").arg(row, 2, 10, QLatin1Char('0'));
}

QString mergedFor(int row) {
    return QString{kMessage}.replace(kTag, QStringLiteral("Cliente %1").arg(row));
}

int rowOf(const QString& chat) {
    return chat.mid(11, 2).toInt();
}

// The journal's state of each row of the one campaign, as stored ("enviado", "enviando"...).
QMap<int, QString> journalStates(Database& db) {
    const ResultSet rows = db.select(
        QStringLiteral("select Linha, Situacao from tab_campanhadestinatario order by Linha"));
    QMap<int, QString> states;
    for (int i = 0; i < rows.count(); ++i)
        states.insert(static_cast<int>(rows.integer(i, QStringLiteral("Linha"))),
                      rows.text(i, QStringLiteral("Situacao")).trimmed());
    return states;
}

TEST_F(ProgramEndToEnd, CampaignKilledMidRunResumesAndServesEveryoneOnce) {
    seedExitList([this](const QString& s) { sql(s); }, kOptOut, {});
    QList<QStringList> sheet{{QStringLiteral("Telefone"), QStringLiteral("Cliente")}};
    for (int row = 1; row <= kRecipients; ++row)
        sheet.append({chatOf(row).chopped(5), QStringLiteral("Cliente %1").arg(row)});
    const QString workbook = home.filePath(QStringLiteral("cupons.xlsx"));
    writeWorkbook(workbook, sheet);

    program->setEnvironment(QStringLiteral("TULIPAX_TEST_CAMPAIGN_SPEED"), kSpeed);
    start();
    logIn();
    // Two messages a served row, then the next row's first message; the phone holds what
    // comes after, should the program still be handing it over when it is killed.
    constexpr int kSendsBeforeKill = 2 * kServedBeforeKill + 1;
    sim.holdSendsAfter(kSendsBeforeKill);
    QList<qint64> helpers;
    bool killed = false;
    const qint64 pid = program->pid();
    QObject::connect(&sim, &sim::SimServer::messageSent, &sim, [&] {
        if (killed || sim.outbox().size() < kSendsBeforeKill)
            return;
        // Stopped at once, so it moves no further while its helpers are listed.
        ::kill(static_cast<pid_t>(pid), SIGSTOP);
        helpers = descendants(pid);
        ::kill(static_cast<pid_t>(pid), SIGKILL);
        killed = true;
    });
    ASSERT_TRUE(openComposer(*program));
    ASSERT_TRUE(importWorkbook(*program, workbook));
    ASSERT_TRUE(writeMessage(*program, kMessage));
    ASSERT_TRUE(createTag(*program, kTag));
    ASSERT_TRUE(clickSend(*program));
    ASSERT_TRUE(waitFor([&] { return killed; }, kCampaignCapMs)) << describe(sim.outbox());
    const QDateTime killedAt = QDateTime::currentDateTime();
    QObject::disconnect(&sim, &sim::SimServer::messageSent, &sim, nullptr);

    // Killed while a row is between its two messages: nobody knows whether it went out.
    // A new start must not meet the browser's helpers holding the profile.
    ASSERT_TRUE(program->kill());
    for (const qint64 helper : helpers)
        ::kill(static_cast<pid_t>(helper), SIGKILL);
    ASSERT_TRUE(waitFor(
        [&] {
            return std::none_of(helpers.begin(), helpers.end(),
                                [](qint64 helper) { return processAlive(helper); });
        },
        30000))
        << "a helper of the browser outlived the program";
    ASSERT_FALSE(program->running());
    const std::unique_ptr<Database> db = Database::open(databaseFile());

    const QMap<int, QString> atKill = journalStates(*db);
    const QList<int> unconfirmed = atKill.keys(QStringLiteral("enviando"));
    ASSERT_EQ(unconfirmed.size(), 1) << QStringList(atKill.values()).join(' ').toStdString();
    const int inDoubt = unconfirmed[0];
    const int sentAtKill = static_cast<int>(atKill.keys(QStringLiteral("enviado")).size());
    // What the journal calls sent is what the phone has.
    QSet<int> servedAtKill;
    for (const Delivery& delivery : deliveriesOf(sim.outbox()))
        if (rowOf(delivery.chat) != inDoubt)
            servedAtKill.insert(rowOf(delivery.chat));
    EXPECT_EQ(servedAtKill.size(), sentAtKill) << describe(sim.outbox());

    program = makeDriver();
    program->setEnvironment(QStringLiteral("TULIPAX_TEST_CAMPAIGN_SPEED"), kSpeed);
    start();
    logIn();
    ASSERT_TRUE(openComposer(*program));
    const QString banner = program->text(QStringLiteral("journalText"));
    const QRegularExpression offered{
        QStringLiteral("^Campanha interrompida em \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d: %1 de %2 "
                       "enviados$")
            .arg(sentAtKill)
            .arg(kRecipients)};
    EXPECT_TRUE(offered.match(banner).hasMatch()) << banner.toStdString();
    EXPECT_LE(qAbs(bannerTime(banner).secsTo(killedAt)), 120) << banner.toStdString();
    program->grab(QStringLiteral("interrupted"));

    // Not sent again: a customer who gets the same offer twice complains or blocks the
    // number; the one who may have missed it stays in the journal as "não confirmado".
    ASSERT_TRUE(program->act(QStringLiteral("click Retomar")));
    const QString question = program->dialog();
    EXPECT_TRUE(question.contains(
        QStringLiteral("Há 1 envio(s) não confirmado(s) (linha %1: %2). Deseja reenviá-los?")
            .arg(inDoubt)
            .arg(chatOf(inDoubt).chopped(5))))
        << question.toStdString();
    ASSERT_TRUE(program->answer(QStringLiteral("Não")));
    program->grab(QStringLiteral("resumed"));

    // The resumed run counts what it sent itself; nothing failed.
    const QString done = waitForCompletion(*program, kCampaignCapMs);
    EXPECT_TRUE(done.startsWith(QStringLiteral("Campanha concluída: ")) &&
                done.endsWith(QStringLiteral(" enviados, 0 com erro")))
        << done.toStdString();
    QStringList expectedStatus(kRecipients, QStringLiteral("Enviado"));
    expectedStatus[inDoubt - 1] = QStringLiteral("Ignorado");
    EXPECT_EQ(lines(gridColumn(*program, 1, kRecipients)), lines(expectedStatus));
    ASSERT_TRUE(program->answer(QStringLiteral("OK")));
    program->grab(QStringLiteral("finished"));

    // Everyone once, in row order, with their own message; the row in doubt at most once,
    // with nothing but its own messages. The page reports the last row a moment after the
    // campaign has ended.
    waitFor(
        [&] {
            const Delivery last = deliveriesOf(sim.outbox()).back();
            return last.chat == chatOf(kRecipients) && last.messages.size() == 2;
        },
        10000);
    const QList<Delivery> deliveries = deliveriesOf(sim.outbox());
    QStringList expectedChats;
    for (int row = 1; row <= kRecipients; ++row)
        if (row != inDoubt)
            expectedChats << chatOf(row);
    QStringList chats = chatsOf(deliveries);
    EXPECT_LE(chats.removeAll(chatOf(inDoubt)), 1);
    ASSERT_EQ(lines(chats), lines(expectedChats)) << describe(sim.outbox());
    for (const Delivery& delivery : deliveries) {
        const int row = rowOf(delivery.chat);
        QStringList got;
        for (const sim::SentMessage& m : delivery.messages)
            got << m.text;
        got.sort();
        QStringList expected{mergedFor(row), kOptOut};
        expected.sort();
        if (row != inDoubt)
            EXPECT_EQ(lines(got), lines(expected)) << "row " << row;
        else
            for (const QString& text : got)
                EXPECT_EQ(got.count(text) * expected.count(text), 1) << describe(delivery.messages);
    }
}

} // namespace
} // namespace tulipax::e2e
