/*
 * A status row with a label, a progress bar and a "Cancelar" button, wired entirely to an import
 * task's signals in the constructor. The task's start fills in the file name, resets the bar and
 * shows the row, its progress values go straight into the bar, its end hides the row, and the
 * button calls the task's cancel.
 */
#include "widgets/SpreadsheetImportProgress.h"

#include "spreadsheet/SpreadsheetImportTask.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace tulipax {

SpreadsheetImportProgress::SpreadsheetImportProgress(SpreadsheetImportTask& task, QWidget* parent)
    : QWidget{parent}
    , m_text{new QLabel{this}}
    , m_bar{new QProgressBar{this}}
    , m_cancel{new QPushButton{QStringLiteral("Cancelar"), this}} {
    setObjectName(QStringLiteral("importProgress"));
    m_cancel->setObjectName(QStringLiteral("cancelarImportacao"));
    // With a range of 0 to 100, the values the task reports are read as percent.
    m_bar->setRange(0, 100);
    m_bar->setMaximumWidth(200);
    auto* layout = new QHBoxLayout{this};
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text);
    layout->addWidget(m_bar);
    layout->addWidget(m_cancel);
    layout->addStretch(1);
    // Hidden until the task reports a start.
    hide();
    connect(&task, &SpreadsheetImportTask::started, this, &SpreadsheetImportProgress::started);
    connect(&task, &SpreadsheetImportTask::progressed, m_bar, &QProgressBar::setValue);
    connect(&task, &SpreadsheetImportTask::ended, this, &QWidget::hide);
    connect(m_cancel, &QPushButton::clicked, &task, &SpreadsheetImportTask::cancel);
}

void SpreadsheetImportProgress::started(const QString& path) {
    // Only the file's name is shown, not its folder.
    m_text->setText(QStringLiteral("Lendo a planilha %1…").arg(QFileInfo{path}.fileName()));
    m_bar->setValue(0);
    show();
}

} // namespace tulipax
