/*
 * Converts between milliseconds and "hh:mm:ss" text in both directions. durationText pads each
 * field to two digits without wrapping hours, and durationMsecs accepts one to four hour digits.
 * For example, 3723000 ms gives "01:02:03", and that text reads back as 3723000.
 */
#include "app/DurationText.h"

#include <QRegularExpression>

namespace tulipax {

QString durationText(qint64 msecs) {
    const qint64 hours = msecs / 3600000;
    const qint64 minutes = (msecs % 3600000) / 60000;
    // Minutes and seconds use whole milliseconds only, so 1999 ms shows as "00:00:01".
    const qint64 seconds = (msecs % 60000) / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'));
}

std::optional<qint64> durationMsecs(const QString& text) {
    static const QRegularExpression time(QStringLiteral("^\\s*(\\d{1,4}):(\\d{2}):(\\d{2})\\s*$"));
    const QRegularExpressionMatch match = time.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const qint64 hours = match.captured(1).toLongLong();
    const qint64 minutes = match.captured(2).toLongLong();
    const qint64 seconds = match.captured(3).toLongLong();
    if (minutes > 59 || seconds > 59)
        return std::nullopt;
    return hours * 3600000 + minutes * 60000 + seconds * 1000;
}

} // namespace tulipax
