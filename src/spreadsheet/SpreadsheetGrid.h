#pragma once

#include <QString>

#include <vector>

namespace tulipax {

// A rectangular block of text cells, addressed (row, column) from 0; what an import
// yields and what an export writes. Cells outside the block read as empty.
class SpreadsheetGrid final {
public:
    SpreadsheetGrid() = default;
    SpreadsheetGrid(int rows, int columns);

    int rowCount() const { return m_rows; }
    int columnCount() const { return m_columns; }
    bool isEmpty() const { return m_rows == 0 || m_columns == 0; }

    QString cell(int row, int column) const;
    // Grows the grid when the cell lies outside it.
    void setCell(int row, int column, QString text);
    // Keeps the cells that still fit.
    void resize(int rows, int columns);
    void swap(SpreadsheetGrid& other) noexcept;

    friend bool operator==(const SpreadsheetGrid&, const SpreadsheetGrid&) = default;

private:
    int m_rows{0};
    int m_columns{0};
    std::vector<QString> m_cells;
};

} // namespace tulipax
