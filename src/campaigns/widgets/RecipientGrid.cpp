#include "campaigns/widgets/RecipientGrid.h"

#include "spreadsheet/SpreadsheetGrid.h"

#include <QHeaderView>

#include <memory>

namespace tulipax {

namespace {
constexpr int kInitialColumns = 5;
}

RecipientGrid::RecipientGrid(QWidget* parent)
    : QTableWidget{1, kInitialColumns, parent} {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(22);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void RecipientGrid::load(const SpreadsheetGrid& sheet) {
    setUpdatesEnabled(false);
    clearContents();
    setRowCount(sheet.rowCount());
    setColumnCount(sheet.columnCount());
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
    if (column >= columnCount())
        setColumnCount(column + 1);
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
