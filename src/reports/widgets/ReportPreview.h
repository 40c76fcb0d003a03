#pragma once

#include "platform/ActionRunner.h"
#include "reports/ReportDocument.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPrinter;
class QPrintPreviewWidget;
class QPushButton;

namespace tulipax {

class Dialogs;

// A report on screen, page by page at its real size, with printing and saving as PDF. The
// same painting serves the screen, the printer and the file, so what is seen is what comes
// out.
class ReportPreview final : public QDialog {
    Q_OBJECT
public:
    // Lets the user pick and set up a printer; false when cancelled. Tests replace it.
    using PrinterChoice = std::function<bool(QPrinter&, QWidget* parent)>;

    // Keeps a reference to `dialogs`, which must outlive it.
    ReportPreview(ReportDocument document, Dialogs& dialogs, ActionRunner run,
                  QWidget* parent = nullptr);

    // The print dialog of the desktop.
    static bool askPrinter(QPrinter& printer, QWidget* parent);
    // `fileName` in the documents folder (the home folder when there is none).
    static QString pdfPathFor(const QString& fileName);

    void setPrinterChoice(PrinterChoice choice);
    // The file name proposed when saving as PDF, e.g. the report's name and period.
    void setPdfName(const QString& fileName);
    const ReportDocument& document() const { return m_document; }
    QPrintPreviewWidget* view() const { return m_view; }
    QLabel* pageLabel() const { return m_page; }
    QPushButton* printButton() const { return m_print; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* previousButton() const { return m_previous; }
    QPushButton* nextButton() const { return m_next; }

private:
    QWidget* buildToolBar();
    void printReport();
    void savePdf();
    void showPage(int page);
    void updatePageControls();

    ReportDocument m_document;
    Dialogs& m_dialogs;
    ActionRunner m_run;
    PrinterChoice m_choosePrinter;
    QString m_pdfName;
    QPrintPreviewWidget* m_view{};
    QLabel* m_page{};
    QPushButton* m_print{};
    QPushButton* m_save{};
    QPushButton* m_previous{};
    QPushButton* m_next{};
};

} // namespace tulipax
