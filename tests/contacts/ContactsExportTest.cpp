/*
 * Tests ContactsExport, which writes a list of engine lines or a grid to a workbook in a given
 * folder and hands the file to the desktop to open. exportList reports whether the file opened and
 * where it was written. The fixture builds the exporter over a FakeDesktop, which records every
 * file it is asked to open, and a VirtualClock set beforehand. readCells and numberFormatOf then
 * read the workbook back. Group lines become a code column and a name column, member ids become a
 * number column, and a folder that cannot be written makes both exports throw before anything is
 * opened.
 */
#include "contacts/ContactsExport.h"

#include "platform/testing/FakeDesktop.h"
#include "platform/testing/VirtualClock.h"
#include "spreadsheet/SpreadsheetError.h"
#include "support/WorkbookCells.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tulipax {
namespace {

// out is initialised from dir, desktop and clock, so it must stay declared after them.
class ContactsExportTest : public ::testing::Test {
protected:
    ContactsExportTest() { clock.setNow(QDateTime{QDate{2024, 5, 6}, QTime{10, 0}}); }

    // Gives an empty string when nothing was opened, so a test fails on the file's contents
    // instead of on taking the last item of an empty list.
    QString openedPath() const {
        return desktop.opened.isEmpty() ? QString{} : desktop.opened.last().toLocalFile();
    }

    QTemporaryDir dir;
    FakeDesktop desktop;
    VirtualClock clock;
    ContactsExport out{desktop, clock, dir.path()};
};

// Each line splits at its first "@". The code is the part before it, and the name is what follows
// the id with trailing spaces dropped and cut to 100 characters, so the 120-character name keeps
// 100. A line without "@" gives an empty row, and an id with nothing after it gives an empty name.
// The title goes in A1 and "Nome do grupo" in B1.
TEST_F(ContactsExportTest, GroupLinesSplitIntoCodeAndName) {
    const QString longName = QString{120, u'x'};
    const QStringList lines{
        QStringLiteral("120363000000000001@g.us Clientes VIP"),
        QStringLiteral("120363000000000002@g.us Fornecedores   "),
        QStringLiteral("120363000000000003@g.us ") + longName,
        QStringLiteral("sem arroba"),
        QStringLiteral("120363000000000004@g.us"),
    };
    ASSERT_TRUE(out.exportList(lines, QStringLiteral("Grupos")).opened);
    const QString path = openedPath();
    EXPECT_TRUE(QFileInfo{path}.fileName().startsWith(QStringLiteral("Grupos ")));
    EXPECT_EQ(testing::readCells(path),
              (QList<QStringList>{{"Grupos", "Nome do grupo"},
                                  {"120363000000000001", "Clientes VIP"},
                                  {"120363000000000002", "Fornecedores"},
                                  {"120363000000000003", longName.left(100)},
                                  {"", ""}, // nothing before an "@" it does not have
                                  {"120363000000000004", ""}}));
    // The "@" number format makes these cells text, so long digit codes are kept as written rather
    // than turned into numbers.
    for (const char* cell : {"A1", "A2", "A6"})
        EXPECT_EQ(testing::numberFormatOf(path, QString::fromLatin1(cell)), QStringLiteral("@"))
            << cell;
}

// Member ids carry no name, so only the digits before "@" are written and column B stays empty,
// even in the title row.
TEST_F(ContactsExportTest, MemberIdsGiveTheNumberOnly) {
    ASSERT_TRUE(
        out.exportList({QStringLiteral("5511988881111@c.us"), QStringLiteral("5521977772222@c.us")},
                       QStringLiteral("Telefones"))
            .opened);
    EXPECT_EQ(
        testing::readCells(openedPath()),
        (QList<QStringList>{{"Telefones", ""}, {"5511988881111", ""}, {"5521977772222", ""}}));
}

// A failed open is not an error. written.opened is false, yet the desktop recorded one attempt,
// written.path names that same file, and the file holds the rows.
TEST_F(ContactsExportTest, UnopenedListIsReportedAndKept) {
    desktop.openSucceeds = false;
    const ContactsExport::Written written =
        out.exportList({QStringLiteral("5511988881111@c.us")}, QStringLiteral("Telefones"));
    EXPECT_FALSE(written.opened);
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(written.path, openedPath());
    EXPECT_EQ(testing::readCells(written.path),
              (QList<QStringList>{{"Telefones", ""}, {"5511988881111", ""}}));
}

// The folder under /proc cannot be created, so both exportList and exportGrid throw
// SpreadsheetError, and no file ever reaches the desktop.
TEST_F(ContactsExportTest, UnwritableFolderThrows) {
    const ContactsExport blocked{desktop, clock, QStringLiteral("/proc/tulipax-nao-existe")};
    EXPECT_THROW(blocked.exportList({QStringLiteral("1@c.us")}, QStringLiteral("Telefones")),
                 SpreadsheetError);
    EXPECT_THROW(blocked.exportGrid(SpreadsheetGrid{1, 1}, QStringLiteral("Conversas")),
                 SpreadsheetError);
    EXPECT_TRUE(desktop.opened.isEmpty());
}

} // namespace
} // namespace tulipax
