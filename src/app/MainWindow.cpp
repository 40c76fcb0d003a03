/*
 * Builds the main window from a top bar, a header, a side panel with two navigation lists and a
 * stack of pages, then wires the pages, the optional WhatsApp engine and three timers to it.
 * Navigation clicks, alert clicks, polling and most show steps run through m_guard with a
 * description of the action, so a failing step is reported and the window carries on. The
 * connection state lives in the text of m_connectionState: the kOffline, kConnecting and kOnline
 * constants are compared with it to decide what the contacts page, the composer and login may do.
 * The first show loads settings and creates the chatbot. Closing turns the chatbot off, shuts the
 * engine down and ends the processes.
 */
#include "app/MainWindow.h"

#include "app/CategoryButtons.h"
#include "app/ClickableLabel.h"
#include "app/DurationText.h"
#include "app/MainWindowEngine.h"
#include "app/NavigationIcons.h"
#include "app/ScriptDate.h"
#include "app/StartPage.h"
#include "app/WindowCampaigns.h"
#include "app/WindowStyle.h"
#include "app/settings/SettingsPage.h"
#include "attendance/widgets/AttendanceRequestsWindow.h"
#include "campaigns/CampaignLauncher.h"
#include "campaigns/widgets/ComposerPage.h"
#include "chatbot/ButtonOptions.h"
#include "chatbot/Chatbot.h"
#include "chatbot/ChatbotIntake.h"
#include "chatbot/ConversationFlow.h"
#include "chatbot/KeywordEngine.h"
#include "chatbot/editor/ChatbotEditorPanel.h"
#include "chatbot/widgets/ChatbotPage.h"
#include "contacts/widgets/ContactsPage.h"
#include "data/Database.h"
#include "data/SelfRepair.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/ProcessTerminator.h"
#include "reports/widgets/ReportsPage.h"
#include "sms/widgets/ModemDialog.h"
#include "sms/widgets/SmsPage.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWindow>

namespace tulipax {
namespace {

// These texts are compared with the header label's current text in several places, so they must
// match what is set exactly.
const QString kOffline = QStringLiteral("Você está off-line");
const QString kOnline = QStringLiteral("Você está conectado!");
const QString kConnecting = QStringLiteral("Conectando…");
// Shown until showScriptDate finds a date in the data folder's script file.
const QString kDesignEngineDate = QStringLiteral("Data motor: 21/10/1986");
constexpr int kTopBarHeight = 27;
constexpr int kHeaderHeight = 80;
constexpr int kSidePanelWidth = 260;
constexpr int kSideLogoHeight = 92;
constexpr int kSideLogoMinimumHeight = 40;
// Room for the title bar and borders that the window manager draws around the window,
// which are not known before the window is first mapped.
constexpr QMargins kFrameAllowance{4, 32, 4, 8};
constexpr QSize kPreferredSize{1280, 800};
// The pages stay usable down to this size; a smaller work area still gets a window that fits.
constexpr QSize kUsableSize{1000, 640};
// Passed to the clock's waitResponsive during closing, after the engine has been told to shut
// down.
constexpr int kCloseWaitMsecs = 2000;
// How often, and how many times, the window looks for the frame the window manager gave it.
constexpr int kFrameSettleMsecs = 300;
// With the 300 ms step the frame is looked for ten times: first 300 ms after the first show, then
// nine more times 300 ms apart, about three seconds in all.
constexpr int kFrameLooks = 10;
// 600000 ms is ten minutes, the fallback that the warning in loadInactivityTime names.
constexpr int kDefaultInactivityMsecs = 600000;

} // namespace

// One navigation entry: the caption shown and matched by mark(), its icon, and the member function
// called on click.
struct MainWindow::NavigationItem {
    const char* caption;
    NavigationIcon icon;
    void (MainWindow::*action)();
};

// The index CategoryButtons reports on a click is the position here, because fillNavigation adds
// the entries in this order.
const MainWindow::NavigationItem MainWindow::kNavigation[] = {
    {"Início", NavigationIcon::Home, &MainWindow::abrirInicio},
    {"Envio WhatsApp", NavigationIcon::Send, &MainWindow::abrirEnvioWhatsApp},
    {"ChatBot", NavigationIcon::Chatbot, &MainWindow::abrirChatBot},
    {"Agenda", NavigationIcon::Calendar, &MainWindow::abrirAgenda},
    {"Contatos", NavigationIcon::Contacts, &MainWindow::abrirContatos},
    {"Relatórios", NavigationIcon::Reports, &MainWindow::abrirRelatorios},
    {"SMS", NavigationIcon::Sms, &MainWindow::abrirSMS},
    {"Ver solicitações de atendimento", NavigationIcon::Attendance, &MainWindow::abrirSolicitacoes},
};

const MainWindow::NavigationItem MainWindow::kBottomNavigation[] = {
    {"Treinamento", NavigationIcon::Training, &MainWindow::abrirTreinamento},
    {"Suporte", NavigationIcon::Support, &MainWindow::solicitarSuporte},
    {"Configurações", NavigationIcon::Settings, &MainWindow::abrirConfiguracoes},
};

// m_endProcesses defaults to ending every process through ProcessTerminator with the given code;
// setProcessEnd can replace it.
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
    , m_errorBoxes{*platform.dialogs}
    , m_endProcesses{[](int exitCode) { ProcessTerminator::endAll(exitCode); }} {
    setWindowTitle(QStringLiteral("Tulipax"));
    setObjectName(QStringLiteral("mainWindow"));
    // The order matters: the side windows exist before the layout, because buildContent hands the
    // modem to the SMS page, and the pages exist before connectPages and connectEngine wire them.
    createSideWindows(sideWindows);
    buildLayout();
    connectPages();
    connectEngine();
    createTimers();
    setStyleSheet(mainWindowStyleSheet());
    // This first fit uses the estimated frame; refitToFrame corrects it once the real frame is
    // known.
    fitToScreen(kFrameAllowance);
}

MainWindow::~MainWindow() = default;

// 1280 × 800 where the screen has room; a smaller screen gets its whole work area less the
// window frame, so the navigation items at the bottom of the side panel stay in sight and
// the frame's title bar and lower edge stay on the screen.
void MainWindow::fitToScreen(const QMargins& frame) {
    const QScreen* shownOn = QGuiApplication::primaryScreen();
    // Without a screen there is no work area, so the window gets the preferred size and the usual
    // minimum.
    if (!shownOn) {
        setMinimumSize(kUsableSize);
        resize(kPreferredSize);
        return;
    }
    const QRect available = shownOn->availableGeometry();
    const QRect fitted = fittedWindowGeometry(available, kPreferredSize, frame);
    // boundedTo keeps the minimum no larger than the fitted window. For example, a fitted 950×600
    // gives a minimum of 950×600 instead of 1000×640, which would not fit on the screen.
    setMinimumSize(kUsableSize.boundedTo(fitted.size()));
    setGeometry(fitted);
}

// The window manager's real frame is known a moment after the window is on the screen; a
// frame larger than allowed for would push the window's lower edge past the work area. A
// window system without frames (offscreen, a kiosk) never reports one, and nothing changes.
void MainWindow::refitToFrame(int looksLeft) {
    // A window with no native handle yet has no frame to read and counts as frameless on this
    // look.
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins{};
    // Null margins may only mean the frame is not reported yet. The look is scheduled again with
    // one look fewer until looksLeft reaches 1.
    if (frame.isNull()) {
        if (looksLeft > 1)
            m_platform.clock->callLater(kFrameSettleMsecs, this,
                                        [this, looksLeft] { refitToFrame(looksLeft - 1); });
        return;
    }
    const QRect area = screen()->availableGeometry();
    // A maximised or full-screen window is left where the window manager put it. Otherwise a frame
    // that sticks out of the work area triggers one refit with the real margins.
    if (!area.contains(frameGeometry()) && !isMaximized() && !isFullScreen())
        fitToScreen(frame);
}

void MainWindow::setProcessEnd(std::function<void(int)> endProcesses) {
    m_endProcesses = std::move(endProcesses);
}

QList<PageFrame*> MainWindow::pages() const {
    // The stack receives the pages in this order in buildContent.
    return {m_start, m_composer, m_chatbotEditor, m_contacts, m_reports, m_sms, m_settings};
}

PageFrame* MainWindow::currentPage() const {
    // Every widget in the stack came from pages(), so the cast always finds a PageFrame.
    return static_cast<PageFrame*>(m_stack->currentWidget());
}

// ---- layout ---------------------------------------------------------------------------

void MainWindow::createSideWindows(SideWindows given) {
    // Side windows given by the caller are kept; only the missing ones are created here, parented
    // to the window.
    m_side = given;
    if (!m_side.modem)
        m_side.modem = new ModemDialog{*m_platform.clock, *m_platform.dialogs, this};
    // Set on a given dialog and a created one alike, so modem actions always go through the guard.
    m_side.modem->setActionRunner(m_guard.runner());
    if (!m_side.attendance)
        m_side.attendance = new AttendanceRequestsWindow{
            m_db, m_engine, *m_platform.clock, *m_platform.dialogs, m_guard.runner(), this};
    // Other desks on a shared database: their changes reload the list, their requests alert.
    auto* watch =
        new AttendanceWatch{m_db, *m_platform.desktop, dataFile("MSN.mp3"), alertClick(), this};
    m_side.attendance->follow(*watch);
    // Starting is guarded: if it throws, the window still comes up, only without the watching.
    m_guard.run(QStringLiteral("acompanhar as solicitações de atendimento"),
                [watch] { watch->start(); });
}

void MainWindow::buildLayout() {
    auto* central = new QWidget{this};
    auto* layout = new QVBoxLayout{central};
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildTopBar());
    layout->addWidget(buildHeader());
    // The side panel keeps its fixed width, and the content takes all the remaining width through
    // stretch factor 1.
    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    body->addWidget(buildSidePanel());
    body->addWidget(buildContent(), 1);
    layout->addLayout(body, 1);
    setCentralWidget(central);
}

// An empty strip of fixed height. Its look comes from the style sheet through the object name.
QWidget* MainWindow::buildTopBar() {
    auto* bar = new QWidget{this};
    bar->setObjectName(QStringLiteral("topBar"));
    bar->setFixedHeight(kTopBarHeight);
    return bar;
}

namespace {

// Creates a label parented to `parent`, with an object name for the style sheet. A non-empty
// family is tried first, then Carlito, then the label's current family.
QLabel* headerLabel(QWidget* parent, const QString& text, const char* name, int pixelSize,
                    bool bold = false, const QString& family = {}) {
    auto* label = new QLabel{text, parent};
    label->setObjectName(QString::fromLatin1(name));
    QFont font = label->font();
    if (!family.isEmpty())
        font.setFamilies({family, QStringLiteral("Carlito"), font.family()});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

// Opens a column with a leading stretch; finish() adds the trailing one, so the widgets added in
// between are centred vertically.
QVBoxLayout* column(QHBoxLayout* row) {
    auto* layout = new QVBoxLayout;
    layout->setSpacing(2);
    layout->addStretch(1);
    row->addLayout(layout);
    return layout;
}

void finish(QVBoxLayout* column) {
    column->addStretch(1);
}

} // namespace

QWidget* MainWindow::buildHeader() {
    auto* header = new QWidget{this};
    header->setObjectName(QStringLiteral("header"));
    header->setAttribute(Qt::WA_StyledBackground);
    header->setFixedHeight(kHeaderHeight);
    auto* row = new QHBoxLayout{header};
    row->setContentsMargins(20, 6, 24, 6);
    row->setSpacing(28);

    auto* logo = new QLabel{header};
    logo->setPixmap(logoPixmap(52));
    row->addWidget(logo);

    const QString calibri = QStringLiteral("Calibri");
    // The time and date show a placeholder until the clock's first tick.
    m_clockTime = headerLabel(header, QStringLiteral("Label1"), "clockTime", 27, true, calibri);
    m_clockDate = headerLabel(header, QStringLiteral("Label1"), "clockDate", 16, false, calibri);
    m_disconnect = new ClickableLabel{QStringLiteral("Clique aqui para desconectar"), header};
    m_disconnect->setObjectName(QStringLiteral("disconnectLink"));
    m_disconnect->setCursor(Qt::PointingHandCursor);
    m_disconnect->setVisible(false);
    // The click runs the window's own disconnectClicked inside the guard, so a failure while
    // logging out is reported instead of escaping the slot.
    connect(m_disconnect, &ClickableLabel::clicked, this, [this] {
        m_guard.run(QStringLiteral("desconectar do WhatsApp Web"), [this] { disconnectClicked(); });
    });
    // Must start as kOffline: abrirContatos and the composer's session test read this text.
    m_connectionState = headerLabel(header, kOffline, "connectionState", 18, true);
    m_chatbotState = headerLabel(header, {}, "chatbotState", 13, true);
    m_chatbotState->setVisible(false);
    m_accountNumber =
        headerLabel(header, QStringLiteral("Falha de conexão. Reconecte."), "accountNumber", 13);
    m_accountNumber->setVisible(false);
    m_engineDate = headerLabel(header, kDesignEngineDate, "engineDate", 12);
    m_botMode = headerLabel(header, QStringLiteral("TIPOBOT"), "botMode", 13, true);

    QVBoxLayout* connection = column(row);
    connection->addWidget(m_connectionState);
    connection->addWidget(m_accountNumber);
    connection->addWidget(m_disconnect);
    finish(connection);
    QVBoxLayout* chatbot = column(row);
    chatbot->addWidget(m_botMode);
    chatbot->addWidget(m_chatbotState);
    chatbot->addWidget(m_engineDate);
    finish(chatbot);
    row->addStretch(1);
    QVBoxLayout* clock = column(row);
    clock->addWidget(m_clockTime, 0, Qt::AlignRight);
    clock->addWidget(m_clockDate, 0, Qt::AlignRight);
    finish(clock);
    return header;
}

QWidget* MainWindow::buildSidePanel() {
    auto* panel = new QWidget{this};
    panel->setObjectName(QStringLiteral("sidePanel"));
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setFixedWidth(kSidePanelWidth);
    auto* layout = new QVBoxLayout{panel};
    layout->setContentsMargins(8, 0, 8, 10);
    layout->setSpacing(6);

    m_sideLogo = new ClickableLabel{panel};
    m_sideLogo->setObjectName(QStringLiteral("sideLogo"));
    // On a short screen the logo gives up height first, so every navigation item stays in
    // sight down to "Configurações".
    m_sideLogo->setMinimumHeight(kSideLogoMinimumHeight);
    m_sideLogo->setMaximumHeight(kSideLogoHeight);
    m_sideLogo->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_sideLogo->setFittedPixmap(logoPixmap(64));
    m_sideLogo->setAlignment(Qt::AlignCenter);
    m_sideLogo->setCursor(Qt::PointingHandCursor);
    m_sideLogo->setToolTip(QStringLiteral("Duplo clique para conectar ao WhatsApp Web"));
    // If the guarded startLogin fails after it has set kConnecting, the text goes back to
    // off-line. Polling and the composer then do not see a login that will never finish.
    connect(m_sideLogo, &ClickableLabel::doubleClicked, this, [this] {
        if (!m_guard.run(QStringLiteral("conectar ao WhatsApp Web"), [this] { startLogin(); }) &&
            m_connectionState->text() == kConnecting)
            m_connectionState->setText(kOffline);
    });
    layout->addWidget(m_sideLogo);

    m_navigation = new CategoryButtons{panel};
    m_navigation->setObjectName(QStringLiteral("navigation"));
    // std::size gives the entry count of each table: eight here and three for the bottom list.
    fillNavigation(m_navigation, kNavigation, std::size(kNavigation));
    layout->addWidget(m_navigation);
    // This stretch pushes the bottom list down to the foot of the panel.
    layout->addStretch(1);
    m_bottomNavigation = new CategoryButtons{panel};
    m_bottomNavigation->setObjectName(QStringLiteral("bottomNavigation"));
    fillNavigation(m_bottomNavigation, kBottomNavigation, std::size(kBottomNavigation));
    layout->addWidget(m_bottomNavigation);
    return panel;
}

// `items` points into one of the static tables, which last for the whole program. The clicked
// index picks both the caption used in the guard's description and the member function to call.
void MainWindow::fillNavigation(CategoryButtons* list, const NavigationItem* items, int count) {
    for (int index = 0; index < count; ++index)
        list->addItem(QString::fromUtf8(items[index].caption), items[index].icon);
    connect(list, &CategoryButtons::itemClicked, this, [this, items](int index) {
        m_guard.run(QStringLiteral("abrir \"%1\"").arg(QString::fromUtf8(items[index].caption)),
                    [this, items, index] { (this->*items[index].action)(); });
    });
}

QWidget* MainWindow::buildContent() {
    m_stack = new QStackedWidget{this};
    m_stack->setObjectName(QStringLiteral("content"));
    m_start = new StartPage{*m_platform.clock, QUrl{m_endpoints.blogUrl}, m_stack};
    // The factory is called for each campaign. With no engine it returns null. Pacing uses the
    // clock passed to setCampaignClock if there is one, else the platform clock. Numbered replies
    // are shared only once the chatbot exists, which is after the first show.
    m_campaignStarter = std::make_unique<WindowCampaigns>(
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
    // Evaluated each time the composer asks. The iPhone flag comes from the phone type loaded on
    // show. The off-line flag comes only from the header text, so both kConnecting and kOnline
    // count as not off-line.
    const auto session = [this] {
        return SessionState{m_tipoAparelho == QStringLiteral("iPhone"),
                            m_connectionState->text() == kOffline};
    };
    m_composer =
        new ComposerPage{m_db, m_platform, m_guard.runner(), *m_campaignStarter, session, m_stack};
    m_chatbotEditor = new ChatbotPage{m_shellSettings, m_guard, m_db, m_platform, m_stack};
    m_contacts = new ContactsPage{m_engine, m_platform, m_guard.runner(), {}, m_stack};
    m_reports = new ReportsPage{m_db, m_platform, m_guard.runner(), m_stack};
    // The SMS page uses the side dialog's modem, which createSideWindows has already ensured
    // exists.
    m_sms = new SmsPage{m_side.modem->modem(), m_platform, m_guard.runner(), m_stack};
    m_settings = new SettingsPage{
        m_db, m_shellSettings, *m_repair, m_guard, *m_platform.dialogs, m_dataRoot, m_stack};
    for (PageFrame* page : pages())
        m_stack->addWidget(page);
    return m_stack;
}

void MainWindow::connectPages() {
    connect(m_chatbotEditor, &ChatbotPage::chatbotStateChanged, this, &MainWindow::setChatbotState);
    // With the exit list on, the chatbot has to be running to honour the exit word.
    connect(m_settings, &SettingsPage::chatbotSwitchRequested, this,
            [this](bool on) { m_chatbotEditor->chatbotSwitch()->setChecked(on); });
    // The header's mode label follows the settings page directly, with no handling in the window.
    connect(m_settings, &SettingsPage::botModeChanged, m_botMode, &QLabel::setText);
    connect(m_composer, &ComposerPage::replyButtonRequested, this, &MainWindow::createChatbotReply);
    // Timers read their settings only at start: the user starts the program again.
    connect(m_settings, &SettingsPage::programEndRequested, this, [this] { m_endProcesses(0); });
    // Activating a modem brings the SMS page forward, as if it had been opened from the
    // navigation.
    connect(m_side.modem, &ModemDialog::activated, this, &MainWindow::showSmsPage);
}

// The engine's events reach the window through the same boundary as its calls.
void MainWindow::connectEngine() {
    // Without an engine no events arrive, and the window runs with its off-line controls.
    if (!m_engine)
        return;
    using E = MainWindowEngine;
    connect(m_engine, &E::OnGetMyNumber, this, &MainWindow::OnGetMyNumber);
    connect(m_engine, &E::OnDisconnectedBrute, this, &MainWindow::OnDisconnectedBrute);
    connect(m_engine, &E::OnWPPMonitorCrash, this, &MainWindow::OnWPPMonitorCrash);
    connect(m_engine, &E::OnErroAndWarning, this, &MainWindow::OnErroAndWarning);
    // hide() does not send a close event, so the window disappears without the close sequence
    // running.
    connect(m_engine, &E::hideRequested, this, &QWidget::hide);
    connect(m_engine, &E::OnGetUnReadMessages, this, &MainWindow::OnGetUnReadMessages);
    connect(m_engine, &E::OnGetIncomingiCall, this, &MainWindow::OnGetIncomingiCall);
    // The contact and group list events go straight to the contacts page, not through the window.
    connect(m_engine, &E::OnGetChatList, m_contacts, &ContactsPage::OnGetChatList);
    connect(m_engine, &E::OnGetAllContactList, m_contacts, &ContactsPage::OnGetAllContactList);
    connect(m_engine, &E::OnGetAllGroupList, m_contacts, &ContactsPage::OnGetAllGroupList);
    connect(m_engine, &E::OnGetAllGroupContacts, m_contacts, &ContactsPage::OnGetAllGroupContacts);
    connect(m_engine, &E::OnGetAllGroupAdmins, m_contacts, &ContactsPage::OnGetAllGroupAdmins);
}

void MainWindow::createTimers() {
    // The clock ticks every second and polling runs every 3 seconds. The notice timer gets its
    // interval only when loadStabilityNotice starts it.
    m_clockTimer = m_platform.clock->createTimer(this);
    m_clockTimer->setInterval(1000);
    connect(m_clockTimer, &Timer::timeout, this, &MainWindow::tickClock);
    m_pollTimer = m_platform.clock->createTimer(this);
    m_pollTimer->setInterval(3000);
    connect(m_pollTimer, &Timer::timeout, this, &MainWindow::pollConnection);
    m_noticeTimer = m_platform.clock->createTimer(this);
    connect(m_noticeTimer, &Timer::timeout, this, &MainWindow::sendStabilityNotice);
    // One tick right away, so the placeholder is replaced before the first second has passed.
    tickClock();
    m_clockTimer->start();
    m_pollTimer->start();
}

// ---- show ------------------------------------------------------------------------------

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // m_shown limits the steps to the first show; showing the window again after hide() reloads
    // nothing.
    if (!m_shown) {
        m_shown = true;
        runShowSteps();
        // After the window manager has framed the window.
        m_platform.clock->callLater(kFrameSettleMsecs, this, [this] { refitToFrame(kFrameLooks); });
    }
}

// Each step stands alone: a step whose read fails shows why and the window stays usable
// with that step's controls as designed.
void MainWindow::runShowSteps() {
    // Not guarded; it only changes the label when a date is found.
    showScriptDate();
    m_guard.run(QStringLiteral("verificar a tabela de modelos de mensagem"),
                [this] { m_repair->modelomsgs(); });
    m_guard.run(QStringLiteral("carregar o aviso de estabilidade"),
                [this] { loadStabilityNotice(); });
    m_guard.run(QStringLiteral("carregar o modo do chatbot"), [this] { loadChatbotMode(); });
    // The default is kept when the guarded read throws, so the conversation settings are set in
    // every case.
    int inactivityMsecs = kDefaultInactivityMsecs;
    m_guard.run(QStringLiteral("carregar o tempo de inatividade do chatbot"),
                [this, &inactivityMsecs] { inactivityMsecs = loadInactivityTime(); });
    // Runs outside the guard and after the inactivity read, because it needs that value. It must
    // come before loadPhoneType, which passes the phone type to the chatbot created here.
    createConversationManager(inactivityMsecs);
    m_guard.run(QStringLiteral("carregar o tipo de telefone"), [this] { loadPhoneType(); });
    showPage(m_start);
    mark(QStringLiteral("Início"));
    m_start->load(QUrl{m_endpoints.blogUrl});
}

void MainWindow::showScriptDate() {
    if (const std::optional<QString> date = readScriptDate(dataFile("js.abr")))
        m_engineDate->setText(QStringLiteral("Atualização motor: ") + *date);
}

void MainWindow::loadStabilityNotice() {
    // When the repair reports Created, the stored notice is not read, and the settings controls
    // keep their designed values.
    if (m_repair->envioestavel() == SelfRepair::Outcome::Created)
        return;
    const std::optional<StabilityNotice> notice = m_shellSettings.stabilityNotice();
    if (!notice)
        return;
    m_settings->noticeActiveBox()->setChecked(notice->ativo);
    // A zero interval means a stopped timer, never a notice sent in a tight loop; without a
    // number the notice has nowhere to go.
    if (notice->ativo && notice->tempoEnvio > 0 && !notice->numEnvia.trimmed().isEmpty())
        m_noticeTimer->start(static_cast<int>(notice->tempoEnvio));
    m_settings->noticeTextMemo()->setPlainText(notice->mensagem);
    m_settings->noticeNumberEdit()->setText(notice->numEnvia);
    // durationText turns the milliseconds into the text that the settings field shows.
    m_settings->noticeIntervalEdit()->setText(durationText(notice->tempoEnvio));
}

void MainWindow::loadChatbotMode() {
    const QString mode = m_shellSettings.configSeeded(
        QStringLiteral("ChatbotTempo"), QStringLiteral("SChatbot"), QStringLiteral("0"));
    // Any stored value other than "0" selects the timed mode; "0" selects the standard mode.
    const bool timed = mode != QStringLiteral("0");
    m_settings->timedChatbotBox()->setChecked(timed);
    m_botMode->setText(timed ? QStringLiteral("BOT temporizador") : QStringLiteral("BOT padrão"));
}

int MainWindow::loadInactivityTime() {
    const QString text =
        m_shellSettings.configSeeded(QStringLiteral("Tempo"), QStringLiteral("STempo"),
                                     QString::number(kDefaultInactivityMsecs));
    bool ok = false;
    // A non-number or a negative value falls back to the default. For example, "abc" or "-5" gives
    // 600000, while "0" is kept.
    int msecs = text.toInt(&ok);
    if (!ok || msecs < 0) {
        qWarning("Tempo de inatividade inválido (%s); usando 10 minutos", qUtf8Printable(text));
        msecs = kDefaultInactivityMsecs;
    }
    m_settings->inactivityTimeEdit()->setText(durationText(msecs));
    return msecs;
}

void MainWindow::createConversationManager(int inactivityMsecs) {
    // Set even without an engine, so the settings exist whatever the engine's state.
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
    // The intake asks these each time, so it follows the editor's switch and the answering desk as
    // they change.
    m_chatbot->intake().setEditorTicked(
        [this] { return m_chatbotEditor->chatbotSwitch()->isChecked(); });
    m_chatbot->intake().setAnswersHere([this] { return m_chatbotEditor->answersHere(); });
    m_chatbot->keywords().setOnAlertClicked(alertClick());
    // From here on, the attendance window uses the same numbered replies as the chatbot.
    m_side.attendance->setNumberedReplies(&m_chatbot->numberedReplies());
}

QString MainWindow::dataFile(const char* name) const {
    return QDir{m_dataRoot}.filePath(QString::fromLatin1(name));
}

void MainWindow::loadPhoneType() {
    m_tipoAparelho = m_shellSettings.config(QStringLiteral("Telefone"));
    // The phone type reaches the chatbot's keywords only when the chatbot was created, that is,
    // when there is an engine.
    if (m_chatbot)
        m_chatbot->keywords().setTipoAparelho(m_tipoAparelho);
}

// ---- navigation ------------------------------------------------------------------------

void MainWindow::showPage(PageFrame* page) {
    m_stack->setCurrentWidget(page);
}

// Marks the navigation item that led to the page now shown.
void MainWindow::mark(const QString& caption) {
    // Each list is searched on its own. With the captions in the two tables, only one list holds a
    // given caption, so the other list gets -1 and shows no current item. With a repeated caption
    // the last match wins.
    for (CategoryButtons* list : {m_navigation, m_bottomNavigation}) {
        int found = -1;
        for (int index = 0; index < list->count(); ++index)
            if (list->caption(index) == caption)
                found = index;
        list->setCurrent(found);
    }
}

void MainWindow::abrirInicio() {
    showPage(m_start);
    mark(QStringLiteral("Início"));
    m_start->load(QUrl{m_endpoints.blogUrl});
}

void MainWindow::abrirEnvioWhatsApp() {
    // When the repair reports Created, the composer is not opened on this click.
    if (m_repair->habilitasaida() == SelfRepair::Outcome::Created)
        return;
    // Campaign recipients must be able to answer with the exit word.
    if (m_shellSettings.exitSwitch(1))
        m_shellSettings.setChatbotOn(true);
    showPage(m_composer);
    mark(QStringLiteral("Envio WhatsApp"));
    m_composer->showFirstTab();
}

void MainWindow::abrirChatBot() {
    // The repair runs before the editor reloads, so the reload reads what the repair has left.
    m_repair->avaliacaoChatbot();
    showPage(m_chatbotEditor);
    mark(QStringLiteral("ChatBot"));
    m_chatbotEditor->showFirstTab();
    m_chatbotEditor->reloadData();
    const bool chatbotOn = m_shellSettings.chatbotOn();
    const bool buttonsOn = m_shellSettings.buttonsOn();
    // With the chatbot off in the settings, the switch is forced off and the state line is left as
    // it was.
    if (!chatbotOn) {
        m_chatbotEditor->chatbotSwitch()->setChecked(false);
        return;
    }
    m_chatbotEditor->chatbotSwitch()->setChecked(true);
    // On a shared database another desk may hold the chatbot: the switch was refused, and
    // this desk does not answer.
    if (!m_chatbotEditor->chatbotSwitch()->isChecked())
        return;
    if (buttonsOn)
        m_chatbotEditor->buttonsSwitch()->setChecked(true);
    // The state line names the buttons function only when both switches held.
    setChatbotState(buttonsOn ? QStringLiteral("ChatBot Ativo - Função botões ativo")
                              : QStringLiteral("ChatBot Ativo"));
}

// The reply buttons of a campaign are answered by the chatbot in its standard mode.
void MainWindow::createChatbotReply() {
    // All the steps run inside the guard. If any of them throws, `ready` is false and the editor's
    // add button is not clicked.
    const bool ready = m_guard.run(QStringLiteral("preparar a resposta do botão"), [this] {
        m_repair->avaliacaoChatbot();
        // May turn the switch on and set the state line from the stored settings, before the mode
        // is forced to standard.
        abrirChatBot();
        m_shellSettings.setConfig(QStringLiteral("ChatbotTempo"), QStringLiteral("0"));
        m_botMode->setText(QStringLiteral("BOT padrão"));
        // The setting is already written; the box's own handler would write it again.
        const QSignalBlocker quiet{m_settings->timedChatbotBox()};
        m_settings->timedChatbotBox()->setChecked(false);
    });
    if (ready)
        m_chatbotEditor->editor()->adicionar()->click();
}

void MainWindow::abrirAgenda() {
    m_platform.dialogs->message(QStringLiteral("Função em desenvolvimento"));
}

void MainWindow::abrirContatos() {
    // Only kOffline blocks; while connecting, the contacts page still opens.
    if (m_connectionState->text() == kOffline) {
        m_platform.dialogs->information(
            QStringLiteral("Você deve conectar previamente ao WhatsApp Web"));
        return;
    }
    showPage(m_contacts);
    mark(QStringLiteral("Contatos"));
    m_contacts->showFirstTab();
}

void MainWindow::abrirRelatorios() {
    showPage(m_reports);
    mark(QStringLiteral("Relatórios"));
}

// Side windows open in the middle of the screen, in front of the main window.
void MainWindow::showSideWindow(QWidget* window) {
    // Only a hidden window is centred, so a window the user moved keeps its place when it is
    // opened again.
    if (!window->isVisible())
        window->move(screen()->availableGeometry().center() - window->rect().center());
    window->show();
    window->raise();
    window->activateWindow();
}

void MainWindow::setCampaignClock(Clock& clock) {
    // Only the pointer is kept; the clock must stay alive while campaigns use it.
    m_campaignClock = &clock;
    m_sms->setPacingClock(clock);
}

void MainWindow::abrirSMS() {
    showSideWindow(m_side.modem);
    showSmsPage();
}

// The SMS page as it is opened and after a modem is activated; a campaign under way keeps
// its progress.
void MainWindow::showSmsPage() {
    showPage(m_sms);
    mark(QStringLiteral("SMS"));
    m_sms->showAsOpened();
}

void MainWindow::abrirSolicitacoes() {
    openAttendanceList();
}

void MainWindow::openAttendanceList() {
    // Reloaded before showing, so the list is current whether the window was hidden or already
    // open.
    m_side.attendance->reopenOpenRequests();
    showSideWindow(m_side.attendance);
}

void MainWindow::abrirTreinamento() {
    showPage(m_start);
    mark(QStringLiteral("Treinamento"));
    m_start->load(QUrl{m_endpoints.manualUrl});
}

// Without a support account configured there is nobody to send to: the user is told so
// instead of a request going to a number nobody chose.
void MainWindow::solicitarSuporte() {
    if (m_endpoints.supportNumber.isEmpty()) {
        m_platform.dialogs->information(
            QStringLiteral("Nenhum número de suporte foi configurado nesta instalação, por isso "
                           "não é possível solicitar atendimento pelo WhatsApp."));
        return;
    }
    if (!m_platform.dialogs->confirm(QStringLiteral(
            "Nosso horário de atendimento é das 9h às 18h. Deseja solicitar um atendimento?")))
        return;
    if (!m_engine || !m_engine->TestConnect())
        return;
    m_engine->setFormQrCodeShowing(true);
    // The support number followed by @c.us is the chat id that the engine is given.
    m_engine->SendTextMessageEx(m_endpoints.supportNumber + QStringLiteral("@c.us"),
                                QStringLiteral("Já sou cliente"), ButtonOptions::plainText, {});
}

void MainWindow::abrirConfiguracoes() {
    // When the settings fail to load, the current page stays.
    if (!m_settings->load())
        return;
    showPage(m_settings);
    mark(QStringLiteral("Configurações"));
}

// ---- session ---------------------------------------------------------------------------

void MainWindow::tickClock() {
    const QDateTime now = m_platform.clock->now();
    m_clockTime->setText(now.toString(QStringLiteral("hh:mm")));
    m_clockDate->setText(now.toString(QStringLiteral("dd/MM/yyyy")));
}

void MainWindow::pollConnection() {
    // Runs every 3 seconds through the guard, so an engine error in the test is reported without
    // stopping the timer's slot.
    m_guard.run(QStringLiteral("verificar a conexão com o WhatsApp Web"),
                [this] { showConnectionState(); });
}

void MainWindow::showConnectionState() {
    if (!m_engine)
        return;
    if (!m_engine->TestConnect()) {
        // A login that ended without a session (the login page closed, a failed start)
        // goes back to off-line; otherwise nothing changes until the session is ready.
        if (m_connectionState->text() == kConnecting && !m_engine->Connecting())
            m_connectionState->setText(kOffline);
        return;
    }
    // Each successful poll sets the text again and asks the engine for the battery status.
    m_connectionState->setText(kOnline);
    m_engine->GetBatteryStatus();
    m_disconnect->setVisible(true);
    m_accountNumber->setVisible(true);
}

void MainWindow::sendStabilityNotice() {
    if (!m_engine)
        return;
    // The notice is read again at every tick, so changes to its text and number apply at the next
    // send without a restart.
    m_guard.run(QStringLiteral("enviar o aviso de estabilidade"), [this] {
        const std::optional<StabilityNotice> notice = m_shellSettings.stabilityNotice();
        if (!notice)
            return;
        // The message "Ok" is sent as "Ok " followed by the current date and time in dd/MM/yyyy
        // hh:mm form.
        const QString text = notice->mensagem + QLatin1Char(' ') +
                             m_platform.clock->now().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
        m_engine->SendTextMessageEx(notice->numEnvia.trimmed() + QStringLiteral("@c.us"), text,
                                    ButtonOptions::plainText, {});
    });
}

void MainWindow::startLogin() {
    if (!m_engine) {
        m_platform.dialogs->information(
            QStringLiteral("A conexão com o WhatsApp Web ainda não está disponível nesta versão."));
        return;
    }
    // The browser takes a moment to start: the header says so before the work begins.
    if (m_connectionState->text() == kOffline) {
        m_connectionState->setText(kConnecting);
        m_connectionState->repaint();
    }
    // When Auth(false) returns false, the engine is switched to the HTTP QR code and its QR form
    // is started.
    if (!m_engine->Auth(false)) {
        m_engine->useHttpQrCode();
        m_engine->FormQrCodeStart(true);
    }
    if (!m_engine->FormQrCodeShowing())
        m_engine->setFormQrCodeShowing(true);
    // The HTTP QR code is started only when the engine reports a connection.
    if (m_engine->TestConnect())
        m_engine->StartQrCodeHttp(true);
}

void MainWindow::disconnectClicked() {
    // When Auth(true) returns false, nothing changes, the header included.
    if (!m_engine || !m_engine->Auth(true))
        return;
    m_engine->Logout();
    m_engine->Disconnect();
    // Hides the session's lines and sets kOffline, so the next poll, contacts and the composer see
    // the window as off-line.
    showOffline();
}

void MainWindow::showOffline() {
    m_chatbotState->setVisible(false);
    m_accountNumber->setVisible(false);
    m_connectionState->setText(kOffline);
    m_disconnect->setVisible(false);
}

void MainWindow::setChatbotState(const QString& text) {
    m_chatbotState->setText(text);
    m_chatbotState->setVisible(!text.isEmpty());
}

void MainWindow::showAttendanceAlert(const QString& caption, const QString& text) {
    m_platform.desktop->showAlert(caption, text, alertClick());
}

// An alert may be clicked while the program closes, after the window is gone.
std::function<void()> MainWindow::alertClick() {
    // The QPointer becomes null when the window is destroyed, so a late click is ignored.
    return [window = QPointer<MainWindow>{this}] {
        if (window)
            window->m_guard.run(QStringLiteral("abrir as solicitações de atendimento"),
                                [&window] { window->openAttendanceList(); });
    };
}

// The account in use is the engine's last step of a start: the session runs from here.
void MainWindow::OnGetMyNumber() {
    if (m_engine)
        m_accountNumber->setText(QStringLiteral("Número em uso: ") + m_engine->MyNumber());
    // The start page is told the session started only once the account number has arrived.
    m_start->sessionStarted();
}

void MainWindow::OnDisconnectedBrute() {
    m_platform.dialogs->message(QStringLiteral("Conexão foi finalizada pelo celular"));
    showOffline();
}

void MainWindow::OnWPPMonitorCrash(bool mainLoaded, bool authenticated, bool monitorJsCrash) {
    // A reboot is requested when the monitor script crashed, the main page is not loaded or the
    // session is not authenticated; when all three are fine, nothing happens.
    if (m_engine && (monitorJsCrash || !mainLoaded || !authenticated))
        m_engine->RebootWPP();
}

void MainWindow::OnGetUnReadMessages(TChatList* Chats) {
    // Events that arrive before the chatbot exists, or with a null list, are dropped.
    if (m_chatbot && Chats)
        m_chatbot->intake().OnGetUnReadMessages(*Chats);
}

void MainWindow::OnGetIncomingiCall(TIncomingiCall* IncomingiCall) {
    if (m_chatbot && IncomingiCall)
        m_chatbot->intake().OnGetIncomingiCall(*IncomingiCall);
}

TBotManager* MainWindow::Gestor() const {
    // Null until the chatbot exists, that is, before the first show or when there is no engine.
    return m_chatbot ? &m_chatbot->Gestor() : nullptr;
}

void MainWindow::OnErroAndWarning(const QString& error, const QString& info) {
    // Every error is logged, with the info in brackets when there is any, before deciding whether
    // a box is shown.
    qWarning("Motor do WhatsApp: %s%s", qUtf8Printable(error),
             qUtf8Printable(info.isEmpty() ? QString{} : QStringLiteral(" (") + info + u')'));
    // A campaign's own refusals go to its row's status; a box would stop it until answered.
    if (m_engine && m_engine->callerReportsRefusals())
        return;
    // The error box is shown through m_errorBoxes instead of directly through the dialogs.
    m_errorBoxes.show(error);
}

// ---- close -----------------------------------------------------------------------------

void MainWindow::closeEvent(QCloseEvent* event) {
    // Always accepted. A second close returns at once, so the sequence runs only one time.
    event->accept();
    if (m_closing)
        return;
    m_closing = true;
    runCloseSequence();
}

void MainWindow::runCloseSequence() {
    // Every start begins with the chatbot off; a database failure here must not keep the
    // program from ending, so it is only logged. On a shared database the switch is the
    // answering desk's: another desk leaving must not stop it.
    try {
        // Without an editor the switch is turned off in every case.
        if (!m_chatbotEditor || m_chatbotEditor->answersHere())
            m_shellSettings.setChatbotOn(false);
    } catch (const DatabaseError& error) {
        qWarning("Não foi possível desligar o chatbot: %s", qUtf8Printable(error.message()));
    }
    if (m_engine)
        m_engine->ShutDown(true);
    // The timers stop after the engine has been told to shut down, so no poll or notice runs
    // against it afterwards.
    m_clockTimer->stop();
    m_pollTimer->stop();
    m_noticeTimer->stop();
    m_platform.clock->waitResponsive(kCloseWaitMsecs);
    // The next start fetches the script library again.
    QFile::remove(dataFile("js.abr"));
    // The default ends every process with code 0; a function passed to setProcessEnd decides
    // instead.
    m_endProcesses(0);
}

} // namespace tulipax
