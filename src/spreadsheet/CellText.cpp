/*
 * Turns stored cell values (numbers, truth values, day serials and ISO date texts) into the text a
 * user would see, in the same form for every reader. Dates and times are all formatted by
 * fromDateTime, which fromSerialDate and fromIsoText feed after taking the fields apart. The two
 * format checks tell a reader whether a number is to be shown through fromSerialDate or through
 * fromNumber.
 */
#include "spreadsheet/CellText.h"

#include <QDate>

#include <cmath>
#include <cstdio>

namespace tulipax::cell_text {

namespace {

// Beyond 2^53 a double no longer holds every integer, so digits past it would be invented.
constexpr double kLargestExactInteger = 9007199254740992.0;

QString twoDigits(int value) {
    return QString::number(value).rightJustified(2, u'0');
}

} // namespace

QString fromNumber(double value) {
    if (std::isnan(value))
        return QStringLiteral("#NÚM!");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("#NÚM!") : QStringLiteral("-#NÚM!");
    // Whole numbers below 2^53 go out as plain integers, e.g. 5511987654321 keeps every digit
    // instead of an exponent.
    if (value == std::trunc(value) && std::fabs(value) < kLargestExactInteger)
        return QString::number(static_cast<qint64>(value));
    char buffer[40];
    // %G gives at most 15 significant digits and drops trailing zeros, e.g. 2.50 becomes "2.5" and
    // then "2,5"; integers at or past 2^53 take an exponent, e.g. "1E+16".
    std::snprintf(buffer, sizeof buffer, "%.15G", value);
    QString text = QString::fromLatin1(buffer);
    text.replace(u'.', u',');
    return text;
}

QString fromBool(bool value) {
    return value ? QStringLiteral("VERDADEIRO") : QStringLiteral("FALSO");
}

QString fromDateTime(int year, int month, int day, int hour, int minute, int second) {
    const QString time = twoDigits(hour) + u':' + twoDigits(minute) + u':' + twoDigits(second);
    // Year 0 marks a time alone.
    if (year == 0)
        return time;
    const QString date = twoDigits(day) + u'/' + twoDigits(month) + u'/' +
                         QString::number(year).rightJustified(4, u'0');
    // A date at midnight shows without its time.
    if (hour == 0 && minute == 0 && second == 0)
        return date;
    return date + u' ' + time;
}

QString fromSerialDate(double serial, bool from1904) {
    // Past the last day any spreadsheet can show, or before the first: keep the number.
    if (!std::isfinite(serial) || serial < 0 || serial >= 2958466)
        return fromNumber(serial);
    // Rounded to the nearest second first, so the time of day never reads as 59.999 seconds; e.g.
    // serial 1.5 gives 129600 seconds, day 1 at 12:00:00.
    qint64 seconds = std::llround(serial * 86400.0);
    qint64 days = seconds / 86400;
    seconds %= 86400;
    const int hour = static_cast<int>(seconds / 3600);
    const int minute = static_cast<int>(seconds / 60 % 60);
    const int second = static_cast<int>(seconds % 60);
    // In the 1900 system day 0 holds no date, so only the time is shown.
    if (!from1904 && days == 0)
        return fromDateTime(0, 0, 0, hour, minute, second);
    QDate date;
    if (from1904) {
        date = QDate{1904, 1, 1}.addDays(days);
    } else if (days == 60) {
        // The 1900 system counts a 29 February that never was; show it as written.
        return fromDateTime(1900, 2, 29, hour, minute, second);
    } else {
        // Below day 60 the count starts a day later to absorb the day that never was: day 1 is
        // 31/12/1899 + 1 = 01/01/1900, day 59 is 28/02/1900, and day 61 is 30/12/1899 + 61 =
        // 01/03/1900.
        date = QDate{1899, 12, days < 60 ? 31 : 30}.addDays(days);
    }
    return fromDateTime(date.year(), date.month(), date.day(), hour, minute, second);
}

QString fromIsoText(const QString& text) {
    const auto number = [&](qsizetype at, qsizetype length) {
        return text.mid(at, length).toInt();
    };
    // Fixed positions: "2024-01-31T10:30:00" takes the year from 0, month from 5, day from 8, and
    // hour, minute and second from 11, 14 and 17.
    if (text.size() >= 10 && text[4] == u'-' && text[7] == u'-') {
        const bool timed = text.size() >= 19 && (text[10] == u'T' || text[10] == u' ');
        return fromDateTime(number(0, 4), number(5, 2), number(8, 2), timed ? number(11, 2) : 0,
                            timed ? number(14, 2) : 0, timed ? number(17, 2) : 0);
    }
    // A time alone needs at least "hh:mm:ss", with its first colon at position 2.
    if (text.size() >= 8 && text[2] == u':')
        return fromDateTime(0, 0, 0, number(0, 2), number(3, 2), number(6, 2));
    return text;
}

bool isBuiltInDateFormat(int id) {
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) ||
           (id >= 50 && id <= 58);
}

bool isDateFormatCode(const QString& code) {
    bool quoted = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        // Lowercased so that "DD" and "dd" count alike.
        const QChar c = code[i].toLower();
        if (c == u'"') {
            quoted = !quoted;
        } else if (quoted) {
            continue;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            // These take the next character literally (an escaped character, a space as wide as
            // it, or a fill), so that character is skipped even when it is a date letter.
            ++i;
        } else if (c == u'[') {
            const qsizetype close = code.indexOf(u']', i);
            const QString inner = code.mid(i + 1, close - i - 1).toLower();
            if (!inner.isEmpty() && (inner[0] == u'h' || inner[0] == u'm' || inner[0] == u's'))
                return true; // elapsed time such as [h]:mm
            // Brackets that are not elapsed time, such as a colour or a condition, are passed over
            // whole; with no closing bracket the scan ends.
            i = close < 0 ? code.size() : close;
        } else if (c == u'd' || c == u'm' || c == u'y' || c == u'h' || c == u's') {
            // E.g. "dd/mm/yyyy" stops at its first 'd', while "General" holds none of these
            // letters and "0 \"dias\"" holds its 'd' only inside quotes.
            return true;
        } else if (c == u';') {
            return false; // the first section decides
        }
    }
    return false;
}

} // namespace tulipax::cell_text
