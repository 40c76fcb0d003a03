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

} // namespace

QString escapeText(const QString& text) {
    QString out;
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
            out += QStringLiteral("\\n");
            ++i;
        } else if (c == u'\r' || c == u'\n') {
            continue;
        } else if (c == u'\\' || c == u'"') {
            out += u'\\';
            out += QChar{c};
        } else if (c < 0x20 || c == 0x2028 || c == 0x2029) {
            appendUnicodeEscape(out, c);
        } else {
            out += QChar{c};
        }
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

QString fill(const QString& templ, std::initializer_list<std::pair<const char*, QString>> values) {
    QString out = templ;
    for (const auto& [name, value] : values) {
        const QString placeholder =
            QStringLiteral("<#") + QString::fromLatin1(name) + QStringLiteral("#>");
        out.replace(placeholder, value.trimmed(), Qt::CaseInsensitive);
    }
    return out;
}

QString joinBase64(const QString& data) {
    QString out = data;
    out.remove(u'\r');
    out.remove(u'\n');
    return out;
}

QString extensionOf(const QString& fileName, int maxLength) {
    return QFileInfo{fileName.trimmed()}.suffix().toLower().left(maxLength);
}

bool isImageExtension(const QString& extension) {
    if (extension.isEmpty())
        return false;
    for (const char* type : imageTypes) {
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
    const QString kind =
        isImageExtension(extension) ? QStringLiteral("image") : QStringLiteral("application");
    return QStringLiteral("data:") + kind + u'/' + extension + QStringLiteral(";base64,");
}

} // namespace tulipax::ScriptText
