/*
 * A forward-only tag scanner over XML text, plus helpers to read attributes and decode text.
 * next() jumps from one '<' to the next, skipping comments, CDATA, declarations and processing
 * instructions, and yields each tag's local name, its raw attribute text and whether it closes or
 * closes itself. Text between tags is passed over unless contentUntilEndTag or textUntilNextTag is
 * called right after an opening tag. The views it returns point into the scanned text, which must
 * outlive them. appendXmlText and decodeXmlText turn raw content into a QString: entities and
 * CDATA are resolved first, then the _xHHHH_ escapes, under a length cap.
 */
#include "spreadsheet/XmlScanner.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

namespace tulipax {

namespace {

constexpr std::string_view kCdataStart{"<![CDATA["};

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Example: "x:row" gives "row", so namespace prefixes never affect matching.
std::string_view localName(std::string_view name) {
    const size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// The end of the tag that starts at `from`, honouring quoted attribute values.
size_t tagEnd(std::string_view xml, size_t from) {
    // A '>' inside a quoted attribute value does not end the tag. An unclosed tag gives npos.
    char quote = 0;
    for (size_t i = from; i < xml.size(); ++i) {
        const char c = xml[i];
        if (quote != 0) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i;
        }
    }
    return std::string_view::npos;
}

void appendUtf8(std::string& out, char32_t code) {
    // Invalid code points (zero, surrogates, past U+10FFFF) become U+FFFD. Example: U+00E9 becomes
    // the two bytes 0xC3 0xA9.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        code = 0xFFFD;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

int hexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// A character reference such as "#233" or "#xE9" (without '&' and ';').
char32_t characterReference(std::string_view ref) {
    // The reference keeps its leading '#'. Example: "#x41" and "#65" both give 65. A hex letter in
    // a decimal reference gives U+FFFD, and the check after each digit stops the value from
    // wrapping. A bare "#" gives 0, which appendUtf8 turns into U+FFFD.
    const bool hex = ref.size() > 1 && (ref[1] == 'x' || ref[1] == 'X');
    char32_t code = 0;
    for (char c : ref.substr(hex ? 2 : 1)) {
        const int digit = hexValue(QChar{static_cast<char16_t>(static_cast<unsigned char>(c))});
        if (digit < 0 || (!hex && digit > 9))
            return 0xFFFD;
        code = code * (hex ? 16 : 10) + static_cast<char32_t>(digit);
        if (code > 0x10FFFF)
            return 0xFFFD;
    }
    return code;
}

struct NamedEntity {
    std::string_view name;
    char text;
};
constexpr NamedEntity kEntities[] = {
    {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};

// Handles the entity starting at raw[i] == '&'; returns the index after it.
size_t decodeEntity(std::string_view raw, size_t i, std::string& out) {
    const size_t semicolon = raw.find(';', i + 1);
    // With no ';', or a name longer than the 12-character window, the '&' is kept literally and
    // scanning goes on after it. Unknown names are kept the same way.
    if (semicolon == std::string_view::npos || semicolon - i > 12) {
        out += '&';
        return i + 1;
    }
    const std::string_view ref = raw.substr(i + 1, semicolon - i - 1);
    if (!ref.empty() && ref[0] == '#') {
        appendUtf8(out, characterReference(ref));
        return semicolon + 1;
    }
    for (const NamedEntity& entity : kEntities) {
        if (entity.name == ref) {
            out += entity.text;
            return semicolon + 1;
        }
    }
    out += '&';
    return i + 1;
}

std::string decodeMarkup(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    size_t i = 0;
    while (i < raw.size()) {
        const char c = raw[i];
        if (c == '&') {
            i = decodeEntity(raw, i, out);
        } else if (c == '<' && raw.substr(i, kCdataStart.size()) == kCdataStart) {
            const size_t start = i + kCdataStart.size();
            size_t end = raw.find("]]>", start);
            if (end == std::string_view::npos)
                end = raw.size();
            out.append(raw.substr(start, end - start));
            // The min stops the index from passing the end when there is no "]]>".
            i = std::min(end + 3, raw.size());
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

// The character an escape "_xHHHH_" at `at` stands for, or -1 when there is none there.
int escapeAt(const QChar* text, qsizetype at, qsizetype size) {
    // Needs seven characters: the 'x' must be lowercase, but the four hex digits may be either
    // case.
    if (at + 7 > size || text[at] != u'_' || text[at + 1] != u'x' || text[at + 6] != u'_')
        return -1;
    int code = 0;
    for (qsizetype k = at + 2; k < at + 6; ++k) {
        const int digit = hexValue(text[k]);
        if (digit < 0)
            return -1;
        code = code * 16 + digit;
    }
    return code;
}

// "_x000D_" stands for the character U+000D; "_x005F_" escapes a literal underscore. One
// pass that moves each character once: a crafted cell holds millions of escapes. Stops
// with false as soon as the text passes `maxChars`.
bool decodeEscapes(QString& text, qsizetype maxChars) {
    // Seven characters of escape are the most one character can cost.
    if (text.size() / 7 > maxChars)
        return false;
    const qsizetype size = text.size();
    QChar* data = text.data();
    qsizetype kept = 0;
    // Works in place: kept never passes at, so a write never overtakes a read. Example:
    // "a_x0041_b" becomes "aAb", with kept ending at 3. The check stops as soon as more than
    // maxChars characters are kept.
    for (qsizetype at = 0; at < size; ++kept) {
        if (kept > maxChars)
            return false;
        const int code = escapeAt(data, at, size);
        data[kept] = code < 0 ? data[at] : QChar{static_cast<char16_t>(code)};
        at += code < 0 ? 1 : 7;
    }
    text.truncate(kept);
    return kept <= maxChars;
}

} // namespace

bool XmlScanner::skipMarkup(size_t at) {
    static constexpr struct {
        std::string_view open;
        std::string_view close;
    } kMarkup[] = {{"<!--", "-->"}, {kCdataStart, "]]>"}, {"<?", "?>"}, {"<!", ">"}};
    for (const auto& markup : kMarkup) {
        // The forms with longer closers come before the plain "<!", so a comment or CDATA is not
        // cut short at its first '>'. An unterminated one skips to the end.
        if (m_xml.substr(at, markup.open.size()) == markup.open) {
            const size_t end = m_xml.find(markup.close, at + markup.open.size());
            m_pos = end == std::string_view::npos ? m_xml.size() : end + markup.close.size();
            return true;
        }
    }
    return false;
}

bool XmlScanner::next(XmlTag& tag) {
    while (m_pos < m_xml.size()) {
        // memchr jumps straight to the next '<', passing over the text between tags.
        const void* hit = std::memchr(m_xml.data() + m_pos, '<', m_xml.size() - m_pos);
        if (hit == nullptr)
            break;
        const size_t at = static_cast<const char*>(hit) - m_xml.data();
        // Comments, declarations and CDATA all start with '!' or '?'.
        if (at + 1 < m_xml.size() && (m_xml[at + 1] == '!' || m_xml[at + 1] == '?') &&
            skipMarkup(at))
            continue;
        const size_t end = tagEnd(m_xml, at + 1);
        // A tag with no closing '>' ends the scan as if the input had ended.
        if (end == std::string_view::npos)
            break;
        m_pos = end + 1;
        std::string_view inner = m_xml.substr(at + 1, end - at - 1);
        tag.closing = !inner.empty() && inner.front() == '/';
        if (tag.closing)
            inner.remove_prefix(1);
        tag.selfClosing = !inner.empty() && inner.back() == '/';
        if (tag.selfClosing)
            inner.remove_suffix(1);
        size_t nameEnd = 0;
        while (nameEnd < inner.size() && !isSpace(inner[nameEnd]))
            ++nameEnd;
        // The name runs to the first whitespace; the attribute text keeps its leading space.
        tag.name = localName(inner.substr(0, nameEnd));
        tag.attributes = inner.substr(nameEnd);
        return true;
    }
    m_pos = m_xml.size();
    return false;
}

// Returns the raw text up to the first closing tag, whatever its name, and consumes that tag.
// Opening tags in between stay in the result, and a '</' inside CDATA does not end it. With no
// closing tag, the rest of the input is returned.
std::string_view XmlScanner::contentUntilEndTag() {
    const size_t start = m_pos;
    size_t at = start;
    while (at < m_xml.size()) {
        const void* hit = std::memchr(m_xml.data() + at, '<', m_xml.size() - at);
        if (hit == nullptr)
            break;
        at = static_cast<const char*>(hit) - m_xml.data();
        if (m_xml.substr(at, kCdataStart.size()) == kCdataStart) {
            const size_t end = m_xml.find("]]>", at);
            at = end == std::string_view::npos ? m_xml.size() : end + 3;
            continue;
        }
        if (at + 1 < m_xml.size() && m_xml[at + 1] == '/') {
            const size_t end = tagEnd(m_xml, at + 1);
            m_pos = end == std::string_view::npos ? m_xml.size() : end + 1;
            return m_xml.substr(start, at - start);
        }
        ++at;
    }
    m_pos = m_xml.size();
    return m_xml.substr(start);
}

std::string_view XmlScanner::textUntilNextTag() {
    const size_t start = m_pos;
    // A '<' that is never found gives npos, which the min turns into the end of the input.
    const size_t end = std::min(m_xml.find('<', start), m_xml.size());
    m_pos = end;
    return m_xml.substr(start, end - start);
}

void XmlScanner::skipElement(std::string_view name) {
    // The element's opening tag must already be consumed, so depth starts at 1. Only tags with the
    // same name move the depth, and self-closing ones never do.
    int depth = 1;
    XmlTag tag;
    while (depth > 0 && next(tag)) {
        if (tag.name != name || tag.selfClosing)
            continue;
        depth += tag.closing ? -1 : 1;
    }
}

std::string_view xmlAttribute(std::string_view attributes, std::string_view name, bool* found) {
    // Matches by local name and returns the first match. Parsing stops at the first malformed
    // spot, such as an unquoted value. A missing attribute and an empty value both return an empty
    // view; only `found` tells them apart.
    size_t i = 0;
    const size_t size = attributes.size();
    while (i < size) {
        while (i < size && isSpace(attributes[i]))
            ++i;
        const size_t nameStart = i;
        while (i < size && attributes[i] != '=' && !isSpace(attributes[i]))
            ++i;
        const std::string_view attrName = attributes.substr(nameStart, i - nameStart);
        while (i < size && isSpace(attributes[i]))
            ++i;
        if (i >= size || attributes[i] != '=')
            break;
        ++i;
        while (i < size && isSpace(attributes[i]))
            ++i;
        if (i >= size || (attributes[i] != '"' && attributes[i] != '\''))
            break;
        const char quote = attributes[i++];
        const size_t valueEnd = attributes.find(quote, i);
        if (valueEnd == std::string_view::npos)
            break;
        if (localName(attrName) == name) {
            if (found != nullptr)
                *found = true;
            return attributes.substr(i, valueEnd - i);
        }
        i = valueEnd + 1;
    }
    if (found != nullptr)
        *found = false;
    return {};
}

bool appendXmlText(std::string_view raw, QString& out, qsizetype maxChars) {
    // With no '&' or '<' the text needs no entity or CDATA decoding and is converted directly.
    const bool plain = raw.find_first_of("&<") == std::string_view::npos;
    QString text = plain ? QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size()))
                         : QString::fromStdString(decodeMarkup(raw));
    // When `out` is already past the limit, room is negative and every further text is refused.
    const qsizetype room = maxChars - out.size();
    // The _xHHHH_ escapes are decoded only when "_x" appears. Otherwise only the length is
    // checked.
    if (text.contains(QLatin1String("_x")) ? !decodeEscapes(text, room) : text.size() > room)
        return false;
    out += text;
    return true;
}

QString decodeXmlText(std::string_view raw) {
    QString out;
    // No length limit applies here.
    appendXmlText(raw, out, std::numeric_limits<qsizetype>::max());
    return out;
}

} // namespace tulipax
