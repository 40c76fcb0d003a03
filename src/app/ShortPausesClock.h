#pragma once

#include "platform/Clock.h"

namespace tulipax {

// The program's clock with its pauses (the waits that keep the window answering: the one
// before the rating list, the engine's between commands) `speed` times shorter, and
// everything else as the clock it wraps: the time, the timers that watch the page and renew
// the desks' leases. Only test builds make one, so end-to-end runs take hundreds of
// attendances through those pauses in minutes.
class ShortPausesClock final : public Clock {
public:
    ShortPausesClock(Clock& base, double speed)
        : m_base{base}
        , m_speed{speed > 1.0 ? speed : 1.0} {}

    QDateTime now() const override { return m_base.now(); }
    qint64 epochMsecs() const override { return m_base.epochMsecs(); }
    qint64 monotonicMsecs() const override { return m_base.monotonicMsecs(); }
    Timer* createTimer(QObject* parent) override { return m_base.createTimer(parent); }
    void callLater(int msec, QObject* context, std::function<void()> action) override {
        m_base.callLater(msec, context, std::move(action));
    }
    void waitResponsive(int msec) override {
        m_base.waitResponsive(static_cast<int>(msec / m_speed));
    }
    void sleepWorker(int msec) override { m_base.sleepWorker(msec); }

private:
    Clock& m_base;
    double m_speed;
};

} // namespace tulipax
