#pragma once

#include "documents/MailDocument.h"
#include "shell/LocalSettings.h"

#include <QPointer>

#include <memory>

class QWidget;

namespace vardolin {

class CommandRegistry;
class Database;
class LanguageTexts;
class MailClient;
class MailFormDialog;
class PrintMailSettingsScreen;
class Prompter;
class ScreenHost;
class SentMailsScreen;
class ShellOpener;
struct AppState;

// E-mail as the main window uses it: this workstation's mail account for
// the run (loaded at start, edited on "Print/Email styring"), the own mail
// form, the mail client, the mailing of one document that every print
// action shares, and the screens "Print/Email styring" ("Print / E-Mail")
// and "Sendte mails" ("Sendt Post"). Made once by the program's start
// (app/main.cpp).
class MailModule final : private MailFormLink {
public:
    MailModule(Database& db, AppState& state, Prompter& prompter, const LocalSettings& settings,
               const QString& programFolder, ScreenHost& host, CommandRegistry& commands, QWidget* window);
    ~MailModule();
    MailModule(const MailModule&) = delete;
    MailModule& operator=(const MailModule&) = delete;

    // Mails one document; shared by the print actions.
    DocumentMailer& mailer() { return *mailer_; }
    MailAccountSettings& account() { return account_; }

    void showSettings();
    void showSentMails();

    // Built when first wanted, and put into the screen stack then.
    PrintMailSettingsScreen* settingsScreen();
    SentMailsScreen* sentMailsScreen();
    // The own mail form, made when the first mail is written.
    MailFormDialog* mailForm();

private:
    FormMailResult run(const MailFormContent& content) override;

    Database& db_;
    Prompter& prompter_;
    QString programFolder_;
    ScreenHost& host_;
    MailAccountSettings account_;
    std::unique_ptr<MailClient> client_;
    std::unique_ptr<ShellOpener> opener_;
    QWidget* window_;
    QPointer<MailFormDialog> form_;
    std::unique_ptr<DocumentMailer> mailer_;
    PrintMailSettingsScreen* settingsScreen_ = nullptr;
    SentMailsScreen* sentMailsScreen_ = nullptr;
};

} // namespace vardolin
