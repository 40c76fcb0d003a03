/*
 * Checks openStartupDatabase, the step that finds and opens the database, against temporary homes
 * chosen through TULIPAX_HOME and scripted dialogs. The cases are a missing local file, a damaged
 * one that must be copied aside untouched, an older file lacking reserved chatbot replies, and a
 * shared-server setting. For that setting, failure leads to one confirmation and an optional edit
 * callback. Each test points the variable at its own folder before installing or opening and
 * unsets it at the end.
 */
#include "app/StartupDatabase.h"
#include "data/Database.h"
#include "data/DatabaseInstaller.h"
#include "data/DatabaseSetting.h"
#include "data/ServerInstaller.h"
#include "platform/DataRoot.h"
#include "platform/testing/ScriptedDialogs.h"
#include "support/PostgresServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tulipax::testing {
namespace {

TEST(StartupDatabase, MissingDatabaseIsExplainedAndNeverCreated) {
    // Whether or not the BDLOCAL folder exists, the result is the same: no database, one error
    // naming the expected folder and the install command, and no file created.
    for (const bool folderExists : {false, true}) {
        SCOPED_TRACE(folderExists);
        QTemporaryDir home;
        qputenv("TULIPAX_HOME", home.path().toUtf8());
        if (folderExists)
            QDir{home.path()}.mkpath(QStringLiteral("BDLOCAL"));
        ScriptedDialogs dialogs;
        EXPECT_EQ(openStartupDatabase(dialogs), nullptr);
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.shown()[0].kind, ScriptedDialogs::Kind::Error);
        EXPECT_TRUE(dialogs.shown()[0].text.contains(home.path() + QStringLiteral("/BDLOCAL")));
        EXPECT_TRUE(dialogs.shown()[0].text.contains(QStringLiteral("tulipax-install")));
        EXPECT_FALSE(QFile::exists(DataRoot::databaseFile()));
        qunsetenv("TULIPAX_HOME");
    }
}

// Empty bytes on a failed open, so comparing against an unreadable copy fails as a mismatch.
QByteArray bytesOf(const QString& file) {
    QFile f{file};
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray{};
}

// Garbage over a page in the middle, as a failing disk leaves it; the file still opens.
void damagePage(const QString& file, int page) {
    QFile f{file};
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Pages count from 1 in 4096-byte blocks, so page 3 starts at byte 8192; its first 64 bytes
    // become 0xff, and the first page is left alone.
    ASSERT_TRUE(f.seek(qint64(page - 1) * 4096));
    f.write(QByteArray(64, '\xff'));
}

TEST(StartupDatabase, DamagedDatabaseIsCopiedAsideBeforeAnythingWritesToIt) {
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged);
        QTemporaryDir home;
        qputenv("TULIPAX_HOME", home.path().toUtf8());
        ASSERT_EQ(DatabaseInstaller{home.path()}.install(), DatabaseInstaller::Result::Installed);
        const QString file = DataRoot::databaseFile();
        if (damaged)
            damagePage(file, 3);
        // Taken before opening, so a copy equal to these bytes shows it was made before anything
        // wrote to the file.
        const QByteArray before = bytesOf(file);

        ScriptedDialogs dialogs;
        const auto db = openStartupDatabase(dialogs);

        const QDir folder{QFileInfo{file}.path()};
        // Copies are found by their name pattern beside the database file.
        const QStringList copies = folder.entryList({QStringLiteral("BD-danificado-*.mdb")});
        if (!damaged) {
            EXPECT_NE(db, nullptr);
            EXPECT_TRUE(dialogs.shown().isEmpty());
            EXPECT_TRUE(copies.isEmpty());
        } else {
            // Exactly one copy, byte for byte the damaged file.
            ASSERT_EQ(copies.size(), 1);
            EXPECT_EQ(bytesOf(folder.filePath(copies[0])), before);
            ASSERT_FALSE(dialogs.shown().isEmpty());
            // The first box is a warning naming both the damaged file and its copy.
            EXPECT_EQ(dialogs.shown()[0].kind, ScriptedDialogs::Kind::Warning);
            EXPECT_TRUE(dialogs.shown()[0].text.contains(file));
            EXPECT_TRUE(dialogs.shown()[0].text.contains(folder.filePath(copies[0])));
        }
        qunsetenv("TULIPAX_HOME");
    }
}

// A file of an older installation lacking reserved replies: the start writes the missing
// ones, keeps the user's own text, and shows nothing.
TEST(StartupDatabase, AMissingReservedReplyIsAddedAtStartWithoutABox) {
    QTemporaryDir home;
    qputenv("TULIPAX_HOME", home.path().toUtf8());
    ASSERT_EQ(DatabaseInstaller{home.path()}.install(), DatabaseInstaller::Result::Installed);
    {
        // Edited through its own connection and closed, so the startup open below works on the
        // changed file alone.
        const auto older = Database::open(DataRoot::databaseFile());
        older->execute(QStringLiteral("delete from tab_chatbot where Identificacao in "
                                      "('FINALIZAAT', 'RUIM')"));
        older->execute(QStringLiteral("update tab_chatbot set Mensagem = 'Até mais' where "
                                      "Identificacao = 'SAIR'"));
        older->close();
    }
    ScriptedDialogs dialogs;
    const auto db = openStartupDatabase(dialogs);
    ASSERT_NE(db, nullptr);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    // Returns every matching row, so a reply added twice would show as more than one text.
    const auto texts = [&db](const char* id) {
        const ResultSet rows = db->select(
            QStringLiteral("select Mensagem from tab_chatbot where Identificacao = :SId"),
            {{QStringLiteral("SId"), QString::fromUtf8(id)}});
        QStringList found;
        for (int row = 0; row < rows.count(); ++row)
            found << rows.text(row, QStringLiteral("Mensagem"));
        return found;
    };
    // A reply the user already has keeps the user's text and is not reset.
    EXPECT_EQ(texts("SAIR"), QStringList{QStringLiteral("Até mais")});
    for (const char* added : {"FINALIZAAT", "RUIM"}) {
        const QStringList found = texts(added);
        // Each missing reply comes back exactly once, with non-blank text.
        ASSERT_EQ(found.size(), 1) << added;
        EXPECT_FALSE(found[0].trimmed().isEmpty()) << added;
    }
    qunsetenv("TULIPAX_HOME");
}

} // namespace
} // namespace tulipax::testing

namespace tulipax::testing {
namespace {

// A desk set to a shared server: it opens the server's database; when the server cannot be
// reached or the setting cannot be used, one question says why and offers the setting's
// dialog, whose new setting (here: back to the local file) is then opened.
TEST(StartupDatabase, AServerSettingIsOpenedAndAFailingOneOffersTheDialog) {
    // Setting TULIPAX_SKIP_POSTGRES=1 skips the whole test.
    if (PostgresServer::skipped())
        GTEST_SKIP() << "TULIPAX_SKIP_POSTGRES=1";
    PostgresServer server;
    ASSERT_EQ(server.error().toStdString(), "");
    QTemporaryDir home;
    qputenv("TULIPAX_HOME", home.path().toUtf8());
    ASSERT_EQ(DatabaseInstaller{home.path()}.install(), DatabaseInstaller::Result::Installed);
    const ServerAddress address = server.newDatabase();
    ASSERT_EQ(ServerInstaller{address}.install(), ServerInstaller::Result::Installed);
    const QString settingFile = DatabaseSetting::fileIn(home.path());
    DatabaseSetting{address}.write(settingFile);
    {
        ScriptedDialogs dialogs;
        // With the server reachable, the edit callback is not needed, and no box appears.
        const auto db = openStartupDatabase(dialogs, [] { return false; });
        ASSERT_NE(db, nullptr);
        // A server database names itself by the address's description, not by a file path.
        EXPECT_EQ(db->fileName(), address.describe());
        EXPECT_TRUE(dialogs.shown().isEmpty());
    }
    // Stopping the server makes the same setting unreachable for the first three cases.
    server.stop();

    enum class Edit { NotAsked, Declined, BackToLocal };
    // The first three cases vary only the answer and the edit. The last writes a setting with a
    // password in it, which must be refused, with the question naming the password rather than an
    // unanswering server.
    const struct {
        const char* name;
        const char* settingText; // null: the unreachable server's setting
        bool openDialog;
        Edit edit;
        const char* phrase;
    } cases[] = {
        {"declined", nullptr, false, Edit::NotAsked, "não responde"},
        {"dialog cancelled", nullptr, true, Edit::Declined, "não responde"},
        {"back to local", nullptr, true, Edit::BackToLocal, "não responde"},
        {"password in the file", "[BancoDeDados]\nTipo=postgresql\nServidor=db\nBanco=x\nSenha=s\n",
         true, Edit::BackToLocal, "senha"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The setting is rewritten for each case, since a BackToLocal edit replaced it.
        if (c.settingText) {
            QFile file{settingFile};
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.settingText);
        } else {
            DatabaseSetting{address}.write(settingFile);
        }
        ScriptedDialogs dialogs;
        // The answer to the one confirmation: false means the setting's dialog never opens, so the
        // callback runs zero times.
        dialogs.answerNextConfirm(c.openDialog);
        int edits = 0;
        // Stands in for the setting's dialog. Only BackToLocal writes a default (local) setting
        // and returns true, and startup then opens the local file.
        const auto db = openStartupDatabase(dialogs, [&] {
            ++edits;
            if (c.edit == Edit::BackToLocal)
                DatabaseSetting{}.write(settingFile);
            return c.edit == Edit::BackToLocal;
        });
        EXPECT_EQ(edits, c.edit == Edit::NotAsked ? 0 : 1);
        // Still one box after a successful edit: the reopened local file raises nothing.
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.shown()[0].kind, ScriptedDialogs::Kind::Confirm);
        EXPECT_TRUE(dialogs.shown()[0].text.contains(QString::fromUtf8(c.phrase)))
            << dialogs.shown()[0].text.toStdString();
        if (c.edit == Edit::BackToLocal) {
            ASSERT_NE(db, nullptr);
            EXPECT_EQ(db->fileName(), DataRoot::databaseFile());
        } else {
            // A declined or cancelled edit leaves the program without a database.
            EXPECT_EQ(db, nullptr);
        }
    }
    qunsetenv("TULIPAX_HOME");
}

} // namespace
} // namespace tulipax::testing
