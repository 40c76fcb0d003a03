/*
 * Builds a frameless, always-on-top tool window with caption and text labels that shows without
 * taking focus, deletes itself on close and closes after kVisibleMsecs. Releasing the mouse
 * anywhere on it runs the click action and then closes it; each close emits closed with the alert
 * before the widget is deleted.
 */
#include "platform/widgets/DesktopAlert.h"

#include "platform/PersonText.h"

#include <QCloseEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace tulipax {
namespace {

// The labels let every click through to the alert, so the caption is as clickable as the
// text below it.
QLabel* makeLabel(const QString& text, int pixelSize, bool bold, QWidget* parent) {
    auto* label = new QLabel{alertTextForPerson(text), parent};
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Plain text, so markup in chat text is shown literally and never interpreted.
    label->setTextFormat(Qt::PlainText);
    QFont font{QStringLiteral("Tahoma")};
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}

} // namespace

DesktopAlert::DesktopAlert(const QString& caption, const QString& text,
                           std::function<void()> onClick)
    : QFrame{nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint}
    , m_onClick{std::move(onClick)} {
    // The alert deletes itself on close, so holders must keep it in a guarded pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFrameShape(QFrame::Box);
    setStyleSheet(QStringLiteral("tulipax--DesktopAlert { background: #ffffff; border: 1px solid "
                                 "#8a8a8a; }"));
    setFixedWidth(320);
    auto* layout = new QVBoxLayout{this};
    setObjectName(QStringLiteral("DesktopAlert"));
    QLabel* captionLabel = makeLabel(caption, 13, true, this);
    captionLabel->setObjectName(QStringLiteral("DesktopAlertCaption"));
    QLabel* textLabel = makeLabel(text, 11, false, this);
    textLabel->setObjectName(QStringLiteral("DesktopAlertText"));
    layout->addWidget(captionLabel);
    layout->addWidget(textLabel);
    setCursor(Qt::PointingHandCursor);
    // Bound to the alert, the timer is dropped if the alert is deleted sooner.
    QTimer::singleShot(kVisibleMsecs, this, &QWidget::close);
}

void DesktopAlert::mouseReleaseEvent(QMouseEvent* event) {
    QFrame::mouseReleaseEvent(event);
    // The action runs before close(), while the alert still exists.
    if (m_onClick)
        m_onClick();
    close();
}

void DesktopAlert::closeEvent(QCloseEvent* event) {
    // Emitted before the base handling, so receivers get a pointer that is still valid.
    emit closed(this);
    QFrame::closeEvent(event);
}

} // namespace tulipax
