/*
 * Exercises the database settings dialog against a live PostgreSQL server, owned by the fixture,
 * and its entry point on the settings page. SetUp installs a local database in a temporary home
 * and prepares one server database; each case builds a fresh dialog, fills in its controls, clicks
 * save or test, and then checks the single box recorded by ScriptedDialogs and the bytes of the
 * setting file. A failed save must show an Error box that gives the reason and leave the file byte
 * for byte as it was. The last test goes through AppFixture and the settings page instead.
 */
#include "../AppFixture.h"

#include "app/settings/DatabaseSettingsDialog.h"
#include "app/settings/SettingsPage.h"
#include "data/DatabaseSetting.h"
#include "data/ServerInstaller.h"
#include "support/PostgresServer.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace tulipax::testing {
namespace {

using Kind = ScriptedDialogs::Kind;

class DatabaseSettingsDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP in SetUp skips the test body, so the assertions below never run without a
        // server.
        if (PostgresServer::skipped())
            GTEST_SKIP() << "TULIPAX_SKIP_POSTGRES=1";
        // An empty error means the server started.
        ASSERT_EQ(server.error().toStdString(), "");
        ASSERT_TRUE(home.isValid());
        // The local installation is what switching back to local later opens.
        ASSERT_EQ(DatabaseInstaller{home.path()}.install(), DatabaseInstaller::Result::Installed);
        // Only this database is prepared; a second newDatabase() in a test stays unprepared on
        // purpose.
        prepared = server.newDatabase();
        ASSERT_EQ(ServerInstaller{prepared}.install(), ServerInstaller::Result::Installed);
    }

    QString settingFile() const { return DatabaseSetting::fileIn(home.path()); }
    QString localFile() const { return home.filePath(QStringLiteral("BDLOCAL/BD.mdb")); }

    // Each call builds a new dialog that reads the setting file as it is now.
    std::unique_ptr<DatabaseSettingsDialog> dialog() {
        return std::make_unique<DatabaseSettingsDialog>(settingFile(), localFile(), dialogs);
    }

    // Index 1 of the kind box is the server choice, while index 0 is local, as the default check
    // below shows; TLS is picked by item data, not by text.
    static void type(DatabaseSettingsDialog& d, const ServerAddress& a) {
        d.kindBox()->setCurrentIndex(1);
        d.hostEdit()->setText(a.host);
        d.portBox()->setValue(a.port);
        d.databaseEdit()->setText(a.database);
        d.userEdit()->setText(a.user);
        d.tlsBox()->setCurrentIndex(d.tlsBox()->findData(a.tlsMode));
    }

    // A missing file reads as empty bytes, so comparisons work before anything was ever saved.
    QByteArray stored() const {
        QFile file{settingFile()};
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray{};
    }

    // One case stops it, so it must not outlive this fixture.
    PostgresServer server; // its own: one case stops it
    QTemporaryDir home;
    ServerAddress prepared;
    ScriptedDialogs dialogs;
};

// Saving tries the connection first; a refusal says why and keeps the setting as it was.
TEST_F(DatabaseSettingsDialogTest, SavesOnlyWhatConnectsAndSaysWhyNot) {
    ServerAddress missing = prepared;
    missing.database = QStringLiteral("naoexiste");
    ServerAddress unprepared = server.newDatabase();
    ServerAddress noHost = prepared;
    noHost.host.clear();
    // The order matters: the prepared case stores a server setting before the server is stopped,
    // and the stopped case must come last because the server stays down for the rest of the test.
    const struct {
        const char* name;
        ServerAddress address;
        bool stopServer;
        const char* phrase; // null: saved
    } cases[] = {
        {"database missing", missing, false, "não existe no servidor"},
        {"database not prepared", unprepared, false, "tulipax-install --postgres"},
        {"no server named", noHost, false, "Informe o servidor"},
        {"prepared database", prepared, false, nullptr},
        {"server stopped", prepared, true, "não responde"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stopServer)
            server.stop();
        const QByteArray before = stored();
        dialogs.clear();
        const auto d = dialog();
        type(*d, c.address);
        d->saveButton()->click();
        // Every save, whether it succeeds or fails, shows exactly one box.
        ASSERT_EQ(dialogs.shown().size(), 1);
        if (!c.phrase) {
            EXPECT_EQ(dialogs.shown()[0].kind, Kind::Information);
            EXPECT_TRUE(dialogs.shown()[0].text.contains(QStringLiteral("próximo início")));
            EXPECT_EQ(d->result(), QDialog::Accepted);
            const DatabaseSetting saved = DatabaseSetting::read(settingFile());
            ASSERT_TRUE(saved.server);
            EXPECT_EQ(saved.server->database, prepared.database);
            EXPECT_EQ(saved.server->host, prepared.host);
            EXPECT_EQ(saved.server->tlsMode, prepared.tlsMode);
            continue;
        }
        EXPECT_EQ(dialogs.shown()[0].kind, Kind::Error);
        EXPECT_TRUE(dialogs.shown()[0].text.contains(QString::fromUtf8(c.phrase)))
            << dialogs.shown()[0].text.toStdString();
        // A refused save leaves the dialog open, not accepted.
        EXPECT_NE(d->result(), QDialog::Accepted);
        // Bytes are compared, so even a rewrite of the same setting would fail this.
        EXPECT_EQ(stored(), before) << "nothing written";
    }
    // With the server gone, the way back to the local file stays open.
    dialogs.clear();
    // The stored setting is still the one from the prepared case, even though its server is now
    // stopped.
    const auto d = dialog();
    EXPECT_EQ(d->kindBox()->currentIndex(), 1) << "shows the stored server";
    EXPECT_EQ(d->databaseEdit()->text(), prepared.database);
    d->kindBox()->setCurrentIndex(0);
    // Choosing local disables the server fields.
    EXPECT_FALSE(d->hostEdit()->isEnabled());
    // Saving local needs no server, so it succeeds while the server is down.
    EXPECT_TRUE(d->save());
    EXPECT_TRUE(DatabaseSetting::read(settingFile()).isLocal());
}

// Testing reports success with the address's describe() text, returns false for a database that is
// missing, and never writes the setting file.
TEST_F(DatabaseSettingsDialogTest, TestingSaysWhetherItConnectsAndWritesNothing) {
    const auto d = dialog();
    EXPECT_EQ(d->kindBox()->currentIndex(), 0) << "local by default";
    type(*d, prepared);
    d->testButton()->click();
    EXPECT_EQ(dialogs.texts(Kind::Information),
              QStringList{QStringLiteral("Conexão bem-sucedida com %1.").arg(prepared.describe())});
    d->databaseEdit()->setText(QStringLiteral("naoexiste"));
    EXPECT_FALSE(d->testConnection());
    EXPECT_EQ(dialogs.texts(Kind::Error).size(), 1);
    // No save ever happened, so the file does not exist and reads as empty.
    EXPECT_TRUE(stored().isEmpty());
}

class SettingsPageDatabaseTest : public AppFixture {};

// The label reads the setting, and each button click opens a dialog that reads the file as it is
// at that moment.
TEST_F(SettingsPageDatabaseTest, TheButtonOpensTheDialogAndTheLabelFollowsTheSetting) {
    open();
    click(QStringLiteral("Configurações"));
    SettingsPage& page = *window->settingsPage();
    EXPECT_EQ(page.databaseLabel()->text(),
              QStringLiteral("Banco de dados: local, neste computador"));
    page.databaseButton()->click();
    auto* d = page.findChild<DatabaseSettingsDialog*>();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->kindBox()->currentIndex(), 0);
    // The setting is written straight to the file between the two clicks, so the second dialog has
    // to read it again.
    d->reject();
    ServerAddress server;
    server.host = QStringLiteral("db.loja");
    server.database = QStringLiteral("loja");
    DatabaseSetting{server}.write(DatabaseSetting::fileIn(home.path()));
    page.databaseButton()->click();
    // The rejected dialog can still be a child of the page, so the newest dialog is taken as the
    // last child.
    const auto dialogs = page.findChildren<DatabaseSettingsDialog*>();
    ASSERT_FALSE(dialogs.isEmpty());
    DatabaseSettingsDialog* second = dialogs.last();
    EXPECT_EQ(second->hostEdit()->text(), QStringLiteral("db.loja"));
    second->kindBox()->setCurrentIndex(0);
    // Switching back to local has to open the local file installed under home.
    EXPECT_TRUE(second->save()) << "the installed local file opens";
    EXPECT_EQ(page.databaseLabel()->text(),
              QStringLiteral("Banco de dados: local, neste computador"));
}

} // namespace
} // namespace tulipax::testing
