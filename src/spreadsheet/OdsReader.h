#pragma once

#include "spreadsheet/GridBuilder.h"

#include <QByteArray>

namespace tulipax {

// Reads the first sheet of an OpenDocument spreadsheet (.ods) held in memory.
class OdsReader final {
public:
    static bool recognises(const QByteArray& mimetype);
    static void read(const QByteArray& bytes, GridBuilder& cells);
};

} // namespace tulipax
