#pragma once

#include "spreadsheet/GridBuilder.h"

#include <QString>

namespace tulipax {

// Reads the first worksheet of a legacy binary workbook (.xls).
class XlsReader final {
public:
    static void read(const QString& path, GridBuilder& cells);
};

} // namespace tulipax
