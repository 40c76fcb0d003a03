/*
 * Holds cells in row-major order in one vector of rows × columns strings, so a cell's index is row
 * × columns + column. Negative sizes become 0. Reads outside the block give an empty string.
 * setCell grows the block through resize, which moves the kept cells into a new grid and swaps it
 * in.
 */
#include "spreadsheet/SpreadsheetGrid.h"

#include <algorithm>
#include <utility>

namespace tulipax {

SpreadsheetGrid::SpreadsheetGrid(int rows, int columns)
    : m_rows{std::max(rows, 0)}
    , m_columns{std::max(columns, 0)}
    , m_cells(static_cast<size_t>(m_rows) * static_cast<size_t>(m_columns)) {}

QString SpreadsheetGrid::cell(int row, int column) const {
    if (row < 0 || column < 0 || row >= m_rows || column >= m_columns)
        return {};
    // With 3 columns, cell (1, 2) is at index 5.
    return m_cells[static_cast<size_t>(row) * m_columns + column];
}

void SpreadsheetGrid::setCell(int row, int column, QString text) {
    // Negative indices are ignored without effect.
    if (row < 0 || column < 0)
        return;
    if (row >= m_rows || column >= m_columns)
        resize(std::max(m_rows, row + 1), std::max(m_columns, column + 1));
    m_cells[static_cast<size_t>(row) * m_columns + column] = std::move(text);
}

void SpreadsheetGrid::resize(int rows, int columns) {
    // Each cell is moved into a new grid because changing the column count changes the stride of
    // every row.
    SpreadsheetGrid resized{rows, columns};
    const int keepRows = std::min(m_rows, resized.m_rows);
    const int keepColumns = std::min(m_columns, resized.m_columns);
    for (int r = 0; r < keepRows; ++r)
        for (int c = 0; c < keepColumns; ++c)
            resized.m_cells[static_cast<size_t>(r) * resized.m_columns + c] =
                std::move(m_cells[static_cast<size_t>(r) * m_columns + c]);
    swap(resized);
}

void SpreadsheetGrid::swap(SpreadsheetGrid& other) noexcept {
    std::swap(m_rows, other.m_rows);
    std::swap(m_columns, other.m_columns);
    m_cells.swap(other.m_cells);
}

} // namespace tulipax
