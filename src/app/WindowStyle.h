#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>

namespace tulipax {

// Colours and spacing of the main window and its pages, kept in one place.
QString mainWindowStyleSheet();

// Where the main window goes on a screen whose work area (the screen less its panels) is
// `available`, when the window manager draws `frame` around it: `preferred` where there is
// room, else as much as the work area leaves once the frame is counted, centred so that the
// window and its frame lie wholly inside the work area. The rectangle is the window without
// its frame, as QWidget::setGeometry() takes it.
QRect fittedWindowGeometry(const QRect& available, const QSize& preferred, const QMargins& frame);

} // namespace tulipax
