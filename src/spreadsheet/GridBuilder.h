#pragma once

#include "spreadsheet/SpreadsheetGrid.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace tulipax {

// Gathers the cells a reader finds, in any order, and shapes them into the grid the
// callers expect: every row up to the last one that holds a value, every column up to the
// last one that holds a value plus ten empty ones (callers write their working columns
// there). Empty values do not count as used; an empty sheet gives one row.
class GridBuilder final {
public:
    static constexpr int kExtraColumns = 10;

    // A limit on rows × columns keeps a hostile file from asking for an absurd grid.
    explicit GridBuilder(std::int64_t maxCells);

    // Row and column from 0; cells outside the largest sheet any format allows are refused.
    void add(std::int64_t row, std::int64_t column, QString text);
    // A hint of how many cells are coming, so large sheets are gathered without copying.
    void reserve(std::int64_t cells);
    SpreadsheetGrid build();

private:
    struct Cell {
        std::uint32_t row;
        std::uint32_t column;
        QString text;
    };

    std::int64_t m_maxCells;
    std::vector<Cell> m_cells;
    std::int64_t m_lastRow{-1};
    std::int64_t m_lastColumn{-1};
};

} // namespace tulipax
