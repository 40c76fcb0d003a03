#pragma once

#include <QString>

#include <string_view>

namespace tulipax {

// A forward-only scanner over the XML parts of a workbook. It builds no tree: readers walk
// the tags they care about and skip the rest, which keeps large sheets fast. It trusts no
// input: every look-ahead is bounded by the end of the text.
struct XmlTag {
    std::string_view name; // local name, without a namespace prefix
    std::string_view attributes;
    bool closing{false};
    bool selfClosing{false};
};

class XmlScanner final {
public:
    explicit XmlScanner(std::string_view xml)
        : m_xml{xml} {}

    // The next element tag; comments, declarations and text in between are skipped.
    bool next(XmlTag& tag);
    // After a start tag: the raw content up to its end tag, which is consumed. Nested
    // elements are passed over.
    std::string_view contentUntilEndTag();
    // The raw character data from here up to the next markup, which is left for next().
    std::string_view textUntilNextTag();
    // After a start tag: passes over everything up to the end tag of that name.
    void skipElement(std::string_view name);

private:
    bool skipMarkup(size_t at);

    std::string_view m_xml;
    size_t m_pos{0};
};

// The raw value of the attribute with this local name, or an empty view.
std::string_view xmlAttribute(std::string_view attributes, std::string_view name,
                              bool* found = nullptr);
// Character content to text: entity and character references, CDATA sections and the
// "_xHHHH_" escapes that workbooks use for control characters.
QString decodeXmlText(std::string_view raw);
// Appends the decoded text to `out` (for text assembled from several runs). Returns false,
// leaving `out` as it was, once `out` would pass `maxChars`: the decoding stops there, so a
// cell too long to import costs no more than the limit.
bool appendXmlText(std::string_view raw, QString& out, qsizetype maxChars);

} // namespace tulipax
