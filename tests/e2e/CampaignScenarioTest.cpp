// Campaigns as a business sends them: a workbook of customers imported on the composer, each
// greeted by name with the catalogue attached and the opt-out notice after it, the numbers
// of the do-not-send list left out; and an offer to the account's groups. The real program
// sends in accelerated time to the simulator, whose outbox is checked recipient by recipient.
#include "CampaignSteps.h"
#include "ProgramFixture.h"

#include <QFile>

#include <functional>
#include <string>

namespace tulipax::e2e {
namespace {

// Hours of pacing pass in well under a minute. The engine's own random pause before each
// command (below 1 s) stays real: a recipient's messages leave before the next recipient's
// turn, so the phone sees the rows in order however fast the pacing runs.
const QString kSpeed = QStringLiteral("40");
constexpr int kCampaignCapMs = 150000;

constexpr int kRecipients = 40;
constexpr int kStatusColumn = 2; // the first empty column after the number and the name
const QString kTag = QStringLiteral("#nome#");
const QString kMessage =
    QStringLiteral("Olá, #nome#! Seu pedido está pronto.\nRetire na loja até sábado.");
const QString kOptOut = QStringLiteral("Para não receber mais ofertas, responda SAIR.");
// Early on, and on either side of the long pause that row 30 waits.
const QList<int> kDoNotSendRows{3, 29, 31};
const QString kAttachment = QStringLiteral("catalogo.pdf");

QString numberOf(int row) {
    return QStringLiteral("55119810000%1").arg(row, 2, 10, QLatin1Char('0'));
}

QString nameOf(int row) {
    static const QStringList firstNames{QStringLiteral("Ana"), QStringLiteral("João"),
                                        QStringLiteral("Márcia"), QStringLiteral("Luís"),
                                        QStringLiteral("Cecília")};
    return QStringLiteral("%1 %2").arg(firstNames[row % firstNames.size()]).arg(row);
}

// A file's caption travels among the send's options, whose escaping puts a blank before
// every line break.
QString captionFor(int row) {
    return QString{kMessage}
        .replace(kTag, nameOf(row))
        .replace(QLatin1Char('\n'), QLatin1String(" \n"));
}

TEST_F(ProgramEndToEnd, CampaignToFortyNumbersMergesTagsAttachesAndSkipsTheDoNotSendList) {
    QStringList doNotSend;
    for (const int row : kDoNotSendRows)
        doNotSend << numberOf(row) + QStringLiteral("@c.us");
    seedExitList([this](const QString& s) { sql(s); }, kOptOut, doNotSend);
    QList<QStringList> sheet{{QStringLiteral("Telefone"), QStringLiteral("Nome")}};
    for (int row = 1; row <= kRecipients; ++row)
        sheet.append({numberOf(row), nameOf(row)});
    const QString workbook = home.filePath(QStringLiteral("clientes.xlsx"));
    writeWorkbook(workbook, sheet);
    QFile catalogue{home.filePath(kAttachment)};
    ASSERT_TRUE(catalogue.open(QIODevice::WriteOnly));
    catalogue.write("%PDF-1.4\n% catálogo de outono\n%%EOF\n");
    catalogue.close();

    program->setEnvironment(QStringLiteral("TULIPAX_TEST_CAMPAIGN_SPEED"), kSpeed);
    start();
    logIn();
    ASSERT_TRUE(openComposer(*program));
    ASSERT_TRUE(importWorkbook(*program, workbook));
    EXPECT_EQ(program->command(QStringLiteral("rows destinatarios")).toStdString(),
              "ok " + std::to_string(kRecipients + 1));
    ASSERT_TRUE(writeMessage(*program, kMessage));
    ASSERT_TRUE(createTag(*program, kTag));
    const QStringList attachBoxes = attachFile(*program, catalogue.fileName());
    ASSERT_EQ(attachBoxes.size(), 1);
    EXPECT_TRUE(attachBoxes[0].contains(QStringLiteral("não é uma imagem")))
        << attachBoxes[0].toStdString();
    program->grab(QStringLiteral("composer-filled"));

    ASSERT_TRUE(clickSend(*program));
    ASSERT_TRUE(waitFor([&] { return deliveriesOf(sim.outbox()).size() >= 6; }, kCampaignCapMs));
    program->grab(QStringLiteral("running"));
    const QString done = waitForCompletion(*program, kCampaignCapMs);
    EXPECT_EQ(done.toStdString(),
              "Campanha concluída: " + std::to_string(kRecipients - kDoNotSendRows.size()) +
                  " enviados, " + std::to_string(kDoNotSendRows.size()) + " com erro");

    // Until the message is answered the grid still shows how each recipient fared.
    QStringList expectedStatus;
    QStringList expectedChats;
    for (int row = 1; row <= kRecipients; ++row) {
        const bool skipped = kDoNotSendRows.contains(row);
        expectedStatus << (skipped ? QStringLiteral("Erro Lista Banido")
                                   : QStringLiteral("Enviado"));
        if (!skipped)
            expectedChats << numberOf(row) + QStringLiteral("@c.us");
    }
    EXPECT_EQ(lines(gridColumn(*program, kStatusColumn, kRecipients)), lines(expectedStatus));
    ASSERT_TRUE(program->answer(QStringLiteral("OK")));
    program->grab(QStringLiteral("finished"));
    EXPECT_EQ(program->command(QStringLiteral("rows destinatarios")).toStdString(), "ok 1");
    // The campaign's record, with the time it ended as the computer tells it, not as the
    // accelerated pacing would.
    const QString banner = program->text(QStringLiteral("journalText"));
    EXPECT_TRUE(banner.startsWith(QStringLiteral("Última campanha concluída em ")) &&
                banner.endsWith(QStringLiteral(": %1 de %2 enviados")
                                    .arg(kRecipients - kDoNotSendRows.size())
                                    .arg(kRecipients)))
        << banner.toStdString();
    EXPECT_LE(qAbs(bannerTime(banner).secsTo(QDateTime::currentDateTime())), 120)
        << banner.toStdString();

    // One delivery per recipient, in row order: the catalogue with the recipient's own
    // greeting as its caption, and the opt-out notice (the two in either order: the engine's
    // random pause before each command may swap them).
    waitFor([&] { return sim.outbox().size() >= 2 * expectedChats.size(); }, 10000);
    const QList<sim::SentMessage> outbox = sim.outbox();
    const QList<Delivery> deliveries = deliveriesOf(outbox);
    ASSERT_EQ(lines(chatsOf(deliveries)), lines(expectedChats)) << describe(outbox);
    for (const Delivery& delivery : deliveries) {
        const int row = delivery.chat.mid(11, 2).toInt();
        QStringList got;
        for (const sim::SentMessage& m : delivery.messages)
            got << (m.fileName.isEmpty() ? m.type + QLatin1Char(' ') + m.text
                                         : m.fileName + QLatin1Char(' ') + m.caption);
        got.sort();
        EXPECT_EQ(lines(got), lines({kAttachment + QLatin1Char(' ') + captionFor(row),
                                     QStringLiteral("chat ") + kOptOut}))
            << "row " << row << "\n"
            << describe(delivery.messages);
    }
}

TEST_F(ProgramEndToEnd, CampaignToTheAccountsGroupsSendsEachGroupTheMessageOnce) {
    // The groups the account takes part in, as the group extractor lists them. Without tags
    // the do-not-send list is not consulted for groups, and a group campaign without an
    // attachment sends no opt-out notice even with the exit list on.
    const QStringList groups{QStringLiteral("120363000000000001"),
                             QStringLiteral("120363000000000002")};
    seedExitList([this](const QString& s) { sql(s); }, kOptOut,
                 {groups[1] + QStringLiteral("@g.us")});
    const QString workbook = home.filePath(QStringLiteral("grupos.xlsx"));
    writeWorkbook(workbook, {{QStringLiteral("Grupo")}, {groups[0]}, {groups[1]}});
    const QString offer = QStringLiteral("Promoção de inverno: 20% em todos os bolos até domingo!");

    program->setEnvironment(QStringLiteral("TULIPAX_TEST_CAMPAIGN_SPEED"), kSpeed);
    start();
    logIn();
    ASSERT_TRUE(openComposer(*program));
    ASSERT_TRUE(showGroupTab(*program));
    ASSERT_TRUE(importWorkbook(*program, workbook));
    ASSERT_TRUE(writeMessage(*program, offer));
    program->grab(QStringLiteral("groups-filled"));
    ASSERT_TRUE(clickSend(*program));

    EXPECT_EQ(waitForCompletion(*program, kCampaignCapMs).toStdString(),
              "Campanha concluída: 2 enviados, 0 com erro");
    EXPECT_EQ(lines(gridColumn(*program, 1, 2)),
              lines({QStringLiteral("Enviado"), QStringLiteral("Enviado")}));
    ASSERT_TRUE(program->answer(QStringLiteral("OK")));
    program->grab(QStringLiteral("groups-finished"));

    // The page reports the last message a moment after the campaign has ended.
    QStringList expected;
    for (const QString& group : groups)
        expected << QStringLiteral("%1@g.us chat %2").arg(group, offer);
    waitFor([&] { return sim.outbox().size() >= expected.size(); }, 10000);
    QStringList got;
    for (const sim::SentMessage& m : sim.outbox())
        got << QStringLiteral("%1 %2 %3").arg(m.to, m.type, m.text);
    EXPECT_EQ(lines(got), lines(expected));
}

} // namespace
} // namespace tulipax::e2e
