/*
 * Drives the two report dialogs as a user would, over the fixture's scripted message boxes, fake
 * desktop and virtual clock, and checks what each button produces. The open helper builds a dialog
 * on the fixture's services and swaps its modal preview for a runner that copies the rendered
 * title, subtitle and rows into previews. A click on view can therefore be asserted without a
 * window loop. Exports are checked through the URLs the fake desktop was asked to open and by
 * reading the written workbook back with SpreadsheetImporter. Errors and notices are read from the
 * scripted dialogs by kind.
 */
#include "ReportFixture.h"

#include "spreadsheet/SpreadsheetImporter.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>

#include <optional>

namespace tulipax::testing {
namespace {

using Kind = ScriptedDialogs::Kind;

// The information text both dialogs are expected to show when their query finds no rows, for view
// and export alike.
const QString kNoRows =
    QStringLiteral("Sua busca não encontrou resultados para o período selecionado");

// What a preview showed: the report as it would print.
struct Seen {
    QString title;
    QString subtitle;
    QList<QStringList> rows;
};

class ReportDialogTest : public ReportFixture {
protected:
    // Records the previews instead of running them modally.
    template <typename Dialog> std::unique_ptr<Dialog> open(QString folder = {}) {
        ReportServices given = services();
        if (!folder.isEmpty())
            given.exportFolder = folder;
        // The services are moved into the dialog; given is not used afterwards.
        auto dialog = std::make_unique<Dialog>(std::move(given));
        dialog->setPreviewRunner([this](ReportPreview& preview) {
            const ReportContent& content = preview.document().content();
            previews.append({content.title, content.subtitle, content.rows});
        });
        // Shown here because the dialogs propose their period when shown, as the first test
        // checks.
        dialog->show();
        return dialog;
    }
    // Two requests on the 4th and two ratings, one on the 4th and one on the 5th. The ratings
    // dialog's today-to-tomorrow period therefore sees both ratings, while the period dialog sees
    // only the requests.
    void fillDay() {
        request(QStringLiteral("Ana"), QStringLiteral("5511911110001@c.us"),
                QStringLiteral("04/03/2026 09:30"));
        request(QStringLiteral("Bia"), QStringLiteral("5511911110002@c.us"),
                QStringLiteral("04/03/2026 17:10"));
        rating(QStringLiteral("Ana"), QStringLiteral("5511911110001@c.us"),
               QStringLiteral("04/03/2026 10:00"), QStringLiteral("ÓTIMO"));
        rating(QStringLiteral("Bia"), QStringLiteral("5511911110002@c.us"),
               QStringLiteral("05/03/2026 11:00"), QStringLiteral("RUIM"));
    }

    // Appended by the recording runner in click order; tests clear it between cases.
    QList<Seen> previews;
};

TEST_F(ReportDialogTest, ProposesItsPeriodEachTimeItIsShown) {
    const auto period = open<PeriodReportDialog>();
    const auto ratings = open<RatingsReportDialog>();
    EXPECT_EQ(period->windowTitle(), QStringLiteral("Relatório de atendimentos por período"));
    EXPECT_EQ(ratings->windowTitle(), QStringLiteral("Relatório de notas de atendimento"));
    const QDate today{2026, 3, 4};
    // The clock moves to 23:30 of the same day after the first show, and both dates are then set
    // to 2020. The second show must replace those stale dates with today's proposal.
    platform.clock.setNow(QDateTime{today, QTime{23, 30}});
    for (ReportDialog* dialog :
         {static_cast<ReportDialog*>(period.get()), static_cast<ReportDialog*>(ratings.get())}) {
        dialog->fromDate()->setDate(QDate{2020, 1, 1});
        dialog->toDate()->setDate(QDate{2020, 1, 2});
        dialog->hide();
        dialog->show();
    }
    EXPECT_EQ(period->fromDate()->date(), today);
    EXPECT_EQ(period->toDate()->date(), today);
    EXPECT_EQ(ratings->fromDate()->date(), today);
    // The ratings dialog proposes today to tomorrow; the period dialog proposes today to today.
    EXPECT_EQ(ratings->toDate()->date(), today.addDays(1));
    QStringList grades;
    for (int index = 0; index < ratings->gradeBox()->count(); ++index)
        grades.append(ratings->gradeBox()->itemText(index));
    EXPECT_EQ(grades, (QStringList{QStringLiteral("TODOS"), QStringLiteral("ÓTIMO"),
                                   QStringLiteral("REGULAR"), QStringLiteral("RUIM")}));
    EXPECT_EQ(ratings->gradeBox()->currentText(), QStringLiteral("TODOS"));
}

TEST_F(ReportDialogTest, AnEmptyPeriodStopsBothActionsWithTheMessage) {
    const auto period = open<PeriodReportDialog>();
    const auto ratings = open<RatingsReportDialog>();
    for (ReportDialog* dialog :
         {static_cast<ReportDialog*>(period.get()), static_cast<ReportDialog*>(ratings.get())}) {
        dialog->viewButton()->click();
        dialog->exportButton()->click();
    }
    // The fixture empties both tables, so each of the four clicks (view and export on each dialog)
    // yields the same information message. No preview is recorded, no file is opened and the
    // export folder stays empty.
    EXPECT_EQ(platform.dialogs.texts(), (QStringList{kNoRows, kNoRows, kNoRows, kNoRows}));
    EXPECT_EQ(shown(Kind::Information).size(), 4);
    EXPECT_TRUE(previews.isEmpty());
    EXPECT_TRUE(platform.desktop.opened.isEmpty());
    EXPECT_TRUE(QDir{exportFolder()}.isEmpty());
}

TEST_F(ReportDialogTest, PeriodPreviewShowsTodaysRequestsUnderItsTitle) {
    fillDay();
    const auto dialog = open<PeriodReportDialog>();
    dialog->viewButton()->click();
    ASSERT_EQ(previews.size(), 1);
    EXPECT_EQ(
        previews[0].title,
        QStringLiteral("Relatório de atendimentos por período. De 04/03/2026 até 04/03/2026"));
    // The requests report has no subtitle; only the ratings report prints its grade there.
    EXPECT_EQ(previews[0].subtitle, QString{});
    // Rows come in stored order as TelAbr, Nome and Data, the date with seconds added.
    EXPECT_EQ(previews[0].rows,
              (QList<QStringList>{{QStringLiteral("5511911110001"), QStringLiteral("Ana"),
                                   QStringLiteral("04/03/2026 09:30:00")},
                                  {QStringLiteral("5511911110002"), QStringLiteral("Bia"),
                                   QStringLiteral("04/03/2026 17:10:00")}}));
    // A preview that succeeds shows no message box.
    EXPECT_TRUE(platform.dialogs.shown().isEmpty());
}

TEST_F(ReportDialogTest, RatingsPreviewPrintsTheChosenGrade) {
    fillDay();
    const struct {
        const char* grade;
        QStringList names;
        QStringList grades;
    } cases[]{
        {"TODOS",
         {QStringLiteral("Ana"), QStringLiteral("Bia")},
         {QStringLiteral("ÓTIMO"), QStringLiteral("RUIM")}},
        {"RUIM", {QStringLiteral("Bia")}, {QStringLiteral("RUIM")}},
    };
    // One dialog serves both cases; previews is cleared so each click is checked alone.
    const auto dialog = open<RatingsReportDialog>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grade);
        previews.clear();
        // The chosen combo text becomes both the query's filter and the preview's subtitle.
        dialog->gradeBox()->setCurrentText(QString::fromUtf8(c.grade));
        dialog->viewButton()->click();
        ASSERT_EQ(previews.size(), 1);
        // The title carries the proposed period 04 to 05, which is why Bia's rating on the 5th
        // appears.
        EXPECT_EQ(previews[0].title,
                  QStringLiteral("Relatório de notas por período. De 04/03/2026 até 05/03/2026"));
        EXPECT_EQ(previews[0].subtitle, QString::fromUtf8(c.grade));
        QStringList names, grades;
        for (const QStringList& row : previews[0].rows) {
            names.append(row.at(1));
            grades.append(row.at(3));
        }
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(grades, c.grades);
    }
}

TEST_F(ReportDialogTest, ExportWritesNamesThenRowsAsTextAndOpensTheWorkbook) {
    fillDay();
    const auto period = open<PeriodReportDialog>();
    const auto ratings = open<RatingsReportDialog>();
    // Set before export, so the ratings workbook holds only Bia's row.
    ratings->gradeBox()->setCurrentText(QStringLiteral("RUIM"));
    const struct {
        const char* name;
        ReportDialog* dialog;
        QStringList header;
        QStringList first;
    } cases[]{
        {"period",
         period.get(),
         {QStringLiteral("TelAbr"), QStringLiteral("Nome"), QStringLiteral("Data")},
         {QStringLiteral("5511911110001"), QStringLiteral("Ana"),
          QStringLiteral("04/03/2026 09:30:00")}},
        {"ratings",
         ratings.get(),
         {QStringLiteral("TelAbr"), QStringLiteral("NomeCliente"), QStringLiteral("DataNota"),
          QStringLiteral("Nota")},
         {QStringLiteral("5511911110002"), QStringLiteral("Bia"),
          QStringLiteral("05/03/2026 11:00:00"), QStringLiteral("RUIM")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform.desktop.opened.clear();
        c.dialog->exportButton()->click();
        ASSERT_EQ(platform.desktop.opened.size(), 1);
        // The workbook's name is not known to the test, so it is found through the URL the desktop
        // was asked to open.
        const QString path = platform.desktop.opened[0].toLocalFile();
        // The workbook lands directly in the export folder given to the dialog.
        EXPECT_EQ(QFileInfo{path}.absolutePath(), QFileInfo{exportFolder()}.absoluteFilePath());
        const SpreadsheetGrid grid = SpreadsheetImporter{}.importFile(path);
        QStringList header, first;
        // Row 0 holds the field names and row 1 the first data row, all as text, including the
        // formatted date.
        for (int column = 0; column < c.header.size(); ++column) {
            header.append(grid.cell(0, column));
            first.append(grid.cell(1, column));
        }
        EXPECT_EQ(header, c.header);
        EXPECT_EQ(first, c.first);
        // The cell just past the last field is empty, so no extra column was written.
        EXPECT_EQ(grid.cell(0, int(c.header.size())), QString{});
    }
    EXPECT_TRUE(platform.dialogs.shown().isEmpty());
}

// The PDF a preview saves is proposed under the report's name and period, in the documents
// folder, and never as a name that makes folders of the dates.
TEST_F(ReportDialogTest, ThePdfIsProposedUnderTheReportsNameAndPeriod) {
    fillDay();
    const auto period = open<PeriodReportDialog>();
    const auto ratings = open<RatingsReportDialog>();
    const struct {
        ReportDialog* dialog;
        QDate from, to;
        const char* name;
    } cases[]{
        {period.get(), {2026, 3, 1}, {2026, 3, 13}, "Atendimentos 01-03-2026 a 13-03-2026.pdf"},
        {ratings.get(),
         {2026, 3, 4},
         {2026, 3, 5},
         "Notas de atendimento 04-03-2026 a 05-03-2026.pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only this case's save prompt is to be counted.
        platform.dialogs.clear();
        c.dialog->fromDate()->setDate(c.from);
        c.dialog->toDate()->setDate(c.to);
        // Replaces the recording runner: it answers the coming file prompt with an empty name,
        // which cancels the save, and clicks save so the prompt's proposed path can be checked.
        c.dialog->setPreviewRunner([this](ReportPreview& preview) {
            platform.dialogs.answerNextFileName({});
            preview.saveButton()->click();
        });
        c.dialog->viewButton()->click();
        ASSERT_EQ(platform.dialogs.shown().size(), 1);
        // The expected name writes dates with dashes, as 01-03-2026, so no slash can split it into
        // folders.
        EXPECT_EQ(platform.dialogs.shown()[0].directory,
                  ReportPreview::pdfPathFor(QString::fromUtf8(c.name)));
    }
}

// A workbook that nothing opens is an export done: the user learns where it is, and no box
// claims a failure. A workbook that cannot be written is a failure, and nothing is left.
TEST_F(ReportDialogTest, AnUnopenedWorkbookIsNamedAndOnlyAFailedWriteFails) {
    fillDay();
    // The fake desktop still records the URL but reports that nothing opened it.
    platform.desktop.openSucceeds = false;
    const auto dialog = open<PeriodReportDialog>();
    dialog->exportButton()->click();
    ASSERT_EQ(platform.desktop.opened.size(), 1);
    const QString path = platform.desktop.opened[0].toLocalFile();
    // The workbook stays on disk; the user gets its path in one information box and sees no error.
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(shown(Kind::Error).isEmpty());
    EXPECT_EQ(shown(Kind::Information),
              QStringList{QStringLiteral("Planilha gravada em %1. Nenhum aplicativo para abri-la "
                                         "foi encontrado.")
                              .arg(path)});

    platform.dialogs.clear();
    // A plain file named arquivo makes the export folder arquivo/sub a folder under a file, which
    // cannot be created.
    QFile blocker{home.filePath(QStringLiteral("arquivo"))};
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    const auto blocked = open<PeriodReportDialog>(blocker.fileName() + QStringLiteral("/sub"));
    blocked->exportButton()->click();
    const QStringList errors = shown(Kind::Error);
    // Exactly one error is expected, starting with the export failure and saying nothing was
    // changed, with no information box beside it.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Não foi possível exportar o relatório.")))
        << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains(QStringLiteral("Nenhuma alteração foi feita")));
    EXPECT_TRUE(shown(Kind::Information).isEmpty());
}

TEST_F(ReportDialogTest, FailuresBecomeOneMessageAndTheDialogStays) {
    fillDay();
    const auto dialog = open<PeriodReportDialog>();
    // Without the requests table, both the view query and the export query fail.
    sql(QStringLiteral("drop table tab_solicitacaoAtendimentoChat"));
    dialog->viewButton()->click();
    dialog->exportButton()->click();
    const QStringList errors = shown(Kind::Error);
    // Each failure becomes one error box, view first and export second. No preview or opened file
    // follows, and the dialog stays visible for another try.
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Não foi possível gerar o relatório.")))
        << errors[0].toStdString();
    EXPECT_TRUE(errors[1].startsWith(QStringLiteral("Não foi possível exportar o relatório.")))
        << errors[1].toStdString();
    EXPECT_TRUE(previews.isEmpty());
    EXPECT_TRUE(platform.desktop.opened.isEmpty());
    EXPECT_TRUE(dialog->isVisible());
}

} // namespace
} // namespace tulipax::testing
