/*
 * Builds the reports page as three captioned "Abrir" buttons: two open report dialogs that are
 * built once in the constructor from the same ReportServices, and the third only shows a notice.
 * Clicks go through m_runDialog, which blocks on the dialog by default and can be swapped with
 * setDialogRunner.
 */
#include "reports/widgets/ReportsPage.h"

#include "platform/Dialogs.h"
#include "platform/PlatformServices.h"
#include "reports/ReportData.h"
#include "reports/widgets/ReportDialog.h"
#include "spreadsheet/SpreadsheetExporter.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tulipax {

ReportsPage::ReportsPage(Database& db, const PlatformServices& platform, ActionRunner run,
                         QWidget* parent)
    : PageFrame{QStringLiteral("Relatórios"), parent}
    , m_data{std::make_unique<ReportData>(db)}
    , m_runDialog{[](QDialog& dialog) { dialog.exec(); }} {
    // `run` is moved into the services here, so the parameter is empty after this line.
    const ReportServices services{*m_data,           *platform.dialogs,
                                  *platform.desktop, *platform.clock,
                                  std::move(run),    SpreadsheetExporter::defaultFolder()};
    // Both dialogs are children of the page, so Qt deletes them with it, and the raw pointers stay
    // valid as long as the page does.
    m_periodDialog = new PeriodReportDialog{services, this};
    m_ratingsDialog = new RatingsReportDialog{services, this};
    m_period = addEntry(QStringLiteral("Atendimentos por Período"));
    m_newsletter = addEntry(QStringLiteral("Newsletter"));
    m_ratings = addEntry(QStringLiteral("Notas atendimento "));
    // Three buttons share the caption "Abrir".
    m_period->setObjectName(QStringLiteral("BtnAtendimentosPeriodo"));
    m_newsletter->setObjectName(QStringLiteral("BtnNewsletter"));
    m_ratings->setObjectName(QStringLiteral("BtnNotasAtendimento"));
    body()->addStretch(1);
    // The lambda reads m_runDialog when the button is clicked, so a runner set later through
    // setDialogRunner still takes effect.
    connect(m_period, &QPushButton::clicked, this, [this] { m_runDialog(*m_periodDialog); });
    // Captures the dialogs pointer by value rather than `platform`, which is only a reference
    // parameter of the constructor.
    connect(m_newsletter, &QPushButton::clicked, this, [dialogs = platform.dialogs] {
        dialogs->message(QStringLiteral("Recurso em desenvolvimento"));
    });
    connect(m_ratings, &QPushButton::clicked, this, [this] { m_runDialog(*m_ratingsDialog); });
}

ReportsPage::~ReportsPage() = default;

void ReportsPage::setDialogRunner(DialogRunner runner) {
    m_runDialog = std::move(runner);
}

// Each entry is its own widget: a bold 15 px caption over a left-aligned button at least 140 px
// wide. Entries stack in body() in call order, above the stretch the constructor adds last.
QPushButton* ReportsPage::addEntry(const QString& caption) {
    auto* entry = new QWidget{this};
    auto* column = new QVBoxLayout{entry};
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(6);
    auto* label = new QLabel{caption, entry};
    QFont font = label->font();
    font.setBold(true);
    font.setPixelSize(15);
    label->setFont(font);
    auto* button = new QPushButton{QStringLiteral("Abrir"), entry};
    button->setMinimumWidth(140);
    column->addWidget(label);
    column->addWidget(button, 0, Qt::AlignLeft);
    body()->addWidget(entry);
    return button;
}

} // namespace tulipax
