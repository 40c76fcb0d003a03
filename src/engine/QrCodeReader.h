#pragma once

#include "engine/protocol/TypeHeader.h"

#include <QByteArray>
#include <QImage>
#include <QSet>
#include <QString>

namespace tulipax {

// One login code read from the page. Usable when both flags are true.
class TResultQRCodeClass final {
public:
    QString AQrCode;               // the data address of the picture
    QImage AQrCodeImage;           // the decoded picture
    QByteArray AQrCodeImageStream; // the PNG bytes
    bool AQrCodeSucess{false};
    bool AImageDif{false}; // differs from the code read before it

    bool usable() const { return AQrCodeSucess && AImageDif; }
};

using TQrCodeRets = QSet<TQrCodeRet>;

// A QR console line: the code and how the line was classified.
class TQrCodeClass final {
public:
    TResultQRCodeClass Result;
    TQrCodeRets Tags;
};

// Reads QR console lines and remembers the last code, so a code seen again is not decoded
// twice. The memory is cleared whenever the browser disconnects.
class QrCodeReader final {
public:
    // Shorter Base64 text means the page has not drawn a code on its canvas yet.
    static constexpr int kMinimumBase64 = 2999;
    static constexpr int kDataPrefixLength = 22; // "data:image/png;base64,"

    TQrCodeClass read(const QString& line);
    void forget() { m_last.clear(); }
    const QString& last() const { return m_last; }

    // The tag of the four characters at position 42 (1-based) of the line, if any.
    static TQrCodeRets classify(const QString& line);

private:
    void decode(TResultQRCodeClass& code);

    QString m_last;
};

} // namespace tulipax
