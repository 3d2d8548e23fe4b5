/*
 * Reads a picture file into a QImage, shrunk to fit a box when one is given. Files whose first
 * bytes look like JPEG go to decodeJpegPictureFile. Any other format goes through QImageReader,
 * which first reads only the header to estimate the decoded memory, and refuses the picture before
 * decoding if it exceeds pictureMemoryBudget. Each failure returns at once with a Danish
 * errorText.
 */
#include "platform/PictureFile.h"

#include <QFile>
#include <QImageReader>

#include <algorithm>

namespace vardolin {

DecodedJpeg decodePictureFile(const QString& path, QSize fitInto)
{
    DecodedJpeg result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.errorText = QStringLiteral("Billedfilen %1 kunne ikke læses: %2").arg(path, file.errorString());
        return result;
    }
    // peek does not consume the bytes, so QImageReader still starts at the beginning of the file.
    if (looksLikeJpeg(file.peek(3))) {
        file.close();
        result = decodeJpegPictureFile(path, fitInto);
    } else {
        QImageReader reader(&file);
        // The header alone: the size and the kind of picture it decodes to.
        const QSize size = reader.size();
        const QImage::Format format = reader.imageFormat();
        if (!size.isValid()) {
            result.errorText = QStringLiteral("Billedfilen %1 kunne ikke læses: %2").arg(path, reader.errorString());
            return result;
        }
        result.originalSize = size;
        // An unknown format is assumed to use 32 bits, and fewer than 8 counts as 8. For example,
        // 10000 × 8000 pixels at 32 bits gives 320,000,000 bytes.
        const int bitsPerPixel =
            format == QImage::Format_Invalid ? 32 : std::max<int>(QImage::toPixelFormat(format).bitsPerPixel(), 8);
        const qint64 bytes = qint64(size.width()) * size.height() * bitsPerPixel / 8;
        if (bytes > pictureMemoryBudget) {
            result.tooLarge = true;
            result.errorText = QStringLiteral("Billedet %1 er for stort: %2 × %3 punkter kan ikke læses med højst %4 MB "
                                              "hukommelse")
                                   .arg(path)
                                   .arg(size.width())
                                   .arg(size.height())
                                   .arg(pictureMemoryBudget / (1024 * 1024));
            return result;
        }
        if (!reader.read(&result.image)) {
            result.errorText = QStringLiteral("Billedfilen %1 kunne ikke læses: %2").arg(path, reader.errorString());
            return result;
        }
    }
    // The picture is only ever shrunk, never enlarged. An invalid fitInto keeps the full size, and
    // the scaling applies to JPEG results as well.
    if (!result.image.isNull() && fitInto.isValid()
        && (result.image.width() > fitInto.width() || result.image.height() > fitInto.height()))
        result.image = result.image.scaled(fitInto, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return result;
}

} // namespace vardolin
