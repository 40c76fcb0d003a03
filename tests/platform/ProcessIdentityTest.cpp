#include "platform/ProcessIdentity.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace tulipax {
namespace {

// The start of a process does not change while it runs, and a later process starts later.
TEST(ProcessIdentity, TellsARunningProcessByItsStart) {
    const qint64 self = ProcessIdentity::currentId();
    const std::optional<qint64> started = ProcessIdentity::startTicks(self);
    ASSERT_TRUE(started);
    EXPECT_GT(*started, 0);
    EXPECT_EQ(ProcessIdentity::startTicks(self), started);

    QProcess child;
    child.start(QStringLiteral("/bin/cat"));
    ASSERT_TRUE(child.waitForStarted());
    const std::optional<qint64> childStarted = ProcessIdentity::startTicks(child.processId());
    child.kill();
    child.waitForFinished();
    ASSERT_TRUE(childStarted);
    EXPECT_GE(*childStarted, *started);
}

TEST(ProcessIdentity, KnowsNoStartForAnIdNoProcessHolds) {
    for (const qint64 pid : {qint64{0}, qint64{-1}, qint64{0x7fffffff}})
        EXPECT_EQ(ProcessIdentity::startTicks(pid), std::nullopt) << pid;
}

} // namespace
} // namespace tulipax
