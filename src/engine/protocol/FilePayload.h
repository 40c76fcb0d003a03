#pragma once

#include <QByteArray>
#include <QString>

namespace tulipax::FilePayload {

// A file's bytes as the page's script reads a file sent in Base64: the encoder's line layout,
// 76 characters a line, lines ended by CR LF.
QString base64Lines(const QByteArray& data);

} // namespace tulipax::FilePayload
