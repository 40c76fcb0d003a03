#pragma once

#include "spreadsheet/GridBuilder.h"
#include "spreadsheet/ZipPackage.h"

#include <QByteArray>

namespace tulipax {

// Reads the first sheet of an OpenDocument spreadsheet (.ods) held in memory.
class OdsReader final {
public:
    static bool recognises(const QByteArray& mimetype);
    // Only the cell content is taken from `package`, through its bounded reader: the
    // document library's own zip reader trusts the sizes a damaged file declares, so it is
    // handed a package we build ourselves.
    static void read(const ZipPackage& package, GridBuilder& cells);
};

} // namespace tulipax
