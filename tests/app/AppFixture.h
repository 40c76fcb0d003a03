/*
 * Gives each app test a fresh data root. SetUp points TULIPAX_HOME at a temporary folder, installs
 * the database there, opens it, and runs the self-repair steps, so the tables the program adds
 * itself exist before a test changes or drops them. A test then calls open() to build and show the
 * main window over the test platform, the fake engine and these endpoints. It drives the window
 * with click() and reads results back with sql(), flag() and config(). TearDown destroys the
 * window first and only then unsets the variable.
 */
#pragma once

#include "FakeEngine.h"
#include "app/CategoryButtons.h"
#include "app/HeaderBar.h"
#include "app/MainWindow.h"
#include "app/SessionController.h"
#include "app/SidePanel.h"
#include "data/Database.h"
#include "data/DatabaseInstaller.h"
#include "data/SelfRepair.h"
#include "platform/AppEndpoints.h"
#include "platform/DataRoot.h"
#include "platform/testing/TestPlatform.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace tulipax::testing {

// A data root in a temporary folder with the installed database, the tables the program
// adds itself (unless a test removes them), and a main window built on test doubles.
class AppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        qputenv("TULIPAX_HOME", home.path().toUtf8());
        ASSERT_EQ(DatabaseInstaller{home.path()}.install(), DatabaseInstaller::Result::Installed);
        db = Database::open(DataRoot::databaseFile());
        // The repairs report to a dialogs object of their own, so boxes they raise never land in
        // platform.dialogs and each test starts with no recorded boxes.
        ScriptedDialogs quiet;
        SelfRepair repair{*db, quiet, endpoints.defaultNoticeNumber};
        repair.configsGeral();
        repair.modelomsgs();
        repair.envioestavel();
        repair.habilitasaida();
        repair.avaliacaoChatbot();
        repair.habilitarecursos();
    }

    void TearDown() override {
        // The window goes while the data root it was built on is still set.
        window.reset();
        qunsetenv("TULIPAX_HOME");
    }

    // The window as the process entry builds it, shown (which runs its show-time steps).
    MainWindow& open(bool withEngine = true) {
        window = std::make_unique<MainWindow>(platform.services(), *db, endpoints, home.path(),
                                              withEngine ? &engine : nullptr);
        // Exit codes are collected instead of ending the test process, so tests can check how
        // closing ends the program.
        window->setProcessEnd([this](int exitCode) { processEnds << exitCode; });
        window->show();
        return *window;
    }

    // Clicks the side panel's navigation item with this caption.
    void click(const QString& caption) {
        // Searches the upper list, then the bottom one, and clicks and returns at the first
        // matching caption; reaching the end is a test failure, not a silent no-op.
        for (CategoryButtons* list :
             {window->sidePanel()->navigation(), window->sidePanel()->bottomNavigation()})
            for (int index = 0; index < list->count(); ++index)
                if (list->caption(index) == caption)
                    return list->item(index)->click();
        FAIL() << "no navigation item " << caption.toStdString();
    }
    void sql(const QString& statement) { db->execute(statement); }
    // Reads the Ligado column of the first row the query returns.
    bool flag(const QString& query) { return db->select(query).flag(0, QStringLiteral("Ligado")); }
    QString config(const QString& name) {
        const ResultSet rows =
            db->select(QStringLiteral("select Config from tab_configsGeral where TipoConfig = ") +
                       jetLiteral(name));
        return rows.isEmpty() ? QStringLiteral("<none>") : rows.text(0, QStringLiteral("Config"));
    }
    void writeScript(const QByteArray& content) {
        QFile file{DataRoot::scriptFile()};
        // ASSERT in a void helper returns from this helper only; the calling test goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QTemporaryDir home;
    // A test may change these before calling open(), as the support test does by clearing
    // supportNumber.
    AppEndpoints endpoints{
        QStringLiteral("http://127.0.0.1:1/wa"), {},
        QStringLiteral("http://blog.test/blog"), QStringLiteral("http://blog.test/manual"),
        QStringLiteral("5511900000001"),         QStringLiteral("5511900000002"),
        QStringLiteral("ABCDEFGHIJKLMNOP")};
    std::unique_ptr<Database> db;
    TestPlatform platform;
    FakeEngine engine;
    // Declared after the database, platform and engine the window refers to, so on destruction it
    // goes before them.
    std::unique_ptr<MainWindow> window;
    QList<int> processEnds;
};

} // namespace tulipax::testing
