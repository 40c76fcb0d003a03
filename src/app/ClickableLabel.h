#pragma once

#include <QLabel>

namespace tulipax {

// A label that reports clicks and double clicks, for the header's disconnect line and the
// side-panel logo.
class ClickableLabel final : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();
    void doubleClicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

} // namespace tulipax
