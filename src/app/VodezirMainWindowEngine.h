#pragma once

#include "app/MainWindowEngine.h"
#include "engine/OwnerWindow.h"

namespace tulipax {

class Vodezir;

// The main window's engine over one Vodezir, built by the program's entry. It passes the
// window's calls on and the component's events back, and turns the engine's refusals (an
// operation while a close-down runs, a command without a session) into the boundary's
// error event instead of letting them escape into the window's handlers. It is also the
// window as the engine knows it (OwnerWindow).
class VodezirMainWindowEngine final : public MainWindowEngine, private OwnerWindow {
public:
    // `engine` must outlive the adapter.
    explicit VodezirMainWindowEngine(Vodezir& engine, QObject* parent = nullptr);
    ~VodezirMainWindowEngine() override;

    // The settings the main window gives its component (pauses, monitor intervals, the
    // script address and its time-out, number handling, the login in the browser window,
    // received attachments below the data root), then the component's Loaded, as after any
    // stored settings, so that its own automatic start takes place.
    static void loadDesignSettings(Vodezir& engine, const QString& scriptUrl,
                                   const QString& dataRoot);

    bool TestConnect() override;
    bool Connecting() const override;
    bool Auth(bool raise) override;
    void GetBatteryStatus() override;
    void SendListMessageEx(const QString& phoneNumber, const QString& buttonText,
                           const QString& description, const QString& sections,
                           const QString& xSeuID) override;
    void ShutDown(bool warning) override;
    void Logout() override;
    void Disconnect() override;
    void useHttpQrCode() override;
    void FormQrCodeStart(bool viewForm) override;
    bool FormQrCodeShowing() const override;
    void setFormQrCodeShowing(bool showing) override;
    void StartQrCodeHttp(bool viewForm) override;
    QString MyNumber() const override;
    void RebootWPP() override;

    // ChatbotInbox: the component's reports go straight to the chatbot's handlers.
    void subscribeInbox(QObject* context, UnreadHandler unread, CallHandler call) override;

    // MessageSender
    void SendTextMessageEx(const QString& chatId, const QString& text, const QString& options,
                           const QString& seuId) override;
    void SendFileMessageEx(const QString& phoneNumber, const QString& PFileName,
                           const QString& xSeuID, const QString& pMessage,
                           bool pIsSticker) override;
    void SendFileMessageEx(const QString& phoneNumber, const QString& pBase64,
                           const QString& Options, const QString& xSeuID) override;
    void Send(const QString& PNumberPhone, const QString& PMessage, const QString& PEtapa) override;
    void SendFile(const QString& PNumberPhone, const QString& PFileName,
                  const QString& PMessage) override;

    // ChatbotEngine
    void ReadMessages(const QString& vID) override;
    void markmarkIsRecording(const QString& phoneNumber, const QString& duration,
                             const QString& etapa) override;
    void setKeepAlive(bool Ativo) override;
    void rejectCall(const QString& id) override;

    // CampaignEngine
    void whenCommandsRun(std::function<void()> done) override;

    // ContactsEngine
    void GetAllChats() override;
    void GetAllContacts() override;
    void GetAllGroups() override;
    void listGroupContacts(const QString& PIDGroup) override;

private:
    void connectEvents();
    void hideForShutDown() override;
    template <class Action> void guarded(Action action);
    static bool emptyText(const QString& chatId, const QString& text);

    Vodezir& m_engine;
};

} // namespace tulipax
