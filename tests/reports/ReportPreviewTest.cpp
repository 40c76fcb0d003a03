/*
 * Exercises the preview window over a generated report: turning pages, saving as PDF through the
 * scripted file prompt and printing through an injected printer choice. The preview helper fills
 * exactly `pages` full pages, sizing them with the no-subtitle layout to match its content's empty
 * subtitle.
 */
#include "ReportFixture.h"

#include "reports/widgets/ReportPreview.h"

#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>

namespace tulipax::testing {
namespace {

using Kind = ScriptedDialogs::Kind;

class ReportPreviewTest : public ReportFixture {
protected:
    // A report of `pages` full pages.
    std::unique_ptr<ReportPreview> preview(int pages) {
        ReportContent content{QStringLiteral("Relatório de teste"),
                              {},
                              {{QStringLiteral("Nome"), 1.0}},
                              {},
                              QDate{2026, 3, 4}};
        // pages * rowsPerPage rows fill every page exactly, so 3 gives three pages with no partial
        // last page.
        for (int row = 0; row < pages * ReportLayout{false}.rowsPerPage(); ++row)
            content.rows.append({QStringLiteral("Linha %1").arg(row)});
        auto made = std::make_unique<ReportPreview>(ReportDocument{std::move(content)},
                                                    platform.dialogs, guard.runner());
        made->show();
        return made;
    }
};

TEST_F(ReportPreviewTest, OpensAtFullSizeOnTheFirstPageAndTurnsPages) {
    const auto window = preview(3);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Relatório de teste"));
    EXPECT_EQ(window->view()->pageCount(), 3);
    EXPECT_DOUBLE_EQ(window->view()->zoomFactor(), 1.0);
    // Steps act in order on one window; the first has no button and checks the opening state.
    // Previous is disabled only on page 1 and next only on the last page.
    const struct {
        QPushButton* button;
        const char* page;
        bool previous, next;
    } steps[]{
        {nullptr, "Página 1 de 3", false, true},
        {window->nextButton(), "Página 2 de 3", true, true},
        {window->nextButton(), "Página 3 de 3", true, false},
        {window->previousButton(), "Página 2 de 3", true, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.page);
        if (step.button)
            step.button->click();
        EXPECT_EQ(window->pageLabel()->text(), QString::fromUtf8(step.page));
        EXPECT_EQ(window->previousButton()->isEnabled(), step.previous);
        EXPECT_EQ(window->nextButton()->isEnabled(), step.next);
    }
}

// A saved PDF says where it went; a save that fails says so and leaves no file behind.
TEST_F(ReportPreviewTest, SavesAsPdfWhereTheUserChooses) {
    const auto window = preview(2);
    // The answer has no extension; the file is expected at notas.pdf.
    platform.dialogs.answerNextFileName(home.filePath(QStringLiteral("notas")));
    window->saveButton()->click();
    const QString saved = home.filePath(QStringLiteral("notas.pdf"));
    EXPECT_EQ(pdfPageCount(saved), 2);
    EXPECT_EQ(shown(Kind::Information),
              QStringList{QStringLiteral("PDF gravado em %1.").arg(saved)});
    EXPECT_EQ(platform.dialogs.shown()[0].directory,
              ReportPreview::pdfPathFor(QStringLiteral("Relatório.pdf")));
    platform.dialogs.clear();
    // An empty answer cancels quietly. The next save targets a missing folder and must fail with
    // one error and create no folder.
    platform.dialogs.answerNextFileName({}); // cancelled
    window->saveButton()->click();
    platform.dialogs.answerNextFileName(home.filePath(QStringLiteral("sem-pasta/x.pdf")));
    window->saveButton()->click();
    const QStringList errors = shown(Kind::Error);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Não foi possível salvar o relatório em PDF.")))
        << errors[0].toStdString();
    EXPECT_TRUE(shown(Kind::Information).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("sem-pasta"))));
    // Both prompts after the clear count as SaveFile dialogs, the cancelled one included.
    EXPECT_EQ(platform.dialogs.texts(Kind::SaveFile).size(), 2);
}

TEST_F(ReportPreviewTest, PrintsOnTheChosenPrinterOnly) {
    const auto window = preview(2);
    const QString output = home.filePath(QStringLiteral("impresso.pdf"));
    bool accept = false;
    // The choice turns the printer into a PDF file writer so printed pages can be counted; its
    // result stands for the user accepting or refusing the print dialog.
    window->setPrinterChoice([&](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(output);
        return accept;
    });
    window->printButton()->click();
    // A refused choice prints nothing.
    EXPECT_FALSE(QFileInfo::exists(output));
    accept = true;
    window->printButton()->click();
    EXPECT_EQ(pdfPageCount(output), 2);
    EXPECT_TRUE(platform.dialogs.shown().isEmpty());
}

} // namespace
} // namespace tulipax::testing
