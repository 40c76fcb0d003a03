// The real program, started as the package starts it, on a fresh data root, driven as a user
// drives it and checked against what the simulated phone saw and what the database kept.
#include "ProgramFixture.h"

namespace tulipax::e2e {
namespace {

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
