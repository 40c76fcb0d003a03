#include "app/TestAutomation.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace tulipax::testing {
namespace {

// The channel drives every widget of the window: whatever the umask the program was started
// with, only its user may connect to it.
TEST(TestAutomation, TheChannelIsItsOwnersAlone) {
    QTemporaryDir dir;
    const QString socket = dir.filePath(QStringLiteral("automacao"));
    QWidget window;
    const mode_t saved = ::umask(0);
    const TestAutomation automation{&window, socket};
    ::umask(saved);
    ASSERT_TRUE(automation.listening());
    const QFileDevice::Permissions others{0x0077};
    EXPECT_EQ(QFileInfo{socket}.permissions() & others, QFileDevice::Permissions{});
}

} // namespace
} // namespace tulipax::testing
