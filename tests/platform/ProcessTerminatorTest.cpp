#include "platform/ProcessTerminator.h"

#include <QProcess>

#include <gtest/gtest.h>

using tulipax::ProcessTerminator;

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
