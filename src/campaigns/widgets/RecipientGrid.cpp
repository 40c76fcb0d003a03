#include "campaigns/widgets/RecipientGrid.h"

#include "spreadsheet/SpreadsheetGrid.h"

#include <QHeaderView>

#include <memory>

namespace tulipax {

namespace {

constexpr int kInitialColumns = 5;
constexpr int kNumberColumn = 0;
// A full number with country and area codes, as the cleaning tools leave it.
const QString kLongestNumber = QStringLiteral("5511988887777");
constexpr int kCellPadding = 20;

// "A", "B", … "Z", "AA": the sheet's own column names, so the user finds the columns they
// imported.
QString columnName(int column) {
    QString name;
    for (int rest = column + 1; rest > 0; rest = (rest - 1) / 26)
        name.prepend(QChar{u'A' + (rest - 1) % 26});
    return name;
}

} // namespace

RecipientGrid::RecipientGrid(QWidget* parent)
    : QTableWidget{1, kInitialColumns, parent} {
    // The header is there to widen a column whose text is cut; the program never sorts.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setSectionsClickable(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(22);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    nameColumns();
}

int RecipientGrid::numberColumnWidth() const {
    return fontMetrics().horizontalAdvance(kLongestNumber) + kCellPadding;
}

void RecipientGrid::nameColumns() {
    QStringList names;
    for (int column = 0; column < columnCount(); ++column)
        names.append(columnName(column));
    setHorizontalHeaderLabels(names);
    if (columnCount() > kNumberColumn && columnWidth(kNumberColumn) < numberColumnWidth())
        setColumnWidth(kNumberColumn, numberColumnWidth());
}

void RecipientGrid::load(const SpreadsheetGrid& sheet) {
    setUpdatesEnabled(false);
    clearContents();
    setRowCount(sheet.rowCount());
    setColumnCount(sheet.columnCount());
    nameColumns();
    for (int row = 0; row < sheet.rowCount(); ++row)
        for (int column = 0; column < sheet.columnCount(); ++column)
            if (const QString cell = sheet.cell(row, column); !cell.isEmpty())
                setItem(row, column, std::make_unique<QTableWidgetItem>(cell).release());
    setUpdatesEnabled(true);
}

QString RecipientGrid::text(int row, int column) const {
    const QTableWidgetItem* cell = item(row, column);
    return cell ? cell->text() : QString{};
}

void RecipientGrid::setText(int row, int column, const QString& text) {
    if (row >= rowCount())
        setRowCount(row + 1);
    if (column >= columnCount()) {
        setColumnCount(column + 1);
        nameColumns();
    }
    if (QTableWidgetItem* cell = item(row, column))
        cell->setText(text);
    else
        setItem(row, column, std::make_unique<QTableWidgetItem>(text).release());
}

QList<QStringList> RecipientGrid::rows() const {
    QList<QStringList> rows;
    for (int row = 0; row < rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < columnCount(); ++column)
            cells.append(text(row, column));
        rows.append(cells);
    }
    return rows;
}

void RecipientGrid::clearToOneRow() {
    clearContents();
    setRowCount(1);
}

} // namespace tulipax
