/*
 * Holds a query's rows in memory as lists of QVariant beside the field names, and reads each cell
 * through cell, which every typed accessor calls. Field names are matched ignoring case, and an
 * unknown field or a row out of range throws DatabaseError. text and dateTime move between
 * QDateTime values and the Jet date form through JetDate.
 */
#include "data/Database.h"

#include "data/JetDate.h"

namespace tulipax {

ResultSet::ResultSet(QStringList fieldNames, QVector<QVariantList> rows)
    : m_fields(std::move(fieldNames))
    , m_rows(std::move(rows)) {}

int ResultSet::count() const {
    return int(m_rows.size());
}
bool ResultSet::isEmpty() const {
    return m_rows.isEmpty();
}
QStringList ResultSet::fieldNames() const {
    return m_fields;
}
int ResultSet::column(const QString& field) const {
    // A linear search; with two fields differing only in case, the first wins. -1 when none
    // matches.
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}
const QVariant& ResultSet::cell(int row, const QString& field) const {
    const int col = column(field);
    if (col < 0)
        throw DatabaseError(QStringLiteral("Campo não encontrado: %1").arg(field));
    if (row < 0 || row >= m_rows.size())
        throw DatabaseError(QStringLiteral("Registro inexistente: %1").arg(row));
    return m_rows[row][col];
}
QVariant ResultSet::value(int row, const QString& field) const {
    return cell(row, field);
}
QString ResultSet::text(int row, const QString& field) const {
    const QVariant& v = cell(row, field);
    // Dates come out in display form and booleans as True or False, not as QVariant's own
    // conversions.
    if (v.typeId() == QMetaType::QDateTime)
        return JetDate::toDisplay(v.toDateTime());
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return v.toString();
}
bool ResultSet::flag(int row, const QString& field) const {
    return cell(row, field).toBool();
}
qint64 ResultSet::integer(int row, const QString& field) const {
    return cell(row, field).toLongLong();
}
QDateTime ResultSet::dateTime(int row, const QString& field) const {
    const QVariant& v = cell(row, field);
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    // A date stored as text is parsed; text that does not parse gives a null QDateTime.
    return JetDate::parse(v.toString()).value_or(QDateTime());
}

} // namespace tulipax
