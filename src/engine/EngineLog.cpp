/*
 * Appends timestamped entries to two files in one folder: an hourly console log, written only when
 * console logging is on and a folder is set, and a general log, written whenever a folder is set.
 * Each write builds the entry text, cuts it to 7-bit bytes, creates the folder if needed and
 * appends; when the file cannot be opened, the entry is dropped without a report.
 */
#include "engine/EngineLog.h"

#include "platform/Clock.h"

#include <QDir>
#include <QFile>

namespace tulipax {

EngineLog::EngineLog(const Clock& clock, QString folder, bool consoleActive)
    : m_clock{clock}
    , m_folder{std::move(folder)}
    , m_consoleActive{consoleActive} {
    // Adds a trailing separator so file names can be joined on directly; an empty folder stays
    // empty, which turns both logs off.
    if (!m_folder.isEmpty() && !m_folder.endsWith(QLatin1Char('/')))
        m_folder += QLatin1Char('/');
}

bool EngineLog::enabled() const {
    return m_consoleActive && !m_folder.isEmpty();
}

void EngineLog::write(const QString& caption, const QString& text) {
    if (enabled())
        append(consoleFile(), caption, text);
}

void EngineLog::writeGeneral(const QString& caption, const QString& text) {
    if (!m_folder.isEmpty())
        append(generalFile(), caption, text);
}

QString EngineLog::consoleFile() const {
    // The hour in the name starts a new file each hour: a write at 14:05 goes to the file ending
    // in _14.log, and one at 15:00 goes to _15.log.
    return m_folder + QStringLiteral("ConsoleMessage") +
           m_clock.now().toString(QStringLiteral("yyMMdd_HH")) + QStringLiteral(".log");
}

QString EngineLog::generalFile() const {
    return m_folder + QStringLiteral("LogGeral.log");
}

QString EngineLog::entry(const QDateTime& time, const QString& caption, const QString& text) {
    const QString stamp = time.toString(QStringLiteral("dd/MM/yy HH:mm:ss"));
    if (caption.isEmpty())
        return QStringLiteral("\n[") + stamp + QStringLiteral("]  ") + text;
    // Console entries get one extra line break in front of them; an empty caption puts the text on
    // the stamp's own line.
    const QString spacer = caption == QLatin1String("CONSOLE") ? QStringLiteral("\n") : QString{};
    return spacer + QStringLiteral("\n[") + stamp + QStringLiteral(" - ") + caption +
           QStringLiteral("]  \n") + text;
}

QByteArray EngineLog::sevenBit(const QString& text) {
    // For example, "é" becomes a single "?" byte.
    QByteArray out;
    out.reserve(text.size());
    // By code point, so a character outside the basic plane becomes one "?", not two.
    for (const char32_t c : text.toUcs4())
        out.append(c < 128 ? static_cast<char>(c) : '?');
    return out;
}

void EngineLog::append(const QString& file, const QString& caption, const QString& text) {
    // Run on every append, so a folder deleted during the session is made again; when the folder
    // exists it does nothing.
    QDir{}.mkpath(m_folder);
    QFile out{file};
    if (out.open(QIODevice::Append))
        out.write(sevenBit(entry(m_clock.now(), caption, text)));
}

} // namespace tulipax
