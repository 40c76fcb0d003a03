/*
 * Exercises RecipientGrid, the table a campaign fills from an imported sheet. load copies a
 * SpreadsheetGrid in, ensureColumns and setTexts grow it, and rows, text and the header items read
 * it back. The two helpers build the sheet and collect header labels for comparison.
 */
#include "campaigns/widgets/RecipientGrid.h"

#include "spreadsheet/SpreadsheetGrid.h"

#include <QHeaderView>
#include <QTableWidgetItem>

#include <gtest/gtest.h>

namespace tulipax {
namespace {

// Sized by the row count and the first row's width, so rows must be non-empty and no row may be
// wider than the first.
SpreadsheetGrid sheet(const QList<QStringList>& rows) {
    SpreadsheetGrid grid{static_cast<int>(rows.size()), static_cast<int>(rows[0].size())};
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            grid.setCell(r, c, rows[r][c]);
    return grid;
}

// Reads each header item, which must exist for every column.
QStringList headers(const RecipientGrid& grid) {
    QStringList names;
    for (int c = 0; c < grid.columnCount(); ++c)
        names << grid.horizontalHeaderItem(c)->text();
    return names;
}

// A campaign widens the list for its working and status columns: every cell stays where it
// was, each a cell of this grid, and the new columns are named as the sheet would name them.
TEST(RecipientGrid, WideningKeepsEveryCellInPlace) {
    RecipientGrid grid;
    grid.load(sheet({{"Numero", "Nome"}, {"5511987654321", ""}, {"5511912345678", "Bia"}}));
    grid.setColumnWidth(1, 321);
    grid.ensureColumns(5);
    // Asking for fewer columns than the grid has removes none, so the grid stays at five.
    grid.ensureColumns(3);

    EXPECT_EQ(grid.rows(), (QList<QStringList>{{"Numero", "Nome", "", "", ""},
                                               {"5511987654321", "", "", "", ""},
                                               {"5511912345678", "Bia", "", "", ""}}));
    EXPECT_EQ(headers(grid), (QStringList{"A", "B", "C", "D", "E"}));
    EXPECT_EQ(grid.columnWidth(1), 321);
    // Editing the item changes what text returns, so the items are the grid's own cells.
    grid.item(2, 1)->setText(QStringLiteral("Bia Souza"));
    EXPECT_EQ(grid.text(2, 1), QStringLiteral("Bia Souza"));
}

TEST(RecipientGrid, WritesARowsCellsFromAColumnOnGrowingAsNeeded) {
    RecipientGrid grid;
    grid.load(sheet({{"Numero"}, {"5511987654321"}}));
    // Writing two texts from column 2 needs columns 2 and 3, so the grid widens to four. Writing
    // row 3 then adds rows 2 and 3, and row 2 is left with empty cells.
    grid.setTexts(1, 2, {QStringLiteral("Oi Ana"), QStringLiteral("Ana")});
    grid.setTexts(3, 1, {QStringLiteral("x")});

    EXPECT_EQ(grid.rows(), (QList<QStringList>{{"Numero", "", "", ""},
                                               {"5511987654321", "", "Oi Ana", "Ana"},
                                               {"", "", "", ""},
                                               {"", "x", "", ""}}));
}

} // namespace
} // namespace tulipax
