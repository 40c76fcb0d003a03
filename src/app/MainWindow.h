#pragma once

#include "app/ErrorBoxQueue.h"
#include "data/ShellSettings.h"
#include "platform/AppEndpoints.h"
#include "platform/PlatformServices.h"
#include "widgets/UserActionGuard.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QMargins;
class QStackedWidget;

namespace tulipax {

class CampaignStarter;
class CategoryButtons;
class Chatbot;
class ClickableLabel;
class Database;
class ComposerPage;
class MainWindowEngine;
class PageFrame;
class SelfRepair;
class TBotManager;
class TChatList;
class ContactsPage;
class AttendanceRequestsWindow;
class ModemDialog;
class ChatbotPage;
class ReportsPage;
class StartPage;
class SettingsPage;
class SmsPage;
class TIncomingiCall;
class Timer;

// What the conversation manager is created with when the window is first shown.
struct ConversationManagerSettings {
    QString senhaADM;
    int simultaneos{1200};
    int tempoInatividade{};
};

// The windows that live beside the main window, created before it at start.
struct SideWindows {
    ModemDialog* modem{};
    AttendanceRequestsWindow* attendance{};
};

// The main window: header with connection and chatbot state, side navigation, the content
// pages (exactly one visible), the clock, the connection poll and the stability notice.
// Closing it ends the whole program.
class MainWindow final : public QMainWindow {
    Q_OBJECT
public:
    // `engine` may be null: the window then runs without a WhatsApp session. Side windows
    // not given are created by the window itself. Nothing passed in is owned.
    // `dataRoot` is the folder of the program's files, decided once at the process entry.
    MainWindow(PlatformServices platform, Database& db, AppEndpoints endpoints, QString dataRoot,
               MainWindowEngine* engine = nullptr, SideWindows sideWindows = {},
               QWidget* parent = nullptr);
    ~MainWindow() override;

    // How the last step of closing ends the program's processes; tests replace it.
    void setProcessEnd(std::function<void(int exitCode)> endProcesses);
    // The clock the campaigns pace themselves by; the window's own clock unless a test
    // setting runs campaigns faster.
    void setCampaignClock(Clock& clock);

    // Raises a desktop alert whose click opens the attendance request list.
    void showAttendanceAlert(const QString& caption, const QString& text);
    // Reloads the open attendance requests and shows their window.
    void openAttendanceList();

    QString TipoAparelho() const { return m_tipoAparelho; }
    const std::optional<ConversationManagerSettings>& gestorSettings() const { return m_gestor; }
    // The chatbot (conversation manager Gestor, keyword engine, conversation flow), created
    // with the conversation manager when the window is first shown; null without an engine.
    Chatbot* chatbot() const { return m_chatbot.get(); }
    // The conversation manager; null before the first show or without engine.
    TBotManager* Gestor() const;

    // Parts of the window other pages and tests look at.
    // The header: clock, connection state, account in use, chatbot state and mode, the
    // engine's date and the link that logs out.
    QLabel* clockTimeLabel() const { return m_clockTime; }
    QLabel* clockDateLabel() const { return m_clockDate; }
    QLabel* connectionStateLabel() const { return m_connectionState; }
    QLabel* accountNumberLabel() const { return m_accountNumber; }
    ClickableLabel* disconnectLabel() const { return m_disconnect; }
    QLabel* chatbotStateLabel() const { return m_chatbotState; }
    QLabel* botModeLabel() const { return m_botMode; }
    QLabel* engineDateLabel() const { return m_engineDate; }
    ClickableLabel* sideLogo() const { return m_sideLogo; }
    CategoryButtons* navigation() const { return m_navigation; }
    CategoryButtons* bottomNavigation() const { return m_bottomNavigation; }
    QList<PageFrame*> pages() const;
    PageFrame* currentPage() const;
    StartPage* startPage() const { return m_start; }
    ComposerPage* composerPage() const { return m_composer; }
    ChatbotPage* chatbotPage() const { return m_chatbotEditor; }
    ContactsPage* contactsPage() const { return m_contacts; }
    ReportsPage* reportsPage() const { return m_reports; }
    SmsPage* smsPage() const { return m_sms; }
    SettingsPage* settingsPage() const { return m_settings; }
    ModemDialog* modemDialog() const { return m_side.modem; }
    AttendanceRequestsWindow* attendanceWindow() const { return m_side.attendance; }
    Timer* noticeTimer() const { return m_noticeTimer; }

public slots:
    void OnGetMyNumber();
    void OnDisconnectedBrute();
    void OnWPPMonitorCrash(bool mainLoaded, bool authenticated, bool monitorJsCrash);
    // The chatbot's intake; it catches its own failures, as no user stands behind these.
    void OnGetUnReadMessages(tulipax::TChatList* Chats);
    void OnGetIncomingiCall(tulipax::TIncomingiCall* IncomingiCall);
    // A refusal or failure of the engine: an error box (one at a time) and a log line.
    void OnErroAndWarning(const QString& error, const QString& info);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Sizes and places the window inside the screen's work area, counting `frame`.
    void fitToScreen(const QMargins& frame);
    // Fits the window again to the real frame, looking up to `looksLeft` times for it.
    void refitToFrame(int looksLeft);
    struct NavigationItem;
    static const NavigationItem kNavigation[];
    static const NavigationItem kBottomNavigation[];

    void buildLayout();
    QWidget* buildTopBar();
    QWidget* buildHeader();
    QWidget* buildSidePanel();
    QWidget* buildContent();
    void createSideWindows(SideWindows given);
    void createTimers();
    void fillNavigation(CategoryButtons* list, const NavigationItem* items, int count);
    void connectPages();
    void connectEngine();

    // Show-time steps.
    void runShowSteps();
    void showScriptDate();
    void loadStabilityNotice();
    void loadChatbotMode();
    int loadInactivityTime();
    void createConversationManager(int inactivityMsecs);
    void loadPhoneType();
    QString dataFile(const char* name) const;

    // Navigation actions.
    void showPage(PageFrame* page);
    void showSideWindow(QWidget* window);
    void mark(const QString& caption);
    void abrirInicio();
    void abrirEnvioWhatsApp();
    void abrirChatBot();
    // A campaign's reply button needs its chatbot reply: the chatbot page in its standard
    // mode, with the add-entry dialog open.
    void createChatbotReply();
    void abrirAgenda();
    void abrirContatos();
    void abrirRelatorios();
    void abrirSMS();
    void showSmsPage();
    void abrirSolicitacoes();
    void abrirTreinamento();
    void solicitarSuporte();
    void abrirConfiguracoes();

    // Session.
    void tickClock();
    void pollConnection();
    void showConnectionState();
    void sendStabilityNotice();
    void startLogin();
    void disconnectClicked();
    void showOffline();
    void setChatbotState(const QString& text);

    void runCloseSequence();
    // What a click on an attendance alert does: open the request list.
    std::function<void()> alertClick();

    PlatformServices m_platform;
    Database& m_db;
    AppEndpoints m_endpoints;
    QString m_dataRoot;
    MainWindowEngine* m_engine{};
    std::unique_ptr<SelfRepair> m_repair;
    ShellSettings m_shellSettings;
    UserActionGuard m_guard;
    ErrorBoxQueue m_errorBoxes;
    SideWindows m_side;
    std::function<void(int)> m_endProcesses;

    QLabel* m_clockTime{};
    QLabel* m_clockDate{};
    QLabel* m_connectionState{};
    QLabel* m_accountNumber{};
    ClickableLabel* m_disconnect{};
    QLabel* m_chatbotState{};
    QLabel* m_botMode{};
    QLabel* m_engineDate{};
    ClickableLabel* m_sideLogo{};
    CategoryButtons* m_navigation{};
    CategoryButtons* m_bottomNavigation{};
    QStackedWidget* m_stack{};
    StartPage* m_start{};
    ComposerPage* m_composer{};
    Clock* m_campaignClock{};
    std::unique_ptr<CampaignStarter> m_campaignStarter;
    ChatbotPage* m_chatbotEditor{};
    ContactsPage* m_contacts{};
    ReportsPage* m_reports{};
    SmsPage* m_sms{};
    SettingsPage* m_settings{};
    Timer* m_clockTimer{};
    Timer* m_pollTimer{};
    Timer* m_noticeTimer{};

    std::optional<ConversationManagerSettings> m_gestor;
    std::unique_ptr<Chatbot> m_chatbot;
    QString m_tipoAparelho;
    bool m_shown{};
    bool m_closing{};
};

} // namespace tulipax
