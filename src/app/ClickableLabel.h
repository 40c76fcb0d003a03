#pragma once

#include <QLabel>
#include <QPixmap>

namespace tulipax {

// A label that reports clicks and double clicks, for the header's disconnect line and the
// side-panel logo.
class ClickableLabel final : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    // Shows `picture` no taller than the label, so the label may shrink on a small screen
    // and the picture still shows whole.
    void setFittedPixmap(const QPixmap& picture);
    // With a fitted picture the label asks for the picture's full size, whatever size it
    // is drawn at now; otherwise each shrink would lower the next request.
    QSize sizeHint() const override;

signals:
    void clicked();
    void doubleClicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitPixmap();

    QPixmap m_fitted;
};

} // namespace tulipax
