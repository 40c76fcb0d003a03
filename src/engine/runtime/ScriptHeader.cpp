/*
 * Checks a downloaded script library. decodeLines turns raw bytes into lines, read takes the
 * version header from the first two lines through a semicolon-separated CSV reader, and hasMarkers
 * looks for the page objects. versionNumber and versionNotBelow compare version texts as single
 * integers.
 */
#include "engine/runtime/ScriptHeader.h"

#include "engine/runtime/CsvImport.h"

#include <QStringDecoder>

namespace tulipax::ScriptHeader {

qint64 versionNumber(const QString& version) {
    QString digits;
    const QStringList parts = QString{version}
                                  .replace(QLatin1Char(','), QLatin1Char('.'))
                                  .split(QLatin1Char('.'), Qt::SkipEmptyParts);
    for (const QString& part : parts)
        digits += QString{part + QStringLiteral("00000000")}.left(3);
    bool ok{};
    const qint64 number = digits.toLongLong(&ok);
    // A non-digit part, an empty version, or seven or more parts (over 19 digits) make the
    // conversion fail and give 0.
    return ok ? number : 0;
}

bool versionNotBelow(const QString& current, const QString& minimum) {
    // A minimum that gives 0 is met by every current version.
    return versionNumber(current) >= versionNumber(minimum);
}

std::optional<VOdezirJSDefine> read(const QStringList& script, CsvImport& csv) {
    if (script.size() < 2)
        return std::nullopt;
    csv.Separador = QLatin1Char(';');
    csv.ZerarTudo();
    // The first line holds the field names and the second their values, each without its comment
    // marker.
    const QString header = script[0].mid(kCommentMarkerLength, kMaxHeaderLength) +
                           QLatin1Char('\n') +
                           script[1].mid(kCommentMarkerLength, kMaxHeaderLength);
    if (!csv.ImportarCSV_viaTexto(header))
        return std::nullopt;
    const CsvTable& table = csv.Registros();
    if (table.recordCount() < 1)
        return VOdezirJSDefine{};
    QString values[3];
    const char* names[3] = {"Version_JS", "Version_VOdezirMin", "Version_CEF4Min"};
    for (int i = 0; i < 3; ++i) {
        const qsizetype field = table.fieldIndex(QLatin1String(names[i]));
        if (field < 0)
            return std::nullopt;
        values[i] = table.value(0, field);
    }
    return VOdezirJSDefine{values[0], values[1], values[2]};
}

bool hasMarkers(const QString& wholeScript) {
    static const QString markers[] = {QStringLiteral("!window.Store"),
                                      QStringLiteral("window.WAPI"),
                                      QStringLiteral("window.Store.Chat.")};
    for (const QString& marker : markers)
        if (!wholeScript.contains(marker, Qt::CaseInsensitive))
            return false;
    return true;
}

std::optional<QStringList> decodeLines(const QByteArray& bytes) {
    // The NUL check comes first, because UTF-8 decoding accepts a NUL byte as valid.
    if (bytes.contains('\0'))
        return std::nullopt;
    QStringDecoder decoder{QStringDecoder::Utf8};
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return splitTextLines(text);
}

} // namespace tulipax::ScriptHeader
