#pragma once

#include "data/Database.h"
#include "reports/ReportDocument.h"
#include "spreadsheet/SpreadsheetGrid.h"

#include <QDate>
#include <QString>

namespace tulipax {

// What distinguishes the two reports: the dialog caption, the title's opening words, the
// names of the exported workbook and of the saved PDF, and which result fields go under
// which heading.
struct ReportDefinition {
    struct Column {
        const char* heading;
        const char* field;
        qreal share;
    };

    const char* caption;
    const char* titleStart;
    const char* exportTitle;
    const char* fileTitle;
    QList<Column> columns;

    static const ReportDefinition& atendimentos();
    static const ReportDefinition& notas();

    // "<titleStart>. De dd/mm/yyyy até dd/mm/yyyy".
    QString title(const QDate& from, const QDate& to) const;
    // "<fileTitle> dd-mm-yyyy a dd-mm-yyyy.pdf": the report's name and period, with nothing
    // a file name cannot hold.
    QString pdfFileName(const QDate& from, const QDate& to) const;
    // The printed report over `rows`; `subtitle` is the ratings' grade line.
    ReportContent content(const ResultSet& rows, const QString& title, const QString& subtitle,
                          const QDate& printed) const;
};

// Row 1 holds the result's column names (TelAbr, ...), the rows follow in result order, each
// field as its text.
SpreadsheetGrid exportGrid(const ResultSet& rows);

} // namespace tulipax
