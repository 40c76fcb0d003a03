/*
 * Lays out and paints reports in points on A4 portrait pages. ReportLayout works out band heights
 * and how many rows fit from constants and the page size alone, so page counts are known before
 * painting. ReportDocument paints the header, that page's slice of rows and the footer through
 * paintPage. print scales a device's painter from its resolution to points and runs paintPage for
 * each page, and writePdf runs print onto a QPdfWriter over a QSaveFile, turning failures into
 * ReportError.
 */
#include "reports/ReportDocument.h"

#include "reports/BrandMark.h"

#include <QDir>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace tulipax {
namespace {

// 6.35 mm is a quarter inch, 18 points on each side.
constexpr qreal kMarginMm = 6.35;
// The heights below are in points. The header stacks logo, gap, title, optional subtitle, gap and
// column headings.
constexpr qreal kLogoHeight = 40;
constexpr qreal kGap = 6;
constexpr qreal kTitleHeight = 18;
constexpr qreal kSubtitleHeight = 16;
constexpr qreal kColumnHeaderHeight = 20;
constexpr qreal kRowHeight = 17;
constexpr qreal kFooterHeight = 18;
constexpr qreal kCellPadding = 4;
// Divides the device's dots per inch to get the scale from points to device units.
constexpr qreal kPointsPerInch = 72;

const QColor kInk{0x20, 0x20, 0x20};
const QColor kRule{0x80, 0x80, 0x80};
const QColor& kBrand = kBrandColour;

// Sizes are given in the painter's units, which are points here.
QFont reportFont(int size, bool bold) {
    // Arial is asked for by name. The SansSerif hint lets font matching choose another sans serif
    // where Arial is missing.
    QFont font{QStringLiteral("Arial")};
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(size);
    font.setBold(bold);
    return font;
}

// The program's mark: a white tulip in a green rounded square, then its name.
void paintLogo(QPainter& painter, qreal centreX) {
    const QFont nameFont = reportFont(22, true);
    // Measured with nameFont's own metrics so mark, gap and name can be centred together: a name
    // 80 wide makes a group 40 + 6 + 80 = 126 wide that starts 63 left of centreX.
    const qreal nameWidth = QFontMetricsF{nameFont}.horizontalAdvance(QStringLiteral("Tulipax"));
    const qreal left = centreX - (kLogoHeight + kGap + nameWidth) / 2;
    painter.save();
    // The mark is drawn in 48 units, so scaling by 40/48 fits it into the logo height.
    // save/restore keeps that scale off the name text.
    painter.translate(left, 0);
    painter.scale(kLogoHeight / 48, kLogoHeight / 48);
    paintBrandMark(painter);
    painter.restore();
    painter.setFont(nameFont);
    painter.setPen(kBrand);
    painter.drawText(QRectF{left + kLogoHeight + kGap, 0, nameWidth + 1, kLogoHeight},
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Tulipax"));
}

// Each column's left edge and width across the content width.
QList<QRectF> columnCells(const QList<ReportColumn>& columns, qreal top, qreal height) {
    // Cells run from x = 0 with no gaps between them. With a width of 560, shares 0.25, 0.45 and
    // 0.30 give cells at x 0, 140 and 392, 140, 252 and 168 wide.
    const qreal width = ReportLayout::contentSize().width();
    QList<QRectF> cells;
    qreal left = 0;
    for (const ReportColumn& column : columns) {
        cells.append(QRectF{left, top, width * column.share, height});
        left += width * column.share;
    }
    return cells;
}

void paintLine(QPainter& painter, const QStringList& texts, const QList<QRectF>& cells) {
    const QFontMetricsF metrics{painter.font()};
    // Iterates over cells, not texts: a row with fewer texts than columns gets empty cells, and
    // extra texts are not drawn.
    for (qsizetype index = 0; index < cells.size(); ++index) {
        const QRectF cell = cells[index].adjusted(kCellPadding, 0, -kCellPadding, 0);
        const QString text = index < texts.size() ? texts[index] : QString{};
        // A text too wide for its padded cell is cut and ended with an ellipsis, so it never runs
        // into the next column.
        painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(text, Qt::ElideRight, cell.width()));
    }
}

void rule(QPainter& painter, qreal y, qreal width) {
    // Leaves the grey rule pen on the painter, so each step that draws text afterwards sets kInk
    // again first.
    painter.setPen(QPen{kRule, 0.6});
    painter.drawLine(QPointF{0, y}, QPointF{width, y});
}

} // namespace

// Keeps the QString as well as the std::string behind what(), so message() returns the accented
// text unchanged.
ReportError::ReportError(const QString& message)
    : std::runtime_error{message.toStdString()}
    , m_message{message} {}

// ---- layout -----------------------------------------------------------------------------

ReportLayout::ReportLayout(bool withSubtitle)
    : m_withSubtitle{withSubtitle} {}

QPageLayout ReportLayout::pageLayout() {
    return QPageLayout{QPageSize{QPageSize::A4}, QPageLayout::Portrait,
                       QMarginsF{kMarginMm, kMarginMm, kMarginMm, kMarginMm},
                       QPageLayout::Millimeter};
}

QSizeF ReportLayout::contentSize() {
    // The page less its margins, in points: about 559 × 806 for A4 (595 × 842 minus 36 each way).
    return pageLayout().paintRect(QPageLayout::Point).size();
}

qreal ReportLayout::headerHeight() const {
    // With a subtitle this is 40 + 6 + 18 + 16 + 6 + 20 = 106, and without one it is 90.
    return kLogoHeight + kGap + kTitleHeight + (m_withSubtitle ? kSubtitleHeight : 0) + kGap +
           kColumnHeaderHeight;
}

qreal ReportLayout::rowHeight() const {
    return kRowHeight;
}

qreal ReportLayout::footerTop() const {
    // About 805.9 − 18 = 787.9 on A4.
    return contentSize().height() - kFooterHeight;
}

int ReportLayout::rowsPerPage() const {
    // Rows fill from the header's bottom to a gap above the footer. Without a subtitle, (787.9 − 6
    // − 90) / 17 ≈ 40.7 gives 40 rows; with one, (787.9 − 6 − 106) / 17 ≈ 39.8 gives 39.
    return int(std::floor((footerTop() - kGap - headerHeight()) / kRowHeight));
}

int ReportLayout::pageCount(int rows) const {
    // Division rounded up, with at least one page: at 40 rows per page, 0 rows give 1 page, 40
    // give 1 and 41 give 2.
    return std::max(1, (rows + rowsPerPage() - 1) / rowsPerPage());
}

int ReportLayout::firstRow(int page) const {
    return page * rowsPerPage();
}

int ReportLayout::rowsOnPage(int page, int rows) const {
    // 85 rows at 40 per page give 40, 40 and 5 on pages 0 to 2, and 0 on any page past the end.
    return std::clamp(rows - firstRow(page), 0, rowsPerPage());
}

// ---- document ---------------------------------------------------------------------------

ReportDocument::ReportDocument(ReportContent content)
    : m_content{std::move(content)}
    , m_layout{!m_content.subtitle.isEmpty()} {}

int ReportDocument::pageCount() const {
    return m_layout.pageCount(int(m_content.rows.size()));
}

// page counts from 1 here.
QString ReportDocument::pageText(int page, int count) {
    return QStringLiteral("Página %1 de %2").arg(page).arg(count);
}

void ReportDocument::paintPage(QPainter& painter, int page) const {
    // save/restore around all three bands keeps the pens and fonts set below from reaching the
    // caller's painter, which print reuses from page to page.
    painter.save();
    paintHeader(painter);
    paintRows(painter, page);
    paintFooter(painter, page);
    painter.restore();
}

void ReportDocument::paintHeader(QPainter& painter) const {
    const qreal width = ReportLayout::contentSize().width();
    paintLogo(painter, width / 2);
    // The same sums that headerHeight adds, so the rule drawn at headerHeight lands just under the
    // column headings.
    qreal y = kLogoHeight + kGap;
    painter.setPen(kInk);
    painter.setFont(reportFont(11, true));
    painter.drawText(QRectF{0, y, width, kTitleHeight}, Qt::AlignCenter, m_content.title);
    y += kTitleHeight;
    if (!m_content.subtitle.isEmpty()) {
        painter.setFont(reportFont(10, true));
        painter.drawText(QRectF{0, y, width, kSubtitleHeight}, Qt::AlignCenter, m_content.subtitle);
        y += kSubtitleHeight;
    }
    QStringList headings;
    for (const ReportColumn& column : m_content.columns)
        headings.append(column.heading);
    painter.setFont(reportFont(11, true));
    paintLine(painter, headings, columnCells(m_content.columns, y + kGap, kColumnHeaderHeight));
    rule(painter, m_layout.headerHeight(), width);
}

void ReportDocument::paintRows(QPainter& painter, int page) const {
    painter.setPen(kInk);
    painter.setFont(reportFont(11, false));
    const int first = m_layout.firstRow(page);
    const int count = m_layout.rowsOnPage(page, int(m_content.rows.size()));
    for (int index = 0; index < count; ++index) {
        // Counted from the header's bottom, so the first row starts right under the rule.
        const qreal top = m_layout.headerHeight() + index * kRowHeight;
        // first + index stays below rows.size() because rowsOnPage limits count to the rows left.
        paintLine(painter, m_content.rows[first + index],
                  columnCells(m_content.columns, top, kRowHeight));
    }
}

void ReportDocument::paintFooter(QPainter& painter, int page) const {
    const qreal width = ReportLayout::contentSize().width();
    const qreal top = m_layout.footerTop();
    rule(painter, top, width);
    painter.setPen(kInk);
    painter.setFont(reportFont(9, false));
    const QRectF band{0, top, width, kFooterHeight};
    painter.drawText(band, Qt::AlignLeft | Qt::AlignVCenter,
                     m_content.printed.toString(QStringLiteral("dd/MM/yyyy")));
    // page counts from 0 here, so page + 1 is shown.
    painter.drawText(band, Qt::AlignRight | Qt::AlignVCenter, pageText(page + 1, pageCount()));
}

void ReportDocument::print(QPagedPaintDevice& device) const {
    // Set before begin, so the painter opens on pages with the report's size and margins.
    device.setPageLayout(ReportLayout::pageLayout());
    QPainter painter;
    if (!painter.begin(&device))
        throw ReportError{QStringLiteral("O relatório não pôde ser impresso.")};
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // At 300 dpi the factor is 300 / 72 ≈ 4.17, so a 17-point row covers about 71 device pixels.
    painter.scale(device.logicalDpiX() / kPointsPerInch, device.logicalDpiY() / kPointsPerInch);
    for (int page = 0; page < pageCount(); ++page) {
        // newPage is called only between pages, so no blank page is added before the first page or
        // after the last.
        if (page > 0)
            device.newPage();
        paintPage(painter, page);
    }
    // Failures that only show up while finishing the output are reported too.
    if (!painter.end())
        throw ReportError{QStringLiteral("O relatório não pôde ser concluído.")};
}

// The file takes the place of whatever was at `path` only once it is complete, so a failed
// save leaves that as it was.
void ReportDocument::writePdf(const QString& path) const {
    const QString failure = QStringLiteral("O relatório não pôde ser gravado em %1.")
                                .arg(QDir::toNativeSeparators(path));
    QSaveFile file{path};
    if (!file.open(QIODevice::WriteOnly))
        throw ReportError{failure + u' ' + file.errorString()};
    try {
        QPdfWriter writer{&file};
        // Sets the PDF's device units. print scales points to them, so the layout does not depend
        // on this value.
        writer.setResolution(300);
        writer.setTitle(m_content.title);
        writer.setCreator(QStringLiteral("Tulipax"));
        print(writer);
    } catch (const ReportError&) {
        // Replaces print's message with one that names the path. Without a commit, QSaveFile drops
        // the partial output when it is destroyed.
        throw ReportError{failure};
    }
    // Only commit puts the file at `path`. A failure there is reported with the file's own error
    // text.
    if (!file.commit())
        throw ReportError{failure + u' ' + file.errorString()};
}

} // namespace tulipax
