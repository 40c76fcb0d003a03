#pragma once

#include "platform/Clock.h"

#include <QElapsedTimer>

namespace tulipax {

class RealClock final : public Clock {
public:
    RealClock();

    QDateTime now() const override;
    qint64 monotonicMsecs() const override;
    Timer* createTimer(QObject* parent) override;
    void callLater(int msec, QObject* context, std::function<void()> action) override;
    void waitResponsive(int msec) override;
    void sleepWorker(int msec) override;

private:
    QElapsedTimer m_monotonic;
};

} // namespace tulipax
