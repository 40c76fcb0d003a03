#pragma once

#include <QDate>
#include <QList>
#include <QPageLayout>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <stdexcept>

class QPagedPaintDevice;
class QPainter;

namespace tulipax {

// A report could not be printed or saved; message() is the Portuguese text to show.
class ReportError final : public std::runtime_error {
public:
    explicit ReportError(const QString& message);
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// One column of a report: its heading and the share of the page width it takes.
struct ReportColumn {
    QString heading;
    qreal share{};
};

// What a report prints: the header (picture, title, an optional line under it, column
// headings), one detail line per row, and the print date for the footer.
struct ReportContent {
    QString title;
    QString subtitle; // empty: no line
    QList<ReportColumn> columns;
    QList<QStringList> rows;
    QDate printed;
};

// Where everything sits on an A4 portrait page with margins of 6.35 mm, in points
// (1/72 inch) from the top left corner inside the margins. Every band has a fixed height, so
// the pages are known before any of them is painted and each footer can name the total.
class ReportLayout final {
public:
    explicit ReportLayout(bool withSubtitle);

    static QPageLayout pageLayout();
    static QSizeF contentSize();

    qreal headerHeight() const;
    qreal rowHeight() const;
    qreal footerTop() const;
    int rowsPerPage() const;
    // A report without rows still has its one page of header and footer.
    int pageCount(int rows) const;
    // The first row on `page` (from 0) and how many rows it holds.
    int firstRow(int page) const;
    int rowsOnPage(int page, int rows) const;

private:
    bool m_withSubtitle;
};

// A report laid out in pages: previewed, printed or saved as PDF through the same painting.
class ReportDocument final {
public:
    explicit ReportDocument(ReportContent content);

    const ReportContent& content() const { return m_content; }
    const ReportLayout& layout() const { return m_layout; }
    int pageCount() const;
    // The footer's page set, "Página 2 de 5".
    static QString pageText(int page, int count);

    // Paints page `page` (from 0); the painter draws in points with its origin at the top
    // left corner inside the margins.
    void paintPage(QPainter& painter, int page) const;
    // Every page onto `device` (a printer or a PDF writer), which takes the report's page
    // layout. Throws ReportError when the device cannot be painted on.
    void print(QPagedPaintDevice& device) const;
    // Throws ReportError when the file cannot be written.
    void writePdf(const QString& path) const;

private:
    void paintHeader(QPainter& painter) const;
    void paintRows(QPainter& painter, int page) const;
    void paintFooter(QPainter& painter, int page) const;

    ReportContent m_content;
    ReportLayout m_layout;
};

} // namespace tulipax
