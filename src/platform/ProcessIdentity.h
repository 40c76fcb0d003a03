#pragma once

#include <QtGlobal>

#include <optional>

namespace tulipax {

// What the system tells of a process's identity: its id, and the moment it started, which
// tells a process apart from a later one that was handed the same id.
namespace ProcessIdentity {

qint64 currentId();
// When the process `pid` started, in the system's clock ticks since boot: nothing when no
// process has that id now, 0 when its start could not be read.
std::optional<qint64> startTicks(qint64 pid);

} // namespace ProcessIdentity
} // namespace tulipax
