#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <vector>

namespace tulipax {

// The container of legacy Office files: a small file system of sectors chained through an
// allocation table. Only what it takes to read one stream of the root storage; every
// chain is checked against the file, so a damaged or crafted file throws SpreadsheetError
// instead of reading out of bounds or looping.
class CompoundFile final {
public:
    explicit CompoundFile(const QByteArray& bytes);

    // The stream of that name (compared without regard to case), or nothing.
    std::optional<QByteArray> stream(QStringView name) const;

private:
    struct Entry {
        QString name;
        int type;
        std::uint32_t start;
        std::uint64_t size;
    };

    std::uint32_t u32(std::int64_t at) const;
    QByteArray sector(std::uint32_t index) const;
    std::vector<std::uint32_t> fatSectors() const;
    std::vector<std::uint32_t> table(const QByteArray& bytes) const;
    QByteArray chain(std::uint32_t start, const std::vector<std::uint32_t>& next,
                     const QByteArray& source, int sectorBytes, std::int64_t firstAt) const;
    std::vector<Entry> entries(const QByteArray& directory) const;

    QByteArray m_bytes;
    int m_sectorBytes{512};
    std::uint32_t m_sectorCount{0};
    std::uint32_t m_miniCutoff{4096};
    std::vector<std::uint32_t> m_fat;
    std::vector<std::uint32_t> m_miniFat;
    std::vector<Entry> m_entries;
    QByteArray m_miniStream;
};

} // namespace tulipax
