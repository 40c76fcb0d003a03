#pragma once

#include "spreadsheet/GridBuilder.h"
#include "spreadsheet/ZipPackage.h"

namespace tulipax {

// Reads the first worksheet of an Office Open XML workbook (.xlsx, .xlsm) straight from
// its package: a streaming scan of the shared strings, the styles (to tell dates from
// numbers) and the sheet, with no document tree in between.
class XlsxReader final {
public:
    static bool recognises(const ZipPackage& package);
    static void read(const ZipPackage& package, GridBuilder& cells);
};

} // namespace tulipax
