#include "app/WindowStyle.h"

#include <gtest/gtest.h>

namespace tulipax {
namespace {

// The window and the frame the window manager draws around it lie wholly inside the work
// area, centred, at the preferred size where there is room.
TEST(WindowStyleTest, TheWindowAndItsFrameFitTheWorkArea) {
    const QSize preferred{1280, 800};
    const QMargins frame{4, 28, 4, 4};
    struct Case {
        const char* screen;
        QRect available;
        QRect expected;
    };
    const Case cases[] = {
        {"1366x768", {0, 0, 1366, 768}, {43, 28, 1280, 736}},
        {"1366x768 with a bottom panel", {0, 0, 1366, 728}, {43, 28, 1280, 696}},
        {"1024x768", {0, 0, 1024, 768}, {4, 28, 1016, 736}},
        {"1024x768 with a top panel", {0, 24, 1024, 744}, {4, 52, 1016, 712}},
        {"1920x1080", {0, 0, 1920, 1080}, {320, 152, 1280, 800}},
        {"second screen", {1920, 0, 1366, 768}, {1963, 28, 1280, 736}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        const QRect fitted = fittedWindowGeometry(c.available, preferred, frame);
        EXPECT_EQ(fitted, c.expected);
        EXPECT_TRUE(c.available.contains(fitted.marginsAdded(frame)));
    }
}

} // namespace
} // namespace tulipax
