#pragma once

#include "engine/EngineHost.h"
#include "engine/QrCodeReader.h"
#include "engine/protocol/AdjustNumber.h"
#include "engine/protocol/ResponseModel.h"
#include "engine/runtime/TranslatorInject.h"
#include "platform/PlatformServices.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

namespace tulipax {

class CommandCatalogue;
class OwnerWindow;
class ShutdownWindow;
class TCEFConfig;
class Timer;
class VOdezirConfig;
class VOdezirJS;

// The engine component: one WhatsApp Web connection. It owns the engine settings, the script
// loader, the number normaliser and the texts; creates the hidden browser host when a
// connection starts and releases it after the close-down; keeps the status; turns the host's
// notifications into its own events; watches the page for crashes; and runs the orderly
// shutdown of the program. Main thread only; every event is a signal of the same name.
// The console protocol reports every answer to it directly (EngineNotifications), each in
// its own class, and it raises the event that belongs to that answer.
class Vodezir final : public QObject, private HostOwner {
    Q_OBJECT
public:
    static constexpr const char* kVersion = "3.5.0.0";
    static constexpr int kDestroyDelayMsec = 4000;
    static constexpr int kCrashWatchdogMsec = 40000;
    static constexpr int kForcedCloseAfterMsec = 6000;

    using HostFactory = std::function<std::unique_ptr<EngineHost>(HostOwner&)>;
    using Terminator = std::function<void()>;

    // Throws EngineException when the browser runtime was not started with the program.
    explicit Vodezir(const PlatformServices& platform, QObject* parent = nullptr);
    ~Vodezir() override;

    // Seams: how a host is made (tests use a fake) and how the program ends.
    void setHostFactory(HostFactory factory) { m_hostFactory = std::move(factory); }
    void setTerminator(Terminator terminator) { m_terminator = std::move(terminator); }
    // The web client's start address, chosen by the program's entry.
    void setStartAddress(const QString& url) { m_startAddress = url; }
    // The program's data folder; the engine's logs go below it unless the runtime's
    // settings name a log folder of their own.
    void setDataRoot(const QString& folder) { m_dataRoot = folder; }
    // The window the engine hides when it ends the program (not owned; may be null).
    void setOwnerWindow(OwnerWindow* window) { m_ownerWindow = window; }

    void Loaded();
    void FormQrCodeStart(bool PViewForm);
    void FormQrCodeStop();
    void FormQrCodeReloader();
    bool FormQrCodeShowing() const;
    void setFormQrCodeShowing(bool showing);
    TFormQrCodeType FormQrCodeType() const { return m_formQrCodeType; }
    void setFormQrCodeType(TFormQrCodeType type);

    // Blocks while the browser closes (events keep arriving); forced after 6 s.
    void Disconnect();
    void ShutDown(bool PWarning);
    void RebootWPP();
    bool Auth(bool PRaise);
    bool TestConnect() const;
    QString StatusToStr() const;
    void SetNewStatus(TStatusType status) { m_status = status; }
    TChatClass* GetChat(int Pindex) const;

    TStatusType Status() const { return m_status; }
    bool Authenticated() const { return m_status == TStatusType::Inject_Initialized; }
    QString MyNumber() const { return m_myNumber; }
    QString IsDelivered() const { return m_isDelivered; }
    int BatteryLevel() const { return m_batteryLevel; }
    QString Version() const { return QString::fromLatin1(kVersion); }
    TLanguageInject LanguageInject() const { return m_translator.language(); }
    void setLanguageInject(TLanguageInject language) { m_translator.SetTranslator(language); }
    QDateTime crashMonitorLastUpdate() const { return m_crashMonitorLastUpdate; }

    VOdezirConfig& Config() { return *m_config; }
    VOdezirJS& InjectJS() { return *m_injectJS; }
    VOdezirAdjusteNumber& AjustNumber() { return m_adjustNumber; }
    // Every WhatsApp operation (sending, queries, groups, profile).
    CommandCatalogue& commands() { return *m_commands; }
    // The current browser host, or null between sessions.
    EngineHost* host() const;

signals:
    void OnGetUnReadMessages(tulipax::TChatList* Chats);
    void OnGetChatList(tulipax::TChatList* Chats);
    void OnGetMessages(tulipax::TChatList* Chats);
    void OnGetAllContactList(tulipax::TRetornoAllContacts* AllContacts);
    void OnGetAllGroupList(tulipax::TRetornoAllGroups* AllGroups);
    void OnGetAllGroupAdmins(tulipax::TRetornoAllGroupAdmins* AllGroups);
    void OnGetAllGroupContacts(tulipax::TClassAllGroupContacts* Contacts);
    void OnGetCheckIsValidNumber(const QString& Number, bool IsValid);
    void OnNewGetNumber(tulipax::TReturnCheckNumber* vCheckNumber);
    void OnCheckNumberExists(tulipax::TReturnCheckNumberExists* vCheckNumberExists);
    void OngetLastSeen(tulipax::TReturngetLastSeen* vgetLastSeen);
    void OnGetMessageById(tulipax::TMessagesList* Mensagem);
    void OnGet_sendTextMessage(tulipax::TMessagesClass* Mensagem);
    void OnGet_sendFileMessage(tulipax::TMessagesClass* Mensagem);
    void OnGet_sendListMessage(tulipax::TMessagesClass* Mensagem);
    void OnGet_sendTextMessageEx(tulipax::TResponsesendTextMessage* RespMensagem);
    void OnGet_sendFileMessageEx(tulipax::TResponsesendTextMessage* RespMensagem);
    void OnGet_sendListMessageEx(tulipax::TResponsesendTextMessage* RespMensagem);
    void OnGetIncomingiCall(tulipax::TIncomingiCall* IncomingiCall);
    void OnGetStatusMessage(tulipax::TResponseStatusMessage* Result);
    void OnGetInviteGroup(const QString& Invite);
    void OnGetMe(tulipax::TGetMeClass* vMe);
    void OnGetProfilePicThumb(tulipax::TResponseGetProfilePicThumb* ProfilePicThumb);
    void OnIsConnected(bool Connected);
    void OnIsBeta(bool IsBeta);
    void OnGet_ProductCatalog(tulipax::TProductsList* ProductCatalog);
    // Sender: the host window (or this component for the empty result after a connect,
    // a disconnect or a change of presentation).
    void OnGetQrCode(QObject* Sender, const tulipax::TResultQRCodeClass& QrCode);
    // Report is null when AMonitorJSCrash is true (the watchdog or the browser itself).
    void OnWPPMonitorCrash(QObject* Sender, tulipax::TWppCrash* WPPCrash, bool AMonitorJSCrash);
    void OnGetBatteryLevel();
    void OnLowBattery();
    void OnGetMyNumber();
    void OnGetIsDelivered();
    void OnGetStatus();
    void OnConnected();
    void OnDisconnected();
    void OnDisconnectedBrute();
    void OnAfterInjectJS();
    void OnAfterInitialize();
    void OnUpdateJS();
    void OnErroAndWarning(const QString& PError, const QString& PInfoAdc);

protected:
    void connectNotify(const QMetaMethod& signal) override;

private:
    // HostOwner
    TStatusType status() const override { return m_status; }
    void setStatus(TStatusType status) override;
    bool authenticated() const override { return Authenticated(); }
    bool terminating() const override { return m_terminating; }
    const VOdezirConfig& config() const override { return *m_config; }
    QStringList script() const override;
    QString startAddress() const override { return m_startAddress; }
    QString logFolder() const override;
    bool hasQrCodeHandler() const override;
    QueryMarks& marks() override { return m_marks; }
    void scriptInjected() override;
    void crashMonitorStarted() override;
    void qrCodeRead(const TResultQRCodeClass& code) override;
    void browserProcessGone(const QString& reason) override;

    // EngineNotifications: the notification centre, the error path and the answers.
    void notify(TTypeHeader header) override;
    void error(const QString& text, const QString& extra) override;
    void batteryLevel(const QString& value) override;
    void myNumber(const QString& value) override;
    void isDelivered(const QString& value) override;
    void checkIsBeta(const QString& value) override;
    void groupInviteLink(const QString& invite) override;
    void chatList(TChatList& chats) override;
    void unreadMessages(TChatList& chats) override;
    void messages(TChatList& chats) override;
    void messageById(TMessagesList& messages) override;
    void incomingCall(TIncomingiCall& call) override;
    void sentTextMessage(TMessagesClass& message) override;
    void sentFileMessage(TMessagesClass& message) override;
    void sentListMessage(TMessagesClass& message) override;
    void sentTextMessageEx(TResponsesendTextMessage& answer) override;
    void sentFileMessageEx(TResponsesendTextMessage& answer) override;
    void sentListMessageEx(TResponsesendTextMessage& answer) override;
    void allContacts(TRetornoAllContacts& contacts) override;
    void allGroups(TRetornoAllGroups& groups) override;
    void allGroupAdmins(TRetornoAllGroupAdmins& admins) override;
    void allGroupContacts(TClassAllGroupContacts& contacts) override;
    void checkIsValidNumber(TResponseCheckIsValidNumber& check) override;
    void newCheckIsValidNumber(TReturnCheckNumber& check) override;
    void numberExists(TReturnCheckNumberExists& check) override;
    void lastSeen(TReturngetLastSeen& seen) override;
    void profilePicThumb(TResponseGetProfilePicThumb& picture) override;
    void statusMessage(TResponseStatusMessage& status) override;
    void checkIsConnected(TResponseCheckIsConnected& check) override;
    void me(TGetMeClass& me) override;
    void productCatalog(TProductsList& products) override;
    void crashMonitor(TWppCrashClass& report) override;

    bool openHost();
    bool hostAlive() const;
    void dropHost();
    void changeStatus(TStatusType status);
    void connectedChanged(bool connected);
    void finishStart();
    void batteryAnswer(const QString& value);
    void writeConsoleLog(const QString& line);
    void onCrashWatchdog();
    void onDestroyTimer();
    void waitForClose();
    void emptyQrCode();
    bool isHandled(const QMetaMethod& signal) const;
    void wait(int msec);

    PlatformServices m_platform;
    TTranslatorInject m_translator;
    TCEFConfig* m_runtime{};
    VOdezirConfig* m_config;
    VOdezirAdjusteNumber m_adjustNumber;
    std::unique_ptr<VOdezirJS> m_injectJS;
    QueryMarks m_marks;
    CommandCatalogue* m_commands;
    Timer* m_destroyTmr;
    QPointer<Timer> m_crashTimer;
    std::unique_ptr<EngineHost> m_host;
    HostFactory m_hostFactory;
    Terminator m_terminator;
    QString m_startAddress;
    QString m_dataRoot;
    OwnerWindow* m_ownerWindow{};
    TFormQrCodeType m_formQrCodeType{TFormQrCodeType::Ft_Http};
    TStatusType m_status{TStatusType::Server_Disconnected};
    QString m_myNumber;
    QString m_isDelivered;
    int m_batteryLevel{-1};
    bool m_destruido{false};
    bool m_terminating{false};
    QDateTime m_crashMonitorLastUpdate;
};

} // namespace tulipax
