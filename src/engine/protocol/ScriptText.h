#pragma once

#include <QByteArray>
#include <QString>

#include <initializer_list>
#include <utility>
#include <vector>

namespace tulipax {

// Building the JavaScript snippets sent to the page.
namespace ScriptText {

// A placeholder name (without its <# #> marks) and the text that replaces it.
using Value = std::pair<const char*, QString>;

// Encodes `text` for a double-quoted JavaScript string so the page receives exactly the
// text: a CR LF pair or a lone LF arrives as a line break, a lone CR is dropped, and the
// backslash, the quote, control characters and the line/paragraph separators are escaped,
// so nothing in the text can end the string.
QString escapeText(const QString& text);

// Options are the body of an object literal written by the caller (code, not text): only
// line breaks are turned into " \n" so the snippet stays on one line.
QString escapeOptions(const QString& options);

// A text that travels inside options (a file's caption): its line breaks reach the page as
// the options escaping gives them (blank + line break for CR LF, LF and "<br>"; a lone CR
// dropped), while the rest is encoded like escapeText, so the text can never end its string
// nor be changed again when the options around it are escaped.
QString escapeCaption(const QString& text);

// Replaces every <#NAME#> (ignoring case) by its value with blanks trimmed at both ends, in
// one pass over the template: a value is never scanned again, so a text that contains
// another placeholder's name stays text. Placeholders without a value stay as they are.
QString fill(const QString& templ, std::initializer_list<Value> values);
QString fill(const QString& templ, const std::vector<Value>& values);

// File data for a snippet: line breaks removed.
QString joinBase64(const QString& data);

// Extension length that picks the options of a file send.
constexpr int kOptionsExtensionLength = 5;
// Extension length of a data address and a mime type.
constexpr int kDataExtensionLength = 49;

// The extension of `fileName` lower-cased, without the dot, cut to `maxLength` characters.
QString extensionOf(const QString& fileName, int maxLength);
// Whether `extension` is part of one of the image type names.
bool isImageExtension(const QString& extension);
// "data:<type>/<subtype>;base64," chosen by extension.
QString dataPrefix(const QString& extension);

} // namespace ScriptText
} // namespace tulipax
