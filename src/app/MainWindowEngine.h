#pragma once

#include "attendance/AttendanceEngine.h"
#include "campaigns/CampaignEngine.h"
#include "chatbot/ChatbotEngine.h"
#include "chatbot/ChatbotInbox.h"
#include "contacts/ContactsEngine.h"
#include "engine/protocol/ResponseModel.h"

#include <QObject>
#include <QString>

namespace tulipax {

// The main window's boundary to the WhatsApp Web engine, both ways: the calls the window
// makes, and the engine's events the window answers (signals). The engine component (or a
// thin adapter over it) implements the calls and raises the signals. The window also runs
// without an engine: the connection poll then finds nothing and the login entry explains
// that the engine is not available. The chatbot the window owns takes the customers'
// messages from this boundary (ChatbotInbox) and sends through it (ChatbotEngine), and so
// do the attendance queue (AttendanceEngine), the contacts page (ContactsEngine) and the
// campaign workers (CampaignEngine); the sends the
// three features share (MessageSender) are one set of operations here.
class MainWindowEngine : public QObject,
                         public ChatbotEngine,
                         public ChatbotInbox,
                         public AttendanceEngine,
                         public ContactsEngine,
                         public CampaignEngine {
    Q_OBJECT
public:
    explicit MainWindowEngine(QObject* parent = nullptr);

    // Counts this boundary's own error events as they are raised.
    EngineErrorTally errorEvents() const override;
    void setCallerReportsRefusals(bool on) override;
    // The refusal being raised belongs to a caller that reports it itself (a campaign).
    bool callerReportsRefusals() const;

    virtual bool TestConnect() = 0;
    // A session is on its way (browser starting, login page, script injection) but not
    // ready yet.
    virtual bool Connecting() const = 0;
    // `raise` makes the engine report a missing session through its error event.
    virtual bool Auth(bool raise) = 0;
    virtual void GetBatteryStatus() = 0;
    void SendListMessageEx(const QString& phoneNumber, const QString& buttonText,
                           const QString& description, const QString& sections,
                           const QString& xSeuID) override = 0;
    // With `warning` the engine asks the user first; when confirmed it ends the program
    // itself, when declined it returns at once.
    virtual void ShutDown(bool warning) = 0;
    virtual void Logout() = 0;
    virtual void Disconnect() = 0;

    // QR login through the browser host window (the engine's Ft_Http mode).
    virtual void useHttpQrCode() = 0;
    virtual void FormQrCodeStart(bool viewForm) = 0;
    virtual bool FormQrCodeShowing() const = 0;
    virtual void setFormQrCodeShowing(bool showing) = 0;
    // The browser host's StartQrCode in Ft_Http mode.
    virtual void StartQrCodeHttp(bool viewForm) = 0;

    virtual QString MyNumber() const = 0;
    virtual void RebootWPP() = 0;

signals:
    // The answers to the contacts page's listings, alive for the duration of the signal.
    void OnGetChatList(tulipax::TChatList* Chats);
    void OnGetAllContactList(tulipax::TRetornoAllContacts* AllContacts);
    void OnGetAllGroupList(tulipax::TRetornoAllGroups* AllGroups);
    void OnGetAllGroupContacts(tulipax::TClassAllGroupContacts* Contacts);
    void OnGetAllGroupAdmins(tulipax::TRetornoAllGroupAdmins* AllGroups);
    void OnGetMyNumber();
    // The phone ended the session.
    void OnDisconnectedBrute();
    // The page reported a broken session, or stopped reporting (`monitorJsCrash`, in which
    // case there is no report and the two flags are false).
    void OnWPPMonitorCrash(bool mainLoaded, bool authenticated, bool monitorJsCrash);
    void OnGetBatteryLevel(int level);
    // A refusal or a failure of the engine, for the user; `info` is for the log.
    void OnErroAndWarning(const QString& error, const QString& info);
    // The engine is ending the program: the window goes out of sight meanwhile.
    void hideRequested();

private:
    EngineErrorTally m_errorEvents;
    bool m_callerReportsRefusals{};
};

} // namespace tulipax
