/*
 * Runs the program's clock on Qt timers and system time, dividing every requested delay by the
 * speed and multiplying elapsed monotonic time by it, so waits and elapsed readings agree at any
 * speed. Timers made here wrap a QTimer that runs the scaled interval while interval() reads back
 * the one the caller set.
 */
#include "platform/RealClock.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace tulipax {
namespace {

class QtBackedTimer final : public Timer {
public:
    QtBackedTimer(QObject* parent, std::function<int(int)> scaled)
        : Timer{parent}
        , m_scaled{std::move(scaled)}
        , m_timer{this} {
        connect(&m_timer, &QTimer::timeout, this, &Timer::timeout);
    }

    void setInterval(int msec) override {
        m_interval = msec;
        // The QTimer gets the scaled delay while m_interval keeps the caller's value, so
        // interval() never shows the speed.
        m_timer.setInterval(m_scaled(msec));
    }
    int interval() const override { return m_interval; }
    void setSingleShot(bool singleShot) override { m_timer.setSingleShot(singleShot); }
    bool isSingleShot() const override { return m_timer.isSingleShot(); }
    void start() override { m_timer.start(); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    std::function<int(int)> m_scaled;
    int m_interval{0};
    QTimer m_timer;
};

} // namespace

RealClock::RealClock(double speed)
    : m_speed{speed > 1.0 ? speed : 1.0} {
    m_monotonic.start();
}

int RealClock::scaled(int msec) const {
    // Negative delays clamp to 0; at speed 4 a 1000 ms delay becomes 250 ms, with any fraction
    // dropped.
    return m_speed == 1.0 ? msec : static_cast<int>(std::max(0, msec) / m_speed);
}

// The date and time stay the computer's at any speed: what a faster run writes down (the
// campaign journal's marks) must still tell when it happened.
QDateTime RealClock::now() const {
    return QDateTime::currentDateTime();
}

qint64 RealClock::epochMsecs() const {
    return QDateTime::currentMSecsSinceEpoch();
}

qint64 RealClock::monotonicMsecs() const {
    // After 250 real milliseconds at speed 4 this reads 1000, matching the delays that scaled()
    // shortened.
    return static_cast<qint64>(static_cast<double>(m_monotonic.elapsed()) * m_speed);
}

Timer* RealClock::createTimer(QObject* parent) {
    // The lambda captures the clock, so the clock must outlive every timer whose interval is set.
    return new QtBackedTimer{parent, [this](int msec) { return scaled(msec); }};
}

void RealClock::callLater(int msec, QObject* context, std::function<void()> action) {
    QTimer::singleShot(scaled(msec), context, std::move(action));
}

void RealClock::waitResponsive(int msec) {
    const QDeadlineTimer deadline{scaled(msec)};
    // Each pass delivers events for at most the remaining time, at least 1 ms, then sleeps up to 5
    // ms so the loop does not spin.
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(
            QEventLoop::AllEvents, static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
        QThread::msleep(std::min<qint64>(5, std::max<qint64>(0, deadline.remainingTime())));
    }
}

void RealClock::sleepWorker(int msec) {
    // Blocks the calling thread for the scaled time without delivering any events.
    QThread::msleep(static_cast<unsigned long>(scaled(msec)));
}

} // namespace tulipax
