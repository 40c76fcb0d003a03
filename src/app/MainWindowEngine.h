#pragma once

#include <QString>

namespace tulipax {

// What the main window asks of the WhatsApp Web engine. The engine component (or a thin
// adapter over it) implements this and delivers its session events to the window's
// On... slots. The window also runs without an engine: the connection poll then finds
// nothing and the login entry explains that the engine is not available.
class MainWindowEngine {
public:
    virtual ~MainWindowEngine() = default;

    virtual bool TestConnect() = 0;
    // `raise` makes the engine report a missing session through its error event.
    virtual bool Auth(bool raise) = 0;
    virtual void GetBatteryStatus() = 0;
    virtual void SendTextMessageEx(const QString& chatId, const QString& text,
                                   const QString& options, const QString& seuId) = 0;
    // With `warning` the engine asks the user first; when confirmed it ends the program
    // itself, when declined it returns at once.
    virtual void ShutDown(bool warning) = 0;
    virtual void Logout() = 0;
    virtual void Disconnect() = 0;

    // QR login through the browser host window (the engine's Ft_Http mode).
    virtual void useHttpQrCode() = 0;
    virtual void FormQrCodeStart(bool viewForm) = 0;
    virtual bool FormQrCodeShowing() const = 0;
    virtual void setFormQrCodeShowing(bool showing) = 0;
    // The browser host's StartQrCode in Ft_Http mode.
    virtual void StartQrCodeHttp(bool viewForm) = 0;

    virtual QString MyNumber() const = 0;
    virtual void RebootWPP() = 0;
};

} // namespace tulipax
