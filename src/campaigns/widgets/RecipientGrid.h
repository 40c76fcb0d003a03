#pragma once

#include <QList>
#include <QStringList>
#include <QTableWidget>

namespace tulipax {

class SpreadsheetGrid;

// A tab's recipient list: a plain grid of text cells whose row 0 holds the sheet's column
// titles; its header names the columns as the sheet does (A, B, …) and lets the user widen
// them. Only the program writes it (import, cleaning tools, the workers).
class RecipientGrid final : public QTableWidget {
    Q_OBJECT
public:
    explicit RecipientGrid(QWidget* parent = nullptr);

    // Takes the imported sheet's size and cells.
    void load(const SpreadsheetGrid& sheet);
    QString text(int row, int column) const;
    // Grows the grid when the cell lies outside it.
    void setText(int row, int column, const QString& text);
    // The cells of `row` from `firstColumn` on, growing the grid as setText does.
    void setTexts(int row, int firstColumn, const QStringList& texts);
    // At least `count` columns, the new ones empty.
    void ensureColumns(int count);
    // Every row, each as wide as the grid.
    QList<QStringList> rows() const;
    // `count` rows from `first` on (fewer at the grid's end), each of the grid's first
    // `columns` columns (all of them when -1).
    QList<QStringList> rows(int first, int count, int columns = -1) const;
    // One empty row, as after a campaign.
    void clearToOneRow();
    // Wide enough for a whole number with country and area codes; the number column is never
    // narrower than this after a load.
    int numberColumnWidth() const;

private:
    void place(int row, int column, const QString& text);
    void nameColumns();
};

} // namespace tulipax
