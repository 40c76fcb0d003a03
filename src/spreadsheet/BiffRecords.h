#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>

namespace tulipax {

// One record of a legacy workbook stream: a type, a length and that many bytes.
struct BiffRecord {
    quint16 type{0};
    QByteArrayView data;
};

// The records of a workbook stream, in order. A record that runs past the stream throws
// SpreadsheetError.
class BiffRecordStream final {
public:
    static constexpr quint16 kContinue = 0x003C;

    explicit BiffRecordStream(const QByteArray& stream);

    void seek(std::int64_t at);
    // False at the end of the stream.
    bool next(BiffRecord& record);
    // The next record when it is a CONTINUE record (which then counts as read).
    std::optional<BiffRecord> nextContinue();
    std::int64_t position() const { return m_at; }
    std::int64_t size() const { return m_bytes.size(); }

private:
    QByteArrayView m_bytes;
    std::int64_t m_at{0};
};

// Reads the fields of a record and of the CONTINUE records after it as one run of bytes,
// as the format spreads long ones (the shared texts above all); text that goes on in a
// CONTINUE record starts there with a flag byte of its own. Running out throws.
class BiffReader final {
public:
    BiffReader(BiffRecordStream& records, QByteArrayView first, bool biff8);

    quint8 u8();
    quint16 u16();
    quint32 u32();
    double f64();
    void skip(std::int64_t bytes);
    // Nothing left in this record nor in a CONTINUE record after it.
    bool atEnd();
    // A text with its length in front (16 or 8 bits): in the newer format with its flags,
    // characters of one or two bytes, and formatting runs and extra data that are passed
    // over; in the older one, bytes of the Western code page.
    QString text(bool wideLength);

private:
    bool advance();
    QString characters(std::int64_t count, bool wide);

    BiffRecordStream& m_records;
    QByteArrayView m_data;
    qsizetype m_at{0};
    bool m_biff8;
};

} // namespace tulipax
