#include "masterdata/ItemPictures.h"

#include "platform/Jpeg.h"
#include "platform/Network.h"

namespace vardolin {

FetchedPicture fetchItemPicture(const QString& url, QSize fitInto)
{
    FetchedPicture picture;
    if (url.isEmpty()) {
        picture.errorText = QStringLiteral("Billedet har ingen adresse");
        return picture;
    }
    // A shop picture is a few hundred kilobytes, a camera's a few megabytes;
    // more is not a picture to keep. The bytes and their decoding together
    // stay within what one picture may take.
    HttpLimits limits;
    limits.maxBytes = 8 * 1024 * 1024;
    const HttpResult result = httpGet(url, NetworkTimeouts{2000, 5000}, limits);
    if (!result.ok) {
        picture.errorText = result.errorText;
        return picture;
    }
    DecodedJpeg decoded = decodeJpegPicture(result.body, fitInto);
    picture.image = decoded.image;
    picture.tooLarge = decoded.tooLarge;
    if (picture.image.isNull())
        picture.errorText = decoded.errorText.isEmpty() ? QStringLiteral("Billedet er ikke et JPEG-billede")
                                                        : decoded.errorText;
    return picture;
}

} // namespace vardolin
