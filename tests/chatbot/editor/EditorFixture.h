/*
 * Shared base for the editor tests. SetUp installs a database into the temporary directory and
 * builds a store over it. The helpers run SQL, read one column of a select, list the stored
 * identifiers and Rotulo values, add plain entries, and read the texts the scripted dialogs
 * showed.
 */
#pragma once

#include "chatbot/editor/ChatbotEditorStore.h"
#include "data/Database.h"
#include "data/DatabaseInstaller.h"
#include "platform/ActionRunner.h"
#include "platform/testing/TestPlatform.h"
#include "support/InstalledDatabase.h"
#include "support/RecordingActionRunner.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace tulipax::testing {

// An installed database in a temporary data root (its reserved replies and start words as
// installed), scripted dialogs, virtual time, and an action boundary that records failures.
class EditorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        db = installDatabase(home);
        // If installation fails, SetUp stops here and no store is built.
        ASSERT_TRUE(db);
        store = std::make_unique<ChatbotEditorStore>(*db);
    }

    ActionRunner runner() { return recordingActionRunner(failures); }

    void sql(const QString& statement, const SqlParams& params = {}) {
        db->execute(statement, params);
    }
    QStringList column(const QString& select, const QString& field) {
        const ResultSet rows = db->select(select);
        QStringList values;
        for (int row = 0; row < rows.count(); ++row)
            values.append(rows.text(row, field));
        return values;
    }
    QStringList identifiers() { return store->identifiers(); }
    QStringList rotulos() {
        return column(QStringLiteral("select Rotulo from tab_auxbotoes"), QStringLiteral("Rotulo"));
    }
    void addEntry(const QString& id, const QString& text) {
        // Fields in order: no file to send, empty path, no attendance, no recorded audio,
        // TempoAudio "0".
        store->addEntry({id, text, false, {}, false, false, QStringLiteral("0")});
    }
    QStringList shown(ScriptedDialogs::Kind kind = ScriptedDialogs::Kind::Information) {
        return platform.dialogs.texts(kind);
    }

    // Declared before db, so the database is destroyed before the temporary directory is removed.
    QTemporaryDir home;
    std::unique_ptr<Database> db;
    std::unique_ptr<ChatbotEditorStore> store;
    TestPlatform platform;
    QStringList failures;
};

} // namespace tulipax::testing
