/*
 * Turns a QR console line into a login code. It tags the line by a four-character word at a fixed
 * position and takes the picture's data address from the line's JSON envelope. It then decodes the
 * Base64 PNG behind that address, unless the address equals the last one seen.
 */
#include "engine/QrCodeReader.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace tulipax {

namespace {
constexpr int kTagPosition = 41; // position 42, counted from 1

struct TagPrefix {
    const char* text;
    TQrCodeRet tag;
};
constexpr TagPrefix tagPrefixes[] = {
    {"http", TQrCodeRet::TQR_Http},
    {"/img", TQrCodeRet::TQR_Img},
    {"data", TQrCodeRet::TQR_Data},
};

// Gives an empty string when the line is not JSON or the field is missing.
QString dataAddress(const QString& line) {
    const QJsonObject envelope = QJsonDocument::fromJson(line.toUtf8()).object();
    const QJsonValue result = envelope.value(QStringLiteral("result"));
    if (result.isObject())
        return result.toObject().value(QStringLiteral("AQrCode")).toString();
    // A payload sent as JSON text instead of an object.
    return QJsonDocument::fromJson(result.toString().toUtf8())
        .object()
        .value(QStringLiteral("AQrCode"))
        .toString();
}
} // namespace

TQrCodeRets QrCodeReader::classify(const QString& line) {
    const QString word = line.mid(kTagPosition, 4);
    TQrCodeRets tags;
    // The match ignores case, so "HTTP" tags TQR_Http as well. A line shorter than 45 characters
    // yields no tag.
    for (const TagPrefix& prefix : tagPrefixes) {
        if (word.compare(QLatin1String(prefix.text), Qt::CaseInsensitive) == 0)
            tags.insert(prefix.tag);
    }
    return tags;
}

TQrCodeClass QrCodeReader::read(const QString& line) {
    TQrCodeClass code;
    code.Tags = classify(line);
    code.Result.AQrCode = dataAddress(line);
    decode(code.Result);
    return code;
}

void QrCodeReader::decode(TResultQRCodeClass& code) {
    // A repeated address is marked as not different and is not decoded, so usable() is false for
    // it.
    if (code.AQrCode == m_last) {
        code.AImageDif = false;
        return;
    }
    m_last = code.AQrCode;
    code.AImageDif = true;
    const QString base64 = code.AQrCode.mid(kDataPrefixLength);
    // m_last is set before this check, so a picture that is too short or cannot be decoded is not
    // tried again until a different address arrives; AQrCodeSucess then keeps its false default.
    if (base64.size() < kMinimumBase64)
        return;
    const auto decoded =
        QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return;
    code.AQrCodeImageStream = *decoded;
    code.AQrCodeSucess = code.AQrCodeImage.loadFromData(code.AQrCodeImageStream, "PNG");
}

} // namespace tulipax
