/*
 * Turns WhatsApp person ids into readable phone numbers: phoneForPerson strips the person suffix,
 * requires digits only and formats Brazilian numbers by length, and alertTextForPerson rewrites
 * every id it finds in a text through it before tidying blanks and punctuation.
 */
#include "platform/PersonText.h"

#include <QRegularExpression>

namespace tulipax {
namespace {

const QString kPersonSuffix = QStringLiteral("@c.us");
constexpr int kBrazilMobileDigits = 13; // 55, area code, 9 digits
constexpr int kBrazilFixedDigits = 12;  // 55, area code, 8 digits

bool allDigits(const QString& text) {
    // Empty text is not a number, so an id that is only the suffix comes back unchanged.
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (!c.isDigit())
            return false;
    return true;
}

// "+55 11 98888-7777": country, area, then the subscriber split before its last four.
QString brazilian(const QString& digits) {
    // Traced: 5511988887777 gives area 11 and subscriber 988887777, split as 98888-7777.
    const QString subscriber = digits.mid(4);
    return QStringLiteral("+55 %1 %2-%3")
        .arg(digits.mid(2, 2), subscriber.chopped(4), subscriber.right(4));
}

} // namespace

QString phoneForPerson(const QString& chatIdOrNumber) {
    QString digits = chatIdOrNumber.trimmed();
    if (digits.endsWith(kPersonSuffix))
        digits.chop(kPersonSuffix.size());
    if (!allDigits(digits))
        return chatIdOrNumber;
    // Only 55 with 12 or 13 digits counts as Brazilian; 5512345 just gets the plus.
    const bool brazil =
        digits.startsWith(QStringLiteral("55")) &&
        (digits.size() == kBrazilMobileDigits || digits.size() == kBrazilFixedDigits);
    return brazil ? brazilian(digits) : u'+' + digits;
}

QString alertTextForPerson(const QString& text) {
    static const QRegularExpression chatId{QStringLiteral("\\d+@c\\.us")};
    static const QRegularExpression blanks{QStringLiteral(" {2,}")};
    static const QRegularExpression questionThenPeriod{QStringLiteral("\\?\\.(\\s|$)")};
    QString shown;
    qsizetype from = 0;
    for (const QRegularExpressionMatch& found : chatId.globalMatch(text)) {
        shown += text.mid(from, found.capturedStart() - from) + phoneForPerson(found.captured());
        from = found.capturedEnd();
    }
    shown += text.mid(from);
    shown.replace(blanks, QStringLiteral(" "));
    // The capture puts back the blank or nothing that followed, so "Ok?. Sim" becomes "Ok? Sim".
    shown.replace(questionThenPeriod, QStringLiteral("?\\1"));
    return shown;
}

} // namespace tulipax
