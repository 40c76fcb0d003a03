/*
 * Reads the first worksheet of a zipped Office Open XML package in passes that share one
 * GridBuilder. locateParts follows the package relationships to the workbook part, reads its 1904
 * flag, picks the first sheet whose relationship leads to a worksheet, and resolves the
 * shared-strings and styles parts, falling back to the usual paths. XlsxReader::read then streams
 * the shared strings, builds a table telling which cell styles are dates, and hands both to
 * SheetReader. SheetReader streams the sheet part in pieces cut between rows. Each cell becomes
 * text and goes into the builder at its row and column, taken from its reference or counted on
 * from the cell before it.
 */
#include "spreadsheet/XlsxReader.h"

#include "spreadsheet/CellText.h"
#include "spreadsheet/SpreadsheetError.h"
#include "spreadsheet/XmlScanner.h"

#include <QStringList>

#include <algorithm>

#include <charconv>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tulipax {

namespace {

using namespace std::string_view_literals;

// The parts that only describe the workbook are small; a larger one is a crafted file.
constexpr std::int64_t kStructurePartBytes = 32 * 1024 * 1024;
// The count a workbook declares for its shared strings is only a hint.
constexpr size_t kMostReservedStrings = 1'000'000;

QString partName(std::string_view path) {
    // Takes the part path as UTF-8 so it can appear in messages.
    return QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
}

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// ---- Package structure: which parts make the first worksheet ------------------------

struct Relationship {
    std::string id;
    std::string type;
    std::string target;
};

// Example: "xl/workbook.xml" gives "xl/". A path with no slash gives an empty string, which stands
// for the package root.
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string{} : path.substr(0, slash + 1);
}

// A relationship target relative to the part that names it, as a package path.
std::string resolveTarget(const std::string& base, const std::string& target) {
    // A leading '/' makes the target absolute from the root; otherwise it is joined to the base
    // folder. Example: base "xl/worksheets/" and target "../sharedStrings.xml" give
    // "xl/sharedStrings.xml". A ".." at the root is dropped, so the result never climbs above the
    // package.
    std::string joined = !target.empty() && target[0] == '/' ? target.substr(1) : base + target;
    QStringList parts;
    for (const QString& part : QString::fromStdString(joined).split(u'/', Qt::SkipEmptyParts)) {
        if (part == u"..")
            parts.isEmpty() ? void() : parts.removeLast();
        else if (part != u".")
            parts.append(part);
    }
    return parts.join(u'/').toStdString();
}

std::vector<Relationship> readRelationships(const ZipPackage& package, const std::string& part) {
    // Example: part "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels", and the empty part gives
    // "_rels/.rels", the package's own relationships that workbookPath reads.
    const std::string relsPath =
        folderOf(part) + "_rels/" + part.substr(folderOf(part).size()) + ".rels";
    std::vector<Relationship> result;
    const std::optional<std::string> xml = package.read(relsPath, kStructurePartBytes);
    // A missing relationships part yields an empty list, so callers use their fallback paths.
    if (!xml)
        return result;
    XmlScanner scanner{*xml};
    XmlTag tag;
    while (scanner.next(tag)) {
        if (tag.closing || tag.name != "Relationship"sv)
            continue;
        // Id and Target are decoded from XML escapes. Type is kept raw because it is only compared
        // by its ending.
        result.push_back(
            {decodeXmlText(xmlAttribute(tag.attributes, "Id")).toStdString(),
             std::string{xmlAttribute(tag.attributes, "Type")},
             resolveTarget(folderOf(part),
                           decodeXmlText(xmlAttribute(tag.attributes, "Target")).toStdString())});
    }
    return result;
}

std::string targetOfType(const std::vector<Relationship>& rels, std::string_view typeSuffix,
                         std::string fallback) {
    // Types are compared by their ending only, so any URI before the suffix is accepted. The first
    // match wins.
    for (const Relationship& rel : rels)
        if (endsWith(rel.type, typeSuffix))
            return rel.target;
    return fallback;
}

struct WorkbookParts {
    std::string sheet;
    std::string sharedStrings;
    std::string styles;
    bool from1904{false};
};

std::string workbookPath(const ZipPackage& package) {
    return targetOfType(readRelationships(package, ""), "/officeDocument", "xl/workbook.xml");
}

// The worksheets a workbook's relationships name, by relationship id.
std::unordered_map<QString, std::string> worksheetTargets(const std::vector<Relationship>& rels) {
    std::unordered_map<QString, std::string> targets;
    for (const Relationship& rel : rels)
        if (endsWith(rel.type, "/worksheet"))
            targets.try_emplace(QString::fromStdString(rel.id), rel.target);
    return targets;
}

// The first sheet whose relationship leads to a worksheet (chart sheets come before it in
// some workbooks). Each sheet is looked up once: a crafted workbook lists tens of
// thousands of sheets and relationships.
WorkbookParts locateParts(const ZipPackage& package) {
    WorkbookParts parts;
    const std::string workbook = workbookPath(package);
    const std::optional<std::string> xml = package.read(workbook, kStructurePartBytes);
    if (!xml)
        throw SpreadsheetError{QStringLiteral("a pasta de trabalho não foi encontrada no arquivo")};
    const std::vector<Relationship> rels = readRelationships(package, workbook);
    const std::unordered_map<QString, std::string> worksheets = worksheetTargets(rels);
    XmlScanner scanner{*xml};
    XmlTag tag;
    // The scan stops once a sheet is chosen, so a workbookPr that comes after that sheet is never
    // read.
    while (parts.sheet.empty() && scanner.next(tag)) {
        if (tag.closing)
            continue;
        if (tag.name == "workbookPr"sv) {
            const std::string_view flag = xmlAttribute(tag.attributes, "date1904");
            parts.from1904 = flag == "1"sv || flag == "true"sv;
        } else if (tag.name == "sheet"sv) {
            // xmlAttribute matches by local name, so the prefixed relationship id is found under
            // "id". Sheets whose id leads to no worksheet, such as chart sheets, are passed over.
            const auto found = worksheets.find(decodeXmlText(xmlAttribute(tag.attributes, "id")));
            if (found != worksheets.end())
                parts.sheet = found->second;
        }
    }
    if (parts.sheet.empty())
        throw SpreadsheetError{QStringLiteral("a pasta de trabalho não tem nenhuma planilha")};
    // When the relationships do not name these parts, the usual paths are used. A styles part that
    // is missing still leaves the import going.
    parts.sharedStrings = targetOfType(rels, "/sharedStrings", "xl/sharedStrings.xml");
    parts.styles = targetOfType(rels, "/styles", "xl/styles.xml");
    return parts;
}

// ---- Text runs -----------------------------------------------------------------------

// The text of an <si> or <is> element: its <t> runs joined, phonetic guides left out. A
// text longer than a cell may be is refused as soon as it passes the limit.
QString readRichText(XmlScanner& scanner, std::string_view element, const GridBuilder& cells) {
    QString text;
    // Counts the rPh elements the scan is inside; any <t> met while it is above zero is a phonetic
    // guide and is skipped.
    int phonetic = 0;
    XmlTag tag;
    while (scanner.next(tag)) {
        // Only the closing tag of the element that was asked for ends the text; tag names are
        // local names.
        if (tag.name == element && tag.closing)
            break;
        if (tag.name == "rPh"sv && !tag.selfClosing)
            phonetic += tag.closing ? -1 : 1;
        else if (tag.name == "t"sv && !tag.closing && !tag.selfClosing) {
            const std::string_view raw = scanner.contentUntilEndTag();
            // Once the text passes the limit, the builder's own length check is called with one
            // more than the limit, so the refusal comes from the builder.
            if (phonetic == 0 && !appendXmlText(raw, text, cells.maxCellChars()))
                cells.checkCellLength(cells.maxCellChars() + 1);
        }
    }
    return text;
}

// Each text is counted against the import's limits as it is read, so a part of millions
// of tiny texts is refused long before it is all inflated.
std::vector<QString> readSharedStrings(const ZipPackage& package, const std::string& path,
                                       GridBuilder& cells) {
    std::vector<QString> strings;
    package.readInPieces(
        path, "si",
        [&](std::string_view piece) {
            XmlScanner scanner{piece};
            XmlTag tag;
            while (scanner.next(tag)) {
                if (tag.closing)
                    continue;
                if (tag.name == "sst"sv) {
                    size_t count = 0;
                    const std::string_view unique = xmlAttribute(tag.attributes, "uniqueCount");
                    // If uniqueCount is missing or not a number, from_chars leaves count at 0.
                    std::from_chars(unique.data(), unique.data() + unique.size(), count);
                    strings.reserve(std::min<size_t>(count, kMostReservedStrings));
                } else if (tag.name == "si"sv) {
                    // A self-closing <si/> still takes an index, as empty text, so the indexes
                    // after it keep lining up.
                    strings.push_back(tag.selfClosing ? QString{}
                                                      : readRichText(scanner, "si", cells));
                    cells.addShared(strings.back());
                }
            }
            // Returning true asks for the next piece.
            return true;
        },
        &cells.progress());
    return strings;
}

// ---- Styles: which cell formats show a number as a date -------------------------------

int toInt(std::string_view text, int fallback = -1) {
    // from_chars leaves the value untouched when it fails, so the fallback is returned. A leading
    // number is still read from text like "12abc", which gives 12.
    int value = fallback;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// One pass over the part: the custom date formats are looked up by id, not searched, since
// a crafted part declares hundreds of thousands of formats and styles.
std::vector<bool> readDateStyles(const ZipPackage& package, const std::string& path) {
    std::vector<bool> dateStyles;
    const std::optional<std::string> xml = package.read(path, kStructurePartBytes);
    if (!xml)
        return dateStyles;
    std::unordered_set<int> customDates;
    bool inCellXfs = false;
    XmlScanner scanner{*xml};
    XmlTag tag;
    while (scanner.next(tag)) {
        // Tracks whether the scan is inside cellXfs, so only the xf entries there fill dateStyles
        // and their positions match the cells' "s" attribute. The xf entries of other lists are
        // not counted.
        if (tag.name == "cellXfs"sv && !tag.selfClosing) {
            inCellXfs = !tag.closing;
        } else if (tag.name == "numFmt"sv && !tag.closing) {
            // A numFmt is only taken into account for xf entries that come after it in the part.
            if (cell_text::isDateFormatCode(
                    decodeXmlText(xmlAttribute(tag.attributes, "formatCode"))))
                customDates.insert(toInt(xmlAttribute(tag.attributes, "numFmtId")));
        } else if (inCellXfs && tag.name == "xf"sv && !tag.closing) {
            // An xf with no numFmtId counts as format 0.
            const int id = toInt(xmlAttribute(tag.attributes, "numFmtId"), 0);
            dateStyles.push_back(cell_text::isBuiltInDateFormat(id) || customDates.contains(id));
        }
    }
    return dateStyles;
}

// ---- The sheet -------------------------------------------------------------------------

struct CellRef {
    std::int64_t row{-1};
    std::int64_t column{-1};
};

// "AB12" → row 11, column 27; a part that is missing or malformed stays -1.
CellRef parseCellRef(std::string_view ref) {
    CellRef cell;
    size_t i = 0;
    std::int64_t column = 0;
    // Reads at most four uppercase letters; "$" or lowercase letters leave the column at -1. The
    // row must run to the end of the reference and be at least 1, so "A0" leaves the row at -1.
    for (; i < ref.size() && i < 4 && ref[i] >= 'A' && ref[i] <= 'Z'; ++i)
        column = column * 26 + (ref[i] - 'A' + 1);
    if (i > 0)
        cell.column = column - 1;
    std::int64_t row = 0;
    const auto [end, error] = std::from_chars(ref.data() + i, ref.data() + ref.size(), row);
    if (error == std::errc{} && end == ref.data() + ref.size() && row > 0)
        cell.row = row - 1;
    return cell;
}

bool isPlainInteger(std::string_view text) {
    // Accepts at most 15 digits with no leading zero other than "0" itself. Such text is kept as
    // it stands, without passing through a double. Example: "007" is refused and ends up formatted
    // as the number 7.
    if (text.empty() || text.size() > 15 || (text[0] == '0' && text.size() > 1))
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

class SheetReader final {
public:
    // Keeps references to the string and style tables, which must outlive this reader. In
    // XlsxReader::read they are locals that outlive the temporary reader.
    SheetReader(const std::vector<QString>& strings, const std::vector<bool>& dateStyles,
                bool from1904, GridBuilder& cells)
        : m_strings{strings}
        , m_dateStyles{dateStyles}
        , m_from1904{from1904}
        , m_cells{cells} {}

    // The sheet part is read in pieces cut between rows.
    void read(const ZipPackage& package, const std::string& path);

private:
    bool readPiece(std::string_view xml);
    void readCell(XmlScanner& scanner, const XmlTag& tag);
    QString valueText(std::string_view type, std::string_view raw, int style) const;
    QString numberText(std::string_view raw, int style) const;

    QString dateText(double serial) const;

    const std::vector<QString>& m_strings;
    const std::vector<bool>& m_dateStyles;
    // Lists repeat the same few dates; their text is made once.
    mutable std::unordered_map<double, QString> m_dates;
    bool m_from1904;
    GridBuilder& m_cells;
    // Set at the opening <sheetData>; tags before it are ignored.
    bool m_inData{false};
    // Set at the end of sheetData. If the pieces run out without it, read() reports the sheet as
    // incomplete.
    bool m_finished{false};
    // The last row and column used, so a row or cell with no reference is placed right after the
    // one before it.
    std::int64_t m_row{-1};
    std::int64_t m_column{-1};
};

void SheetReader::read(const ZipPackage& package, const std::string& path) {
    // A false result from readInPieces is reported as a missing part. Otherwise m_finished must be
    // set, or the content counts as incomplete.
    if (!package.readInPieces(
            path, "row", [this](std::string_view xml) { return readPiece(xml); },
            &m_cells.progress()))
        throw SpreadsheetError{
            QStringLiteral("a planilha %1 não foi encontrada no arquivo").arg(partName(path))};
    if (!m_finished)
        throw SpreadsheetError{QStringLiteral("o conteúdo da planilha está incompleto")};
}

bool SheetReader::readPiece(std::string_view xml) {
    XmlScanner scanner{xml};
    XmlTag tag;
    while (scanner.next(tag)) {
        if (tag.name == "sheetData"sv) {
            // A closing or self-closing sheetData ends the sheet, and returning false asks for no
            // more pieces.
            if (tag.closing || tag.selfClosing) {
                m_finished = true;
                return false;
            }
            m_inData = true;
        } else if (!m_inData || tag.closing) {
            continue;
        } else if (tag.name == "row"sv) {
            const std::int64_t row = toInt(xmlAttribute(tag.attributes, "r"), 0);
            // Example: r="5" gives row 4, and a following row with no r gives row 5. The column is
            // reset so the row's first cell without a reference lands in column 0.
            m_row = row > 0 ? row - 1 : m_row + 1;
            m_column = -1;
        } else if (tag.name == "c"sv) {
            readCell(scanner, tag);
        }
    }
    return true;
}

void SheetReader::readCell(XmlScanner& scanner, const XmlTag& cellTag) {
    const CellRef ref = parseCellRef(xmlAttribute(cellTag.attributes, "r"));
    // A cell's own reference overrides the row from the row tag. The clamp puts a cell met before
    // any row into row 0.
    if (ref.row >= 0)
        m_row = ref.row;
    m_row = std::max<std::int64_t>(m_row, 0);
    m_column = ref.column >= 0 ? ref.column : m_column + 1;
    // An empty <c/> adds nothing, but the column has still moved on.
    if (cellTag.selfClosing)
        return;
    const std::string_view type = xmlAttribute(cellTag.attributes, "t");
    const int style = toInt(xmlAttribute(cellTag.attributes, "s"), 0);
    QString text;
    XmlTag tag;
    while (scanner.next(tag)) {
        if (tag.closing && tag.name == "c"sv)
            break;
        if (tag.closing || tag.selfClosing)
            continue;
        // Only <v> and the inline <is> give text. Other children, such as a formula, are skipped
        // whole; contentUntilEndTag has already consumed the </v>.
        if (tag.name == "v"sv)
            text = valueText(type, scanner.contentUntilEndTag(), style);
        else if (tag.name == "is"sv)
            text = readRichText(scanner, "is", m_cells);
        else
            scanner.skipElement(tag.name);
    }
    // The cell is added even when no value was found, with empty text.
    m_cells.add(m_row, m_column, std::move(text));
}

QString SheetReader::valueText(std::string_view type, std::string_view raw, int style) const {
    if (type == "s"sv) {
        // A non-numeric index gives -1 and is refused like an index past the end.
        const int index = toInt(raw);
        if (index < 0 || static_cast<size_t>(index) >= m_strings.size())
            throw SpreadsheetError{QStringLiteral("uma célula aponta para um texto inexistente")};
        return m_strings[static_cast<size_t>(index)];
    }
    if (type == "b"sv)
        return cell_text::fromBool(raw == "1"sv || raw == "true"sv);
    if (type == "d"sv)
        return cell_text::fromIsoText(decodeXmlText(raw));
    if (type.empty() || type == "n"sv)
        return numberText(raw, style);
    return decodeXmlText(raw); // formula text, errors, anything newer
}

QString SheetReader::numberText(std::string_view raw, int style) const {
    // A style outside the table is never a date.
    const bool isDate = style >= 0 && static_cast<size_t>(style) < m_dateStyles.size() &&
                        m_dateStyles[static_cast<size_t>(style)];
    if (!isDate && isPlainInteger(raw))
        return QString::fromLatin1(raw.data(), static_cast<qsizetype>(raw.size()));
    double value = 0;
    const auto [end, error] = std::from_chars(raw.data(), raw.data() + raw.size(), value);
    // Text that is not a complete number is shown decoded, as it stands.
    if (error != std::errc{} || end != raw.data() + raw.size())
        return decodeXmlText(raw);
    return isDate ? dateText(value) : cell_text::fromNumber(value);
}

QString SheetReader::dateText(double serial) const {
    // The cache is emptied once it holds more than 100,000 dates, which bounds its size.
    if (m_dates.size() > 100000)
        m_dates.clear();
    auto [it, added] = m_dates.try_emplace(serial);
    if (added)
        it->second = cell_text::fromSerialDate(serial, m_from1904);
    return it->second;
}

} // namespace

bool XlsxReader::recognises(const ZipPackage& package) {
    // Either part's presence is enough to treat the package as a workbook.
    return package.contains("xl/workbook.xml") || package.contains("[Content_Types].xml");
}

void XlsxReader::read(const ZipPackage& package, GridBuilder& cells) {
    // The parts are located before any progress stage is set, so a package with no worksheet fails
    // first.
    const WorkbookParts parts = locateParts(package);
    // A list's texts are mostly shared: reading them takes about as long as the sheet.
    cells.progress().stage(0, 40);
    const std::vector<QString> strings = readSharedStrings(package, parts.sharedStrings, cells);
    const std::vector<bool> dateStyles = readDateStyles(package, parts.styles);
    cells.progress().stage(40, 95);
    SheetReader{strings, dateStyles, parts.from1904, cells}.read(package, parts.sheet);
}

} // namespace tulipax
