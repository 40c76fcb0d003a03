/*
 * Simulates time for tests: elapsed milliseconds grow only through advance, waitResponsive and
 * sleepWorker, and every timer or delayed action is an entry in a multimap ordered by due time and
 * then id, so ties fire in scheduling order. Entries are popped one at a time, with elapsed set to
 * the entry's due time before it runs outside the lock, so a callback may schedule or cancel
 * others and new ones inside the window fire too. Repeating timers reschedule themselves on
 * firing; stopping or destroying a timer removes its entry.
 */
#include "platform/testing/VirtualClock.h"

#include <QCoreApplication>

namespace tulipax {
namespace {

class VirtualTimer final : public Timer {
public:
    VirtualTimer(VirtualClock& clock, QObject* parent)
        : Timer{parent}
        , m_clock{clock}
        , m_id{clock.nextId()} {}
    // Cancelling here keeps a pending entry from calling fire() on a deleted timer.
    ~VirtualTimer() override { m_clock.cancel(m_id); }

    void setInterval(int msec) override {
        m_interval = msec;
        // Changing the interval of a running timer restarts it from the current time with the new
        // interval.
        if (m_active)
            start();
    }
    int interval() const override { return m_interval; }
    void setSingleShot(bool singleShot) override { m_singleShot = singleShot; }
    bool isSingleShot() const override { return m_singleShot; }
    void start() override {
        m_active = true;
        m_clock.cancel(m_id);
        m_clock.schedule(
            m_id, m_clock.monotonicMsecs() + std::max(0, m_interval), [this] { fire(); }, this);
    }
    void stop() override {
        m_active = false;
        m_clock.cancel(m_id);
    }
    bool isActive() const override { return m_active; }

private:
    void fire() {
        // A repeating timer reschedules before emitting, so a slot that stops it cancels the new
        // entry.
        if (m_singleShot)
            m_active = false;
        else
            start();
        emit timeout();
    }

    VirtualClock& m_clock;
    quint64 m_id;
    int m_interval{};
    bool m_singleShot{};
    bool m_active{};
};

} // namespace

VirtualClock::VirtualClock(QDateTime start)
    : m_start{std::move(start)}
    , m_startEpoch{m_start.toMSecsSinceEpoch()} {}

VirtualClock::~VirtualClock() = default;

QDateTime VirtualClock::now() const {
    QMutexLocker lock{&m_mutex};
    return m_start.addMSecs(m_elapsed);
}

qint64 VirtualClock::epochMsecs() const {
    QMutexLocker lock{&m_mutex};
    return m_startEpoch + m_elapsed;
}

qint64 VirtualClock::monotonicMsecs() const {
    QMutexLocker lock{&m_mutex};
    return m_elapsed;
}

Timer* VirtualClock::createTimer(QObject* parent) {
    return new VirtualTimer{*this, parent};
}

void VirtualClock::callLater(int msec, QObject* context, std::function<void()> action) {
    const quint64 id = nextId();
    // The id is not handed out, so a delayed action is never cancelled; only a destroyed context
    // drops it.
    schedule(id, monotonicMsecs() + std::max(0, msec), std::move(action), context);
}

void VirtualClock::waitResponsive(int msec) {
    {
        QMutexLocker lock{&m_mutex};
        m_waits.append(msec);
    }
    QCoreApplication::processEvents();
    advance(msec);
}

void VirtualClock::sleepWorker(int msec) {
    QMutexLocker lock{&m_mutex};
    m_workerSleeps.append(msec);
    // Time moves on without firing; entries passed over stay pending and fire on the next advance,
    // with elapsed kept at its later value.
    m_elapsed += std::max(0, msec);
}

void VirtualClock::advance(qint64 msec) {
    // For example at 100 ms, advance(50) fires everything due up to 150 and leaves elapsed at 150.
    const qint64 until = monotonicMsecs() + std::max<qint64>(0, msec);
    while (fireNextDue(until)) {
    }
    QMutexLocker lock{&m_mutex};
    // The maximum keeps time from going back if a worker sleep during a callback already passed
    // `until`.
    m_elapsed = std::max(m_elapsed, until);
}

bool VirtualClock::advanceUntil(const std::function<bool()>& done, qint64 limitMsec, int stepMsec) {
    const qint64 until = monotonicMsecs() + limitMsec;
    QCoreApplication::processEvents();
    while (!done()) {
        // `done` is tested before the limit, so it may hold on the last step; false means at least
        // limitMsec passed without it.
        if (monotonicMsecs() >= until)
            return false;
        advance(stepMsec);
        QCoreApplication::processEvents();
    }
    return true;
}

void VirtualClock::setNow(const QDateTime& now) {
    QMutexLocker lock{&m_mutex};
    // Only the start moves, so monotonic readings and pending due times stay put while now() and
    // epochMsecs() jump.
    m_start = now.addMSecs(-m_elapsed);
    m_startEpoch = m_start.toMSecsSinceEpoch();
}

QList<int> VirtualClock::workerSleeps() const {
    QMutexLocker lock{&m_mutex};
    return m_workerSleeps;
}

QList<int> VirtualClock::responsiveWaits() const {
    QMutexLocker lock{&m_mutex};
    return m_waits;
}

void VirtualClock::schedule(quint64 id, qint64 due, std::function<void()> fire,
                            QPointer<QObject> context) {
    QMutexLocker lock{&m_mutex};
    // A null QPointer means either no context or a destroyed one; this flag tells the two apart
    // when firing.
    const bool hasContext = !context.isNull();
    m_pending.emplace(std::make_pair(due, id), Pending{id, std::move(fire), context, hasContext});
}

void VirtualClock::cancel(quint64 id) {
    QMutexLocker lock{&m_mutex};
    // Entries are keyed by time, so cancelling scans them all for the id.
    std::erase_if(m_pending, [id](const auto& entry) { return entry.second.id == id; });
}

quint64 VirtualClock::nextId() {
    QMutexLocker lock{&m_mutex};
    return ++m_lastId;
}

bool VirtualClock::fireNextDue(qint64 until) {
    Pending next;
    {
        QMutexLocker lock{&m_mutex};
        if (m_pending.empty() || m_pending.begin()->first.first > until)
            return false;
        auto first = m_pending.begin();
        m_elapsed = std::max(m_elapsed, first->first.first);
        next = std::move(first->second);
        m_pending.erase(first);
    }
    // An action whose context was destroyed is dropped, yet true is returned so advance keeps
    // looking for further due entries.
    if (next.hasContext && next.context.isNull())
        return true;
    next.fire();
    return true;
}

} // namespace tulipax
