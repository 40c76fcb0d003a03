/*
 * Checks that a grid copied into a QTableWidget and read back comes out equal.
 */
#include "widgets/SpreadsheetTableWidget.h"

#include <QTableWidget>

#include <gtest/gtest.h>

namespace tulipax {
namespace {

TEST(SpreadsheetTableWidget, TableWidgetRoundTrips) {
    SpreadsheetGrid grid{2, 3};
    grid.setCell(0, 0, QStringLiteral("Telefone"));
    grid.setCell(1, 2, QStringLiteral("Zé 😀"));
    // Row 3 lies past the two rows the grid was built with; the test expects this to give four
    // rows.
    grid.setCell(3, 1, QStringLiteral("cresce"));

    QTableWidget table;
    fillTableWidget(grid, table);
    EXPECT_EQ(table.rowCount(), 4);
    EXPECT_EQ(table.columnCount(), 3);
    EXPECT_EQ(gridFromTableWidget(table), grid);
}

} // namespace
} // namespace tulipax
