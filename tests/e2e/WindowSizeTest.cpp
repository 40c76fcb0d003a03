// The main window as a user meets it on a small screen: a real X display of that size with a
// window manager that frames and places the window, and the program started on it. The
// window with its frame must stand inside the screen's available area, or its bottom row of
// controls is out of reach.
#include "ProgramFixture.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include <memory>

namespace tulipax::e2e {
namespace {

// An X server of one screen size with a window manager on it, for as long as it lives.
class FramedDisplay final {
public:
    FramedDisplay(int width, int height) {
        // The server picks a free display itself and writes its number once it accepts
        // clients, so no other display on the machine is ever taken for ours.
        m_server.start(QStringLiteral("Xvfb"),
                       {QStringLiteral("-displayfd"), QStringLiteral("1"),
                        QStringLiteral("-screen"), QStringLiteral("0"),
                        QStringLiteral("%1x%2x24").arg(width).arg(height),
                        QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        QByteArray number;
        waitFor(
            [&] {
                number += m_server.readAllStandardOutput();
                return number.contains('\n') || m_server.state() == QProcess::NotRunning;
            },
            20000);
        if (!number.contains('\n') || m_server.state() != QProcess::Running)
            return;
        m_name = QStringLiteral(":%1").arg(QString::fromLatin1(number.trimmed()));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), m_name);
        m_manager.setProcessEnvironment(environment);
        // A server that has just taken the display of one torn down a moment before can
        // refuse the first connection; the manager is started again until it holds.
        m_managed = waitFor(
            [&] {
                if (m_manager.state() == QProcess::NotRunning) {
                    m_managerOutput += m_manager.readAllStandardError();
                    m_manager.start(QStringLiteral("openbox"), {});
                    return false;
                }
                return managerRunning();
            },
            30000);
    }
    ~FramedDisplay() {
        for (QProcess* process : {&m_manager, &m_server}) {
            process->terminate();
            if (!process->waitForFinished(5000))
                process->kill();
            process->waitForFinished(5000);
        }
    }

    // Empty when no server could be started.
    QString name() const { return m_name; }
    bool managed() const { return m_managed; }
    // What the window manager said, for a failure's message.
    std::string managerOutput() {
        return QString::fromLocal8Bit(m_managerOutput + m_manager.readAllStandardError() +
                                      m_manager.readAllStandardOutput())
            .toStdString();
    }

private:
    // A running window manager names its check window on the root window.
    bool managerRunning() const {
        QProcess probe;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), m_name);
        probe.setProcessEnvironment(environment);
        probe.start(QStringLiteral("xprop"),
                    {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
        return probe.waitForFinished(5000) && probe.readAllStandardOutput().contains("window id");
    }

    QProcess m_server;
    QProcess m_manager;
    QByteArray m_managerOutput;
    QString m_name;
    bool m_managed{false};
};

struct Rectangle {
    int x{}, y{}, width{}, height{};
    bool contains(const Rectangle& inner) const {
        return inner.x >= x && inner.y >= y && inner.x + inner.width <= x + width &&
               inner.y + inner.height <= y + height;
    }
    std::string text() const {
        return QStringLiteral("%1x%2 em (%3, %4)")
            .arg(width)
            .arg(height)
            .arg(x)
            .arg(y)
            .toStdString();
    }
};

TEST_F(ProgramEndToEnd, TheFramedWindowFitsSmallScreens) {
    for (const QString& tool :
         {QStringLiteral("Xvfb"), QStringLiteral("openbox"), QStringLiteral("xprop")}) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            GTEST_SKIP() << tool.toStdString() << " is not installed (scripts/install-deps)";
    }
    for (const auto& [width, height] : {std::pair{1366, 768}, std::pair{1024, 768}}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(width).arg(height).toStdString());
        FramedDisplay display{width, height};
        ASSERT_FALSE(display.name().isEmpty()) << "no X server could be started";
        ASSERT_TRUE(display.managed())
            << "the window manager did not come up on " << display.name().toStdString() << ": "
            << display.managerOutput();
        program = makeDriver();
        program->setEnvironment(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        program->setEnvironment(QStringLiteral("DISPLAY"), display.name());
        start();
        // The window manager frames the window a moment after it is shown.
        Rectangle frame;
        Rectangle inside;
        Rectangle area;
        const auto framed = [&] {
            const QStringList parts = program->command(QStringLiteral("geometry")).split(u' ');
            if (parts.size() != 13 || parts[0] != QStringLiteral("ok"))
                return false;
            const auto at = [&](int first) {
                return Rectangle{parts[first].toInt(), parts[first + 1].toInt(),
                                 parts[first + 2].toInt(), parts[first + 3].toInt()};
            };
            frame = at(1);
            inside = at(5);
            area = at(9);
            return frame.height > inside.height;
        };
        EXPECT_TRUE(waitFor(framed, 30000)) << program->lastReply().toStdString();
        EXPECT_TRUE(area.contains(frame))
            << "window " << frame.text() << " outside the screen's " << area.text();
        program->grab(QStringLiteral("window-%1x%2").arg(width).arg(height));
        EXPECT_TRUE(program->kill());
    }
}

} // namespace
} // namespace tulipax::e2e
