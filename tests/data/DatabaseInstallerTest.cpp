#include "data/DatabaseInstaller.h"
#include "data/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tulipax {
namespace {

TEST(DatabaseInstaller, LaysOutADataRootWithTheInstalledTables) {
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("Tulipax"));
    DatabaseInstaller installer(root);
    ASSERT_EQ(installer.install(), DatabaseInstaller::Result::Installed)
        << installer.report().toStdString();
    for (const char* folder : {"BDLOCAL", "VOdezirAnexos", "LogVodezir"})
        EXPECT_TRUE(QFileInfo(QDir(root).filePath(QLatin1String(folder))).isDir()) << folder;

    const auto db = Database::open(installer.databaseFile());
    for (const char* single : {"tab_chatbotAtivo", "tab_botoesAtivo"}) {
        const ResultSet row = db->select(QStringLiteral("select * from ") + QLatin1String(single));
        ASSERT_EQ(row.count(), 1) << single;
        EXPECT_FALSE(row.flag(0, "Ligado"));
    }
    for (const char* empty : {"tab_auxbotoes", "tab_numeronaoenvio", "tab_msgrecebidaschatbot",
                              "tab_solicitacaoAtendimentoChat"})
        EXPECT_TRUE(db->select(QStringLiteral("select * from ") + QLatin1String(empty)).isEmpty());
    EXPECT_EQ(db->select(QStringLiteral("select MsgsInicio from tab_chatbotmsg where MsgsInicio = "
                                        "'BOM DIA'"))
                  .count(),
              1);
    const ResultSet menu = db->select(QStringLiteral("select * from tab_chatbot where "
                                                     "Identificacao = :NNum "),
                                      {{"NNum", "0"}});
    ASSERT_EQ(menu.count(), 1);
    EXPECT_FALSE(menu.text(0, "Mensagem").isEmpty());
}

TEST(DatabaseInstaller, NeverReplacesAnExistingDatabase) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("BDLOCAL"));
    QFile existing(dir.filePath(QStringLiteral("BDLOCAL/BD.mdb")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("dados do cliente");
    existing.close();
    DatabaseInstaller installer(dir.path());
    EXPECT_EQ(installer.install(), DatabaseInstaller::Result::AlreadyExists);
    EXPECT_TRUE(installer.report().contains(QStringLiteral("já existe")));
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("dados do cliente"));
}

TEST(DatabaseInstaller, UnwritableTargetIsReportedAndLeavesNoFile) {
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("arquivo")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    DatabaseInstaller installer(dir.filePath(QStringLiteral("arquivo/Tulipax")));
    EXPECT_EQ(installer.install(), DatabaseInstaller::Result::Failed);
    EXPECT_TRUE(installer.report().contains(QStringLiteral("Não foi possível criar a pasta")));
    EXPECT_FALSE(QFileInfo::exists(installer.databaseFile()));
}

} // namespace
} // namespace tulipax
