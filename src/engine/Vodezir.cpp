/*
 * Runs one engine component's sessions. It owns the configuration, the command catalogue and the
 * script loader, builds a browser host through a replaceable factory, and acts as that host's
 * owner: host headers become status changes, and page answers become signals. A session opens in
 * openHost (script update, host creation, Connect), and the login code flows through
 * FormQrCodeStart and qrCodeRead. Disconnect posts the host's close-down and keeps the event loop
 * running until the status reaches Inject_Destroy; a timer then drops the released host. The
 * constructor throws when the global runtime has not been started.
 */
#include "engine/Vodezir.h"

#include "engine/BrowserHostWindow.h"
#include "engine/EngineLog.h"
#include "engine/OwnerWindow.h"
#include "engine/ShutdownWindow.h"
#include "engine/protocol/CommandCatalogue.h"
#include "engine/protocol/ConsoleProtocol.h"
#include "engine/runtime/EngineException.h"
#include "engine/runtime/TCEFConfig.h"
#include "engine/runtime/VOdezirConfig.h"
#include "engine/runtime/VOdezirJS.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/ProcessTerminator.h"

#include <QCoreApplication>
#include <QMetaMethod>

namespace tulipax {

namespace {

// Throws with the translated message when there is no global runtime or its IniFIle() is false, so
// no component can be built before the runtime starts.
TCEFConfig& startedRuntime() {
    TCEFConfig* runtime = GlobalCEFApp();
    if (!runtime || !runtime->IniFIle())
        throw EngineException{QStringLiteral("\n") + engineText(EngineText::RuntimeNotStarted)};
    return *runtime;
}

} // namespace

Vodezir::Vodezir(const PlatformServices& platform, QObject* parent)
    : QObject{parent}
    , m_platform{platform}
    , m_translator{TLanguageInject::TL_Portugues_BR}
    , m_config{nullptr}
    , m_commands{nullptr}
    , m_destroyTmr{platform.clock->createTimer(this)} {
    m_destroyTmr->setInterval(kDestroyDelayMsec);
    connect(m_destroyTmr, &Timer::timeout, this, &Vodezir::onDestroyTimer);
    TCEFConfig& runtime = startedRuntime();
    m_runtime = &runtime;
    m_config = new VOdezirConfig{runtime.AppFolder(), this};
    m_config->applyComponentDefaults();
    // A settings change goes through notify, which applies the zoom again to a live host.
    connect(m_config, &VOdezirConfig::alterConfig, this,
            [this] { notify(TTypeHeader::Th_AlterConfig); });
    m_commands = new CommandCatalogue{m_adjustNumber,   *m_config, *platform.clock,
                                      *platform.random, m_marks,   this};
    connect(m_commands, &CommandCatalogue::errorAndWarning, this, &Vodezir::OnErroAndWarning);
    m_injectJS = std::make_unique<VOdezirJS>(runtime, *platform.dialogs);
    connect(m_injectJS.get(), &VOdezirJS::OnUpdateJS, this, &Vodezir::OnUpdateJS);
    connect(m_injectJS.get(), &VOdezirJS::OnErrorInternal, this, &Vodezir::error);
    // The loader checks the script again before every session and names its versions then.
    connect(m_injectJS.get(), &VOdezirJS::consoleLog, this, &Vodezir::writeConsoleLog);
    // The factory is a member, so another kind of host can be put in the browser window's place.
    m_hostFactory = [this](HostOwner& owner) -> std::unique_ptr<EngineHost> {
        return std::make_unique<BrowserHostWindow>(owner, m_platform);
    };
    // Run as ShutDown's last step, after the session has been closed or has failed to close.
    m_terminator = [] { ProcessTerminator::endAll(0); };
}

Vodezir::~Vodezir() {
    // Detached first so that no command reaches the host while it is torn down.
    m_commands->setHost(nullptr);
    if (hostAlive())
        FormQrCodeStop();
    m_host.reset();
}

EngineHost* Vodezir::host() const {
    return m_host.get();
}

void Vodezir::Loaded() {
    if (m_config->AutoStart())
        FormQrCodeStart(false);
}

// ---- starting a session --------------------------------------------------------------

bool Vodezir::hostAlive() const {
    // A host counts only until its close-down finishes; a released host stays stored until
    // onDestroyTimer or the next openHost drops it.
    return m_host && !m_host->isReleased();
}

void Vodezir::dropHost() {
    m_commands->setHost(nullptr);
    m_host.reset();
}

bool Vodezir::openHost() {
    // While the runtime reports an internal error, no host is created; the answer is only whether
    // the current one is alive.
    if (GlobalCEFApp() && GlobalCEFApp()->ErrorInt())
        return hostAlive();
    if (hostAlive())
        return true;
    // A host whose close-down finished is not reused: its browser is gone.
    dropHost();
    try {
        // The script is refreshed before every session; without a ready script no host is made and
        // the call gives false.
        m_injectJS->UpdateNow();
        if (!m_injectJS->Ready())
            return false;
        m_destruido = false;
        m_host = m_hostFactory(*this);
        m_commands->setHost(m_host.get());
        // Battery monitoring starts only when a receiver already listens to OnLowBattery;
        // connectNotify switches it on for receivers that connect later.
        m_host->setMonitorLowBattery(isHandled(QMetaMethod::fromSignal(&Vodezir::OnLowBattery)));
        m_host->Connect();
    } catch (const EngineException& e) {
        // A host that could not start its browser would be taken for a live one later.
        error(e.message(), {});
        dropHost();
        return false;
    }
    return hostAlive();
}

void Vodezir::FormQrCodeStart(bool PViewForm) {
    if (m_terminating)
        return;
    // A session that is still closing cannot be restarted; the user is told and nothing else
    // happens.
    if (m_status == TStatusType::Inject_Destroying ||
        m_status == TStatusType::Server_Disconnecting) {
        m_platform.dialogs->error(engineText(EngineText::PreviousSessionClosing),
                                  QCoreApplication::applicationName());
        return;
    }
    bool view = true;
    // Only a closed or disconnected session opens a host, and then PViewForm decides the showing;
    // in every other status the form is shown.
    if (m_status == TStatusType::Inject_Destroy || m_status == TStatusType::Server_Disconnected) {
        const bool existed = hostAlive();
        if (!openHost()) {
            m_platform.dialogs->error(engineText(EngineText::ConsoleWithoutScript),
                                      QCoreApplication::applicationName());
            return;
        }
        // A host that was already alive gets its page reloaded rather than being replaced.
        if (existed)
            FormQrCodeReloader();
        view = PViewForm;
    }
    // Lets events run for 30 ms; the host may be released meanwhile, hence the check that follows.
    wait(30);
    if (!hostAlive())
        return;
    try {
        m_host->StartQrCode(m_formQrCodeType, view);
    } catch (const EngineException& e) {
        error(e.message(), {});
    }
}

void Vodezir::FormQrCodeStop() {
    if (hostAlive())
        m_host->StopQrCode(m_formQrCodeType);
}

void Vodezir::FormQrCodeReloader() {
    if (hostAlive())
        m_host->ReloaderWeb();
}

bool Vodezir::FormQrCodeShowing() const {
    if (!hostAlive())
        return false;
    switch (m_formQrCodeType) {
    case TFormQrCodeType::Ft_Desktop:
        return m_host->qrWindowShowing();
    case TFormQrCodeType::Ft_Http:
        return m_host->windowShowing();
    case TFormQrCodeType::Ft_None:
        break;
    }
    return false;
}

void Vodezir::setFormQrCodeShowing(bool) {
    // Assigning always shows; the value itself is not consulted.
    if (!hostAlive()) {
        // Without a live host, showing throws unless no form is used at all.
        if (m_formQrCodeType != TFormQrCodeType::Ft_None)
            throw EngineException{engineText(EngineText::UnknownError)};
        return;
    }
    // Ft_Desktop shows the QR window. The host window is shown for Ft_Http, and for Ft_None only
    // once authenticated.
    if (m_formQrCodeType == TFormQrCodeType::Ft_Desktop)
        m_host->showQrWindow(m_formQrCodeType);
    else if (m_formQrCodeType == TFormQrCodeType::Ft_Http || Authenticated())
        m_host->showWindow();
}

void Vodezir::setFormQrCodeType(TFormQrCodeType type) {
    // Refused once authenticated. Otherwise the browser is stopped and the status is set without a
    // status signal, so the next FormQrCodeStart goes through openHost.
    if (type == m_formQrCodeType)
        return;
    if (Authenticated())
        throw EngineException{engineText(EngineText::NotAfterInitialisation)};
    emptyQrCode();
    if (hostAlive())
        m_host->StopWebBrowser();
    m_formQrCodeType = type;
    m_status = TStatusType::Server_Disconnected;
}

// ---- notification centre -------------------------------------------------------------

void Vodezir::changeStatus(TStatusType status) {
    m_status = status;
    emit OnGetStatus();
}

// Unlike changeStatus, this emits nothing.
void Vodezir::setStatus(TStatusType status) {
    m_status = status;
}

void Vodezir::notify(TTypeHeader header) {
    using H = TTypeHeader;
    struct StatusRow {
        H header;
        TStatusType status;
    };
    // Headers that only map to a status end here with OnGetStatus; for example, Th_Destroy sets
    // Inject_Destroy, the status waitForClose waits for.
    static constexpr StatusRow statusRows[] = {
        {H::Th_Connecting, TStatusType::Server_Connecting},
        {H::Th_ConnectingFt_Desktop, TStatusType::Server_ConnectingReaderCode},
        {H::Th_Disconnecting, TStatusType::Server_Disconnecting},
        {H::Th_Destroying, TStatusType::Inject_Destroying},
        {H::Th_Destroy, TStatusType::Inject_Destroy},
        {H::Th_Abort, TStatusType::Server_Disconnected},
    };
    for (const StatusRow& row : statusRows) {
        if (row.header == header)
            return changeStatus(row.status);
    }
    switch (header) {
    case H::Th_Connected:
    case H::Th_Disconnected:
        connectedChanged(header == H::Th_Connected);
        // Both connection headers clear the code last given to the application by emitting an
        // empty one.
        return emptyQrCode();
    case H::Th_Initializing:
        return finishStart();
    case H::Th_Initialized:
        m_status = TStatusType::Inject_Initialized;
        emit OnAfterInitialize();
        return emit OnGetStatus();
    case H::Th_ForceDisconnect:
        // Emitted before Disconnect, so the application learns of the forced disconnect even when
        // Disconnect throws because a close-down is already running.
        emit OnDisconnectedBrute();
        try {
            Disconnect();
        } catch (const EngineException& e) {
            error(e.message(), {});
        }
        return;
    case H::Th_AlterConfig:
        if (hostAlive())
            m_host->SetZoom(m_config->Zoom());
        return;
    default:
        break;
    }
    // An answer's header without the answer: reported, not thrown, because it arrives
    // inside the browser's own event.
    if (ConsoleProtocol::carriesAnswer(header))
        error(engineText(EngineText::UnknownError) + QStringLiteral(" in Int_OnNotificationCenter"),
              typeHeaderName(header));
}

// ---- answers of the page -------------------------------------------------------------

void Vodezir::batteryLevel(const QString& value) {
    batteryAnswer(value);
}

void Vodezir::myNumber(const QString& value) {
    m_myNumber = m_adjustNumber.FormatOut(value);
    emit OnGetMyNumber();
}

void Vodezir::isDelivered(const QString& value) {
    m_isDelivered = m_adjustNumber.FormatOut(value);
    emit OnGetIsDelivered();
}

void Vodezir::groupInviteLink(const QString& invite) {
    emit OnGetInviteGroup(invite);
}

void Vodezir::chatList(TChatList& chats) {
    emit OnGetChatList(&chats);
}

void Vodezir::unreadMessages(TChatList& chats) {
    emit OnGetUnReadMessages(&chats);
}

void Vodezir::messages(TChatList& chats) {
    emit OnGetMessages(&chats);
}

void Vodezir::messageById(TMessagesList& messages) {
    emit OnGetMessageById(&messages);
}

void Vodezir::incomingCall(TIncomingiCall& call) {
    emit OnGetIncomingiCall(&call);
}

void Vodezir::sentTextMessage(TMessagesClass& message) {
    emit OnGet_sendTextMessage(&message);
}

void Vodezir::sentFileMessage(TMessagesClass& message) {
    emit OnGet_sendFileMessage(&message);
}

void Vodezir::sentListMessage(TMessagesClass& message) {
    emit OnGet_sendListMessage(&message);
}

void Vodezir::sentTextMessageEx(TResponsesendTextMessage& answer) {
    emit OnGet_sendTextMessageEx(&answer);
}

void Vodezir::sentFileMessageEx(TResponsesendTextMessage& answer) {
    emit OnGet_sendFileMessageEx(&answer);
}

void Vodezir::sentListMessageEx(TResponsesendTextMessage& answer) {
    emit OnGet_sendListMessageEx(&answer);
}

void Vodezir::allContacts(TRetornoAllContacts& contacts) {
    emit OnGetAllContactList(&contacts);
}

void Vodezir::allGroups(TRetornoAllGroups& groups) {
    emit OnGetAllGroupList(&groups);
}

void Vodezir::allGroupAdmins(TRetornoAllGroupAdmins& admins) {
    emit OnGetAllGroupAdmins(&admins);
}

void Vodezir::allGroupContacts(TClassAllGroupContacts& contacts) {
    emit OnGetAllGroupContacts(&contacts);
}

void Vodezir::newCheckIsValidNumber(TReturnCheckNumber& check) {
    emit OnNewGetNumber(&check);
}

void Vodezir::numberExists(TReturnCheckNumberExists& check) {
    emit OnCheckNumberExists(&check);
}

void Vodezir::lastSeen(TReturngetLastSeen& seen) {
    emit OngetLastSeen(&seen);
}

void Vodezir::statusMessage(TResponseStatusMessage& status) {
    emit OnGetStatusMessage(&status);
}

void Vodezir::me(TGetMeClass& me) {
    emit OnGetMe(&me);
}

void Vodezir::productCatalog(TProductsList& products) {
    emit OnGet_ProductCatalog(&products);
}

// The four answers to a query of the session reach their handler only while the session's
// host is there.

void Vodezir::checkIsValidNumber(TResponseCheckIsValidNumber& check) {
    if (hostAlive())
        emit OnGetCheckIsValidNumber(check.Number, check.Result);
}

void Vodezir::checkIsConnected(TResponseCheckIsConnected& check) {
    if (hostAlive())
        emit OnIsConnected(check.Result);
}

void Vodezir::profilePicThumb(TResponseGetProfilePicThumb& picture) {
    if (hostAlive())
        emit OnGetProfilePicThumb(&picture);
}

void Vodezir::checkIsBeta(const QString& value) {
    if (hostAlive())
        emit OnIsBeta(value.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
}

// Runs on Th_Initializing. It asks the page for the own number, lets events run for 40 ms, then
// ends start-up without reading contacts. Failures are reported rather than thrown, and
// OnGetStatus is emitted in every case.
void Vodezir::finishStart() {
    if (hostAlive()) {
        try {
            m_host->executeJS(QStringLiteral("getMyNumber();"), true);
            wait(40);
            if (hostAlive())
                m_host->GetAllContacts(true);
        } catch (const EngineException& e) {
            error(e.message(), {});
        }
    }
    emit OnGetStatus();
}

void Vodezir::connectedChanged(bool connected) {
    // A repeated connect only announces the status again. A disconnect acts only when the status
    // was Server_Connected, so a second disconnect emits just OnGetStatus.
    if (connected && m_status == TStatusType::Server_Connected) {
        emit OnGetStatus();
        return;
    }
    if (connected) {
        m_status = TStatusType::Server_Connected;
        if (hostAlive()) {
            // Capturing stops on connection; the engine's own QR window is closed only when that
            // is the type in use.
            m_host->stopQrCapture();
            if (m_formQrCodeType == TFormQrCodeType::Ft_Desktop)
                m_host->closeQrWindow();
        }
        emit OnConnected();
    } else if (m_status == TStatusType::Server_Connected) {
        m_status = TStatusType::Server_Disconnected;
        if (hostAlive())
            m_host->DisConnect();
        emit OnDisconnected();
    }
    emit OnGetStatus();
}

void Vodezir::batteryAnswer(const QString& value) {
    bool ok = false;
    const int level = value.trimmed().toInt(&ok);
    // For example, with LowBatteryIs 15, "12" raises OnLowBattery and "40" raises
    // OnGetBatteryLevel. Text that is not a number stores -1, which counts as low for any
    // threshold of 0 or more.
    m_batteryLevel = ok ? level : -1;
    if (!isHandled(QMetaMethod::fromSignal(&Vodezir::OnLowBattery)))
        return;
    if (m_config->LowBatteryIs() >= m_batteryLevel)
        emit OnLowBattery();
    else
        emit OnGetBatteryLevel();
}

void Vodezir::error(const QString& text, const QString& extra) {
    emit OnErroAndWarning(text, extra);
}

void Vodezir::emptyQrCode() {
    emit OnGetQrCode(this, TResultQRCodeClass{});
}

void Vodezir::qrCodeRead(const TResultQRCodeClass& code) {
    // The sender is the host's object whenever a host is stored, even a released one, and the
    // component otherwise.
    emit OnGetQrCode(m_host ? m_host->object() : this, code);
}

QStringList Vodezir::script() const {
    return m_injectJS->JSScript();
}

bool Vodezir::hasQrCodeHandler() const {
    return isHandled(QMetaMethod::fromSignal(&Vodezir::OnGetQrCode));
}

// Only the injection that completes a connection is announced; the one after a reboot
// restores a session that was already up.
void Vodezir::scriptInjected() {
    if (m_status != TStatusType::Server_Rebooting)
        emit OnAfterInjectJS();
}

QString Vodezir::logFolder() const {
    const QString folder = m_runtime->LogConsole();
    // The runtime's folder comes first. Only when it is empty and a data root is known is
    // LogVodezir under that root used; for example, a root of /data gives /data/LogVodezir.
    if (!folder.isEmpty() || m_dataRoot.isEmpty())
        return folder;
    return m_dataRoot + QStringLiteral("/LogVodezir");
}

void Vodezir::writeConsoleLog(const QString& line) {
    // A log object is built for each line, so every write follows the current folder and switch.
    EngineLog{*m_platform.clock, logFolder(), m_runtime->LogConsoleActive()}.write({}, line);
}

bool Vodezir::isHandled(const QMetaMethod& signal) const {
    return isSignalConnected(signal);
}

void Vodezir::connectNotify(const QMetaMethod& signal) {
    // Only connecting to OnLowBattery switches monitoring on for a live host; disconnecting a
    // receiver does not switch it off here.
    if (signal == QMetaMethod::fromSignal(&Vodezir::OnLowBattery) && hostAlive())
        m_host->setMonitorLowBattery(true);
}

// ---- crash monitor -------------------------------------------------------------------

void Vodezir::crashMonitorStarted() {
    // Created on the first call and restarted on every call, so each call moves the watchdog's
    // deadline a full interval ahead.
    if (!m_crashTimer && m_host) {
        // Owned by the host window, so it ends with the session.
        m_crashTimer = m_platform.clock->createTimer(m_host->object());
        m_crashTimer->setInterval(kCrashWatchdogMsec);
        connect(m_crashTimer, &Timer::timeout, this, &Vodezir::onCrashWatchdog);
    }
    if (m_crashTimer)
        m_crashTimer->start();
}

void Vodezir::crashMonitor(TWppCrashClass& report) {
    TWppCrash* crash = report.Result.get();
    const bool authenticated = crash && crash->Authenticated;
    const bool mainLoaded = crash && crash->MainLoaded;
    // A report of an authenticated, loaded page only refreshes the time the watchdog checks. Any
    // other report is logged, and if handled it is raised as a crash that did not come from the
    // watchdog.
    if (authenticated && mainLoaded) {
        m_crashMonitorLastUpdate = m_platform.clock->now();
        return;
    }
    const auto yesNo = [](bool value) { return QString::fromLatin1(value ? "SIM" : "NAO"); };
    const QString caption = QStringLiteral("WPPCrash");
    if (hostAlive())
        m_host->writeLog(caption, QStringLiteral("Whatsapp parou, Autenticado: ") +
                                      yesNo(authenticated) + QStringLiteral(" Framework: ") +
                                      yesNo(mainLoaded));
    if (!isHandled(QMetaMethod::fromSignal(&Vodezir::OnWPPMonitorCrash)))
        return;
    if (hostAlive())
        m_host->writeLog(caption, QStringLiteral("Chamando evento OnWPPMonitorCrash"));
    emit OnWPPMonitorCrash(this, crash, false);
}

void Vodezir::onCrashWatchdog() {
    // Stopped during the check and restarted only if m_crashTimer still holds a timer afterwards,
    // because the handler may end the session whose window owns it.
    Timer* timer = m_crashTimer;
    timer->stop();
    const QDateTime now = m_platform.clock->now();
    // Silent means no good report yet, or a last report older than the interval in whole seconds.
    // For an interval of 60000 ms, a report 61 s old is silent and one 60 s old is not.
    const bool silent = !m_crashMonitorLastUpdate.isValid() ||
                        m_crashMonitorLastUpdate.secsTo(now) > kCrashWatchdogMsec / 1000;
    if (silent) {
        const QString caption = QStringLiteral("WPPCrash");
        if (hostAlive())
            m_host->writeLog(caption, QStringLiteral("frmConsole parou de funcionar"));
        if (isHandled(QMetaMethod::fromSignal(&Vodezir::OnWPPMonitorCrash))) {
            if (hostAlive())
                m_host->writeLog(caption, QStringLiteral("Acionado evento OnWPPMonitorCrash"));
            m_status = TStatusType::Server_Disconnected;
            emit OnWPPMonitorCrash(timer, nullptr, true);
        }
    }
    if (m_crashTimer)
        m_crashTimer->start();
}

void Vodezir::browserProcessGone(const QString& reason) {
    // A page process that ended by itself is reported as an error, marks the session disconnected,
    // and is raised as a crash with no report.
    error(reason, QStringLiteral("WPPCrash"));
    m_status = TStatusType::Server_Disconnected;
    emit OnGetStatus();
    emit OnWPPMonitorCrash(this, nullptr, true);
}

void Vodezir::RebootWPP() {
    if (hostAlive())
        m_host->RebootChromium();
}

// ---- ending a session ----------------------------------------------------------------

void Vodezir::Disconnect() {
    // A second Disconnect during a close-down throws; one after the session was already destroyed
    // returns without doing anything.
    if (m_status == TStatusType::Inject_Destroying || m_status == TStatusType::Server_Disconnecting)
        throw EngineException{engineText(EngineText::ClosingApplication)};
    if (m_destruido)
        return;
    // Set before the close-down, so calls made again from the event loop inside waitForClose
    // return at once; openHost clears it.
    m_destruido = true;
    if (hostAlive()) {
        m_host->postCloseDown();
        waitForClose();
    }
    // The timer drops the released host later, outside the events that released it.
    m_destroyTmr->start();
}

void Vodezir::waitForClose() {
    const qint64 start = m_platform.clock->monotonicMsecs();
    const auto elapsed = [&] { return m_platform.clock->monotonicMsecs() - start; };
    bool forced = false;
    // Keeps the event loop running in 10 ms steps until notify sees Th_Destroy; past
    // kForcedCloseAfterMsec, the host is destroyed by force after one more second.
    while (m_status != TStatusType::Inject_Destroy) {
        wait(10);
        if (!forced && elapsed() > kForcedCloseAfterMsec) {
            forced = true;
            wait(1000);
            if (hostAlive())
                m_host->forceDestroy();
        }
        // The forced close ends the window at once; should even that not report back, the
        // session is over all the same rather than blocking the window for ever.
        if (forced && elapsed() > 2 * kForcedCloseAfterMsec)
            changeStatus(TStatusType::Inject_Destroy);
    }
}

void Vodezir::onDestroyTimer() {
    m_destroyTmr->stop();
    // Only a host whose close-down finished is dropped; a live host found here is kept.
    if (m_host && m_host->isReleased())
        dropHost();
}

void Vodezir::ShutDown(bool PWarning) {
    if (PWarning && !m_platform.dialogs->confirm(engineText(EngineText::ShutdownQuestion),
                                                 QStringLiteral("Confirmação")))
        return;
    m_terminating = true;
    m_commands->setTerminating(true);
    // The window may close once the session has reached Inject_Destroy or no live host remains; it
    // lives on the stack and ends with this method.
    ShutdownWindow window{*m_platform.clock, [this] {
                              return m_status == TStatusType::Inject_Destroy || !hostAlive();
                          }};
    window.show();
    // Lets events run for two seconds so the window appears before the owner's window is hidden.
    wait(2000);
    if (m_ownerWindow)
        m_ownerWindow->hideForShutDown();
    try {
        Disconnect();
    } catch (const EngineException& e) {
        error(e.message(), {});
    }
    window.close();
    // Runs even when Disconnect failed, so the program ends in either case.
    m_terminator();
}

bool Vodezir::Auth(bool PRaise) {
    const bool connected = TestConnect();
    // Connected here means fully initialised (Inject_Initialized), not just Server_Connected.
    if (!connected && PRaise)
        throw EngineException{statusText(TStatusType::Server_Disconnected)};
    return connected;
}

bool Vodezir::TestConnect() const {
    return m_status == TStatusType::Inject_Initialized;
}

QString Vodezir::StatusToStr() const {
    return statusText(m_status);
}

TChatClass* Vodezir::GetChat(int Pindex) const {
    TChatList* list = hostAlive() ? m_host->chatList() : nullptr;
    // A negative or out-of-range index, or a missing list, gives null; the chat stays owned by the
    // list.
    if (!list || Pindex < 0 || Pindex >= static_cast<int>(list->Result.size()))
        return nullptr;
    return list->Result[static_cast<std::size_t>(Pindex)].get();
}

void Vodezir::wait(int msec) {
    // Events keep running during the wait, so signals and host callbacks may change the
    // component's state before it returns.
    m_platform.clock->waitResponsive(msec);
}

} // namespace tulipax
