#pragma once

#include "spreadsheet/GridBuilder.h"

#include <QByteArray>

namespace tulipax {

// Reads the first worksheet of a legacy binary workbook (.xls, the 97–2003 format and the
// 95 one before it) from its compound-document container: every constant cell, and the
// result each formula cell last showed (formulas are never evaluated). Numbers with a date
// format read as dates, as in the other formats.
class XlsReader final {
public:
    static void read(const QByteArray& bytes, GridBuilder& cells);
};

} // namespace tulipax
