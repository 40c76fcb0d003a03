#pragma once

#include "spreadsheet/SpreadsheetGrid.h"

#include <QList>
#include <QString>

namespace tulipax {

class Clock;
class Desktop;

struct ExportOptions {
    // Names the file ("Telefones", "Grupos", a report's name); the sheet is "Planilha1".
    QString title;
    // Columns (from 0) whose cells get the text format "@", so numbers stay as written
    // even when the user edits them later.
    QList<int> textColumns;
    // Every cell of the sheet gets the text format.
    bool allText{false};
    // Widens each column to its longest text.
    bool autoFitColumns{false};
};

// Writes grids into new workbooks (.xlsx) and hands them to the desktop's spreadsheet
// application. Every value is written as text, exactly as it stands in the grid, so a
// phone number never turns into a rounded number. Empty cells stay empty.
class SpreadsheetExporter final {
public:
    // The exporter keeps references to `desktop` and `clock`; both must outlive it.
    SpreadsheetExporter(Desktop& desktop, const Clock& clock, QString folder = defaultFolder());

    // The user's documents folder, or the temporary folder when there is none.
    static QString defaultFolder();

    // Writes a new, time-stamped workbook into the folder, opens it and returns its path.
    // Throws SpreadsheetError when it cannot be written or no application opens it (the
    // file is kept in that case and the message names it).
    QString exportAndOpen(const SpreadsheetGrid& grid, const ExportOptions& options) const;
    // Writes a new, time-stamped workbook into the folder (made when missing) and returns its
    // path. Throws SpreadsheetError when it cannot be written.
    QString writeNew(const SpreadsheetGrid& grid, const ExportOptions& options) const;
    // The file name the next export would use (never an existing file).
    QString newFilePath(const QString& title) const;

    static void writeWorkbook(const QString& path, const SpreadsheetGrid& grid,
                              const ExportOptions& options);

private:
    Desktop& m_desktop;
    const Clock& m_clock;
    QString m_folder;
};

} // namespace tulipax
