#include "platform/ProcessTerminator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <csignal>
#include <cstdlib>
#include <sys/types.h>
#include <unistd.h>

namespace tulipax {
namespace {

struct ProcessInfo {
    qint64 pid{};
    qint64 parent{};
    uid_t uid{};
    QString executable;
};

bool readStatus(qint64 pid, ProcessInfo& info) {
    QFile status{QStringLiteral("/proc/%1/status").arg(pid)};
    if (!status.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray& line : lines) {
        if (line.startsWith("PPid:"))
            info.parent = line.mid(5).trimmed().toLongLong();
        else if (line.startsWith("Uid:"))
            info.uid = static_cast<uid_t>(line.mid(4).trimmed().split('\t').value(0).toUInt());
    }
    return true;
}

QList<ProcessInfo> allProcesses() {
    QList<ProcessInfo> result;
    const QStringList entries = QDir{QStringLiteral("/proc")}.entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool isNumber = false;
        const qint64 pid = entry.toLongLong(&isNumber);
        if (!isNumber)
            continue;
        ProcessInfo info{pid};
        if (!readStatus(pid, info))
            continue;
        info.executable = QFileInfo{QStringLiteral("/proc/%1/exe").arg(pid)}.symLinkTarget();
        result.append(info);
    }
    return result;
}

bool descendsFrom(qint64 pid, qint64 ancestor, const QHash<qint64, qint64>& parents) {
    for (int depth = 0; depth < 64 && pid > 1; ++depth) {
        pid = parents.value(pid, 0);
        if (pid == ancestor)
            return true;
    }
    return false;
}

} // namespace

QList<qint64> ProcessTerminator::programProcesses() {
    const qint64 self = getpid();
    const uid_t me = getuid();
    const QString ownExecutable = QFileInfo{QStringLiteral("/proc/self/exe")}.symLinkTarget();
    const QList<ProcessInfo> processes = allProcesses();
    QHash<qint64, qint64> parents;
    for (const ProcessInfo& p : processes)
        parents.insert(p.pid, p.parent);
    QList<qint64> result;
    for (const ProcessInfo& p : processes) {
        if (p.pid == self || p.uid != me)
            continue;
        if (p.executable == ownExecutable || descendsFrom(p.pid, self, parents))
            result.append(p.pid);
    }
    return result;
}

void ProcessTerminator::endOtherProcesses() {
    const QList<qint64> targets = programProcesses();
    for (qint64 pid : targets)
        ::kill(static_cast<pid_t>(pid), SIGTERM);
    for (int attempt = 0; attempt < 20; ++attempt) {
        bool anyAlive = false;
        for (qint64 pid : targets)
            anyAlive = anyAlive || ::kill(static_cast<pid_t>(pid), 0) == 0;
        if (!anyAlive)
            return;
        ::usleep(50 * 1000);
    }
    for (qint64 pid : targets)
        ::kill(static_cast<pid_t>(pid), SIGKILL);
}

void ProcessTerminator::endAll(int exitCode) {
    endOtherProcesses();
    std::_Exit(exitCode);
}

} // namespace tulipax
