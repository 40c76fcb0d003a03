#pragma once

#include "engine/EngineHost.h"
#include "engine/protocol/ConsoleProtocol.h"
#include "engine/runtime/EngineException.h"
#include "engine/runtime/TranslatorInject.h"

#include <QObject>
#include <QStringList>

namespace tulipax::testing {

// A browser host that records what the engine asks of it. Console lines go through the
// real console protocol into the engine, as in the real host. Its close-down reports the
// headers of a real one, one per turn of the event loop; told to hang, it reports only the
// start, and its forced destroy reports the rest at once.
class FakeHost final : public EngineHost, private HostActions {
public:
    explicit FakeHost(HostOwner& owner)
        : m_owner{owner}
        , m_protocol{owner, owner.marks(), nullptr, this} {}

    QStringList calls;
    bool connected{false};
    bool hangOnClose{false};
    bool failConnect{false};
    bool qrShowing{false};
    bool windowShown{false};
    bool monitorLowBattery{false};
    bool released{false};
    QStringList scripts;

    // A connection state of the host's own.
    void report(TTypeHeader header) { m_protocol.report(header); }
    // A line the page wrote to its console.
    void console(const QString& line) { m_protocol.process(line); }
    // The script went into the page: when connecting, and again after a reboot's reload.
    void injectScript() { m_owner.scriptInjected(); }
    // The page came back after a reboot: the script goes in again.
    void reloaded() {
        injectScript();
        report(TTypeHeader::Th_Initialized);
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
        const QList<TTypeHeader> steps =
            hangOnClose ? QList<TTypeHeader>{TTypeHeader::Th_Disconnecting} : kCloseSteps;
        for (TTypeHeader header : steps)
            QMetaObject::invokeMethod(
                &m_object, [this, header] { closeStep(header); }, Qt::QueuedConnection);
    }
    void forceDestroy() override {
        calls << "forceDestroy";
        for (TTypeHeader header : kCloseSteps.mid(1))
            closeStep(header);
    }
    bool isReleased() const override { return released; }
    TChatList* chatList() const override { return m_protocol.chatList(); }
    void writeLog(const QString& caption, const QString& text) override {
        calls << QStringLiteral("log %1: %2").arg(caption, text);
    }
    bool isConnected() const override { return connected; }
    void executeJS(const QString& script, bool) override { scripts << script; }
    void logGeneral(const QString&) override {}

private:
    inline static const QList<TTypeHeader> kCloseSteps{
        TTypeHeader::Th_Disconnecting, TTypeHeader::Th_Disconnected, TTypeHeader::Th_Destroying,
        TTypeHeader::Th_Destroy};

    void closeStep(TTypeHeader header) {
        if (header == TTypeHeader::Th_Destroy)
            released = true;
        report(header);
    }
    void qrCode(TTypeHeader, const QString&) override { calls << "qrCode"; }
    void hideQrCode() override {}
    void connectionLost() override { calls << "connectionLost"; }

    HostOwner& m_owner;
    ConsoleProtocol m_protocol;
    QObject m_object;
};

} // namespace tulipax::testing
