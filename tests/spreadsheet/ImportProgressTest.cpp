/*
 * Tests ImportProgress, which maps the reading of a workbook onto one 0–100 percentage.
 * stage(from, to) sets the span that the following advance(done, total) calls fill in proportion,
 * complete() ends at 100, and cancel() sets a flag that the importer checks. The unit test traces
 * the arithmetic. The file tests run SpreadsheetImporter on large .xlsx and .ods lists: the
 * percentages heard must rise to 100, and a cancel given from the callback must stop the reading
 * with ImportCancelled.
 */
#include "spreadsheet/ImportProgress.h"

#include "WorkbookFiles.h"
#include "spreadsheet/SpreadsheetError.h"
#include "spreadsheet/SpreadsheetImporter.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace tulipax {
namespace {

using testing::odsParts;
using testing::xlsxParts;
using testing::zipOf;

// Worked trace: 50 of 100 in the stage 0–40 gives 20. 500 of 1000 in 40–95 gives 40 + 27.5, heard
// as 67. 400 would give 62, which is lower, so nothing is heard. 9000 of 1000 stops at 95. Each
// percent is heard once, so the 40 that ends the first stage is not heard again when the second
// stage starts there.
TEST(ImportProgressTest, StagesSplitThePercentageAndItNeverGoesBack) {
    QList<int> heard;
    ImportProgress progress{[&heard](int percent) { heard << percent; }};
    progress.stage(0, 40);
    progress.advance(50, 100);
    progress.advance(100, 100);
    progress.stage(40, 95);
    progress.advance(0, 1000);
    progress.advance(500, 1000);
    progress.advance(400, 1000);  // a part read again reports no step back
    progress.advance(9000, 1000); // a part larger than it claimed stops at its stage's end
    progress.advance(10, 0);      // an unknown size says nothing
    progress.complete();
    EXPECT_EQ(heard, (QList<int>{0, 20, 40, 67, 95, 100}));
}

// Lists of each kind, of several pieces each, as the readers meet them.
QList<std::pair<const char*, QByteArray>> largeLists() {
    // 20000 rows make each part large enough for progress to be reported partway through. Each
    // .xlsx row pairs a 13-digit number with shared-string index i % 1000, which points into the
    // 1000 strings built below.
    std::string sheet, strings, rows;
    for (int i = 0; i < 20000; ++i) {
        sheet += "<x:row><x:c><x:v>55119" + std::to_string(10000000 + i) +
                 "</x:v></x:c><x:c t=\"s\"><x:v>" + std::to_string(i % 1000) +
                 "</x:v></x:c></x:row>";
        rows += "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>Contato " +
                std::to_string(i) + "</text:p></table:table-cell></table:table-row>";
    }
    for (int i = 0; i < 1000; ++i)
        strings += "<si><t>Nome " + std::to_string(i) + "</t></si>";
    return {{"lista.xlsx", zipOf(xlsxParts(sheet, strings))}, {"lista.ods", zipOf(odsParts(rows))}};
}

class ImportProgressFileTest : public ::testing::Test {
protected:
    // Writes the bytes under the temporary folder and returns the path, so each list can be
    // imported by file name.
    QString write(const char* name, const QByteArray& bytes) const {
        const QString path = QDir{m_dir.path()}.filePath(QString::fromUtf8(name));
        testing::writeFile(path, bytes);
        return path;
    }

    QTemporaryDir m_dir;
};

TEST_F(ImportProgressFileTest, AReadingReportsAsItGoesAndStopsWhenCancelled) {
    for (const auto& [name, bytes] : largeLists()) {
        const QString path = write(name, bytes);
        QList<int> heard;
        ImportProgress watching{[&heard](int percent) { heard << percent; }};
        EXPECT_EQ(SpreadsheetImporter{}.importFile(path, &watching).rowCount(), 20000) << name;
        ASSERT_FALSE(heard.isEmpty()) << name;
        EXPECT_EQ(heard.last(), 100) << name;
        EXPECT_TRUE(std::is_sorted(heard.begin(), heard.end())) << name;
        EXPECT_TRUE(std::any_of(heard.begin(), heard.end(), [](int p) { return p > 40 && p < 95; }))
            << name << ": the sheet is reported while it is read";

        // Cancelled from the middle of the sheet, as "Cancelar" on the window's thread does.
        QList<int> beforeCancel;
        // The callback must cancel the very object it is given to, so it reaches that object
        // through a pointer, filled in once halfway exists and before any import runs.
        ImportProgress* self = nullptr;
        ImportProgress halfway{[&beforeCancel, &self](int percent) {
            beforeCancel << percent;
            if (percent >= 60)
                self->cancel();
        }};
        self = &halfway;
        EXPECT_THROW(SpreadsheetImporter{}.importFile(path, &halfway), ImportCancelled) << name;
        ASSERT_FALSE(beforeCancel.isEmpty());
        EXPECT_LT(beforeCancel.last(), 95) << name << ": the reading stopped where it was";
    }
}

// Every reader looks at the flag: a reading cancelled before it starts reads nothing.
TEST_F(ImportProgressFileTest, EveryFormatHonoursACancel) {
    // TULIPAX_SOURCE_DIR must name the source tree for the .xls fixture to be found.
    const QString fixtures =
        qEnvironmentVariable("TULIPAX_SOURCE_DIR") + "/tests/spreadsheet/fixtures/";
    const QString paths[] = {
        write("pequena.xlsx", zipOf(xlsxParts("<x:row><x:c><x:v>1</x:v></x:c></x:row>"))),
        write("pequena.ods", zipOf(odsParts("<table:table-row><table:table-cell "
                                            "office:value-type=\"float\" "
                                            "office:value=\"1\"/></table:table-row>"))),
        fixtures + "formulas.xls"};
    for (const QString& path : paths) {
        ImportProgress cancelled;
        cancelled.cancel();
        EXPECT_THROW(SpreadsheetImporter{}.importFile(path, &cancelled), ImportCancelled)
            << path.toStdString();
        // The same file read without a progress object succeeds, which shows the throw came from
        // the cancel flag and not from the file.
        EXPECT_NO_THROW(SpreadsheetImporter{}.importFile(path)) << path.toStdString();
    }
}

} // namespace
} // namespace tulipax
