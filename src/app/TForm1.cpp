#include "app/TForm1.h"

#include "app/CategoryButtons.h"
#include "app/ClickableLabel.h"
#include "app/DurationText.h"
#include "app/FormAtivaSMS.h"
#include "app/FrameChatBot.h"
#include "app/FrameConfiguracoes.h"
#include "app/FrameContatos.h"
#include "app/FrameEnvioMensagem.h"
#include "app/FrameInicio.h"
#include "app/FrameRelatorios.h"
#include "app/FrameSMS.h"
#include "app/FrmListaAtendimentoChatBot.h"
#include "app/MainWindowEngine.h"
#include "app/NavigationIcons.h"
#include "app/ScriptDate.h"
#include "app/WindowStyle.h"
#include "data/Database.h"
#include "data/SelfRepair.h"
#include "platform/Clock.h"
#include "platform/DataRoot.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/ProcessTerminator.h"

#include <QCheckBox>
#include <QCloseEvent>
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

namespace tulipax {
namespace {

const QString kOffline = QStringLiteral("Você está off-line");
const QString kOnline = QStringLiteral("Você está conectado!");
const QString kDesignEngineDate = QStringLiteral("Data motor: 21/10/1986");
const QString kPlainText = QStringLiteral("createChat: true");
constexpr int kLabelCount = 11;
constexpr int kTopBarHeight = 27;
constexpr int kHeaderHeight = 80;
constexpr int kSidePanelWidth = 260;
constexpr int kSideLogoHeight = 92;
constexpr int kCloseWaitMsecs = 2000;

} // namespace

struct TForm1::NavigationItem {
    const char* caption;
    NavigationIcon icon;
    void (TForm1::*action)();
};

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

const TForm1::NavigationItem TForm1::kBottomNavigation[] = {
    {"Treinamento", NavigationIcon::Training, &TForm1::abrirTreinamento},
    {"Suporte", NavigationIcon::Support, &TForm1::solicitarSuporte},
    {"Configurações", NavigationIcon::Settings, &TForm1::abrirConfiguracoes},
};

TForm1::TForm1(PlatformServices platform, Database& db, AppEndpoints endpoints,
               MainWindowEngine* engine, SideWindows sideWindows, QWidget* parent)
    : QMainWindow{parent}
    , m_platform{platform}
    , m_db{db}
    , m_endpoints{std::move(endpoints)}
    , m_engine{engine}
    , m_repair{std::make_unique<SelfRepair>(db, *platform.dialogs, m_endpoints.defaultNoticeNumber)}
    , m_endProcesses{[](int exitCode) { ProcessTerminator::endAll(exitCode); }} {
    setWindowTitle(QStringLiteral("Tulipax"));
    setObjectName(QStringLiteral("Form1"));
    createSideWindows(sideWindows);
    buildLayout();
    connectPages();
    createTimers();
    setStyleSheet(mainWindowStyleSheet());
    setMinimumSize(1024, 680);
    resize(initialSize());
}

TForm1::~TForm1() = default;

// 1280 × 800 where the screen has room; a smaller screen gets its whole work area, so the
// navigation items at the bottom of the side panel stay reachable.
QSize TForm1::initialSize() const {
    const QSize preferred{1280, 800};
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return preferred;
    return preferred.boundedTo(screen->availableGeometry().size()).expandedTo(minimumSize());
}

void TForm1::setProcessEnd(std::function<void(int)> endProcesses) {
    m_endProcesses = std::move(endProcesses);
}

QLabel* TForm1::label(int number) const {
    return m_labels.value(number - 1);
}

QList<PageFrame*> TForm1::pages() const {
    return {m_start, m_composer, m_chatbotEditor, m_contacts, m_reports, m_sms, m_settings};
}

PageFrame* TForm1::currentPage() const {
    return static_cast<PageFrame*>(m_stack->currentWidget());
}

// ---- layout ---------------------------------------------------------------------------

void TForm1::createSideWindows(SideWindows given) {
    m_side = given;
    if (!m_side.modem)
        m_side.modem = new FormAtivaSMS{this};
    if (!m_side.attendance)
        m_side.attendance = new FrmListaAtendimentoChatBot{m_db, this};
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

    m_labels.resize(kLabelCount);
    const QString calibri = QStringLiteral("Calibri");
    m_labels[0] = headerLabel(header, QStringLiteral("Label1"), "Label1", 27, true, calibri);
    m_labels[1] = headerLabel(header, QStringLiteral("Label1"), "Label2", 16, false, calibri);
    auto* disconnect = new ClickableLabel{QStringLiteral("Clique aqui para desconectar"), header};
    disconnect->setObjectName(QStringLiteral("Label6"));
    disconnect->setCursor(Qt::PointingHandCursor);
    disconnect->setVisible(false);
    connect(disconnect, &ClickableLabel::clicked, this, &TForm1::disconnectClicked);
    m_labels[5] = disconnect;
    m_labels[6] = headerLabel(header, kOffline, "Label7", 18, true);
    m_labels[7] = headerLabel(header, {}, "Label8", 13, true);
    m_labels[7]->setVisible(false);
    m_labels[8] = headerLabel(header, QStringLiteral("Falha de conexão. Reconecte."), "Label9", 13);
    m_labels[8]->setVisible(false);
    m_labels[9] = headerLabel(header, kDesignEngineDate, "Label10", 12);
    m_labels[10] = headerLabel(header, QStringLiteral("TIPOBOT"), "Label11", 13, true);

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
    m_sideLogo->setFixedHeight(kSideLogoHeight);
    m_sideLogo->setPixmap(logoPixmap(64));
    m_sideLogo->setAlignment(Qt::AlignCenter);
    m_sideLogo->setCursor(Qt::PointingHandCursor);
    m_sideLogo->setToolTip(QStringLiteral("Duplo clique para conectar ao WhatsApp Web"));
    connect(m_sideLogo, &ClickableLabel::doubleClicked, this, &TForm1::startLogin);
    layout->addWidget(m_sideLogo);

    m_navigation = new CategoryButtons{panel};
    m_navigation->setObjectName(QStringLiteral("CategoryButtons1"));
    fillNavigation(m_navigation, kNavigation, std::size(kNavigation));
    layout->addWidget(m_navigation);
    layout->addStretch(1);
    m_bottomNavigation = new CategoryButtons{panel};
    m_bottomNavigation->setObjectName(QStringLiteral("CategoryButtons2"));
    fillNavigation(m_bottomNavigation, kBottomNavigation, std::size(kBottomNavigation));
    layout->addWidget(m_bottomNavigation);
    return panel;
}

void TForm1::fillNavigation(CategoryButtons* list, const NavigationItem* items, int count) {
    for (int index = 0; index < count; ++index)
        list->addItem(QString::fromUtf8(items[index].caption), items[index].icon);
    connect(list, &CategoryButtons::itemClicked, this,
            [this, items](int index) { (this->*items[index].action)(); });
}

QWidget* TForm1::buildContent() {
    m_stack = new QStackedWidget{this};
    m_stack->setObjectName(QStringLiteral("content"));
    m_start = new FrameInicio{m_stack};
    m_composer = new FrameEnvioMensagem{m_stack};
    m_chatbotEditor = new FrameChatBot{m_db, m_stack};
    m_contacts = new FrameContatos{m_stack};
    m_reports = new FrameRelatorios{m_stack};
    m_sms = new FrameSMS{m_stack};
    m_settings = new FrameConfiguracoes{m_db, *m_repair, m_stack};
    for (PageFrame* page : pages())
        m_stack->addWidget(page);
    return m_stack;
}

void TForm1::connectPages() {
    connect(m_chatbotEditor, &FrameChatBot::chatbotStateChanged, this, &TForm1::setChatbotState);
    // With the exit list on, the chatbot has to be running to honour the exit word.
    connect(m_settings, &FrameConfiguracoes::exitListEnabled, this,
            [this] { m_chatbotEditor->CheckBox1()->setChecked(true); });
}

void TForm1::createTimers() {
    m_clockTimer = m_platform.clock->createTimer(this);
    m_clockTimer->setInterval(1000);
    connect(m_clockTimer, &Timer::timeout, this, &TForm1::tickClock);
    m_pollTimer = m_platform.clock->createTimer(this);
    m_pollTimer->setInterval(3000);
    connect(m_pollTimer, &Timer::timeout, this, &TForm1::pollConnection);
    m_noticeTimer = m_platform.clock->createTimer(this);
    connect(m_noticeTimer, &Timer::timeout, this, &TForm1::sendStabilityNotice);
    tickClock();
    m_clockTimer->start();
    m_pollTimer->start();
}

// ---- show ------------------------------------------------------------------------------

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        runShowSteps();
    }
}

void TForm1::runShowSteps() {
    showScriptDate();
    m_repair->modelomsgs();
    loadStabilityNotice();
    loadChatbotMode();
    createConversationManager(loadInactivityTime());
    loadPhoneType();
    showPage(m_start);
    mark(QStringLiteral("Início"));
    m_start->load(QUrl{m_endpoints.blogUrl});
}

void TForm1::showScriptDate() {
    if (const std::optional<QString> date = readScriptDate(DataRoot::scriptFile()))
        label(10)->setText(QStringLiteral("Atualização motor: ") + *date);
}

void TForm1::loadStabilityNotice() {
    if (m_repair->envioestavel() == SelfRepair::Outcome::Created)
        return;
    const ResultSet notice = m_db.select(QStringLiteral("select * from tab_envioestavel"));
    if (notice.isEmpty())
        return;
    const qint64 interval = notice.integer(0, QStringLiteral("TempoEnvio"));
    const bool active = notice.flag(0, QStringLiteral("Ativo"));
    m_settings->CheckBox9()->setChecked(active);
    // A zero interval means a stopped timer, never a notice sent in a tight loop.
    if (active && interval > 0)
        m_noticeTimer->start(static_cast<int>(interval));
    m_settings->Memo10()->setPlainText(notice.text(0, QStringLiteral("Mensagem")));
    m_settings->Edit6()->setText(notice.text(0, QStringLiteral("NumEnvia")));
    m_settings->cxTimeEdit5()->setText(durationText(interval));
}

QString TForm1::configValue(const QString& name) {
    const ResultSet rows =
        m_db.select(QStringLiteral("select Config from tab_configsGeral where TipoConfig = ") +
                    jetLiteral(name));
    return rows.isEmpty() ? QString{} : rows.text(0, QStringLiteral("Config")).trimmed();
}

// A setting that must exist: the row is added with its default when missing; an existing
// row is never overwritten.
QString TForm1::configValueSeeded(const QString& name, const QString& valueParam,
                                  const QString& defaultValue) {
    const ResultSet rows =
        m_db.select(QStringLiteral("select Config from tab_configsGeral where TipoConfig = ") +
                    jetLiteral(name));
    if (!rows.isEmpty())
        return rows.text(0, QStringLiteral("Config")).trimmed();
    m_db.execute(QStringLiteral("insert into tab_configsGeral  (TipoConfig, Config) values "
                                "(:STipoConfig, :") +
                     valueParam + QLatin1Char(')'),
                 {{QStringLiteral("STipoConfig"), name}, {valueParam, defaultValue}});
    return configValue(name);
}

void TForm1::loadChatbotMode() {
    const QString mode = configValueSeeded(QStringLiteral("ChatbotTempo"),
                                           QStringLiteral("SChatbot"), QStringLiteral("0"));
    const bool timed = mode != QStringLiteral("0");
    m_settings->CheckBox8()->setChecked(timed);
    label(11)->setText(timed ? QStringLiteral("BOT temporizador") : QStringLiteral("BOT padrão"));
}

int TForm1::loadInactivityTime() {
    constexpr int kDefault = 600000;
    const QString text = configValueSeeded(QStringLiteral("Tempo"), QStringLiteral("STempo"),
                                           QString::number(kDefault));
    bool ok = false;
    int msecs = text.toInt(&ok);
    if (!ok || msecs < 0) {
        qWarning("Tempo de inatividade inválido (%s); usando 10 minutos", qUtf8Printable(text));
        msecs = kDefault;
    }
    m_settings->cxTimeEdit4()->setText(durationText(msecs));
    return msecs;
}

void TForm1::createConversationManager(int inactivityMsecs) {
    m_gestor = ConversationManagerSettings{m_endpoints.adminPassPhrase, 1200, inactivityMsecs};
}

void TForm1::loadPhoneType() {
    m_tipoAparelho = configValue(QStringLiteral("Telefone"));
}

// ---- navigation ------------------------------------------------------------------------

void TForm1::showPage(PageFrame* page) {
    m_stack->setCurrentWidget(page);
}

// Marks the navigation item that led to the page now shown.
void TForm1::mark(const QString& caption) {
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
    if (m_repair->habilitasaida() == SelfRepair::Outcome::Created)
        return;
    const ResultSet exitList =
        m_db.select(QStringLiteral("select Ligado from tab_habilitasaida where Codigo = 1"));
    // Campaign recipients must be able to answer with the exit word.
    if (!exitList.isEmpty() && exitList.flag(0, QStringLiteral("Ligado")))
        m_db.execute(QStringLiteral("update tab_ChatBotAtivo set Ligado = true"));
    showPage(m_composer);
    mark(QStringLiteral("Envio WhatsApp"));
    m_composer->showFirstTab();
}

namespace {
bool switchedOn(const ResultSet& rows) {
    return !rows.isEmpty() && rows.flag(0, QStringLiteral("Ligado"));
}
} // namespace

void TForm1::abrirChatBot() {
    m_repair->avaliacaoChatbot();
    showPage(m_chatbotEditor);
    mark(QStringLiteral("ChatBot"));
    m_chatbotEditor->showFirstTab();
    m_chatbotEditor->reloadData();
    const bool chatbotOn =
        switchedOn(m_db.select(QStringLiteral("select * from tab_chatbotAtivo")));
    const bool buttonsOn = switchedOn(m_db.select(QStringLiteral("select * from tab_botoesAtivo")));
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

void TForm1::abrirAgenda() {
    m_platform.dialogs->message(QStringLiteral("Função em desenvolvimento"));
}

void TForm1::abrirContatos() {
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
    if (!window->isVisible())
        window->move(screen()->availableGeometry().center() - window->rect().center());
    window->show();
    window->raise();
    window->activateWindow();
}

void TForm1::abrirSMS() {
    showSideWindow(m_side.modem);
    showPage(m_sms);
    mark(QStringLiteral("SMS"));
    m_sms->Label2()->setText(QStringLiteral("Caracteres restantes 144"));
    for (QLabel* status : m_sms->statusLabels())
        status->setVisible(false);
}

void TForm1::abrirSolicitacoes() {
    openAttendanceList();
}

void TForm1::openAttendanceList() {
    m_side.attendance->reopenOpenRequests();
    showSideWindow(m_side.attendance);
}

void TForm1::abrirTreinamento() {
    showPage(m_start);
    mark(QStringLiteral("Treinamento"));
    m_start->load(QUrl{m_endpoints.manualUrl});
}

void TForm1::solicitarSuporte() {
    if (!m_platform.dialogs->confirm(QStringLiteral(
            "Nosso horário de atendimento é das 9h às 18h. Deseja solicitar um atendimento?")))
        return;
    if (!m_engine || !m_engine->TestConnect())
        return;
    m_engine->setFormQrCodeShowing(true);
    m_engine->SendTextMessageEx(m_endpoints.supportNumber + QStringLiteral("@c.us"),
                                QStringLiteral("Já sou cliente"), kPlainText, {});
}

void TForm1::abrirConfiguracoes() {
    if (!m_settings->load())
        return;
    showPage(m_settings);
    mark(QStringLiteral("Configurações"));
}

// ---- session ---------------------------------------------------------------------------

void TForm1::tickClock() {
    const QDateTime now = m_platform.clock->now();
    label(1)->setText(now.toString(QStringLiteral("hh:mm")));
    label(2)->setText(now.toString(QStringLiteral("dd/MM/yyyy")));
}

void TForm1::pollConnection() {
    if (!m_engine || !m_engine->TestConnect())
        return;
    label(7)->setText(kOnline);
    m_engine->GetBatteryStatus();
    label(6)->setVisible(true);
    label(9)->setVisible(true);
}

void TForm1::sendStabilityNotice() {
    if (!m_engine)
        return;
    const ResultSet notice = m_db.select(QStringLiteral("select * from tab_envioestavel"));
    if (notice.isEmpty())
        return;
    const QString text = notice.text(0, QStringLiteral("Mensagem")) + QLatin1Char(' ') +
                         m_platform.clock->now().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    m_engine->SendTextMessageEx(notice.text(0, QStringLiteral("NumEnvia")).trimmed() +
                                    QStringLiteral("@c.us"),
                                text, kPlainText, {});
}

void TForm1::startLogin() {
    if (!m_engine) {
        m_platform.dialogs->information(
            QStringLiteral("A conexão com o WhatsApp Web ainda não está disponível nesta versão."));
        return;
    }
    if (!m_engine->Auth(false)) {
        m_engine->useHttpQrCode();
        m_engine->FormQrCodeStart(true);
    }
    if (!m_engine->FormQrCodeShowing())
        m_engine->setFormQrCodeShowing(true);
    if (m_engine->TestConnect())
        m_engine->StartQrCodeHttp(true);
}

void TForm1::disconnectClicked() {
    if (!m_engine || !m_engine->Auth(true))
        return;
    m_engine->Logout();
    m_engine->Disconnect();
    showOffline();
}

void TForm1::showOffline() {
    label(8)->setVisible(false);
    label(9)->setVisible(false);
    label(7)->setText(kOffline);
    label(6)->setVisible(false);
}

void TForm1::setChatbotState(const QString& text) {
    label(8)->setText(text);
    label(8)->setVisible(!text.isEmpty());
}

void TForm1::showAttendanceAlert(const QString& caption, const QString& text) {
    const QPointer<TForm1> window{this};
    m_platform.desktop->showAlert(caption, text, [window] {
        if (window)
            window->openAttendanceList();
    });
}

void TForm1::OnGetMyNumber() {
    if (m_engine)
        label(9)->setText(QStringLiteral("Número em uso: ") + m_engine->MyNumber());
}

void TForm1::OnDisconnectedBrute() {
    m_platform.dialogs->message(QStringLiteral("Conexão foi finalizada pelo celular"));
    showOffline();
}

void TForm1::OnWPPMonitorCrash(bool mainLoaded, bool authenticated, bool monitorJsCrash) {
    if (m_engine && (monitorJsCrash || !mainLoaded || !authenticated))
        m_engine->RebootWPP();
}

void TForm1::OnGetBatteryLevel(int /*level*/) {}

// ---- close -----------------------------------------------------------------------------

void TForm1::closeEvent(QCloseEvent* event) {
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
        m_db.execute(QStringLiteral("update tab_ChatBotAtivo set Ligado = false"));
    } catch (const DatabaseError& error) {
        qWarning("Não foi possível desligar o chatbot: %s", qUtf8Printable(error.message()));
    }
    if (m_engine)
        m_engine->ShutDown(true);
    m_clockTimer->stop();
    m_pollTimer->stop();
    m_noticeTimer->stop();
    m_platform.clock->waitResponsive(kCloseWaitMsecs);
    // The next start fetches the script library again.
    QFile::remove(DataRoot::scriptFile());
    m_endProcesses(0);
}

} // namespace tulipax
