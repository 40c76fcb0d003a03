#include "campaigns/JournalProcess.h"

#include "platform/ProcessIdentity.h"

namespace tulipax {

ProcessStamp ProcessStamp::current() {
    const qint64 pid = ProcessIdentity::currentId();
    return {pid, ProcessIdentity::startTicks(pid).value_or(0)};
}

std::optional<ProcessStamp> ProcessStamp::of(qint64 pid) {
    const auto started = ProcessIdentity::startTicks(pid);
    if (!started)
        return std::nullopt;
    return ProcessStamp{pid, *started};
}

bool ProcessStamp::isAlive() const {
    return of(pid) == std::optional<ProcessStamp>{*this};
}

} // namespace tulipax
