/*
 * Collects the non-empty cells a reader reports into a flat list and turns them into a
 * SpreadsheetGrid in build(). Every add() and addShared() counts against the import limits at
 * once, and the area is rechecked only when a cell widens the known extent, so an oversized file
 * fails before its grid is allocated. The cancel flag is checked every 4096 cells, both while
 * gathering and while filling the grid, and build() ends by marking the progress complete.
 */
#include "spreadsheet/GridBuilder.h"

#include "spreadsheet/SpreadsheetError.h"

#include <algorithm>

namespace tulipax {

namespace {

// Cells between two looks at the cancel flag: often enough that a cancel takes effect at
// once, seldom enough to cost nothing.
constexpr std::size_t kCellsPerCheck = 4096;

[[noreturn]] void tooLarge(const QString& why) {
    throw SpreadsheetError{QStringLiteral("a planilha é grande demais (%1)").arg(why)};
}

} // namespace

GridBuilder::GridBuilder(const ImportLimits& limits, ImportProgress& progress)
    : m_limits{limits}
    , m_progress{progress} {}

void GridBuilder::add(std::int64_t row, std::int64_t column, QString text) {
    // Empty texts are neither stored nor counted, so they never widen the grid.
    if (text.isEmpty())
        return;
    if (row < 0 || column < 0 || row >= kMaxRows || column >= kMaxColumns)
        throw SpreadsheetError{QStringLiteral("célula fora dos limites de uma planilha")};
    // The area only changes when a cell lies past the last row or column seen, so most cells skip
    // this check.
    if (row > m_lastRow || column > m_lastColumn) {
        checkArea(std::max(m_lastRow, row), std::max(m_lastColumn, column));
        m_lastRow = std::max(m_lastRow, row);
        m_lastColumn = std::max(m_lastColumn, column);
    }
    countValue(text);
    // True for the very first cell too, since the list is then empty.
    if (m_cells.size() % kCellsPerCheck == 0)
        m_progress.check();
    m_cells.push_back(
        {static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(column), std::move(text)});
}

// Counts towards the value and character limits without adding a cell.
void GridBuilder::addShared(const QString& text) {
    countValue(text);
}

void GridBuilder::checkCellLength(std::int64_t length) const {
    if (length > m_limits.maxCellChars)
        tooLarge(QStringLiteral("uma célula passa de %1 caracteres").arg(m_limits.maxCellChars));
}

void GridBuilder::countValue(const QString& text) {
    checkCellLength(text.size());
    if (++m_values > m_limits.maxValues)
        tooLarge(QStringLiteral("mais de %1 células preenchidas").arg(m_limits.maxValues));
    m_textChars += text.size();
    if (m_textChars > m_limits.maxTextChars)
        tooLarge(QStringLiteral("mais de %1 caracteres de texto").arg(m_limits.maxTextChars));
}

void GridBuilder::checkArea(std::int64_t lastRow, std::int64_t lastColumn) const {
    const std::int64_t rows = lastRow + 1;
    // E.g. a last row of 449999 in one column gives 450000 × 11 = 4,950,000 cells, just within the
    // default limit of 5,000,000.
    const std::int64_t columns = lastColumn + 1 + kExtraColumns;
    if (rows * columns > m_limits.maxCells)
        tooLarge(QStringLiteral("%1 linhas × %2 colunas").arg(rows).arg(columns));
}

void GridBuilder::reserve(std::int64_t cells) {
    // No reserve can exceed what the limits would ever let in, so a huge declared count cannot
    // reserve huge memory.
    const std::int64_t bound = std::min(m_limits.maxCells, m_limits.maxValues);
    m_cells.reserve(static_cast<size_t>(std::clamp<std::int64_t>(cells, 0, bound)));
}

SpreadsheetGrid GridBuilder::build() {
    // An empty sheet still has its first cell, as every spreadsheet program shows it.
    const std::int64_t lastRow = std::max<std::int64_t>(m_lastRow, 0);
    const std::int64_t lastColumn = std::max<std::int64_t>(m_lastColumn, 0);
    // Checked again because an empty sheet is raised to one row and one column here.
    checkArea(lastRow, lastColumn);
    SpreadsheetGrid grid{static_cast<int>(lastRow + 1),
                         static_cast<int>(lastColumn + 1 + kExtraColumns)};
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
        if (i % kCellsPerCheck == 0)
            m_progress.check();
        Cell& cell = m_cells[i];
        grid.setCell(static_cast<int>(cell.row), static_cast<int>(cell.column),
                     std::move(cell.text));
    }
    // The texts were moved into the grid, so the list is emptied.
    m_cells.clear();
    m_progress.complete();
    return grid;
}

} // namespace tulipax
