#pragma once

#include "engine/EngineTypes.h"
#include "engine/protocol/EngineNotifications.h"
#include "engine/protocol/ScriptHost.h"

#include <QStringList>

class QObject;

namespace tulipax {

class TChatList;
class TResultQRCodeClass;
class VOdezirConfig;

// What the browser host needs of the engine component that owns it: the component's side
// of the console protocol (EngineNotifications, which the host hands to its protocol and
// through which it reports its own connection states), the status and settings, the script
// to inject, where the engine's logs go, and the events the host raises on the engine's
// behalf.
class HostOwner : public EngineNotifications {
public:
    virtual TStatusType status() const = 0;
    virtual void setStatus(TStatusType status) = 0;
    virtual bool authenticated() const = 0;
    virtual bool terminating() const = 0;
    virtual const VOdezirConfig& config() const = 0;
    virtual QStringList script() const = 0;
    virtual QString startAddress() const = 0;
    // The folder of the engine's log files.
    virtual QString logFolder() const = 0;
    virtual bool hasQrCodeHandler() const = 0;
    // Request-in-progress marks shared by the commands and the console protocol.
    virtual QueryMarks& marks() = 0;

    // The script library has just been injected into the page (on connecting, and again
    // after every reload of the page).
    virtual void scriptInjected() = 0;
    virtual void crashMonitorStarted() = 0;
    // A login code was read from the page (sender: the host).
    virtual void qrCodeRead(const TResultQRCodeClass& code) = 0;
    // The browser's page process ended by itself (crash, kill, out of memory).
    virtual void browserProcessGone(const QString& reason) = 0;
};

// The browser host as the engine component drives it. The real one is a window with the
// embedded browser; tests of the component's state machine use a scripted fake.
class EngineHost : public ScriptHost {
public:
    // The object whose destruction means the host is gone (the host window).
    virtual QObject* object() = 0;

    // Creates the browser; throws EngineException when it is not ready within 15 s.
    virtual void Connect() = 0;
    virtual void DisConnect() = 0;
    virtual void StopWebBrowser() = 0;
    virtual void ReloaderWeb() = 0;
    virtual void RebootChromium() = 0;
    virtual void SetZoom(int value) = 0;
    // With `skipReading` the start-up is finished without reading any contact.
    virtual void GetAllContacts(bool skipReading) = 0;

    virtual void StartQrCode(TFormQrCodeType type, bool viewForm) = 0;
    virtual void StopQrCode(TFormQrCodeType type) = 0;
    virtual void stopQrCapture() = 0;
    // Lets the QR window close and closes it (the login is done).
    virtual void closeQrWindow() = 0;
    virtual bool qrWindowShowing() const = 0;
    virtual void showQrWindow(TFormQrCodeType type) = 0;
    virtual bool windowShowing() const = 0;
    virtual void showWindow() = 0;

    virtual void setMonitorLowBattery(bool monitor) = 0;
    // Starts the close-down choreography after the current event has been handled.
    virtual void postCloseDown() = 0;
    // The forced path when the browser does not close by itself: the browser is destroyed
    // with the same reports as a normal close (Th_Disconnected, Th_Destroying, Th_Destroy).
    virtual void forceDestroy() = 0;
    // The close-down has finished: the window is gone for good.
    virtual bool isReleased() const = 0;
    // The last chat list the page sent; null before the first.
    virtual TChatList* chatList() const = 0;
    // An entry in the engine's console log.
    virtual void writeLog(const QString& caption, const QString& text) = 0;
};

} // namespace tulipax
