/*
 * Adapts the Vodezir engine to the MainWindowEngine interface used by the main window. The
 * constructor forwards the engine's signals and registers this object as the engine's owner
 * window, and the destructor clears that registration. Most commands run inside guarded, which
 * turns an EngineException into an OnErroAndWarning signal. ShutDown, RebootWPP, FormQrCodeStart,
 * whenCommandsRun and the plain getters call the engine directly. loadDesignSettings configures
 * whichever engine it is given, not m_engine, and ends with Loaded().
 */
#include "app/VodezirMainWindowEngine.h"

#include "engine/Vodezir.h"
#include "engine/protocol/CommandCatalogue.h"
#include "engine/runtime/EngineException.h"
#include "engine/runtime/VOdezirConfig.h"
#include "engine/runtime/VOdezirJS.h"

namespace tulipax {

VodezirMainWindowEngine::VodezirMainWindowEngine(Vodezir& engine, QObject* parent)
    : MainWindowEngine{parent}
    , m_engine{engine} {
    connectEvents();
    m_engine.setOwnerWindow(this);
}

VodezirMainWindowEngine::~VodezirMainWindowEngine() {
    // Clearing the owner keeps the engine from holding a pointer to this object once it is gone.
    m_engine.setOwnerWindow(nullptr);
}

void VodezirMainWindowEngine::connectEvents() {
    connect(&m_engine, &Vodezir::OnGetMyNumber, this, &MainWindowEngine::OnGetMyNumber);
    connect(&m_engine, &Vodezir::OnDisconnectedBrute, this, &MainWindowEngine::OnDisconnectedBrute);
    connect(&m_engine, &Vodezir::OnErroAndWarning, this, &MainWindowEngine::OnErroAndWarning);
    connect(&m_engine, &Vodezir::OnGetChatList, this, &MainWindowEngine::OnGetChatList);
    connect(&m_engine, &Vodezir::OnGetAllContactList, this, &MainWindowEngine::OnGetAllContactList);
    connect(&m_engine, &Vodezir::OnGetAllGroupList, this, &MainWindowEngine::OnGetAllGroupList);
    connect(&m_engine, &Vodezir::OnGetAllGroupContacts, this,
            &MainWindowEngine::OnGetAllGroupContacts);
    connect(&m_engine, &Vodezir::OnGetAllGroupAdmins, this, &MainWindowEngine::OnGetAllGroupAdmins);
    // The battery level is read from the engine when its signal arrives, not carried by the
    // signal.
    connect(&m_engine, &Vodezir::OnGetBatteryLevel, this,
            [this] { emit OnGetBatteryLevel(m_engine.BatteryLevel()); });
    connect(&m_engine, &Vodezir::OnWPPMonitorCrash, this,
            [this](QObject*, TWppCrash* crash, bool monitorJsCrash) {
                // The report is only read when the page itself reported.
                const TWppCrash* report = monitorJsCrash ? nullptr : crash;
                // A null crash report gives false for both flags, as a monitor crash does. A page
                // crash with MainLoaded true and Authenticated false emits (true, false, false).
                emit OnWPPMonitorCrash(report && report->MainLoaded,
                                       report && report->Authenticated, monitorJsCrash);
            });
}

void VodezirMainWindowEngine::subscribeInbox(QObject* context, UnreadHandler unread,
                                             CallHandler call) {
    // The handlers are tied to `context`, so they stop when it is destroyed. Null lists or calls
    // are dropped, and the handlers get references, not pointers.
    connect(&m_engine, &Vodezir::OnGetUnReadMessages, context,
            [unread = std::move(unread)](TChatList* chats) {
                if (chats)
                    unread(*chats);
            });
    connect(&m_engine, &Vodezir::OnGetIncomingiCall, context,
            [call = std::move(call)](TIncomingiCall* incoming) {
                if (incoming)
                    call(*incoming);
            });
}

template <class Action> void VodezirMainWindowEngine::guarded(Action action) {
    try {
        action();
    } catch (const EngineException& e) {
        // The second argument is left empty. Exceptions of other types pass through to the caller.
        emit OnErroAndWarning(e.message(), {});
    }
}

void VodezirMainWindowEngine::loadDesignSettings(Vodezir& engine, const QString& scriptUrl,
                                                 const QString& dataRoot) {
    engine.InjectJS().setAutoUpdateTimeOut(20);
    engine.InjectJS().setJSURL(scriptUrl);
    engine.Config().setAutoDelay(1000);
    engine.Config().setSecondsMonitor(4);
    engine.Config().setSecondsMonitorWppCrash(30);
    try {
        // The setter adds a folder of its own below the one given.
        engine.Config().setReceiveAttachmentPath(dataRoot + QStringLiteral("/VOdezirAnexos"));
    } catch (const EngineException& e) {
        // Received files then go where the engine's defaults put them.
        qWarning("Pasta de anexos recebidos: %s", qUtf8Printable(e.message()));
    }
    engine.AjustNumber().setSettings(VOdezirAdjusteNumber::mainWindowSettings());
    engine.setFormQrCodeType(TFormQrCodeType::Ft_Http);
    // Loaded() is called only after every setting above is in place.
    engine.Loaded();
}

void VodezirMainWindowEngine::hideForShutDown() {
    emit hideRequested();
}

bool VodezirMainWindowEngine::TestConnect() {
    return m_engine.TestConnect();
}

bool VodezirMainWindowEngine::Connecting() const {
    using S = TStatusType;
    // True for the initializing, connecting, connected, connected-down and rebooting statuses;
    // every other status gives false.
    switch (m_engine.Status()) {
    case S::Inject_Initializing:
    case S::Server_Connected:
    case S::Server_ConnectedDown:
    case S::Server_Connecting:
    case S::Server_ConnectingNoPhone:
    case S::Server_ConnectingReaderCode:
    case S::Server_Rebooting:
        return true;
    default:
        return false;
    }
}

bool VodezirMainWindowEngine::Auth(bool raise) {
    bool connected = false;
    // Stays false when the engine throws; the error goes out as OnErroAndWarning.
    guarded([&] { connected = m_engine.Auth(raise); });
    return connected;
}

void VodezirMainWindowEngine::GetBatteryStatus() {
    guarded([&] { m_engine.commands().GetBatteryStatus(); });
}

// The page refuses a text with nothing in it, and the engine would raise that refusal as an
// error box in front of the user for a message nobody wrote: an empty reply is left unsent.
bool VodezirMainWindowEngine::emptyText(const QString& chatId, const QString& text) {
    // Whitespace counts as empty: "  \n" is skipped and the caller returns without sending.
    if (!text.trimmed().isEmpty())
        return false;
    qInfo("Mensagem vazia para %s não enviada", qUtf8Printable(chatId));
    return true;
}

void VodezirMainWindowEngine::SendTextMessageEx(const QString& chatId, const QString& text,
                                                const QString& options, const QString& seuId) {
    if (emptyText(chatId, text))
        return;
    guarded([&] { m_engine.commands().SendTextMessageEx(chatId, text, options, seuId); });
}

void VodezirMainWindowEngine::SendListMessageEx(const QString& phoneNumber,
                                                const QString& buttonText,
                                                const QString& description, const QString& sections,
                                                const QString& xSeuID) {
    guarded([&] {
        m_engine.commands().SendListMessageEx(phoneNumber, buttonText, description, sections,
                                              xSeuID);
    });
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

void VodezirMainWindowEngine::StartQrCodeHttp(bool viewForm) {
    // Without a host nothing starts and no error is signalled.
    if (EngineHost* host = m_engine.host())
        guarded([&] { host->StartQrCode(TFormQrCodeType::Ft_Http, viewForm); });
}

QString VodezirMainWindowEngine::MyNumber() const {
    return m_engine.MyNumber();
}

void VodezirMainWindowEngine::RebootWPP() {
    m_engine.RebootWPP();
}

void VodezirMainWindowEngine::ReadMessages(const QString& vID) {
    guarded([&] { m_engine.commands().ReadMessages(vID); });
}

void VodezirMainWindowEngine::SendFileMessageEx(const QString& phoneNumber,
                                                const QString& PFileName, const QString& xSeuID,
                                                const QString& pMessage, bool pIsSticker) {
    guarded([&] {
        m_engine.commands().SendFileMessageEx(phoneNumber, PFileName, xSeuID, pMessage, pIsSticker);
    });
}

void VodezirMainWindowEngine::SendFileMessageEx(const QString& phoneNumber, const QString& pBase64,
                                                const QString& Options, const QString& xSeuID) {
    guarded([&] { m_engine.commands().SendFileMessageEx(phoneNumber, pBase64, Options, xSeuID); });
}

void VodezirMainWindowEngine::markmarkIsRecording(const QString& phoneNumber,
                                                  const QString& duration, const QString& etapa) {
    guarded([&] { m_engine.commands().markmarkIsRecording(phoneNumber, duration, etapa); });
}

void VodezirMainWindowEngine::setKeepAlive(bool Ativo) {
    guarded([&] { m_engine.commands().setKeepAlive(Ativo); });
}

void VodezirMainWindowEngine::rejectCall(const QString& id) {
    guarded([&] { m_engine.commands().rejectCall(id); });
}

void VodezirMainWindowEngine::Send(const QString& PNumberPhone, const QString& PMessage,
                                   const QString& PEtapa) {
    if (emptyText(PNumberPhone, PMessage))
        return;
    guarded([&] { m_engine.commands().Send(PNumberPhone, PMessage, PEtapa); });
}

void VodezirMainWindowEngine::SendFile(const QString& PNumberPhone, const QString& PFileName,
                                       const QString& PMessage) {
    guarded([&] { m_engine.commands().SendFile(PNumberPhone, PFileName, PMessage); });
}

void VodezirMainWindowEngine::whenCommandsRun(std::function<void()> done) {
    // The callback goes to the engine's command queue as is, outside guarded.
    m_engine.commands().whenQueueRun(std::move(done));
}

void VodezirMainWindowEngine::GetAllChats() {
    guarded([&] { m_engine.commands().GetAllChats(); });
}

void VodezirMainWindowEngine::GetAllContacts() {
    guarded([&] { m_engine.commands().GetAllContacts(); });
}

void VodezirMainWindowEngine::GetAllGroups() {
    guarded([&] { m_engine.commands().GetAllGroups(); });
}

// As with the other fetch commands, an engine refusal becomes OnErroAndWarning rather than an
// exception.
void VodezirMainWindowEngine::listGroupContacts(const QString& PIDGroup) {
    guarded([&] { m_engine.commands().listGroupContacts(PIDGroup); });
}

} // namespace tulipax
