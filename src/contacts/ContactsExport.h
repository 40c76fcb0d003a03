#pragma once

#include "spreadsheet/SpreadsheetExporter.h"
#include "spreadsheet/SpreadsheetGrid.h"

#include <QStringList>

namespace tulipax {

class Clock;
class Desktop;

// The workbooks the contacts page hands to the user: a listing grid as it stands, or a
// list of group lines or member ids split into code and name. Column A is written as text
// so that long numbers and group codes stay exactly as listed.
class ContactsExport final {
public:
    // Titles of the list exports; "Grupos" also heads column B.
    static const QString kMembersTitle; // "Telefones"
    static const QString kGroupsTitle;  // "Grupos"

    // `desktop` and `clock` must outlive the object.
    ContactsExport(Desktop& desktop, const Clock& clock, QString folder);

    // The list's cells: the title in A1 ("Nome do grupo" in B1 under "Grupos"), then one row
    // per caption: A the text before its first "@", B the text that starts six characters
    // after it (past "@g.us" and the blank), at most 100 characters, trailing blanks removed;
    // both empty for a caption without "@".
    static SpreadsheetGrid listSheet(const QStringList& captions, const QString& title);
    static ExportOptions options(const QString& title);

    using Written = ExportedWorkbook;
    // Each writes its workbook and opens it; throws SpreadsheetError only when it cannot be
    // written. A workbook nothing opens stays where it was written (Written::opened false).
    Written exportGrid(const SpreadsheetGrid& grid, const QString& title) const;
    Written exportList(const QStringList& captions, const QString& title) const;

private:
    SpreadsheetExporter m_exporter;
};

} // namespace tulipax
