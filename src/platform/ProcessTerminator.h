#pragma once

#include <QList>

namespace tulipax {

// Ends the program together with its browser helper processes. It only touches processes
// of the current user that either run this program's own executable file or descend from
// this process; it never matches processes by a bare name.
class ProcessTerminator final {
public:
    // The other processes that would be ended (for logging and tests).
    static QList<qint64> programProcesses();
    // Sends SIGTERM to them, then SIGKILL to those still alive after a short grace.
    static void endOtherProcesses();
    // Ends the other processes and then this one with `exitCode`.
    [[noreturn]] static void endAll(int exitCode = 0);
};

} // namespace tulipax
