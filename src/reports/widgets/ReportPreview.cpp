/*
 * Shows a ReportDocument in a QPrintPreviewWidget, with a tool bar to print, save as PDF and step
 * through pages. The preview widget asks for painting through paintRequested, and that runs the
 * document's print inside the ActionRunner. Printer choice is a replaceable function, and the PDF
 * name can be set before the dialog runs. The page label and the previous and next buttons are
 * worked out again from the document's page count whenever the preview changes or a page is
 * chosen.
 */
#include "reports/widgets/ReportPreview.h"

#include "platform/Dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace tulipax {

ReportPreview::ReportPreview(ReportDocument document, Dialogs& dialogs, ActionRunner run,
                             QWidget* parent)
    : QDialog{parent}
    , m_document{std::move(document)}
    , m_dialogs{dialogs}
    , m_run{std::move(run)}
    , m_choosePrinter{&ReportPreview::askPrinter}
    , m_pdfName{QStringLiteral("Relatório.pdf")} {
    setWindowTitle(m_document.content().title);
    auto* layout = new QVBoxLayout{this};
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The tool bar is built before m_view exists. Its lambdas read m_view only when clicked.
    layout->addWidget(buildToolBar());
    m_view = new QPrintPreviewWidget{this};
    m_view->setObjectName(QStringLiteral("reportPages"));
    // Custom zoom at 1.0 shows the pages at their own size instead of fitting them to the window.
    m_view->setZoomMode(QPrintPreviewWidget::CustomZoom);
    m_view->setZoomFactor(1.0);
    connect(m_view, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
        // Print failures inside the preview go to the ActionRunner.
        m_run(QStringLiteral("mostrar o relatório"),
              [this, printer] { m_document.print(*printer); });
    });
    connect(m_view, &QPrintPreviewWidget::previewChanged, this, &ReportPreview::updatePageControls);
    layout->addWidget(m_view, 1);
    resize(900, 700);
    // Called once here so the label and buttons are set before the first previewChanged.
    updatePageControls();
}

QWidget* ReportPreview::buildToolBar() {
    auto* bar = new QWidget{this};
    auto* row = new QHBoxLayout{bar};
    row->setContentsMargins(8, 6, 8, 6);
    m_print = new QPushButton{QStringLiteral("Imprimir"), bar};
    m_save = new QPushButton{QStringLiteral("Salvar PDF"), bar};
    m_previous = new QPushButton{QStringLiteral("Anterior"), bar};
    m_next = new QPushButton{QStringLiteral("Próxima"), bar};
    m_page = new QLabel{bar};
    auto* close = new QPushButton{QStringLiteral("Fechar"), bar};
    connect(m_print, &QPushButton::clicked, this, &ReportPreview::printReport);
    connect(m_save, &QPushButton::clicked, this, &ReportPreview::savePdf);
    connect(m_previous, &QPushButton::clicked, this,
            [this] { showPage(m_view->currentPage() - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { showPage(m_view->currentPage() + 1); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // The casts give the initializer list a single element type.
    for (QWidget* control : {static_cast<QWidget*>(m_print), static_cast<QWidget*>(m_save),
                             static_cast<QWidget*>(m_previous), static_cast<QWidget*>(m_page),
                             static_cast<QWidget*>(m_next)})
        row->addWidget(control);
    row->addStretch(1);
    row->addWidget(close);
    return bar;
}

bool ReportPreview::askPrinter(QPrinter& printer, QWidget* parent) {
    // Only Accepted counts as a choice, so cancelling the dialog prints nothing.
    QPrintDialog dialog{&printer, parent};
    return dialog.exec() == QDialog::Accepted;
}

QString ReportPreview::pdfPathFor(const QString& fileName) {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when no documents folder is known. This only proposes a path
    // to the save dialog.
    return QDir{documents.isEmpty() ? QDir::homePath() : documents}.filePath(fileName);
}

void ReportPreview::setPrinterChoice(PrinterChoice choice) {
    m_choosePrinter = std::move(choice);
}

void ReportPreview::setPdfName(const QString& fileName) {
    m_pdfName = fileName;
}

void ReportPreview::printReport() {
    // The report's scale follows the printer's logical resolution, so the layout is the same at
    // any resolution.
    QPrinter printer{QPrinter::HighResolution};
    // Set before the printer dialog, so that dialog opens with the report's page layout.
    printer.setPageLayout(ReportLayout::pageLayout());
    printer.setDocName(m_document.content().title);
    if (!m_choosePrinter(printer, this))
        return;
    // printer is captured by reference, so m_run must use the lambda before this method returns.
    m_run(QStringLiteral("imprimir o relatório"), [this, &printer] { m_document.print(printer); });
}

void ReportPreview::savePdf() {
    QString path =
        m_dialogs.saveFileName(QStringLiteral("Salvar relatório"),
                               QStringLiteral("Arquivos PDF (*.pdf)"), pdfPathFor(m_pdfName));
    if (path.isEmpty())
        return;
    // A name typed without an extension gets ".pdf". One with any other extension is kept as
    // typed.
    if (QFileInfo{path}.suffix().isEmpty())
        path += QStringLiteral(".pdf");
    // The confirmation shows only when m_run returns true.
    if (m_run(QStringLiteral("salvar o relatório em PDF"),
              [this, &path] { m_document.writePdf(path); }))
        m_dialogs.information(
            QStringLiteral("PDF gravado em %1.").arg(QDir::toNativeSeparators(path)));
}

void ReportPreview::showPage(int page) {
    m_view->setCurrentPage(page);
    updatePageControls();
}

void ReportPreview::updatePageControls() {
    const int count = m_document.pageCount();
    // Keeps the label in range: with 3 pages, a currentPage of 0 shows page 1 and a currentPage of
    // 5 shows page 3.
    const int page = std::clamp(m_view->currentPage(), 1, count);
    m_page->setText(ReportDocument::pageText(page, count));
    // Previous is disabled on page 1 and Next on the last page, so the buttons cannot step past
    // either end.
    m_previous->setEnabled(page > 1);
    m_next->setEnabled(page < count);
}

} // namespace tulipax
