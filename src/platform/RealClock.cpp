#include "platform/RealClock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace tulipax {
namespace {

class QtBackedTimer final : public Timer {
public:
    explicit QtBackedTimer(QObject* parent)
        : Timer{parent}
        , m_timer{this} {
        connect(&m_timer, &QTimer::timeout, this, &Timer::timeout);
    }

    void setInterval(int msec) override { m_timer.setInterval(msec); }
    int interval() const override { return m_timer.interval(); }
    void setSingleShot(bool singleShot) override { m_timer.setSingleShot(singleShot); }
    bool isSingleShot() const override { return m_timer.isSingleShot(); }
    void start() override { m_timer.start(); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

} // namespace

RealClock::RealClock() {
    m_monotonic.start();
}

QDateTime RealClock::now() const {
    return QDateTime::currentDateTime();
}

qint64 RealClock::monotonicMsecs() const {
    return m_monotonic.elapsed();
}

Timer* RealClock::createTimer(QObject* parent) {
    return new QtBackedTimer{parent};
}

void RealClock::callLater(int msec, QObject* context, std::function<void()> action) {
    QTimer::singleShot(msec, context, std::move(action));
}

void RealClock::waitResponsive(int msec) {
    const QDeadlineTimer deadline{msec};
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(
            QEventLoop::AllEvents, static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
        QThread::msleep(std::min<qint64>(5, std::max<qint64>(0, deadline.remainingTime())));
    }
}

void RealClock::sleepWorker(int msec) {
    QThread::msleep(static_cast<unsigned long>(std::max(0, msec)));
}

} // namespace tulipax
