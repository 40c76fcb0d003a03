#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace tulipax {

// Dates travel as day-first text ("dd/mm/yyyy", "dd/mm/yyyy hh:nn"); date/time columns
// hold them as "yyyy-MM-dd hh:mm:ss" so that text order is time order.
namespace JetDate {

// Day-first text (the 03/04 of a month is 3 April) or the stored form; nothing else.
std::optional<QDateTime> parse(const QString& text);
QString toStored(const QDateTime& moment);
// "dd/MM/yyyy", with " hh:mm:ss" when the moment is not midnight.
QString toDisplay(const QDateTime& moment);
// The stored form of a text that is a date, else the text unchanged.
QString storedFormOf(const QString& text);
// The day-first form of a stored date, else the text unchanged (for grids over raw rows).
QString displayFormOf(const QString& stored);

} // namespace JetDate
} // namespace tulipax
