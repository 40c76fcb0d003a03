#include "spreadsheet/GridBuilder.h"

#include "spreadsheet/SpreadsheetError.h"

#include <algorithm>

namespace tulipax {

namespace {

// The largest sheet of the formats we read (rows × columns of the newest ones).
constexpr std::int64_t kMaxRows = 1048576;
constexpr std::int64_t kMaxColumns = 16384;

} // namespace

GridBuilder::GridBuilder(std::int64_t maxCells)
    : m_maxCells{maxCells} {}

void GridBuilder::add(std::int64_t row, std::int64_t column, QString text) {
    if (text.isEmpty())
        return;
    if (row < 0 || column < 0 || row >= kMaxRows || column >= kMaxColumns)
        throw SpreadsheetError{QStringLiteral("célula fora dos limites de uma planilha")};
    m_lastRow = std::max(m_lastRow, row);
    m_lastColumn = std::max(m_lastColumn, column);
    m_cells.push_back(
        {static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(column), std::move(text)});
}

void GridBuilder::reserve(std::int64_t cells) {
    m_cells.reserve(static_cast<size_t>(std::clamp<std::int64_t>(cells, 0, m_maxCells)));
}

SpreadsheetGrid GridBuilder::build() {
    // An empty sheet still has its first cell, as every spreadsheet program shows it.
    const std::int64_t rows = std::max<std::int64_t>(m_lastRow, 0) + 1;
    const std::int64_t columns = std::max<std::int64_t>(m_lastColumn, 0) + 1 + kExtraColumns;
    if (rows * columns > m_maxCells)
        throw SpreadsheetError{QStringLiteral("a planilha é grande demais (%1 linhas × %2 colunas)")
                                   .arg(rows)
                                   .arg(columns)};
    SpreadsheetGrid grid{static_cast<int>(rows), static_cast<int>(columns)};
    for (Cell& cell : m_cells)
        grid.setCell(static_cast<int>(cell.row), static_cast<int>(cell.column),
                     std::move(cell.text));
    m_cells.clear();
    return grid;
}

} // namespace tulipax
