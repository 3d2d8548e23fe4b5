#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace vardolin {

// JPEG pictures through libjpeg-turbo.

// True when the bytes start like a JPEG file (FF D8 FF).
bool looksLikeJpeg(const QByteArray& bytes);

// The most points a picture may have: a header claiming more is refused
// before anything is decoded (a few hundred bytes can claim gigabytes).
inline constexpr qint64 maxJpegPixels = 40'000'000;

// Decodes a JPEG into an RGB image; a null image with a Danish errorText on
// failure (not a JPEG, truncated, unsupported, too large, libjpeg missing).
// With a valid `fitInto` the decoder scales down by eighths to the smallest
// size that still covers the picture fitted into that box (a thumbnail).
struct DecodedJpeg {
    QImage image;      // null on failure
    QString errorText; // Danish, why it failed
    bool tooLarge = false;
};
DecodedJpeg decodeJpegPicture(const QByteArray& bytes, QSize fitInto = {});
QImage decodeJpeg(const QByteArray& bytes, QString* errorText = nullptr, QSize fitInto = {});
QImage decodeJpegFile(const QString& path, QString* errorText = nullptr);

// Encodes with the encoder's defaults (quality 75 unless told).
QByteArray encodeJpeg(const QImage& image, int quality = 75);

// The size of a picture scaled to `height`, its width rounded half to even.
QSize scaledToHeight(QSize original, int height);

// The picture scaled to `height` (smooth), keeping the proportions above.
QImage scaleToHeight(const QImage& image, int height);

} // namespace vardolin
