#pragma once

#include "spreadsheet/SpreadsheetGrid.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace tulipax {

// Bounds that keep a damaged or hostile file from exhausting the memory.
struct ImportLimits {
    std::int64_t maxCells{20'000'000}; // rows × columns of the resulting grid
    std::int64_t maxFileBytes{512LL * 1024 * 1024};
    std::int64_t maxPartBytes{1024LL * 1024 * 1024}; // one inflated part of a zip package
};

// Reads the first worksheet of a workbook (.xlsx/.xlsm, .ods or legacy .xls, told apart by
// their content, not their name) into a grid of text: every row up to the last used one,
// every column up to the last used one plus ten empty ones, each value as the user sees
// it. Every failure throws SpreadsheetError with a message ready to show, naming the file.
class SpreadsheetImporter final {
public:
    explicit SpreadsheetImporter(ImportLimits limits = {});

    SpreadsheetGrid importFile(const QString& path) const;
    // Replaces `grid` only when the whole file was read; on failure it keeps what it had.
    void importInto(const QString& path, SpreadsheetGrid& grid) const;
    // The same from bytes already in memory; `name` stands for the file in messages.
    SpreadsheetGrid importBytes(const QByteArray& bytes, const QString& name) const;

private:
    SpreadsheetGrid read(const QByteArray& bytes, const QString& path) const;

    ImportLimits m_limits;
};

} // namespace tulipax
