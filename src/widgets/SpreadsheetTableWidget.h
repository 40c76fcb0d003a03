#pragma once

#include "spreadsheet/SpreadsheetGrid.h"

class QTableWidget;

namespace tulipax {

// The bridge between an imported or exported grid and the table widgets of the forms; it
// lives on the window side so the spreadsheet library needs no widgets.

// Shows the grid in a table widget: its row and column counts become the grid's.
void fillTableWidget(const SpreadsheetGrid& grid, QTableWidget& table);
// The table widget's cells as a grid of the same size (missing items read as empty).
SpreadsheetGrid gridFromTableWidget(const QTableWidget& table);

} // namespace tulipax
