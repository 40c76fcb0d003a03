#pragma once

#include "engine/EngineHost.h"
#include "engine/QrCode.h"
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
class ShutdownWindow;
class Timer;
class VOdezirConfig;
class VOdezirJS;

// The engine component: one WhatsApp Web connection. It owns the engine settings, the script
// loader, the number normaliser and the texts; creates the hidden browser host when a
// connection starts and releases it after the close-down; keeps the status; turns the host's
// notifications into its own events; watches the page for crashes; and runs the orderly
// shutdown of the program. Main thread only; every event is a signal of the same name.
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
    // The web client's start address; the deployment default unless set.
    void setStartAddress(const QString& url) { m_startAddress = url; }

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
    bool hasQrCodeHandler() const override;
    QueryMarks& marks() override { return m_marks; }
    void afterInjectJS() override;
    void crashMonitorStarted() override;
    void qrCodeRead(const TResultQRCodeClass& code) override;
    void browserProcessGone(const QString& reason) override;
    // EngineNotifications: the notification centre and the error path.
    void notify(TTypeHeader header, const QString& value, TClassPadrao* result) override;
    void allContacts(TRetornoAllContacts& contacts) override;
    void groupInviteLink(const QString& invite) override;
    void qrCode(TTypeHeader, const QString&) override {}
    void hideQrCode() override {}
    void connectionLost() override {}
    void error(const QString& text, const QString& extra) override;

    bool openHost();
    bool hostAlive() const;
    void dropHost();
    void changeStatus(TStatusType status);
    void connectedChanged(bool connected);
    void finishStart();
    void batteryAnswer(const QString& value);
    void crashReport(TWppCrashClass* report);
    void onCrashWatchdog();
    void onDestroyTimer();
    void waitForClose();
    void emptyQrCode();
    bool notifyData(TTypeHeader header, TClassPadrao* result);
    bool notifyHostQuery(TTypeHeader header, const QString& value, TClassPadrao* result);
    bool isHandled(const QMetaMethod& signal) const;
    void wait(int msec);

    PlatformServices m_platform;
    TTranslatorInject m_translator;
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
