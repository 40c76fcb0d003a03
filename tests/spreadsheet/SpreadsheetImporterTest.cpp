/*
 * Tests SpreadsheetImporter, which reads the first worksheet of an .xlsx, .ods or legacy .xls
 * workbook into a SpreadsheetGrid of cell texts, sized to the last used cell plus ten empty
 * columns. Workbooks are built in memory from parts with xlsxParts, odsParts and zipOf, written
 * with libxlsxwriter, or loaded from fixtures under TULIPAX_SOURCE_DIR. A failure comes as a
 * SpreadsheetError whose message names the file and a reason. ImportLimits caps the number of
 * values, the total text and the length of one cell.
 */
#include "spreadsheet/SpreadsheetImporter.h"

#include "WorkbookFiles.h"
#include "spreadsheet/SpreadsheetError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <xlsxwriter.h>

namespace tulipax {
namespace {

using testing::odsParts;
using testing::writeFile;
using testing::xlsxParts;
using testing::zipOf;

class SpreadsheetImporterTest : public ::testing::Test {
protected:
    // file() writes the bytes under the temporary folder and returns the path, so each case can be
    // imported by name.
    QString path(const QString& name) const { return QDir{m_dir.path()}.filePath(name); }
    QString file(const QString& name, const QByteArray& bytes) const {
        writeFile(path(name), bytes);
        return path(name);
    }

    QTemporaryDir m_dir;
    SpreadsheetImporter m_importer;
};

// A contact list as a spreadsheet application writes it: titles, numbers as numbers,
// a gap row and a value far to the right.
QString writeContactList(const QString& path) {
    // Row index 3 stays empty and D5 is the farthest value, so the used area is 5 rows by 4
    // columns. The blank at H10 carries only a format.
    lxw_workbook* workbook = workbook_new(path.toUtf8().constData());
    workbook_add_worksheet(workbook, "Contatos");
    lxw_worksheet* sheet = workbook_get_worksheet_by_name(workbook, "Contatos");
    lxw_format* date = workbook_add_format(workbook);
    format_set_num_format(date, "dd/mm/yyyy");
    worksheet_write_string(sheet, 0, 0, "Telefone", nullptr);
    worksheet_write_string(sheet, 0, 1, "Nome", nullptr);
    worksheet_write_number(sheet, 1, 0, 5511999999999.0, nullptr);
    worksheet_write_string(sheet, 1, 1, "João Ção 😀 & <Cia>", nullptr);
    worksheet_write_number(sheet, 2, 0, 12.5, nullptr);
    worksheet_write_boolean(sheet, 2, 1, 1, nullptr);
    worksheet_write_number(sheet, 4, 0, 45322, date);
    worksheet_write_string(sheet, 4, 3, "D5", nullptr);
    worksheet_write_blank(sheet, 9, 7, date); // formatted but empty: not a used cell
    workbook_add_worksheet(workbook, "Outra");
    workbook_close(workbook);
    return path;
}

// The package with every header of part `name` claiming it inflates to `size` bytes, as a
// crafted file does to make a trusting reader allocate that much.
QByteArray declaringSize(QByteArray zip, const QByteArray& name, quint32 size) {
    // The offsets follow the zip format. Local file headers (PK 03 04) keep the uncompressed size
    // at 22, the name length at 26 and the name from 30. Central directory headers (PK 01 02) keep
    // the same fields at 24, 28 and 46.
    const struct {
        QByteArray signature;
        int sizeAt, nameLengthAt, nameAt;
    } headers[] = {{QByteArray{"PK\x03\x04"}, 22, 26, 30}, {QByteArray{"PK\x01\x02"}, 24, 28, 46}};
    for (const auto& header : headers) {
        // Each header whose stored name equals `name` has its four little-endian size bytes
        // overwritten. The search resumes four bytes on, so the same signature is not found again.
        for (qsizetype at = zip.indexOf(header.signature); at >= 0;
             at = zip.indexOf(header.signature, at + 4)) {
            const auto byteAt = [&](int offset) { return static_cast<quint8>(zip[at + offset]); };
            const int nameLength =
                byteAt(header.nameLengthAt) | (byteAt(header.nameLengthAt + 1) << 8);
            if (zip.mid(at + header.nameAt, nameLength) != name)
                continue;
            for (int i = 0; i < 4; ++i)
                zip[at + header.sizeAt + i] = static_cast<char>(size >> (8 * i));
        }
    }
    return zip;
}

// 4 + 10 columns: D is the last used column and ten empty ones follow, while the formatted blank
// at H10 widens nothing. TRUE reads as VERDADEIRO and 12.5 as "12,5".
TEST_F(SpreadsheetImporterTest, ReadsFirstSheetUpToLastUsedCellPlusTenColumns) {
    const SpreadsheetGrid grid = m_importer.importFile(writeContactList(path("lista.xlsx")));
    EXPECT_EQ(grid.rowCount(), 5);
    EXPECT_EQ(grid.columnCount(), 4 + 10);
    const QStringList expected[] = {
        {"Telefone", "Nome", "", "", ""},   {"5511999999999", "João Ção 😀 & <Cia>", "", "", ""},
        {"12,5", "VERDADEIRO", "", "", ""}, {"", "", "", "", ""},
        {"31/01/2024", "", "", "D5", ""},
    };
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(grid.cell(r, c), expected[r][c]) << r << "," << c;
    EXPECT_TRUE(grid.cell(4, 13).isEmpty());
}

TEST_F(SpreadsheetImporterTest, ReadsWhatOtherWritersPutInAWorkbook) {
    // String 1 is rich text: its runs join into one text, the phonetic guide in rPh is left out,
    // &#225; becomes á and _x0021_ becomes "!". String 2 is empty.
    const std::string strings = "<si><t>Maria</t></si>"
                                "<si><r><rPr><b/></rPr><t xml:space=\"preserve\">Ol&#225; "
                                "</t></r><r><t>mundo_x0021_</t></r>"
                                "<rPh sb=\"0\" eb=\"1\"><t>guia</t></rPh></si>"
                                "<si/>";
    // The first row carries r="2", so grid row 0 stays empty, and a row without r follows the one
    // before it. F3 points at the empty string and G3 has no value, so E is the last used column
    // and the grid is 5 + 10 wide.
    const std::string cells =
        "<x:row r=\"2\"><x:c r=\"A2\" t=\"s\"><x:v>1</x:v></x:c>"
        "<x:c t=\"inlineStr\"><x:is><x:t>&lt;em linha&gt; &amp;&quot;</x:t></x:is></x:c>"  // B2
        "<x:c t=\"e\"><x:v>#N/D</x:v></x:c>"                                               // C2
        "<x:c t=\"str\"><x:f>A2&amp;\"!\"</x:f><x:v>calculado</x:v></x:c></x:row>"         // D2
        "<x:row><x:c s=\"1\"><x:v>45322.75</x:v></x:c>"                                    // A3
        "<x:c s=\"2\"><x:v>1</x:v></x:c><x:c s=\"3\"><x:v>007</x:v></x:c>"                 // B3 C3
        "<x:c t=\"b\"><x:v>0</x:v></x:c><x:c t=\"d\"><x:v>2024-01-31T10:30:00</x:v></x:c>" // D3 E3
        "<x:c r=\"F3\" t=\"s\"><x:v>2</x:v></x:c><x:c r=\"G3\"/></x:row>"
        "<x:row r=\"4\"><x:c><x:v>5.5119999999990E+12</x:v></x:c><x:c s=\"99\"><x:v>0.1</x:v></x:c>"
        "<x:c><![CDATA[ignorado]]><x:v>3</x:v></x:c></x:row>";
    const SpreadsheetGrid grid = m_importer.importBytes(zipOf(xlsxParts(cells, strings)), "x");
    EXPECT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(grid.columnCount(), 5 + 10);
    const struct {
        int row, column;
        const char* text;
    } expected[] = {
        {0, 0, ""},
        {1, 0, "Olá mundo!"},
        {1, 1, "<em linha> &\""},
        {1, 2, "#N/D"},
        {1, 3, "calculado"},
        {2, 0, "31/01/2024 18:00:00"},
        {2, 1, "01/01/1900"},
        {2, 2, "7"},
        {2, 3, "FALSO"},
        {2, 4, "31/01/2024 10:30:00"},
        {2, 5, ""},
        {3, 0, "5511999999999"},
        {3, 1, "0,1"},
        {3, 2, "3"},
    };
    // With the styles that xlsxParts supplies, s="1" shows a date and a time, s="2" a date (serial
    // 1 is 01/01/1900) and s="3" a plain number, so 007 reads 7. s="99" leaves 0.1 a plain number,
    // 5.5119999999990E+12 reads as its 13 digits, and the CDATA before <x:v> is ignored.
    for (const auto& e : expected)
        EXPECT_EQ(grid.cell(e.row, e.column), QString::fromUtf8(e.text))
            << e.row << "," << e.column;
}

TEST_F(SpreadsheetImporterTest, WorkbooksCountingFrom1904AndEmptySheets) {
    // date1904 in workbookPr moves serial 0 to 01/01/1904. A sheet with no cells still gives one
    // row and 1 + 10 columns.
    const QByteArray from1904 = zipOf(xlsxParts("<x:row><x:c s=\"2\"><x:v>0</x:v></x:c></x:row>",
                                                {}, "<workbookPr date1904=\"1\"/>"));
    EXPECT_EQ(m_importer.importBytes(from1904, "x").cell(0, 0), QStringLiteral("01/01/1904"));

    const SpreadsheetGrid empty = m_importer.importBytes(zipOf(xlsxParts("")), "x");
    EXPECT_EQ(empty.rowCount(), 1);
    EXPECT_EQ(empty.columnCount(), 11);
}

TEST_F(SpreadsheetImporterTest, ReadsOpenDocumentSpreadsheets) {
    // The empty cell repeated twice fills columns 1 and 2, so the date lands in column 3 and the
    // grid is 4 + 10 wide. Float values keep all 13 digits, and 2.5 reads "2,5".
    const std::string rows =
        "<table:table-row>"
        "<table:table-cell "
        "office:value-type=\"string\"><text:p>Telefone</text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"string\"><text:p>Conceição "
        "😀</text:p></table:table-cell>"
        "</table:table-row>"
        "<table:table-row>"
        "<table:table-cell office:value-type=\"float\" office:value=\"5511999999999\"/>"
        "<table:table-cell table:number-columns-repeated=\"2\"/>"
        "<table:table-cell office:value-type=\"date\" office:date-value=\"2024-01-31\"/>"
        "</table:table-row>"
        "<table:table-row><table:table-cell "
        "office:value-type=\"float\" office:value=\"2.5\"/></table:table-row>";
    const SpreadsheetGrid grid = m_importer.importFile(file("lista.ods", zipOf(odsParts(rows))));
    EXPECT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.columnCount(), 4 + 10);
    EXPECT_EQ(grid.cell(0, 1), QStringLiteral("Conceição 😀"));
    EXPECT_EQ(grid.cell(1, 0), QStringLiteral("5511999999999"));
    EXPECT_EQ(grid.cell(1, 3), QStringLiteral("31/01/2024"));
    EXPECT_EQ(grid.cell(2, 0), QStringLiteral("2,5"));
}

TEST_F(SpreadsheetImporterTest, FailuresNameTheFileAndLeaveTheGridAsItWas) {
    const QByteArray good = zipOf(xlsxParts("<x:row><x:c><x:v>1</x:v></x:c></x:row>"));
    // One workbook has no xl/workbook.xml, and another has its sheet part cut just before
    // </x:sheetData>, so that part's XML never closes.
    testing::Parts noWorkbook = xlsxParts("");
    noWorkbook.erase("xl/workbook.xml");
    testing::Parts unfinished = xlsxParts("<x:row><x:c><x:v>1</x:v></x:c></x:row>");
    std::string& sheet = unfinished["xl/worksheets/sheet2.xml"];
    sheet.resize(sheet.find("</x:sheetData>"));
    // The cases run from no bytes at all and a plain text file, through a half package and the two
    // broken workbooks above, to: a shared-string index with no string behind it, a cell address
    // past the last cell of a sheet, one beyond the address limits, legacy signature bytes
    // followed by junk, a zip with no workbook parts, and an .ods whose headers claim about 4 GB
    // for content.xml.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {"vazio.xlsx", {}, "vazio"},
        {"texto.xlsx", "Telefone;Nome\n5511;Ana\n", "formato"},
        {"cortado.xlsx", good.left(good.size() / 2), "corrompido"},
        {"sem-pasta.xlsx", zipOf(noWorkbook), "pasta de trabalho"},
        {"sem-fim.xlsx", zipOf(unfinished), "incompleto"},
        {"texto-inexistente.xlsx",
         zipOf(xlsxParts("<x:row><x:c t=\"s\"><x:v>5</x:v></x:c></x:row>")), "texto inexistente"},
        {"gigante.xlsx",
         zipOf(xlsxParts("<x:row><x:c r=\"XFD1048576\"><x:v>1</x:v></x:c></x:row>")),
         "grande demais"},
        {"fora.xlsx", zipOf(xlsxParts("<x:row><x:c r=\"ZZZZ1\"><x:v>1</x:v></x:c></x:row>")),
         "fora dos limites"},
        {"antigo.xls", QByteArray{"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8} + QByteArray(600, 'x'),
         ".xls"},
        {"zip.xlsx", zipOf({{"leia.txt", "oi"}}), "não contém"},
        {"enorme.ods",
         declaringSize(zipOf(odsParts("<table:table-row><table:table-cell/></table:table-row>")),
                       "content.xml", 0xFFFFFFF0u),
         "grande demais"},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        // The grid holds "antes" before each attempt, and after a refusal it must still equal the
        // copy taken beforehand.
        SpreadsheetGrid grid{1, 1};
        grid.setCell(0, 0, QStringLiteral("antes"));
        const SpreadsheetGrid before = grid;
        try {
            m_importer.importInto(file(name, c.bytes), grid);
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const SpreadsheetError& error) {
            EXPECT_TRUE(
                error.message().startsWith("Não foi possível ler a planilha " + path(name) + ": "))
                << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.reason)))
                << error.message().toStdString();
        }
        EXPECT_EQ(grid, before) << c.name;
    }
    EXPECT_THROW(m_importer.importFile(path("nao-existe.xlsx")), SpreadsheetError);
}

// Workbooks saved by an office suite from fixtures/formulas.fods: a text formula, a numeric
// one, a date one and a fraction, around three identical contact rows.
TEST_F(SpreadsheetImporterTest, FormulaCellsGiveTheResultTheFileStores) {
    // The three formats saved from one source must give the same texts: formula cells show the
    // stored result, so the numeric formula reads 42 and the fraction "0,25".
    const QStringList expected[] = {
        {"Telefone", "Nome", "Rótulo", "Conta", "Data"},
        {"5511999990001", "Ana", "5511999990001 - Ana", "42", "31/01/2024"},
        {"5511988887777", "Bruno", "", "", ""},
        {"5511988887777", "Bruno", "", "", ""},
        {"5511988887777", "Bruno", "", "", ""},
        {"5511977776666", "Carla", "0,25", "", ""},
    };
    for (const char* name : {"formulas.ods", "formulas.xls", "formulas.xlsx"}) {
        // TULIPAX_SOURCE_DIR must name the source tree for the fixtures to be found.
        const QString fixture = qEnvironmentVariable("TULIPAX_SOURCE_DIR") +
                                "/tests/spreadsheet/fixtures/" + QString::fromUtf8(name);
        const SpreadsheetGrid grid = m_importer.importFile(fixture);
        EXPECT_EQ(grid.rowCount(), 6) << name;
        EXPECT_EQ(grid.columnCount(), 5 + 10) << name;
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 5; ++c)
                EXPECT_EQ(grid.cell(r, c), expected[r][c]) << name << " " << r << "," << c;
    }
}

// Saved by an office suite from fixtures/kinds.fods: a truth value, small numbers packed
// one by one and in a run, a time, texts long enough to go on in continuation records
// (one shared, one a formula's result), an error result and a truth result.
TEST_F(SpreadsheetImporterTest, LegacyWorkbooksReadEveryKindOfCell) {
    const SpreadsheetGrid grid = m_importer.importFile(qEnvironmentVariable("TULIPAX_SOURCE_DIR") +
                                                       "/tests/spreadsheet/fixtures/kinds.xls");
    // Rows 3 and 4 hold 700 × 13 and 3000 × 4 UTF-16 units, enough to continue past a single
    // record, and each must come back whole.
    const QStringList expected[] = {
        {"VERDADEIRO", "7", "1,5", "12:30:00", "-3"},
        {"1", "2", "3", "4", ""},
        {QStringLiteral("Conceição 😀 ").repeated(700), "", "", "", ""},
        {QStringLiteral("ab😀").repeated(3000), "#DIV/0!", "VERDADEIRO", "", ""},
    };
    EXPECT_EQ(grid.rowCount(), 4);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(grid.cell(r, c), expected[r][c]) << r << "," << c;
}

TEST_F(SpreadsheetImporterTest, OpenDocumentRepeatsAreExpandedAndTheFillerCostsNothing) {
    const std::string cell = "<table:table-cell office:value-type=\"string\"><text:p>";
    const std::string end = "</text:p></table:table-cell>";
    // 7 rows: the header row, three repeats of the Bruno row, two filler rows with no value, and
    // Carla's row. The final block of 1048569 empty rows adds nothing. Carla's row ends at column
    // 8 (five cells, three covered ones, then the formula), so the grid is 9 + 10 wide.
    const std::string rows =
        "<table:table-header-rows><table:table-row>" + cell + "Telefone" + end + cell + "Nome" +
        end +
        "</table:table-row></table:table-header-rows>"
        "<table:table-row table:number-rows-repeated=\"3\">"
        "<table:table-cell office:value-type=\"float\" office:value=\"5511988887777\"/>" +
        "<table:table-cell table:number-columns-repeated=\"2\" office:value-type=\"string\">"
        "<text:p>Bruno</text:p></table:table-cell></table:table-row>"
        "<table:table-row table:number-rows-repeated=\"2\"><table:table-cell "
        "table:number-columns-repeated=\"16384\"/></table:table-row>"
        "<table:table-row>" +
        cell + "Carla" + end +
        "<table:table-cell office:value-type=\"time\" office:time-value=\"PT36H05M00S\"/>"
        "<table:table-cell office:value-type=\"boolean\" office:boolean-value=\"true\"/>"
        "<table:table-cell office:value-type=\"percentage\" office:value=\"0.25\"/>"
        "<table:table-cell><office:annotation><text:p>nota</text:p></office:annotation>"
        "<text:p>Ana<text:s text:c=\"2\"/><text:span>Maria</text:span>\n   da Silva</text:p>"
        "<text:p>linha<text:tab/>2</text:p></table:table-cell>"
        "<table:covered-table-cell table:number-columns-repeated=\"3\"/>"
        "<table:table-cell table:formula=\"of:=1/0\" office:value-type=\"string\" "
        "office:string-value=\"\"><text:p>#DIV/0!</text:p></table:table-cell>"
        "</table:table-row>"
        "<table:table-row table:number-rows-repeated=\"1048569\"><table:table-cell "
        "table:number-columns-repeated=\"1024\"/></table:table-row>";
    const SpreadsheetGrid grid = m_importer.importBytes(zipOf(odsParts(rows)), "x");
    EXPECT_EQ(grid.rowCount(), 7);
    EXPECT_EQ(grid.columnCount(), 9 + 10);
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(grid.cell(r, 0), QStringLiteral("5511988887777")) << r;
        EXPECT_EQ(grid.cell(r, 1), QStringLiteral("Bruno")) << r;
        EXPECT_EQ(grid.cell(r, 2), QStringLiteral("Bruno")) << r;
    }
    // PT36H05M00S keeps its 36 hours instead of wrapping at a day, the percentage stays "0,25",
    // and the office:annotation text is left out. text:s with c=2 gives two spaces, the newline
    // and indent inside a paragraph collapse to one space, paragraphs join with a newline, and
    // text:tab becomes a tab. The formula cell shows its paragraph text even though
    // office:string-value is empty.
    EXPECT_TRUE(grid.cell(4, 0).isEmpty());
    const QStringList last = {
        "Carla", "36:05:00", "VERDADEIRO", "0,25",   "Ana  Maria da Silva\nlinha\t2",
        "",      "",         "",           "#DIV/0!"};
    for (int c = 0; c < last.size(); ++c)
        EXPECT_EQ(grid.cell(6, c), last[c]) << c;
}

// Builds `times` copies of piece, reserving the whole length first so the large inputs below are
// built in one allocation.
std::string repeated(const std::string& piece, int times) {
    std::string out;
    out.reserve(piece.size() * static_cast<size_t>(times));
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// The tail of a sheet part: a row of one cell whose text is `text`.
std::string xlsxInlineRow(int row, const std::string& text) {
    return "<x:row r=\"" + std::to_string(row) + "\"><x:c t=\"inlineStr\"><x:is><x:t>" + text +
           "</x:t></x:is></x:c></x:row>";
}

// The .xls fixture with its last number moved to the last cell a sheet of that format has.
QByteArray xlsWithACellAtTheFarCorner() {
    // Returns empty bytes when the fixture cannot be opened or the record is not found.
    QFile fixture{qEnvironmentVariable("TULIPAX_SOURCE_DIR") +
                  "/tests/spreadsheet/fixtures/formulas.xls"};
    if (!fixture.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = fixture.readAll();
    // A NUMBER record (0x0203, 14 bytes) in row 6, column A.
    const qsizetype at = bytes.indexOf(QByteArray{"\x03\x02\x0E\x00\x05\x00\x00\x00", 8});
    if (at < 0)
        return {};
    // The four bytes after the record's type and length are the row 5 and column 0 of the pattern.
    // They become FF FF and FF 00: row 65535 and column 255, little-endian.
    bytes.replace(at + 4, 4, QByteArray{"\xFF\xFF\xFF\x00", 4});
    return bytes;
}

TEST_F(SpreadsheetImporterTest, HostileFilesAreRefusedWhileTheyAreRead) {
    ImportLimits small;
    small.maxValues = 1000;
    small.maxTextChars = 20000;
    small.maxCellChars = 100;
    // Worked numbers: 1500 shared strings pass 1000 values with no cell at all; 300 cells of 90
    // characters make 27000 > 20000; one cell of 101 passes 100; the 17 MiB inline text is refused
    // with the 16 MB message; 1000000 rows × 10 cells pass 1000 values, and are still refused
    // under default limits; one text:s asking for 999999999 spaces passes 100 characters.
    std::string tinyStrings, manyTexts;
    for (int i = 0; i < 1500; ++i)
        tinyStrings += "<si><t>" + std::to_string(i) + "</t></si>";
    for (int i = 1; i <= 300; ++i)
        manyTexts += xlsxInlineRow(i, std::string(90, 'x'));
    const std::string repeatedRows =
        "<table:table-row table:number-rows-repeated=\"1000000\"><table:table-cell "
        "table:number-columns-repeated=\"10\" office:value-type=\"float\" office:value=\"1\"/>"
        "</table:table-row>";
    const std::string spaces =
        "<table:table-row><table:table-cell><text:p>a<text:s "
        "text:c=\"999999999\"/></text:p></table:table-cell></table:table-row>";
    // The escape cases stay small once zipped, yet hold 100000 or 65537 escapes, more than the
    // 65536 characters a cell may hold.
    const struct {
        const char* name;
        ImportLimits limits;
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {"textos-minusculos.xlsx", small, zipOf(xlsxParts("", tinyStrings)), "1000 células"},
        {"textos-longos.xlsx", small, zipOf(xlsxParts(manyTexts)), "20000 caracteres"},
        {"celula-longa.xlsx", small, zipOf(xlsxParts(xlsxInlineRow(1, std::string(101, 'x')))),
         "passa de 100 caracteres"},
        {"mensagem-longa.xlsx",
         {},
         zipOf(xlsxParts("", "<si><t>" + std::string(65537, 'x') + "</t></si>")),
         "passa de 65536 caracteres"},
        {"celula-sem-fim.xlsx",
         {},
         zipOf(xlsxParts(xlsxInlineRow(1, std::string(17 * 1024 * 1024, 'x')))),
         "16 MB"},
        {"linhas-repetidas.ods", small, zipOf(odsParts(repeatedRows)), "1000 células"},
        {"linhas-repetidas-limite.ods", {}, zipOf(odsParts(repeatedRows)), "grande demais"},
        {"espacos.ods", small, zipOf(odsParts(spaces)), "passa de 100 caracteres"},
        {"canto-extremo.xls", {}, xlsWithACellAtTheFarCorner(), "65536 linhas × 266 colunas"},
        // A few kilobytes once compressed that decode to far more than a cell may hold.
        {"escapes.xlsx",
         {},
         zipOf(xlsxParts("", "<si><t>" + repeated("_x0041_", 100'000) + "</t></si>")),
         "passa de 65536 caracteres"},
        {"escapes-em-linha.xlsx",
         {},
         zipOf(xlsxParts(xlsxInlineRow(1, repeated("_x0041_", 65537)))),
         "passa de 65536 caracteres"},
        {"escapes.ods",
         {},
         zipOf(odsParts("<table:table-row><table:table-cell><text:p>" +
                        repeated("_x0041_", 100'000) +
                        "</text:p></table:table-cell></table:table-row>")),
         "passa de 65536 caracteres"},
    };
    for (const auto& c : cases) {
        try {
            SpreadsheetImporter{c.limits}.importBytes(c.bytes, QString::fromUtf8(c.name));
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const SpreadsheetError& error) {
            // Every refusal must say the file is too big ("grande demais") and name the limit it
            // crossed.
            EXPECT_TRUE(error.message().contains(QStringLiteral("grande demais")))
                << c.name << ": " << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.reason)))
                << c.name << ": " << error.message().toStdString();
        }
    }
}

// "_xHHHH_" stands for a character; the limit counts the characters, not the escapes.
TEST_F(SpreadsheetImporterTest, EscapesDecodeToTheirCharacters) {
    // _x005F_ is an underscore, so the x0041_ after it stays literal. An unfinished escape, a
    // non-hex digit or a missing underscore leaves the text as written. Lowercase hex is read, an
    // XML entity mixes in freely, and two surrogate escapes pair into one emoji.
    const struct {
        const char* raw;
        QString text;
    } cases[] = {
        {"_x0041_", "A"},
        {"a_x000D__x000A_b", "a\r\nb"},
        {"_x0041__x0042_C", "ABC"},
        {"_x005F_x0041_", "_x0041_"}, // an escaped underscore starts no escape
        {"_x0041_0_x00", "A0_x00"},
        {"_x00G1_ _x0041 x0041_ __x0041_", "_x00G1_ _x0041 x0041_ _A"},
        {"_x00e9_t&#233;_x00E9_", "étéé"},
        {"_xD83D__xDE00_", "😀"}, // a pair of escapes makes one character beyond 16 bits
    };
    std::string strings;
    for (const auto& c : cases)
        strings += std::string{"<si><t>"} + c.raw + "</t></si>";
    // Row 1 holds case i in column i through shared string i. Row 2 is an inline cell of 65536
    // escapes: 458752 raw characters that decode to exactly the 65536 a cell may hold, so the
    // limit counts decoded characters.
    std::string cells = "<x:row r=\"1\">";
    for (size_t i = 0; i < std::size(cases); ++i)
        cells += "<x:c t=\"s\"><x:v>" + std::to_string(i) + "</x:v></x:c>";
    cells += "</x:row>" + xlsxInlineRow(2, repeated("_x0041_", 65536));
    const SpreadsheetGrid grid = m_importer.importBytes(zipOf(xlsxParts(cells, strings)), "x");
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
        EXPECT_EQ(grid.cell(0, i), cases[i].text) << cases[i].raw;
    EXPECT_EQ(grid.cell(1, 0), QString(65536, u'A')) << "as long as a cell may be, no longer";
}

// A workbook with more number formats, styles and sheets than any real one still reads its
// first worksheet with each number shown as its style says.
TEST_F(SpreadsheetImporterTest, ManyFormatsStylesAndSheetsReadTheSameAsFew) {
    // Format ids run from 164 to 3163, alternately a date (even i) and 0.00. cellXfs puts the
    // default format first, so style k uses format 163 + k. Style 3000 gets 3163, a 0.00 format,
    // and reads 45322; styles 2999 and 1 get the date formats 3162 and 164.
    constexpr int kFormats = 3000;
    std::string formats, styles;
    for (int i = 0; i < kFormats; ++i) {
        const bool date = i % 2 == 0;
        formats += "<numFmt numFmtId=\"" + std::to_string(164 + i) + "\" formatCode=\"" +
                   (date ? "dd/mm/yyyy" : "0.00") + "\"/>";
        styles += "<xf numFmtId=\"" + std::to_string(164 + i) + "\"/>";
    }
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    std::string sheets, rels;
    // 3000 chartsheets go in right after <sheets> (8 characters) and their relationships after
    // <Relationships> (15), so they come before the one worksheet, which must still be the one
    // read.
    for (int i = 0; i < kFormats; ++i) {
        sheets +=
            "<sheet name=\"G" + std::to_string(i) + "\" r:id=\"c" + std::to_string(i) + "\"/>";
        rels += "<Relationship Id=\"c" + std::to_string(i) + "\" Type=\"" + rel +
                "/chartsheet\" Target=\"chartsheets/sheet" + std::to_string(i) + ".xml\"/>";
    }
    testing::Parts parts = xlsxParts("<x:row><x:c s=\"3000\"><x:v>45322</x:v></x:c>"
                                     "<x:c s=\"2999\"><x:v>45322</x:v></x:c>"
                                     "<x:c s=\"1\"><x:v>45322</x:v></x:c></x:row>");
    parts["xl/styles.xml"] = "<styleSheet><numFmts>" + formats + "</numFmts><cellXfs>" +
                             "<xf numFmtId=\"0\"/>" + styles + "</cellXfs></styleSheet>";
    std::string& workbook = parts["xl/workbook.xml"];
    workbook.insert(workbook.find("<sheets>") + 8, sheets);
    std::string& workbookRels = parts["xl/_rels/workbook.xml.rels"];
    workbookRels.insert(workbookRels.find("<Relationships>") + 15, rels);
    const SpreadsheetGrid grid = m_importer.importBytes(zipOf(parts), "x");
    // Style k has format 163 + k: a date format when k is odd.
    EXPECT_EQ(grid.cell(0, 0), QStringLiteral("45322")) << "style 3000";
    EXPECT_EQ(grid.cell(0, 1), QStringLiteral("31/01/2024")) << "style 2999";
    EXPECT_EQ(grid.cell(0, 2), QStringLiteral("31/01/2024")) << "style 1";
}

// The reasons a damaged legacy workbook is refused read as written.
TEST_F(SpreadsheetImporterTest, LegacyWorkbookDamageIsToldInPlainPortuguese) {
    // Three inputs follow the signature: 100 bytes, too short for a header; 600 bytes of "x",
    // which fill the sector-size field; and the header built below, whose directory sector holds
    // no root entry.
    const QByteArray magic{"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8};
    // The header lists no sector of the allocation table beyond the first.
    QByteArray noRoot = magic + QByteArray(0x4C - 8, '\0') + QByteArray(512 - 0x4C, '\xFF') +
                        QByteArray(512 * 2, '\0');
    const auto put = [&noRoot](int at, quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            noRoot[at + i] = static_cast<char>(value >> (8 * i));
    };
    put(0x1E, 9, 2); // sectors of 512 bytes
    put(0x20, 6, 2); // mini sectors of 64
    put(0x2C, 1, 4); // one sector of the allocation table,
    put(0x4C, 0, 4); // sector 0,
    put(0x30, 1, 4); // and the directory in sector 1, which holds no root entry
    put(0x38, 4096, 4);
    put(0x44, 0xFFFFFFFE, 4); // no further list of table sectors
    put(512, 0xFFFFFFFD, 4);  // sector 0 belongs to the table
    put(516, 0xFFFFFFFE, 4);  // sector 1 ends its chain
    const struct {
        const char* name;
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {"curto.xls", magic + QByteArray(100, '\0'), "cabeçalho incompleto"},
        {"setor.xls", magic + QByteArray(600, 'x'), "tamanho de setor inválido"},
        {"sem-raiz.xls", noRoot, "diretório sem raiz"},
    };
    for (const auto& c : cases) {
        try {
            m_importer.importBytes(c.bytes, QString::fromUtf8(c.name));
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const SpreadsheetError& error) {
            // Each message must end with the fixed text for a damaged .xls, followed by the reason
            // in parentheses.
            EXPECT_TRUE(
                error.message().endsWith(QStringLiteral("o arquivo .xls está corrompido (%1)")
                                             .arg(QString::fromUtf8(c.reason))))
                << error.message().toStdString();
        }
    }
}

// The file picker offers every kind of file the importer reads.
TEST_F(SpreadsheetImporterTest, TheFileFilterListsEveryFormatRead) {
    // Only the first ";;" section is checked. "*.xls)" includes the closing parenthesis, so
    // "*.xlsx" or "*.xlsm" alone cannot satisfy it.
    const QString filter = SpreadsheetImporter::fileFilter();
    for (const char* pattern : {"*.xlsx", "*.xlsm", "*.ods", "*.xls)"})
        EXPECT_TRUE(filter.section(QStringLiteral(";;"), 0, 0).contains(QLatin1String(pattern)))
            << pattern;
}

} // namespace
} // namespace tulipax
