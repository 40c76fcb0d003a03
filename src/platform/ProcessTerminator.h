#pragma once

#include <QList>

namespace tulipax {

// Ends the program together with its browser helper processes. Only this process's own
// descendants are touched: another copy of the program (a second data root, a test run
// beside a demo) runs the same executable but is none of ours, and is left alone.
class ProcessTerminator final {
public:
    struct Process {
        qint64 pid{};
        qint64 parent{};
    };

    // The processes of `table` that descend from `root`, children before their own children.
    static QList<qint64> descendantsIn(const QList<Process>& table, qint64 root);
    // This process's descendants as the system lists them now.
    static QList<qint64> programProcesses();
    // Sends SIGTERM to them, then SIGKILL to those still alive after a short grace. Each is
    // addressed through a process file descriptor where the kernel offers one, so a process
    // id that was freed and reused in the meantime is never signalled.
    static void endOtherProcesses();
    // Runs the BeforeExit actions, ends the other processes and then this one with
    // `exitCode`, without unwinding the stack.
    [[noreturn]] static void endAll(int exitCode = 0);
};

} // namespace tulipax
