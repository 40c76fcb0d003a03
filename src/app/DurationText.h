#pragma once

#include <QString>

namespace tulipax {

// Durations are stored in milliseconds and shown as "hh:mm:ss"; hours are not wrapped at
// 24, so a long interval still reads back to the value stored.
QString durationText(qint64 msecs);

} // namespace tulipax
