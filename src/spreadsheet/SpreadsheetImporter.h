#pragma once

#include "spreadsheet/ImportLimits.h"
#include "spreadsheet/ImportProgress.h"
#include "spreadsheet/SpreadsheetGrid.h"

#include <QByteArray>
#include <QString>

namespace tulipax {

// Reads the first worksheet of a workbook (.xlsx/.xlsm, .ods or legacy .xls, told apart by
// their content, not their name) into a grid of text: every row up to the last used one,
// every column up to the last used one plus ten empty ones, each value as the user sees
// it. Every failure throws SpreadsheetError with a message ready to show, naming the file.
// With a progress, the readers report to it, and its cancel throws ImportCancelled.
class SpreadsheetImporter final {
public:
    explicit SpreadsheetImporter(ImportLimits limits = {});

    // The file picker's filter for the lists it reads.
    static QString fileFilter();

    SpreadsheetGrid importFile(const QString& path, ImportProgress* progress = nullptr) const;
    // Replaces `grid` only when the whole file was read; on failure it keeps what it had.
    void importInto(const QString& path, SpreadsheetGrid& grid) const;
    // The same from bytes already in memory; `name` stands for the file in messages.
    SpreadsheetGrid importBytes(const QByteArray& bytes, const QString& name) const;

private:
    SpreadsheetGrid read(const QByteArray& bytes, ImportProgress& progress) const;

    ImportLimits m_limits;
};

} // namespace tulipax
