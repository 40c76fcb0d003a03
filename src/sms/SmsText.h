#pragma once

#include <QString>
#include <QStringList>

namespace tulipax {

class SpreadsheetGrid;

// The rules of the SMS page's message and tags, apart from its widgets.
namespace SmsText {

// The counter's limit is advisory: longer text may still be typed and sent.
inline constexpr int kCounterLimit = 144;
// Tag i takes its values from column i of the number list; column 7 holds the composed
// message, so only six tags have a column of their own.
inline constexpr int kMaxTags = 6;
inline constexpr int kNumberColumn = 0;
inline constexpr int kMessageColumn = 7;

// "Caracteres restantes N", N going negative past the limit.
QString counterText(const QString& message);
// Accented Portuguese letters become their plain letter; every other character stays.
QString withoutAccents(const QString& text);
// An empty text when the tag may be added, else the message that refuses it.
QString tagRefusal(const QString& name, int tagCount);
// Writes, for every data row (row 0 is the header), the message with each tag replaced by
// the trimmed value of its column in column 7, and those values in column 7 + i. With no
// tag every row gets the message as typed.
void composeMessages(const QString& message, const QStringList& tags, SpreadsheetGrid& grid);

} // namespace SmsText
} // namespace tulipax
