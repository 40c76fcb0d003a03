#pragma once

#include <QByteArray>
#include <QString>

#include <initializer_list>
#include <utility>

namespace tulipax {

// Building the JavaScript snippets sent to the page.
namespace ScriptText {

// Encodes `text` for a double-quoted JavaScript string so the page receives exactly the
// text: a CR LF pair arrives as a line break, a lone CR or LF is dropped, and the
// backslash, the quote, control characters and the line/paragraph separators are escaped,
// so nothing in the text can end the string.
QString escapeText(const QString& text);

// Options are the body of an object literal written by the caller (code, not text): only
// line breaks are turned into " \n" so the snippet stays on one line.
QString escapeOptions(const QString& options);

// Replaces every <#NAME#> (ignoring case) by its value with blanks trimmed at both ends.
// Placeholders the template does not hold are ignored.
QString fill(const QString& templ, std::initializer_list<std::pair<const char*, QString>> values);

// File data for a snippet: line breaks removed.
QString joinBase64(const QString& data);

// The extension of `fileName` lower-cased, without the dot, cut to `maxLength` characters.
QString extensionOf(const QString& fileName, int maxLength);
// Whether `extension` is part of one of the image type names.
bool isImageExtension(const QString& extension);
// "data:<type>/<subtype>;base64," chosen by extension.
QString dataPrefix(const QString& extension);

} // namespace ScriptText
} // namespace tulipax
