/*
 * Makes scaled JPEG copies and uploads item and group pictures by FTP. uploadItemPictures follows
 * one of two paths. With a picture root, it scales a thumbnail, and with `large` a bigger copy,
 * from the original using writeScaledCopy, and uploads each. Without one, it uploads ready-made
 * files from the program folder's "pic/vare/", with the large file named by largePictureName.
 * uploadGroupPicture sends one menu picture, and every result gathers messages, a fatal text and a
 * count sent.
 */
#include "webshop/WebShopPictures.h"

#include "platform/Jpeg.h"
#include "shell/Files.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <limits>

namespace vardolin {

bool writeScaledCopy(const QString& source, const QString& target, int height, QString* errorText)
{
    // Decoded no larger than the copy needs (by eighths, at least `height`
    // high); the copy's width comes from the full picture's proportions.
    const DecodedJpeg original = decodeJpegPictureFile(source, QSize(std::numeric_limits<int>::max(), height));
    // A picture that cannot be decoded fails with the decoder's own error text.
    if (original.image.isNull()) {
        if (errorText)
            *errorText = original.errorText;
        return false;
    }
    // The size comes from the full picture's proportions, not from the reduced decode; an invalid
    // size is treated as a failure.
    const QSize size = scaledToHeight(original.originalSize, height);
    const QByteArray bytes = size.isValid()
                                 ? encodeJpeg(original.image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation))
                                 : QByteArray();
    if (bytes.isEmpty()) {
        if (errorText)
            *errorText = QStringLiteral("Billedet %1 kunne ikke skaleres").arg(source);
        return false;
    }
    // The target's folder is created first, so the first thumbnail can be written into a new
    // "pic/thumb/".
    QDir().mkpath(QFileInfo(target).absolutePath());
    // QSaveFile replaces the target only on commit, so a failed write leaves any earlier copy in
    // place.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (errorText)
            *errorText = QStringLiteral("Billedet %1 kunne ikke gemmes: %2").arg(target, file.errorString());
        return false;
    }
    return true;
}

std::optional<QString> largePictureName(const QString& pictureName)
{
    // The last four characters are swapped for "s.jpg": "bord.jpg" gives "bords.jpg", but
    // "bord.jpeg" gives "bord.s.jpg".
    if (pictureName.size() <= 4)
        return std::nullopt;
    return pictureName.left(pictureName.size() - 4) + QStringLiteral("s.jpg");
}

QString jpgFileName(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Only the last extension is replaced: "bord.png" gives "bord.jpg" and "a.b.c" gives
    // "a.b.jpg". A leading dot is not treated as an extension, so ".x" gives ".x.jpg".
    return (dot > 0 ? name.left(dot) : name) + QStringLiteral(".jpg");
}

namespace {

// The file `name` in `folder` (any letter case), or the path as spelled
// when there is none.
QString localFile(const QString& folder, const QString& name, bool* exists)
{
    const QString found = findFileCaseInsensitive(folder, name);
    *exists = !found.isEmpty();
    return *exists ? found : withSlash(folder) + name;
}

} // namespace

PictureUpload uploadGroupPicture(const ShopUploadConfig& config, const QString& billedsti,
                                 const QString& programFolder, const QString& pictureName)
{
    PictureUpload result;
    const QString name = pictureName.trimmed();
    // An empty name does nothing and returns an empty result, with no message.
    if (name.isEmpty())
        return result;
    if (!isPlainFileName(name)) {
        result.messages.append(QStringLiteral("Gruppebilledet skal være et filnavn uden mapper: \"%1\"").arg(name));
        return result;
    }
    const QString root = billedsti.trimmed();
    if (!root.isEmpty() && isWindowsPath(root)) {
        result.messages.append(windowsPathText(root));
        return result;
    }
    // "billedsti" is used when set; otherwise the program folder is used.
    const QString folder = (root.isEmpty() ? withSlash(programFolder) : withSlash(root))
                           + QStringLiteral("pic/menubilleder/");
    bool exists = false;
    const QString file = localFile(folder, name, &exists);
    if (!exists) {
        result.messages.append(QStringLiteral("Kunne ikke finde billedfil, lokalt (%1)").arg(folder));
        return result;
    }
    FtpSession session(uploadAccount(config, config.fixedHost));
    if (!session.connect()
        || !enterFolders(session, {config.shopdb, QStringLiteral("images\\menubilleder")}, config.pauseMs)) {
        result.fatal = session.errorText();
        return result;
    }
    if (session.upload(file, name))
        ++result.sent;
    else
        result.messages.append(QStringLiteral("Kunne ikke overføre gruppe billede"));
    session.disconnect();
    return result;
}

PictureUpload uploadItemPictures(const ShopUploadConfig& config, const QString& pictureRoot,
                                 const QString& programFolder, const QString& pictureName, bool large)
{
    PictureUpload result;
    const QString root = pictureRoot.trimmed();
    if (!root.isEmpty() && isWindowsPath(root)) {
        result.messages.append(windowsPathText(root));
        return result;
    }

    // With a picture root, the copies are scaled from "pic/original/" before each is sent.
    if (!root.isEmpty()) {
        const QString originals = withSlash(root) + QStringLiteral("pic/original/");
        bool exists = false;
        const QString original = localFile(originals, pictureName, &exists);
        if (!exists) {
            result.messages.append(QStringLiteral("Kunne ikke finde billedfil, på netværket, %1").arg(original));
            return result;
        }
        FtpSession session(uploadAccount(config, config.ftpServer));
        if (!session.connect()
            || !enterFolders(session, {config.fixedFolder, QStringLiteral("images\\thumb")}, config.pauseMs)) {
            result.fatal = session.errorText();
            return result;
        }
        // The local copy is named with a ".jpg" extension, but it is uploaded under the picture
        // name as typed.
        const QString thumb = withSlash(root) + QStringLiteral("pic/thumb/") + jpgFileName(pictureName);
        QString error;
        if (!writeScaledCopy(original, thumb, thumbnailHeight, &error)) {
            result.fatal = error;
            return result;
        }
        // If the thumbnail upload fails, the large copy is not attempted.
        if (!session.upload(thumb, pictureName)) {
            result.messages.append(QStringLiteral("Kunne ikke overføre vare billede"));
            return result;
        }
        ++result.sent;
        if (large) {
            // The three folder changes run in turn, and any failure is fatal for the large copy.
            if (!session.changeFolder(QStringLiteral("\\\\")) || !session.changeFolder(config.fixedFolder)
                || !session.changeFolder(QStringLiteral("images\\vare"))) {
                result.fatal = session.errorText();
                return result;
            }
            const QString big = withSlash(root) + QStringLiteral("pic/vare/") + jpgFileName(pictureName);
            if (!writeScaledCopy(original, big, largePictureHeight, &error)) {
                result.fatal = error;
                return result;
            }
            if (session.upload(big, pictureName))
                ++result.sent;
            else
                result.messages.append(QStringLiteral("Kunne ikke overføre vare billede"));
        }
        session.disconnect();
        return result;
    }

    // Without a picture root, the program folder's ready-made files are sent as they are.
    const QString folder = withSlash(programFolder) + QStringLiteral("pic/vare/");
    bool exists = false;
    const QString file = localFile(folder, pictureName, &exists);
    if (!exists) {
        result.messages.append(QStringLiteral("Kunne ikke finde billedfil, lokalt %1").arg(file));
        return result;
    }
    FtpSession session(uploadAccount(config, config.fixedHost));
    if (!session.connect()
        || !enterFolders(session, {config.shopdb, QStringLiteral("images\\vare")}, config.pauseMs)) {
        result.fatal = session.errorText();
        return result;
    }
    // A failed small upload is only a message, so the large one is still tried.
    if (session.upload(file, pictureName))
        ++result.sent;
    else
        result.messages.append(QStringLiteral("Kunne ikke overføre vare billede"));
    if (large) {
        const std::optional<QString> largeName = largePictureName(pictureName);
        bool largeExists = false;
        const QString largeFile = largeName ? localFile(folder, *largeName, &largeExists) : QString();
        // A name too short for largePictureName, a missing large file and a failed upload all give
        // the same message.
        if (largeName && largeExists && session.upload(largeFile, *largeName))
            ++result.sent;
        else
            result.messages.append(QStringLiteral("Kunne ikke overføre stort vare billede"));
    }
    session.disconnect();
    return result;
}

} // namespace vardolin
