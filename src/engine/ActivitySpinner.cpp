/*
 * Animates a ring of dots: each timer tick moves the current step one place on, wrapping at
 * twelve, and asks for a repaint. Painting then draws every dot at its angle, the one at the step
 * fully opaque and the older ones fainter.
 */
#include "engine/ActivitySpinner.h"

#include "platform/Clock.h"

#include <QPainter>

namespace tulipax {

namespace {
constexpr int kDots = 12;
} // namespace

ActivitySpinner::ActivitySpinner(Clock& clock, int stepMsec, QWidget* parent)
    : QWidget{parent}
    , m_timer{clock.createTimer(this)} {
    m_timer->setInterval(stepMsec);
    connect(m_timer, &Timer::timeout, this, [this] {
        // Wraps after the last dot, so step 11 goes back to 0.
        m_step = (m_step + 1) % kDots;
        update();
    });
}

void ActivitySpinner::setSpinning(bool spinning) {
    m_timer->setEnabled(spinning);
}

bool ActivitySpinner::spinning() const {
    return m_timer->isActive();
}

QSize ActivitySpinner::sizeHint() const {
    return {64, 64};
}

void ActivitySpinner::paintEvent(QPaintEvent*) {
    QPainter painter{this};
    painter.setRenderHint(QPainter::Antialiasing);
    const int side = std::min(width(), height());
    painter.translate(width() / 2.0, height() / 2.0);
    const double dot = side / 10.0;
    for (int i = 0; i < kDots; ++i) {
        // The dot at the current step is the darkest; the trail fades behind it.
        const int age = (m_step - i + kDots) % kDots;
        // Age 0 gives alpha 255; age 11, the oldest, gives 255 − 198 = 57.
        painter.setBrush(QColor(37, 150, 110, 255 - age * 18));
        painter.setPen(Qt::NoPen);
        painter.save();
        painter.rotate(360.0 * i / kDots);
        // Each dot sits one dot-size inside the edge of the largest centred square.
        painter.drawEllipse(QPointF{0, -side / 2.0 + dot}, dot / 1.4, dot / 1.4);
        painter.restore();
    }
}

} // namespace tulipax
