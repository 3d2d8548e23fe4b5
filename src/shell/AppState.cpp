#include "shell/AppState.h"

#include <QCoreApplication>
#include <QDir>

namespace vardolin {

QString programFolder()
{
    QString folder = qEnvironmentVariable("VARDOLIN_HOME");
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath();
    folder = QDir::fromNativeSeparators(folder);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace vardolin
