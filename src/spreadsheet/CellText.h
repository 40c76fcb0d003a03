#pragma once

#include <QString>

namespace tulipax::cell_text {

// How cell values read as text, the same whatever the file format.

// Integers in full (a phone number never turns into an exponent), other numbers with up
// to 15 significant digits, no trailing zeros and the decimal comma.
QString fromNumber(double value);
QString fromBool(bool value);
// "dd/mm/yyyy", "dd/mm/yyyy hh:mm:ss", or "hh:mm:ss" for a time alone (year 0).
QString fromDateTime(int year, int month, int day, int hour, int minute, int second);
// A spreadsheet day serial (days since 1899-12-30, or since 1904-01-01 for workbooks
// that count from 1904) as a date, a time or both.
QString fromSerialDate(double serial, bool from1904);
// ISO 8601 text ("2024-01-31", "2024-01-31T10:30:00", "2024-01-31 10:30:00" or
// "10:30:00") as above; any other text is kept as it is.
QString fromIsoText(const QString& text);

// Whether a number format shows its number as a date or time: a built-in format id, or a
// format code with a day, month, year, hour or second outside quotes and brackets.
bool isBuiltInDateFormat(int id);
bool isDateFormatCode(const QString& code);

} // namespace tulipax::cell_text
