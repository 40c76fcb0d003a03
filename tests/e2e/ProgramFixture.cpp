/*
 * Gives each end-to-end test a fresh temporary home with the installer already run on it, a
 * simulator listening on a free port, and a ProgramDriver aimed at that simulator. The outbox
 * helpers filter what the simulated phone was sent by chat id, and the database helpers open the
 * installation's own file directly. start, visit, logIn and closeProgram wrap driver commands in
 * assertions; start and visit also gather the texts of any boxes shown. A test calls start before
 * visit or logIn and ends with closeProgram.
 */
#include "ProgramFixture.h"

#include "data/Database.h"

#include <iostream>

namespace tulipax::e2e {
namespace {

// Compared exactly with the connectionState label: logIn first waits for any text other than
// kOffline, then for exactly kOnline.
const QString kOnline = QStringLiteral("Você está conectado!");
const QString kOffline = QStringLiteral("Você está off-line");
// The simulator's account number, as the header shows it.
const QString kOwnNumber = QStringLiteral("+55 (11) 9.9999-0000");

} // namespace

// One line per message, as "to type [fileName] text", so a failed wait can print the whole outbox.
std::string describe(const QList<sim::SentMessage>& messages) {
    QStringList lines;
    for (const sim::SentMessage& m : messages)
        lines << QStringLiteral("%1 %2 [%3] %4").arg(m.to, m.type, m.fileName, m.text);
    return lines.join(QLatin1Char('\n')).toStdString();
}

QList<sim::SentMessage> sentTo(const QList<sim::SentMessage>& outbox, const QString& chatId) {
    QList<sim::SentMessage> found;
    for (const sim::SentMessage& message : outbox)
        if (message.to == chatId)
            found << message;
    return found;
}

// Matches by substring, so a fragment such as "bem-vindo" is enough; any message to the chat may
// match.
bool received(const sim::SimServer& sim, const QString& chatId, const QString& text) {
    for (const sim::SentMessage& message : sentTo(sim.outbox(), chatId))
        if (message.text.contains(text))
            return true;
    return false;
}

void ProgramEndToEnd::SetUp() {
    ASSERT_TRUE(home.isValid());
    ASSERT_TRUE(ProgramDriver::install(home.path()));
    // Port 0 lets the system choose a free port; makeDriver later hands sim.url() to the program.
    ASSERT_TRUE(sim.listen(0));
    program = makeDriver();
}

void ProgramEndToEnd::TearDown() {
    // Only the last 6000 characters of the program's output are printed, and only when the test
    // has failed.
    if (HasFailure() && program)
        std::cerr << "program output:\n" << program->output().right(6000).toStdString();
    program.reset();
}

// Screenshots go to a folder named after the current test. A test can call this again to start a
// second program on the same home after closing the first.
std::unique_ptr<ProgramDriver> ProgramEndToEnd::makeDriver() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    auto driver = std::make_unique<ProgramDriver>(
        home.path(), QStringLiteral(TULIPAX_E2E_SHOTS "/") + QString::fromUtf8(info->name()));
    driver->setWhatsAppUrl(sim.url());
    return driver;
}

QString ProgramEndToEnd::databaseFile() const {
    return home.filePath(QStringLiteral("BDLOCAL/BD.mdb"));
}

void ProgramEndToEnd::sql(const QString& statement) {
    Database::open(databaseFile())->execute(statement);
}

bool ProgramEndToEnd::chatbotOn() {
    return Database::open(databaseFile())
        ->select(QStringLiteral("select Ligado from tab_ChatBotAtivo"))
        .flag(0, QStringLiteral("Ligado"));
}

// The boxes shown while starting are each answered with OK, and their texts are returned, so an
// empty list means a quiet start.
QStringList ProgramEndToEnd::start() {
    EXPECT_TRUE(program->start()) << program->output().toStdString();
    return program->drainDialogs();
}

QStringList ProgramEndToEnd::visit(const QStringList& pages) {
    QStringList shown;
    for (const QString& page : pages) {
        EXPECT_TRUE(program->act(QStringLiteral("click ") + page))
            << page.toStdString() << ": " << program->lastReply().toStdString();
        shown += program->drainDialogs();
        program->grab(page);
    }
    return shown;
}

// Closing asks for confirmation with a box containing "Deseja Finalizar", which is answered with
// Sim; only then must the process end on its own.
void ProgramEndToEnd::closeProgram() {
    ASSERT_TRUE(program->act(QStringLiteral("close")));
    ASSERT_TRUE(program->dialog().contains(QStringLiteral("Deseja Finalizar")));
    ASSERT_TRUE(program->act(QStringLiteral("click Sim")));
    ASSERT_TRUE(program->waitForExit()) << "the program did not end after its window closed";
}

void ProgramEndToEnd::logIn() {
    // The double click starts the connection. The phone may only scan once the page listens,
    // because scanQr is a single call and is not retried.
    ASSERT_TRUE(program->act(QStringLiteral("doubleclick sideLogo")));
    ASSERT_TRUE(waitFor(
        [&] { return program->text(QStringLiteral("connectionState")) != kOffline; }, 30000))
        << program->text(QStringLiteral("connectionState")).toStdString();
    // The phone scans the code the page shows, so only once the page is there.
    ASSERT_TRUE(waitFor([&] { return sim.pageListening(); }, 60000));
    sim.scanQr();
    ASSERT_TRUE(waitFor(
        [&] {
            return program->text(QStringLiteral("connectionState")) == kOnline &&
                   program->text(QStringLiteral("accountNumber")).contains(kOwnNumber);
        },
        120000))
        << program->text(QStringLiteral("connectionState")).toStdString() << " / "
        << program->text(QStringLiteral("accountNumber")).toStdString();
}

} // namespace tulipax::e2e
