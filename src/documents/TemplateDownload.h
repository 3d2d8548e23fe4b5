#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QLineEdit;

namespace vardolin {

struct OutsideAddresses;

// "Hent Udskrifter": the report templates fetched by FTP into the data
// folder, behind an access code.

// Where the templates are fetched from and the code that opens the door.
struct TemplateDownloadAccount {
    QString host;       // "host" or "host:port"
    QString user;
    QString password;
    QString accessCode;
    QString company;    // the folder below "vardolin"
};

// From the settings file's addresses: the template host, else the shop's
// FTP host, else the settings row's `ftpserver`; the template user, else the
// company name (`firma`).
TemplateDownloadAccount templateDownloadAccount(const OutsideAddresses& addresses, const QString& firma,
                                                const QString& setupFtpServer);

// The files fetched, in this order, each to the data folder under its own name.
const QStringList& templateFiles();

enum class TemplateDownloadOutcome {
    WrongCode,     // "Password forkert": no connection was made
    NotConfigured, // no access code or no FTP server is set: no connection was made
    NotConnected,  // the log-in or a change of folder failed: nothing was fetched
    Fetched,       // every file was tried; `failed` names those that were not fetched
};

struct TemplateDownloadResult {
    TemplateDownloadOutcome outcome = TemplateDownloadOutcome::WrongCode;
    QStringList failed;
    QString message; // Danish, for the user
};

// Checks the typed code (exactly, letter case counts), logs in, changes into
// "vardolin" and the company's folder and fetches every file. A file is
// written to a temporary name and renamed when complete, so a failed
// transfer keeps the old file. `dataFolder` ends with "/".
TemplateDownloadResult downloadTemplates(const TemplateDownloadAccount& account, const QString& typedCode,
                                         const QString& dataFolder);

// The access-code dialog "Password Dialog": "Enter password:", shown as
// "*", "OK" and "Cancel". It keeps the last typed text.
class AccessCodeDialog final : public QDialog {
    Q_OBJECT
public:
    explicit AccessCodeDialog(QWidget* parent = nullptr);
    QLineEdit* codeField() const { return code_; }
    QString code() const;

private:
    QLineEdit* code_;
};

} // namespace vardolin
