/*
 * A label that emits clicked on a left release inside itself and doubleClicked on a left double
 * click, and redraws a stored picture scaled to its content height on each resize.
 */
#include "app/ClickableLabel.h"

#include <QMouseEvent>

namespace tulipax {

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
    // A press dragged out of the label before release emits nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

void ClickableLabel::setFittedPixmap(const QPixmap& picture) {
    m_fitted = picture;
    fitPixmap();
}

QSize ClickableLabel::sizeHint() const {
    if (m_fitted.isNull())
        return QLabel::sizeHint();
    const QMargins margins = contentsMargins();
    return m_fitted.deviceIndependentSize().toSize().grownBy(margins);
}

void ClickableLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    fitPixmap();
}

void ClickableLabel::fitPixmap() {
    if (m_fitted.isNull())
        return;
    const int room = contentsRect().height();
    // The picture is never scaled up; with no room at all it is shown at full size.
    setPixmap(room >= m_fitted.height() || room <= 0
                  ? m_fitted
                  : m_fitted.scaledToHeight(room, Qt::SmoothTransformation));
}

void ClickableLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
    QLabel::mouseDoubleClickEvent(event);
}

} // namespace tulipax
