/*
 * Tests ScriptHeader version comparison, version numbers, header reading and decoding of script
 * bytes. It also tests the CsvImport parser that header reading uses, including how empty values,
 * trimming and failures are handled.
 */
#include "engine/runtime/ScriptHeader.h"

#include "RuntimeTestSupport.h"
#include "engine/runtime/CsvImport.h"

#include <gtest/gtest.h>

namespace tulipax {
namespace {

// Versions are compared only when both have the same number of parts; otherwise, or when the
// minimum is empty or malformed, the current version is accepted. Commas count as separators.
TEST(ScriptHeaderTest, VersionsCompareOnlyWithinTheSamePartCount) {
    const struct {
        const char* current;
        const char* minimum;
        bool accepted;
    } cases[] = {
        {"3.5.0.0", "3.5.0.0", true},  {"3.5.0.0", "3.5.0.1", false}, {"3.5.0.0", "3.6", true},
        {"3.5.0.0", "4.0.0.0", false}, {"3,5,0,0", "3.5.0.0", true},  {"78.3.0", "78.3.0", true},
        {"78.3.0", "78.4.0", false},   {"78.3.0", "", true},          {"3.5.0.0", "3..5.0.0", true},
        {"3.5.0.0", "x.y", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScriptHeader::versionNotBelow(c.current, c.minimum), c.accepted)
            << c.current << " vs " << c.minimum;
    EXPECT_EQ(ScriptHeader::versionNumber("3.5.0.0"), 300500000000);
    EXPECT_EQ(ScriptHeader::versionNumber("101.35"), 101350);
    EXPECT_EQ(ScriptHeader::versionNumber("1.2.3.4.5.6.7"), 0); // beyond 64 bits
}

// Names and values are trimmed, and a trailing empty name is dropped. A missing value reads as
// empty, and a value with no field ("4") is discarded.
TEST(ScriptHeaderTest, CsvKeepsEmptyValuesInPlaceAndTrimsNames) {
    CsvImport csv;
    ASSERT_TRUE(csv.ImportarCSV_viaTexto(" a ; b ;c;\r\n1;; 3 ;4\nx\n"));
    const CsvTable& table = csv.Registros();
    EXPECT_EQ(table.fields(), QStringList({"a", "b", "c"}));
    ASSERT_EQ(table.recordCount(), 2);
    EXPECT_EQ(table.value(0, 0), "1");
    EXPECT_EQ(table.value(0, 1), "");
    EXPECT_EQ(table.value(0, 2), "3"); // 4 has no field
    EXPECT_EQ(table.value(1, 0), "x");
    EXPECT_EQ(table.value(1, 2), "");

    // A 150-character value is cut to kFieldSize.
    ASSERT_TRUE(csv.ImportarCSV_viaTexto("long\n" + QString(150, 'z')));
    EXPECT_EQ(csv.Registros().value(0, 0).size(), CsvTable::kFieldSize);
}

TEST(ScriptHeaderTest, CsvImportFailuresResetTheTable) {
    // Empty text, header names that are all empty, and names equal ignoring case each make the
    // import fail and clear the fields.
    const char* failing[] = {"", ";;;\n1;2", "a;A\n1;2"};
    for (const char* text : failing) {
        CsvImport csv;
        csv.ImportarCSV_viaTexto("ok\n1");
        EXPECT_FALSE(csv.ImportarCSV_viaTexto(text)) << text;
        EXPECT_TRUE(csv.Registros().fields().isEmpty()) << text;
    }
    CsvImport csv;
    EXPECT_FALSE(csv.ImportarCSV_viaArquivo("/no/such/file.csv"));
}

// The fields may come in any order among other names. Values are trimmed after "//", and an empty
// value line is accepted with empty versions.
TEST(ScriptHeaderTest, HeaderNeedsTheThreeVersionFields) {
    CsvImport csv;
    const auto header = ScriptHeader::read(
        {"//Version_CEF4Min;Other;Version_JS;Version_VOdezirMin", "// 78 ;;2.0;3.5", "x"}, csv);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->Version_JS, "2.0");
    EXPECT_EQ(header->Version_VOdezirMin, "3.5");
    EXPECT_EQ(header->Version_CEF4Min, "78");

    EXPECT_FALSE(ScriptHeader::read({"//Version_JS;Version_VOdezirMin", "//1;2"}, csv));
    EXPECT_FALSE(ScriptHeader::read({"//Version_JS;Version_VOdezirMin;Version_CEF4Min"}, csv));
    const auto namesOnly =
        ScriptHeader::read({"//Version_JS;Version_VOdezirMin;Version_CEF4Min", ""}, csv);
    ASSERT_TRUE(namesOnly);
    EXPECT_TRUE(namesOnly->Version_JS.isEmpty());
}

TEST(ScriptHeaderTest, ScriptBytesDecodeOnlyAsTextInUtf8) {
    // The BOM is stripped, CRLF and LF both split lines, and inner empty lines are kept. Invalid
    // UTF-8 or a NUL byte rejects the whole text.
    const auto lines = ScriptHeader::decodeLines("\xEF\xBB\xBFum\r\ndois ção\n\ntrês\n");
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, QStringList({"um", "dois ção", "", "três"}));
    EXPECT_FALSE(ScriptHeader::decodeLines("ok\n\xC3\x28 broken\n"));
    EXPECT_FALSE(ScriptHeader::decodeLines(QByteArray{"bin\0ary", 7}));
    // Markers match ignoring case but must include the "if (!window.Store)" form; a bare
    // "!window.Store" is not enough.
    EXPECT_TRUE(ScriptHeader::hasMarkers("IF (!WINDOW.STORE) window.wapi; window.Store.Chat.x"));
    EXPECT_FALSE(ScriptHeader::hasMarkers("!window.Store window.WAPI window.Store.Chat"));
}

} // namespace
} // namespace tulipax
