#pragma once

#include "platform/Clock.h"

#include <QElapsedTimer>

namespace tulipax {

// The computer's clock. A speed above 1 runs every wait, timer and elapsed-time reading that
// many times faster, while now() keeps the computer's date and time: end-to-end runs of
// hours-long campaigns use it, enabled only by a test setting; the program itself always runs
// at speed 1.
class RealClock final : public Clock {
public:
    explicit RealClock(double speed = 1.0);

    QDateTime now() const override;
    qint64 epochMsecs() const override;
    qint64 monotonicMsecs() const override;
    Timer* createTimer(QObject* parent) override;
    void callLater(int msec, QObject* context, std::function<void()> action) override;
    void waitResponsive(int msec) override;
    void sleepWorker(int msec) override;

    double speed() const { return m_speed; }

private:
    int scaled(int msec) const;

    double m_speed;
    QElapsedTimer m_monotonic;
};

} // namespace tulipax
