/*
 * Turns a list of captions into a two-column grid and hands grids to a SpreadsheetExporter, which
 * writes the workbook and opens it. listSheet is static and pure, so the cell layout can be built
 * and checked without writing anything. exportGrid and exportList differ only in whether that
 * sheet is built first; both pass options built from the same title.
 */
#include "contacts/ContactsExport.h"

namespace tulipax {

namespace {

constexpr int kNameOffset = 6;
constexpr int kNameLength = 100;

// Only the end is trimmed, so leading blanks stay: "  Team  " becomes "  Team".
QString withoutTrailingBlanks(QString text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    text.truncate(end);
    return text;
}

// A caption without "@" has no text before one: its row stays, empty, in the list's place.
void writeListRow(SpreadsheetGrid& sheet, int row, const QString& caption) {
    const qsizetype at = caption.indexOf(u'@');
    if (at < 0)
        return;
    sheet.setCell(row, 0, caption.left(at));
    sheet.setCell(row, 1, withoutTrailingBlanks(caption.mid(at + kNameOffset, kNameLength)));
}

} // namespace

const QString ContactsExport::kMembersTitle = QStringLiteral("Telefones");
const QString ContactsExport::kGroupsTitle = QStringLiteral("Grupos");

ContactsExport::ContactsExport(Desktop& desktop, const Clock& clock, QString folder)
    : m_exporter{desktop, clock, std::move(folder)} {}

SpreadsheetGrid ContactsExport::listSheet(const QStringList& captions, const QString& title) {
    // One row more than there are captions, for the title row, so caption i lands in row i + 1.
    SpreadsheetGrid sheet{int(captions.size()) + 1, 2};
    sheet.setCell(0, 0, title);
    if (title == kGroupsTitle)
        sheet.setCell(0, 1, QStringLiteral("Nome do grupo"));
    for (int index = 0; index < captions.size(); ++index)
        writeListRow(sheet, index + 1, captions.at(index));
    return sheet;
}

ExportOptions ContactsExport::options(const QString& title) {
    return ExportOptions{title, {0}, false, true};
}

ContactsExport::Written ContactsExport::exportGrid(const SpreadsheetGrid& grid,
                                                   const QString& title) const {
    return m_exporter.exportAndOpen(grid, options(title));
}

ContactsExport::Written ContactsExport::exportList(const QStringList& captions,
                                                   const QString& title) const {
    return m_exporter.exportAndOpen(listSheet(captions, title), options(title));
}

} // namespace tulipax
