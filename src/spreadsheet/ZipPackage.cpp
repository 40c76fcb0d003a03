#include "spreadsheet/ZipPackage.h"

#include "spreadsheet/SpreadsheetError.h"

#include <zip.h>

#include <memory>

namespace tulipax {

namespace {

struct ZipFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

QString zipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

} // namespace

ZipPackage::ZipPackage(const QByteArray& bytes, std::int64_t maxEntryBytes)
    : m_bytes{bytes}
    , m_maxEntryBytes{maxEntryBytes} {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(
        m_bytes.constData(), static_cast<zip_uint64_t>(m_bytes.size()), 0, &error);
    if (source != nullptr) {
        m_archive = zip_open_from_source(source, ZIP_RDONLY, &error);
        if (m_archive == nullptr)
            zip_source_free(source);
    }
    if (m_archive == nullptr) {
        const QString text = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        throw SpreadsheetError{
            QStringLiteral("o arquivo está corrompido ou incompleto (%1)").arg(text)};
    }
    zip_error_fini(&error);
}

ZipPackage::~ZipPackage() {
    zip_discard(m_archive);
}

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

std::optional<std::string> ZipPackage::read(std::string_view name) const {
    const std::int64_t index = locate(name);
    if (index < 0)
        return std::nullopt;
    std::unique_ptr<zip_file_t, ZipFileCloser> file{
        zip_fopen_index(m_archive, static_cast<zip_uint64_t>(index), 0)};
    if (!file)
        throw SpreadsheetError{
            QStringLiteral("a parte %1 não pode ser aberta (%2)")
                .arg(QString::fromUtf8(name.data(), name.size()),
                     zipErrorText(zip_error_code_zip(zip_get_error(m_archive))))};
    zip_stat_t stat;
    std::string out;
    // The declared size is only a hint: a crafted file may lie about it.
    if (zip_stat_index(m_archive, static_cast<zip_uint64_t>(index), 0, &stat) == 0 &&
        (stat.valid & ZIP_STAT_SIZE) != 0)
        out.reserve(static_cast<size_t>(std::min<zip_uint64_t>(
            stat.size,
            static_cast<zip_uint64_t>(std::min<std::int64_t>(m_maxEntryBytes, 64 * 1024 * 1024)))));
    char buffer[64 * 1024];
    for (;;) {
        const zip_int64_t got = zip_fread(file.get(), buffer, sizeof buffer);
        if (got < 0)
            throw SpreadsheetError{QStringLiteral("a parte %1 está corrompida (%2)")
                                       .arg(QString::fromUtf8(name.data(), name.size()),
                                            QString::fromUtf8(zip_file_strerror(file.get())))};
        if (got == 0)
            break;
        if (static_cast<std::int64_t>(out.size()) + got > m_maxEntryBytes)
            throw SpreadsheetError{QStringLiteral("a parte %1 é grande demais")
                                       .arg(QString::fromUtf8(name.data(), name.size()))};
        out.append(buffer, static_cast<size_t>(got));
    }
    return out;
}

} // namespace tulipax
