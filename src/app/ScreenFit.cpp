#include "app/ScreenFit.h"

#include "app/WindowStyle.h"
#include "platform/Clock.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace tulipax {
namespace {

// Room for the title bar and borders that the window manager draws around the window,
// which are not known before the window is first mapped.
constexpr QMargins kFrameAllowance{4, 32, 4, 8};
constexpr QSize kPreferredSize{1280, 800};
// The pages stay usable down to this size; a smaller work area still gets a window that fits.
constexpr QSize kUsableSize{1000, 640};
// How often, and how many times, the fit looks for the frame the window manager gave.
constexpr int kFrameSettleMsecs = 300;
constexpr int kFrameLooks = 10;

} // namespace

ScreenFit::ScreenFit(QWidget& window, Clock& clock)
    : QObject{&window}
    , m_window{window}
    , m_clock{clock} {}

void ScreenFit::fit() {
    fit(kFrameAllowance);
}

void ScreenFit::fitToRealFrame() {
    m_clock.callLater(kFrameSettleMsecs, this, [this] { refit(kFrameLooks); });
}

// A smaller screen gets its whole work area less the window frame, so the navigation items
// at the bottom of the side panel stay in sight and the frame's title bar and lower edge
// stay on the screen.
void ScreenFit::fit(const QMargins& frame) {
    const QScreen* shownOn = QGuiApplication::primaryScreen();
    if (!shownOn) {
        m_window.setMinimumSize(kUsableSize);
        m_window.resize(kPreferredSize);
        return;
    }
    const QRect fitted = fittedWindowGeometry(shownOn->availableGeometry(), kPreferredSize, frame);
    m_window.setMinimumSize(kUsableSize.boundedTo(fitted.size()));
    m_window.setGeometry(fitted);
}

// The window manager's real frame is known a moment after the window is on the screen; a
// frame larger than allowed for would push the window's lower edge past the work area. A
// window system without frames (offscreen, a kiosk) never reports one, and nothing changes.
void ScreenFit::refit(int looksLeft) {
    QWindow* handle = m_window.windowHandle();
    const QMargins frame = handle ? handle->frameMargins() : QMargins{};
    if (frame.isNull()) {
        if (looksLeft > 1)
            m_clock.callLater(kFrameSettleMsecs, this, [this, looksLeft] { refit(looksLeft - 1); });
        return;
    }
    const QRect area = m_window.screen()->availableGeometry();
    if (!area.contains(m_window.frameGeometry()) && !m_window.isMaximized() &&
        !m_window.isFullScreen())
        fit(frame);
}

} // namespace tulipax
