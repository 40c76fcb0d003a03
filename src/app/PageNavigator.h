#pragma once

#include "platform/AppEndpoints.h"

#include <QList>
#include <QObject>

class QStackedWidget;
class QWidget;

namespace tulipax {

class AttendanceRequestsWindow;
class ChatbotPage;
class ComposerPage;
class ContactsPage;
class Dialogs;
class HeaderBar;
class ModemDialog;
class PageFrame;
class ReportsPage;
class SelfRepair;
class SessionController;
class SettingsPage;
class ShellSettings;
class SidePanel;
class SmsPage;
class StartPage;
class UserActionGuard;

// The pages of the main window's content area, exactly one of which is shown.
struct Pages {
    StartPage* start{};
    ComposerPage* composer{};
    ChatbotPage* chatbot{};
    ContactsPage* contacts{};
    ReportsPage* reports{};
    SmsPage* sms{};
    SettingsPage* settings{};

    QList<PageFrame*> all() const;
};

// The windows that live beside the main window, created before it at start.
struct SideWindows {
    ModemDialog* modem{};
    AttendanceRequestsWindow* attendance{};
};

// The side panel's navigation: fills the panel's lists and opens what an item names, a page
// in the content area (marking its item) or a side window in front of the main window, after
// what that page needs first (a table repaired, a setting switched on). Each opening runs
// through the window's guard, so a failure shows one message and changes no page.
class PageNavigator final : public QObject {
    Q_OBJECT
public:
    // What the navigation shows; all of it lives as long as the main window.
    struct Parts {
        QStackedWidget* stack{};
        SidePanel* panel{};
        HeaderBar* header{};
        Pages pages;
        SideWindows side;
    };
    // What the navigation asks before it shows; all of it must outlive the navigator.
    struct Services {
        SessionController* session{};
        SelfRepair* repair{};
        ShellSettings* settings{};
        UserActionGuard* guard{};
        Dialogs* dialogs{};
        AppEndpoints endpoints;
    };

    PageNavigator(Parts parts, Services services, QObject* parent);

    void openStart();
    // Reloads the open attendance requests and shows their window.
    void openAttendanceList();
    // The SMS page as it is opened and after a modem is activated; a campaign under way
    // keeps its progress.
    void showSmsPage();
    // A campaign's reply button needs its chatbot reply: the chatbot page in its standard
    // mode, with the add-entry dialog open.
    void createChatbotReply();

private:
    struct Item;
    static const Item kItems[];

    void fillPanel();
    void navigate(const QString& caption);
    void showPage(PageFrame* page, const QString& caption);
    void showSideWindow(QWidget* window);
    void openComposer();
    void openChatbot();
    void openCalendar();
    void openContacts();
    void openReports();
    void openSms();
    void openTraining();
    void requestSupport();
    void openSettings();

    Parts m_parts;
    Services m_services;
};

} // namespace tulipax
