#include "campaigns/WindowThread.h"

#include <QMetaObject>
#include <QMutex>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace tulipax {
namespace {

// Short enough for the window to paint at an animation's pace between two turns.
constexpr std::chrono::milliseconds turnBudget{8};

} // namespace

// The work handed over and not yet run, in order, and whether a turn of the window's event
// loop is already on its way to run it.
struct WindowThread::Queue {
    explicit Queue(QObject& context)
        : context{context} {}

    QObject& context;
    std::mutex mutex;
    std::deque<std::function<void()>> work;
    bool drainPosted = false;

    void enqueue(const std::shared_ptr<Queue>& self, std::function<void()> item) {
        bool postDrain = false;
        {
            std::lock_guard lock{mutex};
            work.push_back(std::move(item));
            postDrain = !std::exchange(drainPosted, true);
        }
        if (postDrain)
            postDrainTurn(self);
    }

    // Window thread. Runs what has arrived so far, for one turn's worth of time at most;
    // what is left and what arrives meanwhile get a turn of their own, after the window's
    // pending events (its paints among them). A worker that hands over work faster than the
    // window runs it cannot hold up the window for longer than a turn.
    // Unbounded, it runs everything there is.
    void drain(const std::shared_ptr<Queue>& self, bool bounded = true) {
        const auto end = std::chrono::steady_clock::now() + turnBudget;
        std::unique_lock lock{mutex};
        while (!work.empty()) {
            std::function<void()> item = std::move(work.front());
            work.pop_front();
            lock.unlock();
            item();
            lock.lock();
            if (bounded && std::chrono::steady_clock::now() >= end)
                break;
        }
        if (work.empty())
            drainPosted = false;
        else
            postDrainTurn(self);
    }

    void postDrainTurn(const std::shared_ptr<Queue>& self) {
        QMetaObject::invokeMethod(
            &context, [self] { self->drain(self); }, Qt::QueuedConnection);
    }
};

WindowThread::WindowThread(QObject& context)
    : m_context{context}
    , m_queue{std::make_shared<Queue>(context)} {}

WindowThread::~WindowThread() = default;

void WindowThread::post(std::function<void()> work) const {
    m_queue->enqueue(m_queue, std::move(work));
}

void WindowThread::run(const std::function<void()>& work) const {
    // Already on the window's thread (a start check made there): run what is pending first,
    // then the work, instead of waiting for a turn that could only come after this one.
    if (m_context.thread() == QThread::currentThread()) {
        m_queue->drain(m_queue, false);
        work();
        return;
    }
    std::mutex doneMutex;
    std::condition_variable doneSignal;
    bool done = false;
    m_queue->enqueue(m_queue, [&] {
        work();
        std::lock_guard lock{doneMutex};
        done = true;
        doneSignal.notify_one();
    });
    std::unique_lock lock{doneMutex};
    doneSignal.wait(lock, [&] { return done; });
}

} // namespace tulipax
