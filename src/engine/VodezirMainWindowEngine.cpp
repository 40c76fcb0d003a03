/*
 * Passes the main window's calls on to one Vodezir held by reference. Eight of them (Auth,
 * GetBatteryStatus, SendTextMessageEx, Logout, Disconnect, useHttpQrCode, setFormQrCodeShowing,
 * StartQrCodeHttp) run inside guarded. There, an EngineException becomes the engine's
 * OnErroAndWarning event, so the window's handlers see an event rather than an exception.
 * TestConnect, ShutDown, FormQrCodeStart, FormQrCodeShowing, MyNumber and RebootWPP call the
 * engine directly.
 */
#include "engine/VodezirMainWindowEngine.h"

#include "engine/Vodezir.h"
#include "engine/protocol/CommandCatalogue.h"
#include "engine/runtime/EngineException.h"
#include "engine/runtime/VOdezirConfig.h"
#include "engine/runtime/VOdezirJS.h"

namespace tulipax {

VodezirMainWindowEngine::VodezirMainWindowEngine(Vodezir& engine)
    : m_engine{engine} {}

// Only EngineException is caught. Its message becomes the event's first text and the second text
// is empty. Any other exception still leaves the call.
template <class Action> void VodezirMainWindowEngine::guarded(Action action) {
    try {
        action();
    } catch (const EngineException& e) {
        emit m_engine.OnErroAndWarning(e.message(), {});
    }
}

// Writes fixed values straight into the engine's script loader, settings and number normaliser:
// script time-out 20, auto delay 1000, monitor intervals 4 and 30, and the main-window number
// settings. It also selects the HTTP QR-code presentation.
void VodezirMainWindowEngine::applyDesignSettings(Vodezir& engine, const QString& scriptUrl) {
    engine.InjectJS().setAutoUpdateTimeOut(20);
    engine.InjectJS().setJSURL(scriptUrl);
    engine.Config().setAutoDelay(1000);
    engine.Config().setSecondsMonitor(4);
    engine.Config().setSecondsMonitorWppCrash(30);
    engine.AjustNumber().setSettings(VOdezirAdjusteNumber::mainWindowSettings());
    engine.setFormQrCodeType(TFormQrCodeType::Ft_Http);
}

bool VodezirMainWindowEngine::TestConnect() {
    return m_engine.TestConnect();
}

bool VodezirMainWindowEngine::Auth(bool raise) {
    // If Auth throws, connected keeps its false start value, so the caller gets false after the
    // error event.
    bool connected = false;
    guarded([&] { connected = m_engine.Auth(raise); });
    return connected;
}

void VodezirMainWindowEngine::GetBatteryStatus() {
    guarded([&] { m_engine.commands().GetBatteryStatus(); });
}

void VodezirMainWindowEngine::SendTextMessageEx(const QString& chatId, const QString& text,
                                                const QString& options, const QString& seuId) {
    guarded([&] { m_engine.commands().SendTextMessageEx(chatId, text, options, seuId); });
}

void VodezirMainWindowEngine::ShutDown(bool warning) {
    m_engine.ShutDown(warning);
}

void VodezirMainWindowEngine::Logout() {
    guarded([&] { m_engine.commands().Logout(); });
}

void VodezirMainWindowEngine::Disconnect() {
    guarded([&] { m_engine.Disconnect(); });
}

void VodezirMainWindowEngine::useHttpQrCode() {
    guarded([&] { m_engine.setFormQrCodeType(TFormQrCodeType::Ft_Http); });
}

void VodezirMainWindowEngine::FormQrCodeStart(bool viewForm) {
    m_engine.FormQrCodeStart(viewForm);
}

bool VodezirMainWindowEngine::FormQrCodeShowing() const {
    return m_engine.FormQrCodeShowing();
}

void VodezirMainWindowEngine::setFormQrCodeShowing(bool showing) {
    guarded([&] { m_engine.setFormQrCodeShowing(showing); });
}

// Between sessions host() is null, so the call does nothing and raises no error event.
void VodezirMainWindowEngine::StartQrCodeHttp(bool viewForm) {
    if (EngineHost* host = m_engine.host())
        guarded([&] { host->StartQrCode(TFormQrCodeType::Ft_Http, viewForm); });
}

QString VodezirMainWindowEngine::MyNumber() const {
    return m_engine.MyNumber();
}

void VodezirMainWindowEngine::RebootWPP() {
    m_engine.RebootWPP();
}

} // namespace tulipax
