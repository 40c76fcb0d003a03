#include "app/StartupDatabase.h"
#include "data/Database.h"
#include "platform/DataRoot.h"
#include "platform/testing/ScriptedDialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tulipax::testing {
namespace {

TEST(StartupDatabase, MissingDatabaseIsExplainedAndNeverCreated) {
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

} // namespace
} // namespace tulipax::testing
