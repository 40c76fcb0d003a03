/*
 * Builds and runs the program's main window: a top bar, a header of status labels, a side panel
 * with two navigation lists, and a stack of pages, and it wires the engine's events, three timers
 * and the chatbot to them. The constructor lays out the widgets and starts the clock and poll
 * timers. The first show then runs the loading steps, each under m_guard so that a failure shows a
 * message instead of ending the program, creates the chatbot, and later refits the window to the
 * real window frame. The connection state is the text of header label 7, which several methods
 * compare against the three fixed texts. Closing turns the chatbot off, shuts the engine down,
 * stops the timers, deletes the script file and ends the processes.
 */
#include "app/TForm1.h"

#include "app/CategoryButtons.h"
#include "app/ClickableLabel.h"
#include "app/DurationText.h"
#include "app/FormAtivaSMS.h"
#include "app/FrameChatBot.h"
#include "app/FrameContatos.h"
#include "app/FrameEnvioMensagem.h"
#include "app/FrameInicio.h"
#include "app/FrameRelatorios.h"
#include "app/FrameSMS.h"
#include "app/MainWindowEngine.h"
#include "app/NavigationIcons.h"
#include "app/ScriptDate.h"
#include "app/WindowCampaigns.h"
#include "app/WindowStyle.h"
#include "app/settings/TFrame1.h"
#include "attendance/widgets/TForm10.h"
#include "campaigns/CampaignLauncher.h"
#include "chatbot/ButtonOptions.h"
#include "chatbot/Chatbot.h"
#include "chatbot/ChatbotIntake.h"
#include "chatbot/ConversationFlow.h"
#include "chatbot/KeywordEngine.h"
#include "chatbot/editor/ChatbotEditorPanel.h"
#include "data/Database.h"
#include "data/SelfRepair.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/ProcessTerminator.h"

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

// These exact texts in label 7 are the connection state: the contacts page, the session's off-line
// flag, the login start and the poll all compare against them, so each one must stay distinct.
const QString kOffline = QStringLiteral("Você está off-line");
const QString kOnline = QStringLiteral("Você está conectado!");
const QString kConnecting = QStringLiteral("Conectando…");
const QString kDesignEngineDate = QStringLiteral("Data motor: 21/10/1986");
// This is the size of m_labels. label(n) is 1-based, so label(11) is index 10; indices 2 to 4 are
// never assigned in buildHeader and stay null.
constexpr int kLabelCount = 11;
constexpr int kTopBarHeight = 27;
constexpr int kHeaderHeight = 80;
constexpr int kSidePanelWidth = 260;
constexpr int kSideLogoHeight = 92;
constexpr int kSideLogoMinimumHeight = 40;
// Room for the title bar and borders that the window manager draws around the window,
// which are not known before the window is first mapped.
constexpr QMargins kFrameAllowance{4, 32, 4, 8};
// This is the size wanted when the work area has room for it and the frame allowance.
constexpr QSize kPreferredSize{1280, 800};
// The pages stay usable down to this size; a smaller work area still gets a window that fits.
constexpr QSize kUsableSize{1000, 640};
// This time is passed to waitResponsive during the close sequence.
constexpr int kCloseWaitMsecs = 2000;
// How often, and how many times, the window looks for the frame the window manager gave it.
constexpr int kFrameSettleMsecs = 300;
// The first look happens 300 ms after the first show, and each retry waits another 300 ms, so the
// window stops looking about 3 seconds after it is first shown.
constexpr int kFrameLooks = 10;
// 600000 ms is 10 minutes. It is the seeded value for the stored inactivity time and the fallback
// when the stored text is not a usable number.
constexpr int kDefaultInactivityMsecs = 600000;

} // namespace

// One navigation entry: the caption, which is shown in the list and also matched by mark(); the
// icon; and the member function that runs when the item is clicked.
struct TForm1::NavigationItem {
    const char* caption;
    NavigationIcon icon;
    void (TForm1::*action)();
};

// The entry order is the item order in the upper list, and the index from itemClicked indexes this
// array. Each caption must equal the text the action passes to mark(), or no item is marked.
const TForm1::NavigationItem TForm1::kNavigation[] = {
    {"Início", NavigationIcon::Home, &TForm1::abrirInicio},
    {"Envio WhatsApp", NavigationIcon::Send, &TForm1::abrirEnvioWhatsApp},
    {"ChatBot", NavigationIcon::Chatbot, &TForm1::abrirChatBot},
    {"Agenda", NavigationIcon::Calendar, &TForm1::abrirAgenda},
    {"Contatos", NavigationIcon::Contacts, &TForm1::abrirContatos},
    {"Relatórios", NavigationIcon::Reports, &TForm1::abrirRelatorios},
    {"SMS", NavigationIcon::Sms, &TForm1::abrirSMS},
    {"Ver solicitações de atendimento", NavigationIcon::Attendance, &TForm1::abrirSolicitacoes},
};

// These items go in the lower list, which sits under the stretch at the bottom of the side panel.
const TForm1::NavigationItem TForm1::kBottomNavigation[] = {
    {"Treinamento", NavigationIcon::Training, &TForm1::abrirTreinamento},
    {"Suporte", NavigationIcon::Support, &TForm1::solicitarSuporte},
    {"Configurações", NavigationIcon::Settings, &TForm1::abrirConfiguracoes},
};

// The order of steps matters. Side windows come first because buildContent uses m_side.modem. The
// layout comes before connectPages and connectEngine, which connect to the pages. The timers come
// last because tickClock writes labels 1 and 2. platform.dialogs must be non-null, since it is
// dereferenced here.
TForm1::TForm1(PlatformServices platform, Database& db, AppEndpoints endpoints, QString dataRoot,
               MainWindowEngine* engine, SideWindows sideWindows, QWidget* parent)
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
    setObjectName(QStringLiteral("Form1"));
    createSideWindows(sideWindows);
    buildLayout();
    connectPages();
    connectEngine();
    createTimers();
    setStyleSheet(mainWindowStyleSheet());
    // The first fit uses an assumed frame. refitToFrame may fit again with the real frame once the
    // window has been shown.
    fitToScreen(kFrameAllowance);
}

TForm1::~TForm1() = default;

// 1280 × 800 where the screen has room; a smaller screen gets its whole work area less the
// window frame, so the navigation items at the bottom of the side panel stay in sight and
// the frame's title bar and lower edge stay on the screen.
void TForm1::fitToScreen(const QMargins& frame) {
    // When no primary screen exists, there is no work area to fit into, so the preferred size and
    // the full usable minimum are used as they are.
    const QScreen* shownOn = QGuiApplication::primaryScreen();
    if (!shownOn) {
        setMinimumSize(kUsableSize);
        resize(kPreferredSize);
        return;
    }
    const QRect available = shownOn->availableGeometry();
    const QRect fitted = fittedWindowGeometry(available, kPreferredSize, frame);
    // boundedTo takes the smaller value of each dimension. For example, a fitted size of 1016×560
    // gives a minimum of 1000×560, so the window can still be as small as the area it was fitted
    // to.
    setMinimumSize(kUsableSize.boundedTo(fitted.size()));
    setGeometry(fitted);
}

// The window manager's real frame is known a moment after the window is on the screen; a
// frame larger than allowed for would push the window's lower edge past the work area. A
// window system without frames (offscreen, a kiosk) never reports one, and nothing changes.
void TForm1::refitToFrame(int looksLeft) {
    // Before the native window exists windowHandle() is null, which is treated the same as a
    // window system that reports no frame.
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins{};
    if (frame.isNull()) {
        // looksLeft counts this look too: with 1 left, no further retry is scheduled.
        if (looksLeft > 1)
            m_platform.clock->callLater(kFrameSettleMsecs, this,
                                        [this, looksLeft] { refitToFrame(looksLeft - 1); });
        return;
    }
    const QRect area = screen()->availableGeometry();
    // The window is refitted only when its frame spills past the work area. A maximized or
    // full-screen window is left to the window manager.
    if (!area.contains(frameGeometry()) && !isMaximized() && !isFullScreen())
        fitToScreen(frame);
}

void TForm1::setProcessEnd(std::function<void(int)> endProcesses) {
    // The function replaces the default, which calls ProcessTerminator::endAll. Both the close
    // sequence and the settings page's program-end request call it with exit code 0.
    m_endProcesses = std::move(endProcesses);
}

QLabel* TForm1::label(int number) const {
    // QList::value returns null for an index out of range, so label(0) or label(12) gives null
    // rather than reading past the list.
    return m_labels.value(number - 1);
}

QList<PageFrame*> TForm1::pages() const {
    // This order is also the order in which buildContent adds the pages to the stack.
    return {m_start, m_composer, m_chatbotEditor, m_contacts, m_reports, m_sms, m_settings};
}

PageFrame* TForm1::currentPage() const {
    // The cast holds because buildContent adds only the widgets from pages() to the stack.
    return static_cast<PageFrame*>(m_stack->currentWidget());
}

// ---- layout ---------------------------------------------------------------------------

void TForm1::createSideWindows(SideWindows given) {
    // Windows passed in are kept as they are, and only the missing ones are created with this
    // window as parent. The modem window always gets the guard's runner, even when it was passed
    // in.
    m_side = given;
    if (!m_side.modem)
        m_side.modem = new TFormAtivaSMS{*m_platform.clock, *m_platform.dialogs, this};
    m_side.modem->setActionRunner(m_guard.runner());
    if (!m_side.attendance)
        m_side.attendance = new TForm10{
            m_db, m_engine, *m_platform.clock, *m_platform.dialogs, m_guard.runner(), this};
}

void TForm1::buildLayout() {
    auto* central = new QWidget{this};
    auto* layout = new QVBoxLayout{central};
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildTopBar());
    layout->addWidget(buildHeader());
    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    body->addWidget(buildSidePanel());
    body->addWidget(buildContent(), 1);
    layout->addLayout(body, 1);
    setCentralWidget(central);
}

QWidget* TForm1::buildTopBar() {
    auto* bar = new QWidget{this};
    bar->setObjectName(QStringLiteral("topBar"));
    bar->setFixedHeight(kTopBarHeight);
    auto* layout = new QHBoxLayout{bar};
    layout->setContentsMargins(8, 0, 8, 0);
    m_openChats = new QPushButton{QStringLiteral("Abrir conversas"), bar};
    // The button is created hidden, and nothing in this window shows it.
    m_openChats->setVisible(false);
    layout->addWidget(m_openChats);
    layout->addStretch(1);
    return bar;
}

namespace {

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

// The stretch placed above the widgets pairs with the stretch that finish() adds below them, which
// centres the column vertically. Each column() call must be followed by finish().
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

QWidget* TForm1::buildHeader() {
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

    // resize fills the list with nulls. The object names "LabelN" sit at index N−1, matching what
    // label(N) reads.
    m_labels.resize(kLabelCount);
    const QString calibri = QStringLiteral("Calibri");
    m_labels[0] = headerLabel(header, QStringLiteral("Label1"), "Label1", 27, true, calibri);
    m_labels[1] = headerLabel(header, QStringLiteral("Label1"), "Label2", 16, false, calibri);
    // Label 6 stays hidden until showConnectionState finds a live connection, and showOffline
    // hides it again.
    auto* disconnect = new ClickableLabel{QStringLiteral("Clique aqui para desconectar"), header};
    disconnect->setObjectName(QStringLiteral("Label6"));
    disconnect->setCursor(Qt::PointingHandCursor);
    disconnect->setVisible(false);
    connect(disconnect, &ClickableLabel::clicked, this, [this] {
        m_guard.run(QStringLiteral("desconectar do WhatsApp Web"), [this] { disconnectClicked(); });
    });
    m_labels[5] = disconnect;
    // The window starts in the off-line state.
    m_labels[6] = headerLabel(header, kOffline, "Label7", 18, true);
    // Label 8 shows the chatbot state. setChatbotState shows it only when the text is not empty.
    m_labels[7] = headerLabel(header, {}, "Label8", 13, true);
    m_labels[7]->setVisible(false);
    // Label 9 is shown when the connection comes up. OnGetMyNumber replaces its text with the
    // account in use.
    m_labels[8] = headerLabel(header, QStringLiteral("Falha de conexão. Reconecte."), "Label9", 13);
    m_labels[8]->setVisible(false);
    // showScriptDate replaces this text when the script file's date can be read.
    m_labels[9] = headerLabel(header, kDesignEngineDate, "Label10", 12);
    // Label 11 shows the bot mode. loadChatbotMode, createChatbotReply and the settings page's
    // botModeChanged write to it.
    m_labels[10] = headerLabel(header, QStringLiteral("TIPOBOT"), "Label11", 13, true);

    // The header reads, from left to right: logo, connection column, chatbot column, a stretch,
    // and the clock column pushed to the right edge.
    QVBoxLayout* connection = column(row);
    connection->addWidget(m_labels[6]);
    connection->addWidget(m_labels[8]);
    connection->addWidget(m_labels[5]);
    finish(connection);
    QVBoxLayout* chatbot = column(row);
    chatbot->addWidget(m_labels[10]);
    chatbot->addWidget(m_labels[7]);
    chatbot->addWidget(m_labels[9]);
    finish(chatbot);
    row->addStretch(1);
    QVBoxLayout* clock = column(row);
    clock->addWidget(m_labels[0], 0, Qt::AlignRight);
    clock->addWidget(m_labels[1], 0, Qt::AlignRight);
    finish(clock);
    return header;
}

QWidget* TForm1::buildSidePanel() {
    auto* panel = new QWidget{this};
    panel->setObjectName(QStringLiteral("sidePanel"));
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setFixedWidth(kSidePanelWidth);
    auto* layout = new QVBoxLayout{panel};
    layout->setContentsMargins(8, 0, 8, 10);
    layout->setSpacing(6);

    m_sideLogo = new ClickableLabel{panel};
    m_sideLogo->setObjectName(QStringLiteral("Image3"));
    // On a short screen the logo gives up height first, so every navigation item stays in
    // sight down to "Configurações".
    m_sideLogo->setMinimumHeight(kSideLogoMinimumHeight);
    m_sideLogo->setMaximumHeight(kSideLogoHeight);
    m_sideLogo->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_sideLogo->setFittedPixmap(logoPixmap(64));
    m_sideLogo->setAlignment(Qt::AlignCenter);
    m_sideLogo->setCursor(Qt::PointingHandCursor);
    m_sideLogo->setToolTip(QStringLiteral("Duplo clique para conectar ao WhatsApp Web"));
    // When the guarded login fails after startLogin has already set "Conectando…", the header goes
    // back to off-line so it does not stay stuck on connecting.
    connect(m_sideLogo, &ClickableLabel::doubleClicked, this, [this] {
        if (!m_guard.run(QStringLiteral("conectar ao WhatsApp Web"), [this] { startLogin(); }) &&
            label(7)->text() == kConnecting)
            label(7)->setText(kOffline);
    });
    layout->addWidget(m_sideLogo);

    m_navigation = new CategoryButtons{panel};
    m_navigation->setObjectName(QStringLiteral("CategoryButtons1"));
    // std::size gives the count of entries in the static array, so adding an entry to the table is
    // enough to add it to the list.
    fillNavigation(m_navigation, kNavigation, std::size(kNavigation));
    layout->addWidget(m_navigation);
    layout->addStretch(1);
    m_bottomNavigation = new CategoryButtons{panel};
    m_bottomNavigation->setObjectName(QStringLiteral("CategoryButtons2"));
    fillNavigation(m_bottomNavigation, kBottomNavigation, std::size(kBottomNavigation));
    layout->addWidget(m_bottomNavigation);
    return panel;
}

// The lambda keeps the table pointer, which stays valid because both tables are static arrays.
void TForm1::fillNavigation(CategoryButtons* list, const NavigationItem* items, int count) {
    for (int index = 0; index < count; ++index)
        list->addItem(QString::fromUtf8(items[index].caption), items[index].icon);
    connect(list, &CategoryButtons::itemClicked, this, [this, items](int index) {
        // The caption names the action in the guard's failure message, for example `abrir
        // "Contatos"`.
        m_guard.run(QStringLiteral("abrir \"%1\"").arg(QString::fromUtf8(items[index].caption)),
                    [this, items, index] { (this->*items[index].action)(); });
    });
}

QWidget* TForm1::buildContent() {
    m_stack = new QStackedWidget{this};
    m_stack->setObjectName(QStringLiteral("content"));
    m_start = new TFrame5{*m_platform.clock, QUrl{m_endpoints.blogUrl}, m_stack};
    // The factory returns null without an engine. Otherwise it builds a launcher paced by
    // m_campaignClock when setCampaignClock supplied one, or by the platform clock when it did
    // not, and gives it the chatbot's numbered replies once the chatbot exists.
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
    // The state is read again on every call, so the composer sees the current phone type and
    // connection label, not the values at construction.
    const auto session = [this] {
        return SessionState{m_tipoAparelho == QStringLiteral("iPhone"),
                            label(7)->text() == kOffline};
    };
    m_composer = new FrameEnvioMensagem{m_db,    m_platform, m_guard.runner(), *m_campaignStarter,
                                        session, m_stack};
    m_chatbotEditor = new TFrame10{m_shellSettings, m_guard, m_db, m_platform, m_stack};
    m_contacts = new TFrame4{m_engine, m_platform, m_guard.runner(), {}, m_stack};
    m_reports = new TFrame2{m_db, m_platform, m_guard.runner(), m_stack};
    // This step needs m_side.modem, which createSideWindows has already set.
    m_sms = new TFrame9{m_side.modem->modem(), m_platform, m_guard.runner(), m_stack};
    m_settings =
        new TFrame1{m_db, m_shellSettings, *m_repair, m_guard, *m_platform.dialogs, m_stack};
    for (PageFrame* page : pages())
        m_stack->addWidget(page);
    return m_stack;
}

void TForm1::connectPages() {
    // The chatbot editor reports its state into header label 8.
    connect(m_chatbotEditor, &TFrame10::chatbotStateChanged, this, &TForm1::setChatbotState);
    // With the exit list on, the chatbot has to be running to honour the exit word.
    connect(m_settings, &TFrame1::chatbotSwitchRequested, this,
            [this](bool on) { m_chatbotEditor->CheckBox1()->setChecked(on); });
    // The bot mode text chosen on the settings page goes straight into label 11.
    connect(m_settings, &TFrame1::botModeChanged, label(11), &QLabel::setText);
    connect(m_composer, &FrameEnvioMensagem::replyButtonRequested, this,
            &TForm1::createChatbotReply);
    // Timers read their settings only at start: the user starts the program again.
    connect(m_settings, &TFrame1::programEndRequested, this, [this] { m_endProcesses(0); });
    // Activating a modem brings up the SMS page, just as opening it from the menu does.
    connect(m_side.modem, &TFormAtivaSMS::activated, this, &TForm1::showSmsPage);
}

// The engine's events reach the window through the same boundary as its calls.
void TForm1::connectEngine() {
    // Without an engine no events arrive, and the pages keep whatever they show at construction.
    if (!m_engine)
        return;
    using E = MainWindowEngine;
    connect(m_engine, &E::OnGetMyNumber, this, &TForm1::OnGetMyNumber);
    connect(m_engine, &E::OnDisconnectedBrute, this, &TForm1::OnDisconnectedBrute);
    connect(m_engine, &E::OnWPPMonitorCrash, this, &TForm1::OnWPPMonitorCrash);
    connect(m_engine, &E::OnGetBatteryLevel, this, &TForm1::OnGetBatteryLevel);
    connect(m_engine, &E::OnErroAndWarning, this, &TForm1::OnErroAndWarning);
    connect(m_engine, &E::hideRequested, this, &QWidget::hide);
    connect(m_engine, &E::OnGetUnReadMessages, this, &TForm1::OnGetUnReadMessages);
    connect(m_engine, &E::OnGetIncomingiCall, this, &TForm1::OnGetIncomingiCall);
    // The chat, contact and group lists go straight to the contacts page and do not pass through
    // this window.
    connect(m_engine, &E::OnGetChatList, m_contacts, &TFrame4::OnGetChatList);
    connect(m_engine, &E::OnGetAllContactList, m_contacts, &TFrame4::OnGetAllContactList);
    connect(m_engine, &E::OnGetAllGroupList, m_contacts, &TFrame4::OnGetAllGroupList);
    connect(m_engine, &E::OnGetAllGroupContacts, m_contacts, &TFrame4::OnGetAllGroupContacts);
    connect(m_engine, &E::OnGetAllGroupAdmins, m_contacts, &TFrame4::OnGetAllGroupAdmins);
}

void TForm1::createTimers() {
    // The clock ticks every second and the poll runs every 3 seconds. The notice timer has no
    // interval here; loadStabilityNotice starts it with the stored interval.
    m_clockTimer = m_platform.clock->createTimer(this);
    m_clockTimer->setInterval(1000);
    connect(m_clockTimer, &Timer::timeout, this, &TForm1::tickClock);
    m_pollTimer = m_platform.clock->createTimer(this);
    m_pollTimer->setInterval(3000);
    connect(m_pollTimer, &Timer::timeout, this, &TForm1::pollConnection);
    m_noticeTimer = m_platform.clock->createTimer(this);
    connect(m_noticeTimer, &Timer::timeout, this, &TForm1::sendStabilityNotice);
    // tickClock runs once at once, so the time shows before the first timer tick.
    tickClock();
    m_clockTimer->start();
    m_pollTimer->start();
}

// ---- show ------------------------------------------------------------------------------

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // showEvent fires on every show, including after the engine's hideRequested hides the window.
    // m_shown limits the loading steps and the frame refit to the first show.
    if (!m_shown) {
        m_shown = true;
        runShowSteps();
        // After the window manager has framed the window.
        m_platform.clock->callLater(kFrameSettleMsecs, this, [this] { refitToFrame(kFrameLooks); });
    }
}

// Each step stands alone: a step whose read fails shows why and the window stays usable
// with that step's controls as designed.
void TForm1::runShowSteps() {
    showScriptDate();
    m_guard.run(QStringLiteral("verificar a tabela de modelos de mensagem"),
                [this] { m_repair->modelomsgs(); });
    m_guard.run(QStringLiteral("carregar o aviso de estabilidade"),
                [this] { loadStabilityNotice(); });
    m_guard.run(QStringLiteral("carregar o modo do chatbot"), [this] { loadChatbotMode(); });
    // The default stays when the guarded read fails, so the conversation manager is still created
    // with 10 minutes.
    int inactivityMsecs = kDefaultInactivityMsecs;
    m_guard.run(QStringLiteral("carregar o tempo de inatividade do chatbot"),
                [this, &inactivityMsecs] { inactivityMsecs = loadInactivityTime(); });
    // This runs outside the guard and before loadPhoneType, which passes the phone type to the
    // chatbot only if the chatbot already exists.
    createConversationManager(inactivityMsecs);
    m_guard.run(QStringLiteral("carregar o tipo de telefone"), [this] { loadPhoneType(); });
    showPage(m_start);
    mark(QStringLiteral("Início"));
    m_start->load(QUrl{m_endpoints.blogUrl});
}

void TForm1::showScriptDate() {
    // When the date cannot be read, label 10 keeps its built-in text.
    if (const std::optional<QString> date = readScriptDate(dataFile("js.abr")))
        label(10)->setText(QStringLiteral("Atualização motor: ") + *date);
}

void TForm1::loadStabilityNotice() {
    // When the repair step reports Created, the settings controls and the timer are left as they
    // were built.
    if (m_repair->envioestavel() == SelfRepair::Outcome::Created)
        return;
    const std::optional<StabilityNotice> notice = m_shellSettings.stabilityNotice();
    if (!notice)
        return;
    m_settings->CheckBox9()->setChecked(notice->ativo);
    // A zero interval means a stopped timer, never a notice sent in a tight loop; without a
    // number the notice has nowhere to go.
    if (notice->ativo && notice->tempoEnvio > 0 && !notice->numEnvia.trimmed().isEmpty())
        m_noticeTimer->start(static_cast<int>(notice->tempoEnvio));
    m_settings->Memo10()->setPlainText(notice->mensagem);
    m_settings->Edit6()->setText(notice->numEnvia);
    m_settings->cxTimeEdit5()->setText(durationText(notice->tempoEnvio));
}

void TForm1::loadChatbotMode() {
    // Only the exact text "0" means standard mode. Any other stored value, such as "1", ticks the
    // timer box and shows "BOT temporizador".
    const QString mode = m_shellSettings.configSeeded(
        QStringLiteral("ChatbotTempo"), QStringLiteral("SChatbot"), QStringLiteral("0"));
    const bool timed = mode != QStringLiteral("0");
    m_settings->CheckBox8()->setChecked(timed);
    label(11)->setText(timed ? QStringLiteral("BOT temporizador") : QStringLiteral("BOT padrão"));
}

int TForm1::loadInactivityTime() {
    const QString text =
        m_shellSettings.configSeeded(QStringLiteral("Tempo"), QStringLiteral("STempo"),
                                     QString::number(kDefaultInactivityMsecs));
    bool ok = false;
    // A stored value of "90000" is used as 90000 ms, and "0" is accepted. Text such as "abc" or
    // "-5" logs a warning and falls back to 600000.
    int msecs = text.toInt(&ok);
    if (!ok || msecs < 0) {
        qWarning("Tempo de inatividade inválido (%s); usando 10 minutos", qUtf8Printable(text));
        msecs = kDefaultInactivityMsecs;
    }
    m_settings->cxTimeEdit4()->setText(durationText(msecs));
    return msecs;
}

void TForm1::createConversationManager(int inactivityMsecs) {
    // m_gestor is filled even without an engine. The Chatbot itself is built only when there is an
    // engine to talk to.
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
    // The intake asks the editor's box every time it needs to know, so ticking or unticking
    // CheckBox1 takes effect at once.
    m_chatbot->intake().setEditorTicked(
        [this] { return m_chatbotEditor->CheckBox1()->isChecked(); });
    m_chatbot->keywords().setOnAlertClicked(alertClick());
    // The attendance window exists here because createSideWindows always sets it.
    m_side.attendance->setNumberedReplies(&m_chatbot->numberedReplies());
}

QString TForm1::dataFile(const char* name) const {
    // The file name is read as Latin-1 and placed directly under the data root.
    return QDir{m_dataRoot}.filePath(QString::fromLatin1(name));
}

void TForm1::loadPhoneType() {
    m_tipoAparelho = m_shellSettings.config(QStringLiteral("Telefone"));
    if (m_chatbot)
        m_chatbot->keywords().setTipoAparelho(m_tipoAparelho);
}

// ---- navigation ------------------------------------------------------------------------

void TForm1::showPage(PageFrame* page) {
    m_stack->setCurrentWidget(page);
}

// Marks the navigation item that led to the page now shown.
void TForm1::mark(const QString& caption) {
    // In each list the last item whose caption matches wins. The list that lacks the caption gets
    // -1.
    for (CategoryButtons* list : {m_navigation, m_bottomNavigation}) {
        int found = -1;
        for (int index = 0; index < list->count(); ++index)
            if (list->caption(index) == caption)
                found = index;
        list->setCurrent(found);
    }
}

void TForm1::abrirInicio() {
    showPage(m_start);
    mark(QStringLiteral("Início"));
    m_start->load(QUrl{m_endpoints.blogUrl});
}

void TForm1::abrirEnvioWhatsApp() {
    // When the repair step reports Created, the composer page is not opened.
    if (m_repair->habilitasaida() == SelfRepair::Outcome::Created)
        return;
    // Campaign recipients must be able to answer with the exit word.
    if (m_shellSettings.exitSwitch(1))
        m_shellSettings.setChatbotOn(true);
    showPage(m_composer);
    mark(QStringLiteral("Envio WhatsApp"));
    m_composer->showFirstTab();
}

void TForm1::abrirChatBot() {
    // Each open reloads the editor's data. The ticks then follow the stored switches: with the
    // chatbot off, only CheckBox1 is cleared and the state label is left alone. CheckBox2 is only
    // ever ticked here, never cleared.
    m_repair->avaliacaoChatbot();
    showPage(m_chatbotEditor);
    mark(QStringLiteral("ChatBot"));
    m_chatbotEditor->showFirstTab();
    m_chatbotEditor->reloadData();
    const bool chatbotOn = m_shellSettings.chatbotOn();
    const bool buttonsOn = m_shellSettings.buttonsOn();
    if (!chatbotOn) {
        m_chatbotEditor->CheckBox1()->setChecked(false);
        return;
    }
    m_chatbotEditor->CheckBox1()->setChecked(true);
    if (buttonsOn)
        m_chatbotEditor->CheckBox2()->setChecked(true);
    setChatbotState(buttonsOn ? QStringLiteral("ChatBot Ativo - Função botões ativo")
                              : QStringLiteral("ChatBot Ativo"));
}

// The reply buttons of a campaign are answered by the chatbot in its standard mode.
void TForm1::createChatbotReply() {
    // The reply button is added only when every step inside the guard succeeded. A failure has
    // already been shown by the guard.
    const bool ready = m_guard.run(QStringLiteral("preparar a resposta do botão"), [this] {
        m_repair->avaliacaoChatbot();
        abrirChatBot();
        // "0" is the value loadChatbotMode reads as standard mode.
        m_shellSettings.setConfig(QStringLiteral("ChatbotTempo"), QStringLiteral("0"));
        label(11)->setText(QStringLiteral("BOT padrão"));
        // The setting is already written; the box's own handler would write it again.
        const QSignalBlocker quiet{m_settings->CheckBox8()};
        m_settings->CheckBox8()->setChecked(false);
    });
    if (ready)
        m_chatbotEditor->editor()->adicionar()->click();
}

void TForm1::abrirAgenda() {
    m_platform.dialogs->message(QStringLiteral("Função em desenvolvimento"));
}

void TForm1::abrirContatos() {
    // The check reads the header text, so "Conectando…" and "Você está conectado!" both let the
    // page open.
    if (label(7)->text() == kOffline) {
        m_platform.dialogs->information(
            QStringLiteral("Você deve conectar previamente ao WhatsApp Web"));
        return;
    }
    showPage(m_contacts);
    mark(QStringLiteral("Contatos"));
    m_contacts->showFirstTab();
}

void TForm1::abrirRelatorios() {
    showPage(m_reports);
    mark(QStringLiteral("Relatórios"));
}

// Side windows open in the middle of the screen, in front of the main window.
void TForm1::showSideWindow(QWidget* window) {
    // A window is centred only when it is not already visible, so one the user has moved keeps its
    // place while open. For example, a work area centred on (640,400) and a 400×300 window, whose
    // rect centre is (199,149), move it to (441,251).
    if (!window->isVisible())
        window->move(screen()->availableGeometry().center() - window->rect().center());
    window->show();
    window->raise();
    window->activateWindow();
}

void TForm1::setCampaignClock(Clock& clock) {
    // The clock is kept as a pointer and is not owned. Launchers built after this call use it,
    // while the SMS page receives it at once.
    m_campaignClock = &clock;
    m_sms->setPacingClock(clock);
}

void TForm1::abrirSMS() {
    // The modem window comes up in front, and the SMS page shows behind it.
    showSideWindow(m_side.modem);
    showSmsPage();
}

// The SMS page as it is opened and after a modem is activated; a campaign under way keeps
// its progress.
void TForm1::showSmsPage() {
    showPage(m_sms);
    mark(QStringLiteral("SMS"));
    m_sms->showAsOpened();
}

void TForm1::abrirSolicitacoes() {
    openAttendanceList();
}

void TForm1::openAttendanceList() {
    // Open requests are reloaded before the window is shown, so the list is current when it
    // appears.
    m_side.attendance->reopenOpenRequests();
    showSideWindow(m_side.attendance);
}

void TForm1::abrirTreinamento() {
    showPage(m_start);
    mark(QStringLiteral("Treinamento"));
    // Training uses the start page with the manual's address and marks the lower item
    // "Treinamento" instead of "Início".
    m_start->load(QUrl{m_endpoints.manualUrl});
}

// Without a support account configured there is nobody to send to: the user is told so
// instead of a request going to a number nobody chose.
void TForm1::solicitarSuporte() {
    if (m_endpoints.supportNumber.isEmpty()) {
        m_platform.dialogs->information(
            QStringLiteral("Nenhum número de suporte foi configurado nesta instalação, por isso "
                           "não é possível solicitar atendimento pelo WhatsApp."));
        return;
    }
    if (!m_platform.dialogs->confirm(QStringLiteral(
            "Nosso horário de atendimento é das 9h às 18h. Deseja solicitar um atendimento?")))
        return;
    // With no engine or no live connection, the request is dropped without a message.
    if (!m_engine || !m_engine->TestConnect())
        return;
    m_engine->setFormQrCodeShowing(true);
    m_engine->SendTextMessageEx(m_endpoints.supportNumber + QStringLiteral("@c.us"),
                                QStringLiteral("Já sou cliente"), ButtonOptions::plainText, {});
}

void TForm1::abrirConfiguracoes() {
    // When the settings page cannot load, the current page stays shown.
    if (!m_settings->load())
        return;
    showPage(m_settings);
    mark(QStringLiteral("Configurações"));
}

// ---- session ---------------------------------------------------------------------------

void TForm1::tickClock() {
    const QDateTime now = m_platform.clock->now();
    // Labels 1 and 2 are the header clock: the time with minutes, then the date.
    label(1)->setText(now.toString(QStringLiteral("hh:mm")));
    label(2)->setText(now.toString(QStringLiteral("dd/MM/yyyy")));
}

void TForm1::pollConnection() {
    // This runs every 3 seconds from m_pollTimer, and a failing check shows its message through
    // the guard.
    m_guard.run(QStringLiteral("verificar a conexão com o WhatsApp Web"),
                [this] { showConnectionState(); });
}

void TForm1::showConnectionState() {
    if (!m_engine)
        return;
    if (!m_engine->TestConnect()) {
        // A login that ended without a session (the login page closed, a failed start)
        // goes back to off-line; otherwise nothing changes until the session is ready.
        if (label(7)->text() == kConnecting && !m_engine->Connecting())
            label(7)->setText(kOffline);
        return;
    }
    // A live connection asks for the battery level and shows the disconnect link and the account
    // label.
    label(7)->setText(kOnline);
    m_engine->GetBatteryStatus();
    label(6)->setVisible(true);
    label(9)->setVisible(true);
}

void TForm1::sendStabilityNotice() {
    if (!m_engine)
        return;
    m_guard.run(QStringLiteral("enviar o aviso de estabilidade"), [this] {
        // The notice is read again on each tick, so edits to the message or number apply at the
        // next send. The timer interval stays as it was started.
        const std::optional<StabilityNotice> notice = m_shellSettings.stabilityNotice();
        if (!notice)
            return;
        // The message is sent with a space and the current date and time, in "dd/MM/yyyy hh:mm"
        // form, appended to it.
        const QString text = notice->mensagem + QLatin1Char(' ') +
                             m_platform.clock->now().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
        m_engine->SendTextMessageEx(notice->numEnvia.trimmed() + QStringLiteral("@c.us"), text,
                                    ButtonOptions::plainText, {});
    });
}

void TForm1::startLogin() {
    if (!m_engine) {
        m_platform.dialogs->information(
            QStringLiteral("A conexão com o WhatsApp Web ainda não está disponível nesta versão."));
        return;
    }
    // The browser takes a moment to start: the header says so before the work begins.
    if (label(7)->text() == kOffline) {
        label(7)->setText(kConnecting);
        // repaint paints at once, unlike update, which waits for the event loop that the following
        // engine calls may hold.
        label(7)->repaint();
    }
    // When Auth(false) reports false, the login switches to the HTTP QR code and starts its form.
    if (!m_engine->Auth(false)) {
        m_engine->useHttpQrCode();
        m_engine->FormQrCodeStart(true);
    }
    if (!m_engine->FormQrCodeShowing())
        m_engine->setFormQrCodeShowing(true);
    // The HTTP QR code server is started only once the engine reports a connection.
    if (m_engine->TestConnect())
        m_engine->StartQrCodeHttp(true);
}

void TForm1::disconnectClicked() {
    // Auth(true) must succeed before logging out, or the session and the header stay as they are.
    if (!m_engine || !m_engine->Auth(true))
        return;
    m_engine->Logout();
    m_engine->Disconnect();
    showOffline();
}

void TForm1::showOffline() {
    // These are the inverse of the online steps: labels 8, 9 and 6 are hidden and label 7 is set
    // to off-line.
    label(8)->setVisible(false);
    label(9)->setVisible(false);
    label(7)->setText(kOffline);
    label(6)->setVisible(false);
}

void TForm1::setChatbotState(const QString& text) {
    label(8)->setText(text);
    // Empty text hides the label, so a cleared state leaves no blank line in the header.
    label(8)->setVisible(!text.isEmpty());
}

void TForm1::showAttendanceAlert(const QString& caption, const QString& text) {
    m_platform.desktop->showAlert(caption, text, alertClick());
}

// An alert may be clicked while the program closes, after the window is gone.
std::function<void()> TForm1::alertClick() {
    // QPointer turns null when the window is destroyed, so a late click does nothing instead of
    // reaching a deleted window.
    return [window = QPointer<TForm1>{this}] {
        if (window)
            window->m_guard.run(QStringLiteral("abrir as solicitações de atendimento"),
                                [&window] { window->openAttendanceList(); });
    };
}

// The account in use is the engine's last step of a start: the session runs from here.
void TForm1::OnGetMyNumber() {
    // The account number is shown only with an engine, but the start page is told that the session
    // started either way.
    if (m_engine)
        label(9)->setText(QStringLiteral("Número em uso: ") + m_engine->MyNumber());
    m_start->sessionStarted();
}

void TForm1::OnDisconnectedBrute() {
    m_platform.dialogs->message(QStringLiteral("Conexão foi finalizada pelo celular"));
    showOffline();
}

void TForm1::OnWPPMonitorCrash(bool mainLoaded, bool authenticated, bool monitorJsCrash) {
    // The engine is rebooted when the monitor script crashed, or when the main page did not load
    // or did not authenticate. For example, (true, true, false) leaves it running.
    if (m_engine && (monitorJsCrash || !mainLoaded || !authenticated))
        m_engine->RebootWPP();
}

// The battery level that showConnectionState asks for is received here and not shown.
void TForm1::OnGetBatteryLevel(int /*level*/) {}

void TForm1::OnGetUnReadMessages(TChatList* Chats) {
    // Without a chatbot, or with a null list, unread messages are dropped.
    if (m_chatbot && Chats)
        m_chatbot->intake().OnGetUnReadMessages(*Chats);
}

void TForm1::OnGetIncomingiCall(TIncomingiCall* IncomingiCall) {
    if (m_chatbot && IncomingiCall)
        m_chatbot->intake().OnGetIncomingiCall(*IncomingiCall);
}

TBotManager* TForm1::Gestor() const {
    // Without an engine there is no chatbot, so callers get null.
    return m_chatbot ? &m_chatbot->Gestor() : nullptr;
}

void TForm1::GestorInteracao(TBotConversa& Conversa) {
    if (m_chatbot)
        m_chatbot->flow().GestorInteracao(Conversa);
}

bool TForm1::VerificaPalavraChave(const QString& pMensagem, const QString& pSessao,
                                  const QString& pTelefone, const QString& pContato) {
    // Without a chatbot no keyword matches, and the result is false.
    return m_chatbot &&
           m_chatbot->keywords().VerificaPalavraChave(pMensagem, pSessao, pTelefone, pContato);
}

void TForm1::OnErroAndWarning(const QString& error, const QString& info) {
    // The info part is added in parentheses only when it is not empty: "X" with "Y" logs "Motor do
    // WhatsApp: X (Y)", and with empty info logs "Motor do WhatsApp: X".
    qWarning("Motor do WhatsApp: %s%s", qUtf8Printable(error),
             qUtf8Printable(info.isEmpty() ? QString{} : QStringLiteral(" (") + info + u')'));
    // A campaign's own refusals go to its row's status; a box would stop it until answered.
    if (m_engine && m_engine->callerReportsRefusals())
        return;
    // Errors go to m_errorBoxes rather than straight to a dialog.
    m_errorBoxes.show(error);
}

// ---- close -----------------------------------------------------------------------------

void TForm1::closeEvent(QCloseEvent* event) {
    // The event is always accepted. m_closing keeps a second close, such as one arriving during
    // the wait, from running the sequence again.
    event->accept();
    if (m_closing)
        return;
    m_closing = true;
    runCloseSequence();
}

void TForm1::runCloseSequence() {
    // Every start begins with the chatbot off; a database failure here must not keep the
    // program from ending, so it is only logged.
    try {
        // A DatabaseError is caught and logged; any other exception still leaves this function.
        m_shellSettings.setChatbotOn(false);
    } catch (const DatabaseError& error) {
        qWarning("Não foi possível desligar o chatbot: %s", qUtf8Printable(error.message()));
    }
    if (m_engine)
        m_engine->ShutDown(true);
    // The timers stop before the wait so no clock, poll or notice tick runs while the program is
    // ending.
    m_clockTimer->stop();
    m_pollTimer->stop();
    m_noticeTimer->stop();
    m_platform.clock->waitResponsive(kCloseWaitMsecs);
    // The next start fetches the script library again.
    QFile::remove(dataFile("js.abr"));
    // The processes end with code 0 whether or not the chatbot switch could be written.
    m_endProcesses(0);
}

} // namespace tulipax
