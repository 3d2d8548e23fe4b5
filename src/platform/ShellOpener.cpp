/*
 * Checks an address against the allowed kinds before it is opened. The desktop opener hands
 * accepted addresses to the desktop, and the test opener only records them.
 */
#include "platform/ShellOpener.h"

#include <QDesktopServices>

namespace vardolin {

bool isOpenableUrl(const QUrl& url)
{
    if (!url.isValid() || url.isRelative())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    if (scheme == QLatin1String("mailto"))
        return !url.path().isEmpty();
    if (scheme == QLatin1String("file"))
        return url.isLocalFile() && !url.toLocalFile().isEmpty() && url.host().isEmpty();
    return false;
}

bool DesktopShellOpener::open(const QUrl& url)
{
    if (!isOpenableUrl(url))
        return false;
    return QDesktopServices::openUrl(url);
}

bool RecordingShellOpener::open(const QUrl& url)
{
    // A refused address is recorded but never returns desktopResult_.
    if (!isOpenableUrl(url)) {
        refused_.append(url);
        return false;
    }
    opened_.append(url);
    return desktopResult_;
}

} // namespace vardolin
