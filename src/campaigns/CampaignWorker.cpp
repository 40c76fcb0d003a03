#include "campaigns/CampaignWorker.h"

#include "campaigns/CampaignEngine.h"
#include "campaigns/CampaignJournal.h"
#include "campaigns/DoNotSendList.h"
#include "campaigns/ErrorList.h"
#include "campaigns/TagMerge.h"
#include "data/Database.h"
#include "data/PreparedStatement.h"
#include "engine/runtime/TranslatorInject.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"

#include <QScopeGuard>

#include <algorithm>
#include <future>
#include <memory>
#include <stdexcept>
#include <utility>

namespace tulipax {
namespace {

const QString emptyCampaign =
    QStringLiteral("Você não pode enviar mensagens sem uma lista importada ou um texto digitado");
const QString offline =
    QStringLiteral("É necessário que você esteja logado previamente antes de enviar mensagens");
const QString statusTitle = QStringLiteral("Status");
const QString sent = QStringLiteral("Enviado");
const QString invalidNumber = QStringLiteral("Núm Inválido");
const QString bannedStatus = QStringLiteral("Erro Lista Banido");
const QString bannedReason = QStringLiteral("Lista Banido");
const QString bannedError = QStringLiteral("Número na lista de banimento");
const QString failedStatus = QStringLiteral("Erro formato número");
const QString failedReason = QStringLiteral("Número formato incorreto");
const QString failedError = QStringLiteral("Erro de formato de número");
const QString sentWithoutNotice = QStringLiteral("Enviado (aviso de saída não enviado)");
const QString noticeError = QStringLiteral("Aviso de saída não enviado: ");
const QString emptyExitText =
    QStringLiteral("O envio não foi iniciado: a lista de saída está ativa e a mensagem de saída "
                   "está vazia. Preencha a mensagem de saída em Configurações › Lista de Saída.");
constexpr int longPauseEvery = 30;
constexpr int questionEvery = 3;
constexpr int noticeMsec = 5000;
// Working columns go to the window in slices, so a large sheet does not hold up painting.
constexpr int workingColumnsSlice = 256;
// The list is read from the tab in slices of this many rows, for the same reason.
constexpr int listSlice = 8192;

QString notFor(int row, const QString& reason) {
    return QStringLiteral("Não foi possível enviar a mensagem  %1. Motivo: %2")
        .arg(row)
        .arg(reason);
}

// A resumed campaign brings its message and recipients from the journal. Every message
// goes out with the opt-out text while the exit list is on, so a campaign without one would
// send an empty notice to each recipient.
QString startRefusal(const CampaignInput& input, const ExitListState& exit) {
    if (!input.resume &&
        (input.message.trimmed().isEmpty() || input.grid.size() + input.rowsToRead <= 1))
        return emptyCampaign;
    if (input.offline)
        return offline;
    return exit.listaSaida && exit.textoSaida.trimmed().isEmpty() ? emptyExitText : QString{};
}

int findStatusColumn(const QStringList& firstRecipient) {
    for (qsizetype c = 0; c < firstRecipient.size(); ++c) {
        if (firstRecipient[c].trimmed().isEmpty())
            return static_cast<int>(c);
    }
    return static_cast<int>(firstRecipient.size());
}

void log(const QString& text) {
    qWarning("%s", qUtf8Printable(text));
}

// A campaign that cannot record what it does must not go on sending: this failure ends the
// run instead of failing one recipient.
class JournalFailure final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void journalFailed(const DatabaseError& e) {
    throw JournalFailure(
        QString(QStringLiteral("O registro da campanha falhou: ") + e.message()).toStdString());
}

template <class Write> void journalWrite(Write&& write) {
    try {
        write();
    } catch (const DatabaseError& e) {
        journalFailed(e);
    }
}

ImmediateTransaction journalTransaction(CampaignJournal& journal) {
    try {
        return journal.transaction();
    } catch (const DatabaseError& e) {
        journalFailed(e);
    }
}

CampaignDescription describe(CampaignKind kind, const CampaignInput& input) {
    return {
        kind,          input.message,    input.sendAttachment ? input.attachmentPath : QString{},
        input.buttons, input.extraFiles, {}};
}

// The grid's view of a resumed campaign: every recipient of the journal at its own row.
QList<QStringList> journalGrid(const QList<RecipientRecord>& records, const QString& suffix) {
    const int total = records.isEmpty() ? 0 : records.back().row;
    QList<QStringList> grid(total + 1, QStringList{QString{}, QString{}});
    grid[0] = QStringList{QStringLiteral("Numero"), statusTitle};
    for (const RecipientRecord& r : records) {
        const QString cell = r.chatId.endsWith(suffix) ? r.chatId.chopped(suffix.size()) : r.chatId;
        grid[r.row] = QStringList{cell, CampaignJournal::stateText(r.state)};
    }
    return grid;
}

} // namespace

// One recipient as the loop sends to it: its grid row, the number as the grid holds it and
// its (merged) message.
struct CampaignWorker::Recipient {
    int row{};
    QString cell;
    QString message;
    // The cell with the kind's suffix, as the engine and the journal name the chat.
    QString chatId;
};

// What the loop works through: the settings every recipient shares and the recipients
// still to serve, in row order.
struct CampaignWorker::Plan {
    CampaignInput input;
    QList<Recipient> recipients;
    // The campaign's last row, which the progress line counts to.
    int total{};
    int statusColumn{};
    bool tagsUsed{};
};

// Filled on the window's thread by the row's engine calls and read there: the engine's
// refusal text, the failure an engine call threw, and the refusal of the opt-out notice,
// which leaves the row sent.
struct CampaignRowOutcome {
    QString refusal;
    QString failure;
    QString noticeRefusal;

    bool failed() const { return !refusal.isEmpty() || !failure.isEmpty(); }
};

namespace {

// One engine call of a row, on the window's thread. A failed row makes no further call. The
// refusals are the campaign's to report, in the row's status, never in a box of their own.
void callEngine(CampaignEngine& engine, const CampaignStep& step, CampaignRowOutcome& outcome) {
    if (outcome.failed())
        return;
    QString refusal;
    if (step.emptyText()) {
        // The page refuses an empty text; it is not even handed over.
        refusal = engineText(EngineText::NothingToSend);
    } else {
        const quint64 before = engine.errorEvents().count;
        engine.setCallerReportsRefusals(true);
        const auto restore = qScopeGuard([&engine] { engine.setCallerReportsRefusals(false); });
        try {
            perform(engine, step);
        } catch (const std::exception& e) {
            outcome.failure = QString::fromUtf8(e.what());
            return;
        }
        if (const EngineErrorTally after = engine.errorEvents(); after.count != before)
            refusal = after.last;
    }
    if (!refusal.isEmpty())
        (step.exitNotice ? outcome.noticeRefusal : outcome.refusal) = refusal;
}

} // namespace

CampaignWorker::CampaignWorker(CampaignContext context)
    : m{std::move(context)}
    , m_window{m.window} {}

CampaignWorker::~CampaignWorker() = default;

RandomSource& CampaignWorker::random() const {
    return m.random;
}

const ExitListState& CampaignWorker::exitList() const {
    return m.exitList;
}

ButtonForm CampaignWorker::buttonForm() const {
    return m.buttonForm;
}

void CampaignWorker::rememberMenu(const QString& chatId, const QList<NumberedChoice>& choices) {
    if (m.rememberMenu)
        m_window.post([remember = m.rememberMenu, chatId, choices] { remember(chatId, choices); });
}

void CampaignWorker::run() {
    try {
        end(campaign());
    } catch (const WorkerKilled&) {
        log(QStringLiteral("Campanha encerrada sem conclusão: o registro fica como estava"));
        m_doNotSend.reset();
        m_journal.reset();
        m_db.reset();
    } catch (const std::exception& e) {
        // Reading the campaign, opening the worker's connections or writing the journal
        // failed: the run cannot go on, and the tab must not stay locked as if it still ran.
        const QString text = QString::fromUtf8(e.what());
        log(QStringLiteral("Campanha interrompida: ") + text);
        abandonJournal();
        m_window.post([&dialogs = m.dialogs, text] { dialogs.error(text); });
        end(CampaignEnd::Aborted);
    }
}

CampaignEnd CampaignWorker::campaign() {
    CampaignInput input = m_window.call([&tab = m.tab] { return tab.campaignInput(); });
    if (const QString refusal = startRefusal(input, m.exitList); !refusal.isEmpty()) {
        m_window.call([&dialogs = m.dialogs, refusal] { dialogs.error(refusal); });
        return CampaignEnd::Refused;
    }
    readRestOfList(input);
    openJournal();
    const CampaignEnd how = loop(input.resume ? resumedPlan(input) : freshPlan(input));
    finishJournal(how);
    if (how == CampaignEnd::Completed) {
        const QString done = QStringLiteral("Campanha concluída: %1 enviados, %2 com erro")
                                 .arg(m_sent)
                                 .arg(m_campaignErrors);
        m_window.call([&dialogs = m.dialogs, done] { dialogs.information(done); });
    }
    return how;
}

// The rows campaignInput() left, a slice per visit to the window's thread.
void CampaignWorker::readRestOfList(CampaignInput& input) {
    const qsizetype end = input.grid.size() + input.rowsToRead;
    input.grid.reserve(end);
    while (input.grid.size() < end) {
        const int first = static_cast<int>(input.grid.size());
        const int count = static_cast<int>(std::min<qsizetype>(listSlice, end - first));
        QList<QStringList> rows =
            m_window.call([&tab = m.tab, first, count] { return tab.gridRows(first, count); });
        if (rows.size() != count)
            throw std::runtime_error("A lista de destinatários mudou durante o início do envio.");
        input.grid.append(std::move(rows));
    }
    input.rowsToRead = 0;
}

// The worker's own connection, made on its thread; the journal's tables are created there
// when the database lacks them.
void CampaignWorker::openJournal() {
    m_db = m.database.openForCurrentThread();
    m_journal = std::make_unique<CampaignJournal>(*m_db, m.clock, m.owner);
}

// The grid's rows, merged, each recipient recorded as pending before the first is served.
CampaignWorker::Plan CampaignWorker::freshPlan(const CampaignInput& input) {
    Plan plan{input,
              {},
              static_cast<int>(input.grid.size()) - 1,
              findStatusColumn(input.grid[1]),
              !input.tags.isEmpty()};
    m_window.post([&tab = m.tab, column = plan.statusColumn] { tab.campaignStarted(column); });
    const QStringList merged = mergeAll(input);
    QList<JournalRecipient> recorded;
    const QString suffix = chatIdSuffix();
    plan.recipients.reserve(plan.total);
    recorded.reserve(plan.total);
    for (int row = 1; row <= plan.total; ++row) {
        const QString cell = input.grid[row].value(0);
        const QString& message = merged.isEmpty() ? input.message : merged[row];
        QString chatId = cell + suffix;
        recorded.append({row, chatId, message});
        plan.recipients.append({row, cell, message, std::move(chatId)});
    }
    m_campaign = m_journal->begin(describe(kind(), input), recorded);
    return plan;
}

// What the journal still has to send, with the settings the campaign started with; the
// session (phone kind, connection) is today's. A merged campaign is told by its messages:
// the journal keeps each recipient's merged text, not the tags.
CampaignWorker::Plan CampaignWorker::resumedPlan(const CampaignInput& session) {
    const ResumeRequest request = *session.resume;
    if (m_journal->summary(request.campaign).kind != kind())
        throw std::runtime_error(QStringLiteral("A campanha %1 é de outro tipo de envio.")
                                     .arg(request.campaign)
                                     .toStdString());
    const ResumePlan resumed = m_journal->resume(request.campaign, request.resendUnconfirmed);
    m_campaign = resumed.campaign;
    const CampaignDescription& d = resumed.description;
    Plan plan;
    plan.input.message = d.message;
    plan.input.sendAttachment = !d.attachmentPath.isEmpty();
    plan.input.attachmentPath = d.attachmentPath;
    plan.input.extraFiles = d.extraFiles;
    plan.input.buttons = d.buttons;
    plan.input.iPhone = session.iPhone;
    plan.input.offline = session.offline;
    plan.statusColumn = 1;
    const QString suffix = chatIdSuffix();
    for (const JournalRecipient& r : resumed.recipients) {
        const QString cell = r.chatId.endsWith(suffix) ? r.chatId.chopped(suffix.size()) : r.chatId;
        plan.recipients.append({r.row, cell, r.message, cell + suffix});
        plan.tagsUsed = plan.tagsUsed || r.message != d.message;
    }
    QList<QStringList> grid = journalGrid(m_journal->recipients(resumed.campaign), suffix);
    plan.total = static_cast<int>(grid.size()) - 1;
    m_window.post([&tab = m.tab, grid = std::move(grid), column = plan.statusColumn] {
        tab.showRecipients(grid);
        tab.campaignStarted(column);
    });
    return plan;
}

// "No" to the error question stops the campaign as "Parar" does: both can be resumed.
void CampaignWorker::finishJournal(CampaignEnd how) {
    if (!m_campaign)
        return;
    const qint64 campaign = *m_campaign;
    m_campaign.reset();
    journalWrite([&] {
        m_journal->finish(campaign, how == CampaignEnd::Completed ? CampaignState::Finished
                                                                  : CampaignState::Stopped);
    });
}

// A run that failed half-way is left stopped, so it can be resumed at once; when even that
// cannot be written, the composer stops it once the file answers again (stopStranded).
void CampaignWorker::abandonJournal() {
    if (!m_campaign || !m_journal)
        return;
    try {
        finishJournal(CampaignEnd::Stopped);
    } catch (const std::exception& e) {
        log(QStringLiteral("Campanha: o registro não pôde ser encerrado: ") +
            QString::fromUtf8(e.what()));
    }
}

CampaignEnd CampaignWorker::loop(const Plan& plan) {
    bool announced = false;
    for (qsizetype i = 0; i < plan.recipients.size(); ++i) {
        const int row = plan.recipients[i].row;
        if (row % longPauseEvery == 0)
            m.clock.sleepWorker(longPause());
        if (!goOnAfterErrors())
            return CampaignEnd::Aborted;
        if (!announced) {
            if (stopRequested())
                return CampaignEnd::Stopped;
            m_window.post(
                [&tab = m.tab, row, total = plan.total] { tab.showProgress(row, total); });
        }
        m.clock.sleepWorker(recipientWait());
        // "Parar" during the pauses keeps this row from being sent: nothing of it left yet.
        if (stopRequested())
            return CampaignEnd::Stopped;
        announced = sendRow(plan, i);
    }
    return CampaignEnd::Completed;
}

// When nothing lies between a row's status and the next row's progress (no long pause, no
// question), the stop flag is read and the progress shown in the same call as the status,
// which spares the window a turn of its own per recipient.
std::optional<int> CampaignWorker::rowToAnnounce(const Plan& plan, qsizetype next) const {
    if (next >= plan.recipients.size())
        return std::nullopt;
    const int row = plan.recipients[next].row;
    if (row % longPauseEvery == 0 || questionDue() || stopRequested())
        return std::nullopt;
    return row;
}

// The merge gives every row the same message before each recipient, so it runs once, and
// every row's working columns are written before the first recipient.
QStringList CampaignWorker::mergeAll(const CampaignInput& input) const {
    if (input.tags.isEmpty())
        return {};
    const TagMerge merge{input.message, input.tags};
    QStringList merged{QString{}};
    merged.reserve(input.grid.size());
    for (qsizetype first = 1; first < input.grid.size(); first += workingColumnsSlice) {
        QList<std::pair<QString, QStringList>> slice;
        const qsizetype last = std::min(first + workingColumnsSlice, input.grid.size());
        for (qsizetype row = first; row < last; ++row) {
            QStringList values = merge.values(input.grid[row]);
            merged << merge.merged(values);
            slice.append({merged.back(), std::move(values)});
        }
        m_window.post([&tab = m.tab, first, slice = std::move(slice)] {
            for (qsizetype i = 0; i < slice.size(); ++i)
                tab.writeWorkingColumns(static_cast<int>(first + i), slice[i].first,
                                        slice[i].second);
        });
    }
    return merged;
}

bool CampaignWorker::stopRequested() const {
    return m.stop.load();
}

bool CampaignWorker::questionDue() const {
    return m_exceptions > 0 && m_exceptions % questionEvery == 0;
}

bool CampaignWorker::goOnAfterErrors() {
    if (!questionDue())
        return true;
    const QString question =
        QStringLiteral("Já encontramos %1 erros na sua lista. Deseja continuar?").arg(m_exceptions);
    return m_window.call([&dialogs = m.dialogs, question] { return dialogs.confirm(question); });
}

// True when the next row's progress was shown with this row's status. The journal hears
// of the row before its first engine call and once the engine confirmed or refused it.
bool CampaignWorker::sendRow(const Plan& plan, qsizetype index) {
    const Recipient& recipient = plan.recipients[index];
    const int row = recipient.row;
    const QString& cell = recipient.cell;
    const int statusColumn = plan.statusColumn;
    const qint64 campaign = m_campaign.value_or(0);
    const QString& chatId = recipient.chatId;
    try {
        const std::optional<CampaignSteps> steps = startRow(plan, recipient);
        if (!steps) {
            m_window.post([&tab = m.tab, row, statusColumn] {
                tab.setStatus(row, statusColumn, bannedStatus);
            });
            notify(notFor(row, bannedReason));
            addError(cell, bannedError);
            return false;
        }
        const RowSent sent = sendSteps(*steps, plan, index);
        if (sent == RowSent::Failed)
            return false;
        waitForEngine();
        if (cell.trimmed().isEmpty()) {
            journalWrite([&] { m_journal->markSkipped(campaign, row, invalidNumber); });
            addError(cell, invalidNumber);
        } else {
            journalWrite([&] { m_journal->markSent(campaign, row); });
            ++m_sent;
        }
        return sent == RowSent::SentAndNextAnnounced;
    } catch (const JournalFailure&) {
        throw;
    } catch (const std::exception& e) {
        log(QStringLiteral("Campanha, linha %1 (%2): %3").arg(row).arg(chatId, e.what()));
        journalWrite([&] { m_journal->markFailed(campaign, row, failedReason); });
        failRow(row, statusColumn, cell, failedReason, failedStatus, failedError);
        return false;
    }
}

// The row's steps, the row marked sending; nothing when the do-not-send list has the number,
// the row marked skipped. The list's check and the mark share one transaction of the
// worker's connection: the check reads inside it instead of in a transaction of its own, and
// sees every number the other connections committed before it.
std::optional<CampaignSteps> CampaignWorker::startRow(const Plan& plan,
                                                      const Recipient& recipient) {
    const qint64 campaign = m_campaign.value_or(0);
    ImmediateTransaction transaction = journalTransaction(*m_journal);
    if (looksUpDoNotSend(plan.tagsUsed) && doNotSend().contains(recipient.chatId)) {
        journalWrite([&] {
            m_journal->markSkipped(campaign, recipient.row, bannedReason);
            transaction.commit();
        });
        return std::nullopt;
    }
    // A failure here leaves the row unmarked: the transaction is rolled back.
    CampaignSteps steps = stepsFor(plan.input, recipient.chatId, recipient.message, plan.tagsUsed);
    journalWrite([&] {
        m_journal->markSending(campaign, recipient.row);
        transaction.commit();
    });
    return steps;
}

// Runs the row's steps and writes its status. A call the engine refuses ends the row there,
// before any later pause, and fails the row with the engine's own words; a refused opt-out
// notice leaves the row sent, with a status that says so.
CampaignWorker::RowSent CampaignWorker::sendSteps(const CampaignSteps& steps, const Plan& plan,
                                                  qsizetype index) {
    const int row = plan.recipients[index].row;
    const QString& cell = plan.recipients[index].cell;
    const int statusColumn = plan.statusColumn;
    const int total = plan.total;
    CampaignRowOutcome outcome;
    auto commandsLeft = std::make_shared<std::promise<void>>();
    m_commandsLeft = commandsLeft->get_future();
    // The engine calls not yet handed to the window's thread.
    CampaignSteps calls;
    for (const CampaignStep& step : steps) {
        if (step.kind != CampaignStep::Kind::Wait) {
            calls.append(step);
            continue;
        }
        if (!calls.isEmpty() && callsFailed(std::exchange(calls, {}), outcome))
            break;
        m.clock.sleepWorker(step.waitMsec);
    }
    const QString status = cell.trimmed().isEmpty() ? invalidNumber : sent;
    const std::optional<int> next = rowToAnnounce(plan, index + 1);
    // The row's last calls, its status and the next row's progress in one visit to the
    // window's thread; when the engine holds nothing back, the answer is there by the time
    // the worker looks.
    const CampaignRowOutcome result =
        m_window.call([&tab = m.tab, &engine = m.engine, &outcome, &calls, row, statusColumn,
                       status, next, total, commandsLeft] {
            for (const CampaignStep& call : calls)
                callEngine(engine, call, outcome);
            if (!outcome.failed()) {
                tab.setStatus(
                    row, statusColumn,
                    outcome.noticeRefusal.isEmpty() || status != sent ? status : sentWithoutNotice);
                if (next)
                    tab.showProgress(*next, total);
            }
            engine.whenCommandsRun([commandsLeft] { commandsLeft->set_value(); });
            return outcome;
        });
    if (!result.failure.isEmpty())
        throw std::runtime_error(result.failure.toStdString());
    if (result.refusal.isEmpty()) {
        if (!result.noticeRefusal.isEmpty())
            noticeRefused(plan, index, result.noticeRefusal);
        return next ? RowSent::SentAndNextAnnounced : RowSent::Sent;
    }
    log(QStringLiteral("Campanha, linha %1: o envio foi recusado (%2)")
            .arg(row)
            .arg(result.refusal));
    journalWrite([&] { m_journal->markFailed(m_campaign.value_or(0), row, result.refusal); });
    failRow(row, statusColumn, cell, result.refusal, QStringLiteral("Erro ") + result.refusal,
            result.refusal);
    return RowSent::Failed;
}

// Makes the row's calls so far and tells whether one was refused or failed, in one visit to
// the window's thread before a pause: a failed row does not wait for calls it will not make.
bool CampaignWorker::callsFailed(const CampaignSteps& calls, CampaignRowOutcome& outcome) {
    return m_window.call([&engine = m.engine, &calls, &outcome] {
        for (const CampaignStep& call : calls)
            callEngine(engine, call, outcome);
        return outcome.failed();
    });
}

// The customer has the message; only the way out of the list is missing. The row counts as
// sent, and the error list keeps the reason.
void CampaignWorker::noticeRefused(const Plan& plan, qsizetype index, const QString& refusal) {
    const Recipient& recipient = plan.recipients[index];
    log(QStringLiteral("Campanha, linha %1: o aviso de saída foi recusado (%2)")
            .arg(recipient.row)
            .arg(refusal));
    addError(recipient.cell, noticeError + refusal);
}

void CampaignWorker::failRow(int row, int statusColumn, const QString& cell, const QString& reason,
                             const QString& status, const QString& tipoerro) {
    notify(notFor(row, reason));
    m_window.post(
        [&tab = m.tab, row, statusColumn, status] { tab.setStatus(row, statusColumn, status); });
    ++m_exceptions;
    addError(cell, tipoerro);
}

// The row's commands wait out the engine's pause inside this process: a row recorded as sent
// before they left would be lost, unsent, by a crash in that pause, and never resumed.
void CampaignWorker::waitForEngine() {
    m_commandsLeft.wait();
}

void CampaignWorker::notify(const QString& text) {
    m_window.post([&tab = m.tab, text] { tab.notice().showNotice(text); });
    m.clock.sleepWorker(noticeMsec);
    m_window.post([&tab = m.tab] { tab.notice().closeNotice(); });
}

void CampaignWorker::addError(const QString& numerofone, const QString& tipoerro) {
    m.errors.add(numerofone, tipoerro);
    ++m_campaignErrors;
}

DoNotSendList& CampaignWorker::doNotSend() {
    if (!m_doNotSend)
        m_doNotSend = std::make_unique<DoNotSendList>(*m_db);
    return *m_doNotSend;
}

void CampaignWorker::end(CampaignEnd how) {
    // The worker's connection belongs to this thread: it closes here, not where the
    // object is deleted.
    m_doNotSend.reset();
    m_journal.reset();
    m_db.reset();
    m_window.post([&tab = m.tab, how] { tab.campaignEnded(how); });
}

} // namespace tulipax
