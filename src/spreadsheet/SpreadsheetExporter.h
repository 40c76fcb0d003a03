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

// A workbook written by an export, and whether an application took it.
struct ExportedWorkbook {
    QString path;
    // False when no application could open it; the file stays where it was written.
    bool opened{};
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

    // Writes a new, time-stamped workbook into the folder and opens it. Throws
    // SpreadsheetError only when it cannot be written; a workbook that no application opens
    // is still an export done, which the caller tells the user with unopenedMessage().
    ExportedWorkbook exportAndOpen(const SpreadsheetGrid& grid, const ExportOptions& options) const;
    // Writes a new, time-stamped workbook into the folder (made when missing) and returns its
    // path. Throws SpreadsheetError when it cannot be written.
    QString writeNew(const SpreadsheetGrid& grid, const ExportOptions& options) const;
    // The file name the next export would use (never an existing file).
    QString newFilePath(const QString& title) const;

    // Writes the workbook at `path`. It is written beside it under a passing name first and
    // put in place only when complete, so a failure leaves whatever was at `path` as it was.
    static void writeWorkbook(const QString& path, const SpreadsheetGrid& grid,
                              const ExportOptions& options);

    // "Planilha gravada em <caminho>. Nenhum aplicativo para abri-la foi encontrado."
    static QString unopenedMessage(const QString& path);

private:
    Desktop& m_desktop;
    const Clock& m_clock;
    QString m_folder;
};

} // namespace tulipax
