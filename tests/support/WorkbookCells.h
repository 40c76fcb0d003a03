#pragma once

#include "spreadsheet/SpreadsheetExporter.h"
#include "spreadsheet/SpreadsheetImporter.h"
#include "spreadsheet/ZipPackage.h"

#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QStringList>

namespace tulipax::testing {

// Columns A and B of every row of a written workbook, read back with the program's own
// importer.
inline QList<QStringList> readCells(const QString& path) {
    const SpreadsheetGrid grid = SpreadsheetImporter{}.importFile(path);
    QList<QStringList> rows;
    for (int row = 0; row < grid.rowCount(); ++row)
        rows.append({grid.cell(row, 0), grid.cell(row, 1)});
    return rows;
}

// A workbook at `path` whose first sheet holds `rows`, cell by cell from A1.
inline void writeRows(const QString& path, const QList<QStringList>& rows,
                      const ExportOptions& options) {
    SpreadsheetGrid grid;
    for (int row = 0; row < rows.size(); ++row)
        for (int column = 0; column < rows[row].size(); ++column)
            grid.setCell(row, column, rows[row][column]);
    SpreadsheetExporter::writeWorkbook(path, grid, options);
}

// The number format of a cell ("@" for text), read from the package's sheet and styles.
inline QString numberFormatOf(const QString& path, const QString& cell) {
    QFile file{path};
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<unreadable>");
    const ZipPackage package{file.readAll(), 1 << 24};
    const QString sheet = QString::fromStdString(*package.read("xl/worksheets/sheet1.xml"));
    const QString styles = QString::fromStdString(*package.read("xl/styles.xml"));
    const int style = QRegularExpression{"<c r=\"" + cell + "\"(?: s=\"(\\d+)\")?"}
                          .match(sheet)
                          .captured(1)
                          .toInt();
    const QString xfs =
        styles.section(QStringLiteral("<cellXfs"), 1).section(QStringLiteral("</cellXfs>"), 0, 0);
    const QString id = xfs.split(QStringLiteral("<xf "))
                           .value(style + 1)
                           .section(QStringLiteral("numFmtId=\""), 1)
                           .section(u'"', 0, 0);
    if (id == u"49")
        return QStringLiteral("@");
    return QRegularExpression{"numFmtId=\"" + id + "\" formatCode=\"([^\"]*)\""}
        .match(styles)
        .captured(1);
}

} // namespace tulipax::testing
