/*
 * Opens a zip archive held in memory with libzip and reads its parts, either whole into a string
 * or streamed to a callback in pieces cut just after an end tag of a chosen element. The
 * constructor builds a buffer source over the member copy of the bytes and opens the archive once,
 * and the destructor discards it; every later call looks a part up by name, opens it by index and
 * pulls 64 KB chunks through one error-checked reader. Every read counts the bytes actually
 * inflated against the bound given at construction, since the declared sizes in the archive are
 * only hints.
 */
#include "spreadsheet/ZipPackage.h"

#include "spreadsheet/ImportProgress.h"
#include "spreadsheet/SpreadsheetError.h"

#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace tulipax {

namespace {

// Size of each inflate call into a stack buffer; both readers take the part in chunks of this
// size.
constexpr size_t kChunkBytes = 64 * 1024;
// Once the accumulated piece reaches this size, readInPieces tries to cut it; with 64 KB chunks
// that is after the 16th chunk.
constexpr size_t kPieceBytes = 1024 * 1024;

// The characters a namespace prefix may be made of, walked backwards from a match to find where
// the tag name starts.
bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.' || c == ':';
}

// Just past the last "</element>" or "</prefix:element>" in `text`, or npos. Text content
// cannot hold a '<', so such a match is a real end tag (short of one inside a comment or
// CDATA section, which at worst splits that one element). Only the text from `from` on is
// searched, less the length of a tag that may straddle it: the rest was searched before.
size_t afterLastEndTag(std::string_view text, std::string_view element, size_t from) {
    const std::string needle = std::string{element} + '>';
    // Starts the search a needle's length before `from`, so a match that began in the old text and
    // ends in the new text is still found. The prefix walk below reads `text`, not `fresh`, so it
    // may reach back before this point.
    const size_t first = from > needle.size() ? from - needle.size() : 0;
    const std::string_view fresh = text.substr(first);
    for (size_t found = fresh.rfind(needle); found != std::string_view::npos;
         found = found == 0 ? std::string_view::npos : fresh.rfind(needle, found - 1)) {
        const size_t at = first + found;
        size_t start = at;
        while (start > 0 && isNameChar(text[start - 1]))
            --start;
        // For element "row": "</x:row>" passes through the colon test, "</row>" because no name
        // characters precede it, while "</myrow>" fails because the walk stopped on 'y' and not on
        // ':'.
        const bool prefixed = start == at || text[at - 1] == ':';
        if (prefixed && start >= 2 && text[start - 1] == '/' && text[start - 2] == '<')
            return at + needle.size();
    }
    return std::string_view::npos;
}

QString nameText(std::string_view name) {
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

// Turns a libzip error code into libzip's own message text for the errors thrown below.
QString zipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

} // namespace

// `m_bytes` is a member so that the buffer the source reads from stays alive as long as the
// archive; the 0 passed to the source means libzip never frees that data.
ZipPackage::ZipPackage(const QByteArray& bytes, std::int64_t maxEntryBytes)
    : m_bytes{bytes}
    , m_maxEntryBytes{maxEntryBytes} {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(
        m_bytes.constData(), static_cast<zip_uint64_t>(m_bytes.size()), 0, &error);
    if (source != nullptr) {
        m_archive = zip_open_from_source(source, ZIP_RDONLY, &error);
        // When the open fails, the source is still ours to free.
        if (m_archive == nullptr)
            zip_source_free(source);
    }
    if (m_archive == nullptr) {
        const QString text = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        throw SpreadsheetError{
            QStringLiteral("o arquivo está corrompido ou incompleto (%1)").arg(text)};
    }
    // Only reached when the archive opened; the failing branch released the error before throwing.
    zip_error_fini(&error);
}

ZipPackage::~ZipPackage() {
    zip_discard(m_archive);
}

// Returns libzip's index, or a negative value when neither the exact nor the case-insensitive
// lookup finds the name.
std::int64_t ZipPackage::locate(std::string_view name) const {
    const std::string key{name};
    zip_int64_t index = zip_name_locate(m_archive, key.c_str(), ZIP_FL_ENC_GUESS);
    if (index < 0) // Some writers differ in the case of part names.
        index = zip_name_locate(m_archive, key.c_str(), ZIP_FL_NOCASE | ZIP_FL_ENC_GUESS);
    return index;
}

bool ZipPackage::contains(std::string_view name) const {
    return locate(name) >= 0;
}

// Entries whose size libzip does not know pass this check; the readers still bound what those
// entries inflate to.
void ZipPackage::checkDeclaredSizes() const {
    const zip_int64_t count = zip_get_num_entries(m_archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(m_archive, static_cast<zip_uint64_t>(i), 0, &stat) != 0)
            throw SpreadsheetError{
                QStringLiteral("o índice do arquivo compactado está corrompido")};
        if ((stat.valid & ZIP_STAT_SIZE) != 0 &&
            stat.size > static_cast<zip_uint64_t>(m_maxEntryBytes))
            throw SpreadsheetError{QStringLiteral("a parte %1 é grande demais")
                                       .arg(QString::fromUtf8(stat.name ? stat.name : "?"))};
    }
}

void ZipPackage::FileCloser::operator()(zip_file* file) const {
    zip_fclose(file);
}

// The error text comes from the archive's last error, set by the failed open.
ZipPackage::PartFile ZipPackage::open(std::int64_t index, std::string_view name) const {
    PartFile file{zip_fopen_index(m_archive, static_cast<zip_uint64_t>(index), 0)};
    if (!file)
        throw SpreadsheetError{
            QStringLiteral("a parte %1 não pode ser aberta (%2)")
                .arg(nameText(name), zipErrorText(zip_error_code_zip(zip_get_error(m_archive))))};
    return file;
}

// A negative result from libzip throws, so callers only ever see a chunk length or 0 at the end of
// the part.
std::int64_t ZipPackage::readChunk(zip_file* file, std::string_view name, char* buffer,
                                   std::int64_t size) const {
    const zip_int64_t got = zip_fread(file, buffer, static_cast<zip_uint64_t>(size));
    if (got < 0)
        throw SpreadsheetError{
            QStringLiteral("a parte %1 está corrompida (%2)")
                .arg(nameText(name), QString::fromUtf8(zip_file_strerror(file)))};
    return got;
}

std::optional<std::string> ZipPackage::read(std::string_view name, std::int64_t maxBytes) const {
    const std::int64_t index = locate(name);
    if (index < 0)
        return std::nullopt;
    // A negative `maxBytes` means no extra limit; for example 1 MB against a 256 MB package bound
    // gives 1 MB.
    const std::int64_t bound = maxBytes < 0 ? m_maxEntryBytes : std::min(maxBytes, m_maxEntryBytes);
    const PartFile file = open(index, name);
    zip_stat_t stat;
    std::string out;
    // The declared size is only a hint: a crafted file may lie about it.
    if (zip_stat_index(m_archive, static_cast<zip_uint64_t>(index), 0, &stat) == 0 &&
        (stat.valid & ZIP_STAT_SIZE) != 0)
        out.reserve(static_cast<size_t>(std::min<zip_uint64_t>(
            stat.size,
            static_cast<zip_uint64_t>(std::min<std::int64_t>(bound, 64 * 1024 * 1024)))));
    char buffer[kChunkBytes];
    while (const std::int64_t got = readChunk(file.get(), name, buffer, sizeof buffer)) {
        // Checked before appending, so `out` never grows past the bound, even by one chunk.
        if (static_cast<std::int64_t>(out.size()) + got > bound)
            throw SpreadsheetError{
                QStringLiteral("a parte %1 é grande demais").arg(nameText(name))};
        out.append(buffer, static_cast<size_t>(got));
    }
    return out;
}

std::int64_t ZipPackage::declaredSize(std::int64_t index) const {
    zip_stat_t stat;
    if (zip_stat_index(m_archive, static_cast<zip_uint64_t>(index), 0, &stat) != 0 ||
        (stat.valid & ZIP_STAT_SIZE) == 0)
        return 0;
    // Clamped so a declared size beyond the signed range cannot turn negative.
    return static_cast<std::int64_t>(std::min<zip_uint64_t>(stat.size, INT64_MAX));
}

bool ZipPackage::readInPieces(std::string_view name, std::string_view element,
                              const std::function<bool(std::string_view)>& consume,
                              ImportProgress* progress) const {
    const std::int64_t index = locate(name);
    if (index < 0)
        return false;
    const PartFile file = open(index, name);
    // The declared size is only looked up when someone listens for progress.
    const std::int64_t declared = progress ? declaredSize(index) : 0;
    std::string piece;
    // How much of `piece` has already been searched for an end tag, so each search only looks at
    // new text.
    size_t searched = 0;
    std::int64_t total = 0;
    char buffer[kChunkBytes];
    while (const std::int64_t got = readChunk(file.get(), name, buffer, sizeof buffer)) {
        total += got;
        if (total > m_maxEntryBytes)
            throw SpreadsheetError{
                QStringLiteral("a parte %1 é grande demais").arg(nameText(name))};
        if (progress)
            progress->advance(total, declared);
        piece.append(buffer, static_cast<size_t>(got));
        if (piece.size() < kPieceBytes)
            continue;
        const size_t cut = afterLastEndTag(piece, element, searched);
        searched = piece.size();
        // No end tag yet: the piece keeps growing until one arrives or it passes kMaxPieceBytes.
        if (cut == std::string_view::npos) {
            if (static_cast<std::int64_t>(piece.size()) > kMaxPieceBytes)
                throw SpreadsheetError{
                    QStringLiteral("a planilha é grande demais (a parte %1 tem um trecho de mais "
                                   "de %2 MB numa só linha ou texto)")
                        .arg(nameText(name))
                        .arg(kMaxPieceBytes / (1024 * 1024))};
            continue;
        }
        // The callback only sees text up to the cut, so every element it walks ends inside the
        // piece.
        if (!consume(std::string_view{piece}.substr(0, cut)))
            return true;
        piece.erase(0, cut);
        // The remainder is searched again from its start on the next attempt.
        searched = 0;
    }
    // The last piece may be empty, and what the callback returns for it is ignored.
    consume(piece);
    return true;
}

} // namespace tulipax
