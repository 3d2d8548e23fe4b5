#include "documents/MailModule.h"

#include "documents/MailFormDialog.h"
#include "documents/PrintMailSettingsScreen.h"
#include "documents/SentMailsScreen.h"
#include "platform/MailClient.h"
#include "platform/ShellOpener.h"
#include "shell/Commands.h"
#include "shell/Screens.h"

namespace vardolin {

MailModule::MailModule(Database& db, AppState& state, Prompter& prompter, const LocalSettings& settings,
                       const QString& programFolder, ScreenHost& host, CommandRegistry& commands, QWidget* window)
    : host_(host)
    , account_(settings.mail)
    , client_(std::make_unique<DesktopMailClient>())
    , opener_(std::make_unique<DesktopShellOpener>())
    , form_(new MailFormDialog(db, prompter, account_, programFolder, window))
    , mailer_(std::make_unique<DocumentMailer>(state, prompter, account_, programFolder, *form_, *client_))
    , settingsScreen_(new PrintMailSettingsScreen(db, prompter, account_, settingsFilePath(programFolder)))
    , sentMailsScreen_(new SentMailsScreen(db, prompter, *opener_, programFolder))
{
    mailer_->setPdfReaderAddress(settings.addresses.pdfReader);
    host.setScreenWidget(Screen::PrintMailSettings, settingsScreen_);
    host.setScreenWidget(Screen::SentMails, sentMailsScreen_);
    commands.set(Command::PrintMailSettings, [this] { showSettings(); });
    commands.set(Command::SentMails, [this] { showSentMails(); });
}

MailModule::~MailModule()
{
    delete form_.data();
}

MailFormDialog* MailModule::mailForm() const
{
    return form_.data();
}

void MailModule::showSettings()
{
    host_.openScreen(Screen::PrintMailSettings);
    settingsScreen_->open();
}

void MailModule::showSentMails()
{
    host_.openScreen(Screen::SentMails);
    sentMailsScreen_->open();
}

} // namespace vardolin
