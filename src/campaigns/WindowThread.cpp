#include "campaigns/WindowThread.h"

#include <QMetaObject>
#include <QMutex>
#include <QThread>

#include <condition_variable>
#include <deque>
#include <mutex>

namespace tulipax {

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

    // Window thread. Runs what has arrived so far; what arrives meanwhile gets a turn of its
    // own, after the window's pending events (its paints among them).
    void drain(const std::shared_ptr<Queue>& self) {
        std::deque<std::function<void()>> batch;
        {
            std::lock_guard lock{mutex};
            batch.swap(work);
        }
        for (const std::function<void()>& item : batch)
            item();
        std::lock_guard lock{mutex};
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
        m_queue->drain(m_queue);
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
