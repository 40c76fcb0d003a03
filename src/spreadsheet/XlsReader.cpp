/*
 * Reads the first worksheet out of a BIFF record stream kept inside a compound file.
 * XlsReader::read finds the Workbook stream, or the older Book one, sets the progress stage and
 * hands the stream to WorkbookScanner. The scanner first reads the global records up to the first
 * EOF: the shared strings, the format id of each XF, the custom formats that look like dates, the
 * 1904 flag, and where the first worksheet's records begin. It then seeks there and turns each
 * cell record into text for the GridBuilder, showing a number as a date when its XF's format says
 * so. A formula's text result is held until the STRING record that follows it.
 */
#include "spreadsheet/XlsReader.h"

#include "spreadsheet/BiffRecords.h"
#include "spreadsheet/CellText.h"
#include "spreadsheet/CompoundFile.h"
#include "spreadsheet/SpreadsheetError.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

namespace tulipax {

namespace {

// Only these record types are acted on. Every other record falls through to the default cases and
// is passed over.
enum RecordType : quint16 {
    kFormula = 0x0006,
    kEof = 0x000A,
    kDateMode = 0x0022,
    kFilePass = 0x002F,
    kBoundSheet = 0x0085,
    kMulRk = 0x00BD,
    kSst = 0x00FC,
    kLabelSst = 0x00FD,
    kRString = 0x00D6,
    kXf = 0x00E0,
    kNumber = 0x0203,
    kLabel = 0x0204,
    kBoolErr = 0x0205,
    kString = 0x0207,
    kRk = 0x027E,
    kFormat = 0x041E,
    kBof = 0x0809,
};

// The version word of the opening BOF. Any other value clears m_biff8, which every BiffReader and
// text() call then receives.
constexpr quint16 kBiff8 = 0x0600;

// Error values, as the spreadsheet shows them in Portuguese.
constexpr struct {
    quint8 code;
    const char16_t* text;
} kErrors[] = {{0x00, u"#NULO!"}, {0x07, u"#DIV/0!"}, {0x0F, u"#VALOR!"}, {0x17, u"#REF!"},
               {0x1D, u"#NOME?"}, {0x24, u"#NÚM!"},   {0x2A, u"#N/D"}};

// Searches the seven entries in order. An unknown code gets the same text as the not-available
// error.
QString errorText(quint8 code) {
    for (const auto& error : kErrors)
        if (error.code == code)
            return QString::fromUtf16(error.text);
    return QStringLiteral("#N/D");
}

// A number packed in 32 bits: an integer of 30 bits or the top of a double, either of them
// possibly a hundredth of what is stored.
double fromRk(quint32 rk) {
    // Bit 1 set means a 30-bit integer; the arithmetic shift keeps its sign. Example: 0x0E gives
    // 3, and 0x0F (bit 0 also set) gives 3 / 100 = 0.03. Otherwise the top 30 bits become the high
    // word of a double, and its low 32 bits stay zero.
    double value = 0;
    if ((rk & 0x02) != 0) {
        value = static_cast<qint32>(rk) >> 2;
    } else {
        const quint64 bits = static_cast<quint64>(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return (rk & 0x01) != 0 ? value / 100 : value;
}

// The workbook's shared parts (texts, number formats, date system) and then its first
// worksheet, record by record.
class WorkbookScanner final {
public:
    // Keeps a reference to `cells`, so the scanner must not outlive the builder it fills.
    WorkbookScanner(const QByteArray& stream, GridBuilder& cells)
        : m_records{stream}
        , m_cells{cells} {}

    void read();

private:
    void readGlobal(const BiffRecord& record);
    void readSharedStrings(const BiffRecord& record);
    void readSheet();
    void readCell(const BiffRecord& record);
    void readFormula(BiffReader& fields, std::int64_t row, std::int64_t column, quint16 xf);
    void readMulRk(BiffReader& fields, std::int64_t row, std::int64_t column, qsizetype size);
    QString numberText(double value, quint16 xf) const;
    QString sharedString(quint32 index) const;
    void reportProgress();

    BiffRecordStream m_records;
    GridBuilder& m_cells;
    // Set from the BOF version before any other record is read.
    bool m_biff8{true};
    bool m_from1904{false};
    std::vector<QString> m_strings;
    // One format id per XF record, in file order, so a cell's XF index can look up its format here
    // directly.
    std::vector<quint16> m_xfFormats;
    std::unordered_set<quint16> m_dateFormats;
    // The stream offset of the first worksheet's BOF, or -1 until a BOUNDSHEET of type 0 is seen.
    std::int64_t m_sheetAt{-1};
    // A formula whose text result comes in the STRING record after it.
    std::optional<std::pair<std::int64_t, std::int64_t>> m_pendingText;
    std::int64_t m_recordsRead{0};
};

// How far through the stream the records are; a look every so many records is enough.
void WorkbookScanner::reportProgress() {
    // Reports only on every 1024th record (the 1024th, the 2048th, …), which keeps progress calls
    // rare.
    if (++m_recordsRead % 1024 == 0)
        m_cells.progress().advance(m_records.position(), m_records.size());
}

void WorkbookScanner::read() {
    BiffRecord record;
    // The stream must open with a BOF holding at least the two-byte version.
    if (!m_records.next(record) || record.type != kBof || record.data.size() < 2)
        throw SpreadsheetError{QStringLiteral("o arquivo .xls não contém uma pasta de trabalho")};
    m_biff8 = qFromLittleEndian<quint16>(record.data.data()) == kBiff8;
    // The globals end at the first EOF, or at the end of the stream if there is no EOF.
    while (m_records.next(record) && record.type != kEof) {
        reportProgress();
        readGlobal(record);
    }
    // Fails when no worksheet was found, even if chart or macro sheets were.
    if (m_sheetAt < 0)
        throw SpreadsheetError{QStringLiteral("a pasta de trabalho não tem nenhuma planilha")};
    readSheet();
}

void WorkbookScanner::readGlobal(const BiffRecord& record) {
    BiffReader fields{m_records, record.data, m_biff8};
    switch (record.type) {
    case kFilePass:
        throw SpreadsheetError{QStringLiteral("o arquivo .xls está protegido por senha")};
    case kDateMode:
        // A value of 1 selects the 1904 date system; any other value keeps 1900.
        m_from1904 = fields.u16() == 1;
        break;
    case kXf:
        // Skips the XF's first two bytes and keeps its format id, so the XF keeps its position in
        // m_xfFormats.
        fields.skip(2);
        m_xfFormats.push_back(fields.u16());
        break;
    case kFormat: {
        const quint16 id = fields.u16();
        if (cell_text::isDateFormatCode(fields.text(m_biff8)))
            m_dateFormats.insert(id);
        break;
    }
    case kBoundSheet: // the first worksheet, passing over chart and macro sheets before it
        if (m_sheetAt < 0) {
            // Reads the 32-bit stream offset, skips one byte, then reads the sheet type. Only type
            // 0 is taken, and once m_sheetAt is set, later sheets are ignored.
            const quint32 at = fields.u32();
            fields.skip(1);
            if (fields.u8() == 0)
                m_sheetAt = at;
        }
        break;
    case kSst:
        readSharedStrings(record);
        break;
    default:
        break;
    }
}

// The texts that cells refer to by number, each counted against the import's limits.
void WorkbookScanner::readSharedStrings(const BiffRecord& record) {
    BiffReader fields{m_records, record.data, m_biff8};
    // Skips four bytes to reach the count of unique strings.
    fields.skip(4);
    const quint32 count = fields.u32();
    // A forged count cannot force a huge allocation: the reservation stops at a million strings.
    // The loop also stops when the record runs out, so fewer strings than declared are accepted,
    // and sharedString throws for indexes past the end.
    m_strings.reserve(std::min<quint32>(count, 1'000'000));
    for (quint32 i = 0; i < count && !fields.atEnd(); ++i) {
        m_strings.push_back(fields.text(true));
        m_cells.addShared(m_strings.back());
    }
}

void WorkbookScanner::readSheet() {
    // The first record read here should be the sheet's own BOF, which raises depth to 1. An
    // embedded chart's BOF raises it to 2, and its records are skipped until its EOF lowers it
    // back to 1. The sheet's EOF brings depth to 0 and ends the read. If the record at the offset
    // is not a BOF, the read ends at once with no cells.
    m_records.seek(m_sheetAt);
    BiffRecord record;
    int depth = 0; // charts embedded in the sheet bring their own BOF … EOF
    while (m_records.next(record)) {
        depth += record.type == kBof ? 1 : record.type == kEof ? -1 : 0;
        if (depth <= 0)
            return;
        reportProgress();
        if (depth == 1)
            readCell(record);
    }
}

void WorkbookScanner::readCell(const BiffRecord& record) {
    if (record.type == kString) {
        // A STRING record with no formula waiting for it is dropped.
        if (m_pendingText) {
            BiffReader fields{m_records, record.data, m_biff8};
            m_cells.add(m_pendingText->first, m_pendingText->second, fields.text(true));
            m_pendingText.reset();
        }
        return;
    }
    static constexpr quint16 kCellTypes[] = {kFormula, kMulRk, kLabelSst, kRString,
                                             kNumber,  kLabel, kBoolErr,  kRk};
    if (std::find(std::begin(kCellTypes), std::end(kCellTypes), record.type) ==
        std::end(kCellTypes))
        return;
    // Any other cell record cancels a waiting formula, so a later STRING cannot land on the wrong
    // cell.
    m_pendingText.reset();
    BiffReader fields{m_records, record.data, m_biff8};
    const std::int64_t row = fields.u16();
    const std::int64_t column = fields.u16();
    // MULRK has no single XF after its column, so it is handed the record size to work out how
    // many cells follow.
    if (record.type == kMulRk)
        return readMulRk(fields, row, column, record.data.size());
    const quint16 xf = fields.u16();
    switch (record.type) {
    case kFormula:
        return readFormula(fields, row, column, xf);
    case kLabelSst:
        return m_cells.add(row, column, sharedString(fields.u32()));
    case kLabel:
    case kRString:
        return m_cells.add(row, column, fields.text(true));
    case kNumber:
        return m_cells.add(row, column, numberText(fields.f64(), xf));
    case kRk:
        return m_cells.add(row, column, numberText(fromRk(fields.u32()), xf));
    case kBoolErr: {
        // The first byte is the value and the second is a flag; a nonzero flag means the value is
        // an error code, not a boolean.
        const quint8 value = fields.u8();
        return m_cells.add(row, column,
                           fields.u8() != 0 ? errorText(value) : cell_text::fromBool(value != 0));
    }
    default:
        return;
    }
}

// The result is stored in the formula record itself, except a text one, which follows in
// a STRING record of its own.
void WorkbookScanner::readFormula(BiffReader& fields, std::int64_t row, std::int64_t column,
                                  quint16 xf) {
    const quint64 low = fields.u32();
    const quint64 high = fields.u32();
    // The result takes eight bytes. When the top 16 bits of the high word are 0xFFFF, the result
    // is not a number: the low byte gives its kind and bits 16–23 give its value. Example: low
    // 0x00010101 is kind 1 (boolean) with value 1, so it reads as true.
    if ((high >> 16) != 0xFFFF) {
        const quint64 bits = (high << 32) | low;
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return m_cells.add(row, column, numberText(value, xf));
    }
    const quint8 value = static_cast<quint8>(low >> 16);
    switch (low & 0xFF) {
    case 0:
        // Kind 0 is a text result. The cell is noted here and filled by the STRING record that
        // follows.
        m_pendingText.emplace(row, column);
        return;
    case 1:
        return m_cells.add(row, column, cell_text::fromBool(value != 0));
    case 2:
        return m_cells.add(row, column, errorText(value));
    default: // an empty text
        return;
    }
}

void WorkbookScanner::readMulRk(BiffReader& fields, std::int64_t row, std::int64_t column,
                                qsizetype size) {
    // After the row and column come 6-byte pairs of XF and RK, then two trailing bytes, which size
    // - 2 leaves out. Example: size 18 gives pairs at 4 and 10, and at 16 the test 22 <= 16 fails,
    // so two cells are added at column and column + 1.
    for (qsizetype at = 4; at + 6 <= size - 2; at += 6, ++column) {
        const quint16 xf = fields.u16();
        m_cells.add(row, column, numberText(fromRk(fields.u32()), xf));
    }
}

QString WorkbookScanner::numberText(double value, quint16 xf) const {
    // An XF index past the table falls back to format 0.
    const quint16 format = xf < m_xfFormats.size() ? m_xfFormats[xf] : 0;
    const bool date = cell_text::isBuiltInDateFormat(format) || m_dateFormats.contains(format);
    return date ? cell_text::fromSerialDate(value, m_from1904) : cell_text::fromNumber(value);
}

QString WorkbookScanner::sharedString(quint32 index) const {
    // A bad index stops the import rather than leaving the cell blank.
    if (index >= m_strings.size())
        throw SpreadsheetError{QStringLiteral("uma célula aponta para um texto inexistente")};
    return m_strings[index];
}

} // namespace

void XlsReader::read(const QByteArray& bytes, GridBuilder& cells) {
    const CompoundFile container{bytes};
    // The Workbook stream is preferred and Book is tried only when it is absent.
    std::optional<QByteArray> stream = container.stream(u"Workbook");
    if (!stream)
        stream = container.stream(u"Book"); // the 95 format
    if (!stream)
        throw SpreadsheetError{QStringLiteral("o arquivo .xls não contém uma pasta de trabalho")};
    // The .xls reading takes the progress range from 0 to 95.
    cells.progress().stage(0, 95);
    WorkbookScanner{*stream, cells}.read();
}

} // namespace tulipax
