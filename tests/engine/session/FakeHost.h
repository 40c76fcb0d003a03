#pragma once

#include "engine/EngineHost.h"
#include "engine/runtime/EngineException.h"
#include "engine/runtime/TranslatorInject.h"

#include <QObject>
#include <QStringList>

namespace tulipax::testing {

// A browser host that records what the engine asks of it. Its close-down reports the
// headers of a real one, one per turn of the event loop, unless it is told to hang.
class FakeHost final : public EngineHost {
public:
    explicit FakeHost(HostOwner& owner)
        : m_owner{owner} {}

    QStringList calls;
    bool connected{false};
    bool hangOnClose{false};
    bool failConnect{false};
    bool qrShowing{false};
    bool windowShown{false};
    bool monitorLowBattery{false};
    bool released{false};
    QStringList scripts;
    TChatList* chats{};

    void report(TTypeHeader header, const QString& value = {}, TClassPadrao* result = nullptr) {
        m_owner.notify(header, value, result);
    }

    void startCrashMonitor() { m_owner.crashMonitorStarted(); }

    QObject* object() override { return &m_object; }
    void Connect() override {
        calls << "Connect";
        report(TTypeHeader::Th_Connecting);
        if (failConnect)
            throw EngineException{engineText(EngineText::BrowserNotCreated)};
        connected = true;
    }
    void DisConnect() override { calls << "DisConnect"; }
    void StopWebBrowser() override {
        calls << "StopWebBrowser";
        report(TTypeHeader::Th_Abort);
    }
    void ReloaderWeb() override { calls << "ReloaderWeb"; }
    void RebootChromium() override {
        calls << "RebootChromium";
        m_owner.setStatus(TStatusType::Server_Rebooting);
    }
    void SetZoom(int value) override { calls << QStringLiteral("SetZoom %1").arg(value); }
    void GetAllContacts(bool skip) override {
        calls << QStringLiteral("GetAllContacts %1").arg(skip);
        report(TTypeHeader::Th_Initialized);
    }
    void StartQrCode(TFormQrCodeType type, bool view) override {
        calls << QStringLiteral("StartQrCode %1 %2").arg(static_cast<int>(type)).arg(view);
        if (type == TFormQrCodeType::Ft_Desktop)
            report(TTypeHeader::Th_ConnectingFt_Desktop);
    }
    void StopQrCode(TFormQrCodeType) override { calls << "StopQrCode"; }
    void stopQrCapture() override { calls << "stopQrCapture"; }
    void closeQrWindow() override { calls << "closeQrWindow"; }
    bool qrWindowShowing() const override { return qrShowing; }
    void showQrWindow(TFormQrCodeType) override { calls << "showQrWindow"; }
    bool windowShowing() const override { return windowShown; }
    void showWindow() override { calls << "showWindow"; }
    void setMonitorLowBattery(bool monitor) override { monitorLowBattery = monitor; }
    void postCloseDown() override {
        calls << "postCloseDown";
        if (hangOnClose)
            return;
        for (TTypeHeader header : {TTypeHeader::Th_Disconnecting, TTypeHeader::Th_Disconnected,
                                   TTypeHeader::Th_Destroying, TTypeHeader::Th_Destroy})
            QMetaObject::invokeMethod(
                &m_object, [this, header] { closeStep(header); }, Qt::QueuedConnection);
    }
    void forceDestroy() override {
        calls << "forceDestroy";
        closeStep(TTypeHeader::Th_Destroy);
    }
    bool isReleased() const override { return released; }
    TChatList* chatList() const override { return chats; }
    void writeLog(const QString& caption, const QString& text) override {
        calls << QStringLiteral("log %1: %2").arg(caption, text);
    }
    bool isConnected() const override { return connected; }
    void executeJS(const QString& script, bool) override { scripts << script; }
    void logGeneral(const QString&) override {}

private:
    void closeStep(TTypeHeader header) {
        if (header == TTypeHeader::Th_Destroy)
            released = true;
        report(header);
    }

    HostOwner& m_owner;
    QObject m_object;
};

} // namespace tulipax::testing
