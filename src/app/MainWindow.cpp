#include "app/MainWindow.h"

#include "app/CloseDown.h"
#include "app/HeaderBar.h"
#include "app/MainWindowEngine.h"
#include "app/ScreenFit.h"
#include "app/ScriptDate.h"
#include "app/SessionController.h"
#include "app/SidePanel.h"
#include "app/StartPage.h"
#include "app/WindowCampaigns.h"
#include "app/WindowStyle.h"
#include "app/settings/SettingsPage.h"
#include "attendance/widgets/AttendanceRequestsWindow.h"
#include "campaigns/CampaignLauncher.h"
#include "campaigns/widgets/ComposerPage.h"
#include "chatbot/Chatbot.h"
#include "chatbot/KeywordEngine.h"
#include "chatbot/widgets/ChatbotPage.h"
#include "contacts/widgets/ContactsPage.h"
#include "data/Database.h"
#include "data/SelfRepair.h"
#include "messaging/ButtonOptions.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "reports/widgets/ReportsPage.h"
#include "sms/widgets/ModemDialog.h"
#include "sms/widgets/SmsPage.h"

#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tulipax {
namespace {

constexpr int kTopBarHeight = 27;

} // namespace

MainWindow::MainWindow(PlatformServices platform, Database& db, AppEndpoints endpoints,
                       QString dataRoot, MainWindowEngine* engine, SideWindows sideWindows,
                       QWidget* parent)
    : QMainWindow{parent}
    , m_platform{platform}
    , m_db{db}
    , m_endpoints{std::move(endpoints)}
    , m_dataRoot{std::move(dataRoot)}
    , m_engine{engine}
    , m_repair{std::make_unique<SelfRepair>(db, *platform.dialogs, m_endpoints.defaultNoticeNumber)}
    , m_shellSettings{db}
    , m_guard{*platform.dialogs}
    , m_session{new SessionController{engine, m_shellSettings, m_guard, platform, this}}
    , m_closeDown{std::make_unique<CloseDown>(m_shellSettings, engine, *platform.clock,
                                              dataFile("js.abr"))}
    , m_screenFit{new ScreenFit{*this, *platform.clock}} {
    setWindowTitle(QStringLiteral("Tulipax"));
    setObjectName(QStringLiteral("mainWindow"));
    createSideWindows(sideWindows);
    buildLayout();
    createNavigator();
    connectSession();
    connectPages();
    connectEngine();
    m_closeDown->stopsOnClose(
        {m_header->clockTimer(), m_session->pollTimer(), m_session->noticeTimer()});
    setStyleSheet(mainWindowStyleSheet());
    m_screenFit->fit();
}

// The chatbot goes before its page, which must not tell it of the switch any more.
MainWindow::~MainWindow() {
    m_pages.chatbot->setIntake(nullptr);
}

void MainWindow::setCampaignClock(Clock& clock) {
    m_campaignClock = &clock;
    m_pages.sms->setPacingClock(clock);
}

void MainWindow::setProcessEnd(std::function<void(int)> endProcesses) {
    m_closeDown->setProcessEnd(std::move(endProcesses));
}

QList<PageFrame*> MainWindow::pages() const {
    return m_pages.all();
}

PageFrame* MainWindow::currentPage() const {
    return static_cast<PageFrame*>(m_stack->currentWidget());
}

// ---- assembly --------------------------------------------------------------------------

void MainWindow::createSideWindows(SideWindows given) {
    m_side = given;
    if (!m_side.modem)
        m_side.modem = new ModemDialog{*m_platform.clock, *m_platform.dialogs, this};
    m_side.modem->setActionRunner(m_guard.runner());
    if (!m_side.attendance)
        m_side.attendance = new AttendanceRequestsWindow{
            m_db, m_engine, *m_platform.clock, *m_platform.dialogs, m_guard.runner(), this};
    // Other desks on a shared database: their changes reload the list, their requests alert.
    auto* watch =
        new AttendanceWatch{m_db, *m_platform.desktop, dataFile("MSN.mp3"), alertClick(), this};
    m_side.attendance->follow(*watch);
    m_guard.run(QStringLiteral("acompanhar as solicitações de atendimento"),
                [watch] { watch->start(); });
}

void MainWindow::buildLayout() {
    auto* central = new QWidget{this};
    auto* layout = new QVBoxLayout{central};
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* topBar = new QWidget{central};
    topBar->setObjectName(QStringLiteral("topBar"));
    topBar->setFixedHeight(kTopBarHeight);
    layout->addWidget(topBar);
    m_header = new HeaderBar{*m_platform.clock, central};
    layout->addWidget(m_header);
    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    m_sidePanel = new SidePanel{central};
    body->addWidget(m_sidePanel);
    body->addWidget(buildContent(), 1);
    layout->addLayout(body, 1);
    setCentralWidget(central);
}

QWidget* MainWindow::buildContent() {
    m_stack = new QStackedWidget{this};
    m_stack->setObjectName(QStringLiteral("content"));
    m_pages.start = new StartPage{*m_platform.clock, QUrl{m_endpoints.blogUrl}, m_stack};
    m_campaignStarter = createCampaignStarter();
    const auto session = [this] {
        return SessionState{m_tipoAparelho == QStringLiteral("iPhone"), m_session->offline()};
    };
    const ActionRunner runner = m_guard.runner();
    m_pages.composer =
        new ComposerPage{m_db, m_platform, runner, *m_campaignStarter, session, m_stack};
    m_pages.chatbot = new ChatbotPage{m_shellSettings, m_guard, m_db, m_platform, m_stack};
    m_pages.contacts = new ContactsPage{m_engine, m_platform, runner, {}, m_stack};
    m_pages.reports = new ReportsPage{m_db, m_platform, runner, m_stack};
    m_pages.sms = new SmsPage{m_side.modem->modem(), m_platform, runner, m_stack};
    m_pages.settings = new SettingsPage{
        m_db, m_shellSettings, *m_repair, m_guard, *m_platform.dialogs, m_dataRoot, m_stack};
    for (PageFrame* page : m_pages.all())
        m_stack->addWidget(page);
    m_closeDown->setAnswersHere([this] { return m_pages.chatbot->answersHere(); });
    return m_stack;
}

void MainWindow::createNavigator() {
    m_navigator = new PageNavigator{
        {m_stack, m_sidePanel, m_header, m_pages, m_side},
        {m_session, m_repair.get(), &m_shellSettings, &m_guard, m_platform.dialogs, m_endpoints},
        this};
}

std::unique_ptr<CampaignStarter> MainWindow::createCampaignStarter() {
    return std::make_unique<WindowCampaigns>(
        *m_platform.dialogs, [this]() -> std::unique_ptr<CampaignLauncher> {
            if (!m_engine)
                return nullptr;
            Clock& pacing = m_campaignClock ? *m_campaignClock : *m_platform.clock;
            auto launcher = std::make_unique<CampaignLauncher>(
                m_db, *m_engine, pacing, *m_platform.random, *m_platform.dialogs, *this);
            if (m_chatbot)
                launcher->setNumberedReplies(&m_chatbot->numberedReplies());
            return launcher;
        });
}

void MainWindow::connectSession() {
    using S = SessionController;
    connect(m_session, &S::connectionStateChanged, m_header, &HeaderBar::showConnectionState);
    connect(m_session, &S::sessionStarted, m_header, &HeaderBar::showAccountNumber);
    connect(m_session, &S::sessionStarted, m_pages.start, &StartPage::sessionStarted);
    connect(m_session, &S::sessionEnded, m_header, &HeaderBar::showSessionEnded);
    connect(m_header, &HeaderBar::disconnectClicked, m_session, &S::logout);
    connect(m_sidePanel, &SidePanel::loginRequested, m_session, &S::login);
}

void MainWindow::connectPages() {
    const Pages& p = m_pages;
    connect(p.chatbot, &ChatbotPage::chatbotStateChanged, m_header, &HeaderBar::showChatbotState);
    // With the exit list on, the chatbot has to be running to honour the exit word.
    connect(p.settings, &SettingsPage::chatbotSwitchRequested, p.chatbot,
            &ChatbotPage::setChatbotOn);
    connect(p.settings, &SettingsPage::botModeChanged, m_header, &HeaderBar::showBotMode);
    connect(p.composer, &ComposerPage::replyButtonRequested, m_navigator,
            &PageNavigator::createChatbotReply);
    // Timers read their settings only at start: the user starts the program again.
    connect(p.settings, &SettingsPage::programEndRequested, this,
            [this] { m_closeDown->endProcesses(0); });
    connect(m_side.modem, &ModemDialog::activated, m_navigator, &PageNavigator::showSmsPage);
}

// The session and the chatbot take their own events from the engine; the window only hides
// while the engine ends the program, and the contacts page takes its listings.
void MainWindow::connectEngine() {
    if (!m_engine)
        return;
    using E = MainWindowEngine;
    connect(m_engine, &E::hideRequested, this, &QWidget::hide);
    connect(m_engine, &E::OnGetChatList, m_pages.contacts, &ContactsPage::OnGetChatList);
    connect(m_engine, &E::OnGetAllContactList, m_pages.contacts,
            &ContactsPage::OnGetAllContactList);
    connect(m_engine, &E::OnGetAllGroupList, m_pages.contacts, &ContactsPage::OnGetAllGroupList);
    connect(m_engine, &E::OnGetAllGroupContacts, m_pages.contacts,
            &ContactsPage::OnGetAllGroupContacts);
    connect(m_engine, &E::OnGetAllGroupAdmins, m_pages.contacts,
            &ContactsPage::OnGetAllGroupAdmins);
}

// ---- show ------------------------------------------------------------------------------

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        runShowSteps();
        m_screenFit->fitToRealFrame();
    }
}

// Each step stands alone: a step whose read fails shows why and the window stays usable
// with that step's controls as designed.
void MainWindow::runShowSteps() {
    if (const std::optional<QString> date = readScriptDate(dataFile("js.abr")))
        m_header->showScriptDate(*date);
    m_guard.run(QStringLiteral("verificar a tabela de modelos de mensagem"),
                [this] { m_repair->modelomsgs(); });
    m_guard.run(QStringLiteral("carregar o aviso de estabilidade"), [this] {
        if (const std::optional<StabilityNotice> notice = m_pages.settings->loadStabilityNotice())
            m_session->scheduleStabilityNotice(*notice);
    });
    m_guard.run(QStringLiteral("carregar o modo do chatbot"),
                [this] { m_pages.settings->loadChatbotMode(); });
    int inactivityMsecs = SettingsPage::defaultInactivityMsecs;
    m_guard.run(
        QStringLiteral("carregar o tempo de inatividade do chatbot"),
        [this, &inactivityMsecs] { inactivityMsecs = m_pages.settings->loadInactivityTime(); });
    createChatbot(inactivityMsecs);
    m_guard.run(QStringLiteral("carregar o tipo de telefone"), [this] { loadPhoneType(); });
    m_navigator->openStart();
}

// The chatbot takes the engine's reports itself; its page keeps it told whether the
// "Habilitar Chatbot?" box is ticked.
void MainWindow::createChatbot(int inactivityMsecs) {
    m_gestor = ConversationManagerSettings{m_endpoints.adminPassPhrase,
                                           m_endpoints.simultaneousConversations, inactivityMsecs};
    if (!m_engine)
        return;
    const ChatbotSettings settings{m_gestor->senhaADM,
                                   m_gestor->tempoInatividade,
                                   m_gestor->simultaneos,
                                   {},
                                   dataFile("MSN.mp3")};
    m_chatbot = std::make_unique<Chatbot>(*m_engine, m_db, m_platform, settings);
    m_chatbot->subscribe(*m_engine);
    m_pages.chatbot->setIntake(&m_chatbot->intake());
    m_chatbot->keywords().setOnAlertClicked(alertClick());
    m_side.attendance->setNumberedReplies(&m_chatbot->numberedReplies());
}

QString MainWindow::dataFile(const char* name) const {
    return QDir{m_dataRoot}.filePath(QString::fromLatin1(name));
}

void MainWindow::loadPhoneType() {
    m_tipoAparelho = m_shellSettings.config(QStringLiteral("Telefone"));
    if (m_chatbot)
        m_chatbot->keywords().setTipoAparelho(m_tipoAparelho);
}

TBotManager* MainWindow::Gestor() const {
    return m_chatbot ? &m_chatbot->Gestor() : nullptr;
}

// ---- side windows ----------------------------------------------------------------------

void MainWindow::openAttendanceList() {
    m_navigator->openAttendanceList();
}

void MainWindow::showAttendanceAlert(const QString& caption, const QString& text) {
    m_platform.desktop->showAlert(caption, text, alertClick());
}

// An alert may be clicked while the program closes, after the window is gone.
std::function<void()> MainWindow::alertClick() {
    return [window = QPointer<MainWindow>{this}] {
        if (window)
            window->m_guard.run(QStringLiteral("abrir as solicitações de atendimento"),
                                [&window] { window->m_navigator->openAttendanceList(); });
    };
}

// ---- close -----------------------------------------------------------------------------

void MainWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    m_closeDown->run();
}

} // namespace tulipax
