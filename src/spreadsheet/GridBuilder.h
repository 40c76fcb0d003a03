#pragma once

#include "spreadsheet/ImportLimits.h"
#include "spreadsheet/ImportProgress.h"
#include "spreadsheet/SpreadsheetGrid.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace tulipax {

// Gathers the cells a reader finds, in any order, and shapes them into the grid the
// callers expect: every row up to the last one that holds a value, every column up to the
// last one that holds a value plus ten empty ones (callers write their working columns
// there). Empty values do not count as used; an empty sheet gives one row. It also keeps
// the import within its limits as the cells arrive, so a hostile file is refused before
// it has cost what it asks for. Readers report how far they got through it, and the cancel
// flag of that progress is checked as the cells arrive.
class GridBuilder final {
public:
    static constexpr int kExtraColumns = 10;
    // The largest sheet of the formats we read (rows × columns of the newest ones).
    static constexpr std::int64_t kMaxRows = 1048576;
    static constexpr std::int64_t kMaxColumns = 16384;

    // `progress` is not owned and outlives the builder.
    GridBuilder(const ImportLimits& limits, ImportProgress& progress);

    ImportProgress& progress() const { return m_progress; }
    std::int64_t maxCellChars() const { return m_limits.maxCellChars; }

    // Row and column from 0; cells outside the largest sheet any format allows are refused.
    void add(std::int64_t row, std::int64_t column, QString text);
    // Counts a text the reader keeps for cells to share (a workbook's shared strings).
    void addShared(const QString& text);
    // For readers that assemble a cell's text piece by piece: refuses it once too long.
    void checkCellLength(std::int64_t length) const;
    // Refuses a grid reaching this far before any cell of it is read, for formats that
    // declare their extent up front.
    void checkArea(std::int64_t lastRow, std::int64_t lastColumn) const;
    // A hint of how many cells are coming, so large sheets are gathered without copying.
    void reserve(std::int64_t cells);
    SpreadsheetGrid build();

private:
    struct Cell {
        std::uint32_t row;
        std::uint32_t column;
        QString text;
    };

    void countValue(const QString& text);

    ImportLimits m_limits;
    ImportProgress& m_progress;
    std::vector<Cell> m_cells;
    std::int64_t m_values{0};
    std::int64_t m_textChars{0};
    std::int64_t m_lastRow{-1};
    std::int64_t m_lastColumn{-1};
};

} // namespace tulipax
