#pragma once

#include <QImage>
#include <QString>

namespace vardolin {

// An item's picture fetched from the shop's web address: 3 s to connect,
// 10 s in all.
struct FetchedPicture {
    QImage image;       // null when the fetch or the decoding failed
    QString errorText;  // Danish, why it failed
};
FetchedPicture fetchItemPicture(const QString& url);

} // namespace vardolin
