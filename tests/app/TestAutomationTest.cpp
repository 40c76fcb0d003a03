#include "app/TestAutomation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace tulipax::testing {
namespace {

// What a killed program leaves behind: a bound socket file nobody listens on any more.
bool leaveSocket(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (name.size() >= static_cast<qsizetype>(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, name.constData(), name.size());
    const int handle = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound =
        handle >= 0 && ::bind(handle, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (handle >= 0)
        ::close(handle);
    return bound;
}

// The channel drives every widget of the window: whatever the umask the program was started
// with, only its user may connect to it.
TEST(TestAutomation, TheChannelIsItsOwnersAlone) {
    QTemporaryDir dir;
    const QString socket = dir.filePath(QStringLiteral("automacao"));
    QWidget window;
    const mode_t saved = ::umask(0);
    const TestAutomation automation{&window, socket, dir.path()};
    ::umask(saved);
    ASSERT_TRUE(automation.listening());
    const QFileDevice::Permissions others{0x0077};
    EXPECT_EQ(QFileInfo{socket}.permissions() & others, QFileDevice::Permissions{});
}

// A file, a folder or a link that stands where the socket should go is somebody else's: the channel
// does without its socket and leaves it as it was. A socket a killed run left is replaced.
TEST(TestAutomation, RemovesOnlyASocketItLeftBefore) {
    QTemporaryDir dir;
    QWidget window;
    const QString file = dir.filePath(QStringLiteral("arquivo"));
    QFile written{file};
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    written.write("dados do usuário");
    written.close();
    const QString folder = dir.filePath(QStringLiteral("pasta"));
    ASSERT_TRUE(QDir{}.mkpath(folder));
    const QString link = dir.filePath(QStringLiteral("ligacao"));
    ASSERT_TRUE(QFile::link(file, link));
    for (const QString& taken : {file, folder, link}) {
        const TestAutomation automation{&window, taken, dir.path()};
        EXPECT_FALSE(automation.listening()) << taken.toStdString();
    }
    QFile kept{file};
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray{"dados do usuário"});
    EXPECT_TRUE(QFileInfo{folder}.isDir());
    EXPECT_EQ(QFileInfo{link}.symLinkTarget(), file);

    const QString socket = dir.filePath(QStringLiteral("automacao"));
    ASSERT_TRUE(leaveSocket(socket));
    const TestAutomation again{&window, socket, dir.path()};
    EXPECT_TRUE(again.listening());
}

// Pictures go below the output folder only: no other folder, no way out through "..", a
// link or a relative name, and nowhere at all without an output folder.
TEST(TestAutomation, PicturesGoOnlyBelowTheOutputFolder) {
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QString shots = dir.filePath(QStringLiteral("fotos"));
    ASSERT_TRUE(QDir{}.mkpath(shots + QStringLiteral("/etapa")));
    ASSERT_TRUE(QFile::link(elsewhere.path(), shots + QStringLiteral("/fora")));
    QWidget window;
    window.resize(40, 30);
    TestAutomation automation{&window, dir.filePath(QStringLiteral("automacao")), shots};
    TestAutomation withoutFolder{&window, dir.filePath(QStringLiteral("outro")), {}};

    struct Case {
        TestAutomation& channel;
        QString file;
        bool written;
    };
    const Case cases[] = {
        {automation, shots + QStringLiteral("/tela.png"), true},
        {automation, shots + QStringLiteral("/etapa/tela.png"), true},
        {automation, elsewhere.filePath(QStringLiteral("tela.png")), false},
        {automation, shots + QStringLiteral("/../tela.png"), false},
        {automation, shots + QStringLiteral("/fora/tela.png"), false},
        {automation, QStringLiteral("tela.png"), false},
        {withoutFolder, shots + QStringLiteral("/sem-pasta.png"), false},
    };
    for (const Case& c : cases) {
        const QString reply = c.channel.run(QStringLiteral("grab ") + c.file);
        EXPECT_EQ(reply == QStringLiteral("ok"), c.written)
            << c.file.toStdString() << ": " << reply.toStdString();
        EXPECT_EQ(QFileInfo::exists(c.file), c.written) << c.file.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(elsewhere.filePath(QStringLiteral("tela.png"))));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("tela.png"))));
}

} // namespace
} // namespace tulipax::testing
