#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct zip;

namespace tulipax {

// A zip container held in memory (the workbook formats are zip packages of XML parts).
// Throws SpreadsheetError when the bytes are no readable zip.
class ZipPackage final {
public:
    // `maxEntryBytes` bounds what one part may inflate to, so a small crafted file cannot
    // exhaust the memory.
    ZipPackage(const QByteArray& bytes, std::int64_t maxEntryBytes);
    ~ZipPackage();
    ZipPackage(const ZipPackage&) = delete;
    ZipPackage& operator=(const ZipPackage&) = delete;

    bool contains(std::string_view name) const;
    // Refuses a package whose parts claim to inflate past the bound: other readers of the
    // package trust those sizes when they allocate.
    void checkDeclaredSizes() const;
    // The inflated part, or nothing when the package has no part of that name.
    std::optional<std::string> read(std::string_view name) const;

private:
    std::int64_t locate(std::string_view name) const;

    QByteArray m_bytes;
    std::int64_t m_maxEntryBytes;
    zip* m_archive{nullptr};
};

} // namespace tulipax
