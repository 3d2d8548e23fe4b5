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

// The most memory decoding one picture may take: the decoder's own (a
// progressive JPEG keeps the coefficients of the whole picture, whatever it
// is scaled to) and the decoded picture together. A picture that needs more
// is refused rather than decoded.
inline constexpr qint64 pictureMemoryBudget = 40LL * 1024 * 1024;

// Decodes a JPEG into an RGB image; a null image with a Danish errorText on
// failure (not a JPEG, truncated, unsupported, too large, libjpeg missing).
// With a valid `fitInto` the decoder scales down by eighths to the smallest
// size that still covers the picture fitted into that box (a thumbnail, what
// a window shows, a copy of a given height): what is shown is all that is
// decoded.
struct DecodedJpeg {
    QImage image;      // null on failure
    QString errorText; // Danish, why it failed
    bool tooLarge = false;
    QSize originalSize; // the picture's own size, from its header
};
DecodedJpeg decodeJpegPicture(const QByteArray& bytes, QSize fitInto = {});
// A file is read as it is decoded, never held in memory whole.
DecodedJpeg decodeJpegPictureFile(const QString& path, QSize fitInto = {});
QImage decodeJpeg(const QByteArray& bytes, QString* errorText = nullptr, QSize fitInto = {});
QImage decodeJpegFile(const QString& path, QString* errorText = nullptr, QSize fitInto = {});

// Encodes with the encoder's defaults (quality 75 unless told).
QByteArray encodeJpeg(const QImage& image, int quality = 75);

// The size of a picture scaled to `height`, its width rounded half to even.
QSize scaledToHeight(QSize original, int height);

// The picture scaled to `height` (smooth), keeping the proportions above.
QImage scaleToHeight(const QImage& image, int height);

} // namespace vardolin
