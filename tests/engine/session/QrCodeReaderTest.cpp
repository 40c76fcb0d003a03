#include "engine/QrCodeReader.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

namespace tulipax::testing {
namespace {

// A console line as the capture script writes it.
QString qrLine(const QString& name, const QString& address) {
    return QStringLiteral("{\"name\":\"%1\",\"result\":{\"AQrCode\":\"%2\"}}").arg(name, address);
}

// PNG bytes padded after the picture's end to `size`, so the Base64 text has a known length.
QByteArray paddedPng(int size) {
    QImage image{32, 32, QImage::Format_RGB32};
    image.fill(Qt::white);
    QByteArray png;
    QBuffer buffer{&png};
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    png.append(QByteArray(size - png.size(), '\0'));
    return png;
}

const QString prefix = QStringLiteral("data:image/png;base64,");

TEST(QrCodeReaderTest, ClassifiedByTheFourCharactersAtPosition42) {
    struct Case {
        QString line;
        TQrCodeRets tags;
    };
    const Case cases[] = {
        {qrLine("getQrCode", prefix + "AAAA"), {TQrCodeRet::TQR_Data}},
        {qrLine("getQrCode", "HTTP://exemplo"), {TQrCodeRet::TQR_Http}},
        {qrLine("getQrCode", "/img/qr.png"), {TQrCodeRet::TQR_Img}},
        // The longer name moves the data address past position 42.
        {qrLine("getQrCodeWEB", prefix + "AAAA"), {}},
        {"{}", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QrCodeReader::classify(c.line), c.tags) << c.line.toStdString();
}

TEST(QrCodeReaderTest, DecodesFrom2999Base64Characters) {
    const QString full = QString::fromLatin1(paddedPng(2250).toBase64()); // 3000 characters
    struct Case {
        QString base64;
        bool decoded;
    };
    const Case cases[] = {
        // A whole picture, but shorter than any drawn code: the canvas is still empty.
        {QString::fromLatin1(paddedPng(2247).toBase64()), false}, // 2996 characters
        {full, true},
        {QString(3200, QLatin1Char('#')), false}, // broken data
    };
    for (const Case& c : cases) {
        QrCodeReader reader;
        const TQrCodeClass code = reader.read(qrLine("getQrCode", prefix + c.base64));
        EXPECT_EQ(code.Result.AQrCodeSucess, c.decoded) << c.base64.size();
        EXPECT_TRUE(code.Result.AImageDif);
        EXPECT_EQ(code.Result.usable(), c.decoded);
    }
}

TEST(QrCodeReaderTest, SameCodeTwiceIsNotDifferentUntilForgotten) {
    const QString line =
        qrLine("getQrCodeWEB", prefix + QString::fromLatin1(paddedPng(2250).toBase64()));
    QrCodeReader reader;
    EXPECT_TRUE(reader.read(line).Result.usable());
    const TQrCodeClass again = reader.read(line);
    EXPECT_FALSE(again.Result.AImageDif);
    EXPECT_FALSE(again.Result.usable());
    reader.forget();
    EXPECT_TRUE(reader.read(line).Result.usable());
}

} // namespace
} // namespace tulipax::testing
