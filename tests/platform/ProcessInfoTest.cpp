#include "platform/ProcessInfo.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tulipax {
namespace {

// A process whose command name holds blanks and a closing parenthesis, as any program may be
// called, is still read field by field; one started after this process started later.
TEST(ProcessInfo, ReadsTheStartOfAProcessWhateverItsName) {
    QTemporaryDir folder;
    const QString oddName = folder.filePath(QStringLiteral("dorme) (x 1"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/bin/sleep"), oddName));
    QProcess child;
    child.start(oddName, {QStringLiteral("30")});
    ASSERT_TRUE(child.waitForStarted());

    const std::optional<qint64> mine = ProcessInfo::startTicks(ProcessInfo::currentPid());
    const std::optional<qint64> its = ProcessInfo::startTicks(child.processId());
    ASSERT_TRUE(mine && its);
    EXPECT_GT(*mine, 0);
    EXPECT_GE(*its, *mine);

    child.kill();
    child.waitForFinished();
    EXPECT_EQ(ProcessInfo::startTicks(child.processId()), std::nullopt);
    EXPECT_EQ(ProcessInfo::startTicks(0), std::nullopt);
}

TEST(ProcessInfo, TellsWhenAndWhatThisProcessRuns) {
    const double now = static_cast<double>(QDateTime::currentMSecsSinceEpoch());
    const double started = ProcessInfo::currentStartEpochMsecs();
    EXPECT_LE(started, now + 1);
    EXPECT_GT(started, now - 10 * 60 * 1000.0) << "a test process is minutes old at most";

    // The suite's own application answers: a second one would be torn down under the first.
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    EXPECT_EQ(ProcessInfo::executablePath(), QCoreApplication::applicationFilePath());
}

} // namespace
} // namespace tulipax
