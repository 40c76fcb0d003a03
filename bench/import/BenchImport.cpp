// bench_import generate FILE ROWS: writes a contact list workbook (phone numbers as numbers,
//                                   names and texts as shared strings, a date column).
// bench_import hostile FOLDER:      writes small workbooks that ask for a lot: each must be
//                                   refused or read within 2 s and 300 MB.
// bench_import read FILE:           imports it into the grid model, prints the best time of
//                                   three runs in ms and the peak resident memory; a refused
//                                   file prints the time it took to refuse it.
#include "spreadsheet/SpreadsheetError.h"
#include "spreadsheet/SpreadsheetImporter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <sys/resource.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

namespace {

// Writes a header row of seven titles, then one data row for each r from 1 to rows, with every
// column derived from r so the same count always gives the same file; returns 0 only when the
// workbook closes without error.
int generate(const char* path, int rows) {
    static const char* const kNames[] = {"Ana",   "João",    "Conceição", "Marcos", "Luíza",
                                         "Pedro", "Beatriz", "Raimundo",  "Fátima", "Tiago"};
    static const char* const kCities[] = {"São Paulo", "Belém", "Curitiba", "Recife", "Goiânia"};
    lxw_workbook* workbook = workbook_new(path);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Contatos");
    lxw_format* date = workbook_add_format(workbook);
    format_set_num_format(date, "dd/mm/yyyy");
    const char* titles[] = {"Telefone", "Nome", "Sobrenome", "Cidade", "Pedido", "Data", "Obs"};
    for (int c = 0; c < 7; ++c)
        worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), titles[c], nullptr);
    for (int r = 1; r <= rows; ++r) {
        const auto row = static_cast<lxw_row_t>(r);
        // The modulo binds to r * 7919 before the addition, so r = 1 gives 5511900007919, a
        // thirteen-digit number stored as a number and not as text.
        worksheet_write_number(sheet, row, 0, 5511900000000.0 + r * 7919 % 99999999, nullptr);
        // Names cycle every ten rows and cities every five, so these columns repeat and can be
        // shared strings, while the surname in column 2 is different on each row.
        worksheet_write_string(sheet, row, 1, kNames[r % 10], nullptr);
        const std::string surname = "Silva " + std::to_string(r);
        worksheet_write_string(sheet, row, 2, surname.c_str(), nullptr);
        worksheet_write_string(sheet, row, 3, kCities[r % 5], nullptr);
        worksheet_write_number(sheet, row, 4, r * 1.25, nullptr);
        // A serial day number shown through the dd/mm/yyyy format; r % 700 keeps every date within
        // a span of 700 days that starts at 45000.
        worksheet_write_number(sheet, row, 5, 45000 + r % 700, date);
        worksheet_write_string(sheet, row, 6, r % 3 == 0 ? "cliente antigo" : "novo", nullptr);
    }
    // libxlsxwriter writes the file only when the workbook is closed, so a failure to write shows
    // up here.
    return workbook_close(workbook) == LXW_NO_ERROR ? 0 : 1;
}

using Parts = std::map<std::string, std::string>;

// Adds each part as one entry and returns false on the first failure; the map hands the parts over
// in key order.
bool writeZip(const std::string& path, const Parts& parts) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr)
        return false;
    for (const auto& [name, content] : parts) {
        // With freep 0 the archive does not own the buffer, and libzip reads sources only in
        // zip_close, so parts must outlive the close, which the const reference guarantees.
        zip_source_t* part = zip_source_buffer(archive, content.data(), content.size(), 0);
        if (part == nullptr || zip_file_add(archive, name.c_str(), part, ZIP_FL_ENC_UTF_8) < 0) {
            // A source that zip_file_add refused still belongs to the caller and is freed here;
            // zip_discard then drops the archive without writing it.
            zip_source_free(part);
            zip_discard(archive);
            return false;
        }
    }
    return zip_close(archive) == 0;
}

std::string repeated(std::string_view piece, size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

// A minimal package: the workbook's relationship r1 leads to the single worksheet "A" and r2 leads
// to the shared strings, which are wrapped around the given sheet data and string items.
Parts xlsx(const std::string& sheetData, const std::string& sharedStrings) {
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    return {
        {"[Content_Types].xml", "<Types/>"},
        {"_rels/.rels", "<Relationships><Relationship Id=\"r1\" Type=\"" + rel +
                            "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", "<workbook><sheets><sheet name=\"A\" sheetId=\"1\" id=\"r1\"/>"
                            "</sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships><Relationship Id=\"r1\" Type=\"" + rel +
             "/worksheet\" Target=\"sheet1.xml\"/><Relationship Id=\"r2\" Type=\"" + rel +
             "/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>"},
        {"xl/sheet1.xml", "<worksheet><sheetData>" + sheetData + "</sheetData></worksheet>"},
        {"xl/sharedStrings.xml", "<sst>" + sharedStrings + "</sst>"},
    };
}

// Number formats and cell styles by the hundred thousand: every style names a date format
// of its own, the way a tool that adds a style per cell writes them.
Parts manyStyles(Parts parts, int formats, int styles) {
    std::string numFmts, cellXfs;
    for (int i = 0; i < formats; ++i)
        numFmts +=
            "<numFmt numFmtId=\"" + std::to_string(164 + i) + "\" formatCode=\"dd/mm/yyyy\"/>";
    for (int i = 0; i < styles; ++i)
        cellXfs += "<xf numFmtId=\"" + std::to_string(164 + formats - 1 - i % formats) + "\"/>";
    parts["xl/styles.xml"] = "<styleSheet><numFmts>" + numFmts + "</numFmts><cellXfs>" + cellXfs +
                             "</cellXfs></styleSheet>";
    std::string& rels = parts["xl/_rels/workbook.xml.rels"];
    // The styles relationship goes just before the closing tag so that the existing r1 and r2 stay
    // first.
    rels.insert(rels.rfind("</Relationships>"),
                "<Relationship Id=\"r3\" Type=\"http://schemas.openxmlformats.org/"
                "officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>");
    return parts;
}

// Sheets by the ten thousand before the one worksheet, each with a relationship of its own.
Parts manySheets(Parts parts, int sheets) {
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    std::string sheetList, rels;
    for (int i = 0; i < sheets; ++i) {
        const std::string number = std::to_string(i);
        sheetList.append("<sheet name=\"G").append(number).append("\" id=\"c").append(number);
        sheetList.append("\"/>");
        rels.append("<Relationship Id=\"c").append(number).append("\" Type=\"").append(rel);
        rels.append("/chartsheet\" Target=\"g").append(number).append(".xml\"/>");
    }
    std::string& workbook = parts["xl/workbook.xml"];
    // Adding 8, the length of "<sheets>", puts the generated sheets before the worksheet "A", so a
    // reader has to pass all of them before it reaches the cell.
    workbook.insert(workbook.find("<sheets>") + 8, sheetList);
    std::string& workbookRels = parts["xl/_rels/workbook.xml.rels"];
    // Adding 15 is the length of "<Relationships>"; each generated sheet id cN has a matching
    // chartsheet relationship here.
    workbookRels.insert(workbookRels.find("<Relationships>") + 15, rels);
    return parts;
}

Parts ods(const std::string& rows) {
    return {
        {"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
        {"content.xml", "<office:document-content><office:body><office:spreadsheet>"
                        "<table:table table:name=\"A\">" +
                            rows +
                            "</table:table></office:spreadsheet></office:body>"
                            "</office:document-content>"},
    };
}

// Each builds its parts only when its file is missing: they are large before compression.
int hostile(const std::string& folder) {
    constexpr size_t kHuge = 900u * 1024 * 1024;
    // Dividing by 7, the length of "_x0041_", makes the repeated escapes add up to about fifteen
    // mebibytes.
    constexpr size_t kEscapes = 15u * 1024 * 1024 / 7;
    // Cell A1 points to shared string 0, so each workbook built from this row actually uses the
    // first string.
    const std::string firstString = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>";
    // One row holds ten cells with the same float, given both as a value and as paragraph text.
    const std::string row = "<table:table-row>" +
                            repeated("<table:table-cell office:value-type=\"float\" "
                                     "office:value=\"5511999999999\"><text:p>5511999999999"
                                     "</text:p></table:table-cell>",
                                     10) +
                            "</table:table-row>";
    const struct {
        const char* name;
        std::function<Parts()> parts;
    } files[] = {
        {"tiny-strings.xlsx",
         [&] { return xlsx(firstString, repeated("<si><t>a</t></si>", kHuge / 17)); }},
        {"huge-cell.xlsx",
         [&] { return xlsx(firstString, "<si><t>" + std::string(kHuge, 'x') + "</t></si>"); }},
        {"million-rows.ods", [&] { return ods(repeated(row, 1'000'000)); }},
        {"repeated-rows.ods",
         [&] {
             // substr(17) removes the plain "<table:table-row>" opening tag, so a single row that
             // declares itself repeated a million times takes its place.
             return ods("<table:table-row table:number-rows-repeated=\"1000000\">" +
                        row.substr(17));
         }},
        // The largest grid still allowed: one value at the bottom of a list.
        {"far-cell.xlsx",
         [] { return xlsx("<row r=\"450000\"><c r=\"A450000\"><v>1</v></c></row>", ""); }},
        // One text of fifteen megabytes of escapes, each standing for one character.
        {"escapes.xlsx",
         [&] {
             return xlsx(firstString, "<si><t>" + repeated("_x0041_", kEscapes) + "</t></si>");
         }},
        {"escapes.ods",
         [&] {
             return ods("<table:table-row><table:table-cell><text:p>" +
                        repeated("_x0041_", kEscapes) +
                        "</text:p></table:table-cell></table:table-row>");
         }},
        {"styles.xlsx",
         [] {
             return manyStyles(xlsx("<row r=\"1\"><c r=\"A1\" s=\"7\"><v>45322</v></c></row>", ""),
                               200'000, 400'000);
         }},
        {"sheets.xlsx", [&] { return manySheets(xlsx(firstString, "<si><t>a</t></si>"), 20'000); }},
    };
    for (const auto& file : files) {
        const std::string path = folder + "/" + file.name;
        // Because of the short-circuit, parts are built and written only for files that do not yet
        // exist; the first failed write returns 1 and the files after it are left unwritten.
        if (!QFile::exists(QString::fromStdString(path)) && !writeZip(path, file.parts()))
            return 1;
    }
    return 0;
}

long peakResidentKb() {
    rusage usage{};
    // On Linux ru_maxrss holds the peak resident set in kilobytes, and the callers divide it by
    // 1024 to print megabytes.
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Returns 0, so a file that is refused counts as a successful benchmark run, with the time to
// refuse it as its figure.
int refused(const QElapsedTimer& timer, const tulipax::SpreadsheetError& error) {
    std::printf("tulipax: refused in %lld ms, peak memory %ld MB (%s)\n",
                static_cast<long long>(timer.elapsed()), peakResidentKb() / 1024, error.what());
    return 0;
}

int read(const QString& path) {
    const tulipax::SpreadsheetImporter importer;
    // -1 marks that no run has finished; the first elapsed time replaces it, and after that the
    // smaller of the two is kept.
    qint64 best = -1;
    tulipax::SpreadsheetGrid grid;
    for (int run = 0; run < 3; ++run) {
        // Clearing the previous grid before the next import keeps the peak memory down to one grid
        // rather than two.
        grid = {}; // one grid at a time, as in the program
        QElapsedTimer timer;
        timer.start();
        try {
            grid = importer.importFile(path);
        } catch (const tulipax::SpreadsheetError& error) {
            // A refusal on any of the three runs ends the whole measurement, and only that run's
            // time is reported.
            return refused(timer, error);
        }
        const qint64 elapsed = timer.elapsed();
        best = best < 0 ? elapsed : std::min(best, elapsed);
    }
    // Rows and columns are taken from the grid of the last run; every run imports the same file.
    std::printf("tulipax: %lld ms, %d rows x %d columns, peak memory %ld MB\n",
                static_cast<long long>(best), grid.rowCount(), grid.columnCount(),
                peakResidentKb() / 1024);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app{argc, argv};
    // The mode is left empty unless at least two arguments are given, so every mode can read
    // argv[2] and an invalid call falls through to the usage message.
    const std::string mode = argc > 2 ? argv[1] : "";
    try {
        if (mode == "generate" && argc > 3)
            return generate(argv[2], std::atoi(argv[3]));
        if (mode == "hostile")
            return hostile(argv[2]);
        if (mode == "read")
            return read(QString::fromLocal8Bit(argv[2]));
    } catch (const tulipax::SpreadsheetError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    std::fprintf(stderr, "usage: bench_import generate FILE ROWS | hostile FOLDER | read FILE\n");
    // Exit code 2 separates a usage error from a failed run, which returns 1.
    return 2;
}
