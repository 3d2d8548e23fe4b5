#pragma once

#include "webshop/WebShopUploads.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

namespace vardolin {

// The heights of the shop's item pictures: the thumbnail and the large copy.
inline constexpr int thumbnailHeight = 150;
inline constexpr int largePictureHeight = 750;

// Writes a copy of the JPEG `source` scaled to `height` (the width rounded
// half to even) as a JPEG with the encoder's defaults to `target`, through a
// temporary file. False with a Danish errorText when the picture cannot be
// read or the copy written.
bool writeScaledCopy(const QString& source, const QString& target, int height, QString* errorText);

// The name of the large picture beside a picture: the name less its last
// four characters followed by "s.jpg" ("bord.jpg" -> "bords.jpg"); nothing
// when the name is too short to make one from.
std::optional<QString> largePictureName(const QString& pictureName);

// `name` with its extension replaced by ".jpg".
QString jpgFileName(const QString& name);

// What an upload of pictures came to. `messages` are shown to the user one
// by one (files not found, transfers that failed); `fatal` is set when the
// log-in or a change of folder failed or a picture could not be read, which
// ends the command.
struct PictureUpload {
    QStringList messages;
    QString fatal;
    int sent = 0;
};

// A sub-group's picture: `billedsti` (the settings row's picture folder,
// else the program folder) + "pic/menubilleder/" + the name, sent to the
// fixed shop FTP host into shopdb, "images\menubilleder".
PictureUpload uploadGroupPicture(const ShopUploadConfig& config, const QString& billedsti,
                                 const QString& programFolder, const QString& pictureName);

// An item's pictures for "Opdater Webshop". With a picture folder: the
// original below it is scaled to the thumbnail (and with `large` to the large
// copy), the copies kept below the folder and sent under the picture's name.
// Without one: the files of the program folder's "pic/vare/" are sent as
// they are.
PictureUpload uploadItemPictures(const ShopUploadConfig& config, const QString& pictureRoot,
                                 const QString& programFolder, const QString& pictureName, bool large);

} // namespace vardolin
