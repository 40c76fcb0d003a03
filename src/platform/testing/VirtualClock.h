#pragma once

#include "platform/Clock.h"

#include <QList>
#include <QMutex>
#include <QPointer>

#include <map>

namespace tulipax {

// A clock for tests: time stands still until the test advances it, and then every timer and
// delayed action due on the way fires in time order on the calling (window) thread. Waits of
// the window thread advance time; a worker's sleep only moves time forward and returns.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(QDateTime start = QDateTime{QDate{2026, 3, 4}, QTime{9, 0}});
    ~VirtualClock() override;

    QDateTime now() const override;
    qint64 epochMsecs() const override;
    qint64 monotonicMsecs() const override;
    Timer* createTimer(QObject* parent) override;
    void callLater(int msec, QObject* context, std::function<void()> action) override;
    void waitResponsive(int msec) override;
    void sleepWorker(int msec) override;

    // Moves time forward by `msec`, firing what falls due on the way.
    void advance(qint64 msec);
    // Advances in steps of `stepMsec` until `done` holds or `limitMsec` have passed;
    // returns whether `done` held. Queued Qt events are delivered between steps.
    bool advanceUntil(const std::function<bool()>& done, qint64 limitMsec, int stepMsec = 10);
    void setNow(const QDateTime& now);
    // Every worker sleep, in the order they were asked.
    QList<int> workerSleeps() const;
    // Every responsive wait of the window thread, in order.
    QList<int> responsiveWaits() const;

    // Internal: used by the timers this clock creates.
    void schedule(quint64 id, qint64 due, std::function<void()> fire, QPointer<QObject> context);
    void cancel(quint64 id);
    quint64 nextId();

private:
    struct Pending {
        quint64 id{};
        std::function<void()> fire;
        QPointer<QObject> context;
        bool hasContext{};
    };
    bool fireNextDue(qint64 until);

    mutable QMutex m_mutex;
    QDateTime m_start;
    qint64 m_startEpoch{};
    qint64 m_elapsed{};
    quint64 m_lastId{};
    std::multimap<std::pair<qint64, quint64>, Pending> m_pending;
    QList<int> m_workerSleeps;
    QList<int> m_waits;
};

} // namespace tulipax
