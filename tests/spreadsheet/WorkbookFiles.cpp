/*
 * Builds spreadsheet packages in memory for the tests, part by part, and can save them to disk.
 * xlsxParts and odsParts return a map from part name to part content, holding the caller's XML
 * inside a fixed workbook. zipOf packs such a map into zip bytes, and writeFile writes those bytes
 * to a file. In both workbooks the sheet the caller fills comes first in the workbook's order. A
 * second sheet holds one other cell, so a reader that picks the wrong sheet yields different data.
 */
#include "WorkbookFiles.h"

#include <QFile>

#include <stdexcept>
#include <zip.h>

namespace tulipax::testing {

QByteArray zipOf(const Parts& parts) {
    zip_error_t error;
    zip_error_init(&error);
    // The archive is written into this growable memory buffer, which starts empty.
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    // Keeping an extra reference stops zip_close from freeing the buffer, so its bytes can still
    // be read after the archive is closed.
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (archive == nullptr)
        throw std::runtime_error{"zip"};
    // Parts is a std::map, so entries go into the zip in name order, not in the order the caller
    // wrote them.
    for (const auto& [name, content] : parts) {
        // The source points at the map's strings without copying them; they must stay alive until
        // zip_close, which is where the data is read.
        zip_source_t* part = zip_source_buffer(archive, content.data(), content.size(), 0);
        zip_file_add(archive, name.c_str(), part, ZIP_FL_ENC_UTF_8);
    }
    // The archive is only written into the buffer here, at close.
    zip_close(archive);
    QByteArray bytes;
    // The buffer is reopened for reading from its start and copied out in 4 KiB chunks until a
    // read returns zero or less.
    zip_source_open(buffer);
    char chunk[4096];
    for (zip_int64_t got; (got = zip_source_read(buffer, chunk, sizeof chunk)) > 0;)
        bytes.append(chunk, static_cast<qsizetype>(got));
    zip_source_close(buffer);
    zip_source_free(buffer);
    return bytes;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file{path};
    // Throws when the file cannot be opened or fewer bytes were written than given.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error{"write"};
}

// workbookPr goes inside <workbook> ahead of <sheets>. Both sheets take one of two forms: sheet2
// uses a prefixed namespace, while sheet1 has none.
Parts xlsxParts(const std::string& sheetData, const std::string& sharedStrings,
                const std::string& workbookPr) {
    const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    // Sheet "Contatos" (rId7) is listed first but points to sheet2.xml by an absolute target.
    // "Outra" (rId3) points to sheet1.xml by a relative one. For example, a reader that takes
    // parts by name would open sheet1.xml and see its single inline string instead of sheetData.
    // In cellXfs, index 0 uses format 0, index 1 the custom 164, index 2 format 14 and index 3
    // format 49.
    return {
        {"[Content_Types].xml", "<?xml version=\"1.0\"?><Types/>"},
        {"_rels/.rels", "<Relationships><Relationship Id=\"rId1\" Type=\"" + rel +
                            "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        // The first sheet in the workbook's order is not the first part by name.
        {"xl/workbook.xml", "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel + "\">" +
                                workbookPr +
                                "<sheets><sheet name=\"Contatos\" sheetId=\"2\" r:id=\"rId7\"/>"
                                "<sheet name=\"Outra\" sheetId=\"1\" r:id=\"rId3\"/></sheets>"
                                "</workbook>"},
        {"xl/_rels/workbook.xml.rels", "<Relationships>"
                                       "<Relationship Id=\"rId3\" Type=\"" +
                                           rel +
                                           "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                                           "<Relationship Id=\"rId7\" Type=\"" +
                                           rel +
                                           "/worksheet\" Target=\"/xl/worksheets/sheet2.xml\"/>"
                                           "<Relationship Id=\"rId9\" Type=\"" +
                                           rel +
                                           "/sharedStrings\" Target=\"sharedStrings.xml\"/>"
                                           "<Relationship Id=\"rId8\" Type=\"" +
                                           rel +
                                           "/styles\" Target=\"styles.xml\"/>"
                                           "</Relationships>"},
        {"xl/worksheets/sheet1.xml",
         "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\">"
         "<is><t>errada</t></is></c></row></sheetData></worksheet>"},
        {"xl/worksheets/sheet2.xml", "<x:worksheet xmlns:x=\"" + main +
                                         "\"><x:dimension ref=\"A1\"/><x:sheetData>" + sheetData +
                                         "</x:sheetData></x:worksheet>"},
        {"xl/sharedStrings.xml", "<sst xmlns=\"" + main + "\">" + sharedStrings + "</sst>"},
        // Style 1 is a custom date format, style 2 a built-in one, style 3 plain text.
        {"xl/styles.xml", "<styleSheet><numFmts count=\"1\"><numFmt numFmtId=\"164\" "
                          "formatCode=\"dd/mm/yyyy&quot; às &quot;hh:mm\"/></numFmts>"
                          "<cellStyleXfs count=\"1\"><xf numFmtId=\"14\"/></cellStyleXfs>"
                          "<cellXfs count=\"4\"><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/>"
                          "<xf numFmtId=\"14\"/><xf numFmtId=\"49\"/></cellXfs></styleSheet>"},
    };
}

// The table "Contatos" wraps the caller's rows and comes first. "Outra" follows with one string
// cell. In the zip, name order puts "mimetype" after "META-INF/manifest.xml" and "content.xml".
Parts odsParts(const std::string& rows) {
    return {
        {"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
        {"META-INF/manifest.xml",
         "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\">"
         "<manifest:file-entry manifest:full-path=\"/\" "
         "manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>"
         "<manifest:file-entry manifest:full-path=\"content.xml\" "
         "manifest:media-type=\"text/xml\"/>"
         "</manifest:manifest>"},
        {"content.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
         "<office:document-content "
         "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
         "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
         "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.2\">"
         "<office:body><office:spreadsheet>"
         "<table:table table:name=\"Contatos\">" +
             rows +
             "</table:table>"
             "<table:table table:name=\"Outra\"><table:table-row><table:table-cell "
             "office:value-type=\"string\"><text:p>errada</text:p></table:table-cell>"
             "</table:table-row></table:table>"
             "</office:spreadsheet></office:body></office:document-content>"},
    };
}

} // namespace tulipax::testing
