#pragma once

#include "platform/Network.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace vardolin {

class SetupRow;
struct OutsideAddresses;

// Where and as whom the uploads to the shop's FTP server log in, from the
// settings row and the settings file's address section.
struct ShopUploadConfig {
    QString ftpServer;   // setup.ftpserver: "Import fra lager", item pictures with a picture folder
    QString fixedHost;   // the fixed shop FTP host: group pictures, item pictures without a picture folder
    QString shopdb;      // setup.shopdb: the first folder of most uploads
    QString fixedFolder; // the fixed shop folder: item pictures with a picture folder
    QString user;        // the settings file's FTP user, else the company name
    QString password;
    int pauseMs = 1000;  // after the first change of folder
    NetworkTimeouts timeouts{5000, 120000};
};

ShopUploadConfig shopUploadConfig(const SetupRow& setup, const OutsideAddresses& addresses,
                                  const QString& firma);

// The FTP account of an upload to `host`.
FtpAccount uploadAccount(const ShopUploadConfig& config, const QString& host);

// Changes into `folders` one after the other, pausing `pauseMs` after the
// first. False at the first folder that cannot be entered (the session's
// errorText tells why).
bool enterFolders(FtpSession& session, const QStringList& folders, int pauseMs);

// A folder text such as `billedsti` written as a Windows path ("C:\..." or
// with a backslash): it names a folder of another machine and is not used.
bool isWindowsPath(const QString& folder);
QString windowsPathText(const QString& folder);

// A file name without folders ("bord.jpg"): no "/", "\\", nor a name of
// "." or ".."; the only picture names read or sent.
bool isPlainFileName(const QString& name);

// `folder` with one "/" at its end ("" stays "").
QString withSlash(const QString& folder);

// Uploads every file of `localFolder` into the session's current folder
// under its own name, from the last listed to the first. Names of files
// that could not be sent are returned; `progress` is told each file as it
// goes.
QStringList uploadFolderFiles(FtpSession& session, const QString& localFolder,
                              const std::function<void(const QString& name)>& progress = {});

} // namespace vardolin
