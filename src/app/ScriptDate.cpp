/*
 * Reads the release date from a script file's header line, and returns nothing when the file
 * cannot be opened or ends too early.
 */
#include "app/ScriptDate.h"

#include <QFile>

namespace tulipax {
namespace {
constexpr int kDateLine = 4;
constexpr int kDateStart = 5;
constexpr int kDateLength = 10;
} // namespace

std::optional<QString> readScriptDate(const QString& scriptFile) {
    QFile file{scriptFile};
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    QString line;
    // Reads kDateLine + 1 lines, leaving the fifth in line; a file of only four lines returns
    // nothing.
    for (int index = 0; index <= kDateLine; ++index) {
        if (file.atEnd())
            return std::nullopt;
        line =
            QString::fromUtf8(file.readLine()).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    }
    if (line.size() <= kDateStart)
        return std::nullopt;
    return line.mid(kDateStart, kDateLength);
}

} // namespace tulipax
