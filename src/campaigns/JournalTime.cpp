/*
 * Formats the journal's local timestamps from the clock's epoch milliseconds. text() refreshes the
 * cached UTC offset through readOffset() whenever the moment leaves its window of validity. It
 * then reuses the last text within the same local second, or builds a new one with format().
 * format() turns local seconds into a civil date and a time of day by integer arithmetic alone,
 * writing fixed-width digits into a 19-character buffer.
 */
#include "campaigns/JournalTime.h"

#include "data/JetDate.h"
#include "platform/Clock.h"

#include <QTimeZone>

#include <algorithm>
#include <array>

namespace tulipax {
namespace {

constexpr qint64 msecsPerHour = 60 * 60 * 1000;
constexpr qint64 secsPerDay = 24 * 60 * 60;

constexpr qint64 floorDiv(qint64 a, qint64 b) {
    // Rounds toward negative infinity, unlike plain division: floorDiv(-1, 1000) is -1 where -1 /
    // 1000 is 0, so instants before 1970 still land in the right second and day.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

struct CivilDate {
    qint64 year;
    int month;
    int day;
};

// The proleptic Gregorian date of a day counted from 1970-01-01.
constexpr CivilDate civilFromDays(qint64 days) {
    days += 719468;
    const qint64 era = floorDiv(days, 146097);
    const qint64 dayOfEra = days - era * 146097;
    const qint64 yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 monthIndex = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    const int month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

void put(char*& out, qint64 value, int digits) {
    for (int i = digits - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    out += digits;
}

} // namespace

JournalTime::JournalTime(const Clock& clock)
    : m_clock(clock) {}

QString JournalTime::text() {
    const qint64 epoch = m_clock.epochMsecs();
    // The initial window, from 1 to 0, contains no moment, so the first call always reads the
    // offset.
    if (epoch < m_validFrom || epoch >= m_validUntil)
        readOffset(epoch);
    if (m_outOfRange)
        return JetDate::toStored(m_clock.now());
    const qint64 second = floorDiv(epoch + m_offsetMsecs, 1000);
    if (second != m_second) {
        m_text = format(second);
        m_second = second;
    }
    return m_text;
}

// Four-digit years only; the rare other is formatted from the clock's now() itself.
void JournalTime::readOffset(qint64 epochMsecs) {
    const QDateTime now = m_clock.now();
    m_offsetMsecs = static_cast<qint64>(now.offsetFromUtc()) * 1000;
    m_validFrom = epochMsecs;
    // The next whole hour of epoch time: a reading at 5,400,000 ms (01:30 UTC) holds until
    // 7,200,000.
    m_validUntil = (floorDiv(epochMsecs, msecsPerHour) + 1) * msecsPerHour;
    if (const QTimeZone zone = now.timeZone(); zone.hasTransitions()) {
        const QDateTime next = zone.nextTransition(now).atUtc;
        if (next.isValid())
            m_validUntil = std::min(m_validUntil, next.toMSecsSinceEpoch());
    }
    m_outOfRange = now.date().year() < 1000 || now.date().year() > 9999;
    // Forces the next text() to format anew, since the offset may have changed.
    m_second = -1;
}

QString JournalTime::format(qint64 localSecs) const {
    const CivilDate date = civilFromDays(floorDiv(localSecs, secsPerDay));
    // Seconds into the local day, 0 to 86,399 even before 1970: -1 gives day -1 and second 86,399.
    const qint64 ofDay = localSecs - floorDiv(localSecs, secsPerDay) * secsPerDay;
    std::array<char, 19> text{};
    char* out = text.data();
    put(out, date.year, 4);
    *out++ = '-';
    put(out, date.month, 2);
    *out++ = '-';
    put(out, date.day, 2);
    *out++ = ' ';
    put(out, ofDay / 3600, 2);
    *out++ = ':';
    put(out, ofDay / 60 % 60, 2);
    *out++ = ':';
    put(out, ofDay % 60, 2);
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace tulipax
