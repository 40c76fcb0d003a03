#pragma once

#include <QMargins>
#include <QObject>

class QWidget;

namespace tulipax {

class Clock;

// Keeps a top-level window inside the screen's work area: 1280 × 800 where there is room,
// the whole work area less the window frame on a smaller screen. The frame is guessed at
// first and measured once the window manager has drawn it.
class ScreenFit final : public QObject {
    Q_OBJECT
public:
    // `window` owns this fit; `clock` must outlive it.
    ScreenFit(QWidget& window, Clock& clock);

    // Fits the window with room for the frame a window manager usually draws.
    void fit();
    // Once the window is on the screen: fits it again to the frame it really got.
    void fitToRealFrame();

private:
    void fit(const QMargins& frame);
    void refit(int looksLeft);

    QWidget& m_window;
    Clock& m_clock;
};

} // namespace tulipax
