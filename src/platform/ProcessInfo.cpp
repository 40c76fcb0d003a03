/*
 * Reads this process's id, host name, start and executable from the system. startTicks feeds
 * currentStartEpochMsecs, which turns the boot-relative start into wall-clock milliseconds by
 * measuring the process's age on the boot clock.
 */
#include "platform/ProcessInfo.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSysInfo>

#include <chrono>
#include <ctime>
#include <unistd.h>

namespace tulipax::ProcessInfo {
namespace {

double bootMsecs() {
    timespec now{};
    // CLOCK_BOOTTIME, unlike the monotonic clock, keeps counting while the system is suspended.
    clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

} // namespace

qint64 currentPid() {
    return ::getpid();
}

QString machineName() {
    const QString name = QSysInfo::machineHostName();
    // A fixed placeholder, so callers never show an empty name.
    return name.isEmpty() ? QStringLiteral("sem nome") : name;
}

// Field 22 of /proc/<pid>/stat. The command name in field 2 may hold blanks and parentheses,
// so the fields are counted from the last ')'.
std::optional<qint64> startTicks(qint64 pid) {
    if (pid <= 0)
        return std::nullopt;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    // Field 3 (the state) is the first after the name; field 22 is 19 further on.
    constexpr int startField = 22 - 3;
    bool ok = false;
    const qint64 ticks = fields.size() > startField ? fields[startField].toLongLong(&ok) : 0;
    if (!ok)
        qWarning("Início do processo %lld ilegível em /proc", static_cast<long long>(pid));
    return ok ? ticks : 0;
}

double currentStartEpochMsecs() {
    // Ticks become milliseconds through the tick rate: at 100 ticks a second, 4500 ticks are 45000
    // ms after boot; an unreadable start counts as the boot itself.
    const double startBootMsecs = static_cast<double>(startTicks(currentPid()).value_or(0)) *
                                  1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
    using namespace std::chrono;
    const double nowEpochMsecs =
        duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
    // Now minus the process's age: 100000 ms since boot and a start at 45000 give an age of 55000
    // ms.
    return nowEpochMsecs - (bootMsecs() - startBootMsecs);
}

QString executablePath() {
    return QFileInfo{QStringLiteral("/proc/self/exe")}.symLinkTarget();
}

} // namespace tulipax::ProcessInfo
