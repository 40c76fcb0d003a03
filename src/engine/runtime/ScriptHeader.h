#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tulipax {

class CsvImport;

// Version header of a script library: its own version, the oldest engine version and the
// oldest browser-component version it accepts.
struct VOdezirJSDefine {
    QString Version_JS;
    QString Version_VOdezirMin;
    QString Version_CEF4Min;
};

namespace ScriptHeader {

constexpr int kMinimumLines = 1400;
// The header lines are comments: the marker is dropped and at most this much is read.
constexpr int kCommentMarkerLength = 2;
constexpr int kMaxHeaderLength = 5000;

// A version text as one number: "," read as ".", each non-empty part padded on the right
// to three digits ("5" -> "500"), the parts concatenated; 0 when that is no 64-bit number.
// Versions with different part counts therefore do not compare as versions.
qint64 versionNumber(const QString& version);
bool versionNotBelow(const QString& current, const QString& minimum);

// Reads the two header lines through `csv`. Fails when there are fewer than two lines,
// the names cannot be read, or a record lacks one of the three version fields. A names
// line with no values line yields an empty header.
std::optional<VOdezirJSDefine> read(const QStringList& script, CsvImport& csv);

// Whether the script holds the page objects the engine's commands call.
bool hasMarkers(const QString& wholeScript);

// Decodes a script file's bytes into lines: UTF-8 (a byte-order mark is dropped); invalid
// UTF-8 or a NUL byte (binary data) gives nothing.
std::optional<QStringList> decodeLines(const QByteArray& bytes);

} // namespace ScriptHeader
} // namespace tulipax
