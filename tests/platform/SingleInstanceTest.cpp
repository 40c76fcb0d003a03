/*
 * Exercises the per-data-root single-instance guard: acquire takes a lock and leaves a lock file
 * and a socket file in the private runtime folder, a second acquire on the same root fails, and
 * signalRunningInstance reaches the holder as raiseRequested. Both files must disappear through
 * BeforeExit::runAll or through destruction, and leftovers of a killed run must be taken over.
 */
#include "platform/SingleInstance.h"
#include "platform/BeforeExit.h"

#include "support/PrivateRuntimeDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <memory>

namespace tulipax {
namespace {

// The base supplies runtime, the folder where lock and socket files land; dataRoots gives each
// test fresh roots.
class SingleInstanceTest : public testing::PrivateRuntimeDir {
protected:
    QString root(const char* name) const { return dataRoots.filePath(QLatin1String(name)); }

    QTemporaryDir dataRoots;
};

// True only when something accepts a connection on the socket file within one second.
bool answers(const QString& socketFile) {
    QLocalSocket socket;
    socket.connectToServer(socketFile);
    return socket.waitForConnected(1000);
}

// What a killed run leaves: a socket file nobody listens on, and a lock naming a process
// that no longer exists.
void leaveKilledRun(const SingleInstance& instance) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(instance.socketFile());
    // No terminator is copied; the zero-initialised address supplies it.
    std::memcpy(address.sun_path, path.constData(), path.size());
    // Binding creates the socket file; closing without listening leaves a file that refuses every
    // connection.
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    // A lock as this program writes it, then handed to a process id that cannot exist.
    QByteArray contents;
    {
        // A real QLockFile writes the contents, so the forged lock keeps its format and only the
        // first line, the process id, is swapped below.
        QLockFile model{instance.lockFile()};
        ASSERT_TRUE(model.tryLock(0));
        QFile written{instance.lockFile()};
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        contents = written.readAll();
        model.unlock();
    }
    contents.replace(0, contents.indexOf('\n'), "2147483000");
    QFile lock{instance.lockFile()};
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(contents);
}

TEST_F(SingleInstanceTest, OneInstancePerDataRootTwoRootsSideBySide) {
    SingleInstance first{QStringLiteral("Tulipax"), root("loja")};
    // The trailing slash still names the same root, so this acquire fails.
    SingleInstance second{QStringLiteral("Tulipax"), root("loja/")};
    SingleInstance other{QStringLiteral("Tulipax"), root("demo")};
    ASSERT_TRUE(first.acquire());
    EXPECT_FALSE(second.acquire());
    EXPECT_TRUE(other.acquire());

    // Both files live in the runtime folder rather than in the data root, and each root has its
    // own socket.
    for (const QString& file : {first.lockFile(), first.socketFile()}) {
        EXPECT_EQ(QFileInfo{file}.path(), runtime.path()) << file.toStdString();
        EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    }
    EXPECT_NE(first.socketFile(), other.socketFile());

    // second never acquired, yet can still reach first; wait runs the event loop for up to five
    // seconds.
    QSignalSpy raised{&first, &SingleInstance::raiseRequested};
    second.signalRunningInstance();
    EXPECT_TRUE(raised.wait(5000));
}

TEST_F(SingleInstanceTest, NormalCloseRemovesSocketAndLock) {
    // Closing the window ends the process at once, through the BeforeExit actions; a plain
    // destruction is the other way out.
    for (const bool immediateEnd : {true, false}) {
        SCOPED_TRACE(immediateEnd);
        // Held through unique_ptr so reset can destroy it in the destruction case.
        auto instance = std::make_unique<SingleInstance>(QStringLiteral("Tulipax"), root("loja"));
        ASSERT_TRUE(instance->acquire());
        // The paths are read while the instance still exists.
        const QStringList files{instance->lockFile(), instance->socketFile()};
        if (immediateEnd)
            BeforeExit::runAll();
        else
            instance.reset();
        for (const QString& file : files)
            EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
    }
}

TEST_F(SingleInstanceTest, TakesOverWhatAKilledRunLeft) {
    SingleInstance instance{QStringLiteral("Tulipax"), root("loja")};
    leaveKilledRun(instance);
    // The stale socket must answer nothing, so acquire has to replace it rather than meet a live
    // holder.
    ASSERT_FALSE(answers(instance.socketFile()));

    // acquire succeeds over both leftovers, the socket then answers, and a later instance on the
    // root is refused.
    ASSERT_TRUE(instance.acquire());
    EXPECT_TRUE(answers(instance.socketFile()));
    SingleInstance later{QStringLiteral("Tulipax"), root("loja")};
    EXPECT_FALSE(later.acquire());
}

} // namespace
} // namespace tulipax
