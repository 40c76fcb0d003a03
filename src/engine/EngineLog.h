#pragma once

#include "engine/protocol/ProtocolLog.h"

#include <QDateTime>
#include <QString>

namespace tulipax {

class Clock;

// The engine's log files: the hourly console log ("ConsoleMessage" + yymmdd_HH + ".log",
// kept only when console logging is switched on) and the general log ("LogGeral.log",
// always). Text is written as 7-bit ASCII, every other character as "?", because the files
// are read with tools that expect plain text. Failures to write are ignored: logging must
// never break a session.
class EngineLog final : public ProtocolLog {
public:
    // `folder` with or without trailing separator; `consoleActive` switches the hourly log.
    EngineLog(const Clock& clock, QString folder, bool consoleActive);

    bool enabled() const override;
    // An entry in the hourly console log.
    void write(const QString& caption, const QString& text) override;
    // An entry in the general log.
    void writeGeneral(const QString& caption, const QString& text);

    QString consoleFile() const;
    QString generalFile() const;
    // One entry as it stands in the files (leading line breaks included).
    static QString entry(const QDateTime& time, const QString& caption, const QString& text);
    static QByteArray sevenBit(const QString& text);

private:
    void append(const QString& file, const QString& caption, const QString& text);

    const Clock& m_clock;
    QString m_folder;
    bool m_consoleActive;
};

} // namespace tulipax
