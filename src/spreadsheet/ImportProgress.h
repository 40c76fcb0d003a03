#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>

namespace tulipax {

// Thrown through the readers once the user cancelled an import. It is no SpreadsheetError:
// nothing went wrong, and nothing is to be shown.
class ImportCancelled final : public std::exception {
public:
    const char* what() const noexcept override { return "import cancelled"; }
};

// How far an import has gone, and whether it is to stop: the readers report the share of
// their file they have read and check the cancel flag, which another thread may set, at
// every report. The percentage is split into stages (the shared texts of a workbook, then
// its sheet) so that it only ever grows.
class ImportProgress final {
public:
    // Called on the reading thread, only when the percentage changed.
    using Listener = std::function<void(int percent)>;

    ImportProgress() = default;
    explicit ImportProgress(Listener listener);
    ImportProgress(const ImportProgress&) = delete;
    ImportProgress& operator=(const ImportProgress&) = delete;

    // From any thread; the reading stops at its next report or check.
    void cancel() { m_cancelled.store(true, std::memory_order_relaxed); }
    bool cancelled() const { return m_cancelled.load(std::memory_order_relaxed); }
    // Throws ImportCancelled once cancelled.
    void check() const;

    // The reports that follow move the percentage from `from` to `to`.
    void stage(int from, int to);
    // `done` of `total` units of the current stage; checks the cancel flag.
    void advance(std::int64_t done, std::int64_t total);
    // The whole file was read.
    void complete();

private:
    void reach(int percent);

    Listener m_listener;
    std::atomic<bool> m_cancelled{false};
    int m_from{0};
    int m_to{100};
    int m_percent{-1};
};

} // namespace tulipax
