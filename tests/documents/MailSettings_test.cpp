/*
 * Tests the print and mail settings and the sent-mails list against a test database from
 * DatabaseTest. The pure functions are checked on their own: the mail tab enabling rules, the file
 * name, path and link rules, and the body HTML. The rest goes through PrintMailSettingsScreen and
 * SentMailsScreen, with a ScriptedPrompter whose shown() and count() report the messages and a
 * RecordingShellOpener whose opened() reports what was opened. Most settings tests check both the
 * setup row and the ini file after a save, above all that a refused save changes neither.
 */
#include "documents/PrintMailSettings.h"
#include "documents/PrintMailSettingsScreen.h"
#include "documents/SentMails.h"
#include "documents/SentMailsScreen.h"
#include "platform/ShellOpener.h"
#include "shell/IniFile.h"
#include "shell/LocalSettings.h"
#include "support/FileBytes.h"
#include "support/Fixtures.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextBrowser>

#include <gtest/gtest.h>

using namespace vardolin;
using namespace vardolin::test;

namespace {

using MailSettings = DatabaseTest;
using SentMailsTest = DatabaseTest;

} // namespace

// Table-driven: every case starts from the same state and feeds its clicks, in order, through
// mailTabAfterClick, then compares six flags; case 0, with no clicks, shows the start state:
// everything enabled, first account checked, second account and its fields off.
TEST(MailTabRules, EnablingAfterEachClick)
{
    using C = MailTabClick;
    const MailControlsState start = mailControlsAtStart(true, false, true);
    // The expected flags are listed in the same order as the six EXPECT_EQ checks below.
    const struct {
        std::initializer_list<std::pair<C, bool>> clicks;
        bool mailPanel, loginPanel, choice, first, second, secondFields;
    } cases[] = {
        {{}, true, true, true, true, false, false},
        {{{C::OwnMailForm, false}}, false, false, false, true, false, false},
        // Ticked again: only the account comes back; the login part waits for its own box.
        {{{C::OwnMailForm, false}, {C::OwnMailForm, true}}, true, false, false, true, false, false},
        {{{C::OwnMailForm, false}, {C::OwnMailForm, true}, {C::LoginNeeded, true}}, true, true, true, true, false, false},
        {{{C::LoginNeeded, false}}, true, false, false, true, false, false},
        {{{C::SecondAccount, true}}, true, true, true, false, true, true},
        {{{C::SecondAccount, true}, {C::FirstAccount, true}}, true, true, true, true, false, false},
        // Unchecking one checks the other.
        {{{C::FirstAccount, false}}, true, true, true, false, true, true},
        {{{C::SecondAccount, true}, {C::SecondAccount, false}}, true, true, true, true, false, false},
    };
    // Counts the cases so a failing check names which case it came from.
    int row = 0;
    for (const auto& c : cases) {
        // Copied fresh for each case, so clicks in one case never carry into the next.
        MailControlsState state = start;
        for (const auto& [click, checked] : c.clicks)
            state = mailTabAfterClick(state, click, checked);
        EXPECT_EQ(state.mailPanelEnabled, c.mailPanel) << "case " << row;
        EXPECT_EQ(state.loginPanelEnabled, c.loginPanel) << "case " << row;
        EXPECT_EQ(state.accountChoiceEnabled, c.choice) << "case " << row;
        EXPECT_EQ(state.firstAccountChecked, c.first) << "case " << row;
        EXPECT_EQ(state.secondAccountChecked, c.second) << "case " << row;
        EXPECT_EQ(state.secondAccountFieldsEnabled, c.secondFields) << "case " << row;
        ++row;
    }
}

// NULL and an empty string in the flag columns both read as false and are saved back as '0'; faknr
// and navn change after the read, and the save must leave the newer values, 5007 and not 5000.
TEST_F(MailSettings, NullFlagShowsUncheckedAndSavesZeroWritingOnlyThePagesColumns)
{
    db().exec(QStringLiteral("UPDATE setup SET hidevnr = NULL, hidefod = '', fakanled = '1', ordud = 2, "
                             "email_fak_em = 'Faktura æøå', faknr = 5000, navn = 'Firma'"));
    // Reads the values written just above, e.g. ordud = 2 comes back as two confirmation copies
    // and fakanled '1' as true.
    DocumentMailSettings settings = readDocumentMailSettings(db());
    EXPECT_FALSE(settings.hideItemNumber);
    EXPECT_FALSE(settings.hideFooter);
    EXPECT_TRUE(settings.invoiceOccasion);
    EXPECT_EQ(settings.confirmationCopies, 2);
    EXPECT_EQ(settings.invoiceSubject, QStringLiteral("Faktura æøå"));

    // Another workstation moves the number series and the name meanwhile.
    db().exec(QStringLiteral("UPDATE setup SET faknr = 5007, navn = 'Nyt navn'"));
    // Written to the tilud column, which the check on row.value(2) reads back as 4.
    settings.quoteCopies = 4;
    QTemporaryDir folder;
    const QString ini = folder.filePath(QStringLiteral("setings.ini"));
    MailAccountSettings account;
    account.ownMailForm = true;
    account.smtpServer = QStringLiteral("mail.example.dk");
    account.password = QStringLiteral("hemmelig");
    QString errorText;
    // One call writes both the setup row and the ini file; on failure errorText is printed with
    // the assertion.
    ASSERT_TRUE(savePrintMailSettings(db(), settings, ini, account, &errorText)) << errorText.toStdString();
    QSqlQuery row = db().exec(QStringLiteral("SELECT hidevnr, hidefod, tilud, faknr, navn FROM setup"));
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toString(), QStringLiteral("0"));
    EXPECT_EQ(row.value(1).toString(), QStringLiteral("0"));
    EXPECT_EQ(row.value(2).toInt(), 4);
    EXPECT_EQ(row.value(3).toInt(), 5007);
    EXPECT_EQ(row.value(4).toString(), QStringLiteral("Nyt navn"));
    // The account is read back from the ini file to confirm it went through unchanged, password
    // included.
    const LocalSettings loaded = loadLocalSettings(ini);
    EXPECT_TRUE(loaded.mail.ownMailForm);
    EXPECT_EQ(loaded.mail.smtpServer, QStringLiteral("mail.example.dk"));
    EXPECT_EQ(loaded.mail.password, QStringLiteral("hemmelig"));
}

// A second-account password the save refuses: it returns false with a message, and both the tilud
// column and the ini bytes stay exactly as before, so the refusal comes before either write.
TEST_F(MailSettings, AnUnstorablePasswordWritesNothing)
{
    QTemporaryDir folder;
    const QString ini = folder.filePath(QStringLiteral("setings.ini"));
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The old content uses CRLF line ends so the later byte comparison is exact.
    file.write("[POST]\r\nsmtp=gammel\r\n");
    file.close();
    db().exec(QStringLiteral("UPDATE setup SET tilud = 1"));

    DocumentMailSettings settings = readDocumentMailSettings(db());
    settings.quoteCopies = 9;
    MailAccountSettings account;
    account.smtpServer = QStringLiteral("ny");
    account.password2 = QStringLiteral("kode€€✓");
    QString errorText;
    EXPECT_FALSE(savePrintMailSettings(db(), settings, ini, account, &errorText));
    EXPECT_TRUE(errorText.contains(QStringLiteral("Adgangskoden kan ikke gemmes")));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT tilud FROM setup")).toInt(), 1);
    EXPECT_EQ(readBytes(ini), QByteArray("[POST]\r\nsmtp=gammel\r\n"));
}

// Each bad entry gives exactly one message quoting the text as typed, with the range 0 to 99;
// "1e9" and "12,345,6" are refused, as are empty, "-1" just below and "100" just above the range.
// " 2 " is then accepted, so surrounding spaces are trimmed.
TEST_F(MailSettings, CopiesThatAreNoWholeNumberAreRefusedAndNothingIsWritten)
{
    db().exec(QStringLiteral("UPDATE setup SET fakud = 1"));
    QTemporaryDir folder;
    const QString ini = folder.filePath(QStringLiteral("setings.ini"));
    ScriptedPrompter prompter;
    MailAccountSettings account;
    PrintMailSettingsScreen screen(db(), prompter, account, ini);
    screen.open();
    EXPECT_EQ(screen.invoiceCopiesField()->text(), "1");
    EXPECT_EQ(screen.invoiceCopiesField()->accessibleName(), "Faktura");
    for (const char* typed : {"1e9", "12,345,6", "", "100", "-1"}) {
        // Cleared for every input so the count of one message belongs to that attempt alone.
        prompter.clear();
        screen.invoiceCopiesField()->setText(QString::fromUtf8(typed));
        screen.save();
        ASSERT_EQ(prompter.shown().size(), 1) << typed;
        EXPECT_EQ(prompter.shown().back().text,
                  QStringLiteral("\"Antal ark, Faktura\" skal være et helt tal fra 0 til 99: \"%1\" kan ikke bruges.")
                      .arg(QString::fromUtf8(typed)));
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT fakud FROM setup")).toInt(), 1) << typed;
        // The ini file is never created by a refused save.
        EXPECT_FALSE(QFile::exists(ini));
    }
    prompter.clear();
    screen.invoiceCopiesField()->setText(QStringLiteral(" 2 "));
    screen.save();
    EXPECT_TRUE(prompter.shown().isEmpty());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT fakud FROM setup")).toInt(), 2);
}

// The field keeps all mailSubjectMaxLength + 1 characters as typed; the save refuses them with a
// message instead of storing a text cut to the limit.
TEST_F(MailSettings, ASubjectLongerThanItsColumnIsRefusedNotCut)
{
    QTemporaryDir folder;
    const QString ini = folder.filePath(QStringLiteral("setings.ini"));
    ScriptedPrompter prompter;
    MailAccountSettings account;
    PrintMailSettingsScreen screen(db(), prompter, account, ini);
    screen.open();
    // Any line edit will do here; it is only checked to exist.
    auto* subject = screen.findChild<QLineEdit*>();
    QLineEdit* confirmation = nullptr;
    for (QLineEdit* edit : screen.findChildren<QLineEdit*>())
        if (edit->accessibleName() == QStringLiteral("Emne ordre Email"))
            confirmation = edit;
    ASSERT_NE(subject, nullptr);
    ASSERT_NE(confirmation, nullptr);
    const QString typed = QString(mailSubjectMaxLength + 1, QLatin1Char('a'));
    confirmation->setText(typed);
    EXPECT_EQ(confirmation->text(), typed);
    screen.save();
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().back().text,
              QStringLiteral("\"Emne ordre Email\" må højst være %1 tegn.").arg(mailSubjectMaxLength));
    // A stored length equal to the limit would mean the text had been cut.
    EXPECT_NE(db().scalar(QStringLiteral("SELECT email_ord_em FROM setup")).toString().size(), mailSubjectMaxLength);
}

// The screen writes into the account object it was given: typing into the SMTP field changes
// account.smtpServer at once, before any save. Every line edit must also carry an accessible name.
TEST_F(MailSettings, ScreenEditsTheAccountInMemoryAndKeepsTheRules)
{
    QTemporaryDir folder;
    ScriptedPrompter prompter;
    MailAccountSettings account;
    account.ownMailForm = true;
    account.loginNeeded = true;
    PrintMailSettingsScreen screen(db(), prompter, account, folder.filePath(QStringLiteral("setings.ini")));
    screen.open();
    EXPECT_TRUE(screen.loginBox()->isChecked());
    EXPECT_TRUE(screen.firstAccountButton()->isChecked());
    EXPECT_FALSE(screen.secondAccountButton()->isChecked());

    for (QLineEdit* edit : screen.findChildren<QLineEdit*>()) {
        if (edit->accessibleName() == QStringLiteral("Server til udgående post (SMTP)"))
            edit->setText(QStringLiteral("smtp.example.dk:587"));
        EXPECT_FALSE(edit->accessibleName().isEmpty());
    }
    EXPECT_EQ(account.smtpServer, QStringLiteral("smtp.example.dk:587"));

    // Choosing the second account unchecks the first, like the rules table.
    screen.secondAccountButton()->click();
    EXPECT_TRUE(account.secondAccount);
    EXPECT_FALSE(screen.firstAccountButton()->isChecked());
    // Unticking and reticking the own mail form brings back the mail panel only; login stays off
    // and the account choice is disabled, matching the third case of the rules table.
    screen.ownMailFormBox()->click();
    EXPECT_FALSE(account.ownMailForm);
    screen.ownMailFormBox()->click();
    EXPECT_TRUE(screen.mailControls().mailPanelEnabled);
    EXPECT_FALSE(screen.mailControls().loginPanelEnabled);
    EXPECT_FALSE(screen.secondAccountButton()->isEnabled());

    // A save through the button with no message writes the edited server to the ini file.
    screen.saveButton()->click();
    EXPECT_TRUE(prompter.shown().isEmpty());
    EXPECT_EQ(loadLocalSettings(folder.filePath(QStringLiteral("setings.ini"))).mail.smtpServer,
              QStringLiteral("smtp.example.dk:587"));
}

// The boxes are toggled through the accessibility action rather than a mouse click, and the
// account, the panels and the saved ini file must still follow what each box shows.
TEST_F(MailSettings, ABoxToggledThroughTheAccessibilityInterfaceIsSavedAsItShows)
{
    QTemporaryDir folder;
    const QString ini = folder.filePath(QStringLiteral("setings.ini"));
    ScriptedPrompter prompter;
    MailAccountSettings account;
    account.ownMailForm = true;
    account.loginNeeded = true;
    PrintMailSettingsScreen screen(db(), prompter, account, ini);
    screen.open();
    // The login box goes first, then the own mail form box; both start checked.
    for (QCheckBox* box : {screen.loginBox(), screen.ownMailFormBox()}) {
        SCOPED_TRACE(box->accessibleName().toStdString());
        ASSERT_TRUE(box->isChecked());
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
        ASSERT_NE(accessible, nullptr);
        ASSERT_NE(accessible->actionInterface(), nullptr);
        accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        EXPECT_FALSE(box->isChecked());
    }
    EXPECT_FALSE(account.ownMailForm);
    EXPECT_FALSE(account.loginNeeded);
    // With the own mail form off, the mail panel is disabled as well.
    EXPECT_FALSE(screen.mailControls().mailPanelEnabled);
    screen.saveButton()->click();
    EXPECT_TRUE(prompter.shown().isEmpty());
    const MailAccountSettings saved = loadLocalSettings(ini).mail;
    EXPECT_FALSE(saved.ownMailForm);
    EXPECT_FALSE(saved.loginNeeded);
}

// sentMailFileText gives the full path while the attachment exists, otherwise a name built from
// the invoice number, and from the order number when faknr is empty. sentMailFilePath trims a bare
// name and puts it under data/log in the program folder, but keeps an absolute path as it is.
TEST(SentMailRules, FileNameLinksAndBody)
{
    QTemporaryDir folder;
    const QString attached = folder.filePath(QStringLiteral("EMAILFAKTURA NR. 7.pdf"));
    QFile file(attached);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    SentMail mail;
    mail.faknr = QStringLiteral("7");
    mail.ordrenr = QStringLiteral("1000");
    mail.attachment = attached;
    EXPECT_EQ(sentMailFileText(mail), attached);
    mail.attachment = folder.filePath(QStringLiteral("væk.pdf"));
    EXPECT_EQ(sentMailFileText(mail), QStringLiteral("EMAILFAKTURA NR. 7.pdf"));
    mail.faknr.clear();
    EXPECT_EQ(sentMailFileText(mail), QStringLiteral("EMAILORDREBEKRÆFTELSE1000.pdf"));
    EXPECT_EQ(sentMailFilePath(QStringLiteral(" EMAILORDREBEKRÆFTELSE1000.pdf\n"), QStringLiteral("/p/")),
              QStringLiteral("/p/data/log/EMAILORDREBEKRÆFTELSE1000.pdf"));
    EXPECT_EQ(sentMailFilePath(attached, QStringLiteral("/p/")), attached);

    // Only http and https with a host, plus mailto, may be opened; a file URL, script, ftp and
    // https with no host are refused.
    const struct {
        const char* url;
        bool openable;
    } links[] = {{"https://example.dk/a", true}, {"http://example.dk", true}, {"mailto:a@b.dk", true},
                 {"file:///etc/passwd", false},  {"javascript:alert(1)", false}, {"ftp://example.dk", false},
                 {"https://", false}};
    for (const auto& link : links)
        EXPECT_EQ(isOpenableMailLink(QUrl(QString::fromLatin1(link.url))), link.openable) << link.url;

    // The body is HTML-escaped, the newline becomes <br>, and the web address and the mail address
    // both become anchors.
    EXPECT_EQ(sentMailBodyHtml(QStringLiteral("Se <her> https://x.dk/a?b=1&c\nskriv til a@b.dk")),
              QStringLiteral("Se &lt;her&gt; <a href=\"https://x.dk/a?b=1&amp;c\">https://x.dk/a?b=1&amp;c</a><br>"
                             "skriv til <a href=\"mailto:a@b.dk\">a@b.dk</a>"));
}

// Rows are listed by ID: ID 2 is inserted first, yet row 0 is ID 1. An empty table shows the empty
// note, and calling open() again reloads.
TEST_F(SentMailsTest, ListByIdShowsTheChosenMailAndOpensOnlyWhatItMay)
{
    ScriptedPrompter prompter;
    RecordingShellOpener opener;
    QTemporaryDir program;
    SentMailsScreen screen(db(), prompter, opener, program.path() + QLatin1Char('/'));
    screen.open();
    EXPECT_EQ(screen.model()->rowCount(), 0);
    EXPECT_FALSE(screen.emptyNote()->isHidden());

    // An existing file, so the second mail's attachment can be opened.
    const QString pdf = program.filePath(QStringLiteral("faktura.pdf"));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    insertRow(db(), QStringLiteral("mail"),
              {{QStringLiteral("ID"), 2}, {QStringLiteral("dato"), QDate(2024, 6, 2)},
               {QStringLiteral("tid"), QTime(9, 5, 0)}, {QStringLiteral("konto"), QStringLiteral("post@x.dk")},
               {QStringLiteral("til"), QStringLiteral("b@x.dk")}, {QStringLiteral("emne"), QStringLiteral("Anden")},
               {QStringLiteral("body"), QStringLiteral("Læs https://x.dk")}, {QStringLiteral("atc"), pdf},
               {QStringLiteral("faknr"), QStringLiteral("7")}});
    insertRow(db(), QStringLiteral("mail"),
              {{QStringLiteral("ID"), 1}, {QStringLiteral("dato"), QDate(2024, 6, 1)},
               {QStringLiteral("konto"), QStringLiteral("post@x.dk")}, {QStringLiteral("til"), QStringLiteral("a@x.dk")},
               {QStringLiteral("emne"), QStringLiteral("Første")}, {QStringLiteral("ordrenr"), QStringLiteral("1000")}});
    // The first row is selected on load, so the labels and the file box show the mail with ID 1.
    screen.open();
    ASSERT_EQ(screen.model()->rowCount(), 2);
    EXPECT_TRUE(screen.emptyNote()->isHidden());
    EXPECT_EQ(screen.model()->rows()[0].subject, QStringLiteral("Første"));
    // The date column is shown as day-month-year with dashes.
    EXPECT_EQ(screen.model()->data(screen.model()->index(0, 0), Qt::DisplayRole).toString(), QStringLiteral("01-06-2024"));
    EXPECT_EQ(screen.subjectLabel()->text(), QStringLiteral("Første"));
    EXPECT_EQ(screen.fileBox()->text(), QStringLiteral("EMAILORDREBEKRÆFTELSE1000.pdf"));
    // The first mail has no attachment, and its fallback name isn't present under the program
    // folder, so nothing is opened and one information message is shown instead.
    screen.openFile();
    EXPECT_TRUE(opener.opened().isEmpty());
    EXPECT_EQ(prompter.count(ScriptedPrompter::Kind::Information), 1);

    screen.grid()->setCurrentIndex(screen.model()->index(1, 0));
    EXPECT_EQ(screen.sentLabel()->text(), QStringLiteral("Sendt: 02-06-2024 09:05:00"));
    EXPECT_EQ(screen.toLabel()->text(), QStringLiteral("Til:  b@x.dk"));
    // The text begins with a line of 67 dashes before the mail body.
    EXPECT_TRUE(screen.text()->toPlainText().startsWith(QString(67, QLatin1Char('-'))));
    EXPECT_TRUE(screen.text()->toPlainText().contains(QStringLiteral("Læs https://x.dk")));
    EXPECT_EQ(screen.fileBox()->text(), pdf);
    // This attachment exists, so it is opened as a local file URL.
    screen.openFile();
    ASSERT_EQ(opener.opened().size(), 1);
    EXPECT_EQ(opener.opened()[0], QUrl::fromLocalFile(pdf));

    // The file URL is refused and only the https link reaches the opener, which leaves two entries
    // in total.
    screen.openLink(QUrl(QStringLiteral("file:///etc/passwd")));
    screen.openLink(QUrl(QStringLiteral("https://x.dk")));
    ASSERT_EQ(opener.opened().size(), 2);
    EXPECT_EQ(opener.opened()[1], QUrl(QStringLiteral("https://x.dk")));
}
