/*
 * Copies a SpreadsheetGrid into a QTableWidget and back, cell by cell; empty cells get no item in
 * the table, and missing items stay empty in the grid.
 */
#include "widgets/SpreadsheetTableWidget.h"

#include <QTableWidget>

#include <memory>

namespace tulipax {

void fillTableWidget(const SpreadsheetGrid& grid, QTableWidget& table) {
    // Repainting stays off while items are added, so the table repaints once at the end.
    table.setUpdatesEnabled(false);
    table.clearContents();
    table.setRowCount(grid.rowCount());
    table.setColumnCount(grid.columnCount());
    for (int r = 0; r < grid.rowCount(); ++r) {
        for (int c = 0; c < grid.columnCount(); ++c) {
            const QString text = grid.cell(r, c);
            // Empty cells get no item, and gridFromTableWidget reads them back as empty again.
            if (!text.isEmpty())
                table.setItem(r, c, std::make_unique<QTableWidgetItem>(text).release());
        }
    }
    table.setUpdatesEnabled(true);
}

SpreadsheetGrid gridFromTableWidget(const QTableWidget& table) {
    SpreadsheetGrid grid{table.rowCount(), table.columnCount()};
    for (int r = 0; r < table.rowCount(); ++r) {
        for (int c = 0; c < table.columnCount(); ++c) {
            if (const QTableWidgetItem* item = table.item(r, c))
                grid.setCell(r, c, item->text());
        }
    }
    return grid;
}

} // namespace tulipax
