/*
 * Fills the side panel from a fixed table of navigation items and turns panel clicks into page
 * changes. Each table entry pairs a caption, a panel placement, an icon and the member function
 * that opens its destination. A click is matched back to its entry by caption text, and that
 * function runs under the user-action guard. Most destinations switch the stacked content to a
 * page and mark the same caption in the panel; some first check a precondition and may leave the
 * current page in place. The SMS and attendance entries bring up side windows centred on the
 * screen.
 */
#include "app/PageNavigator.h"

#include "app/HeaderBar.h"
#include "app/SessionController.h"
#include "app/SidePanel.h"
#include "app/StartPage.h"
#include "app/settings/SettingsPage.h"
#include "attendance/widgets/AttendanceRequestsWindow.h"
#include "campaigns/widgets/ComposerPage.h"
#include "chatbot/widgets/ChatbotPage.h"
#include "contacts/widgets/ContactsPage.h"
#include "data/SelfRepair.h"
#include "data/ShellSettings.h"
#include "platform/Dialogs.h"
#include "reports/widgets/ReportsPage.h"
#include "sms/widgets/ModemDialog.h"
#include "sms/widgets/SmsPage.h"
#include "widgets/UserActionGuard.h"

#include <QScreen>
#include <QStackedWidget>

#include <utility>

namespace tulipax {

QList<PageFrame*> Pages::all() const {
    return {start, composer, chatbot, contacts, reports, sms, settings};
}

// One navigation entry; its caption is both the panel label and the key that a click is looked up
// by.
struct PageNavigator::Item {
    SidePanel::Placement placement;
    const char* caption;
    NavigationIcon icon;
    void (PageNavigator::*open)();
};

namespace {
constexpr SidePanel::Placement kTop = SidePanel::Placement::Top;
constexpr SidePanel::Placement kBottom = SidePanel::Placement::Bottom;
} // namespace

// Panel items are added in this order, eight at the top and three at the bottom; because navigate
// runs every entry whose caption matches, a duplicated caption would open both destinations.
const PageNavigator::Item PageNavigator::kItems[] = {
    {kTop, "Início", NavigationIcon::Home, &PageNavigator::openStart},
    {kTop, "Envio WhatsApp", NavigationIcon::Send, &PageNavigator::openComposer},
    {kTop, "ChatBot", NavigationIcon::Chatbot, &PageNavigator::openChatbot},
    {kTop, "Agenda", NavigationIcon::Calendar, &PageNavigator::openCalendar},
    {kTop, "Contatos", NavigationIcon::Contacts, &PageNavigator::openContacts},
    {kTop, "Relatórios", NavigationIcon::Reports, &PageNavigator::openReports},
    {kTop, "SMS", NavigationIcon::Sms, &PageNavigator::openSms},
    {kTop, "Ver solicitações de atendimento", NavigationIcon::Attendance,
     &PageNavigator::openAttendanceList},
    {kBottom, "Treinamento", NavigationIcon::Training, &PageNavigator::openTraining},
    {kBottom, "Suporte", NavigationIcon::Support, &PageNavigator::requestSupport},
    {kBottom, "Configurações", NavigationIcon::Settings, &PageNavigator::openSettings},
};

PageNavigator::PageNavigator(Parts parts, Services services, QObject* parent)
    : QObject{parent}
    , m_parts{std::move(parts)}
    , m_services{std::move(services)} {
    fillPanel();
}

void PageNavigator::fillPanel() {
    for (const Item& item : kItems)
        m_parts.panel->addItem(item.placement, QString::fromUtf8(item.caption), item.icon);
    connect(m_parts.panel, &SidePanel::itemClicked, this, &PageNavigator::navigate);
}

// A caption not in the table does nothing; the entry is captured by reference, which stays valid
// because it lives in the static table.
void PageNavigator::navigate(const QString& caption) {
    for (const Item& item : kItems)
        if (QString::fromUtf8(item.caption) == caption)
            m_services.guard->run(QStringLiteral("abrir \"%1\"").arg(caption),
                                  [this, &item] { (this->*item.open)(); });
}

// Shows the page and marks the navigation item that led to it.
void PageNavigator::showPage(PageFrame* page, const QString& caption) {
    m_parts.stack->setCurrentWidget(page);
    m_parts.panel->mark(caption);
}

// Side windows open in the middle of the screen, in front of the main window.
void PageNavigator::showSideWindow(QWidget* window) {
    // Only a hidden window is centred, so a window that is already open keeps the position the
    // user gave it.
    if (!window->isVisible())
        window->move(m_parts.stack->screen()->availableGeometry().center() -
                     window->rect().center());
    window->show();
    window->raise();
    window->activateWindow();
}

void PageNavigator::openStart() {
    showPage(m_parts.pages.start, QStringLiteral("Início"));
    m_parts.pages.start->load(QUrl{m_services.endpoints.blogUrl});
}

void PageNavigator::openComposer() {
    // When habilitasaida reports Created, the composer is not shown on this click.
    if (m_services.repair->habilitasaida() == SelfRepair::Outcome::Created)
        return;
    // Campaign recipients must be able to answer with the exit word.
    if (m_services.settings->exitSwitch(1))
        m_services.settings->setChatbotOn(true);
    showPage(m_parts.pages.composer, QStringLiteral("Envio WhatsApp"));
    m_parts.pages.composer->showFirstTab();
}

void PageNavigator::openChatbot() {
    m_services.repair->avaliacaoChatbot();
    showPage(m_parts.pages.chatbot, QStringLiteral("ChatBot"));
    m_parts.pages.chatbot->load();
}

// The reply buttons of a campaign are answered by the chatbot in its standard mode.
void PageNavigator::createChatbotReply() {
    const bool ready =
        m_services.guard->run(QStringLiteral("preparar a resposta do botão"), [this] {
            m_services.repair->avaliacaoChatbot();
            openChatbot();
            m_services.settings->setConfig(QStringLiteral("ChatbotTempo"), QStringLiteral("0"));
            m_parts.header->showBotMode(QStringLiteral("BOT padrão"));
            m_parts.pages.settings->showChatbotTimed(false);
        });
    if (ready)
        m_parts.pages.chatbot->addEntry();
}

void PageNavigator::openCalendar() {
    m_services.dialogs->message(QStringLiteral("Função em desenvolvimento"));
}

void PageNavigator::openContacts() {
    // Contacts need a live session, so while offline the user is told to connect first and the
    // current page stays.
    if (m_services.session->offline()) {
        m_services.dialogs->information(
            QStringLiteral("Você deve conectar previamente ao WhatsApp Web"));
        return;
    }
    showPage(m_parts.pages.contacts, QStringLiteral("Contatos"));
    m_parts.pages.contacts->showFirstTab();
}

void PageNavigator::openReports() {
    showPage(m_parts.pages.reports, QStringLiteral("Relatórios"));
}

void PageNavigator::openSms() {
    showSideWindow(m_parts.side.modem);
    // The modem window comes up first, then the SMS page is shown behind it in the main window.
    showSmsPage();
}

void PageNavigator::showSmsPage() {
    showPage(m_parts.pages.sms, QStringLiteral("SMS"));
    m_parts.pages.sms->showAsOpened();
}

void PageNavigator::openAttendanceList() {
    m_parts.side.attendance->reopenOpenRequests();
    showSideWindow(m_parts.side.attendance);
}

void PageNavigator::openTraining() {
    // Training reuses the start page with the manual address but marks the Treinamento item
    // instead of Início.
    showPage(m_parts.pages.start, QStringLiteral("Treinamento"));
    m_parts.pages.start->load(QUrl{m_services.endpoints.manualUrl});
}

void PageNavigator::requestSupport() {
    m_services.session->requestSupport(m_services.endpoints.supportNumber);
}

void PageNavigator::openSettings() {
    // If the settings page fails to load, the current page stays.
    if (!m_parts.pages.settings->load())
        return;
    showPage(m_parts.pages.settings, QStringLiteral("Configurações"));
}

} // namespace tulipax
