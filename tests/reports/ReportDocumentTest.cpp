/*
 * Checks the printed page's geometry and that ReportDocument spreads rows over pages and writes
 * PDFs with that many pages. ReportLayout is built with or without a subtitle line, and its bands
 * are checked against each other rather than against fixed sizes. pageCount, firstRow and
 * rowsOnPage are then compared with a document built by contentWithRows. The PDF tests count pages
 * with the fixture's pdfPageCount.
 */
#include "ReportFixture.h"

#include "reports/ReportDefinition.h"
#include "reports/ReportDocument.h"

#include <QPageSize>

namespace tulipax::testing {
namespace {

// Two columns whose widths 0.3 and 0.7 sum to one, plus `rows` rows of a number and a name; row 2
// is "5511900000002" and "Nome 2".
ReportContent contentWithRows(int rows, const QString& subtitle = {}) {
    ReportContent content{QStringLiteral("Relatório"),
                          subtitle,
                          {{QStringLiteral("Telefone"), 0.3}, {QStringLiteral("Nome"), 0.7}},
                          {},
                          QDate{2026, 3, 4}};
    for (int row = 0; row < rows; ++row)
        content.rows.append(
            {QString::number(5511900000000 + row), QStringLiteral("Nome %1").arg(row)});
    return content;
}

TEST(ReportLayoutTest, A4PortraitWithEqualMarginsAndBandsThatFit) {
    const QPageLayout page = ReportLayout::pageLayout();
    EXPECT_EQ(page.pageSize().id(), QPageSize::A4);
    EXPECT_EQ(page.orientation(), QPageLayout::Portrait);
    // All four margins are equal at 6.35 mm.
    EXPECT_EQ(page.margins(QPageLayout::Millimeter), (QMarginsF{6.35, 6.35, 6.35, 6.35}));
    for (const bool subtitle : {false, true}) {
        SCOPED_TRACE(subtitle ? "with grade line" : "without");
        // true adds the subtitle line, which the last check shows makes the header taller.
        const ReportLayout layout{subtitle};
        EXPECT_GE(layout.rowsPerPage(), 30);
        // The last row of a full page ends above the footer.
        EXPECT_LE(layout.headerHeight() + layout.rowsPerPage() * layout.rowHeight(),
                  layout.footerTop());
        EXPECT_GT(layout.headerHeight() + (layout.rowsPerPage() + 1) * layout.rowHeight(),
                  layout.footerTop() - layout.rowHeight());
    }
    EXPECT_LT(ReportLayout{true}.headerHeight(), ReportLayout{true}.footerTop());
    EXPECT_GT(ReportLayout{true}.headerHeight(), ReportLayout{false}.headerHeight());
}

TEST(ReportLayoutTest, RowsFillPagesInOrderAndTheLastPageTakesTheRest) {
    const ReportLayout layout{false};
    const int perPage = layout.rowsPerPage();
    // Zero rows still make one page with nothing on it; the count steps from 1 to 2 pages only at
    // perPage + 1 rows.
    const struct {
        const char* name;
        int rows;
        int pages;
        int onLastPage;
    } cases[]{
        {"no rows", 0, 1, 0},
        {"one row", 1, 1, 1},
        {"one full page", perPage, 1, perPage},
        {"one more", perPage + 1, 2, 1},
        {"three full pages", 3 * perPage, 3, perPage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(layout.pageCount(c.rows), c.pages);
        EXPECT_EQ(layout.rowsOnPage(c.pages - 1, c.rows), c.onLastPage);
        EXPECT_EQ(layout.firstRow(c.pages - 1), (c.pages - 1) * perPage);
        // The page past the last one holds zero rows, not a negative count.
        EXPECT_EQ(layout.rowsOnPage(c.pages, c.rows), 0);
        // Content without a subtitle is expected to paginate like ReportLayout{false}.
        EXPECT_EQ(ReportDocument{contentWithRows(c.rows)}.pageCount(), c.pages);
    }
    // The footer text for page 2 of 5.
    EXPECT_EQ(ReportDocument::pageText(2, 5), QStringLiteral("Página 2 de 5"));
}

class ReportPdfTest : public ReportFixture {};

TEST_F(ReportPdfTest, WritesEveryPageAndNamesAFileItCannotWrite) {
    // The content below has a subtitle, so the subtitle layout applies; 2 * perPage + 1 rows take
    // three pages, the last holding one row.
    const int perPage = ReportLayout{true}.rowsPerPage();
    for (const int rows : {1, 2 * perPage + 1}) {
        SCOPED_TRACE(rows);
        const QString path = home.filePath(QStringLiteral("relatorio-%1.pdf").arg(rows));
        const ReportDocument document{contentWithRows(rows, QStringLiteral("TODOS"))};
        document.writePdf(path);
        EXPECT_EQ(pdfPageCount(path), document.pageCount());
    }
    // The folder sem-pasta does not exist, so writePdf is expected to throw a ReportError whose
    // message names the path.
    const QString missing = home.filePath(QStringLiteral("sem-pasta/Report.pdf"));
    try {
        ReportDocument{contentWithRows(1)}.writePdf(missing);
        FAIL() << "no error for a folder that does not exist";
    } catch (const ReportError& error) {
        EXPECT_TRUE(error.message().contains(missing)) << error.message().toStdString();
    }
}

// The pictures of both reports, for a look at the layout (kept when TULIPAX_REPORT_PDF_DIR
// names a folder).
TEST_F(ReportPdfTest, BothReportsFromStoredRows) {
    // 45 requests and ratings, six per hour from 08:00 on the 4th; index 13 gives 8 + 13 / 6 = 10
    // and 13 % 6 * 10 = 10, so "10:10". Grades cycle through gradeChoices entries 1 to 3.
    for (int index = 0; index < 45; ++index) {
        const QString id = QStringLiteral("55119111%1@c.us").arg(10000 + index);
        const QString when = QStringLiteral("04/03/2026 %1:%2")
                                 .arg(8 + index / 6, 2, 10, QLatin1Char('0'))
                                 .arg(index % 6 * 10, 2, 10, QLatin1Char('0'));
        request(
            QStringLiteral("Cliente número %1 com um nome bem comprido para a coluna").arg(index),
            id, when);
        rating(QStringLiteral("Cliente %1").arg(index), id, when,
               ReportData::gradeChoices().at(1 + index % 3));
    }
    // When TULIPAX_REPORT_PDF_DIR is set the PDFs go there and are kept; otherwise they go to the
    // temporary home.
    const QString folder = qEnvironmentVariable("TULIPAX_REPORT_PDF_DIR", home.path());
    const QDate today{2026, 3, 4};
    const struct {
        const char* file;
        const ReportDefinition& definition;
        ResultSet rows;
        QString subtitle;
    } reports[]{
        {"atendimentos.pdf",
         ReportDefinition::atendimentos(),
         data->atendimentos(today, today),
         {}},
        {"notas.pdf", ReportDefinition::notas(),
         data->notas(today, today.addDays(1), ReportData::kAllGrades), ReportData::kAllGrades},
    };
    for (const auto& report : reports) {
        SCOPED_TRACE(report.file);
        ASSERT_EQ(report.rows.count(), 45);
        // Content is built from the stored rows with the definition's title for today to today and
        // the given subtitle.
        const ReportDocument document{report.definition.content(
            report.rows, report.definition.title(today, today), report.subtitle, today)};
        EXPECT_EQ(document.content().rows.first().first(), QStringLiteral("5511911110000"));
        const QString path = QDir{folder}.filePath(QString::fromUtf8(report.file));
        document.writePdf(path);
        // 45 rows with long names are expected to fill exactly two pages.
        EXPECT_EQ(pdfPageCount(path), 2);
    }
}

} // namespace
} // namespace tulipax::testing
