/*
 * Splits a legacy workbook stream into records and reads their fields as one run of bytes.
 * BiffRecordStream walks the 4-byte record headers and hands out each record's data as a view into
 * the stream's bytes. BiffReader starts from one record's data and, whenever that runs out, takes
 * the CONTINUE records that follow from the same stream, moving the stream's position as it goes.
 * Any read past what the records hold throws SpreadsheetError, so the QByteArray given to the
 * stream must outlive both the stream and every record it returns.
 */
#include "spreadsheet/BiffRecords.h"

#include "spreadsheet/SpreadsheetError.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace tulipax {

namespace {

[[noreturn]] void damaged(const char* what) {
    throw SpreadsheetError{
        QStringLiteral("o arquivo .xls está corrompido (%1)").arg(QString::fromUtf8(what))};
}

} // namespace

// Only a view is kept, so every BiffRecord::data points into the caller's array.
BiffRecordStream::BiffRecordStream(const QByteArray& stream)
    : m_bytes{stream} {}

void BiffRecordStream::seek(std::int64_t at) {
    if (at < 0 || at >= m_bytes.size())
        damaged("planilha fora do arquivo");
    m_at = at;
}

bool BiffRecordStream::next(BiffRecord& record) {
    // Fewer than four bytes left, even one to three, means no further record header: the stream
    // just ends.
    if (m_at + 4 > m_bytes.size())
        return false;
    const quint16 type = qFromLittleEndian<quint16>(m_bytes.data() + m_at);
    const quint16 length = qFromLittleEndian<quint16>(m_bytes.data() + m_at + 2);
    // The 16-bit length comes from the file, so the whole record is checked against the stream
    // before it is sliced.
    if (m_at + 4 + length > m_bytes.size())
        damaged("registro incompleto");
    record = {type, m_bytes.sliced(m_at + 4, length)};
    m_at += 4 + length;
    return true;
}

std::optional<BiffRecord> BiffRecordStream::nextContinue() {
    const std::int64_t at = m_at;
    BiffRecord record;
    if (next(record) && record.type == kContinue)
        return record;
    // Not a CONTINUE record: the position goes back so the next call to next() returns that
    // record.
    m_at = at;
    return std::nullopt;
}

BiffReader::BiffReader(BiffRecordStream& records, QByteArrayView first, bool biff8)
    : m_records{records}
    , m_data{first}
    , m_biff8{biff8} {}

bool BiffReader::advance() {
    const std::optional<BiffRecord> more = m_records.nextContinue();
    if (!more)
        return false;
    m_data = more->data;
    m_at = 0;
    return true;
}

bool BiffReader::atEnd() {
    // A loop because a CONTINUE record may hold no bytes; only when no CONTINUE record follows is
    // the reader at its end.
    while (m_at >= m_data.size())
        if (!advance())
            return true;
    return false;
}

quint8 BiffReader::u8() {
    if (atEnd())
        damaged("registro curto demais");
    return static_cast<quint8>(m_data[m_at++]);
}

quint16 BiffReader::u16() {
    // The low byte is read into its own variable first, since the operands of `|` may be evaluated
    // in either order.
    const quint16 low = u8();
    return static_cast<quint16>(low | (u8() << 8));
}

quint32 BiffReader::u32() {
    const quint32 low = u16();
    return low | (static_cast<quint32>(u16()) << 16);
}

double BiffReader::f64() {
    const quint64 low = u32();
    const quint64 bits = low | (static_cast<quint64>(u32()) << 32);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void BiffReader::skip(std::int64_t bytes) {
    while (bytes > 0) {
        if (atEnd())
            damaged("registro curto demais");
        const qsizetype step = std::min<std::int64_t>(bytes, m_data.size() - m_at);
        m_at += step;
        bytes -= step;
    }
}

QString BiffReader::text(bool wideLength) {
    // The character count, not a byte count: with wide characters each takes two bytes.
    const std::int64_t count = wideLength ? u16() : u8();
    if (!m_biff8)
        return characters(count, false);
    const quint8 flags = u8();
    // Flag 0x08 adds a count of formatting runs of 4 bytes each, flag 0x04 a byte length of extra
    // data; both come after the characters and are skipped, e.g. 3 runs and 10 extra bytes skip 22
    // bytes.
    const std::int64_t runs = (flags & 0x08) != 0 ? u16() : 0;
    const std::int64_t extra = (flags & 0x04) != 0 ? u32() : 0;
    QString result = characters(count, (flags & 0x01) != 0);
    skip(4 * runs + extra);
    return result;
}

// Characters of one byte or two; where they go on in a CONTINUE record of the newer format,
// that record starts with a flag byte giving their width from there on.
QString BiffReader::characters(std::int64_t count, bool wide) {
    QString result;
    while (count > 0) {
        if (m_at >= m_data.size()) {
            if (!advance())
                damaged("texto incompleto");
            // The width can change at each record boundary, so a text may be partly one-byte and
            // partly two-byte characters.
            if (m_biff8)
                wide = (u8() & 0x01) != 0;
            continue;
        }
        const qsizetype width = wide ? 2 : 1;
        const qsizetype fit = std::min<std::int64_t>(count, (m_data.size() - m_at) / width);
        // One byte left where a two-byte character is due: that character would be split across
        // records.
        if (fit == 0)
            damaged("texto partido ao meio");
        for (qsizetype i = 0; i < fit; ++i, m_at += width)
            result += wide ? QChar{qFromLittleEndian<quint16>(m_data.data() + m_at)}
                           : QChar{static_cast<quint8>(m_data[m_at])};
        count -= fit;
    }
    return result;
}

} // namespace tulipax
