#include "engine/BrowserHostWindow.h"

#include "engine/QrCodeWindow.h"
#include "engine/runtime/EngineException.h"
#include "engine/runtime/TCEFConfig.h"
#include "engine/runtime/TranslatorInject.h"
#include "engine/runtime/VOdezirConfig.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/PlatformServices.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QWebEngineDownloadRequest>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <array>

namespace tulipax {

namespace {

// Dismisses the page's own prompts: every minute the page clicks its first button.
const QString kButtonSnippet = QStringLiteral(
    "interval = window.setInterval(async function(){new Promise((resolve, reject)=>{let all = "
    "[]; all = document.querySelectorAll(\"button\"); if(all[0]){ all[0].click() "
    "}})},60000)");
const QString kPreamble = QStringLiteral("WPPConfig = {poweredBy: \"Orvalho\"}; ");
const QString kCaptureWeb = QStringLiteral(
    "var AQrCode = "
    "document.getElementsByTagName(\"canvas\")[0].toDataURL(\"image/png\");console.log(JSON."
    "stringify({\"name\":\"getQrCodeWEB\",\"result\":{AQrCode}}));");
const QString kCaptureForm = QStringLiteral(
    "var AQrCode = "
    "document.getElementsByTagName(\"canvas\")[0].toDataURL(\"image/png\");console.log(JSON."
    "stringify({\"name\":\"getQrCode\",\"result\":{AQrCode}}));");
const QString kEmptyUnread =
    QStringLiteral("{\"name\":\"getUnreadMessages\",\"result\":\"{\\\"result\\\":[]}\"}");
const QString kEmptyResult = QStringLiteral("{\"result\":[]}");

// The browser's zoom steps below 100 %, one per step down.
constexpr std::array<double, 8> kZoomSteps{1.0, 0.9, 0.8, 0.75, 0.67, 0.5, 0.33, 0.25};

constexpr QSize kConnectSize{1000, 605};
constexpr int kLoggedInFrom = 4;
constexpr int kLoggedInTo = 9;
constexpr int kLoggedInMark = 20;

bool consoleLogActive() {
    const TCEFConfig* runtime = GlobalCEFApp();
    return runtime && runtime->LogConsoleActive();
}

bool runtimeLatched() {
    const TCEFConfig* runtime = GlobalCEFApp();
    return runtime && runtime->ErrorInt();
}

} // namespace

void ConsolePage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message,
                                           int, const QString&) {
    emit consoleLine(message);
}

// The page shows web pages only. Any other address (mail, a local file, a program's own
// scheme) would otherwise go from the browser straight to whatever the desktop runs for it;
// it goes to the host's rule instead, the same one as for pop-ups.
bool ConsolePage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    static const QStringList inPage{QStringLiteral("http"), QStringLiteral("https"),
                                    QStringLiteral("about"), QStringLiteral("data"),
                                    QStringLiteral("blob")};
    if (inPage.contains(url.scheme(), Qt::CaseInsensitive))
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    emit leavesPage(url);
    return false;
}

BrowserHostWindow::BrowserHostWindow(HostOwner& owner, const PlatformServices& platform,
                                     QWidget* parent)
    : QWidget{parent, Qt::Window}
    , m_owner{owner}
    , m_platform{platform}
    , m_log{*platform.clock, owner.logFolder(), consoleLogActive()}
    , m_protocol{owner, owner.marks(), &m_log, this}
    , m_panel{new QWidget{this}}
    , m_qrForm{new QrCodeWindow{*platform.clock, *platform.dialogs, this}}
    , m_connectTimer{platform.clock->createTimer(this)}
    , m_monitoringTimer{platform.clock->createTimer(this)}
    , m_whiteScreenTimer{platform.clock->createTimer(this)} {
    setWindowTitle(QStringLiteral("Tulipax - Korvane"));
    resize(885, 519);
    m_panel->setObjectName(QStringLiteral("Pnl_Geral"));
    auto* layout = new QVBoxLayout{this};
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_panel);
    auto* panelLayout = new QVBoxLayout{m_panel};
    panelLayout->setContentsMargins(0, 0, 0, 0);
    connect(m_qrForm, &QrCodeWindow::CLoseForm, this, [this] {
        if (m_formType == TFormQrCodeType::Ft_Desktop)
            StopWebBrowser();
    });
    connect(m_qrForm, &QrCodeWindow::captureDue, this, &BrowserHostWindow::captureQrCode);
    m_connectTimer->setInterval(kConnectTimerMsec);
    connect(m_connectTimer, &Timer::timeout, this, &BrowserHostWindow::onConnectTimer);
    m_monitoringTimer->setInterval(kMonitoringMsec);
    connect(m_monitoringTimer, &Timer::timeout, this, &BrowserHostWindow::onMonitoringTimer);
    m_whiteScreenTimer->setInterval(kWhiteScreenMsec);
    connect(m_whiteScreenTimer, &Timer::timeout, this, &BrowserHostWindow::onWhiteScreenTimer);
    m_whiteScreenTimer->start();
}

// The page must go before its profile, and both before the application object.
BrowserHostWindow::~BrowserHostWindow() {
    delete m_view.data();
    m_page.reset();
    m_profile.reset();
}

// ---- browser creation ----------------------------------------------------------------

void BrowserHostWindow::Connect() {
    if (runtimeLatched())
        return;
    if (m_conectado) {
        m_monitoringTimer->start();
        attachHandlers(true);
        return;
    }
    applyLayout(false);
    notify(TTypeHeader::Th_Connecting);
    createBrowser();
    const qint64 start = m_platform.clock->monotonicMsecs();
    while (!m_conectado && m_platform.clock->monotonicMsecs() - start < kCreateLimitMsec)
        wait(10);
    m_monitoringTimer->setEnabled(m_conectado);
    if (!m_conectado) {
        notify(TTypeHeader::Th_Disconnected);
        throw EngineException{engineText(EngineText::BrowserNotCreated)};
    }
    attachHandlers(true);
}

void BrowserHostWindow::createBrowser() {
    // A named profile keeps the login on disk, so a session survives a restart of the
    // program until the account logs out.
    m_profile = std::make_unique<QWebEngineProfile>(QStringLiteral("Tulipax"));
    if (const TCEFConfig* runtime = GlobalCEFApp())
        runtime->configureProfile(*m_profile);
    connect(m_profile.get(), &QWebEngineProfile::downloadRequested, this,
            &BrowserHostWindow::onDownload);
    m_page = std::make_unique<ConsolePage>(m_profile.get());
    // Links the page opens in a new window go to the user's own browser (onNewWindow).
    m_page->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
    m_view = new QWebEngineView{m_panel};
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    m_view->setPage(m_page.get());
    m_panel->layout()->addWidget(m_view);
    // The browser reports from inside its own message handling; the handlers below wait
    // while pumping events, which the browser does not survive when it happens re-entrantly.
    // So every report is handled from the event loop, in the order it came.
    ConsolePage* page = m_page.get();
    constexpr auto queued = Qt::QueuedConnection;
    connect(
        page, &QWebEnginePage::loadStarted, this,
        [this] {
            // The browser process answered: it exists and runs the page.
            if (!m_conectado && !m_closingDown) {
                m_conectado = true;
                m_connectTimer->start();
            }
        },
        queued);
    connect(
        page, &ConsolePage::consoleLine, this,
        [this](const QString& line) {
            if (m_handlersAttached)
                consoleMessage(line);
        },
        queued);
    connect(
        page, &QWebEnginePage::titleChanged, this,
        [this] {
            if (m_handlersAttached)
                onTitleChanged();
        },
        queued);
    connect(
        page, &QWebEnginePage::loadFinished, this,
        [this] {
            if (m_handlersAttached)
                onLoadFinished();
        },
        queued);
    connect(page, &QWebEnginePage::newWindowRequested, this, &BrowserHostWindow::onNewWindow);
    connect(page, &ConsolePage::leavesPage, this, &BrowserHostWindow::handOver);
    connect(page, &QWebEnginePage::renderProcessTerminated, this,
            &BrowserHostWindow::onRenderProcessTerminated, queued);
    page->load(QUrl{m_owner.startAddress()});
}

void BrowserHostWindow::attachHandlers(bool attached) {
    m_handlersAttached = attached;
}

void BrowserHostWindow::applyLayout(bool loggedIn) {
    resize(kConnectSize);
    if (loggedIn) {
        SetZoom(m_owner.config().Zoom());
        setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, false);
        m_paginaId = kLoggedInMark;
    } else {
        setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, true);
        m_paginaId = 0;
    }
}

// ---- login and injection -------------------------------------------------------------

void BrowserHostWindow::onTitleChanged() {
    ++m_paginaId;
    if (m_paginaId >= kLoggedInFrom && m_paginaId <= kLoggedInTo) {
        applyLayout(true);
        notify(TTypeHeader::Th_Connected);
        if (m_owner.config().AutoStart() && !m_connectTimer->isActive())
            m_connectTimer->start();
    }
    if (m_paginaId <= 3 && m_formType == TFormQrCodeType::Ft_Http)
        SetZoom(-2);
    if (m_page)
        m_page->runJavaScript(kButtonSnippet);
}

void BrowserHostWindow::onConnectTimer() {
    m_connectTimer->stop();
    if (m_owner.status() != TStatusType::Server_Connected) {
        m_connectTimer->start();
        return;
    }
    injectScript();
    startMonitors();
    notify(TTypeHeader::Th_Initializing);
}

void BrowserHostWindow::injectScript() {
    if (!m_page)
        return;
    m_page->runJavaScript(kPreamble + m_owner.script().join(QLatin1Char('\n')));
    wait(40);
    m_owner.scriptInjected();
}

void BrowserHostWindow::startMonitors() {
    if (!m_page)
        return;
    StartMonitor(m_owner.config().SecondsMonitor());
    StartMonitorWPPCrash(m_owner.config().SecondsMonitorWppCrash());
    wait(40);
}

// A reboot reloads the page, which loses the script: it goes in again once the page is
// back.
void BrowserHostWindow::onLoadFinished() {
    if (m_owner.status() != TStatusType::Server_Rebooting)
        return;
    injectScript();
    startMonitors();
    notify(TTypeHeader::Th_Initialized);
}

void BrowserHostWindow::StartMonitor(int seconds) {
    executeJS(QStringLiteral("startMonitor(intervalSeconds=%1)").arg(seconds), true);
}

void BrowserHostWindow::StartMonitorWPPCrash(int seconds) {
    if (seconds == 0)
        return;
    executeJS(QStringLiteral("startMonitorWPPCrash(intervalSeconds=%1)").arg(seconds), true);
    m_owner.crashMonitorStarted();
}

void BrowserHostWindow::StopMonitor() {
    executeJS(QStringLiteral("stopMonitor();"), true);
}

// On the way out: a page that cannot take the command any more is going away anyway.
void BrowserHostWindow::stopPageMonitor() {
    try {
        StopMonitor();
    } catch (const EngineException& e) {
        m_log.write(QStringLiteral("CONSOLE IGNORADO"),
                    QStringLiteral("stopMonitor: ") + e.message());
    }
}

void BrowserHostWindow::GetAllContacts(bool skipReading) {
    if (!skipReading)
        return;
    m_owner.marks().gettingContact = false;
    notify(TTypeHeader::Th_Initialized);
}

void BrowserHostWindow::onMonitoringTimer() {
    if (m_owner.terminating())
        return;
    m_monitoringTimer->stop();
    if (m_owner.authenticated() && m_page) {
        if (m_conectado && ++m_countBattery > kBatteryTicks) {
            m_countBattery = 0;
            if (m_monitorLowBattery)
                m_page->runJavaScript(QStringLiteral("window.WAPI.getBatteryLevel();"));
        }
        m_page->runJavaScript(QStringLiteral("WAPI.isLoggedIn();"));
    }
    m_monitoringTimer->setEnabled(m_conectado);
}

void BrowserHostWindow::onWhiteScreenTimer() {
    if (m_view) {
        return;
    }
    if (m_browserSeen) {
        m_browserSeen = false;
        return;
    }
    // One box at a time: the timer keeps running while a box waits for the user.
    if (m_whiteScreenShowing)
        return;
    m_whiteScreenShowing = true;
    m_platform.dialogs->message(QStringLiteral("Tela branca"));
    m_whiteScreenShowing = false;
}

void BrowserHostWindow::setMonitorLowBattery(bool monitor) {
    m_monitorLowBattery = monitor;
}

// ---- running scripts -----------------------------------------------------------------

void BrowserHostWindow::executeJS(const QString& script, bool runNow) {
    if (runtimeLatched())
        return;
    if (!m_conectado)
        throw EngineException{engineText(EngineText::NotConnected)};
    if (!m_page)
        return;
    if (runNow) {
        m_page->runJavaScript(script);
        return;
    }
    // After the current event handler: the page may be gone by then.
    QMetaObject::invokeMethod(
        this,
        [this, script] {
            if (m_page && m_conectado)
                m_page->runJavaScript(script);
        },
        Qt::QueuedConnection);
}

void BrowserHostWindow::logGeneral(const QString& script) {
    m_log.writeGeneral(QStringLiteral("CONSOLE"), script);
}

// ---- console -------------------------------------------------------------------------

void BrowserHostWindow::consoleMessage(const QString& line) {
    if (!line.startsWith(QLatin1String("{\""))) {
        m_log.write(QStringLiteral("CONSOLE IGNORADO"), line);
        return;
    }
    if (line == kEmptyUnread || line == kEmptyResult)
        return;
    m_log.write(QStringLiteral("CONSOLE"), line);
    m_protocol.process(line);
}

// The browser's steps are reported one by one, each with its effects seen before the next.
void BrowserHostWindow::notify(TTypeHeader header) {
    m_protocol.report(header);
    QCoreApplication::processEvents();
}

void BrowserHostWindow::connectionLost() {
    m_connectTimer->stop();
    m_monitoringTimer->stop();
    attachHandlers(false);
}

void BrowserHostWindow::writeLog(const QString& caption, const QString& text) {
    m_log.write(caption, text);
}

TChatList* BrowserHostWindow::chatList() const {
    return m_protocol.chatList();
}

// ---- login code ----------------------------------------------------------------------

void BrowserHostWindow::StartQrCode(TFormQrCodeType type, bool viewForm) {
    m_formType = type;
    if (pageLoggedIn())
        return;
    if (type == TFormQrCodeType::Ft_Http) {
        m_qrForm->hide();
        notify(TTypeHeader::Th_ConnectingFt_HTTP);
        captureQrCode();
        if (viewForm)
            showWindow();
        return;
    }
    wait(30);
    if (pageLoggedIn())
        return;
    if (type == TFormQrCodeType::Ft_None && !m_owner.hasQrCodeHandler())
        throw EngineException{engineText(EngineText::QrHandlerMissing)};
    notify(TTypeHeader::Th_ConnectingFt_Desktop);
    if (!m_qrForm->isVisible()) {
        m_qrForm->ShowForm(type);
        m_protocol.qrCodeShown();
    }
}

// A stored session can be in before the code is asked for: there is no code to show then,
// and reporting one would take the connected state back.
bool BrowserHostWindow::pageLoggedIn() const {
    return m_paginaId >= kLoggedInFrom;
}

void BrowserHostWindow::StopQrCode(TFormQrCodeType type) {
    m_qrForm->hide();
    if (type == TFormQrCodeType::Ft_Http)
        DisConnect();
}

void BrowserHostWindow::captureQrCode() {
    m_qrForm->captureTimer().stop();
    try {
        executeJS(m_formType == TFormQrCodeType::Ft_Http ? kCaptureWeb : kCaptureForm, false);
    } catch (const EngineException& e) {
        // No browser yet: the next tick tries again.
        m_log.write(QStringLiteral("CONSOLE IGNORADO"), QStringLiteral("QR Code: ") + e.message());
    }
    if (m_formType != TFormQrCodeType::Ft_Http)
        m_qrForm->captureTimer().start();
}

void BrowserHostWindow::qrCode(TTypeHeader, const QString& envelope) {
    ProcessQrCode(m_qrReader.read(envelope));
}

void BrowserHostWindow::ProcessQrCode(const TQrCodeClass& code) {
    if (code.Tags.contains(TQrCodeRet::TQR_Http) || code.Tags.contains(TQrCodeRet::TQR_Img)) {
        m_qrForm->hide();
        return;
    }
    if (!code.Result.AImageDif && m_qrForm->hasCode())
        return;
    if (!code.Result.AQrCodeSucess) {
        m_qrForm->SetView(QrCodeWindow::View::Animation);
        return;
    }
    m_qrForm->setCode(code.Result.AQrCodeImage);
    m_qrForm->SetView(QrCodeWindow::View::QrCode);
    m_owner.qrCodeRead(code.Result);
}

void BrowserHostWindow::hideQrCode() {
    m_qrForm->hide();
}

void BrowserHostWindow::stopQrCapture() {
    m_qrForm->captureTimer().stop();
}

void BrowserHostWindow::closeQrWindow() {
    if (!m_qrForm->isVisible())
        return;
    m_qrForm->PodeFechar = true;
    m_qrForm->close();
}

bool BrowserHostWindow::qrWindowShowing() const {
    return m_qrForm->isVisible();
}

void BrowserHostWindow::showQrWindow(TFormQrCodeType type) {
    m_qrForm->ShowForm(type);
    m_protocol.qrCodeShown();
}

bool BrowserHostWindow::windowShowing() const {
    return isVisible();
}

void BrowserHostWindow::showWindow() {
    show();
    raise();
}

// ---- page control --------------------------------------------------------------------

void BrowserHostWindow::SetZoom(int value) {
    if (value == m_zoom)
        return;
    m_zoom = value;
    const int steps = value < 0 ? std::min<int>(-value, kZoomSteps.size() - 1) : 0;
    if (m_view)
        m_view->setZoomFactor(kZoomSteps.at(static_cast<std::size_t>(steps)));
}

void BrowserHostWindow::StopWebBrowser() {
    m_connectTimer->stop();
    m_monitoringTimer->stop();
    stopQrCapture();
    if (m_page) {
        stopPageMonitor();
        m_page->triggerAction(QWebEnginePage::Stop);
    }
    notify(TTypeHeader::Th_Abort);
}

void BrowserHostWindow::ReloaderWeb() {
    if (!m_conectado || !m_page)
        return;
    m_page->triggerAction(QWebEnginePage::Stop);
    m_page->triggerAction(QWebEnginePage::Reload);
}

void BrowserHostWindow::RebootChromium() {
    m_owner.setStatus(TStatusType::Server_Rebooting);
    attachHandlers(true);
    if (m_page)
        m_page->load(QUrl{m_owner.startAddress()});
}

void BrowserHostWindow::onRenderProcessTerminated(
    QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
    if (status == QWebEnginePage::NormalTerminationStatus)
        return;
    const QString reason = QStringLiteral("Processo do navegador terminou (estado %1, código %2)")
                               .arg(static_cast<int>(status))
                               .arg(exitCode);
    m_log.write(QStringLiteral("WPPCrash"), reason);
    m_owner.browserProcessGone(reason);
}

void BrowserHostWindow::onDownload(QWebEngineDownloadRequest* download) {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The page names the file: only its last part counts, so a name cannot leave the folder.
    QString name = QFileInfo{download->suggestedFileName()}.fileName();
    if (name.isEmpty())
        name = QStringLiteral("DownloadedFile");
    const QString chosen = m_platform.dialogs->saveFileName({}, {}, QDir{documents}.filePath(name));
    if (chosen.isEmpty()) {
        download->cancel();
        return;
    }
    const QFileInfo target{chosen};
    download->setDownloadDirectory(target.absolutePath());
    download->setDownloadFileName(target.fileName());
    download->accept();
}

// Addresses the page opens in a new window belong to the user's own browser; the request
// itself is left unanswered, which cancels it inside the embedded browser.
void BrowserHostWindow::onNewWindow(QWebEngineNewWindowRequest& request) {
    handOver(request.requestedUrl());
}

// Only web and mail addresses leave the page: a local file or a program's own scheme named
// by a page would otherwise be handed to whatever the desktop runs for it.
void BrowserHostWindow::handOver(const QUrl& url) {
    static const QStringList allowed{QStringLiteral("http"), QStringLiteral("https"),
                                     QStringLiteral("mailto")};
    if (allowed.contains(url.scheme(), Qt::CaseInsensitive))
        m_platform.desktop->openUrl(url);
    else
        m_log.write(QStringLiteral("CONSOLE IGNORADO"), url.toString());
}

// ---- close-down ----------------------------------------------------------------------

void BrowserHostWindow::DisConnect() {
    if (m_conectado)
        shutDownBrowser();
}

void BrowserHostWindow::shutDownBrowser() {
    m_qrForm->captureTimer().stop();
    m_connectTimer->stop();
    m_monitoringTimer->stop();
    stopPageMonitor();
    m_qrReader.forget();
    if (m_page)
        m_page->triggerAction(QWebEnginePage::Stop);
    releaseBrowser();
    wait(200);
    m_paginaId = 0;
    m_conectado = false;
}

void BrowserHostWindow::releaseBrowser() {
    if (!m_page)
        return;
    attachHandlers(false);
    m_page->disconnect(this);
    delete m_view.data();
    m_page.reset();
    m_profile.reset();
    QMetaObject::invokeMethod(this, &BrowserHostWindow::onBrowserClosed, Qt::QueuedConnection);
}

void BrowserHostWindow::onBrowserClosed() {
    if (m_released)
        return;
    wait(10);
    notify(TTypeHeader::Th_Disconnected);
    // Outside a close-down the window stays for a new start; only a close-down goes on to
    // destroy it, so a stopped browser never leaves the engine stuck in "destroying".
    if (m_closingDown)
        reportBrowserGone();
}

void BrowserHostWindow::reportBrowserGone() {
    wait(150);
    notify(TTypeHeader::Th_Destroying);
    wait(10);
}

void BrowserHostWindow::postCloseDown() {
    QMetaObject::invokeMethod(this, &BrowserHostWindow::runCloseDown, Qt::QueuedConnection);
}

void BrowserHostWindow::runCloseDown() {
    if (m_closingDown || m_released)
        return;
    m_closingDown = true;
    m_canClose = false;
    notify(TTypeHeader::Th_Disconnecting);
    attachHandlers(false);
    hide();
    if (m_page) {
        // Also a browser that never finished starting.
        shutDownBrowser();
    } else {
        QMetaObject::invokeMethod(this, &BrowserHostWindow::onBrowserClosed, Qt::QueuedConnection);
    }
    while (m_protocol.lastHeader() != TTypeHeader::Th_Destroying && !m_released)
        wait(20);
    wait(200);
    m_canClose = true;
    close();
}

// The same steps as a browser that closed by itself, reported at once: the engine sees
// the session go through every status of a close-down, whatever hung.
void BrowserHostWindow::forceDestroy() {
    if (m_released)
        return;
    m_closingDown = true;
    if (m_page) {
        releaseBrowser();
        m_conectado = false;
    }
    wait(10);
    if (!m_released && m_protocol.lastHeader() != TTypeHeader::Th_Destroying) {
        notify(TTypeHeader::Th_Disconnected);
        reportBrowserGone();
    }
    m_canClose = true;
    close();
}

void BrowserHostWindow::closeEvent(QCloseEvent* event) {
    if (!m_canClose) {
        event->ignore();
        hide();
        return;
    }
    event->accept();
    release();
}

void BrowserHostWindow::release() {
    if (m_released)
        return;
    m_released = true;
    m_connectTimer->stop();
    m_monitoringTimer->stop();
    m_qrForm->PodeFechar = true;
    m_qrForm->close();
    notify(TTypeHeader::Th_Destroy);
    emit released();
}

void BrowserHostWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !isMinimized())
        return;
    // A minimised host would leave a task-bar entry of no use; it hides instead. Later,
    // because showing a window minimised shows it again right after this change.
    QMetaObject::invokeMethod(
        this,
        [this] {
            setWindowState(windowState() & ~Qt::WindowMinimized);
            hide();
        },
        Qt::QueuedConnection);
}

void BrowserHostWindow::wait(int msec) {
    m_platform.clock->waitResponsive(msec);
}

} // namespace tulipax
