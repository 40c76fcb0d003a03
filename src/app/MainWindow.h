#pragma once

#include "app/PageNavigator.h"
#include "data/ShellSettings.h"
#include "platform/AppEndpoints.h"
#include "platform/PlatformServices.h"
#include "widgets/UserActionGuard.h"

#include <QList>
#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>

class QStackedWidget;

namespace tulipax {

class CampaignStarter;
class Chatbot;
class CloseDown;
class Database;
class HeaderBar;
class MainWindowEngine;
class PageFrame;
class ScreenFit;
class SelfRepair;
class SessionController;
class SidePanel;
class TBotManager;

// What the conversation manager is created with when the window is first shown.
struct ConversationManagerSettings {
    QString senhaADM;
    int simultaneos{1200};
    int tempoInatividade{};
};

// The main window assembles the program: the header and the side panel over the session,
// the content pages (exactly one visible) with their navigation, the chatbot and the side
// windows, wired together, and it runs the steps of its first show. Closing it ends the
// whole program.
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

    SessionController* session() const { return m_session; }
    HeaderBar* header() const { return m_header; }
    SidePanel* sidePanel() const { return m_sidePanel; }
    QList<PageFrame*> pages() const;
    PageFrame* currentPage() const;
    StartPage* startPage() const { return m_pages.start; }
    ComposerPage* composerPage() const { return m_pages.composer; }
    ChatbotPage* chatbotPage() const { return m_pages.chatbot; }
    ContactsPage* contactsPage() const { return m_pages.contacts; }
    ReportsPage* reportsPage() const { return m_pages.reports; }
    SmsPage* smsPage() const { return m_pages.sms; }
    SettingsPage* settingsPage() const { return m_pages.settings; }
    ModemDialog* modemDialog() const { return m_side.modem; }
    AttendanceRequestsWindow* attendanceWindow() const { return m_side.attendance; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createSideWindows(SideWindows given);
    void buildLayout();
    QWidget* buildContent();
    std::unique_ptr<CampaignStarter> createCampaignStarter();
    void createNavigator();
    void connectSession();
    void connectPages();
    void connectEngine();

    // Show-time steps.
    void runShowSteps();
    void createChatbot(int inactivityMsecs);
    void loadPhoneType();
    QString dataFile(const char* name) const;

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
    SideWindows m_side;
    SessionController* m_session{};
    std::unique_ptr<CloseDown> m_closeDown;
    ScreenFit* m_screenFit{};

    HeaderBar* m_header{};
    SidePanel* m_sidePanel{};
    QStackedWidget* m_stack{};
    Pages m_pages;
    PageNavigator* m_navigator{};
    Clock* m_campaignClock{};
    std::unique_ptr<CampaignStarter> m_campaignStarter;

    std::optional<ConversationManagerSettings> m_gestor;
    std::unique_ptr<Chatbot> m_chatbot;
    QString m_tipoAparelho;
    bool m_shown{};
};

} // namespace tulipax
