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
// the trimmed value of its column in column 7, and those values in column 7 + i. A value
// loses its accents as the typed message does, since the modem cannot carry them. With no
// tag every row gets the message as typed.
void composeMessages(const QString& message, const QStringList& tags, SpreadsheetGrid& grid);

// A modem in text mode carries the characters of its default alphabet, the international
// reference alphabet: the printable characters of ASCII. Anything else (emoji, curly
// quotes, "º", a no-break space) would arrive as "?" or not at all.
bool modemCarries(char32_t character);
// The characters of `text` the modem cannot carry, once each, in the order they come; an
// invisible one is named by its code ("U+00A0").
QStringList uncarriedCharacters(const QString& text);
// What the page shows under a message that holds such characters once its accents are
// gone, and the reason it refuses to send it; empty when there are none.
QString uncarriedNotice(const QString& message);
// An empty text when the number may go to the modem, else the reason it may not: a number
// is digits only, with a "+" in front at most.
QString numberRefusal(const QString& numero);

// The box that ends a campaign: whether everything went, and what it says.
struct CampaignSummary {
    bool allSent{};
    QString text;
};
CampaignSummary campaignSummary(int sent, int failed, int skipped);

} // namespace SmsText
} // namespace tulipax
