#pragma once

#include "engine/EngineTypes.h"

#include <QImage>
#include <QWidget>

class QLabel;

namespace tulipax {

class ActivitySpinner;
class Clock;
class Dialogs;
class Timer;

// The engine's login window: shows the code copied from the page, or a loading animation
// while there is none. Closing it by hand cancels the login after a confirmation; it is only
// hidden then, never released, because the browser host keeps using it.
class QrCodeWindow final : public QWidget {
    Q_OBJECT
public:
    QrCodeWindow(Clock& clock, Dialogs& dialogs, QWidget* parent = nullptr);

    void ShowForm(TFormQrCodeType type);
    // Shows the animation when `image` is the animation, the code otherwise.
    enum class View { QrCode, Animation };
    void SetView(View view);
    void setCode(const QImage& code);

    View view() const { return m_view; }
    bool hasCode() const { return !m_code.isNull(); }
    Timer& captureTimer() { return *m_timer; }
    bool PodeFechar{false};
    TFormQrCodeType type() const { return m_type; }

signals:
    // The user cancelled the login.
    void CLoseForm();
    // A capture is due (first at once, then every 2 s).
    void captureDue();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void startCapturing();
    void fitToView();

    Dialogs& m_dialogs;
    Timer* m_timer;
    QLabel* m_qrImage;
    ActivitySpinner* m_animation;
    QImage m_code;
    View m_view{View::Animation};
    TFormQrCodeType m_type{TFormQrCodeType::Ft_Desktop};
    bool m_shownOnce{false};
};

} // namespace tulipax
