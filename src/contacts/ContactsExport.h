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

    // Writes the grid and opens it; throws SpreadsheetError when it cannot be written or no
    // application opens it.
    void exportGrid(const SpreadsheetGrid& grid, const QString& title) const;
    struct Written {
        QString path;
        // False when no application took the file; it stays where it was written.
        bool opened;
    };
    // Writes the list and opens it; throws SpreadsheetError when it cannot be written.
    Written exportList(const QStringList& captions, const QString& title) const;

private:
    Desktop& m_desktop;
    SpreadsheetExporter m_exporter;
};

} // namespace tulipax
