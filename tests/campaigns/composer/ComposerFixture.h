/*
 * Provides a gtest fixture that builds both campaign composer tabs over a freshly installed
 * database in a temporary directory, with scripted dialogs, a virtual clock, a recording action
 * runner and a fake starter. SetUp installs the database, builds the template store and the
 * journal on it, and bundles them into the services that both tabs share. The contacts tab is
 * built first because the group tab takes it as an argument, and TearDown destroys them in the
 * reverse order. Helpers write workbooks into the temporary directory, script the file dialog,
 * click the import button and wait for the background reader to finish.
 */
#pragma once

#include "campaigns/CampaignJournal.h"
#include "campaigns/TemplateStore.h"
#include "campaigns/widgets/AttachmentPanel.h"
#include "campaigns/widgets/ButtonSettingsPanel.h"
#include "campaigns/widgets/ContactsCampaignTab.h"
#include "campaigns/widgets/GroupCampaignTab.h"
#include "campaigns/widgets/MessageMemo.h"
#include "campaigns/widgets/RecipientGrid.h"
#include "campaigns/widgets/TagListPanel.h"
#include "data/Database.h"
#include "data/DatabaseInstaller.h"
#include "platform/testing/TestPlatform.h"
#include "spreadsheet/SpreadsheetImportTask.h"
#include "support/InstalledDatabase.h"
#include "support/RecordingActionRunner.h"
#include "support/WorkbookCells.h"
#include "widgets/SpreadsheetImportProgress.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace tulipax::testing {

// Records what the composer asked for; a test plays the worker by calling the tab's
// campaign callbacks itself.
class FakeStarter final : public CampaignStarter {
public:
    // Nothing starts here; each request is only recorded, and the test drives the tab's campaign
    // callbacks itself.
    void startContactCampaign(CampaignTab& tab) override { record("contatos", tab); }
    void startGroupCampaign(CampaignTab& tab) override { record("grupos", tab); }
    void stopCampaigns() override { calls << QStringLiteral("parar"); }

    // Each request's kind, in call order: "contatos", "grupos" or "parar".
    QStringList calls;
    // The tab passed to the last start that was recorded; it stays null until one succeeds.
    CampaignTab* started{};
    // When true, a start throws DatabaseError before anything is recorded, so neither `calls` nor
    // `started` changes.
    bool failStart{};

private:
    void record(const char* kind, CampaignTab& tab) {
        if (failStart)
            throw DatabaseError{QStringLiteral("banco bloqueado")};
        calls << QString::fromLatin1(kind);
        started = &tab;
    }
};

// Both composer tabs over an installed database in a temporary data root, scripted dialogs,
// virtual time and a fake starter; template dialogs are driven by `onDialog` instead of
// blocking.
class ComposerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        db = installDatabase(home);
        // A fatal assertion here ends SetUp, and gtest then skips the test body.
        ASSERT_TRUE(db);
        store = std::make_unique<TemplateStore>(*db);
        journal = std::make_unique<CampaignJournal>(*db, platform.clock);
        // The lambda returns `session` as it is at each call, so a test can change it after SetUp
        // and the tabs see the new value.
        const ComposerServices services{platform.dialogs, runner(), starter,
                                        [this] { return session; }, journal.get()};
        contacts = std::make_unique<ContactsCampaignTab>(
            services, TemplateDialogServices{*store, platform.dialogs, platform.clock, runner()});
        // The group tab takes the contacts tab, so it is built after it here and destroyed before
        // it in TearDown.
        groups = std::make_unique<GroupCampaignTab>(*contacts, services);
        // Template dialogs are handed to `onDialog` instead of being shown modally; while
        // `onDialog` is unset they are simply dropped.
        contacts->setDialogRunner([this](QDialog& dialog) {
            if (onDialog)
                onDialog(dialog);
        });
    }

    void TearDown() override {
        // The group tab is reset first because it holds the contacts tab.
        groups.reset();
        contacts.reset();
    }

    // Each call builds a new runner, and every runner appends its failure texts to the same
    // `failures` list.
    ActionRunner runner() { return recordingActionRunner(failures); }

    // A workbook in the data root whose first sheet holds `rows` (row 0: titles).
    QString workbook(const QList<QStringList>& rows) {
        // The counter gives each workbook its own name (lista1.xlsx, then lista2.xlsx), so an
        // earlier file is never overwritten.
        const QString path = home.filePath(QStringLiteral("lista%1.xlsx").arg(++m_files));
        writeRows(path, rows, {});
        return path;
    }

    // The list is read off the window's thread: this waits for the reading to end.
    void import(ComposerTab& tab, const QList<QStringList>& rows) {
        platform.dialogs.answerNextFileName(workbook(rows));
        clickImport(tab);
    }
    void clickImport(ComposerTab& tab) {
        // The spy exists before the click, so an `ended` signal emitted during the click is still
        // counted.
        QSignalSpy ended{&tab.listReader(), &SpreadsheetImportTask::ended};
        tab.importar()->click();
        // If the reader is no longer running after the click, because it already finished or never
        // started, there is nothing to wait for.
        if (tab.listReader().running()) {
            ASSERT_TRUE(ended.wait(30000)) << "the list was not read";
        }
    }

    // Column 0 of the recipient rows.
    static QStringList numbers(const ComposerTab& tab) {
        QStringList cells;
        // Row 0 holds the sheet's titles, so the recipients start at row 1.
        for (int row = 1; row < tab.grid()->rowCount(); ++row)
            cells << tab.grid()->text(row, 0);
        return cells;
    }

    void addTag(const QString& name, bool fileTag = false) {
        contacts->tagList()->nameField()->setText(name);
        contacts->tagList()->tagArquivo()->setChecked(fileTag);
        contacts->tagList()->criarTag()->click();
    }

    void sql(const QString& statement) { db->execute(statement); }
    QStringList shown(ScriptedDialogs::Kind kind) const { return platform.dialogs.texts(kind); }

    // The temporary data root is declared first, so it is destroyed last, after the database that
    // lives in it.
    QTemporaryDir home;
    std::unique_ptr<Database> db;
    std::unique_ptr<TemplateStore> store;
    std::unique_ptr<CampaignJournal> journal;
    TestPlatform platform;
    FakeStarter starter;
    SessionState session;
    QStringList failures;
    std::function<void(QDialog&)> onDialog;
    std::unique_ptr<ContactsCampaignTab> contacts;
    std::unique_ptr<GroupCampaignTab> groups;

private:
    int m_files{};
};

using Kind = ScriptedDialogs::Kind;

} // namespace tulipax::testing
