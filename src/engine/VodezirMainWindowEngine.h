#pragma once

#include "app/MainWindowEngine.h"

namespace tulipax {

class Vodezir;

// The main window's view of the engine, over one Vodezir. The engine's refusals (an
// operation while a close-down runs, a command without a session) reach the window as the
// engine's error event instead of escaping into its handlers.
class VodezirMainWindowEngine final : public MainWindowEngine {
public:
    explicit VodezirMainWindowEngine(Vodezir& engine);

    // The engine settings the main window gives its component: pauses and monitor intervals,
    // the script address and its time-out, number handling and the login in the browser
    // window.
    static void applyDesignSettings(Vodezir& engine, const QString& scriptUrl);

    bool TestConnect() override;
    bool Auth(bool raise) override;
    void GetBatteryStatus() override;
    void SendTextMessageEx(const QString& chatId, const QString& text, const QString& options,
                           const QString& seuId) override;
    void ShutDown(bool warning) override;
    void Logout() override;
    void Disconnect() override;
    void useHttpQrCode() override;
    void FormQrCodeStart(bool viewForm) override;
    bool FormQrCodeShowing() const override;
    void setFormQrCodeShowing(bool showing) override;
    void StartQrCodeHttp(bool viewForm) override;
    QString MyNumber() const override;
    void RebootWPP() override;

private:
    template <class Action> void guarded(Action action);

    Vodezir& m_engine;
};

} // namespace tulipax
