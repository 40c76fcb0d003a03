#include "platform/ProcessIdentity.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <unistd.h>

namespace tulipax::ProcessIdentity {

qint64 currentId() {
    return ::getpid();
}

// Field 22 of /proc/<pid>/stat. The command name in field 2 may hold blanks and
// parentheses, so the fields are counted from the last ')'.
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

} // namespace tulipax::ProcessIdentity
