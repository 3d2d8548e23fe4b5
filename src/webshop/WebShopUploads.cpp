/*
 * Works out where and as whom the shop's FTP uploads log in, and holds the small steps those
 * uploads share. shopUploadConfig combines the settings row with the settings file's addresses,
 * and uploadAccount turns that into an account for one host. enterFolders and uploadFolderFiles
 * then act on an already open FtpSession. isWindowsPath, isPlainFileName and withSlash check and
 * shape the folder and file texts before they are used.
 */
#include "webshop/WebShopUploads.h"

#include "shell/Files.h"
#include "shell/LocalSettings.h"
#include "shell/SetupRow.h"

#include <QThread>

namespace vardolin {

ShopUploadConfig shopUploadConfig(const SetupRow& setup, const OutsideAddresses& addresses,
                                  const QString& firma)
{
    ShopUploadConfig config;
    config.ftpServer = setup.text(QStringLiteral("ftpserver")).trimmed();
    config.shopdb = setup.text(QStringLiteral("shopdb")).trimmed();
    // A blank fixed host in the settings file falls back to the row's ftpserver. For example, a
    // shopFtpHost of "  " trims to empty and so takes ftpserver. The fixed folder falls back to
    // shopdb the same way.
    config.fixedHost = addresses.shopFtpHost.trimmed().isEmpty() ? config.ftpServer
                                                                 : addresses.shopFtpHost.trimmed();
    config.fixedFolder = addresses.shopFtpFolder.trimmed().isEmpty() ? config.shopdb
                                                                     : addresses.shopFtpFolder.trimmed();
    // The user is not trimmed, unlike the host and the folder; an empty ftpUser takes the company
    // name passed in.
    config.user = addresses.ftpUser.isEmpty() ? firma : addresses.ftpUser;
    config.password = addresses.ftpPassword;
    // A negative pause from the file is clamped to 0, which enterFolders treats as no pause.
    config.pauseMs = qMax(0, addresses.ftpPauseMs);
    return config;
}

FtpAccount uploadAccount(const ShopUploadConfig& config, const QString& host)
{
    FtpAccount account;
    account.host = host;
    account.user = config.user;
    account.password = config.password;
    account.timeouts = config.timeouts;
    return account;
}

bool enterFolders(FtpSession& session, const QStringList& folders, int pauseMs)
{
    for (qsizetype i = 0; i < folders.size(); ++i) {
        // Stops at the first folder that fails, leaving the session in the folders entered so far.
        if (!session.changeFolder(folders[i]))
            return false;
        // Only the first change is followed by a pause, whatever the count. With folders {a, b}
        // and 1000 ms, the thread sleeps one second between entering a and entering b; with 0 it
        // doesn't sleep at all.
        if (i == 0 && pauseMs > 0)
            QThread::msleep(static_cast<unsigned long>(pauseMs));
    }
    return true;
}

bool isWindowsPath(const QString& folder)
{
    const QString text = folder.trimmed();
    // Any backslash counts, wherever it stands. Otherwise a letter followed by a colon marks the
    // path, as in "C:billeder" or "d:/x", while "/srv/x" is not a Windows path.
    if (text.contains(QLatin1Char('\\')))
        return true;
    return text.size() >= 2 && text.at(1) == QLatin1Char(':') && text.at(0).isLetter();
}

QString windowsPathText(const QString& folder)
{
    return QStringLiteral("Billedmappen \"%1\" er en Windows-sti fra en anden maskine og kan ikke bruges her. "
                          "Ret \"Webshop Billied sti\" under Diverse.")
        .arg(folder.trimmed());
}

bool isPlainFileName(const QString& name)
{
    // Rejects empty names, any folder separator and the two dot names, so a name joined to a
    // folder always names a file inside that folder.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
           && name != QLatin1String(".") && name != QLatin1String("..");
}

QString withSlash(const QString& folder)
{
    // An empty folder stays empty, so joining it to a name gives the bare name.
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

QStringList uploadFolderFiles(FtpSession& session, const QString& localFolder,
                              const std::function<void(const QString& name)>& progress)
{
    const QStringList names = listFilesInFolder(localFolder);
    QStringList failed;
    // Walks the listing backwards, so the last name listed is sent first. progress is called
    // before each attempt, including attempts that fail.
    for (qsizetype i = names.size() - 1; i >= 0; --i) {
        if (progress)
            progress(names[i]);
        // The remote name is the local name, in the session's current folder. A failed file is
        // noted and the loop goes on with the rest.
        if (!session.upload(withSlash(localFolder) + names[i], names[i]))
            failed.append(names[i]);
    }
    return failed;
}

} // namespace vardolin
