/*
 * Builds the period dialog shared by both reports, and its two subclasses. Each time the dialog is
 * shown, showEvent lets the subclass propose dates. Visualizar and Exportar both run inside the
 * ActionRunner, ask the subclass's query for rows and stop with a message when there are none.
 * Visualizar builds a ReportDocument from the definition and hands a ReportPreview to the preview
 * runner, while Exportar writes the rows to a workbook through SpreadsheetExporter. The subclasses
 * supply only the proposed dates, the query and, for ratings, the grade and the subtitle.
 */
#include "reports/widgets/ReportDialog.h"

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "reports/ReportData.h"
#include "reports/ReportDefinition.h"
#include "spreadsheet/SpreadsheetExporter.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tulipax {
namespace {

// Shown by rowsOrMessage when the query returns no rows, for either action.
const QString kNoRows =
    QStringLiteral("Sua busca não encontrou resultados para o período selecionado");

// Parented to the dialog, which owns it. The display format matches the dates in the title.
QDateEdit* datePicker(QWidget* parent) {
    auto* picker = new QDateEdit{parent};
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    picker->setMinimumWidth(130);
    return picker;
}

} // namespace

ReportDialog::ReportDialog(ReportServices services, const ReportDefinition& definition,
                           QWidget* parent)
    : QDialog{parent}
    , m_services{std::move(services)}
    , m_definition{definition}
    , m_runPreview{&ReportDialog::runMaximised}
    , m_fields{new QGridLayout}
    , m_from{datePicker(this)}
    , m_to{datePicker(this)}
    , m_view{new QPushButton{QStringLiteral("Visualizar"), this}}
    , m_export{new QPushButton{QStringLiteral("Exportar"), this}}
    , m_close{new QPushButton{QStringLiteral("Fechar"), this}} {
    setWindowTitle(QString::fromUtf8(definition.caption));
    setModal(true);
    auto* layout = new QVBoxLayout{this};
    layout->setContentsMargins(18, 16, 18, 16);
    layout->setSpacing(14);
    // Row 0 holds the dates. RatingsReportDialog adds its grade at row 1.
    m_fields->addWidget(new QLabel{QStringLiteral("De:"), this}, 0, 0);
    m_fields->addWidget(m_from, 0, 1);
    m_fields->addWidget(new QLabel{QStringLiteral("Até:"), this}, 0, 2);
    m_fields->addWidget(m_to, 0, 3);
    // Stretch in the empty fifth column keeps the pickers at their width and pushes spare space to
    // the right.
    m_fields->setColumnStretch(4, 1);
    // Adding the grid to the dialog's layout gives it an owner. Until this point it has none.
    layout->addLayout(m_fields);
    auto* buttons = new QHBoxLayout;
    // The stretch before the buttons aligns them to the right.
    buttons->addStretch(1);
    for (QPushButton* button : {m_view, m_export, m_close})
        buttons->addWidget(button);
    layout->addLayout(buttons);
    connect(m_view, &QPushButton::clicked, this, &ReportDialog::visualizar);
    connect(m_export, &QPushButton::clicked, this, &ReportDialog::exportar);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
}

void ReportDialog::runMaximised(ReportPreview& preview) {
    // Adds the maximised flag to the present state, so other state flags stay. exec blocks until
    // the preview closes.
    preview.setWindowState(preview.windowState() | Qt::WindowMaximized);
    preview.exec();
}

void ReportDialog::setPreviewRunner(PreviewRunner runner) {
    m_runPreview = std::move(runner);
}

void ReportDialog::showEvent(QShowEvent* event) {
    // Proposed before the base showEvent and on every show, so reopening the dialog replaces dates
    // chosen earlier.
    proposePeriod();
    QDialog::showEvent(event);
}

std::optional<ResultSet> ReportDialog::rowsOrMessage() const {
    // Whatever query() throws reaches the ActionRunner that wraps both callers of this method.
    ResultSet rows = query();
    if (!rows.isEmpty())
        return rows;
    m_services.dialogs.information(kNoRows);
    return std::nullopt;
}

void ReportDialog::visualizar() {
    std::optional<ResultSet> rows;
    // Stops when run reports failure, and also when rowsOrMessage returned normally but with no
    // rows.
    if (!m_services.run(QStringLiteral("gerar o relatório"), [&] { rows = rowsOrMessage(); }) ||
        !rows)
        return;
    // The dates are read again here, after the query, for the title and the PDF name.
    const QString title = m_definition.title(m_from->date(), m_to->date());
    // The print date comes from the same clock that proposePeriod uses.
    ReportPreview preview{ReportDocument{m_definition.content(*rows, title, subtitle(),
                                                              m_services.clock.now().date())},
                          m_services.dialogs, m_services.run, this};
    preview.setPdfName(m_definition.pdfFileName(m_from->date(), m_to->date()));
    // preview lives in this stack frame, so the runner must be done with it before returning.
    // runMaximised is, because exec is modal.
    m_runPreview(preview);
}

void ReportDialog::exportar() {
    m_services.run(QStringLiteral("exportar o relatório"), [this] {
        const std::optional<ResultSet> rows = rowsOrMessage();
        if (!rows)
            return;
        ExportOptions options;
        options.title = QString::fromUtf8(m_definition.exportTitle);
        // Asks for each field as text and for fitted column widths, through the exporter's
        // options.
        options.allText = true;
        options.autoFitColumns = true;
        const ExportedWorkbook written =
            SpreadsheetExporter{m_services.desktop, m_services.clock, m_services.exportFolder}
                .exportAndOpen(exportGrid(*rows), options);
        // When the workbook was written but not opened, the user is told where it is.
        if (!written.opened)
            m_services.dialogs.information(SpreadsheetExporter::unopenedMessage(written.path));
    });
}

// ---- the two reports --------------------------------------------------------------------

PeriodReportDialog::PeriodReportDialog(ReportServices services, QWidget* parent)
    : ReportDialog{std::move(services), ReportDefinition::atendimentos(), parent} {}

void PeriodReportDialog::proposePeriod() {
    // Both ends are today's date, which the query reads as the whole of today.
    const QDate today = services().clock.now().date();
    fromDate()->setDate(today);
    toDate()->setDate(today);
}

ResultSet PeriodReportDialog::query() const {
    return services().data.atendimentos(fromDate()->date(), toDate()->date());
}

RatingsReportDialog::RatingsReportDialog(ReportServices services, QWidget* parent)
    : ReportDialog{std::move(services), ReportDefinition::notas(), parent}
    , m_grade{new QComboBox{this}} {
    m_grade->addItems(ReportData::gradeChoices());
    // Index 0 is kAllGrades, so the report starts with no grade filter.
    m_grade->setCurrentIndex(0);
    m_grade->setObjectName(QStringLiteral("ComboTipoNota"));
    // Row 1 sits under the date pickers in the base class's grid.
    fields()->addWidget(new QLabel{QStringLiteral("Tipo de nota:"), this}, 1, 0);
    fields()->addWidget(m_grade, 1, 1);
}

// From today to the same time tomorrow.
void RatingsReportDialog::proposePeriod() {
    const QDateTime now = services().clock.now();
    fromDate()->setDate(now.date());
    // The date 24 hours after now: at 23:30 it is the next day's date, as at any other time of
    // day.
    toDate()->setDate(now.addSecs(24 * 60 * 60).date());
}

ResultSet RatingsReportDialog::query() const {
    // The combo's text goes to notas as it is. kAllGrades skips the filter, and any other text is
    // bound as the grade.
    return services().data.notas(fromDate()->date(), toDate()->date(), m_grade->currentText());
}

QString RatingsReportDialog::subtitle() const {
    return m_grade->currentText();
}

} // namespace tulipax
