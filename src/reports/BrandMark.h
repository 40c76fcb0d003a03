#pragma once

#include <QColor>

class QPainter;

namespace tulipax {

// The program's green.
inline const QColor kBrandColour{0x25, 0xa1, 0x6b};

// The program's mark, a white tulip in a green rounded square, drawn in a 48 × 48 box at the
// painter's origin: the window's side logo and the printed reports' header show the same one.
void paintBrandMark(QPainter& painter);

} // namespace tulipax
