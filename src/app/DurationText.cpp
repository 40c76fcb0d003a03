#include "app/DurationText.h"

namespace tulipax {

QString durationText(qint64 msecs) {
    const qint64 hours = msecs / 3600000;
    const qint64 minutes = (msecs % 3600000) / 60000;
    const qint64 seconds = (msecs % 60000) / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'));
}

} // namespace tulipax
