#include "platform/ProcessTerminator.h"

#include "platform/BeforeExit.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace tulipax {
namespace {

using Process = ProcessTerminator::Process;

// How long the helpers get to end by themselves before they are killed.
constexpr int kGraceMsecs = 1000;

qint64 parentOf(const QString& pid) {
    QFile status{QStringLiteral("/proc/%1/status").arg(pid)};
    if (!status.open(QIODevice::ReadOnly))
        return -1; // ended while the table was being read
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray& line : lines)
        if (line.startsWith("PPid:"))
            return line.mid(5).trimmed().toLongLong();
    return -1;
}

QList<Process> processTable() {
    QList<Process> table;
    const QStringList entries = QDir{QStringLiteral("/proc")}.entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool isNumber = false;
        const qint64 pid = entry.toLongLong(&isNumber);
        if (!isNumber)
            continue;
        if (const qint64 parent = parentOf(entry); parent >= 0)
            table.append({pid, parent});
    }
    return table;
}

// A descendant to be ended. With a process file descriptor the signal reaches the process
// that was listed or nobody; without one (older kernels) the bare id is used.
struct Target {
    pid_t pid{};
    int fd{-1};

    bool signal(int sig) const {
        if (fd >= 0)
            return ::syscall(SYS_pidfd_send_signal, fd, sig, nullptr, 0) == 0;
        return ::kill(pid, sig) == 0;
    }
};

QList<Target> openTargets(const QList<qint64>& pids) {
    QList<Target> targets;
    for (qint64 pid : pids) {
        const auto id = static_cast<pid_t>(pid);
        const int fd = static_cast<int>(::syscall(SYS_pidfd_open, id, 0));
        if (fd < 0 && errno == ESRCH)
            continue; // already gone
        targets.append({id, fd});
    }
    return targets;
}

// A pid listed before its descriptor was opened may have been reused by then; only those
// that still descend from this process afterwards are kept.
QList<Target> confirmedTargets(QList<Target> targets) {
    const QList<qint64> now = ProcessTerminator::programProcesses();
    const QSet<qint64> stillOurs{now.cbegin(), now.cend()};
    QList<Target> confirmed;
    for (const Target& target : targets) {
        if (stillOurs.contains(target.pid))
            confirmed.append(target);
        else if (target.fd >= 0)
            ::close(target.fd);
    }
    return confirmed;
}

// Waits for the descriptors to report their process's end; false when the grace ran out.
bool waitForExitByDescriptor(const QList<Target>& targets) {
    QList<pollfd> fds;
    for (const Target& target : targets)
        fds.append({target.fd, POLLIN, 0});
    qsizetype open = fds.size();
    const QDeadlineTimer grace{kGraceMsecs};
    while (open > 0 && !grace.hasExpired()) {
        const int ready = ::poll(fds.data(), static_cast<nfds_t>(fds.size()),
                                 static_cast<int>(grace.remainingTime()));
        if (ready < 0 && errno != EINTR)
            return false;
        for (pollfd& entry : fds) {
            if (entry.fd >= 0 && entry.revents != 0) {
                entry.fd = -1; // poll skips it from now on
                --open;
            }
        }
    }
    return open == 0;
}

bool waitForExitById(const QList<Target>& targets) {
    for (int waited = 0; waited < kGraceMsecs; waited += 50) {
        bool anyAlive = false;
        for (const Target& target : targets)
            anyAlive = anyAlive || ::kill(target.pid, 0) == 0;
        if (!anyAlive)
            return true;
        ::usleep(50 * 1000);
    }
    return false;
}

bool waitForExit(const QList<Target>& targets) {
    const bool byDescriptor =
        std::all_of(targets.cbegin(), targets.cend(), [](const Target& t) { return t.fd >= 0; });
    return byDescriptor ? waitForExitByDescriptor(targets) : waitForExitById(targets);
}

} // namespace

QList<qint64> ProcessTerminator::descendantsIn(const QList<Process>& table, qint64 root) {
    QMultiHash<qint64, qint64> children;
    for (const Process& process : table)
        if (process.pid != process.parent)
            children.insert(process.parent, process.pid);
    QList<qint64> found;
    QList<qint64> generation{root};
    // Bounded by the table: a parent loop in a torn read of /proc cannot keep it going.
    while (!generation.isEmpty() && found.size() < table.size()) {
        QList<qint64> next;
        for (qint64 parent : std::as_const(generation))
            for (auto it = children.constFind(parent); it != children.cend() && it.key() == parent;
                 ++it)
                if (*it != root && !found.contains(*it))
                    next.append(*it);
        found.append(next);
        generation = next;
    }
    return found;
}

QList<qint64> ProcessTerminator::programProcesses() {
    return descendantsIn(processTable(), ::getpid());
}

void ProcessTerminator::endOtherProcesses() {
    const QList<Target> targets = confirmedTargets(openTargets(programProcesses()));
    for (const Target& target : targets)
        target.signal(SIGTERM);
    if (!waitForExit(targets)) {
        for (const Target& target : targets)
            target.signal(SIGKILL);
    }
    for (const Target& target : targets)
        if (target.fd >= 0)
            ::close(target.fd);
}

void ProcessTerminator::endAll(int exitCode) {
    BeforeExit::runAll();
    endOtherProcesses();
    std::_Exit(exitCode);
}

} // namespace tulipax
