// Two desks of one shop: two real programs, each on its own data root whose database setting
// points at one private PostgreSQL server, both linked to the one simulated account. The
// customers ask for a person through the chatbot of the first desk; both attendants then work
// the shared list as fast as their windows let them, and every request is taken and finished
// by exactly one desk. Then the desk that runs the chatbot dies without a word, and the other
// one takes the chatbot over once its lease has lapsed, answering no message twice.
#include "ProgramDriver.h"
#include "ProgramFixture.h"

#include "data/Database.h"
#include "data/DatabaseSetting.h"
#include "data/DeskLease.h"
#include "sim/SimServer.h"
#include "support/PostgresServer.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <memory>

namespace tulipax::e2e {
namespace {

constexpr int kCustomers = 200;
// The programs' pauses are this much shorter: the one before the rating list and the
// engine's between commands (their timers keep their pace).
const QString kPauseSpeed = QStringLiteral("10");
// A desk that stops renewing its lease loses it to another desk after this much time.
constexpr qint64 kLeaseLapseMs = DeskLease::kTakeOverMsecs;
// What the two desks may take beyond the lapse to notice it: a click and a statement each.
constexpr qint64 kTakeOverSlackMs = 15000;

const QString kOnline = QStringLiteral("Você está conectado!");
const QString kOffline = QStringLiteral("Você está off-line");
const QString kOwnNumber = QStringLiteral("+55 (11) 9.9999-0000");
// The installation's own texts: the reply of its "Atendente" entry and of "FINALIZAAT".
const QString kAttendantText = QStringLiteral("Um atendente vai falar com você em instantes.");
const QString kClosingText = QStringLiteral("Seu atendimento foi finalizado.");
const QString kFinishQuestion =
    QStringLiteral("Tem certeza que deseja finalizar esse atendimento?");
const QString kChatbotOn = QStringLiteral("ChatBot Ativo");
const QString kRequestsGrid = QStringLiteral("GridSolicitacoes");
// The grid's columns: the customer's name first, the desk that holds the request last.
constexpr int kNameColumn = 0;
constexpr int kHolderColumn = 4;

struct Customer {
    QString number;
    QString name;
    QString chatId() const { return number + QStringLiteral("@c.us"); }
    QString greeting() const {
        return QStringLiteral("Olá ") + name + QStringLiteral(", tudo bem?");
    }
};

Customer customer(int index) {
    return {QStringLiteral("55119%1").arg(70000000 + index),
            QStringLiteral("Cliente %1").arg(index, 3, 10, QLatin1Char('0'))};
}

// How many of the messages sent to the customer hold `text`, and which pages sent them.
struct Sent {
    int count{};
    QSet<QString> pages;
};
Sent sentWith(const QList<sim::SentMessage>& outbox, const Customer& to, const QString& text) {
    Sent found;
    for (const sim::SentMessage& message : sentTo(outbox, to.chatId()))
        if (message.text.contains(text))
            ++found.count, found.pages << message.page;
    return found;
}

// One attendant on her desk's attendance list, one move each call, the way a person works
// it: finish the request her desk holds, or else greet one that nobody holds (from her end
// of the list: the other desk starts at the other end, and they meet in the middle); a
// request another desk took in between is refused with a box, which she closes and goes on.
// What her desk holds is read from the database once her window is idle again.
class Attendant {
public:
    // `held` names the open request this desk holds, if any.
    Attendant(ProgramDriver& program, bool fromTop, std::function<QString()> held)
        : m_program{program}
        , m_fromTop{fromTop}
        , m_held{std::move(held)} {}

    void step() {
        // A box is answered once it is gone, so the action it held up is under way (its
        // buttons off) before her next move.
        if (const QString box = m_program.dialog(); !box.isEmpty()) {
            if (box.endsWith(QLatin1Char('|') + kFinishQuestion)) {
                m_program.answer(QStringLiteral("Sim"));
            } else {
                // Someone else took it, or closed it: the box says who.
                refusals << box;
                m_program.answer(QStringLiteral("OK"));
            }
            return;
        }
        // She moves only while her window waits for her, its buttons on, as a person does.
        // While an action runs the list still shows the request it is about to close: a row
        // picked then gives way to the first one when the action reloads the list, and the
        // click that follows would finish a request nobody greeted.
        if (!m_program.command(QStringLiteral("text Finalizar")).startsWith(QLatin1String("ok ")))
            return;
        const QString mine = m_held();
        const QString target = mine.isEmpty() ? freeRequest() : mine;
        if (!target.isEmpty() &&
            m_program.act(QStringLiteral("choose %1 %2").arg(kRequestsGrid, target)))
            m_program.act(mine.isEmpty() ? QStringLiteral("click Abrir")
                                         : QStringLiteral("click Finalizar"));
    }

    // Whether the list shows a request that some desk holds: the picture worth keeping.
    bool showsHolder() {
        const int rows = m_program.rows(kRequestsGrid);
        for (int row = 0; row < rows; ++row)
            if (!cell(row, kHolderColumn).isEmpty())
                return true;
        return false;
    }

    QStringList refusals;

private:
    QString freeRequest() {
        const int rows = m_program.rows(kRequestsGrid);
        for (int i = 0; i < rows; ++i) {
            const int row = m_fromTop ? i : rows - 1 - i;
            if (cell(row, kHolderColumn).isEmpty())
                return cell(row, kNameColumn);
        }
        return {};
    }

    QString cell(int row, int column) {
        const QString reply = m_program.command(
            QStringLiteral("cell %1 %2 %3").arg(kRequestsGrid).arg(row).arg(column));
        return reply.startsWith(QLatin1String("ok ")) ? reply.mid(3) : QString{};
    }

    ProgramDriver& m_program;
    bool m_fromTop;
    std::function<QString()> m_held;
};

class TwoDesks : public ::testing::Test {
protected:
    struct Desk {
        QString name;
        QTemporaryDir home;
        std::unique_ptr<ProgramDriver> program;
    };

    void SetUp() override {
        if (testing::PostgresServer::skipped())
            GTEST_SKIP() << "TULIPAX_SKIP_POSTGRES=1";
        ASSERT_EQ(postgres.error().toStdString(), "")
            << "the tests' PostgreSQL server did not start";
        server = postgres.newDatabase();
        ASSERT_TRUE(installOnServer());
        ASSERT_TRUE(sim.listen(0));
        for (Desk* desk : {&a, &b}) {
            ASSERT_TRUE(desk->home.isValid());
            ASSERT_TRUE(ProgramDriver::install(desk->home.path()));
            pointAtServer(desk->home.path());
            desk->program = std::make_unique<ProgramDriver>(
                desk->home.path(), QStringLiteral(TULIPAX_E2E_SHOTS "/TwoDesks-") + desk->name);
            desk->program->setWhatsAppUrl(sim.url());
            desk->program->setEnvironment(QStringLiteral("TULIPAX_TEST_PAUSE_SPEED"), kPauseSpeed);
        }
    }

    void TearDown() override {
        for (Desk* desk : {&a, &b})
            if (HasFailure() && desk->program)
                std::cerr << "desk " << desk->name.toStdString() << " output:\n"
                          << desk->program->output().right(4000).toStdString();
    }

    // `tulipax-install --postgres …`, as the shop's technician runs it once for all desks.
    bool installOnServer() const {
        QProcess installer;
        installer.setProcessChannelMode(QProcess::MergedChannels);
        installer.start(QStringLiteral(TULIPAX_INSTALL_PATH),
                        {QStringLiteral("--postgres"), QStringLiteral("host=") + server.host,
                         QStringLiteral("port=%1").arg(server.port),
                         QStringLiteral("dbname=") + server.database,
                         QStringLiteral("user=") + server.user,
                         QStringLiteral("sslmode=") + server.tlsMode});
        const bool done = installer.waitForFinished(120000) && installer.exitCode() == 0;
        if (!done)
            std::cerr << installer.readAll().toStdString();
        return done;
    }

    // The data root's database setting, as the settings dialog saves it.
    void pointAtServer(const QString& home) const {
        DatabaseSetting{server}.write(DatabaseSetting::fileIn(home));
    }

    ResultSet select(const QString& statement) const {
        return Database::open(server)->select(statement);
    }

    int requests() const {
        return select(QStringLiteral("select Codigo from tab_solicitacaoAtendimentoChat")).count();
    }
    int openRequests() const {
        return select(QStringLiteral("select Codigo from tab_solicitacaoAtendimentoChat where "
                                     "StatusAtendimento = False"))
            .count();
    }

    static void start(ProgramDriver& program) {
        ASSERT_TRUE(program.start()) << program.output().toStdString();
        program.drainDialogs();
    }

    // Double-clicks the logo; the phone scans this desk's code once its page shows one (the
    // other desk's page listens all along, so that alone says nothing).
    void logIn(ProgramDriver& program) {
        ASSERT_TRUE(program.act(QStringLiteral("doubleclick sideLogo")));
        ASSERT_TRUE(waitFor(
            [&] { return program.text(QStringLiteral("connectionState")) != kOffline; }, 30000));
        ASSERT_TRUE(waitFor([&] { return sim.codeShown(); }, 60000));
        sim.scanQr();
        ASSERT_TRUE(waitFor(
            [&] {
                return program.text(QStringLiteral("connectionState")) == kOnline &&
                       program.text(QStringLiteral("accountNumber")).contains(kOwnNumber);
            },
            120000))
            << program.text(QStringLiteral("connectionState")).toStdString();
    }

    static void visit(ProgramDriver& program, const QString& page) {
        EXPECT_TRUE(acted(program, QStringLiteral("click ") + page));
        program.drainDialogs();
    }

    // The process of the desk that holds the chatbot's lease now; 0 when none does.
    qint64 chatbotHolder() const {
        const ResultSet rows =
            select(QStringLiteral("select Processo from tab_lease where Nome = 'chatbot'"));
        return rows.isEmpty() ? 0 : rows.text(0, QStringLiteral("Processo")).toLongLong();
    }

    // Ticks "Habilitar Chatbot?" until the desk holds the chatbot's lease and shows the
    // chatbot on; the boxes of the refusals met on the way, answered.
    QStringList switchChatbotOn(ProgramDriver& program, int capMs) {
        QStringList refusals;
        const bool on = waitFor(
            [&] {
                if (const QString box = program.dialog(); !box.isEmpty()) {
                    refusals << box;
                    program.act(QStringLiteral("click OK"));
                    return false;
                }
                if (chatbotHolder() == program.pid() &&
                    program.text(QStringLiteral("chatbotState")) == kChatbotOn)
                    return true;
                program.act(QStringLiteral("click Habilitar Chatbot?"));
                return false;
            },
            capMs);
        EXPECT_TRUE(on) << chatbotHolder() << " holds the chatbot; "
                        << refusals.join(QLatin1Char('\n')).toStdString();
        return refusals;
    }

    // The customers write at once; true once each was sent the attendant's reply.
    bool answered(const QList<Customer>& customers) {
        for (const Customer& c : customers)
            sim.contactWrites(c.number, c.name, QStringLiteral("Atendente"));
        return waitFor(
            [&] {
                const QList<sim::SentMessage> outbox = sim.outbox();
                for (const Customer& c : customers)
                    if (sentWith(outbox, c, kAttendantText).count == 0)
                        return false;
                return true;
            },
            120000);
    }

    testing::PostgresServer postgres;
    ServerAddress server;
    sim::SimServer sim;
    Desk a{QStringLiteral("A")};
    Desk b{QStringLiteral("B")};
};

TEST_F(TwoDesks, ShareTheQueueAndHandTheChatbotOverWhenItsDeskDies) {
    start(*a.program);
    visit(*a.program, QStringLiteral("ChatBot"));
    switchChatbotOn(*a.program, 30000);
    EXPECT_EQ(chatbotHolder(), a.program->pid());
    logIn(*a.program);
    start(*b.program);
    logIn(*b.program);
    ASSERT_EQ(sim.linkedPages().size(), 2);
    const QString pageA = sim.linkedPages().at(0);
    const QString pageB = sim.linkedPages().at(1);
    for (Desk* desk : {&a, &b})
        visit(*desk->program, QStringLiteral("Ver solicitações de atendimento"));

    // Every customer asks for a person at once; the first desk's chatbot answers each one.
    QList<Customer> customers;
    for (int i = 0; i < kCustomers; ++i) {
        customers << customer(i);
        sim.contactWrites(customers.last().number, customers.last().name,
                          QStringLiteral("Atendente"));
    }

    // Both attendants work the list until nothing is open, the first requests already while
    // the chatbot still raises the last ones.
    const auto heldBy = [this](const ProgramDriver& program) {
        return [this, &program] {
            const ResultSet rows =
                select(QStringLiteral("select Nome from tab_solicitacaoAtendimentoChat where "
                                      "StatusAtendimento = False and EstacaoProcesso = %1")
                           .arg(program.pid()));
            return rows.isEmpty() ? QString{} : rows.text(0, QStringLiteral("Nome"));
        };
    };
    Attendant first{*a.program, true, heldBy(*a.program)};
    Attendant second{*b.program, false, heldBy(*b.program)};
    bool grabbed = false;
    const bool allFinished = waitFor(
        [&] {
            first.step();
            second.step();
            if (!grabbed && first.showsHolder()) {
                a.program->command(QStringLiteral("grab " TULIPAX_E2E_SHOTS
                                                  "/TwoDesks-A/attendance-holders.png "
                                                  "attendanceRequestsWindow"));
                grabbed = true;
            }
            return requests() == kCustomers && openRequests() == 0;
        },
        600000);
    ASSERT_TRUE(allFinished) << openRequests() << " still open";

    // Each request was taken by one desk, which is the one that greeted and finished it: one
    // greeting, one closing text, one rating list per customer, all from that desk's page.
    const ResultSet rows = select(QStringLiteral(
        "select NumeroTelefone, EstacaoProcesso from tab_solicitacaoAtendimentoChat"));
    QHash<QString, qint64> holder;
    for (int row = 0; row < rows.count(); ++row)
        holder.insert(rows.text(row, QStringLiteral("NumeroTelefone")),
                      rows.text(row, QStringLiteral("EstacaoProcesso")).toLongLong());
    // Each command waits out its own random pause, so the last greetings may reach the phone
    // after their closing texts.
    ASSERT_TRUE(waitFor(
        [&] {
            const QList<sim::SentMessage> outbox = sim.outbox();
            for (const Customer& c : customers)
                if (sentWith(outbox, c, kClosingText).count == 0 ||
                    sentWith(outbox, c, c.greeting()).count == 0)
                    return false;
            return true;
        },
        60000));
    const QList<sim::SentMessage> outbox = sim.outbox();
    QHash<QString, int> finishedBy;
    for (const Customer& c : customers) {
        SCOPED_TRACE(c.name.toStdString());
        ASSERT_TRUE(holder.contains(c.chatId()));
        const qint64 process = holder.value(c.chatId());
        EXPECT_TRUE(process == a.program->pid() || process == b.program->pid()) << process;
        const QString page = process == a.program->pid() ? pageA : pageB;
        ++finishedBy[page];
        const Sent answer = sentWith(outbox, c, kAttendantText);
        const Sent greeting = sentWith(outbox, c, c.greeting());
        const Sent closing = sentWith(outbox, c, kClosingText);
        EXPECT_EQ(answer.count, 1);
        EXPECT_EQ(answer.pages, QSet<QString>{pageA});
        EXPECT_EQ(greeting.count, 1);
        EXPECT_EQ(greeting.pages, QSet<QString>{page});
        EXPECT_EQ(closing.count, 1);
        EXPECT_EQ(closing.pages, QSet<QString>{page});
    }
    EXPECT_GT(finishedBy.value(pageA), 0);
    EXPECT_GT(finishedBy.value(pageB), 0);
    EXPECT_TRUE(grabbed);
    std::cout << "desk A finished " << finishedBy.value(pageA) << ", desk B "
              << finishedBy.value(pageB) << "; refusals " << first.refusals.size() << " + "
              << second.refusals.size() << '\n';

    // Desk B cannot switch the chatbot on while desk A holds it, and its try changes
    // nothing: desk A goes on answering.
    visit(*b.program, QStringLiteral("ChatBot"));
    // Opening the page may tick the switch from the shared setting, which is a try of its
    // own; one more tick then only takes it off.
    if (b.program->command(QStringLiteral("checked Habilitar Chatbot?")) != "ok 1") {
        ASSERT_TRUE(b.program->act(QStringLiteral("click Habilitar Chatbot?")));
        const QString refusal = b.program->nextBox();
        EXPECT_TRUE(refusal.startsWith(QStringLiteral("O chatbot está ativo no computador ")))
            << refusal.toStdString();
    }
    EXPECT_EQ(chatbotHolder(), a.program->pid());
    EXPECT_NE(b.program->text(QStringLiteral("chatbotState")), kChatbotOn);
    const QList<Customer> whileRefused{customer(kCustomers)};
    ASSERT_TRUE(answered(whileRefused)) << describe(sim.outbox().mid(outbox.size()));
    EXPECT_EQ(sentWith(sim.outbox(), whileRefused[0], kAttendantText).pages, QSet<QString>{pageA});

    // Desk A dies with the lease; desk B gets it once it has lapsed, not much later.
    ASSERT_TRUE(a.program->kill());
    QElapsedTimer sinceKill;
    sinceKill.start();
    switchChatbotOn(*b.program, static_cast<int>(kLeaseLapseMs + kTakeOverSlackMs) * 2);
    EXPECT_LE(sinceKill.elapsed(), kLeaseLapseMs + kTakeOverSlackMs);

    // New customers are answered by desk B, once each; nobody from before hears it again.
    QList<Customer> later;
    for (int i = kCustomers + 1; i <= kCustomers + 5; ++i)
        later << customer(i);
    ASSERT_TRUE(answered(later)) << describe(sim.outbox().mid(outbox.size()));
    const QList<sim::SentMessage> afterTakeOver = sim.outbox();
    for (const Customer& c : later)
        EXPECT_EQ(sentWith(afterTakeOver, c, kAttendantText).pages, QSet<QString>{pageB})
            << c.name.toStdString();
    for (const Customer& c : customers + whileRefused + later)
        EXPECT_EQ(sentWith(afterTakeOver, c, kAttendantText).count, 1) << c.name.toStdString();
}

} // namespace
} // namespace tulipax::e2e
