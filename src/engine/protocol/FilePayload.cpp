/*
 * Base64-encodes bytes into 76-character lines joined by CR LF, with no break after the last line.
 */
#include "engine/protocol/FilePayload.h"

namespace tulipax::FilePayload {

QString base64Lines(const QByteArray& data) {
    const QByteArray encoded = data.toBase64();
    QString out;
    // Each 76 characters add two for CR LF, so about one extra per 38; 152 characters reserve 152
    // + 4 + 2.
    out.reserve(encoded.size() + encoded.size() / 38 + 2);
    for (qsizetype at = 0; at < encoded.size(); at += 76) {
        if (at > 0)
            out += QStringLiteral("\r\n");
        out += QLatin1String(encoded.mid(at, 76));
    }
    return out;
}

} // namespace tulipax::FilePayload
