#pragma once

#include <QObject>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace tulipax {

// Runs a worker's control work on the window's thread, where `context` lives. `post` hands
// over an update and returns at once; `call` waits for its result (an answer, a snapshot)
// and rethrows on the worker what the work threw. Both keep the order in which the worker
// asked. Work handed over while the window is still busy with earlier work joins it in the
// same turn of the window's event loop, so a fast worker costs the window one wake-up per
// batch rather than one per update, and the window keeps painting between batches.
class WindowThread final {
public:
    explicit WindowThread(QObject& context);
    ~WindowThread();

    WindowThread(const WindowThread&) = delete;
    WindowThread& operator=(const WindowThread&) = delete;

    void post(std::function<void()> work) const;

    template <class Work> auto call(Work work) const -> std::invoke_result_t<Work> {
        using Result = std::invoke_result_t<Work>;
        std::exception_ptr failure;
        if constexpr (std::is_void_v<Result>) {
            run([&] {
                try {
                    work();
                } catch (...) {
                    failure = std::current_exception();
                }
            });
            if (failure)
                std::rethrow_exception(failure);
        } else {
            std::optional<Result> result;
            run([&] {
                try {
                    result.emplace(work());
                } catch (...) {
                    failure = std::current_exception();
                }
            });
            if (failure)
                std::rethrow_exception(failure);
            return std::move(*result);
        }
    }

    struct Queue;

private:
    void run(const std::function<void()>& work) const;

    QObject& m_context;
    std::shared_ptr<Queue> m_queue;
};

} // namespace tulipax
