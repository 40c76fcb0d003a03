#pragma once

#include <QStringList>

namespace tulipax {

// The serial devices a modem may be on: each candidate that opens, in the order given, once
// even when several names lead to the same device.
QStringList AcharPortasSeriais(const QStringList& candidates);

// Where modems appear on this system: what the serial port listing reports plus the usual
// device names (built-in, USB and USB modem serial ports).
QStringList defaultSerialCandidates();

} // namespace tulipax
