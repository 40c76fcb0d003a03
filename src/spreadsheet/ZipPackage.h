#pragma once

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct zip;
struct zip_file;

namespace tulipax {

class ImportProgress;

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
    // The inflated part, or nothing when the package has no part of that name. For the
    // small parts that describe a workbook; `maxBytes` (when less) tightens the bound.
    std::optional<std::string> read(std::string_view name, std::int64_t maxBytes = -1) const;

    // The longest stretch of a part without an end tag of the element it is cut at.
    static constexpr std::int64_t kMaxPieceBytes = 16 * 1024 * 1024;
    // Hands the inflated part to `consume` in pieces of about a megabyte, each cut just
    // after an end tag of `element` (with any namespace prefix), so that a reader walking
    // those elements never finds one split and a large sheet is never held whole. The last
    // piece takes the rest. `consume` returns false when it needs no more. Returns false
    // when the package has no part of that name. `progress`, when given, hears how much of
    // the part's declared size was inflated, and may cancel between chunks.
    bool readInPieces(std::string_view name, std::string_view element,
                      const std::function<bool(std::string_view)>& consume,
                      ImportProgress* progress = nullptr) const;

private:
    struct FileCloser {
        void operator()(zip_file* file) const;
    };
    using PartFile = std::unique_ptr<zip_file, FileCloser>;

    std::int64_t locate(std::string_view name) const;
    // What the part says it inflates to: only a hint, 0 when unknown.
    std::int64_t declaredSize(std::int64_t index) const;
    PartFile open(std::int64_t index, std::string_view name) const;
    // The next inflated chunk of `file` into `buffer`; 0 at the end of the part.
    std::int64_t readChunk(zip_file* file, std::string_view name, char* buffer,
                           std::int64_t size) const;

    QByteArray m_bytes;
    std::int64_t m_maxEntryBytes;
    zip* m_archive{nullptr};
};

} // namespace tulipax
