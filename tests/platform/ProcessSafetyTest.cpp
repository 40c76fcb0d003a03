#include "platform/ProcessSafety.h"
#include "platform/SingleInstance.h"

#include "support/PrivateRuntimeDir.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>

namespace tulipax {
namespace {

struct Outcome {
    QProcess::ExitStatus status{QProcess::NormalExit};
    int code{-1};
};

// Runs the helper under the most permissive umask, so whatever it makes owner-only it made so
// itself.
Outcome runHelper(const QStringList& arguments) {
    QProcess helper;
    helper.setProcessChannelMode(QProcess::ForwardedChannels);
    const mode_t saved = ::umask(0);
    helper.start(QStringLiteral(TULIPAX_PROCESS_ENTRY_HELPER), arguments);
    const bool started = helper.waitForStarted(5000);
    ::umask(saved);
    if (!started || !helper.waitForFinished(10000))
        return {};
    return {helper.exitStatus(), helper.exitCode()};
}

// The mode bits; Qt reports the current user's as well, which repeat one of them.
QFileDevice::Permissions modeOf(const QString& path) {
    return QFileInfo{path}.permissions() & QFileDevice::Permissions{0x7077};
}

class ProcessSafetyTest : public testing::PrivateRuntimeDir {
protected:
    QTemporaryDir work;
};

// A second start learns it is one with no application object yet, so before the browser
// runtime writes the settings file of the program already running.
TEST_F(ProcessSafetyTest, ASecondStartKnowsItIsOneBeforeTheApplicationExists) {
    const QString root = work.filePath(QStringLiteral("loja"));
    {
        SingleInstance running{QStringLiteral("Tulipax"), root};
        ASSERT_TRUE(running.acquire());
        const Outcome second = runHelper({QStringLiteral("lock"), root});
        EXPECT_EQ(second.status, QProcess::NormalExit);
        EXPECT_EQ(second.code, 3);
    }
    EXPECT_EQ(runHelper({QStringLiteral("lock"), root}).code, 0);
}

// The lock alone opens no socket; listening does, and only its owner may connect to it,
// whatever the umask.
TEST_F(ProcessSafetyTest, TheSingleInstanceSocketIsItsOwnersAlone) {
    SingleInstance instance{QStringLiteral("Tulipax"), work.filePath(QStringLiteral("loja"))};
    ASSERT_TRUE(instance.lock());
    EXPECT_FALSE(QFileInfo::exists(instance.socketFile()));
    const mode_t saved = ::umask(0);
    instance.listen();
    ::umask(saved);
    ASSERT_TRUE(QFileInfo::exists(instance.socketFile()));
    EXPECT_EQ(modeOf(instance.socketFile()) & QFileDevice::Permissions{0x0077},
              QFileDevice::Permissions{});
}

TEST_F(ProcessSafetyTest, WhatTheProcessMakesIsItsOwnersAlone) {
    ASSERT_EQ(runHelper({QStringLiteral("files"), work.path()}).code, 0);
    const struct {
        const char* path;
        QFileDevice::Permissions mode;
    } cases[] = {
        {"pasta", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner},
        {"pasta/arquivo", QFileDevice::ReadOwner | QFileDevice::WriteOwner},
    };
    for (const auto& c : cases)
        EXPECT_EQ(modeOf(work.filePath(QLatin1String(c.path))), c.mode) << c.path;
}

// Past the file-size limit the system ends a process with SIGXFSZ unless it ignores the
// signal; ignored, the write is refused and the writer says so.
TEST_F(ProcessSafetyTest, AFileSizeLimitRefusesTheWriteInsteadOfKillingTheProcess) {
    const struct {
        const char* signal;
        QProcess::ExitStatus status;
        int code;
    } cases[] = {
        {"default", QProcess::CrashExit, SIGXFSZ},
        {"ignore", QProcess::NormalExit, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signal);
        const QString file = work.filePath(QLatin1String(c.signal));
        const Outcome outcome = runHelper({QStringLiteral("grow"), file, QLatin1String(c.signal)});
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_LE(QFileInfo{file}.size(), 1024);
    }
}

TEST(ProcessSafety, AnOwnerOnlyFolderIsNarrowedWhenItAlreadyExists) {
    QTemporaryDir work;
    const QString folder = work.filePath(QStringLiteral("dados/BDLOCAL"));
    ASSERT_TRUE(QDir{}.mkpath(folder));
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::Permissions{0x7777}));
    ASSERT_TRUE(ProcessSafety::makeOwnerOnlyFolder(folder));
    EXPECT_EQ(modeOf(folder),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace
} // namespace tulipax
