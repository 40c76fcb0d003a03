#pragma once

#include <QtGlobal>

#include <optional>

namespace tulipax {

// Who owns a running campaign: a process id together with the moment that process started.
// The id alone is not enough: after a crash and a reboot the system hands the same id to
// an unrelated program, and a campaign that died with its owner would look alive forever.
struct ProcessStamp {
    qint64 pid{};
    // Start time in the system's clock ticks since boot; 0 when it could not be read.
    qint64 started{};

    // This process.
    static ProcessStamp current();
    // The process that holds `pid` now, or nothing when no process has that id.
    static std::optional<ProcessStamp> of(qint64 pid);
    // Whether this very process (same id, same start) still runs.
    bool isAlive() const;

    friend bool operator==(const ProcessStamp&, const ProcessStamp&) = default;
};

} // namespace tulipax
