#pragma once

#include <QString>

namespace vardolin {

// This workstation's settings file, "data/setings.ini" below the program
// folder (spelled so): where the database is, the language file, the mail
// account, the main window's size and place, the batch-print mode and the
// workstation's department. A missing file or key gives the defaults below.

// The mail account of section POST, as the mail settings show it.
struct MailAccountSettings {
    bool ownMailForm = false;  // cxc8: mail documents with the program's own mail form
    QString senderName;        // navn
    QString senderAddress;     // email
    QString smtpServer;        // smtp
    QString userName;          // unavn
    QString password;          // passw, stored scrambled
    bool loginNeeded = false;  // cxc7: the mail server needs a login
    bool secondAccount = false; // cxr1 "False" / cxr2 "True": the second account logs in
    QString userName2;         // unavn2
    QString password2;         // passw2, stored scrambled
};

// The main window's rectangle of section PLAS (the window's normal-state
// geometry, without the window system's frame).
struct WindowPlacement {
    int height = 750; // hoj
    int width = 1100; // bred
    int left = 455;   // venstre
    int top = 236;    // top
};

// Section ADRESSER: the program's outside addresses and accounts. An empty
// text means "not configured"; the user is told so where one is needed.
struct OutsideAddresses {
    QString shopWebAddress;    // webshop: the shop's web address; pictures lie below it
    QString ftpUser;           // ftpbruger: FTP user of the uploads; empty = the company name (firma)
    QString ftpPassword = QStringLiteral("tesmuq2741"); // ftpkode
    QString shopFtpHost;       // shopftp: the fixed shop FTP host; empty = setup.ftpserver
    QString shopFtpFolder;     // shopmappe: the fixed shop folder; empty = setup.shopdb
    int ftpPauseMs = 1000;     // ftppause: the pause after the first change of folder
    QString templateFtpHost;   // skabelonftp: template download; empty = the fixed shop FTP host
    QString templateFtpUser;   // skabelonbruger: empty = the company name (firma)
    QString templateFtpPassword = QStringLiteral("tesmuq2741"); // skabelonkode
    QString templateAccessCode = QStringLiteral("DubeLorK"); // skabelonadgang: the code the user must type
    QString phoneLookup;       // tlfopslag: base address of the phone look-up
    QString update;            // opdatering: address of the update control file
    QString films;             // film: the help films
    QString onlineManual;      // manual
    QString downloadProgram;   // hentprogram
    QString supportMail;       // support: the support mailbox
    QString pdfReader;         // pdflaeser: where a PDF reader is fetched (mail bodies)
};

struct LocalSettings {
    // IPAD
    QString dbServer = QStringLiteral("127.0.0.1"); // ip
    int dbPort = 3307;                              // port
    QString dbName = QStringLiteral("vardolin");    // server
    // SPROG: the language file's name in the data folder
    QString languageFile = QStringLiteral("Ikke fundet"); // fil
    MailAccountSettings mail;
    WindowPlacement window;
    // set
    int printpass = 1;  // 1: the order confirmation's preview is made in one pass
    QString afdeling;   // this workstation's department
    OutsideAddresses addresses;
};

// programFolder + "data/setings.ini"; programFolder ends with "/".
QString settingsFilePath(const QString& programFolder);

// The settings of the file at `path`; defaults for whatever is missing
// (the whole file included, or a file that cannot be read).
LocalSettings loadLocalSettings(const QString& path);

// Writers. Each reads the file as it is now, changes only its own keys and
// writes it back; other sections and keys stay as they are. On failure they
// return false with a Danish text for the user, and the file is unchanged.

// Every key of section POST, passwords scrambled. A password with a
// character that cannot be stored is refused before anything is written.
bool saveMailSettings(const QString& path, const MailAccountSettings& mail,
                      QString* errorText = nullptr);
// printpass and afdeling of section set.
bool saveWorkstationSettings(const QString& path, int printpass, const QString& afdeling,
                             QString* errorText = nullptr);
// hoj and bred of section PLAS.
bool saveWindowSize(const QString& path, int height, int width, QString* errorText = nullptr);
// venstre and top of section PLAS.
bool saveWindowPlace(const QString& path, int left, int top, QString* errorText = nullptr);

} // namespace vardolin
