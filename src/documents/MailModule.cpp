/*
 * Builds and owns the main window's mail pieces: the account copied from the local settings, a
 * desktop mail client and shell opener, and one DocumentMailer that reaches the own mail form back
 * through this object as its MailFormLink. The mail form and both screens are created on first
 * request and handed to the screen host at that point. The two commands registered in the
 * constructor open the screens through those same lazy getters, so nothing is built until it is
 * first used.
 */
#include "documents/MailModule.h"

#include "documents/MailFormDialog.h"
#include "documents/PrintMailSettingsScreen.h"
#include "documents/SentMailsScreen.h"
#include "platform/MailClient.h"
#include "platform/ShellOpener.h"
#include "shell/Commands.h"
#include "shell/Screens.h"

namespace vardolin {

// mailer_ is initialised last, in declaration order, and it is given account_ and *client_, which
// the member order constructs before it.
MailModule::MailModule(Database& db, AppState& state, Prompter& prompter, const LocalSettings& settings,
                       const QString& programFolder, ScreenHost& host, CommandRegistry& commands, QWidget* window)
    : db_(db)
    , prompter_(prompter)
    , programFolder_(programFolder)
    , host_(host)
    , account_(settings.mail)
    , client_(std::make_unique<DesktopMailClient>())
    , opener_(std::make_unique<DesktopShellOpener>())
    , window_(window)
    , mailer_(std::make_unique<DocumentMailer>(state, prompter, account_, programFolder, static_cast<MailFormLink&>(*this), *client_))
{
    mailer_->setPdfReaderAddress(settings.addresses.pdfReader);
    commands.set(Command::PrintMailSettings, [this] { showSettings(); });
    commands.set(Command::SentMails, [this] { showSentMails(); });
}

MailModule::~MailModule()
{
    // form_ is a QPointer, so data() is null once the dialog has been destroyed elsewhere, and
    // deleting a null pointer does nothing.
    delete form_.data();
}

MailFormDialog* MailModule::mailForm()
{
    // The check goes through the QPointer, so a form that has since been destroyed is made again
    // on the next mail.
    if (!form_)
        form_ = new MailFormDialog(db_, prompter_, account_, programFolder_, window_);
    return form_.data();
}

FormMailResult MailModule::run(const MailFormContent& content)
{
    return mailForm()->run(content);
}

PrintMailSettingsScreen* MailModule::settingsScreen()
{
    if (!settingsScreen_) {
        settingsScreen_ = new PrintMailSettingsScreen(db_, prompter_, account_, settingsFilePath(programFolder_));
        // The widget is registered with the host only when it is created; later calls return the
        // same pointer without registering again.
        host_.setScreenWidget(Screen::PrintMailSettings, settingsScreen_);
    }
    return settingsScreen_;
}

SentMailsScreen* MailModule::sentMailsScreen()
{
    if (!sentMailsScreen_) {
        sentMailsScreen_ = new SentMailsScreen(db_, prompter_, *opener_, programFolder_);
        host_.setScreenWidget(Screen::SentMails, sentMailsScreen_);
    }
    return sentMailsScreen_;
}

void MailModule::showSettings()
{
    PrintMailSettingsScreen* screen = settingsScreen();
    // settingsScreen() runs first, so the host has the widget for this screen before it is asked
    // to open it.
    host_.openScreen(Screen::PrintMailSettings);
    screen->open();
}

void MailModule::showSentMails()
{
    SentMailsScreen* screen = sentMailsScreen();
    host_.openScreen(Screen::SentMails);
    screen->open();
}

} // namespace vardolin
