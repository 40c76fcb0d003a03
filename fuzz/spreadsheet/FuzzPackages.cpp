/*
 * Builds well-formed spreadsheet containers around fuzzer bytes and hands them to the importer.
 * zipOf packs named parts into an uncompressed zip held in memory. xlsxWith and odsWith use it
 * with a fixed set of parts, one of which carries the fuzzer's content. compoundFileWith writes
 * the header, allocation table and directory of a compound document by hand around a stream.
 * import runs every container through the real importer with small limits.
 */
#include "FuzzPackages.h"

#include "spreadsheet/SpreadsheetError.h"
#include "spreadsheet/SpreadsheetImporter.h"

#include <QtEndian>

#include <zip.h>

#include <map>
#include <stdexcept>
#include <string>

namespace tulipax::fuzzing {

namespace {

// Size of every sector in the hand-built compound document. The header, the allocation table and
// the directory each take exactly one sector.
constexpr int kSector = 512;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFree = 0xFFFFFFFF;
constexpr quint32 kFatSector = 0xFFFFFFFD;

// libzip writes the archive into `buffer` at zip_close, so the bytes are read back out of it only
// after closing.
QByteArray zipOf(const std::map<std::string, QByteArray>& parts) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    // Keeps `buffer` alive through zip_close, which would otherwise free it with the archive;
    // zip_source_free at the end drops this extra reference.
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (archive == nullptr)
        throw std::runtime_error{"zip"};
    for (const auto& [name, content] : parts) {
        // With freep 0 the part points at the map's bytes, which must stay alive until zip_close
        // reads them; the caller's map does.
        zip_source_t* part = zip_source_buffer(archive, content.constData(),
                                               static_cast<zip_uint64_t>(content.size()), 0);
        const zip_int64_t index = zip_file_add(archive, name.c_str(), part, ZIP_FL_ENC_UTF_8);
        // Parts are stored uncompressed, so the fuzzer's bytes appear as they are inside the
        // archive.
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    zip_close(archive);
    QByteArray bytes;
    zip_source_open(buffer);
    char chunk[65536];
    for (zip_int64_t got; (got = zip_source_read(buffer, chunk, sizeof chunk)) > 0;)
        bytes.append(chunk, static_cast<qsizetype>(got));
    zip_source_close(buffer);
    zip_source_free(buffer);
    return bytes;
}

void put32(QByteArray& bytes, qsizetype at, quint32 value) {
    qToLittleEndian<quint32>(value, bytes.data() + at);
}

void put16(QByteArray& bytes, qsizetype at, quint16 value) {
    qToLittleEndian<quint16>(value, bytes.data() + at);
}

// One directory entry of 128 bytes.
QByteArray entry(const char16_t* name, int type, quint32 child, quint32 start, quint32 size) {
    QByteArray bytes(128, '\0');
    int length = 0;
    for (; name[length] != 0; ++length)
        put16(bytes, 2 * length, name[length]);
    put16(bytes, 0x40, static_cast<quint16>(2 * (length + 1)));
    bytes[0x42] = static_cast<char>(type);
    bytes[0x43] = 1; // black
    put32(bytes, 0x44, kFree);
    put32(bytes, 0x48, kFree);
    put32(bytes, 0x4C, child);
    put32(bytes, 0x74, start);
    put32(bytes, 0x78, size);
    return bytes;
}

} // namespace

// The fixed parts refer to each other: the sheet uses shared string 0 and style 1, and style 1
// uses number format 164. Replacing any one part still leaves the others consistent.
QByteArray xlsxWith(XlsxPart part, const QByteArray& content) {
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    std::map<std::string, QByteArray> parts = {
        {"[Content_Types].xml", "<Types/>"},
        {"_rels/.rels", "<Relationships><Relationship Id=\"r1\" Type=\"" + rel +
                            "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", "<workbook><workbookPr date1904=\"0\"/><sheets><sheet name=\"A\" "
                            "sheetId=\"1\" id=\"r1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships><Relationship Id=\"r1\" Type=\"" + rel +
             "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"r2\" Type=\"" +
             rel +
             "/sharedStrings\" Target=\"sharedStrings.xml\"/><Relationship Id=\"r3\" Type=\"" +
             rel + "/styles\" Target=\"styles.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml",
         "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" "
         "s=\"1\"><v>45322</v></c></row></sheetData></worksheet>"},
        {"xl/sharedStrings.xml", "<sst><si><t>Telefone</t></si><si><t>Nome</t></si></sst>"},
        {"xl/styles.xml",
         "<styleSheet><numFmts><numFmt numFmtId=\"164\" formatCode=\"dd/mm/yyyy\"/>"
         "</numFmts><cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/></cellXfs>"
         "</styleSheet>"},
    };
    static const char* const kNames[] = {"xl/worksheets/sheet1.xml", "xl/sharedStrings.xml",
                                         "xl/styles.xml", "xl/workbook.xml",
                                         "xl/_rels/workbook.xml.rels"};
    // kNames follows the enum order, so a part picks its own file name. For example Styles, value
    // 2, replaces "xl/styles.xml". The caller keeps `part` below Count.
    parts[kNames[static_cast<int>(part)]] = content;
    return zipOf(parts);
}

// Only the mimetype entry and the content part; std::map orders them by name, so "content.xml" is
// written first.
QByteArray odsWith(const QByteArray& content) {
    return zipOf(
        {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}, {"content.xml", content}});
}

// Sector 0 holds the allocation table, sector 1 the directory, the stream follows. A
// stream under 4096 bytes would belong in the mini stream, so it is padded to that size.
QByteArray compoundFileWith(const QByteArray& stream) {
    QByteArray data = stream.left(126 * kSector);
    if (data.size() < 4096)
        data.append(QByteArray(4096 - data.size(), '\0'));
    // Rounds up to whole sectors, e.g. 4100 bytes gives 9 sectors and 508 bytes of padding.
    const int sectors = static_cast<int>((data.size() + kSector - 1) / kSector);
    data.append(QByteArray(sectors * kSector - data.size(), '\0'));

    QByteArray header(kSector, '\0');
    header.replace(0, 8, QByteArray{"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8});
    put16(header, 0x18, 0x3E);
    put16(header, 0x1A, 3);
    put16(header, 0x1C, 0xFFFE);
    put16(header, 0x1E, 9);
    put16(header, 0x20, 6);
    put32(header, 0x2C, 1);
    put32(header, 0x30, 1);
    put32(header, 0x38, 4096);
    put32(header, 0x3C, kEndOfChain);
    put32(header, 0x44, kEndOfChain);
    for (int i = 0; i < 109; ++i)
        put32(header, 0x4C + 4 * i, i == 0 ? 0 : kFree);

    QByteArray fat(kSector, '\xFF');
    put32(fat, 0, kFatSector);
    put32(fat, 4, kEndOfChain);
    // Chains the stream through consecutive sectors. With 8 stream sectors, entries 2 to 8 point
    // to 3 to 9 and entry 9 ends the chain.
    for (int i = 0; i < sectors; ++i)
        put32(fat, 4 * (2 + i), i + 1 == sectors ? kEndOfChain : static_cast<quint32>(3 + i));

    // Four 128-byte entries fill exactly one sector. The root's child 1 is the Workbook entry,
    // which starts at sector 2 with the padded size.
    QByteArray directory = entry(u"Root Entry", 5, 1, kEndOfChain, 0) +
                           entry(u"Workbook", 2, kFree, 2, static_cast<quint32>(data.size())) +
                           entry(u"", 0, kFree, 0, 0) + entry(u"", 0, kFree, 0, 0);
    return header + fat + directory + data;
}

// The result borrows the fuzzer's buffer, so it must not outlive the call that received `data`.
QByteArray view(const uint8_t* data, size_t size) {
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data),
                                   static_cast<qsizetype>(size));
}

void import(const QByteArray& bytes) {
    ImportLimits limits;
    limits.maxCells = 2'000'000;
    limits.maxValues = 200'000;
    limits.maxPartBytes = 16 * 1024 * 1024;
    // Only SpreadsheetError is caught; any other exception escapes to the fuzzing engine.
    try {
        SpreadsheetImporter{limits}.importBytes(bytes, QStringLiteral("fuzz"));
    } catch (const SpreadsheetError&) {
        // The expected answer to damaged input.
    }
}

} // namespace tulipax::fuzzing
