#include "spreadsheet/XlsReader.h"

#include "spreadsheet/CellText.h"
#include "spreadsheet/SpreadsheetError.h"

#include <freexl.h>

#include <QFile>

namespace tulipax {

namespace {

class XlsHandle final {
public:
    explicit XlsHandle(const QString& path) {
        const int status = freexl_open(QFile::encodeName(path).constData(), &m_handle);
        if (status != FREEXL_OK) {
            freexl_close(m_handle);
            m_handle = nullptr;
            throw SpreadsheetError{
                QStringLiteral("o arquivo .xls está corrompido ou protegido (código %1)")
                    .arg(status)};
        }
    }
    ~XlsHandle() { freexl_close(m_handle); }
    XlsHandle(const XlsHandle&) = delete;
    XlsHandle& operator=(const XlsHandle&) = delete;

    const void* get() const { return m_handle; }

private:
    const void* m_handle{nullptr};
};

// FreeXL hands dates as "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" or "HH:MM:SS".
QString fromIsoText(const QString& text, bool hasDate, bool hasTime) {
    const auto number = [&](qsizetype at) {
        return text.mid(at, at == 0 && hasDate ? 4 : 2).toInt();
    };
    const qsizetype timeAt = hasDate ? 11 : 0;
    return cell_text::fromDateTime(hasDate ? number(0) : 0, hasDate ? number(5) : 0,
                                   hasDate ? number(8) : 0, hasTime ? number(timeAt) : 0,
                                   hasTime ? number(timeAt + 3) : 0,
                                   hasTime ? number(timeAt + 6) : 0);
}

QString cellText(const FreeXL_CellValue& cell) {
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return QString::number(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return cell_text::fromNumber(cell.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        return QString::fromUtf8(cell.value.text_value);
    case FREEXL_CELL_DATE:
        return fromIsoText(QString::fromLatin1(cell.value.text_value), true, false);
    case FREEXL_CELL_DATETIME:
        return fromIsoText(QString::fromLatin1(cell.value.text_value), true, true);
    case FREEXL_CELL_TIME:
        return fromIsoText(QString::fromLatin1(cell.value.text_value), false, true);
    default:
        return {};
    }
}

} // namespace

void XlsReader::read(const QString& path, GridBuilder& cells) {
    const XlsHandle xls{path};
    if (freexl_select_active_worksheet(xls.get(), 0) != FREEXL_OK)
        throw SpreadsheetError{QStringLiteral("a pasta de trabalho não tem nenhuma planilha")};
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(xls.get(), &rows, &columns) != FREEXL_OK)
        throw SpreadsheetError{QStringLiteral("as dimensões da planilha não puderam ser lidas")};
    // Cells past the declared block are refused by the library, so one extra row and
    // column cover both ways of counting the dimensions.
    for (unsigned int r = 0; r <= rows; ++r) {
        for (unsigned int c = 0; c <= columns; ++c) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(xls.get(), r, static_cast<unsigned short>(c), &cell) ==
                FREEXL_OK)
                cells.add(r, c, cellText(cell));
        }
    }
}

} // namespace tulipax
