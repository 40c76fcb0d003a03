#pragma once

#include "data/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace tulipax {

// Reads the rows of the two reports: attendance requests and satisfaction ratings of a
// period. Both cut the stored chat id at its "@", so the reports show the bare number.
//
// The end of a period counts as a whole day. The stored moments carry hours and minutes,
// and comparing them with the end date's midnight left out everything of the last day: the
// proposed period "today to today" never showed a single request of today.
class ReportData final {
public:
    // The grade choice that applies no filter.
    static const QString kAllGrades;

    // Keeps a reference to `db`, which must outlive it.
    explicit ReportData(Database& db);

    // "TODOS" first, then each grade the rating step stores.
    static QStringList gradeChoices();

    // TelAbr, Nome, Data of the requests made from `from` to the end of `to`.
    ResultSet atendimentos(const QDate& from, const QDate& to) const;
    // TelAbr, NomeCliente, DataNota, Nota of the ratings of the period; `grade` kAllGrades
    // takes every grade.
    ResultSet notas(const QDate& from, const QDate& to, const QString& grade) const;

private:
    static SqlParams period(const QDate& from, const QDate& to);

    Database& m_db;
};

} // namespace tulipax
