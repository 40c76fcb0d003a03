/*
 * Stamps processes by id and start ticks read through ProcessInfo; a stamp counts as alive only
 * while its id still shows the same start.
 */
#include "campaigns/JournalProcess.h"

#include "platform/ProcessInfo.h"

namespace tulipax {

ProcessStamp ProcessStamp::current() {
    const qint64 pid = ProcessInfo::currentPid();
    // An unreadable start becomes 0, the header's mark for an unknown start.
    return {pid, ProcessInfo::startTicks(pid).value_or(0)};
}

std::optional<ProcessStamp> ProcessStamp::of(qint64 pid) {
    const auto started = ProcessInfo::startTicks(pid);
    if (!started)
        return std::nullopt;
    return ProcessStamp{pid, *started};
}

bool ProcessStamp::isAlive() const {
    return of(pid) == std::optional<ProcessStamp>{*this};
}

} // namespace tulipax
