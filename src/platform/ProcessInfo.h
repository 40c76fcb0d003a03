#pragma once

#include <QString>

#include <optional>

namespace tulipax {

// What the system tells about a running process: who it is, when it started and which file
// it runs. A process id alone names nobody for long: the system hands a freed id to the next
// program, so a process is known by its id together with its start.
namespace ProcessInfo {

qint64 currentPid();

// The computer's name as the network knows it: how one desk names another to the user.
QString machineName();

// The start of process `pid` in the system's clock ticks since boot: nothing when no process
// has that id, 0 when its start cannot be read.
std::optional<qint64> startTicks(qint64 pid);

// Milliseconds since the epoch at which this process started, as the system counts it, so
// that what happened before the program's own first line is counted too.
double currentStartEpochMsecs();

// The file this process runs, read from the system: usable before the application object
// exists.
QString executablePath();

} // namespace ProcessInfo
} // namespace tulipax
