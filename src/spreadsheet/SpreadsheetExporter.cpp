/*
 * Writes a SpreadsheetGrid into a new .xlsx workbook through libxlsxwriter and can hand the file
 * to the desktop. writeNew makes the folder and picks an unused time-stamped path with
 * newFilePath. writeWorkbook then checks the grid against the sheet limits and writes under a
 * PassingFile name beside the target: SheetWriter sets column formats and widths first, then
 * writes each non-empty cell as a string. The workbook is closed and renamed into place.
 * PassingFile deletes the partial file on every exit that does not reach a successful rename,
 * thrown errors included. exportAndOpen adds the opening step and reports a refusal in its result
 * instead of throwing.
 */
#include "spreadsheet/SpreadsheetExporter.h"

#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "spreadsheet/SpreadsheetError.h"

#include <xlsxwriter.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace tulipax {

namespace {

// These are the sheet limits of the .xlsx format: characters per cell, rows and columns. Longer
// cell text is cut, and a larger grid is refused before any file is made.
constexpr int kMaxCellCharacters = 32767;
constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;
// Upper bound of an auto-fitted width, in character units; the lower bound is LXW_DEF_COL_WIDTH.
constexpr double kMaxAutoFitWidth = 100;

// Lets the unique_ptr close, and so free, the workbook when an exception leaves writeWorkbook
// before its explicit close.
struct WorkbookCloser {
    void operator()(lxw_workbook* workbook) const { workbook_close(workbook); }
};

QString writeFailure(const QString& path, const QString& reason) {
    return QStringLiteral("Não foi possível gravar a planilha %1: %2")
        .arg(QDir::toNativeSeparators(path), reason);
}

// Keeps letters, digits, blanks and dashes, so no title can leave the folder.
QString safeFileTitle(const QString& title) {
    QString safe;
    for (const QChar c : title)
        if (c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'_')
            safe += c;
    // simplified() trims the ends and folds inner runs of blanks, so "  Lista   A " becomes "Lista
    // A"; the result is then cut to 60 characters.
    safe = safe.simplified().left(60);
    return safe.isEmpty() ? QStringLiteral("Planilha") : safe;
}

// Each column's width is its longest cell length plus one, counted in UTF-16 units; cells "abc"
// and "12345" give 6.
std::vector<double> columnWidths(const SpreadsheetGrid& grid) {
    std::vector<double> widths(static_cast<size_t>(grid.columnCount()), 0);
    for (int r = 0; r < grid.rowCount(); ++r)
        for (int c = 0; c < grid.columnCount(); ++c)
            widths[static_cast<size_t>(c)] =
                std::max(widths[static_cast<size_t>(c)], grid.cell(r, c).size() + 1.0);
    return widths;
}

// Owns nothing: the worksheet and format belong to the workbook, and the options are held by
// reference. writeWorkbook calls setColumns before writeCells.
class SheetWriter final {
public:
    SheetWriter(lxw_workbook* workbook, const ExportOptions& options, int columns)
        : m_sheet{workbook_add_worksheet(workbook, "Planilha1")}
        , m_options{options} {
        m_text = workbook_add_format(workbook);
        format_set_num_format(m_text, "@");
        // Under allText every flag starts true; textColumns can then only add columns, and indices
        // outside [0, columns) are ignored.
        m_textColumn.assign(static_cast<size_t>(columns), options.allText);
        for (int column : options.textColumns)
            if (column >= 0 && column < columns)
                m_textColumn[static_cast<size_t>(column)] = true;
    }

    void setColumns(const SpreadsheetGrid& grid) {
        if (m_options.allText) // later typing anywhere in the sheet stays text as well
            worksheet_set_column(m_sheet, 0, kMaxColumns - 1, LXW_DEF_COL_WIDTH, m_text);
        const std::vector<double> widths =
            m_options.autoFitColumns ? columnWidths(grid) : std::vector<double>{};
        for (int c = 0; c < grid.columnCount(); ++c) {
            const bool text = m_textColumn[static_cast<size_t>(c)];
            // A column that is neither text nor auto-fitted gets no call and keeps the sheet
            // default.
            if (!text && widths.empty())
                continue;
            // Example: a longest cell of 3 characters gives 4, which is raised to the default
            // width; one of 150 gives 151, which is cut to 100.
            const double width = widths.empty() ? LXW_DEF_COL_WIDTH
                                                : std::clamp(widths[static_cast<size_t>(c)],
                                                             LXW_DEF_COL_WIDTH, kMaxAutoFitWidth);
            worksheet_set_column(m_sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                 width, text ? m_text : nullptr);
        }
    }

    // Row-major; it stops at the first library error and returns it, and the caller still closes
    // the workbook.
    lxw_error writeCells(const SpreadsheetGrid& grid) {
        for (int r = 0; r < grid.rowCount(); ++r) {
            for (int c = 0; c < grid.columnCount(); ++c) {
                const QString text = grid.cell(r, c);
                // Empty cells are skipped, so they stay blank rather than holding empty strings.
                if (text.isEmpty())
                    continue;
                // The cut is made in UTF-16 units before the text is encoded to UTF-8 for the
                // library.
                const QByteArray utf8 = text.left(kMaxCellCharacters).toUtf8();
                const lxw_error error = worksheet_write_string(
                    m_sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c), utf8.constData(),
                    m_textColumn[static_cast<size_t>(c)] ? m_text : nullptr);
                if (error != LXW_NO_ERROR)
                    return error;
            }
        }
        return LXW_NO_ERROR;
    }

private:
    lxw_worksheet* m_sheet;
    const ExportOptions& m_options;
    lxw_format* m_text{nullptr};
    // One flag per grid column; writeCells indexes it with the same column numbers.
    std::vector<bool> m_textColumn;
};

// The name a workbook is written under until it is complete, in the folder of its final
// path so that putting it in place is one rename. Whatever is left under it is removed.
class PassingFile final {
public:
    // For "/docs/Telefones.xlsx" and process id 4321, the name is
    // "/docs/.Telefones.xlsx.4321.part".
    explicit PassingFile(const QString& path)
        : m_path{path} {
        const QFileInfo target{path};
        m_name = target.dir().filePath(QStringLiteral(".%1.%2.part")
                                           .arg(target.fileName())
                                           .arg(QCoreApplication::applicationPid()));
    }
    // Runs after the workbook has been closed, because writeWorkbook declares the PassingFile
    // first.
    ~PassingFile() {
        if (!m_placed)
            QFile::remove(m_name);
    }
    // Not copyable, so only one object ever removes the file.
    PassingFile(const PassingFile&) = delete;
    PassingFile& operator=(const PassingFile&) = delete;

    const QString& name() const { return m_name; }
    // Replaces whatever is at the final path in one step.
    bool putInPlace() {
        // encodeName gives the local 8-bit name that std::rename takes. m_placed is set only on
        // success, so after a failed rename the destructor still removes the part.
        m_placed = std::rename(QFile::encodeName(m_name).constData(),
                               QFile::encodeName(m_path).constData()) == 0;
        return m_placed;
    }

private:
    QString m_path;
    QString m_name;
    bool m_placed{false};
};

} // namespace

SpreadsheetExporter::SpreadsheetExporter(Desktop& desktop, const Clock& clock, QString folder)
    : m_desktop{desktop}
    , m_clock{clock}
    , m_folder{std::move(folder)} {}

// mkpath also creates the documents folder when it is missing; if that fails, or no location is
// known, the temporary folder is used.
QString SpreadsheetExporter::defaultFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QDir{}.mkpath(documents))
        return documents;
    return QDir::tempPath();
}

// The stem is the cleaned title, a blank and the clock time with dashes in place of colons. When
// that name is taken, " (2)", " (3)" and so on are tried before ".xlsx" until one is free.
QString SpreadsheetExporter::newFilePath(const QString& title) const {
    const QString stem =
        safeFileTitle(title) + u' ' + m_clock.now().toString(QStringLiteral("yyyy-MM-dd hh-mm-ss"));
    QString path = QDir{m_folder}.filePath(stem + QStringLiteral(".xlsx"));
    for (int copy = 2; QFileInfo::exists(path); ++copy)
        path = QDir{m_folder}.filePath(stem + QStringLiteral(" (%1).xlsx").arg(copy));
    return path;
}

QString SpreadsheetExporter::writeNew(const SpreadsheetGrid& grid,
                                      const ExportOptions& options) const {
    // mkpath succeeds when the folder already exists.
    if (!QDir{}.mkpath(m_folder))
        throw SpreadsheetError{
            writeFailure(m_folder, QStringLiteral("a pasta não pode ser criada"))};
    const QString path = newFilePath(options.title);
    writeWorkbook(path, grid, options);
    return path;
}

ExportedWorkbook SpreadsheetExporter::exportAndOpen(const SpreadsheetGrid& grid,
                                                    const ExportOptions& options) const {
    // Write failures propagate as SpreadsheetError; a failed opening is only logged and returned
    // as opened = false.
    const QString path = writeNew(grid, options);
    const bool opened = m_desktop.openFile(path);
    if (!opened)
        qWarning("Nenhum aplicativo abriu a planilha gravada em %s",
                 qUtf8Printable(QDir::toNativeSeparators(path)));
    return {path, opened};
}

QString SpreadsheetExporter::unopenedMessage(const QString& path) {
    return QStringLiteral("Planilha gravada em %1. Nenhum aplicativo para abri-la foi encontrado.")
        .arg(QDir::toNativeSeparators(path));
}

void SpreadsheetExporter::writeWorkbook(const QString& path, const SpreadsheetGrid& grid,
                                        const ExportOptions& options) {
    // Checked before any file is created, so an oversized grid leaves nothing behind.
    if (grid.rowCount() > kMaxRows || grid.columnCount() > kMaxColumns)
        throw SpreadsheetError{
            writeFailure(path, QStringLiteral("a lista é grande demais para uma planilha"))};
    // Declared before the workbook so it is destroyed after it: the unique_ptr closes the workbook
    // first, then the part file is removed.
    PassingFile passing{path};
    lxw_workbook* raw = workbook_new(QFile::encodeName(passing.name()).constData());
    if (raw == nullptr)
        throw SpreadsheetError{writeFailure(path, QStringLiteral("o arquivo não pode ser criado"))};
    std::unique_ptr<lxw_workbook, WorkbookCloser> workbook{raw};
    SheetWriter sheet{raw, options, grid.columnCount()};
    sheet.setColumns(grid);
    lxw_error error = sheet.writeCells(grid);
    // release() keeps the deleter from closing a second time. Closing is the step that writes the
    // file, so it can fail too.
    const lxw_error closeError = workbook_close(workbook.release());
    // A cell error takes precedence over a close error.
    if (error == LXW_NO_ERROR)
        error = closeError;
    if (error != LXW_NO_ERROR)
        throw SpreadsheetError{writeFailure(path, QString::fromUtf8(lxw_strerror(error)))};
    // On a failed rename the exception unwinds through the PassingFile, which deletes the part
    // file.
    if (!passing.putInPlace())
        throw SpreadsheetError{writeFailure(path, QStringLiteral("o arquivo não pode ser criado"))};
}

} // namespace tulipax
