#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace vardolin {

// An item's picture fetched from the shop's web address: 2 s to connect,
// 5 s in all, redirects included. The caller names the box the picture is shown in
// (`fitInto`: the thumbnail's place, the screen) and it is decoded no larger than that needs.
struct FetchedPicture {
    QImage image;       // null when the fetch or the decoding failed
    QString errorText;  // Danish, why it failed
    bool tooLarge = false; // refused for its size, which errorText names
};
FetchedPicture fetchItemPicture(const QString& url, QSize fitInto = {});

} // namespace vardolin
