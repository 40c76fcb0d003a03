#pragma once

#include "engine/EngineHost.h"
#include "engine/EngineLog.h"
#include "engine/QrCodeReader.h"
#include "engine/protocol/ConsoleProtocol.h"

#include <QPointer>
#include <QWebEnginePage>
#include <QWidget>

#include <memory>

class QWebEngineDownloadRequest;
class QWebEngineNewWindowRequest;
class QWebEngineProfile;
class QWebEngineView;

namespace tulipax {

class QrCodeWindow;
struct PlatformServices;
class Timer;

// The page of the hidden browser: hands every console line to the host, and every address
// that is not a web page to the host's rule for addresses that leave the page.
class ConsolePage final : public QWebEnginePage {
    Q_OBJECT
public:
    using QWebEnginePage::QWebEnginePage;

signals:
    void consoleLine(const QString& line);
    // A navigation to an address the page does not show itself (it has been refused).
    void leavesPage(const QUrl& url);

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                  int lineNumber, const QString& sourceID) override;
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
};

// The window that hosts the browser in which the web client runs. Normally hidden; shown
// while the user scans the login code in the page itself. It creates the browser, waits
// for the logged-in page, injects the script library, starts the page's monitors, runs
// every command as a snippet, reads the console and runs the browser's close-down.
// Main thread only.
class BrowserHostWindow final : public QWidget, public EngineHost, private HostActions {
    Q_OBJECT
public:
    static constexpr int kCreateLimitMsec = 15000;
    static constexpr int kConnectTimerMsec = 1000;
    static constexpr int kMonitoringMsec = 10000;
    static constexpr int kWhiteScreenMsec = 30000;
    static constexpr int kBatteryTicks = (60 / 10) * 3;

    BrowserHostWindow(HostOwner& owner, const PlatformServices& platform,
                      QWidget* parent = nullptr);
    ~BrowserHostWindow() override;

    // EngineHost
    QObject* object() override { return this; }
    void Connect() override;
    void DisConnect() override;
    void StopWebBrowser() override;
    void ReloaderWeb() override;
    void RebootChromium() override;
    void SetZoom(int value) override;
    void GetAllContacts(bool skipReading) override;
    void StartQrCode(TFormQrCodeType type, bool viewForm) override;
    void StopQrCode(TFormQrCodeType type) override;
    void stopQrCapture() override;
    void closeQrWindow() override;
    bool qrWindowShowing() const override;
    void showQrWindow(TFormQrCodeType type) override;
    bool windowShowing() const override;
    void showWindow() override;
    void setMonitorLowBattery(bool monitor) override;
    void postCloseDown() override;
    void forceDestroy() override;
    bool isReleased() const override { return m_released; }
    TChatList* chatList() const override;
    void writeLog(const QString& caption, const QString& text) override;

    // ScriptHost
    bool isConnected() const override { return m_conectado; }
    void executeJS(const QString& script, bool runNow) override;
    void logGeneral(const QString& script) override;

    void StartMonitor(int seconds);
    void StartMonitorWPPCrash(int seconds);
    void StopMonitor();
    void ProcessQrCode(const TQrCodeClass& code);

    int LPaginaId() const { return m_paginaId; }
    int zoom() const { return m_zoom; }
    TTypeHeader FHeaderAtual() const { return m_protocol.lastHeader(); }
    QrCodeWindow& qrWindow() { return *m_qrForm; }
    ConsolePage* page() const { return m_page.get(); }
    EngineLog& log() { return m_log; }
    // One console line as the browser reports it.
    void consoleMessage(const QString& line);

signals:
    // The host window was released (after Th_Destroy).
    void released();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // HostActions: what the console protocol asks of the host itself.
    void qrCode(TTypeHeader header, const QString& envelope) override;
    void hideQrCode() override;
    void connectionLost() override;

    // A connection state of the host's own, through the owner's notification centre.
    void notify(TTypeHeader header);

    void createBrowser();
    void releaseBrowser();
    void shutDownBrowser();
    void attachHandlers(bool attached);
    void onTitleChanged();
    void onConnectTimer();
    void onLoadFinished();
    void onMonitoringTimer();
    void onWhiteScreenTimer();
    void onBrowserClosed();
    void onRenderProcessTerminated(QWebEnginePage::RenderProcessTerminationStatus status,
                                   int exitCode);
    void onDownload(QWebEngineDownloadRequest* download);
    void onNewWindow(QWebEngineNewWindowRequest& request);
    void handOver(const QUrl& url);
    void injectScript();
    void startMonitors();
    void stopPageMonitor();
    void reportBrowserGone();
    void applyLayout(bool loggedIn);
    void captureQrCode();
    bool pageLoggedIn() const;
    void runCloseDown();
    void release();
    void wait(int msec);

    HostOwner& m_owner;
    const PlatformServices& m_platform;
    EngineLog m_log;
    ConsoleProtocol m_protocol;
    QrCodeReader m_qrReader;
    QWidget* m_panel;
    QrCodeWindow* m_qrForm;
    Timer* m_connectTimer;
    Timer* m_monitoringTimer;
    Timer* m_whiteScreenTimer;
    std::unique_ptr<QWebEngineProfile> m_profile;
    std::unique_ptr<ConsolePage> m_page;
    QPointer<QWebEngineView> m_view;
    int m_paginaId{0};
    int m_zoom{1};
    bool m_canClose{false};
    bool m_conectado{false};
    bool m_handlersAttached{true};
    bool m_closingDown{false};
    bool m_released{false};
    bool m_monitorLowBattery{false};
    bool m_browserSeen{true};
    bool m_whiteScreenShowing{false};
    int m_countBattery{0};
    TFormQrCodeType m_formType{TFormQrCodeType::Ft_Http};
};

} // namespace tulipax
