#pragma once

#include <QString>

#include <optional>

namespace tulipax {

// Durations are stored in milliseconds and shown as "hh:mm:ss"; hours are not wrapped at
// 24, so a long interval still reads back to the value stored.
QString durationText(qint64 msecs);

// The milliseconds of a time typed as "hh:mm:ss"; empty when the text is not such a time
// (minutes and seconds above 59 included), so nothing half-read is ever stored.
std::optional<qint64> durationMsecs(const QString& text);

} // namespace tulipax
