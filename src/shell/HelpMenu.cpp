/*
 * Wires the help menu's commands to their actions: the update wizard, news, a support mail, web
 * pages built from configured addresses, the about box and a backup. Each command is a lambda that
 * captures this, so the registry must not call them after the menu is gone. An address left blank
 * in the setup gives an information message naming its settings key instead of opening anything.
 * One updater, made in the constructor, serves both the wizard and the news and update checks.
 */
#include "shell/HelpMenu.h"

#include "platform/Network.h"
#include "platform/ShellOpener.h"
#include "platform/Version.h"
#include "shell/AboutBox.h"
#include "shell/AppState.h"
#include "shell/Backup.h"
#include "shell/Commands.h"
#include "shell/Database.h"
#include "shell/Prompter.h"
#include "shell/UpdateWizard.h"

namespace vardolin {

namespace {

const QString menuCaption = QStringLiteral("Vardolin");

QString notConfiguredText(const char* settingsKey)
{
    return QStringLiteral("Adressen er ikke sat op (\"%1\" i afsnittet ADRESSER i data/setings.ini).")
        .arg(QString::fromLatin1(settingsKey));
}

} // namespace

// A blank address gives an empty URL, which openPage() takes as not configured. The path resolves
// against the base, so the base's trailing "/" matters: a base ending in "/a/" with path "b" gives
// "/a/b", while one ending in "/a" gives "/b".
QUrl helpPageUrl(const QString& address, const QString& path)
{
    const QString base = address.trimmed();
    if (base.isEmpty())
        return {};
    return QUrl(base).resolved(QUrl(path));
}

QUrl supportMailUrl(const QString& mailbox, const QString& version, const QDateTime& now, const QString& company)
{
    // The subject reads "Vardolin V.<version> d. dd-MM-yyyy kl.: HH:mm <company>"; the company
    // name is also the mail's body.
    const QString subject = QStringLiteral("Vardolin V.") + version + QStringLiteral(" d. ")
        + now.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(" kl.: ") + now.toString(QStringLiteral("HH:mm"))
        + QLatin1Char(' ') + company;
    const QString text = QStringLiteral("mailto:") + mailbox.trimmed() + QStringLiteral("?subject=")
        + percentEncoded(subject) + QStringLiteral("&body=") + percentEncoded(company);
    // Both parts are percent-encoded above, so the text is parsed as already encoded; in strict
    // mode a malformed encoding gives an invalid URL instead of being repaired.
    return QUrl::fromEncoded(text.toUtf8(), QUrl::StrictMode);
}

// backups_ and updater_ read setup_ after it has been moved in, so setup_ must stay declared
// before them; the updater also takes backups_ by reference.
HelpMenu::HelpMenu(AppState& state, Prompter& prompter, ShellOpener& opener, Setup setup, QWidget* window)
    : state_(state), prompter_(prompter), opener_(opener), setup_(std::move(setup)), window_(window)
    , backups_(setup_.programFile)
    , updater_(std::make_unique<Updater>(setup_.addresses.update, setup_.programFolder, backups_, fileVersionText(),
                                         setup_.fetch))
{
}

HelpMenu::~HelpMenu() = default;

void HelpMenu::registerCommands(CommandRegistry& commands)
{
    commands.set(Command::Update, [this] { update(); });
    commands.set(Command::News, [this] { news(); });
    commands.set(Command::MailSupport, [this] { mailSupport(); });
    commands.set(Command::Films, [this] { openPage(setup_.addresses.films, filmsPath, "film"); });
    commands.set(Command::OnlineManual,
                 [this] { openPage(setup_.addresses.onlineManual, onlineManualPath, "manual"); });
    commands.set(Command::DownloadProgram,
                 [this] { openPage(setup_.addresses.downloadProgram, downloadProgramPath, "hentprogram"); });
    commands.set(Command::About, [this] { about(); });
    commands.set(Command::Backup, [this] { backup(); });
}

void HelpMenu::update()
{
    UpdateWizard wizard(*updater_, opener_, window_);
    wizard.setRestart(setup_.restart);
    wizard.exec();
}

bool HelpMenu::updateAvailable()
{
    // Checks afresh on each call; only a newer version counts, so not configured or failed checks
    // give false.
    return updater_->check().status == UpdateStatus::Newer;
}

void HelpMenu::news()
{
    const UpdateCheck check = updater_->check();
    if (check.status == UpdateStatus::NotConfigured) {
        prompter_.information(menuCaption, updateNotConfiguredText());
        return;
    }
    // The notice is a callable that may be unset; it is only called when a newer version was
    // found.
    if (check.status == UpdateStatus::Newer && setup_.updateNotice)
        setup_.updateNotice(QStringLiteral("Ny version tilgængelig"));
    // The news page opens only when its address passes the allowed-address check; otherwise
    // nothing happens and no message is shown.
    if (isAllowedUpdateAddress(updater_->newsUrl()))
        opener_.open(updater_->newsUrl());
}

void HelpMenu::mailSupport()
{
    if (setup_.addresses.supportMail.trimmed().isEmpty()) {
        prompter_.information(menuCaption, notConfiguredText("support"));
        return;
    }
    opener_.open(supportMailUrl(setup_.addresses.supportMail, fileVersionText(), QDateTime::currentDateTime(),
                                state_.companyName));
}

void HelpMenu::openPage(const QString& address, const QString& path, const char* settingsKey)
{
    const QUrl url = helpPageUrl(address, path);
    if (url.isEmpty()) {
        prompter_.information(menuCaption, notConfiguredText(settingsKey));
        return;
    }
    opener_.open(url);
}

void HelpMenu::about()
{
    AboutBox box(state_, window_);
    box.exec();
}

void HelpMenu::backup()
{
    // An unset database callable means there is no connection to back up; otherwise it is called
    // each time to hand the dialog its Database.
    if (!setup_.database) {
        prompter_.information(menuCaption, QStringLiteral("Der er ingen forbindelse til databasen."));
        return;
    }
    BackupDialog dialog(setup_.database(), setup_.programFolder, prompter_, window_);
    dialog.exec();
}

} // namespace vardolin
