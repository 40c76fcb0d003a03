#pragma once

#include "spreadsheet/GridBuilder.h"
#include "spreadsheet/ZipPackage.h"

#include <QByteArray>

namespace tulipax {

// Reads the first sheet of an OpenDocument spreadsheet (.ods) straight from its content
// part, streamed in pieces cut between rows: rows and cells that the file stores once with
// a repeat count are expanded, and a formula cell gives the result it last showed.
class OdsReader final {
public:
    static bool recognises(const QByteArray& mimetype);
    static void read(const ZipPackage& package, GridBuilder& cells);
};

} // namespace tulipax
