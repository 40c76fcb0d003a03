/*
 * Runs the login window. Its timer raises captureDue from the window's first show, or straight
 * from ShowForm for the types that have no window of their own. The view switches between a
 * spinner and the latest code picture, and the window is resized around whichever is shown. A
 * close by hand needs PodeFechar or the user's confirmation; a confirmed cancel stops the timer,
 * hides the window and emits CLoseForm.
 */
#include "engine/QrCodeWindow.h"

#include "engine/ActivitySpinner.h"
#include "engine/runtime/TranslatorInject.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>

namespace tulipax {

namespace {
constexpr int kMargin = 10;
constexpr int kFirstCaptureMsec = 300;
constexpr int kCaptureMsec = 2000;
constexpr int kAnimationStepMsec = 400;
} // namespace

QrCodeWindow::QrCodeWindow(Clock& clock, Dialogs& dialogs, QWidget* parent)
    : QWidget{parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint}
    , m_dialogs{dialogs}
    , m_timer{clock.createTimer(this)}
    , m_qrImage{new QLabel{this}}
    , m_animation{new ActivitySpinner{clock, kAnimationStepMsec, this}} {
    setWindowTitle(QStringLiteral("VOdezir - Carregando QRCode..."));
    setFixedSize(311, 304);
    m_timer->setInterval(kFirstCaptureMsec);
    connect(m_timer, &Timer::timeout, this, &QrCodeWindow::captureDue);
    SetView(View::Animation);
}

void QrCodeWindow::ShowForm(TFormQrCodeType type) {
    m_type = type;
    // Cleared so that the next showEvent, or the direct call below, starts capturing again.
    m_shownOnce = false;
    m_timer->setInterval(kFirstCaptureMsec);
    if (type == TFormQrCodeType::Ft_Desktop) {
        show();
        // Centred on the primary screen's free area; with no primary screen the window keeps its
        // position.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
        return;
    }
    // Without a window the capture still has to run.
    startCapturing();
}

void QrCodeWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    startCapturing();
}

void QrCodeWindow::startCapturing() {
    // Both showEvent and ShowForm lead here, so this flag keeps capturing from starting twice in
    // one showing.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    emit captureDue();
    m_timer->start(kCaptureMsec);
}

void QrCodeWindow::hideEvent(QHideEvent* event) {
    // Only the engine's own window stops the capture when hidden; for the other types hiding
    // leaves the timer running.
    if (m_type == TFormQrCodeType::Ft_Desktop)
        m_timer->stop();
    QWidget::hideEvent(event);
}

void QrCodeWindow::closeEvent(QCloseEvent* event) {
    // PodeFechar lets the host close the window without asking. Otherwise the event is ignored
    // even after a confirmation, so the widget is only hidden and stays usable.
    if (PodeFechar) {
        event->accept();
        return;
    }
    event->ignore();
    if (!m_dialogs.confirm(engineText(EngineText::QrCancelQuestion)))
        return;
    m_timer->stop();
    hide();
    emit CLoseForm();
}

void QrCodeWindow::setCode(const QImage& code) {
    m_code = code;
    m_qrImage->setPixmap(QPixmap::fromImage(code));
}

void QrCodeWindow::SetView(View view) {
    m_view = view;
    const bool animation = view == View::Animation;
    m_animation->setVisible(animation);
    m_animation->setSpinning(animation);
    m_qrImage->setVisible(!animation);
    if (animation) {
        // Going back to the animation drops the stored code, so hasCode() is false until setCode
        // is called again.
        m_code = {};
        m_qrImage->clear();
    }
    setWindowTitle(engineText(animation ? EngineText::QrLoading : EngineText::QrPointPhone));
    fitToView();
}

void QrCodeWindow::fitToView() {
    QWidget* visible = m_view == View::Animation ? static_cast<QWidget*>(m_animation) : m_qrImage;
    const QSize picture = m_view == View::Animation ? m_animation->sizeHint() : m_code.size();
    visible->setGeometry(kMargin, kMargin, picture.width(), picture.height());
    // The window never shrinks below 311 by 304. For example, a 264 by 264 code needs 284 by 284
    // with margins, so the window stays 311 by 304 and the code is moved to (23, 20).
    const QSize client{std::max(311, picture.width() + 2 * kMargin),
                       std::max(304, picture.height() + 2 * kMargin)};
    setFixedSize(client);
    // Centred in the window that sized itself around it.
    visible->move((client.width() - picture.width()) / 2, (client.height() - picture.height()) / 2);
}

} // namespace tulipax
