/*
 * Holds the fixed wording and column maps of the two reports and turns a query result into
 * printable report content or a spreadsheet grid. atendimentos() and notas() build their
 * definition once, on first call, and return the same object afterwards, so a caller may keep it
 * by reference. content picks fields by the names listed in columns, in that order, while
 * exportGrid takes every field of the result in the result's own order.
 */
#include "reports/ReportDefinition.h"

namespace tulipax {

const ReportDefinition& ReportDefinition::atendimentos() {
    // The shares add up to 1.0 (0.25 + 0.45 + 0.30), because the layout multiplies each one by the
    // full content width.
    static const ReportDefinition definition{
        "Relatório de atendimentos por período",
        "Relatório de atendimentos por período",
        "Atendimentos por período",
        "Atendimentos",
        {{"Telefone", "TelAbr", 0.25}, {"Nome", "Nome", 0.45}, {"Data", "Data", 0.30}}};
    return definition;
}

const ReportDefinition& ReportDefinition::notas() {
    // These shares also sum to 1.0: 0.22 + 0.38 + 0.25 + 0.15.
    static const ReportDefinition definition{"Relatório de notas de atendimento",
                                             "Relatório de notas por período",
                                             "Notas de atendimento",
                                             "Notas de atendimento",
                                             {{"Telefone", "TelAbr", 0.22},
                                              {"Nome", "NomeCliente", 0.38},
                                              {"Data", "DataNota", 0.25},
                                              {"Nota", "Nota", 0.15}}};
    return definition;
}

QString ReportDefinition::title(const QDate& from, const QDate& to) const {
    const QString format = QStringLiteral("dd/MM/yyyy");
    // Only titleStart comes from the definition. The dates always use slashes here, unlike the
    // file name.
    return QString::fromUtf8(titleStart) + QStringLiteral(". De ") + from.toString(format) +
           QStringLiteral(" até ") + to.toString(format);
}

QString ReportDefinition::pdfFileName(const QDate& from, const QDate& to) const {
    // Slashes would make folders of the dates; the rest are refused by some file systems.
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    const QString format = QStringLiteral("dd-MM-yyyy");
    // The dates already use dashes. The loop below still checks every character, those of
    // fileTitle included.
    QString name = QString::fromUtf8(fileTitle) + u' ' + from.toString(format) +
                   QStringLiteral(" a ") + to.toString(format);
    // Each refused or control character becomes '-' one for one, so the name keeps its length:
    // "a/b" would become "a-b".
    for (QChar& c : name)
        if (refused.contains(c) || c.category() == QChar::Other_Control)
            c = u'-';
    return name + QStringLiteral(".pdf");
}

ReportContent ReportDefinition::content(const ResultSet& rows, const QString& title,
                                        const QString& subtitle, const QDate& printed) const {
    // columns and rows start empty and are filled below. title and subtitle come from the caller,
    // not from this definition.
    ReportContent made{title, subtitle, {}, {}, printed};
    // Headings keep the definition's order and share, which the printed columns follow.
    for (const Column& column : columns)
        made.columns.append({QString::fromUtf8(column.heading), column.share});
    for (int row = 0; row < rows.count(); ++row) {
        QStringList texts;
        // Each row's texts follow the definition's column order, not the result's, so they line up
        // with the headings appended above.
        for (const Column& column : columns)
            texts.append(rows.text(row, QString::fromUtf8(column.field)));
        made.rows.append(texts);
    }
    return made;
}

SpreadsheetGrid exportGrid(const ResultSet& rows) {
    const QStringList fields = rows.fieldNames();
    // One row more than the result, for the header row: 10 result rows with 3 fields make an 11 ×
    // 3 grid.
    SpreadsheetGrid grid{rows.count() + 1, int(fields.size())};
    // Fills column by column: the field name at row 0, then each result row shifted down by one.
    for (int column = 0; column < fields.size(); ++column) {
        grid.setCell(0, column, fields[column]);
        for (int row = 0; row < rows.count(); ++row)
            grid.setCell(row + 1, column, rows.text(row, fields[column]));
    }
    return grid;
}

} // namespace tulipax
