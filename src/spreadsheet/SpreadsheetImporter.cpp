/*
 * Turns a workbook file, or its bytes, into a SpreadsheetGrid. read chooses a reader from the
 * leading bytes: zip packages go to the ODS or XLSX reader by their mimetype part or XlsxReader's
 * own check, and compound documents go to XlsReader. Every reader feeds one GridBuilder, whose
 * build() yields the grid. All failures leave as SpreadsheetError, prefixed with the file name by
 * importFile or importBytes. ImportCancelled passes through untouched.
 */
#include "spreadsheet/SpreadsheetImporter.h"

#include "spreadsheet/GridBuilder.h"
#include "spreadsheet/OdsReader.h"
#include "spreadsheet/SpreadsheetError.h"
#include "spreadsheet/XlsReader.h"
#include "spreadsheet/XlsxReader.h"
#include "spreadsheet/ZipPackage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <string>

namespace tulipax {

namespace {

// The length check comes first, so memcmp never reads past short input.
bool startsWith(const QByteArray& bytes, const char* magic, int length) {
    return bytes.size() >= length && std::memcmp(bytes.constData(), magic, length) == 0;
}

bool isZip(const QByteArray& bytes) {
    // Both the local-file header and the end record that an archive with no entries starts with
    // are accepted.
    return startsWith(bytes, "PK\x03\x04", 4) || startsWith(bytes, "PK\x05\x06", 4);
}

bool isCompoundDocument(const QByteArray& bytes) {
    return startsWith(bytes, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
}

QString failure(const QString& path, const QString& reason) {
    return QStringLiteral("Não foi possível ler a planilha %1: %2")
        .arg(QDir::toNativeSeparators(path), reason);
}

QByteArray readWholeFile(const QString& path, std::int64_t maxBytes) {
    QFile file{path};
    // Tested before opening, so a missing file gets its own message instead of the open error
    // text.
    if (!QFileInfo::exists(path))
        throw SpreadsheetError{QStringLiteral("o arquivo não existe")};
    if (!file.open(QIODevice::ReadOnly))
        throw SpreadsheetError{
            QStringLiteral("o arquivo não pode ser aberto (%1)").arg(file.errorString())};
    // The size is checked before reading, so an oversized file is never loaded into memory.
    if (file.size() > maxBytes)
        throw SpreadsheetError{QStringLiteral("o arquivo é grande demais")};
    QByteArray bytes = file.readAll();
    if (bytes.size() != file.size())
        throw SpreadsheetError{
            QStringLiteral("o arquivo não pôde ser lido por inteiro (%1)").arg(file.errorString())};
    return bytes;
}

// A package names its kind in a short part of its own.
constexpr std::int64_t kMimetypeBytes = 1024;

// Each part read from the package is bounded by maxPartBytes, and the mimetype part by
// kMimetypeBytes. A package without that part is passed to recognises as empty text.
void readPackage(const QByteArray& bytes, const ImportLimits& limits, GridBuilder& cells) {
    const ZipPackage package{bytes, limits.maxPartBytes};
    const std::optional<std::string> mimetype = package.read("mimetype", kMimetypeBytes);
    if (OdsReader::recognises(QByteArray::fromStdString(mimetype.value_or("")))) {
        package.checkDeclaredSizes();
        OdsReader::read(package, cells);
    } else if (XlsxReader::recognises(package))
        XlsxReader::read(package, cells);
    else
        throw SpreadsheetError{QStringLiteral("o arquivo compactado não contém uma planilha")};
}

} // namespace

SpreadsheetImporter::SpreadsheetImporter(ImportLimits limits)
    : m_limits{limits} {}

QString SpreadsheetImporter::fileFilter() {
    return QStringLiteral("Planilhas (*.xlsx *.xlsm *.ods *.xls);;Todos os arquivos (*)");
}

SpreadsheetGrid SpreadsheetImporter::importFile(const QString& path,
                                                ImportProgress* progress) const {
    // When no progress is passed, a local one that nobody watches receives the reports, so the
    // readers always have one.
    ImportProgress unwatched;
    try {
        return read(readWholeFile(path, m_limits.maxFileBytes), progress ? *progress : unwatched);
    } catch (const SpreadsheetError& error) {
        // The reason is rewrapped with the path, e.g. "Não foi possível ler a planilha <caminho>:
        // o arquivo está vazio".
        throw SpreadsheetError{failure(path, error.message())};
    }
}

void SpreadsheetImporter::importInto(const QString& path, SpreadsheetGrid& grid) const {
    // The read goes into a fresh grid, and the swap happens only on success, so a failure leaves
    // `grid` as it was.
    SpreadsheetGrid fresh = importFile(path);
    grid.swap(fresh);
}

// `name` appears only in messages. maxFileBytes is checked only in readWholeFile, so it does not
// apply here.
SpreadsheetGrid SpreadsheetImporter::importBytes(const QByteArray& bytes,
                                                 const QString& name) const {
    ImportProgress unwatched;
    try {
        return read(bytes, unwatched);
    } catch (const SpreadsheetError& error) {
        throw SpreadsheetError{failure(name, error.message())};
    }
}

SpreadsheetGrid SpreadsheetImporter::read(const QByteArray& bytes, ImportProgress& progress) const {
    GridBuilder cells{m_limits, progress};
    try {
        if (bytes.isEmpty())
            throw SpreadsheetError{QStringLiteral("o arquivo está vazio")};
        if (isZip(bytes))
            readPackage(bytes, m_limits, cells);
        else if (isCompoundDocument(bytes))
            XlsReader::read(bytes, cells);
        else
            throw SpreadsheetError{
                QStringLiteral("o formato do arquivo não é reconhecido (use .xlsx, .xls ou .ods)")};
        return cells.build();
    } catch (const SpreadsheetError&) {
        // SpreadsheetError and ImportCancelled are rethrown as they are, ahead of the
        // std::exception catch-all below.
        throw;
    } catch (const ImportCancelled&) {
        throw;
    } catch (const std::bad_alloc&) {
        // Must precede the std::exception handler, since std::bad_alloc derives from
        // std::exception.
        throw SpreadsheetError{QStringLiteral("memória insuficiente")};
    } catch (const std::exception& error) {
        // The document readers report damage in their own words; keep them for support.
        throw SpreadsheetError{QStringLiteral("o arquivo está corrompido (%1)")
                                   .arg(QString::fromLocal8Bit(error.what()))};
    }
}

} // namespace tulipax
