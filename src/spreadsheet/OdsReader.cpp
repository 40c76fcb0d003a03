#include "spreadsheet/OdsReader.h"

#include "spreadsheet/CellText.h"
#include "spreadsheet/SpreadsheetError.h"

#include <orcus/orcus_ods.hpp>
#include <orcus/spreadsheet/import_interface.hpp>
#include <zip.h>

#include <QHash>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tulipax {

namespace {

namespace ss = orcus::spreadsheet;

QString utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

quint64 cellKey(ss::row_t row, ss::col_t col) {
    return (static_cast<quint64>(static_cast<quint32>(row)) << 32) | static_cast<quint32>(col);
}

// The text pool the document's string cells refer to by index.
class StringPool final : public ss::iface::import_shared_strings {
public:
    size_t append(std::string_view s) override { return push(utf8(s)); }
    size_t add(std::string_view s) override { return push(utf8(s)); }
    void set_segment_font(size_t) override {}
    void set_segment_bold(bool) override {}
    void set_segment_italic(bool) override {}
    void set_segment_font_name(std::string_view) override {}
    void set_segment_font_size(double) override {}
    void set_segment_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t,
                                ss::color_elem_t) override {}
    void append_segment(std::string_view s) override { m_segments.append(s); }
    size_t commit_segments() override {
        const size_t index = push(utf8(m_segments));
        m_segments.clear();
        return index;
    }

    QString at(size_t index) const {
        return index < m_strings.size() ? m_strings[index] : QString{};
    }

private:
    size_t push(QString text) {
        m_strings.push_back(std::move(text));
        return m_strings.size() - 1;
    }

    std::vector<QString> m_strings;
    std::string m_segments;
};

class SheetCells;

// The result a formula cell last showed is what the user sees, so that is what we keep.
class FormulaResult final : public ss::iface::import_formula {
public:
    explicit FormulaResult(SheetCells& sheet)
        : m_sheet{sheet} {}
    void set_position(ss::row_t row, ss::col_t col) override {
        m_row = row;
        m_col = col;
        m_text.clear();
    }
    void set_formula(ss::formula_grammar_t, std::string_view) override {}
    void set_shared_formula_index(size_t) override {}
    void set_result_string(std::string_view value) override { m_text = utf8(value); }
    void set_result_value(double value) override { m_text = cell_text::fromNumber(value); }
    void set_result_bool(bool value) override { m_text = cell_text::fromBool(value); }
    void set_result_empty() override { m_text.clear(); }
    void commit() override;

private:
    SheetCells& m_sheet;
    ss::row_t m_row{0};
    ss::col_t m_col{0};
    QString m_text;
};

// One sheet's cells; only the first sheet keeps them, the others are read and dropped.
class SheetCells final : public ss::iface::import_sheet {
public:
    SheetCells(const StringPool& strings, bool keep)
        : m_strings{strings}
        , m_keep{keep} {}

    ss::iface::import_formula* get_formula() override { return &m_formula; }
    void set_auto(ss::row_t row, ss::col_t col, std::string_view s) override {
        put(row, col, utf8(s));
    }
    void set_string(ss::row_t row, ss::col_t col, ss::string_id_t sindex) override {
        put(row, col, m_strings.at(sindex));
    }
    void set_value(ss::row_t row, ss::col_t col, double value) override {
        put(row, col, cell_text::fromNumber(value));
    }
    void set_bool(ss::row_t row, ss::col_t col, bool value) override {
        put(row, col, cell_text::fromBool(value));
    }
    void set_date_time(ss::row_t row, ss::col_t col, int year, int month, int day, int hour,
                       int minute, double second) override {
        put(row, col,
            cell_text::fromDateTime(year, month, day, hour, minute,
                                    static_cast<int>(std::lround(second))));
    }
    void set_format(ss::row_t, ss::col_t, size_t) override {}
    void set_format(ss::row_t, ss::col_t, ss::row_t, ss::col_t, size_t) override {}
    void fill_down_cells(ss::row_t row, ss::col_t col, ss::row_t count) override {
        const QString text = m_cells.value(cellKey(row, col));
        for (ss::row_t i = 1; i <= count && row + i < kRows; ++i)
            put(row + i, col, text);
    }
    ss::range_size_t get_sheet_size() const override { return {kRows, kColumns}; }

    void put(ss::row_t row, ss::col_t col, QString text) {
        if (m_keep && row >= 0 && col >= 0 && row < kRows && col < kColumns)
            m_cells.insert(cellKey(row, col), std::move(text));
    }
    void moveTo(GridBuilder& cells) {
        for (auto it = m_cells.begin(); it != m_cells.end(); ++it)
            cells.add(it.key() >> 32, it.key() & 0xFFFFFFFFu, std::move(it.value()));
        m_cells.clear();
    }

private:
    static constexpr ss::row_t kRows = 1048576;
    static constexpr ss::col_t kColumns = 16384;

    const StringPool& m_strings;
    bool m_keep;
    FormulaResult m_formula{*this};
    QHash<quint64, QString> m_cells;
};

void FormulaResult::commit() {
    m_sheet.put(m_row, m_col, m_text);
}

class FirstSheetFactory final : public ss::iface::import_factory {
public:
    ss::iface::import_shared_strings* get_shared_strings() override { return &m_strings; }
    ss::iface::import_sheet* append_sheet(ss::sheet_t index, std::string_view name) override {
        if (index == 0 && !m_firstName) {
            m_firstName = std::string{name};
            return &m_first;
        }
        return &m_others;
    }
    ss::iface::import_sheet* get_sheet(std::string_view name) override {
        return m_firstName && *m_firstName == name ? &m_first : &m_others;
    }
    ss::iface::import_sheet* get_sheet(ss::sheet_t index) override {
        return index == 0 ? &m_first : &m_others;
    }
    void finalize() override {}

    void moveTo(GridBuilder& cells) { m_first.moveTo(cells); }

private:
    StringPool m_strings;
    SheetCells m_first{m_strings, true};
    SheetCells m_others{m_strings, false};
    std::optional<std::string> m_firstName;
};

struct ZipSourceFree {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using ZipSource = std::unique_ptr<zip_source_t, ZipSourceFree>;

[[noreturn]] void packagingFailed(zip_error_t* error) {
    const QString text = QString::fromUtf8(zip_error_strerror(error));
    throw SpreadsheetError{QStringLiteral("a planilha não pôde ser preparada (%1)").arg(text)};
}

// Adds `data` uncompressed: the package lives only for the next read, so deflating would
// cost time for nothing.
void addStored(zip_t* archive, const char* name, std::string_view data) {
    zip_source_t* part = zip_source_buffer(archive, data.data(), data.size(), 0);
    if (part == nullptr)
        packagingFailed(zip_get_error(archive));
    const zip_int64_t index = zip_file_add(archive, name, part, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(part);
        packagingFailed(zip_get_error(archive));
    }
    if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0) != 0)
        packagingFailed(zip_get_error(archive));
}

std::string writtenBytes(zip_source_t* buffer) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(buffer, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0 ||
        zip_source_open(buffer) != 0)
        packagingFailed(zip_source_error(buffer));
    std::string out(static_cast<size_t>(stat.size), '\0');
    const zip_int64_t got = zip_source_read(buffer, out.data(), stat.size);
    zip_source_close(buffer);
    if (got < 0 || static_cast<zip_uint64_t>(got) != stat.size)
        packagingFailed(zip_source_error(buffer));
    return out;
}

// A well-formed package holding only what the cells are read from, with truthful sizes.
std::string packageOf(const std::string& content) {
    static constexpr std::string_view kMimetype = "application/vnd.oasis.opendocument.spreadsheet";
    zip_error_t error;
    zip_error_init(&error);
    const ZipSource buffer{zip_source_buffer_create(nullptr, 0, 0, &error)};
    if (!buffer)
        packagingFailed(&error);
    // The archive releases its source on close; the bytes written are still to be read.
    zip_source_keep(buffer.get());
    zip_t* archive = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        zip_source_free(buffer.get());
        packagingFailed(&error);
    }
    try {
        addStored(archive, "mimetype", kMimetype);
        addStored(archive, "content.xml", content);
    } catch (const SpreadsheetError&) {
        zip_discard(archive);
        throw;
    }
    if (zip_close(archive) != 0) {
        zip_error_t* closeError = zip_get_error(archive);
        const QString text = QString::fromUtf8(zip_error_strerror(closeError));
        zip_discard(archive);
        throw SpreadsheetError{QStringLiteral("a planilha não pôde ser preparada (%1)").arg(text)};
    }
    return writtenBytes(buffer.get());
}

} // namespace

bool OdsReader::recognises(const QByteArray& mimetype) {
    return mimetype.trimmed().startsWith("application/vnd.oasis.opendocument.spreadsheet");
}

void OdsReader::read(const ZipPackage& package, GridBuilder& cells) {
    std::optional<std::string> content = package.read("content.xml");
    if (!content)
        throw SpreadsheetError{QStringLiteral("o arquivo não contém o conteúdo da planilha")};
    const std::string rebuilt = packageOf(*content);
    content.reset(); // a large sheet should not be held twice while it is parsed
    FirstSheetFactory factory;
    orcus::orcus_ods filter{&factory};
    filter.read_stream(rebuilt);
    factory.moveTo(cells);
}

} // namespace tulipax
