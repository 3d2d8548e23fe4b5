// Renders the mail settings, the sent mails, the own mail form and the quote
// dialog to PNG files for review without a display (scripts/screens).

#include "documents/MailFormDialog.h"
#include "documents/PrintMailSettingsScreen.h"
#include "documents/QuotePrintDialog.h"
#include "documents/SentMailsScreen.h"
#include "platform/ShellOpener.h"
#include "support/Fixtures.h"
#include "support/ScreenshotFolder.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vardolin;
using namespace vardolin::test;

namespace {

class MailScreenshots : public DatabaseTest {
protected:
    // Fixture shared by every screenshot test: each test gets a screenshot folder, a temporary
    // directory used as the program folder and one ScriptedPrompter handed to every screen it
    // builds.
    void SetUp() override
    {
        // Both checks are fatal assertions in SetUp, so when the picture folder can't be made or
        // the temporary directory wasn't created, the test body does not run at all.
        ASSERT_TRUE(QDir().mkpath(pictures.folder()));
        ASSERT_TRUE(home.isValid());
    }

    // The default size is an empty QSize, passed through unchanged, so shootShown decides the size
    // for callers that give none.
    void shoot(QWidget* widget, const QString& name, QSize size = {}) { pictures.shootShown(widget, name, size); }

    // Ends with a slash so callers can append a relative name directly, as in folder() +
    // "setings.ini" or "data/tilbud/".
    QString folder() const { return home.path() + QLatin1Char('/'); }

    ScreenshotFolder pictures;
    // Every path handed to a screen is built under this directory, which QTemporaryDir removes
    // when the fixture is destroyed.
    QTemporaryDir home;
    ScriptedPrompter prompter;
};

} // namespace

TEST_F(MailScreenshots, PrintMailSettings)
{
    // Fills the single setup row with copy counts, subjects and texts so both tabs are shot with
    // values instead of empty fields; the invoice copy count is 2 while the others are 1.
    db().exec(QStringLiteral(
        "UPDATE setup SET ordud = 1, fakud = 2, folud = 1, tilud = 1, kredud = 1, "
        "email_ord_em = 'Ordrebekræftelse fra Festudlejning', ordreanled = '1', "
        "email_ord = 'Tak for din ordre. Ordrebekræftelsen er vedhæftet.', "
        "email_fak_em = 'Faktura fra Festudlejning', email_fak = 'Hermed fakturaen.', "
        "email_til_em = 'Tilbud', tilbudanled = '1', email_til = 'Hermed vores tilbud.', "
        "email_kre_em = 'Kreditnota', email_kre = 'Hermed kreditnotaen.'"));
    // Own mail form and login are both on, so the mail tab's account and login panels appear
    // enabled in the second picture.
    MailAccountSettings account;
    account.ownMailForm = true;
    account.senderName = QStringLiteral("Festudlejning ApS");
    account.senderAddress = QStringLiteral("post@festudlejning.dk");
    account.smtpServer = QStringLiteral("smtp.festudlejning.dk");
    account.userName = QStringLiteral("post@festudlejning.dk");
    account.password = QStringLiteral("hemmelig");
    account.loginNeeded = true;
    // The screen is only opened and shot, never saved, so the ini file named here is never
    // written.
    PrintMailSettingsScreen screen(db(), prompter, account, folder() + QStringLiteral("setings.ini"));
    screen.open();
    shoot(&screen, QStringLiteral("print-mail-settings-documents"), {1100, 650});
    // Index 1 is the second tab; the same screen object is shot again after switching.
    screen.tabs()->setCurrentIndex(1);
    shoot(&screen, QStringLiteral("print-mail-settings-mail"), {1100, 650});
}

TEST_F(MailScreenshots, SentMails)
{
    // Three rows that differ only by n; for n = 1 the time is 10:01, the recipient ends in 1 and
    // the order number is 1000 + 1 = 1001.
    for (int n = 1; n <= 3; ++n)
        insertRow(db(), QStringLiteral("mail"),
                  {{QStringLiteral("dato"), QDate(2024, 6, n)},
                   {QStringLiteral("tid"), QTime(10, n, 0)},
                   {QStringLiteral("konto"), QStringLiteral("post@festudlejning.dk")},
                   {QStringLiteral("til"), QStringLiteral("kunde%1@example.dk").arg(n)},
                   {QStringLiteral("emne"), QStringLiteral("Ordrebekræftelse fra Festudlejning Bryllup %1").arg(n)},
                   {QStringLiteral("body"), QStringLiteral("Tak for din ordre.\nFor at kunne åbne filer i PDF-format "
                                                           "skal du bruge det gratis program Adobe® Reader®.Du kan "
                                                           "hente programmet her: https://get.adobe.com/dk/reader/")},
                   {QStringLiteral("ordrenr"), QString::number(1000 + n)}});
    // The other test file reads this opener's opened() list; here it only satisfies the
    // constructor.
    RecordingShellOpener opener;
    SentMailsScreen screen(db(), prompter, opener, folder());
    screen.open();
    shoot(&screen, QStringLiteral("sent-mails"), {1100, 600});
}

TEST_F(MailScreenshots, MailFormAndQuoteDialog)
{
    // A default account is enough, because the form's fields come from the content filled in
    // below.
    MailAccountSettings account;
    MailFormDialog form(db(), prompter, account, folder());
    MailFormContent content;
    content.host = QStringLiteral("smtp.festudlejning.dk");
    content.from = QStringLiteral("post@festudlejning.dk");
    content.to = QStringLiteral("kunde@example.dk");
    content.subject = QStringLiteral("Ordrebekræftelse fra Festudlejning Bryllup");
    // Points at a file this test never creates.
    content.attachment = folder() + QStringLiteral("data/log/1/EMAILORDREBEKRÆFTELSE1000.pdf");
    content.body = QStringLiteral("Tak for din ordre.");
    form.fill(content);
    shoot(&form, QStringLiteral("mail-form"));

    // Makes data/tilbud and two empty .rtm files in it before the dialog is built; each step is a
    // fatal assertion, so the shot is skipped when the folder or a file can't be made.
    ASSERT_TRUE(QDir(folder()).mkpath(QStringLiteral("data/tilbud")));
    for (const char* name : {"standard.rtm", "bryllup.rtm"}) {
        QFile file(folder() + QStringLiteral("data/tilbud/") + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QuotePrintDialog quote(prompter, folder());
    // The first brace holds a name, street, town and phone number; the trailing 2 is passed as it
    // stands.
    quote.prepare({{QStringLiteral("Hansen Fest ApS"), QStringLiteral("Vestergade 12"), QStringLiteral("8000 Aarhus C"),
                    QStringLiteral("40404040")},
                   2});
    shoot(&quote, QStringLiteral("quote-print-dialog"));
}
