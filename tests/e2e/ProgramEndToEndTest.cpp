// The real program, started as the package starts it, on a fresh data root, driven as a user
// drives it and checked against what the simulated phone saw and what the database kept.
#include "ProgramDriver.h"

#include "data/Database.h"
#include "sim/SimServer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>

namespace tulipax::e2e {
namespace {

const QString kOnline = QStringLiteral("Você está conectado!");
const QString kOffline = QStringLiteral("Você está off-line");
// The simulator's account number, as the header shows it.
const QString kOwnNumber = QStringLiteral("+55 (11) 9.9999-0000");

// Tables that a fresh installation has and an older one lacks, and how the program names
// each when it adds it back.
const QStringList kLaterTables{
    QStringLiteral("tab_configsGeral"),     QStringLiteral("tab_modelomsgs"),
    QStringLiteral("tab_envioestavel"),     QStringLiteral("tab_habilitasaida"),
    QStringLiteral("tab_avaliacaoChatbot"), QStringLiteral("tab_habilitarecursos")};
const QString kExitListRepair = QStringLiteral("clique novamente no menu desejado");

// The pages whose opening checks a table of a later version.
const QStringList kRepairingPages{QStringLiteral("Envio WhatsApp"), QStringLiteral("ChatBot"),
                                  QStringLiteral("Configurações")};

class ProgramEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(ProgramDriver::install(home.path()));
        ASSERT_TRUE(sim.listen(0));
        program = makeDriver();
    }

    void TearDown() override {
        if (HasFailure() && program)
            std::cerr << "program output:\n" << program->output().right(6000).toStdString();
        program.reset();
    }

    std::unique_ptr<ProgramDriver> makeDriver() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        auto driver = std::make_unique<ProgramDriver>(
            home.path(), QStringLiteral(TULIPAX_E2E_SHOTS "/") + QString::fromUtf8(info->name()));
        driver->setWhatsAppUrl(sim.url());
        return driver;
    }

    QString databaseFile() const { return home.filePath(QStringLiteral("BDLOCAL/BD.mdb")); }

    // Statements on the data root's database while the program is not running.
    void sql(const QString& statement) { Database::open(databaseFile())->execute(statement); }
    bool chatbotOn() {
        return Database::open(databaseFile())
            ->select(QStringLiteral("select Ligado from tab_ChatBotAtivo"))
            .flag(0, QStringLiteral("Ligado"));
    }

    // Starts the program; the boxes it shows before the window is idle, answered.
    QStringList start() {
        EXPECT_TRUE(program->start()) << program->output().toStdString();
        return program->drainDialogs();
    }

    // Opens each page from the side panel; the boxes that opening showed, answered.
    QStringList visit(const QStringList& pages) {
        QStringList shown;
        for (const QString& page : pages) {
            EXPECT_TRUE(program->act(QStringLiteral("click ") + page))
                << page.toStdString() << ": " << program->lastReply().toStdString();
            shown += program->drainDialogs();
            program->grab(page);
        }
        return shown;
    }

    // Closing asks first; the user confirms.
    void closeProgram() {
        ASSERT_TRUE(program->act(QStringLiteral("close")));
        ASSERT_TRUE(program->dialog().contains(QStringLiteral("Deseja Finalizar")));
        ASSERT_TRUE(program->act(QStringLiteral("click Sim")));
        ASSERT_TRUE(program->waitForExit()) << "the program did not end after its window closed";
    }

    void logIn() {
        ASSERT_TRUE(program->act(QStringLiteral("doubleclick Image3")));
        ASSERT_TRUE(
            waitFor([&] { return program->text(QStringLiteral("Label7")) != kOffline; }, 30000))
            << program->text(QStringLiteral("Label7")).toStdString();
        // The phone scans the code the page shows, so only once the page is there.
        ASSERT_TRUE(waitFor([&] { return sim.pageListening(); }, 60000));
        sim.scanQr();
        ASSERT_TRUE(waitFor(
            [&] {
                return program->text(QStringLiteral("Label7")) == kOnline &&
                       program->text(QStringLiteral("Label9")).contains(kOwnNumber);
            },
            120000))
            << program->text(QStringLiteral("Label7")).toStdString() << " / "
            << program->text(QStringLiteral("Label9")).toStdString();
    }

    QTemporaryDir home;
    sim::SimServer sim;
    std::unique_ptr<ProgramDriver> program;
};

TEST_F(ProgramEndToEnd, FreshInstallationStartsWithoutRepairBox) {
    EXPECT_EQ(start(), QStringList{});
    program->grab(QStringLiteral("start"));
    EXPECT_EQ(visit(kRepairingPages), QStringList{});
    closeProgram();
}

TEST_F(ProgramEndToEnd, OlderDatabaseIsRepairedOnceAndThenStartsQuietly) {
    for (const QString& table : kLaterTables)
        sql(QStringLiteral("drop table ") + table);

    // Two statements: the program must be running before its pages are visited.
    QStringList firstStart = start();
    firstStart += visit(kRepairingPages);
    closeProgram();
    for (const QString& table : kLaterTables) {
        const QString marker =
            table == QLatin1String("tab_habilitasaida") ? kExitListRepair : table;
        EXPECT_EQ(firstStart.filter(marker).size(), 1)
            << table.toStdString()
            << " in: " << firstStart.join(QStringLiteral(" // ")).toStdString();
    }
    EXPECT_EQ(firstStart.size(), kLaterTables.size())
        << firstStart.join(QStringLiteral(" // ")).toStdString();

    program = makeDriver();
    EXPECT_EQ(start(), QStringList{});
    EXPECT_EQ(visit(kRepairingPages), QStringList{});
    closeProgram();
}

// Logging in starts the browser's helper processes; closing the window must end them all
// and leave the chatbot off for the next start.
TEST_F(ProgramEndToEnd, LogInShowsTheAccountAndClosingEndsEveryProcess) {
    sql(QStringLiteral("update tab_ChatBotAtivo set Ligado = true"));
    start();
    logIn();
    program->grab(QStringLiteral("connected"));
    const QList<qint64> helpers = descendants(program->pid());
    EXPECT_FALSE(helpers.isEmpty()) << "no browser process below the program";

    closeProgram();
    for (const qint64 helper : helpers)
        EXPECT_TRUE(waitFor([&] { return !processAlive(helper); }, 30000))
            << "process " << helper << " outlived the program";
    EXPECT_FALSE(chatbotOn());
}

} // namespace
} // namespace tulipax::e2e
