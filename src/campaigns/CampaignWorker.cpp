#include "campaigns/CampaignWorker.h"

#include "campaigns/CampaignEngine.h"
#include "campaigns/DoNotSendList.h"
#include "campaigns/ErrorList.h"
#include "campaigns/TagMerge.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"

#include <algorithm>
#include <stdexcept>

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
constexpr int longPauseEvery = 30;
constexpr int questionEvery = 3;
constexpr int noticeMsec = 5000;
// Working columns go to the window in slices, so a large sheet does not hold up painting.
constexpr int workingColumnsSlice = 256;

QString notFor(int row, const QString& reason) {
    return QStringLiteral("Não foi possível enviar a mensagem  %1. Motivo: %2")
        .arg(row)
        .arg(reason);
}

QString startRefusal(const CampaignInput& input) {
    if (input.message.trimmed().isEmpty() || input.grid.size() <= 1)
        return emptyCampaign;
    return input.offline ? offline : QString{};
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

} // namespace

// Filled on the window's thread by the row's engine calls and read there by the row's last
// call: the engine's refusal text, or the failure an engine call threw.
struct CampaignWorker::RowOutcome {
    QString refusal;
    QString failure;
};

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

void CampaignWorker::run() {
    try {
        end(campaign());
    } catch (const std::exception& e) {
        // Reading the campaign or opening the worker's connection failed: the run cannot go
        // on, and the tab must not stay locked as if it still ran.
        const QString text = QString::fromUtf8(e.what());
        log(QStringLiteral("Campanha interrompida: ") + text);
        m_window.post([&dialogs = m.dialogs, text] { dialogs.error(text); });
        end(CampaignEnd::Aborted);
    }
}

CampaignEnd CampaignWorker::campaign() {
    const CampaignInput input = m_window.call([&tab = m.tab] { return tab.campaignInput(); });
    if (const QString refusal = startRefusal(input); !refusal.isEmpty()) {
        m_window.call([&dialogs = m.dialogs, refusal] { dialogs.error(refusal); });
        return CampaignEnd::Refused;
    }
    const int statusColumn = findStatusColumn(input.grid[1]);
    m_window.post([&tab = m.tab, statusColumn] { tab.campaignStarted(statusColumn); });
    const CampaignEnd how = loop(input, mergeAll(input), statusColumn);
    if (how == CampaignEnd::Completed) {
        const QString done =
            QStringLiteral("Mensagens enviadas com sucesso! Erros: %1").arg(m_campaignErrors);
        m_window.call([&dialogs = m.dialogs, done] { dialogs.information(done); });
    }
    return how;
}

CampaignEnd CampaignWorker::loop(const CampaignInput& input, const QStringList& merged,
                                 int statusColumn) {
    const int total = static_cast<int>(input.grid.size()) - 1;
    bool announced = false;
    for (int row = 1; row <= total; ++row) {
        if (row % longPauseEvery == 0)
            m.clock.sleepWorker(longPause());
        if (!goOnAfterErrors())
            return CampaignEnd::Aborted;
        if (!announced) {
            if (m.stop.load())
                return CampaignEnd::Stopped;
            m_window.post([&tab = m.tab, row, total] { tab.showProgress(row, total); });
        }
        m.clock.sleepWorker(recipientWait());
        announced =
            sendRow(input, row, merged.isEmpty() ? input.message : merged[row], statusColumn);
    }
    return CampaignEnd::Completed;
}

// When nothing lies between a row's status and the next row's progress (no long pause, no
// question), the stop flag is read and the progress shown in the same call as the status,
// which spares the window a turn of its own per recipient.
std::optional<int> CampaignWorker::rowToAnnounce(int next, int total) const {
    if (next > total || next % longPauseEvery == 0 || questionDue() || m.stop.load())
        return std::nullopt;
    return next;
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

// True when the next row's progress was shown with this row's status.
bool CampaignWorker::sendRow(const CampaignInput& input, int row, const QString& message,
                             int statusColumn) {
    const QString cell = input.grid[row].value(0);
    const QString chatId = cell + chatIdSuffix();
    try {
        if (looksUpDoNotSend(!input.tags.isEmpty()) && doNotSend().contains(chatId)) {
            m_window.post([&tab = m.tab, row, statusColumn] {
                tab.setStatus(row, statusColumn, bannedStatus);
            });
            notify(notFor(row, bannedReason));
            addError(cell, bannedError);
            return false;
        }
        const int total = static_cast<int>(input.grid.size()) - 1;
        const RowSent sent =
            sendSteps(stepsFor(input, chatId, message), row, statusColumn, cell, total);
        if (sent != RowSent::Failed && cell.trimmed().isEmpty())
            addError(cell, invalidNumber);
        return sent == RowSent::SentAndNextAnnounced;
    } catch (const std::exception& e) {
        log(QStringLiteral("Campanha, linha %1 (%2): %3").arg(row).arg(chatId, e.what()));
        failRow(row, statusColumn, cell, failedReason, failedStatus, failedError);
        return false;
    }
}

// Runs the row's steps and writes its status; a call the engine refuses ends the row's calls
// and fails the row with the engine's own words.
CampaignWorker::RowSent CampaignWorker::sendSteps(const CampaignSteps& steps, int row,
                                                  int statusColumn, const QString& cell,
                                                  int total) {
    auto outcome = std::make_shared<RowOutcome>();
    for (const CampaignStep& step : steps) {
        if (step.kind == CampaignStep::Kind::Wait) {
            m.clock.sleepWorker(step.waitMsec);
            continue;
        }
        m_window.post([&engine = m.engine, step, outcome] {
            if (!outcome->refusal.isEmpty() || !outcome->failure.isEmpty())
                return;
            const quint64 before = engine.errorEvents().count;
            try {
                perform(engine, step);
            } catch (const std::exception& e) {
                outcome->failure = QString::fromUtf8(e.what());
                return;
            }
            if (const EngineErrorTally after = engine.errorEvents(); after.count != before)
                outcome->refusal = after.last;
        });
    }
    const QString status = cell.trimmed().isEmpty() ? invalidNumber : sent;
    const std::optional<int> next = rowToAnnounce(row + 1, total);
    const RowOutcome result =
        m_window.call([&tab = m.tab, outcome, row, statusColumn, status, next, total] {
            if (outcome->refusal.isEmpty() && outcome->failure.isEmpty()) {
                tab.setStatus(row, statusColumn, status);
                if (next)
                    tab.showProgress(*next, total);
            }
            return *outcome;
        });
    if (!result.failure.isEmpty())
        throw std::runtime_error(result.failure.toStdString());
    if (result.refusal.isEmpty())
        return next ? RowSent::SentAndNextAnnounced : RowSent::Sent;
    log(QStringLiteral("Campanha, linha %1: o envio foi recusado (%2)")
            .arg(row)
            .arg(result.refusal));
    failRow(row, statusColumn, cell, result.refusal, QStringLiteral("Erro ") + result.refusal,
            result.refusal);
    return RowSent::Failed;
}

void CampaignWorker::failRow(int row, int statusColumn, const QString& cell, const QString& reason,
                             const QString& status, const QString& tipoerro) {
    notify(notFor(row, reason));
    m_window.post(
        [&tab = m.tab, row, statusColumn, status] { tab.setStatus(row, statusColumn, status); });
    ++m_exceptions;
    addError(cell, tipoerro);
}

void CampaignWorker::notify(const QString& text) {
    m_window.post([&notice = m.notice, text] { notice.showNotice(text); });
    m.clock.sleepWorker(noticeMsec);
    m_window.post([&notice = m.notice] { notice.closeNotice(); });
}

void CampaignWorker::addError(const QString& numerofone, const QString& tipoerro) {
    m.errors.add(numerofone, tipoerro);
    ++m_campaignErrors;
}

DoNotSendList& CampaignWorker::doNotSend() {
    if (!m_doNotSend)
        m_doNotSend = std::make_unique<DoNotSendList>(m.databaseFile);
    return *m_doNotSend;
}

void CampaignWorker::end(CampaignEnd how) {
    // The worker's connection belongs to this thread: it closes here, not where the
    // object is deleted.
    m_doNotSend.reset();
    m_window.post([&tab = m.tab, how] { tab.campaignEnded(how); });
}

} // namespace tulipax
