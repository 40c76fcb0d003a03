/*
 * Renders the side-navigation pictures and the logo as pixmaps painted in code. Each drawing
 * function paints one picture on a 48 by 48 unit grid with whatever pen the caller has set. The
 * lookup table maps each NavigationIcon value to its function. navigationIcon prepares a
 * transparent, antialiased pixmap and a round-capped pen in the requested colour before calling
 * that function. logoPixmap uses the same doubled pixel density, but scales the painter so the
 * brand mark's 48-unit grid fills the requested height.
 */
#include "app/NavigationIcons.h"

#include "reports/BrandMark.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <functional>
#include <map>

namespace tulipax {
namespace {

// Side of the drawing grid in logical pixels; every coordinate in the drawing functions below lies
// inside it.
constexpr int kSize = 48;
constexpr qreal kScale = 2.0; // drawn at twice the size for high-density screens

using Drawing = std::function<void(QPainter&)>;

void home(QPainter& p) {
    p.drawPolyline(QPolygonF{{{10, 23}, {24, 11}, {38, 23}}});
    p.drawRect(QRectF{15, 22, 18, 15});
    p.drawRect(QRectF{21, 28, 6, 9});
}

void send(QPainter& p) {
    p.drawPolygon(QPolygonF{{{9, 23}, {39, 11}, {31, 38}, {24, 28}}});
    p.drawLine(QPointF{24, 28}, QPointF{39, 11});
}

void chatbot(QPainter& p) {
    p.drawRoundedRect(QRectF{11, 17, 26, 19}, 5, 5);
    p.drawLine(QPointF{24, 17}, QPointF{24, 11});
    p.drawEllipse(QPointF{24, 10}, 2, 2);
    p.drawEllipse(QPointF{19, 26}, 2.5, 2.5);
    p.drawEllipse(QPointF{29, 26}, 2.5, 2.5);
    p.drawLine(QPointF{8, 24}, QPointF{8, 30});
    p.drawLine(QPointF{40, 24}, QPointF{40, 30});
}

void calendar(QPainter& p) {
    p.drawRoundedRect(QRectF{10, 13, 28, 25}, 3, 3);
    p.drawLine(QPointF{10, 20}, QPointF{38, 20});
    p.drawLine(QPointF{17, 10}, QPointF{17, 16});
    p.drawLine(QPointF{31, 10}, QPointF{31, 16});
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            p.drawPoint(QPointF{17.0 + column * 7, 26.0 + row * 6});
}

void contacts(QPainter& p) {
    p.drawEllipse(QPointF{20, 18}, 6, 6);
    // Qt arc angles are in sixteenths of a degree, counted counter-clockwise from three o'clock,
    // so a start of 0 with a span of 180*16 is the upper half of the rectangle, drawing the
    // shoulders under the head.
    p.drawArc(QRectF{9, 27, 22, 18}, 0, 180 * 16);
    p.drawEllipse(QPointF{32, 20}, 4.5, 4.5);
    p.drawArc(QRectF{27, 28, 14, 12}, 0, 150 * 16);
}

void reports(QPainter& p) {
    p.drawLine(QPointF{10, 38}, QPointF{38, 38});
    p.drawRect(QRectF{13, 26, 5, 12});
    p.drawRect(QRectF{21.5, 17, 5, 21});
    p.drawRect(QRectF{30, 22, 5, 16});
}

void sms(QPainter& p) {
    p.drawRoundedRect(QRectF{15, 8, 18, 32}, 3, 3);
    p.drawLine(QPointF{21, 35}, QPointF{27, 35});
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF{25, 13, 16, 10}, 3, 3);
    // The phone outline is only stroked, but the message bubble is filled with the pen colour so
    // it reads as a solid shape over the phone's edge.
    p.fillPath(bubble, p.pen().color());
}

void attendance(QPainter& p) {
    p.drawArc(QRectF{11, 10, 26, 26}, 0, 180 * 16);
    p.drawRoundedRect(QRectF{9, 22, 6, 10}, 2, 2);
    p.drawRoundedRect(QRectF{33, 22, 6, 10}, 2, 2);
    p.drawArc(QRectF{22, 26, 14, 12}, 270 * 16, 90 * 16);
    p.drawEllipse(QPointF{27, 38}, 2, 1.5);
}

void training(QPainter& p) {
    p.drawPolygon(QPolygonF{{{24, 14}, {10, 11}, {10, 35}, {24, 38}}});
    p.drawPolygon(QPolygonF{{{24, 14}, {38, 11}, {38, 35}, {24, 38}}});
}

void support(QPainter& p) {
    p.drawEllipse(QPointF{24, 24}, 14, 14);
    // A negative span runs clockwise: starting at nine o'clock and sweeping 270 degrees draws the
    // hook and ends at six o'clock, which is (24, 24), where the stem begins.
    p.drawArc(QRectF{19, 14, 10, 10}, 180 * 16, -270 * 16);
    p.drawLine(QPointF{24, 24}, QPointF{24, 28});
    p.drawPoint(QPointF{24, 33});
}

void settings(QPainter& p) {
    constexpr int kTeeth = 8;
    for (int tooth = 0; tooth < kTeeth; ++tooth) {
        // Eight teeth lie 45 degrees apart; for tooth 2 the angle is pi/2 and, since y grows
        // downward, its line runs from (24, 35) to (24, 39), just outside the rim of radius 11.
        const qreal angle = tooth * 2 * M_PI / kTeeth;
        p.drawLine(QPointF{24 + 11 * std::cos(angle), 24 + 11 * std::sin(angle)},
                   QPointF{24 + 15 * std::cos(angle), 24 + 15 * std::sin(angle)});
    }
    p.drawEllipse(QPointF{24, 24}, 11, 11);
    p.drawEllipse(QPointF{24, 24}, 4.5, 4.5);
}

const std::map<NavigationIcon, Drawing>& drawings() {
    static const std::map<NavigationIcon, Drawing> table{
        {NavigationIcon::Home, home},         {NavigationIcon::Send, send},
        {NavigationIcon::Chatbot, chatbot},   {NavigationIcon::Calendar, calendar},
        {NavigationIcon::Contacts, contacts}, {NavigationIcon::Reports, reports},
        {NavigationIcon::Sms, sms},           {NavigationIcon::Attendance, attendance},
        {NavigationIcon::Training, training}, {NavigationIcon::Support, support},
        {NavigationIcon::Settings, settings},
    };
    return table;
}

} // namespace

QIcon navigationIcon(NavigationIcon kind, const QColor& color) {
    QPixmap pixmap{QSize{kSize, kSize} * kScale};
    pixmap.setDevicePixelRatio(kScale);
    pixmap.fill(Qt::transparent);
    QPainter painter{&pixmap};
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen{color, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin});
    painter.setBrush(Qt::NoBrush);
    // at() throws std::out_of_range for any kind absent from the table; every current enum value
    // has an entry.
    drawings().at(kind)(painter);
    return QIcon{pixmap};
}

QPixmap logoPixmap(int height) {
    QPixmap pixmap{QSize{height, height} * kScale};
    pixmap.setDevicePixelRatio(kScale);
    pixmap.fill(Qt::transparent);
    QPainter painter{&pixmap};
    painter.setRenderHint(QPainter::Antialiasing);
    // Factor from the 48-unit grid to the requested height; for a height of 32 the unit is about
    // 0.667, and the pixmap is 64 by 64 device pixels.
    const qreal unit = height / 48.0;
    painter.scale(unit, unit);
    paintBrandMark(painter);
    return pixmap;
}

} // namespace tulipax
