// Feeds arbitrary bytes to the workbook importer as if they were a chosen file: it must
// answer with a grid or a SpreadsheetError, never crash, leak or hang.
#include "spreadsheet/SpreadsheetError.h"
#include "spreadsheet/SpreadsheetImporter.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The legacy binary format has fuzz targets of its own (spreadsheet_xls*).
    static const char kCompoundMagic[] = "\xD0\xCF\x11\xE0";
    if (size >= 4 && std::memcmp(data, kCompoundMagic, 4) == 0)
        return 0;
    // Small bounds keep each run fast; the reading code is the same as in the program.
    tulipax::ImportLimits limits;
    limits.maxCells = 2'000'000;
    limits.maxPartBytes = 16 * 1024 * 1024;
    const tulipax::SpreadsheetImporter importer{limits};
    try {
        importer.importBytes(QByteArray::fromRawData(reinterpret_cast<const char*>(data),
                                                     static_cast<qsizetype>(size)),
                             QStringLiteral("fuzz"));
    } catch (const tulipax::SpreadsheetError&) {
    }
    return 0;
}
