/*
 * Builds the requests dialog: a grid whose five columns include one hidden request key, and a
 * button row generated from a static table of actions. Every button, the double-click and the
 * Delete key go through perform(). It checks the desk's refusal, asks the confirmation, claims the
 * request for this desk, runs the desk's step and reloads the list. m_busy and the disabled
 * buttons keep a second action or a watch-triggered reload from starting while one runs.
 * fillGrid() keeps the attendant's picked request current across reloads by matching its key.
 */
#include "attendance/widgets/AttendanceRequestsWindow.h"

#include "platform/Dialogs.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tulipax {
namespace {

// The handlers read the current row by these positions, so the order is binding.
struct Column {
    const char* title;
    // A width of 0 suits the Codigo column, which setupGrid hides.
    int width;
};
// The desk that took the request comes last, after the hidden key.
constexpr Column kColumns[] = {
    {"Nome", 154}, {"Data", 116}, {"Número", 207}, {"Codigo", 0}, {"Atendido por", 120}};
// These indices must match both kColumns and the cells arrays built in fillGrid and
// currentRequest.
constexpr int kNome = 0;
constexpr int kData = 1;
constexpr int kNumero = 2;
constexpr int kCodigo = 3;
constexpr int kEstacao = 4;

// Shared by the three actions that close a request after a confirmation about finishing.
const QString kFinishQuestion =
    QStringLiteral("Tem certeza que deseja finalizar esse atendimento?");
const QString kEndQuestion = QStringLiteral("Tem certeza que deseja encerrar esse atendimento?");

} // namespace

// One thing the attendant does to the current request: the question asked first (none for
// a greeting), what the failure message names, the desk's step, and the desk's reason to
// refuse it, checked before the question.
struct AttendanceRequestsWindow::Action {
    // An empty caption means no button is made; the entry is reached only through the Delete key.
    QString caption;
    QString question;
    QString what;
    void (AttendanceDesk::*step)(const AttendanceRequest&);
    // Null skips the refusal check; in the table only "Finalizar" sets one.
    QString (AttendanceDesk::*refusal)() = nullptr;
};

// Position is binding: the double-click runs the first entry and the Delete key the last. The
// table is static, so the button lambdas can keep references into it for the window's lifetime.
const QList<AttendanceRequestsWindow::Action>& AttendanceRequestsWindow::actions() {
    static const QList<Action> table{
        {QStringLiteral("Abrir"),
         {},
         QStringLiteral("iniciar o atendimento"),
         &AttendanceDesk::greet},
        {QStringLiteral("Finalizar"), kFinishQuestion, QStringLiteral("finalizar o atendimento"),
         &AttendanceDesk::finish, &AttendanceDesk::finishRefusal},
        {QStringLiteral("Inatividade"), kFinishQuestion,
         QStringLiteral("finalizar o atendimento por inatividade"),
         &AttendanceDesk::closeForInactivity},
        {QStringLiteral("Encerrar"), kEndQuestion, QStringLiteral("encerrar o atendimento"),
         &AttendanceDesk::closeSilently},
        // The Delete key in the grid: asks its own question, sends nothing.
        {{},
         kFinishQuestion,
         QStringLiteral("finalizar o atendimento"),
         &AttendanceDesk::closeSilently},
    };
    return table;
}

AttendanceRequestsWindow::AttendanceRequestsWindow(Database& db, AttendanceEngine* engine,
                                                   Clock& clock, Dialogs& dialogs, ActionRunner run,
                                                   QWidget* parent, const DeskIdentity& me)
    : QWidget{parent, Qt::Dialog}
    , m_requests{db, me}
    , m_desk{m_requests, engine, clock}
    , m_dialogs{dialogs}
    , m_run{std::move(run)}
    , m_grid{new QTableWidget{0, std::size(kColumns), this}} {
    setObjectName(QStringLiteral("attendanceRequestsWindow"));
    m_grid->setObjectName(QStringLiteral("GridSolicitacoes"));
    setWindowTitle(QStringLiteral("Solicitações de atendimento"));
    setupGrid();
    buildLayout();
    resize(680, 380);
}

void AttendanceRequestsWindow::setupGrid() {
    for (int column = 0; column < m_grid->columnCount(); ++column) {
        m_grid->setHorizontalHeaderItem(
            column, new QTableWidgetItem{QString::fromUtf8(kColumns[column].title)});
        m_grid->setColumnWidth(column, kColumns[column].width);
    }
    // The key stays in the grid so currentRequest can read it back, but the attendant never sees
    // it.
    m_grid->setColumnHidden(kCodigo, true);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // With editing off, each cell keeps the text fillGrid wrote, which is what the actions read
    // back.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Lets eventFilter catch the Delete key before the grid handles it.
    m_grid->installEventFilter(this);
    // A double-click on any cell greets the current request, like "Abrir".
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] { perform(actions().at(0)); });
}

void AttendanceRequestsWindow::buildLayout() {
    auto* layout = new QVBoxLayout{this};
    auto* title = new QLabel{QStringLiteral("Usuários que solicitaram atendimento"), this};
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    layout->addWidget(new QLabel{
        QStringLiteral("Clique duas vezes sobre o número para iniciar o atendimento:"), this});
    layout->addWidget(m_grid, 1);
    layout->addWidget(buildButtons());
}

QWidget* AttendanceRequestsWindow::buildButtons() {
    auto* row = new QWidget{this};
    auto* layout = new QHBoxLayout{row};
    layout->setContentsMargins(0, 0, 0, 0);
    for (const Action& action : actions()) {
        // Skips the Delete-key entry, so only the four captioned actions get buttons.
        if (action.caption.isEmpty())
            continue;
        auto* button = new QPushButton{action.caption, row};
        // The reference points into the static table, so it stays valid as long as the button
        // exists.
        connect(button, &QPushButton::clicked, this, [this, &action] { perform(action); });
        layout->addWidget(button);
        m_buttons << button;
    }
    layout->addStretch(1);
    auto* refresh = new QPushButton{QStringLiteral("Atualizar"), row};
    // Reloading goes through m_run with a description of the task, like every other database
    // access in this window.
    connect(refresh, &QPushButton::clicked, this, [this] {
        m_run(QStringLiteral("atualizar as solicitações de atendimento"),
              [this] { reopenOpenRequests(); });
    });
    auto* close = new QPushButton{QStringLiteral("Fechar"), row};
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    layout->addWidget(refresh);
    layout->addWidget(close);
    return row;
}

void AttendanceRequestsWindow::reopenOpenRequests() {
    fillGrid(m_requests.openRequests());
}

// The list also reloads when another desk changes it: the request the attendant had picked
// stays picked while it is listed.
void AttendanceRequestsWindow::fillGrid(const QList<AttendanceRequest>& requests) {
    // The key of the current row is read before the rows are rebuilt, since clearing loses it.
    const int current = m_grid->currentRow();
    const QString picked = current >= 0 && m_grid->item(current, kCodigo)
                               ? m_grid->item(current, kCodigo)->text()
                               : QString{};
    // Dropping every row first discards all old items before the new rows are built.
    m_grid->setRowCount(0);
    m_grid->setRowCount(requests.size());
    for (int row = 0; row < requests.size(); ++row) {
        const AttendanceRequest& request = requests[row];
        // Ordered by the column indices kNome to kEstacao.
        const QString cells[] = {request.nome, request.data, request.numeroTelefone, request.codigo,
                                 request.estacao};
        for (int column = 0; column < m_grid->columnCount(); ++column)
            m_grid->setItem(row, column, new QTableWidgetItem{cells[column]});
    }
    if (requests.isEmpty())
        return;
    // For example, if the picked key now sits in row 2, row 2 becomes current; if it is no longer
    // listed, or nothing was picked, row 0 does.
    int row = 0;
    while (row < requests.size() && requests[row].codigo != picked)
        ++row;
    m_grid->setCurrentCell(row < requests.size() ? row : 0, kNome);
}

int AttendanceRequestsWindow::requestCount() const {
    return m_grid->rowCount();
}

// Searches every child button, including "Atualizar" and "Fechar"; the first exact caption match
// wins.
QPushButton* AttendanceRequestsWindow::button(const QString& caption) const {
    for (QPushButton* button : findChildren<QPushButton*>())
        if (button->text() == caption)
            return button;
    return nullptr;
}

bool AttendanceRequestsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grid && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        // Consuming the key keeps the grid from handling Delete itself.
        perform(actions().last());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// With no current row there is nobody to greet or close: the action is ignored.
void AttendanceRequestsWindow::perform(const Action& action) {
    // m_busy blocks a second action, for example a click arriving while the first one is paused.
    if (m_busy || m_grid->currentRow() < 0)
        return;
    // Copied before any reload, so the step acts on the request the attendant chose even if the
    // rows move.
    const AttendanceRequest request = currentRequest();
    if (refused(action))
        return;
    if (!action.question.isEmpty() && !m_dialogs.confirm(action.question))
        return;
    // The scope guard clears the flag and re-enables the buttons on every way out of this
    // function, including an exception.
    m_busy = true;
    setActionsEnabled(false);
    const auto done = qScopeGuard([this] {
        m_busy = false;
        setActionsEnabled(true);
    });
    m_run(action.what, [&] {
        // A refused claim tells the attendant who holds the request and reloads, so the grid shows
        // the new holder; the step never runs.
        if (const std::optional<QString> refusal = m_requests.claim(request.codigo)) {
            qInfo("Atendimento: %s", qUtf8Printable(*refusal));
            m_dialogs.information(*refusal);
            reopenOpenRequests();
            return;
        }
        (m_desk.*action.step)(request);
        reopenOpenRequests();
    });
}

void AttendanceRequestsWindow::follow(AttendanceWatch& watch) {
    // Ignoring notifications while busy is safe because perform() reloads once its action ends.
    connect(&watch, &AttendanceWatch::changed, this, [this] {
        // An action under way reloads the list itself when it ends.
        if (m_busy)
            return;
        m_run(QStringLiteral("atualizar as solicitações de atendimento"),
              [this] { reopenOpenRequests(); });
    });
}

// Before the question: there is no point confirming what cannot be done. The refusal is
// one error box that says what to fill in, not a failure of the action.
bool AttendanceRequestsWindow::refused(const Action& action) {
    if (!action.refusal)
        return false;
    QString refusal;
    // If m_run returns false the check itself did not complete; the action is then treated as
    // refused and no question is asked.
    if (!m_run(action.what, [&] { refusal = (m_desk.*action.refusal)(); }))
        return true;
    if (refusal.isEmpty())
        return false;
    qInfo("Atendimento: %s", qUtf8Printable(refusal));
    m_dialogs.error(refusal);
    return true;
}

AttendanceRequest AttendanceRequestsWindow::currentRequest() const {
    const int row = m_grid->currentRow();
    // perform() has already checked there is a current row, and fillGrid filled every cell of each
    // row.
    const auto cell = [this, row](int column) { return m_grid->item(row, column)->text(); };
    // The brace order follows AttendanceRequest's fields: codigo, nome, data, numeroTelefone,
    // estacao.
    return {cell(kCodigo), cell(kNome), cell(kData), cell(kNumero), cell(kEstacao)};
}

void AttendanceRequestsWindow::setActionsEnabled(bool enabled) {
    // Only the action buttons are switched; "Atualizar" and "Fechar" stay usable during an action.
    for (QPushButton* button : std::as_const(m_buttons))
        button->setEnabled(enabled);
}

} // namespace tulipax
