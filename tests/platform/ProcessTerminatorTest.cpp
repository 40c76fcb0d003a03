#include "platform/ProcessTerminator.h"
#include "platform/BeforeExit.h"

#include <QFile>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <stdexcept>

using tulipax::BeforeExit;
using tulipax::ProcessTerminator;

namespace {

// Alive and not merely waiting to be reaped.
bool running(qint64 pid) {
    QFile stat{QStringLiteral("/proc/%1/stat").arg(pid)};
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype afterName = line.lastIndexOf(')');
    return afterName > 0 && line.size() > afterName + 2 && line[afterName + 2] != 'Z';
}

} // namespace

// A child of this process is one of the program's processes; an unrelated process that
// merely shares a name is not.
TEST(ProcessTerminator, FindsDescendantsButNotStrangers) {
    QProcess child;
    child.start(QStringLiteral("/bin/cat"));
    ASSERT_TRUE(child.waitForStarted());

    const QList<qint64> found = ProcessTerminator::programProcesses();
    EXPECT_TRUE(found.contains(child.processId()));
    EXPECT_FALSE(found.contains(1));

    child.kill();
    child.waitForFinished();
}

// Another copy of the program (a second data root, a test run beside a demo) runs the same
// executable as the same user, but it is not a descendant, so it is never ended.
TEST(ProcessTerminator, OnlyOwnDescendantsAreEnded) {
    const QList<ProcessTerminator::Process> table{
        {1, 0},     // init
        {100, 1},   // this program
        {101, 100}, // its browser process
        {102, 101}, // a renderer below it
        {103, 102}, // and further down
        {200, 1},   // another copy of the program, same executable and user
        {201, 200}, // that copy's browser process
        {300, 300}, // a torn read of /proc: a process listed as its own parent
        {301, 302}, // and a parent loop that is not ours
        {302, 301},
    };
    EXPECT_EQ(ProcessTerminator::descendantsIn(table, 100), (QList<qint64>{101, 102, 103}));
    EXPECT_TRUE(ProcessTerminator::descendantsIn(table, 103).isEmpty());
}

TEST(ProcessTerminator, EndsChildrenAndGrandchildren) {
    QProcess child;
    child.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), QStringLiteral("sleep 600 & echo $!; wait")});
    ASSERT_TRUE(child.waitForStarted());
    ASSERT_TRUE(child.waitForReadyRead());
    const qint64 grandchild = child.readLine().trimmed().toLongLong();
    ASSERT_GT(grandchild, 0);
    ASSERT_TRUE(ProcessTerminator::programProcesses().contains(grandchild));

    ProcessTerminator::endOtherProcesses();

    EXPECT_FALSE(running(grandchild));
    EXPECT_TRUE(child.waitForFinished());
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit); // ended by the signal
}

TEST(BeforeExit, RunsEachLiveActionOnceNewestFirstAndSurvivesAFailure) {
    QStringList ran;
    {
        const BeforeExit gone{[&] { ran << QStringLiteral("gone"); }};
    }
    const BeforeExit instance{[&] { ran << QStringLiteral("socket"); }};
    const BeforeExit failing{[&] {
        ran << QStringLiteral("failing");
        throw std::runtime_error{"disco cheio"};
    }};
    const BeforeExit database{[&] { ran << QStringLiteral("database"); }};

    BeforeExit::runAll();
    BeforeExit::runAll();

    EXPECT_EQ(ran, (QStringList{"database", "failing", "socket"}));
}

// The program ends without unwinding its stack; what registered to be closed is closed first.
TEST(ProcessTerminatorDeathTest, EndAllRunsTheBeforeExitActionsThenExits) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const BeforeExit close{[] { std::fputs("banco fechado\n", stderr); }};
            ProcessTerminator::endAll(3);
        },
        ::testing::ExitedWithCode(3), "banco fechado");
}
