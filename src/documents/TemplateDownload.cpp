/*
 * Fetches the report templates by FTP into the data folder, guarded by an access code.
 * templateDownloadAccount picks the host and user from the configured addresses, with fallbacks.
 * AccessCodeDialog asks for the code with masked input, and its text is then passed to
 * downloadTemplates. downloadTemplates checks the code and the host before connecting. It then
 * enters "vardolin" and the company folder and tries every file of templateFiles in turn. It
 * reports one outcome with a Danish message, plus the list of files that failed.
 */
#include "documents/TemplateDownload.h"

#include "platform/Network.h"
#include "shell/LabelledField.h"
#include "shell/LocalSettings.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vardolin {

TemplateDownloadAccount templateDownloadAccount(const OutsideAddresses& addresses, const QString& firma,
                                                const QString& setupFtpServer)
{
    TemplateDownloadAccount account;
    // Hosts are trimmed, so a blank entry counts as missing. For example, templateFtpHost "  "
    // falls through to shopFtpHost, then to the setup row's server. Password and access code are
    // not trimmed, so a space in the settings must also be typed.
    account.host = addresses.templateFtpHost.trimmed();
    if (account.host.isEmpty())
        account.host = addresses.shopFtpHost.trimmed();
    if (account.host.isEmpty())
        account.host = setupFtpServer.trimmed();
    account.user = addresses.templateFtpUser.trimmed();
    // An empty template user falls back to the company name as given, untrimmed.
    if (account.user.isEmpty())
        account.user = firma;
    account.password = addresses.templateFtpPassword;
    account.accessCode = addresses.templateAccessCode;
    account.company = firma;
    return account;
}

const QStringList& templateFiles()
{
    // A static list in fixed download order. Every call returns the same list.
    static const QStringList files{QStringLiteral("filer.txt"), QStringLiteral("ordre.rtm"),
                                   QStringLiteral("tilbud.rtm"), QStringLiteral("fakt.rtm"),
                                   QStringLiteral("folge.rtm"), QStringLiteral("kred.rtm")};
    return files;
}

TemplateDownloadResult downloadTemplates(const TemplateDownloadAccount& account, const QString& typedCode,
                                         const QString& dataFolder)
{
    TemplateDownloadResult result;
    // No configured code opens no door: an empty answer never matches.
    if (account.accessCode.isEmpty()) {
        result.outcome = TemplateDownloadOutcome::NotConfigured;
        result.message = QStringLiteral("Der er ingen adgangskode til udskrifterne: angiv skabelonadgang i "
                                        "afsnittet ADRESSER i setings.ini");
        return result;
    }
    // The comparison is exact and case-sensitive. The code is checked before the host, so a wrong
    // code reports "Password forkert" even when no host is configured, and no connection is tried.
    if (typedCode != account.accessCode) {
        result.outcome = TemplateDownloadOutcome::WrongCode;
        result.message = QStringLiteral("Password forkert");
        return result;
    }
    if (account.host.isEmpty()) {
        result.outcome = TemplateDownloadOutcome::NotConfigured;
        result.message = QStringLiteral("Der er ingen FTP-server til udskrifterne: angiv skabelonftp i afsnittet "
                                        "ADRESSER i setings.ini");
        return result;
    }

    FtpSession ftp(FtpAccount{account.host, account.user, account.password});
    // The lambda writes into the captured result, adds the session's error text and the note that
    // nothing was fetched, and disconnects. It returns a copy of the result, so every early exit
    // after connecting closes the session.
    const auto notConnected = [&](const QString& what) {
        result.outcome = TemplateDownloadOutcome::NotConnected;
        result.message = QStringLiteral("%1: %2\nIngen filer er hentet.").arg(what, ftp.errorText());
        ftp.disconnect();
        return result;
    };
    if (!ftp.connect())
        return notConnected(QStringLiteral("Kan ikke forbinde til FTP-serveren %1").arg(account.host));
    // "vardolin" is entered first, then the company folder. A blank company is skipped, leaving
    // the session in "vardolin". Each folder change can fail on its own and stops everything
    // before any file is fetched.
    for (const QString& folder : {QStringLiteral("vardolin"), account.company}) {
        if (folder.trimmed().isEmpty())
            continue;
        if (!ftp.changeFolder(folder))
            return notConnected(QStringLiteral("Kan ikke åbne mappen %1 på FTP-serveren").arg(folder));
    }

    QString failures;
    // Every file is tried even after a failure. Failures are joined with a trailing comma, for
    // example "fejl ved henting af ordre.rtm,kred.rtm,". The outcome is Fetched even when every
    // file failed, so callers must read `failed`.
    for (const QString& file : templateFiles()) {
        // The target is plain concatenation, for example "/data/" + "fakt.rtm". This is why
        // dataFolder must end with a separator.
        if (!ftp.download(file, dataFolder + file)) {
            result.failed << file;
            failures += file + QLatin1Char(',');
        }
    }
    ftp.disconnect();
    result.outcome = TemplateDownloadOutcome::Fetched;
    result.message = failures.isEmpty() ? QStringLiteral("Filer hentet") : QStringLiteral("fejl ved henting af ") + failures;
    return result;
}

// Builds a single masked field limited to 100 characters, with OK as the default button, so Enter
// accepts. The button box roles are wired to accept and reject.
AccessCodeDialog::AccessCodeDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Password Dialog"));
    setObjectName(QStringLiteral("AccessCodeDialog"));
    auto* layout = new QVBoxLayout(this);
    code_ = new QLineEdit(this);
    code_->setEchoMode(QLineEdit::Password);
    limitLength(code_, 100);
    auto* label = new QLabel(QStringLiteral("Enter password:"), this);
    label->setBuddy(code_);
    code_->setAccessibleName(QStringLiteral("Enter password"));
    layout->addWidget(label);
    layout->addWidget(code_);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Returns the text whether the dialog was accepted or cancelled. Callers must check exec's result
// before using it.
QString AccessCodeDialog::code() const
{
    return code_->text();
}

} // namespace vardolin
