#pragma once

#include <QDateTime>
#include <QObject>

#include <functional>

namespace tulipax {

// A repeating or single-shot timer created by a Clock. The real clock backs it with a
// QTimer; the virtual clock fires it when a test advances virtual time.
class Timer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~Timer() override = default;

    virtual void setInterval(int msec) = 0;
    virtual int interval() const = 0;
    virtual void setSingleShot(bool singleShot) = 0;
    virtual bool isSingleShot() const = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

    void start(int msec) {
        setInterval(msec);
        start();
    }
    // Mirrors the "Enabled" property of the original timers.
    void setEnabled(bool enabled) { enabled ? start() : stop(); }

signals:
    void timeout();
};

// Time, timers and waits. Everything in the program that waits or reads the time goes
// through one Clock, so tests can run hours of pauses in virtual time.
class Clock {
public:
    virtual ~Clock() = default;

    virtual QDateTime now() const = 0;
    // now() as milliseconds since 1970 UTC, read without the local time's conversion (which
    // consults the system's time-zone data on every call).
    virtual qint64 epochMsecs() const { return now().toMSecsSinceEpoch(); }
    // Milliseconds on a monotonic scale, for measuring elapsed time.
    virtual qint64 monotonicMsecs() const = 0;

    // A timer owned by `parent` (Qt parent ownership).
    virtual Timer* createTimer(QObject* parent) = 0;
    // Runs `action` once after `msec` on the thread of `context`, unless `context` is gone.
    virtual void callLater(int msec, QObject* context, std::function<void()> action) = 0;
    // Waits `msec` on the window's thread while events keep being processed, so the
    // window stays responsive and handlers may be re-entered.
    virtual void waitResponsive(int msec) = 0;
    // Blocks the calling worker thread for `msec`. Never called on the window's thread.
    virtual void sleepWorker(int msec) = 0;
};

} // namespace tulipax
