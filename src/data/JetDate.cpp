/*
 * Reads dates in two text shapes, day-first and year-first, into QDateTime, and writes them back
 * either in the sortable stored form or in the day-first display form. parse tries day-first
 * before year-first, and the two FormOf helpers return text they cannot parse unchanged.
 */
#include "data/JetDate.h"

#include <QRegularExpression>

namespace tulipax::JetDate {
namespace {

const QRegularExpression& dayFirst() {
    static const QRegularExpression re(
        QStringLiteral(R"(^(\d{1,2})/(\d{1,2})/(\d{4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?$)"));
    return re;
}

const QRegularExpression& yearFirst() {
    static const QRegularExpression re(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})(?:[ T](\d{2}):(\d{2})(?::(\d{2})(?:\.\d+)?)?)?$)"));
    return re;
}

// An empty capture, such as an absent time or absent seconds, counts as 0, so a bare date comes
// out as midnight.
int part(const QRegularExpressionMatch& m, int index) {
    return m.captured(index).isEmpty() ? 0 : m.captured(index).toInt();
}

// The patterns only check digit counts, so calendar checks happen here: 31/02/2024 or 25:00 match
// a pattern but give nothing.
std::optional<QDateTime> build(int year, int month, int day, const QRegularExpressionMatch& m) {
    const QDate date(year, month, day);
    const QTime time(part(m, 4), part(m, 5), part(m, 6));
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

} // namespace

// Trace: " 03/04/2024 9:05" is trimmed, matches day-first with groups 03, 04, 2024, 9, 05, and
// builds 3 April 2024 09:05:00.
std::optional<QDateTime> parse(const QString& text) {
    const QString trimmed = text.trimmed();
    if (const auto m = dayFirst().match(trimmed); m.hasMatch())
        return build(part(m, 3), part(m, 2), part(m, 1), m);
    if (const auto m = yearFirst().match(trimmed); m.hasMatch())
        return build(part(m, 1), part(m, 2), part(m, 3), m);
    return std::nullopt;
}

QString toStored(const QDateTime& moment) {
    return moment.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QString toDisplay(const QDateTime& moment) {
    if (moment.time() == QTime(0, 0))
        return moment.toString(QStringLiteral("dd/MM/yyyy"));
    return moment.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

QString storedFormOf(const QString& text) {
    const auto moment = parse(text);
    return moment ? toStored(*moment) : text;
}

QString displayFormOf(const QString& stored) {
    const auto moment = parse(stored);
    return moment ? toDisplay(*moment) : stored;
}

} // namespace tulipax::JetDate
