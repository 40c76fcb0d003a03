/*
 * Paints the mark with fixed coordinates in a 48-unit square, so a caller resizes it by scaling
 * the painter first, as paintLogo does with 40/48.
 */
#include "reports/BrandMark.h"

#include <QPainter>
#include <QPainterPath>

namespace tulipax {

void paintBrandMark(QPainter& painter) {
    // Saving here and restoring at the end leaves the caller's pen and brush as they were.
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(kBrandColour);
    painter.drawRoundedRect(QRectF{2, 2, 44, 44}, 11, 11);
    // Three petal tips at y 15, 12 and 15 with notches at y 20 between them, then two curves that
    // close the cup at (24, 33).
    QPainterPath tulip;
    tulip.moveTo(14, 15);
    tulip.lineTo(19, 20);
    tulip.lineTo(24, 12);
    tulip.lineTo(29, 20);
    tulip.lineTo(34, 15);
    tulip.lineTo(33, 26);
    tulip.cubicTo(32, 31, 28, 33, 24, 33);
    tulip.cubicTo(20, 33, 16, 31, 15, 26);
    tulip.closeSubpath();
    painter.setBrush(Qt::white);
    painter.drawPath(tulip);
    // The round-capped stem starts where the cup's curves meet, at (24, 33).
    painter.setPen(QPen{Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap});
    painter.drawLine(QPointF{24, 33}, QPointF{24, 40});
    painter.restore();
}

} // namespace tulipax
