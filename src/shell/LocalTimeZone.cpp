#include "shell/LocalTimeZone.h"

#include <QFileInfo>
#include <QString>

#include <ctime>

namespace vardolin {

QByteArray timeZoneSetting(const QString& path)
{
    // A link into the C library's zone folder names the zone; anything else
    // (a copied file, a link elsewhere, no file) is read from the path, as
    // the C library would without TZ.
    const QString zoneFolder = QStringLiteral("/usr/share/zoneinfo/");
    const QFileInfo file(path);
    if (file.isSymLink()) {
        const QString target = QFileInfo(file.symLinkTarget()).absoluteFilePath();
        if (target.startsWith(zoneFolder) && target.size() > zoneFolder.size() && QFileInfo(target).isFile())
            return target.mid(zoneFolder.size()).toLocal8Bit();
    }
    return QByteArray(":") + path.toLocal8Bit();
}

void settleLocalTimeZone()
{
    if (qEnvironmentVariableIsSet("TZ"))
        return;
    qputenv("TZ", timeZoneSetting(QStringLiteral("/etc/localtime")));
    tzset();
}

} // namespace vardolin
