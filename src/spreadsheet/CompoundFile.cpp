/*
 * Reads the sector-based container of legacy Office files far enough to return one named stream.
 * The constructor does all the work up front: it checks the header, gathers the allocation table
 * from its listed sectors, reads the directory through that table, and loads the mini stream and
 * its own table. stream() then finds the entry and follows its chain either through the allocation
 * table over the file's sectors or through the mini table over the mini stream. Every sector index
 * taken from the file is checked against the file's size before use, and any failure throws
 * SpreadsheetError.
 */
#include "spreadsheet/CompoundFile.h"

#include "spreadsheet/SpreadsheetError.h"

#include <QtEndian>

#include <algorithm>

namespace tulipax {

namespace {

constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
constexpr int kHeaderBytes = 512;
constexpr int kEntryBytes = 128;
constexpr int kMiniSectorBytes = 64;
constexpr int kHeaderFatEntries = 109;
constexpr int kStreamType = 2;
constexpr int kRootType = 5;

[[noreturn]] void damaged(const char* what) {
    throw SpreadsheetError{
        QStringLiteral("o arquivo .xls está corrompido (%1)").arg(QString::fromUtf8(what))};
}

} // namespace

CompoundFile::CompoundFile(const QByteArray& bytes)
    : m_bytes{bytes} {
    if (m_bytes.size() < kHeaderBytes)
        damaged("cabeçalho incompleto");
    const int sectorShift = qFromLittleEndian<quint16>(m_bytes.constData() + 0x1E);
    const int miniShift = qFromLittleEndian<quint16>(m_bytes.constData() + 0x20);
    // Only 512- or 4096-byte sectors with 64-byte mini sectors are accepted.
    if ((sectorShift != 9 && sectorShift != 12) || miniShift != 6)
        damaged("tamanho de setor inválido");
    // Sector 0 starts right after one sector's worth of header; e.g. a 1600-byte file with
    // 512-byte sectors holds (1600 − 512 + 511) / 512 = 3 sectors, the last one short.
    m_sectorBytes = 1 << sectorShift;
    // A last sector cut short still counts: some writers do not pad it.
    m_sectorCount = static_cast<std::uint32_t>(std::max<qsizetype>(
        0, (m_bytes.size() - m_sectorBytes + m_sectorBytes - 1) / m_sectorBytes));
    // Streams shorter than this cutoff are kept in the mini stream.
    m_miniCutoff = u32(0x38);
    QByteArray fat;
    for (const std::uint32_t index : fatSectors())
        fat += sector(index);
    m_fat = table(fat);
    // The directory starts at the sector named in the header; its chain skips the header by
    // starting the file's sectors one sector in.
    m_entries = entries(chain(u32(0x30), m_fat, m_bytes, m_sectorBytes, m_sectorBytes));
    // The first directory entry must be the root storage.
    if (m_entries.empty() || m_entries.front().type != kRootType)
        damaged("diretório sem raiz");
    const Entry& root = m_entries.front();
    // The mini stream is the root entry's own data, chained through the allocation table in
    // full-size sectors.
    m_miniStream = chain(root.start, m_fat, m_bytes, m_sectorBytes, m_sectorBytes);
    // With no mini table sectors, m_miniFat stays empty and any mini chain that is not at its end
    // at once throws in chain().
    if (u32(0x40) > 0)
        m_miniFat = table(chain(u32(0x3C), m_fat, m_bytes, m_sectorBytes, m_sectorBytes));
}

std::optional<QByteArray> CompoundFile::stream(QStringView name) const {
    for (const Entry& entry : m_entries) {
        if (entry.type != kStreamType || entry.name.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // Which of the two storages holds the stream depends only on its declared size.
        const bool mini = entry.size < m_miniCutoff;
        QByteArray data = mini ? chain(entry.start, m_miniFat, m_miniStream, kMiniSectorBytes, 0)
                               : chain(entry.start, m_fat, m_bytes, m_sectorBytes, m_sectorBytes);
        if (static_cast<std::uint64_t>(data.size()) < entry.size)
            damaged("fluxo mais curto que o declarado");
        // Chains come in whole sectors, so the data is cut back to the declared size.
        data.truncate(static_cast<qsizetype>(entry.size));
        return data;
    }
    return std::nullopt;
}

std::uint32_t CompoundFile::u32(std::int64_t at) const {
    // Only used at header offsets, all below the 512 bytes the constructor checked for.
    return qFromLittleEndian<quint32>(m_bytes.constData() + at);
}

QByteArray CompoundFile::sector(std::uint32_t index) const {
    if (index >= m_sectorCount)
        damaged("setor fora do arquivo");
    QByteArray bytes =
        m_bytes.mid((static_cast<qsizetype>(index) + 1) * m_sectorBytes, m_sectorBytes);
    // A last sector cut short reads as free entries, not as bytes past the file.
    bytes.append(QByteArray(m_sectorBytes - bytes.size(), '\xFF'));
    return bytes;
}

// The allocation table's own sectors: the first 109 are listed in the header, the rest in
// a chain of list sectors whose last entry points to the next one.
std::vector<std::uint32_t> CompoundFile::fatSectors() const {
    std::vector<std::uint32_t> sectors;
    // Unused header slots hold the free marker and are left out.
    for (int i = 0; i < kHeaderFatEntries; ++i) {
        const std::uint32_t index = u32(0x4C + 4 * i);
        if (index != kFreeSector)
            sectors.push_back(index);
    }
    // The last four bytes of each list sector hold the next list sector, e.g. 127 indexes per
    // 512-byte sector.
    const int perSector = m_sectorBytes / 4 - 1;
    std::uint32_t next = u32(0x44);
    // The walk ends at the first index that is no sector of the file, such as the end-of-chain or
    // free marker; the hop count stops a list that points back at itself.
    for (std::uint32_t hops = 0; next < m_sectorCount; ++hops) {
        if (hops > m_sectorCount)
            damaged("lista de setores em ciclo");
        const QByteArray list = sector(next);
        for (int i = 0; i < perSector; ++i) {
            const std::uint32_t index = qFromLittleEndian<quint32>(list.constData() + 4 * i);
            if (index != kFreeSector)
                sectors.push_back(index);
        }
        next = qFromLittleEndian<quint32>(list.constData() + 4 * perSector);
    }
    // More table sectors than the file has sectors cannot be real.
    if (sectors.size() > m_sectorCount)
        damaged("tabela de setores maior que o arquivo");
    return sectors;
}

std::vector<std::uint32_t> CompoundFile::table(const QByteArray& bytes) const {
    // Trailing bytes short of a whole 4-byte entry are dropped.
    std::vector<std::uint32_t> entries(static_cast<size_t>(bytes.size() / 4));
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i] = qFromLittleEndian<quint32>(bytes.constData() + 4 * i);
    return entries;
}

// A chain never visits more sectors than `source` holds, which stops a crafted cycle.
QByteArray CompoundFile::chain(std::uint32_t start, const std::vector<std::uint32_t>& next,
                               const QByteArray& source, int sectorBytes,
                               std::int64_t firstAt) const {
    // The most sectors `source` can hold, e.g. a 1000-byte mini stream gives (1000 + 63) / 64 = 16
    // mini sectors.
    const std::int64_t available = (source.size() - firstAt + sectorBytes - 1) / sectorBytes;
    QByteArray out;
    std::int64_t hops = 0;
    for (std::uint32_t index = start; index != kEndOfChain; index = next[index]) {
        // The index must exist in the table and in `source`, and no chain may take more hops than
        // `source` has sectors.
        if (index >= next.size() || index >= available || ++hops > available)
            damaged("cadeia de setores inválida");
        out += source.mid(firstAt + static_cast<std::int64_t>(index) * sectorBytes, sectorBytes);
    }
    return out;
}

std::vector<CompoundFile::Entry> CompoundFile::entries(const QByteArray& directory) const {
    std::vector<Entry> result;
    for (qsizetype at = 0; at + kEntryBytes <= directory.size(); at += kEntryBytes) {
        const char* entry = directory.constData() + at;
        // The name length is in bytes, its terminator included, and is capped at the 64 bytes of
        // the name field, i.e. 32 UTF-16 characters.
        const int nameBytes = std::min<int>(qFromLittleEndian<quint16>(entry + 0x40), 64);
        QString text;
        for (int i = 0; i < nameBytes / 2; ++i) {
            const char16_t c = qFromLittleEndian<quint16>(entry + 2 * i);
            if (c == 0)
                break;
            text += QChar{c};
        }
        // The type byte sits at 0x42, the start sector at 0x74 and the stream size in the 32-bit
        // field at 0x78.
        result.push_back({text, static_cast<unsigned char>(entry[0x42]),
                          qFromLittleEndian<quint32>(entry + 0x74),
                          qFromLittleEndian<quint32>(entry + 0x78)});
    }
    return result;
}

} // namespace tulipax
