/*
 * Checks that SpreadsheetGrid grows when a cell past its last row is set, returns empty text for
 * any cell outside it, and keeps its top-left cells when resized smaller.
 */
#include "spreadsheet/SpreadsheetGrid.h"

#include <gtest/gtest.h>

namespace tulipax {
namespace {

TEST(SpreadsheetGrid, ResizeKeepsWhatFits) {
    SpreadsheetGrid grid{2, 3};
    grid.setCell(0, 0, QStringLiteral("Telefone"));
    grid.setCell(1, 2, QStringLiteral("Zé 😀"));
    grid.setCell(3, 1, QStringLiteral("cresce"));
    EXPECT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(grid.cell(1, 2), QStringLiteral("Zé 😀"));
    EXPECT_TRUE(grid.cell(9, 9).isEmpty());

    grid.resize(2, 1);
    EXPECT_EQ(grid.cell(0, 0), QStringLiteral("Telefone"));
    EXPECT_EQ(grid.columnCount(), 1);
}

} // namespace
} // namespace tulipax
