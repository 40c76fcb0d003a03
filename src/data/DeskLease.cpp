/*
 * Keeps a named reservation row in tab_lease so that only one desk at a time runs the chatbot or a
 * campaign on a shared database. take first renews this desk's own row, then tries to take over a
 * row not renewed within kTakeOverMsecs, then inserts a new row. When it succeeds, a timer calls
 * renew every kRenewMsecs, and release or the destructor deletes the row. On a database that is
 * not shared, the lease is granted without touching the table. When renewal finds the row gone,
 * taken or unreachable, the lease is dropped and lost() carries the reason.
 */
#include "data/DeskLease.h"

#include "data/Database.h"
#include "platform/Clock.h"
#include "platform/ProcessInfo.h"

namespace tulipax {
namespace {

// Matches name, computer and process together, so only this process's own row is refreshed; a row
// left by an earlier process on the same computer is not.
const QString kRenewMine = QStringLiteral(
    "update tab_lease set Renovado = :DAgora where Nome = :SNome and Computador = :SComp and "
    "Processo = :NProc");
// Takes over a row only when its last renewal is older than DLimite, and Desde restarts for the
// new holder.
const QString kTakeLapsed = QStringLiteral(
    "update tab_lease set Computador = :SComp, Processo = :NProc, Desde = :DAgora, Renovado = "
    ":DAgora where Nome = :SNome and Renovado < :DLimite");
const QString kAdd = QStringLiteral("insert into tab_lease (Nome, Computador, Processo, Desde, "
                                    "Renovado) values (:SNome, :SComp, :NProc, :DAgora, :DAgora)");

} // namespace

DeskIdentity DeskIdentity::current() {
    return {ProcessInfo::machineName(), ProcessInfo::currentPid()};
}

DeskLease::DeskLease(Database& db, Clock& clock, Kind kind, DeskIdentity me, QObject* parent)
    : QObject{parent}
    , m_db{db}
    , m_clock{clock}
    , m_kind{kind}
    , m_me{std::move(me)}
    , m_renewal{clock.createTimer(this)} {
    // The timer is set up here but only started by a successful take().
    m_renewal->setInterval(kRenewMsecs);
    connect(m_renewal, &Timer::timeout, this, &DeskLease::renew);
}

DeskLease::~DeskLease() {
    // release can throw. The error is caught because it must not escape a destructor, and only a
    // warning remains.
    try {
        release();
    } catch (const DatabaseError& error) {
        qWarning("Não foi possível liberar a reserva \"%s\": %s", qUtf8Printable(name()),
                 qUtf8Printable(error.message()));
    }
}

QString DeskLease::name() const {
    return m_kind == Kind::Chatbot ? QStringLiteral("chatbot") : QStringLiteral("campanha");
}

// Binds every parameter the three statements use. DLimite is now minus kTakeOverMsecs: with a
// takeover time of 60000 ms and now at 10:00:00, rows last renewed before 09:59:00 count as
// lapsed. The count of changed rows is what take and renew test.
qint64 DeskLease::update(const QString& sql, const QDateTime& now) {
    return m_db.executeCounted(sql, {{QStringLiteral("SNome"), name()},
                                     {QStringLiteral("SComp"), m_me.computer},
                                     {QStringLiteral("NProc"), m_me.process},
                                     {QStringLiteral("DAgora"), now},
                                     {QStringLiteral("DLimite"), now.addMSecs(-kTakeOverMsecs)}});
}

// Each step is one statement, so two desks asking at once never both win: the server lets
// one UPDATE change the row, and the key refuses a second INSERT.
std::optional<DeskLease::Holder> DeskLease::take() {
    if (!m_db.isShared()) {
        m_held = true;
        return std::nullopt;
    }
    const QDateTime now = m_clock.now();
    // kTakeLapsed runs only when the renewal of this desk's own row changed nothing.
    bool granted = update(kRenewMine, now) == 1 || update(kTakeLapsed, now) == 1;
    std::optional<Holder> other;
    if (!granted) {
        other = holder();
        // The insert is tried only when no row exists at all. If another desk inserts first, the
        // insert throws and the winner is read back.
        if (!other) {
            try {
                update(kAdd, now);
                granted = true;
            } catch (const DatabaseError& error) {
                qInfo("Reserva \"%s\" tomada por outra estação ao mesmo tempo: %s",
                      qUtf8Printable(name()), qUtf8Printable(error.message()));
                other = holder();
            }
        }
    }
    // A refused take always returns a holder. Holder{} stands in when the insert failed yet no row
    // could be read, since nullopt means granted.
    if (!granted)
        return other ? other : Holder{};
    m_held = true;
    m_renewal->start();
    return std::nullopt;
}

void DeskLease::release() {
    if (!m_held)
        return;
    // m_held is cleared before the delete, so a delete that throws still leaves the lease
    // released, and a second call returns at once.
    m_held = false;
    m_renewal->stop();
    if (!m_db.isShared())
        return;
    m_db.execute(QStringLiteral("delete from tab_lease where Nome = :SNome and Computador = "
                                ":SComp and Processo = :NProc"),
                 {{QStringLiteral("SNome"), name()},
                  {QStringLiteral("SComp"), m_me.computer},
                  {QStringLiteral("NProc"), m_me.process}});
}

std::optional<DeskLease::Holder> DeskLease::holder() {
    const ResultSet rows = m_db.select(
        QStringLiteral("select Computador, Processo, Desde from tab_lease where Nome = :SNome"),
        {{QStringLiteral("SNome"), name()}});
    if (rows.isEmpty())
        return std::nullopt;
    // Only the first row is read, as the lease's name picks its row.
    return Holder{rows.text(0, QStringLiteral("Computador")),
                  rows.integer(0, QStringLiteral("Processo")),
                  rows.dateTime(0, QStringLiteral("Desde"))};
}

QString DeskLease::refusal(const Holder& holder) const {
    // Shows only the time when the holder started today, for example "desde 08:15"; otherwise the
    // date comes first, in dd/MM/yyyy form.
    const QString when = holder.since.date() == m_clock.now().date()
                             ? holder.since.toString(QStringLiteral("HH:mm"))
                             : holder.since.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    return (m_kind == Kind::Chatbot
                ? QStringLiteral("O chatbot está ativo no computador %1 desde %2")
                : QStringLiteral("Uma campanha está em andamento no computador %1 desde %2"))
        .arg(holder.computer, when);
}

// Given up before anything is said: whatever listens to lost() stops at once, and a later
// take() starts afresh.
void DeskLease::renew() {
    if (!m_held)
        return;
    QString message;
    try {
        // A count of 1 means the row is still this desk's. Zero, after a takeover or a deletion,
        // ends the lease.
        if (update(kRenewMine, m_clock.now()) == 1)
            return;
        const std::optional<Holder> other = holder();
        message =
            other ? QStringLiteral("%1; este computador deixou de atendê-lo.").arg(refusal(*other))
                  : QStringLiteral("A reserva \"%1\" deste computador foi retirada do "
                                   "banco de dados.")
                        .arg(name());
    } catch (const DatabaseError& error) {
        message = QStringLiteral("Não foi possível renovar a reserva \"%1\" no banco de dados: "
                                 "%2")
                      .arg(name(), error.message());
    }
    // The row is not deleted here: after a takeover it belongs to another desk.
    m_held = false;
    m_renewal->stop();
    qWarning("%s", qUtf8Printable(message));
    emit lost(message);
}

} // namespace tulipax
