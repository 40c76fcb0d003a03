#include "spreadsheet/OdsReader.h"

#include "spreadsheet/CellText.h"
#include "spreadsheet/SpreadsheetError.h"
#include "spreadsheet/XmlScanner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace tulipax {

namespace {

using namespace std::string_view_literals;

// Elements inside a cell or paragraph whose text is not the cell's: comments, notes and
// drawings anchored to the cell.
constexpr std::string_view kForeignElements[] = {
    "annotation", "note", "frame", "custom-shape", "g", "rect", "ellipse", "line", "ruby-text"};

bool isForeign(std::string_view name) {
    return std::find(std::begin(kForeignElements), std::end(kForeignElements), name) !=
           std::end(kForeignElements);
}

// How much longer than a cell the raw text of a paragraph may be before its white space is
// folded (an indented file has runs of it).
constexpr qsizetype kFoldedSpaceRoom = 8;

std::int64_t count(std::string_view attributes, std::string_view name, std::int64_t most) {
    std::int64_t value = 1;
    const std::string_view text = xmlAttribute(attributes, name);
    std::from_chars(text.data(), text.data() + text.size(), value);
    return std::clamp<std::int64_t>(value, 1, most);
}

// Character data in a paragraph: runs of white space (line breaks of an indented file
// included) show as one space; the file writes the spaces it means with <text:s>. Text far
// past a cell's limit is refused before the rest of it is decoded; the caller checks the
// exact length once the white space has been folded.
void appendParagraphText(std::string_view raw, QString& text, const GridBuilder& cells) {
    QString piece;
    if (!appendXmlText(raw, piece, kFoldedSpaceRoom * cells.maxCellChars()))
        cells.checkCellLength(cells.maxCellChars() + 1);
    bool lastSpace = !text.isEmpty() && text.back() == u' ';
    qsizetype kept = 0;
    for (const QChar c : piece) {
        const bool space = c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
        if (space && lastSpace)
            continue;
        piece[kept++] = space ? QChar{u' '} : c;
        lastSpace = space;
    }
    piece.truncate(kept);
    text += piece;
}

// "PT12H30M05S" (hours may pass 24; "P1DT2H" adds days) as "hh:mm:ss".
QString fromDuration(std::string_view value) {
    std::string_view rest = value;
    if (!rest.empty() && rest.front() == '-')
        rest.remove_prefix(1);
    if (rest.empty() || rest.front() != 'P')
        return decodeXmlText(value);
    rest.remove_prefix(1);
    double parts[4] = {}; // days, hours, minutes, seconds
    while (!rest.empty()) {
        if (rest.front() == 'T') {
            rest.remove_prefix(1);
            continue;
        }
        double number = 0;
        const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
        if (error != std::errc{} || end == rest.data() + rest.size())
            return decodeXmlText(value);
        const std::string_view units = "DHMS";
        const size_t unit = units.find(*end);
        if (unit == std::string_view::npos)
            return decodeXmlText(value);
        parts[unit] = number;
        rest.remove_prefix(static_cast<size_t>(end - rest.data()) + 1);
    }
    const auto total = std::llround(((parts[0] * 24 + parts[1]) * 60 + parts[2]) * 60 + parts[3]);
    if (total < 0 || total > 24LL * 3600 * 100000)
        return decodeXmlText(value);
    return cell_text::fromDateTime(0, 0, 0, static_cast<int>(total / 3600),
                                   static_cast<int>(total / 60 % 60), static_cast<int>(total % 60));
}

// Walks content.xml as its pieces arrive; the first table is the first sheet.
class ContentReader final {
public:
    explicit ContentReader(GridBuilder& cells)
        : m_cells{cells} {}

    // False once the first table has ended: the rest of the part is not needed.
    bool readPiece(std::string_view xml);
    bool finished() const { return m_finished; }

private:
    void startRow(const XmlTag& tag);
    void endRow();
    void readCell(XmlScanner& scanner, const XmlTag& tag);
    QString cellValue(XmlScanner& scanner, const XmlTag& tag);
    QString readParagraphs(XmlScanner& scanner, std::string_view cellName);
    void readParagraph(XmlScanner& scanner, std::string_view name, QString& text);
    void place(const QString& text, std::int64_t columns);

    GridBuilder& m_cells;
    int m_tableDepth{0};
    bool m_finished{false};
    std::int64_t m_row{0};
    std::int64_t m_rowRepeat{1};
    std::int64_t m_column{0};
};

bool ContentReader::readPiece(std::string_view xml) {
    XmlScanner scanner{xml};
    XmlTag tag;
    while (scanner.next(tag)) {
        if (tag.name == "table"sv) {
            m_tableDepth += tag.selfClosing ? 0 : tag.closing ? -1 : 1;
            m_finished = m_tableDepth <= 0;
            if (m_finished)
                return false;
        } else if (m_tableDepth != 1) {
            continue;
        } else if (tag.name == "table-row"sv) {
            if (tag.closing)
                endRow();
            else
                startRow(tag);
            if (tag.selfClosing)
                endRow();
        } else if (!tag.closing &&
                   (tag.name == "table-cell"sv || tag.name == "covered-table-cell"sv)) {
            readCell(scanner, tag);
        }
    }
    return true;
}

void ContentReader::startRow(const XmlTag& tag) {
    m_rowRepeat = count(tag.attributes, "number-rows-repeated", GridBuilder::kMaxRows);
    m_column = 0;
}

void ContentReader::endRow() {
    m_row = std::min(m_row + m_rowRepeat, GridBuilder::kMaxRows);
    m_rowRepeat = 1;
}

void ContentReader::readCell(XmlScanner& scanner, const XmlTag& tag) {
    const std::int64_t repeat =
        count(tag.attributes, "number-columns-repeated", GridBuilder::kMaxColumns);
    place(cellValue(scanner, tag), repeat);
    m_column = std::min(m_column + repeat, GridBuilder::kMaxColumns);
}

// The value as the user sees it: numbers, dates, times and truth values from the value the
// cell stores (a formula's last result included), text from its paragraphs.
QString ContentReader::cellValue(XmlScanner& scanner, const XmlTag& tag) {
    const std::string_view type = xmlAttribute(tag.attributes, "value-type");
    std::string_view stored;
    QString text;
    if (type == "float"sv || type == "percentage"sv || type == "currency"sv) {
        stored = xmlAttribute(tag.attributes, "value");
        double number = 0;
        const auto [end, error] =
            std::from_chars(stored.data(), stored.data() + stored.size(), number);
        if (!stored.empty() && error == std::errc{} && end == stored.data() + stored.size())
            text = cell_text::fromNumber(number);
    } else if (type == "date"sv) {
        stored = xmlAttribute(tag.attributes, "date-value");
        text = cell_text::fromIsoText(decodeXmlText(stored));
    } else if (type == "time"sv) {
        stored = xmlAttribute(tag.attributes, "time-value");
        text = stored.empty() ? QString{} : fromDuration(stored);
    } else if (type == "boolean"sv) {
        stored = xmlAttribute(tag.attributes, "boolean-value");
        text = stored.empty() ? QString{} : cell_text::fromBool(stored == "true"sv);
    }
    if (tag.selfClosing)
        return text.isEmpty() ? decodeXmlText(xmlAttribute(tag.attributes, "string-value")) : text;
    if (!text.isEmpty()) {
        scanner.skipElement(tag.name);
        return text;
    }
    // Text, or a value the cell does not store: what its paragraphs show. An error result
    // shows only there, with an empty string value beside it.
    text = readParagraphs(scanner, tag.name);
    return text.isEmpty() ? decodeXmlText(xmlAttribute(tag.attributes, "string-value")) : text;
}

QString ContentReader::readParagraphs(XmlScanner& scanner, std::string_view cellName) {
    QString text;
    int paragraphs = 0;
    XmlTag tag;
    while (scanner.next(tag)) {
        if (tag.closing) {
            if (tag.name == cellName)
                break;
        } else if (tag.name == "p"sv || tag.name == "h"sv) {
            if (paragraphs++ > 0)
                text += u'\n';
            if (!tag.selfClosing)
                readParagraph(scanner, tag.name, text);
        } else if (!tag.selfClosing) {
            scanner.skipElement(tag.name);
        }
    }
    return text;
}

void ContentReader::readParagraph(XmlScanner& scanner, std::string_view name, QString& text) {
    XmlTag tag;
    for (;;) {
        appendParagraphText(scanner.textUntilNextTag(), text, m_cells);
        m_cells.checkCellLength(text.size());
        if (!scanner.next(tag) || (tag.closing && tag.name == name))
            return;
        if (tag.closing)
            continue;
        if (tag.name == "s"sv)
            text += QString(count(tag.attributes, "c", GridBuilder::kMaxColumns * 16), u' ');
        else if (tag.name == "tab"sv)
            text += u'\t';
        else if (tag.name == "line-break"sv)
            text += u'\n';
        else if (isForeign(tag.name) && !tag.selfClosing)
            scanner.skipElement(tag.name);
    }
}

// A repeated cell in a repeated row fills the whole block. Repeats are cut at the edge of
// the sheet, and an empty block (such as the repeat an office suite writes to fill the
// sheet to its last row) costs nothing.
void ContentReader::place(const QString& text, std::int64_t columns) {
    if (text.isEmpty())
        return;
    const std::int64_t rows =
        std::max<std::int64_t>(1, std::min(m_rowRepeat, GridBuilder::kMaxRows - m_row));
    columns = std::max<std::int64_t>(1, std::min(columns, GridBuilder::kMaxColumns - m_column));
    for (std::int64_t r = 0; r < rows; ++r)
        for (std::int64_t c = 0; c < columns; ++c)
            m_cells.add(m_row + r, m_column + c, text);
}

} // namespace

bool OdsReader::recognises(const QByteArray& mimetype) {
    return mimetype.trimmed().startsWith("application/vnd.oasis.opendocument.spreadsheet");
}

void OdsReader::read(const ZipPackage& package, GridBuilder& cells) {
    ContentReader reader{cells};
    cells.progress().stage(0, 95);
    if (!package.readInPieces(
            "content.xml", "table-row",
            [&reader](std::string_view xml) { return reader.readPiece(xml); }, &cells.progress()))
        throw SpreadsheetError{QStringLiteral("o arquivo não contém o conteúdo da planilha")};
    if (!reader.finished())
        throw SpreadsheetError{QStringLiteral("o conteúdo da planilha está incompleto")};
}

} // namespace tulipax
