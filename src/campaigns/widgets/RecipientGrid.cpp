#include "campaigns/widgets/RecipientGrid.h"

#include "spreadsheet/SpreadsheetGrid.h"

#include <QHeaderView>
#include <QSignalBlocker>

#include <algorithm>
#include <memory>
#include <vector>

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
    // Columns first, while the grid has no rows (see ensureColumns).
    setRowCount(0);
    setColumnCount(sheet.columnCount());
    setRowCount(sheet.rowCount());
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
    ensureColumns(column + 1);
    place(row, column, text);
}

// A campaign writes its working columns for every row of the list before the first send; the
// view repainting for each cell would cost more than the cells themselves.
void RecipientGrid::setTexts(int row, int firstColumn, const QStringList& texts) {
    if (row >= rowCount())
        setRowCount(row + 1);
    ensureColumns(firstColumn + static_cast<int>(texts.size()));
    {
        const QSignalBlocker quiet{model()};
        for (int i = 0; i < texts.size(); ++i)
            place(row, firstColumn + i, texts[i]);
    }
    viewport()->update();
}

void RecipientGrid::place(int row, int column, const QString& text) {
    if (QTableWidgetItem* cell = item(row, column))
        cell->setText(text);
    else
        setItem(row, column, std::make_unique<QTableWidgetItem>(text).release());
}

// QTableWidget makes room for a new column row by row, moving every later cell each time:
// on an imported list of many thousand rows that takes minutes. So the cells are taken out,
// the columns added while the grid has no rows and the cells put back, in one pass each.
// Taking and putting back only moves the cells; the view hears of it once, at the end.
void RecipientGrid::ensureColumns(int count) {
    const int columns = columnCount();
    if (count <= columns)
        return;
    const int rows = rowCount();
    std::vector<QTableWidgetItem*> cells(static_cast<std::size_t>(rows) * columns);
    const auto at = [columns](int row, int column) {
        return static_cast<std::size_t>(row) * columns + column;
    };
    {
        const QSignalBlocker quiet{model()};
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column)
                cells[at(row, column)] = takeItem(row, column);
    }
    setRowCount(0);
    setColumnCount(count);
    setRowCount(rows);
    {
        const QSignalBlocker quiet{model()};
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column)
                if (QTableWidgetItem* cell = cells[at(row, column)])
                    setItem(row, column, cell);
    }
    nameColumns();
    viewport()->update();
}

QList<QStringList> RecipientGrid::rows() const {
    return rows(0, rowCount());
}

QList<QStringList> RecipientGrid::rows(int first, int count, int width) const {
    const int end = std::min(rowCount(), first + std::max(count, 0));
    const int columns = width < 0 ? columnCount() : std::min(width, columnCount());
    QList<QStringList> rows;
    rows.reserve(std::max(end - first, 0));
    for (int row = std::max(first, 0); row < end; ++row) {
        QStringList cells;
        cells.reserve(columns);
        for (int column = 0; column < columns; ++column)
            cells.append(text(row, column));
        rows.append(std::move(cells));
    }
    return rows;
}

void RecipientGrid::clearToOneRow() {
    clearContents();
    setRowCount(1);
}

} // namespace tulipax
