#pragma once

#include "spreadsheet/SpreadsheetGrid.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <string>

namespace tulipax::testing {

// Zip packages assembled part by part, for workbooks no writer library would produce.
using Parts = std::map<std::string, std::string>;
QByteArray zipOf(const Parts& parts);
void writeFile(const QString& path, const QByteArray& bytes);

// The parts of a minimal .xlsx whose first sheet holds `sheetData` (the inner XML of
// <sheetData>) and whose shared strings are `sharedStrings` (the inner XML of <sst>).
Parts xlsxParts(const std::string& sheetData, const std::string& sharedStrings = {},
                const std::string& workbookPr = {});
// A minimal .ods whose first table holds `rows` (table:table-row elements).
Parts odsParts(const std::string& rows);

} // namespace tulipax::testing
