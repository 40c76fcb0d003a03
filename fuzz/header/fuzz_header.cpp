// Feeds arbitrary bytes to the script header reader: decoding, the semicolon CSV import of
// the two comment lines, the version comparison and the marker search.
#include "engine/runtime/CsvImport.h"
#include "engine/runtime/ScriptHeader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes{reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)};
    const std::optional<QStringList> lines = tulipax::ScriptHeader::decodeLines(bytes);
    if (!lines)
        return 0;
    tulipax::CsvImport csv;
    if (const auto header = tulipax::ScriptHeader::read(*lines, csv)) {
        tulipax::ScriptHeader::versionNotBelow(QStringLiteral("3.5.0.0"),
                                               header->Version_VOdezirMin);
        tulipax::ScriptHeader::versionNotBelow(QStringLiteral("78.3.0"), header->Version_CEF4Min);
        tulipax::ScriptHeader::versionNumber(header->Version_JS);
    }
    const tulipax::CsvTable& table = csv.Registros();
    for (qsizetype r = 0; r < table.recordCount(); ++r)
        for (qsizetype f = 0; f <= table.fields().size(); ++f)
            table.value(r, f);
    tulipax::ScriptHeader::hasMarkers(lines->join(QLatin1Char('\n')));
    csv.ImportarCSV_viaTexto(QString::fromUtf8(bytes));
    return 0;
}
