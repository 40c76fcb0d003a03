/*
 * Tests SpreadsheetExporter, which writes a SpreadsheetGrid to a timestamped .xlsx in its folder
 * and asks the desktop to open it. FakeDesktop records openings or refuses them, and VirtualClock
 * fixes the time used in the file name. Each workbook is read back with SpreadsheetImporter to
 * show the text survives, and numberFormatOf shows which cells got the text format "@". The
 * failure cases expect SpreadsheetError and a folder left without partial files.
 */
#include "spreadsheet/SpreadsheetExporter.h"

#include "WorkbookFiles.h"
#include "platform/testing/FakeDesktop.h"
#include "platform/testing/VirtualClock.h"
#include "spreadsheet/SpreadsheetError.h"
#include "spreadsheet/SpreadsheetImporter.h"
#include "support/WorkbookCells.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tulipax {
namespace {

class SpreadsheetExporterTest : public ::testing::Test {
protected:
    // The clock is fixed at 2024-01-31 14:05:09, which the file names spell as "2024-01-31
    // 14-05-09".
    SpreadsheetExporterTest() { m_clock.setNow(QDateTime{QDate{2024, 1, 31}, QTime{14, 5, 9}}); }

    // Digit strings (an 18-digit id, a phone number, "00123" with its leading zeros) and a name
    // holding an emoji and XML special characters, all of which must read back as the same text.
    static SpreadsheetGrid groupList() {
        SpreadsheetGrid grid{3, 2};
        grid.setCell(0, 0, QStringLiteral("Grupos"));
        grid.setCell(0, 1, QStringLiteral("Nome do grupo"));
        grid.setCell(1, 0, QStringLiteral("120363041234567890"));
        grid.setCell(1, 1, QStringLiteral("Clientes VIP 😀 & <amigos>"));
        grid.setCell(2, 0, QStringLiteral("5511999999999"));
        grid.setCell(2, 1, QStringLiteral("00123"));
        return grid;
    }

    QTemporaryDir m_dir;
    FakeDesktop m_desktop;
    VirtualClock m_clock;
    // Declared after the folder, desktop and clock, so these exist by the time the exporter is
    // built from them.
    SpreadsheetExporter m_exporter{m_desktop, m_clock, m_dir.path()};
};

TEST_F(SpreadsheetExporterTest, WritesTextThatReadsBackUnchangedAndOpensIt) {
    const ExportedWorkbook written =
        m_exporter.exportAndOpen(groupList(), {QStringLiteral("Grupos"), {0}, false, true});
    const QString& path = written.path;
    EXPECT_TRUE(written.opened);
    EXPECT_EQ(QFileInfo{path}.fileName(), QStringLiteral("Grupos 2024-01-31 14-05-09.xlsx"));
    ASSERT_EQ(m_desktop.opened.size(), 1);
    EXPECT_EQ(m_desktop.opened[0], QUrl::fromLocalFile(path));

    SpreadsheetGrid expected = groupList();
    // The importer adds ten empty columns after the last used one, so the two written columns read
    // back as 2 + 10 = 12.
    expected.resize(3, 12);
    EXPECT_EQ(SpreadsheetImporter{}.importFile(path), expected);
    // Column A carries the text format "@"; column B does not.
    EXPECT_EQ(testing::numberFormatOf(path, "A2"), QStringLiteral("@"));
    EXPECT_EQ(testing::numberFormatOf(path, "A1"), QStringLiteral("@"));
    EXPECT_NE(testing::numberFormatOf(path, "B3"), QStringLiteral("@"));
}

TEST_F(SpreadsheetExporterTest, EveryExportGetsItsOwnFileAndTitlesStayInTheFolder) {
    const QString first =
        m_exporter.exportAndOpen(groupList(), {QStringLiteral("../../Telefones"), {}, true, false})
            .path;
    // Both exports fall in the same virtual second, so the second one gets " (2)" rather than
    // replacing the first. The "../../" in the title is dropped, and both files land in the export
    // folder.
    const QString second =
        m_exporter.exportAndOpen(groupList(), {QStringLiteral("../../Telefones"), {}, true, false})
            .path;
    EXPECT_EQ(QFileInfo{first}.fileName(), QStringLiteral("Telefones 2024-01-31 14-05-09.xlsx"));
    EXPECT_EQ(QFileInfo{second}.fileName(),
              QStringLiteral("Telefones 2024-01-31 14-05-09 (2).xlsx"));
    EXPECT_EQ(QFileInfo{first}.absolutePath(), QDir{m_dir.path()}.absolutePath());
    EXPECT_EQ(testing::numberFormatOf(second, "B3"), QStringLiteral("@"));
}

// A workbook that nothing opens is still written: the export is done and the message says
// where the file is, never that it failed.
TEST_F(SpreadsheetExporterTest, NoApplicationToOpenItStillLeavesTheWorkbookAndNamesIt) {
    m_desktop.openSucceeds = false;
    const ExportedWorkbook written = m_exporter.exportAndOpen(groupList(), {});
    const QString path = m_dir.filePath(QStringLiteral("Planilha 2024-01-31 14-05-09.xlsx"));
    EXPECT_EQ(written.path, path);
    EXPECT_FALSE(written.opened);
    EXPECT_EQ(SpreadsheetImporter{}.importFile(path).cell(1, 0),
              QStringLiteral("120363041234567890"));
    EXPECT_EQ(SpreadsheetExporter::unopenedMessage(path),
              QStringLiteral("Planilha gravada em %1. Nenhum aplicativo para abri-la foi "
                             "encontrado.")
                  .arg(path));
}

// The workbook is put in place only when complete; a write that fails leaves the folder as
// it found it, without a half-written file.
TEST_F(SpreadsheetExporterTest, AFailedWriteLeavesNothingBehind) {
    const QString taken = m_dir.filePath(QStringLiteral("ocupado.xlsx"));
    // A folder with an entry inside stands where the workbook should go, so the final write cannot
    // put the file in its place.
    ASSERT_TRUE(QDir{}.mkpath(taken + QStringLiteral("/dentro")));
    EXPECT_THROW(SpreadsheetExporter::writeWorkbook(taken, groupList(), {}), SpreadsheetError);
    EXPECT_TRUE(QFileInfo{taken + QStringLiteral("/dentro")}.isDir());
    EXPECT_EQ(QDir{m_dir.path()}.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("ocupado.xlsx")});
}

TEST_F(SpreadsheetExporterTest, AnUnwritableFolderIsAnError) {
    const QString blocker = m_dir.filePath(QStringLiteral("arquivo"));
    testing::writeFile(blocker, "x");
    // The export folder lies under a regular file, so it cannot be created, and nothing reaches
    // the desktop.
    const SpreadsheetExporter exporter{m_desktop, m_clock, blocker + QStringLiteral("/sub")};
    EXPECT_THROW(exporter.exportAndOpen(groupList(), {}), SpreadsheetError);
    EXPECT_TRUE(m_desktop.opened.isEmpty());
}

} // namespace
} // namespace tulipax
