/*
 * Turns plain text, option bodies and captions into pieces that can sit inside a double-quoted
 * JavaScript string, fills <#NAME#> templates with such pieces, and picks the data-address prefix
 * for a file from its extension. escapeText and escapeCaption share appendLiteral for the
 * character escaping, while fill walks the template once through fillOnce and valueOf. The
 * extension helpers chain: extensionOf gives a lower-cased suffix, and dataPrefix compares it
 * against the fixed table before falling back to isImageExtension.
 */
#include "engine/protocol/ScriptText.h"

#include <QFileInfo>

#include <array>

namespace tulipax::ScriptText {
namespace {

void appendUnicodeEscape(QString& out, char16_t code) {
    out += QStringLiteral("\\u") + QString::number(code, 16).rightJustified(4, u'0');
}

struct PrefixRule {
    const char* extension;
    const char* prefix;
};

constexpr std::array<PrefixRule, 5> fixedPrefixes{{
    {"mp3", "data:audio/mpeg;base64,"},
    {"ogg", "data:audio/ogg;base64,"},
    {"mp4", "data:video/mp4;base64,"},
    {"avi", "data:video/avi;base64,"},
    {"mpeg", "data:video/mpeg;base64,"},
}};

constexpr std::array<const char*, 7> imageTypes{"jpg", "jpeg", "tif", "ico", "bmp", "png", "raw"};

// Appends `c` so that a double-quoted JavaScript string reads it back unchanged.
void appendLiteral(QString& out, QChar c) {
    const char16_t code = c.unicode();
    if (code == u'\\' || code == u'"') {
        out += u'\\';
        out += c;
    } else if (code == u'\n') {
        out += QStringLiteral("\\n");
    } else if (code < 0x20 || code == 0x2028 || code == 0x2029) {
        appendUnicodeEscape(out, code);
    } else {
        out += c;
    }
}

// Linear search ignoring case; when a name is given twice, the first pair wins.
template <class Values> const QString* valueOf(const Values& values, QStringView name) {
    for (const Value& value : values) {
        if (name.compare(QLatin1String{value.first}, Qt::CaseInsensitive) == 0)
            return &value.second;
    }
    return nullptr;
}

// Copies the template, replacing each placeholder as it is met; the values go to the
// output only, so nothing they contain is ever taken for a placeholder.
template <class Values> QString fillOnce(const QString& templ, const Values& values) {
    const QStringView source{templ};
    QString out;
    out.reserve(templ.size() * 2);
    qsizetype from = 0;
    qsizetype open = source.indexOf(u"<#");
    while (open >= 0) {
        const qsizetype close = source.indexOf(u"#>", open + 2);
        // An "<#" with no later "#>" ends the scan, and the final append copies the rest as it
        // stands.
        if (close < 0)
            break;
        const QString* value = valueOf(values, source.mid(open + 2, close - open - 2));
        // An unknown name advances only past "<#", so a real placeholder inside it is still found.
        // In "<#Q <#X#>" with X="1", "Q <#X" has no value and the output is "<#Q 1".
        const qsizetype end = value ? close + 2 : open + 2;
        out += source.mid(from, (value ? open : end) - from);
        if (value)
            out += value->trimmed();
        from = end;
        open = source.indexOf(u"<#", from);
    }
    out += source.mid(from);
    return out;
}

} // namespace

QString escapeText(const QString& text) {
    QString out;
    out.reserve(text.size() + 16);
    for (const QChar c : text) {
        // A line ends with CR LF or, as typed and stored on this system, with LF alone; a
        // lone CR carries no line.
        if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c != u'\r')
            appendLiteral(out, c);
    }
    return out;
}

QString escapeOptions(const QString& options) {
    QString out = options;
    out.replace(QStringLiteral("\r\n"), QStringLiteral(" \\n"));
    out.replace(QStringLiteral("<br>"), QStringLiteral(" \\n"));
    out.remove(u'\r');
    out.replace(u'\n', QStringLiteral(" \\n"));
    return out;
}

QString escapeCaption(const QString& text) {
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QStringLiteral("<br>"), QStringLiteral("\n"));
    lines.remove(u'\r');
    QString out;
    out.reserve(lines.size() + 16);
    for (const QChar c : std::as_const(lines)) {
        // The blank goes first and appendLiteral then writes the LF as \n. A line break therefore
        // leaves as " \n", the same text escapeOptions produces, and no raw LF remains for
        // escapeOptions to change.
        if (c == u'\n')
            out += u' ';
        appendLiteral(out, c);
    }
    return out;
}

QString fill(const QString& templ, std::initializer_list<Value> values) {
    return fillOnce(templ, values);
}

QString fill(const QString& templ, const std::vector<Value>& values) {
    return fillOnce(templ, values);
}

QString joinBase64(const QString& data) {
    QString out = data;
    out.remove(u'\r');
    out.remove(u'\n');
    return out;
}

QString extensionOf(const QString& fileName, int maxLength) {
    // QFileInfo takes the part after the last dot, so " Clip.Tar.GZ" gives "gz"; a name without a
    // dot gives an empty string.
    return QFileInfo{fileName.trimmed()}.suffix().toLower().left(maxLength);
}

bool isImageExtension(const QString& extension) {
    if (extension.isEmpty())
        return false;
    for (const char* type : imageTypes) {
        // This is a substring test, so a partial name such as "jp" or "pn" also counts as an
        // image.
        if (QString::fromLatin1(type).contains(extension))
            return true;
    }
    return false;
}

QString dataPrefix(const QString& extension) {
    for (const PrefixRule& rule : fixedPrefixes) {
        if (extension == QLatin1String{rule.extension})
            return QString::fromLatin1(rule.prefix);
    }
    // The table match is case-sensitive, so the extension is expected lower-cased, as extensionOf
    // returns it. "png" gives "data:image/png;base64," and "pdf" gives
    // "data:application/pdf;base64,".
    const QString kind =
        isImageExtension(extension) ? QStringLiteral("image") : QStringLiteral("application");
    return QStringLiteral("data:") + kind + u'/' + extension + QStringLiteral(";base64,");
}

} // namespace tulipax::ScriptText
