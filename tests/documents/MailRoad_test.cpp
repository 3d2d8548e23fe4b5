#include "documents/ArchiveBatchSupport.h"
#include "documents/ArchivePrint.h"
#include "documents/DocumentTestSupport.h"
#include "documents/MailDocument.h"
#include "documents/MailFormDialog.h"
#include "documents/OrderNumbering.h"
#include "documents/PrintOrder.h"
#include "documents/PrintTestSupport.h"
#include "documents/QuotePrint.h"
#include "platform/MailClient.h"
#include "shell/AppState.h"
#include "shell/PrintLinks.h"
#include "support/FileBytes.h"
#include "support/Fixtures.h"
#include "support/LocalPeers.h"
#include "support/ScriptedPrompter.h"
#include "support/StandInProgram.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <QThread>

#include <functional>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// The own mail form as a user who presses "Send Mail" at once.
class PressSend final : public MailFormLink {
public:
    // The dialog is held by reference, so it must outlive this link; the fixture declares form
    // before pressSend, so form is built first and destroyed last.
    explicit PressSend(MailFormDialog& dialog) : dialog_(dialog) {}
    // Every content the form was opened with, in order; tests read its size to see whether the own
    // form was used at all (empty means it was not) and read fields such as faknr.
    QList<MailFormContent> shown;
    // Runs as the form opens, before anything is sent.
    std::function<void(const MailFormContent&)> opening;
    // Records the content, runs the hook, fills the real dialog and presses Send. When send()
    // returns false, a default-constructed FormMailResult comes back instead of the dialog's last
    // result, so a refused or failed send reaches the mailer as such.
    FormMailResult run(const MailFormContent& content) override
    {
        shown << content;
        // The hook runs before fill and send, so it sees the database as it is when the form
        // opens, and it can change that state before anything is sent; the lock and rename tests
        // rely on this.
        if (opening)
            opening(content);
        dialog_.fill(content);
        return dialog_.send() ? dialog_.lastResult() : FormMailResult();
    }

private:
    MailFormDialog& dialog_;
};

// One object stands in for all four link interfaces the actions take; its public fields script the
// answers and count the callbacks the tests assert on.
class FakeLinks final : public OrderListLink, public EmployeePickLink, public PrintDialogsLink,
                        public QuotePrintLinks {
public:
    // The document ID the action reads as the list's current selection.
    qint64 selected = 0;
    // Returned as the print dialog's answer on every call.
    PrintDialogResult choice;
    QuoteDialogResult quoteChoice;
    // Counts employee picks; tests expect 0 where no new invoice is made, such as zero invoice
    // copies or an order that already has an invoice number.
    int picks = 0;
    // Counts order-list refreshes; a run that stops after a failed mail leaves it at 0.
    int refreshes = 0;
    // Counts quote-list reloads, one per quote action run in the quote tests.
    int quoteReloads = 0;

    qint64 selectedDocumentId() override { return selected; }
    bool orderScreenShowing() override { return false; }
    void refreshOrderList() override { ++refreshes; }
    // Always returns employee 1 with initials "AB"; the invoice tests find "AB" in the order
    // head's fakaf column.
    std::optional<PickedEmployee> pickEmployee() override
    {
        ++picks;
        return PickedEmployee{1, QStringLiteral("AB")};
    }
    void checkCustomer(qint64) override {}
    PrintDialogResult runPrintDialog(const PrintDialogSetup&) override { return choice; }
    // Runs while the quote dialog is open (another workstation at work).
    std::function<void()> whileQuoteDialogOpen;
    // The hook runs first, so changes made by another connection land while the dialog is open,
    // before the action acts on its answer.
    QuoteDialogResult runQuoteDialog(const QuoteDialogSetup&) override
    {
        if (whileQuoteDialogOpen)
            whileQuoteDialogOpen();
        return quoteChoice;
    }
    void reloadQuoteList() override { ++quoteReloads; }
};

// The subject header of a raw message, its RFC 2047 words decoded.
QString decodedSubject(const QByteArray& raw)
{
    // Lines are split on LF only; a CR left by CRLF endings is removed later by trimmed(). Only
    // the first Subject header is read, with its folded continuation lines joined by a space.
    const QList<QByteArray> lines = raw.split('\n');
    QByteArray header;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines[i].startsWith("Subject:"))
            continue;
        // mid(8) drops the eight characters of "Subject:".
        header = lines[i].mid(8).trimmed();
        while (i + 1 < lines.size() && (lines[i + 1].startsWith(' ') || lines[i + 1].startsWith('\t')))
            header += ' ' + lines[++i].trimmed();
        break;
    }
    QByteArray bytes;
    // A word of the form =?UTF-8?B?...?= is base64-decoded; mid(10, size - 12) strips the
    // 10-character prefix and the 2-character "?=" suffix. Decoded bytes are appended with no
    // separator, so a subject split over several encoded words reads as one.
    for (const QByteArray& word : header.split(' ')) {
        const QByteArray w = word.trimmed();
        if (w.startsWith("=?UTF-8?B?") && w.endsWith("?="))
            bytes += QByteArray::fromBase64(w.mid(10, w.size() - 12));
        else if (!w.isEmpty())
            bytes += w;
    }
    // The collected bytes are decoded once, at the end, so a multi-byte character such as "æ" that
    // is split across two encoded words still comes out whole.
    return QString::fromUtf8(bytes);
}

// Counts exact occurrences of this header text; a part marked inline or written in other letter
// case is not counted.
int attachmentCount(const QByteArray& raw)
{
    return int(raw.count("Content-Disposition: attachment"));
}

// Each test gets a temporary program folder whose data template folders are symbolic links into
// the seller program folder. The setup row carries known numbering and mail texts, and one
// customer is added.
class MailRoad : public DatabaseTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(program.isValid());
        const QString data = program.filePath(QStringLiteral("data"));
        QDir().mkpath(data);
        // Only these four template folders are linked. There is no kredit folder, so the
        // credit-note tests link it themselves, and one test expects the missing credit template
        // to be reported.
        for (const char* folder : {"ordre", "folge", "faktura", "tilbud"})
            ASSERT_TRUE(QFile::link(sellerProgramFolder() + QStringLiteral("data/") + QLatin1String(folder),
                                    data + QLatin1Char('/') + QLatin1String(folder)));
        // The next invoice number is 5000, so the first invoice in a test is numbered 5000 and
        // setup.faknr then reads 5001. With these flags the confirmation and quote subjects get
        // the order's occasion appended, for example "Ordrebekræftelse fra Åens Udlejning" becomes
        // "... Bryllup på Ærø", while the invoice subject stays "Faktura".
        db().exec(QStringLiteral(
            "UPDATE setup SET faknr = 5000, ordrenr = 1234, email = 'post@udlejning.dk', "
            "email_ord_em = 'Ordrebekræftelse fra Åens Udlejning', ordreanled = '1', email_ord = 'Tak for ordren', "
            "email_fak_em = 'Faktura', fakanled = '0', email_fak = 'Hermed fakturaen', "
            "email_fol_em = 'Følgeseddel', folanled = 0, email_fol = 'Følgesedlen', "
            "email_til_em = 'Tilbud', tilbudanled = '1', email_til = 'Hermed tilbuddet'"));
        addCustomer(db(), {.custnr = "20456789", .name = "Åge Ærø", .address = "Søndergade 5", .postnr = "8000",
                           .town = "Aarhus C", .orderCounter = 4});
        // The own mail form is the default here; the tests of the desktop mail client switch it
        // off first.
        account.ownMailForm = true;
        account.senderName = QStringLiteral("Åens Udlejning");
        // A non-blank reader address makes each mail body end with the download line; the log-row
        // test checks that the body starts with the configured text followed by that line.
        mailer.setPdfReaderAddress(QStringLiteral("https://get.adobe.com/dk/reader/"));
        account.senderAddress = QStringLiteral("post@udlejning.dk");
        form.setTimeouts({3000, 20000});
    }

    // Sets the occasion used in subjects and the three address columns. The third argument goes to
    // attmail, the fourth to Oemail and the fifth to email, which the tests treat as the
    // attention, customer and delivery addresses. An empty argument leaves its column empty, and
    // those columns drive who receives each document.
    qint64 addOrder(const QString& ordrenr, const QString& status, const QString& attmail = {},
                    const QString& oemail = {}, const QString& email = {})
    {
        const qint64 id = addCustomerOrder(db(), ordrenr, status, 3);
        db().exec(QStringLiteral("UPDATE mainordre SET anledning = 'Bryllup på Ærø', attmail = ?, Oemail = ?, "
                                 "email = ? WHERE ID = ?"),
                  {attmail, oemail, email, id});
        return id;
    }

    // Reads one column of the order head, by ID, as text.
    QString head(qint64 id, const char* column) { return headValue(db(), id, column); }
    // setup.faknr holds the next invoice number to hand out, so it rises by one for each invoice
    // made and stays put on a resend.
    qint64 nextInvoiceNumber() { return db().scalar(QStringLiteral("SELECT faknr FROM setup")).toLongLong(); }
    // Counts rows in the sent-mail log; a failed or refused send adds none.
    qint64 mailRows() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM mail")).toLongLong(); }

    void writeFile(const QString& relative, const QByteArray& bytes) { writeBytes(program.filePath(relative), bytes); }

    // Plays one press of the order list's print button: scripts the selection and the dialog
    // answer, builds a fresh PrintOrderAction over the shared fixture objects and runs it. Today
    // and the version are pinned; the invoice test finds the version in the head's ver column.
    void run(qint64 selected, const PrintDialogResult& choice)
    {
        links.selected = selected;
        links.choice = choice;
        PrintOrderAction action(db(), state, prompter, danishTexts(), programFolder(),
                                {&links, &links, &links, nullptr, &output, &mailer});
        action.setToday([] { return QDate(2024, 6, 20); });
        action.setVersion(QStringLiteral("2.19.0.0"));
        action.run();
    }

    // The folder path with a trailing slash, the form the actions, mailers and helpers take.
    QString programFolder() const { return program.path() + QLatin1Char('/'); }

    // An SMTP sink on this machine (with a login when `user` is given),
    // made the account's server; it lives as long as the test.
    SmtpSink& startSink(const QString& user = {}, const QString& password = {})
    {
        // A new sink replaces any earlier one; its server string becomes the account's SMTP
        // server, so later sends go to it until a test changes account.smtpServer.
        sink_ = std::make_unique<SmtpSink>(sinkFolder_.path(), user, password);
        account.smtpServer = sink_->server();
        return *sink_;
    }

    QTemporaryDir program;
    AppState state;
    ScriptedPrompter prompter;
    FakeLinks links;
    DocumentRecorder output;
    RecordingMailClient client;
    MailAccountSettings account;
    // Members are built in declaration order: program, prompter and account exist before form, and
    // form exists before pressSend and mailer, which refer to it.
    MailFormDialog form{db(), prompter, account, program.path() + QLatin1Char('/')};
    PressSend pressSend{form};
    // The mailer's own-form route goes through pressSend and its desktop route through the
    // recording client; both share the fixture's prompter and account settings.
    DocumentMailer mailer{state, prompter, account, program.path() + QLatin1Char('/'), pressSend, client};

private:
    // Declared before sink_, so the sink is destroyed before its folder is removed.
    QTemporaryDir sinkFolder_;
    std::unique_ptr<SmtpSink> sink_;
};

} // namespace

TEST(MailRules, RecipientsByDocumentAndWay)
{
    // The arguments come in the order attention, delivery, customer, invoice address. That differs
    // from addOrder's order, so read each case row with care.
    const auto order = [](const char* attmail, const char* email, const char* oemail, const char* fakmail) {
        SavedOrder order;
        order.attentionEmail = QString::fromUtf8(attmail);
        order.deliveryEmail = QString::fromUtf8(email);
        order.email = QString::fromUtf8(oemail);
        order.invoiceEmail = QString::fromUtf8(fakmail);
        return order;
    };
    using D = MailedDocument;
    using R = MailRoute;
    const struct {
        D document;
        R route;
        SavedOrder order;
        QStringList expected;
    } cases[] = {
        // Only the delivery address: the own form's delivery note and invoice have nobody,
        // the confirmation goes there.
        {D::DeliveryNote, R::OwnForm, order("", "lev@x.dk", "", ""), {}},
        {D::Invoice, R::OwnForm, order("", "lev@x.dk", "", ""), {}},
        {D::Confirmation, R::OwnForm, order("", "lev@x.dk", "", ""), {"lev@x.dk"}},
        {D::DeliveryNote, R::MailClient, order("", "lev@x.dk", "", ""), {"lev@x.dk"}},
        {D::Invoice, R::MailClient, order("", "lev@x.dk", "", ""), {}},
        // The invoice address replaces the others for the delivery note and the invoices, never the confirmation.
        {D::DeliveryNote, R::OwnForm, order("att@x.dk", "", "o@x.dk", "fak@x.dk"), {"fak@x.dk"}},
        {D::Invoice, R::OwnForm, order("att@x.dk", "", "o@x.dk", "fak@x.dk"), {"fak@x.dk"}},
        {D::Invoice, R::MailClient, order("att@x.dk", "", "o@x.dk", "fak@x.dk"), {"fak@x.dk"}},
        {D::InvoiceCopy, R::OwnForm, order("", "lev@x.dk", "", "fak@x.dk"), {"fak@x.dk"}},
        {D::CreditNote, R::MailClient, order("att@x.dk", "", "", " "), {"att@x.dk"}},
        {D::Confirmation, R::OwnForm, order("att@x.dk", "", "o@x.dk", "fak@x.dk"), {"att@x.dk"}},
        {D::DeliveryNote, R::MailClient, order("att@x.dk", "", "o@x.dk", "fak@x.dk"), {"att@x.dk"}},
        // The contact first; a blank one is passed over where the rule asks for "not blank".
        {D::Invoice, R::OwnForm, order("  ", "", "o@x.dk", ""), {"o@x.dk"}},
        {D::InvoiceCopy, R::MailClient, order("", "lev@x.dk", "o@x.dk", ""), {"lev@x.dk"}},
        // A quote: the contact, the delivery address unless blank, else the customer's own.
        {D::Quote, R::MailClient, order("", "", "o@x.dk", ""), {"o@x.dk"}},
        {D::Quote, R::MailClient, order("", "   ", "o@x.dk", ""), {"o@x.dk"}},
        {D::Quote, R::MailClient, order("att@x.dk", "lev@x.dk", "o@x.dk", ""), {"att@x.dk"}},
        {D::Quote, R::MailClient, order("", "", "", ""), {}},
        // Several addresses in one field.
        {D::Confirmation, R::MailClient, order("a@x.dk; b@x.dk,c@x.dk ,", "", "", ""), {"a@x.dk", "b@x.dk", "c@x.dk"}},
    };
    // The row index is streamed into each failure so a broken case can be found in the table.
    int row = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(mailRecipients(c.document, c.route, c.order), c.expected) << "case " << row;
        ++row;
    }
}

TEST(MailRules, SubjectBodyAndFileName)
{
    // fakanled is a null QVariant here; the invoice subject below shows that a null flag leaves
    // the occasion out.
    const DataRow setup{{QStringLiteral("email_ord_em"), QStringLiteral("Ordre")},
                        {QStringLiteral("ordreanled"), QStringLiteral("1")},
                        {QStringLiteral("email_fak_em"), QStringLiteral("Faktura")},
                        {QStringLiteral("fakanled"), QVariant()},
                        {QStringLiteral("email_ord"), QStringLiteral("Tak")}};
    SavedOrder order;
    order.occasion = QStringLiteral("Sølvbryllup");
    // With ordreanled "1" the subject is the configured text, a space and the occasion: "Ordre"
    // and "Sølvbryllup" give "Ordre Sølvbryllup".
    EXPECT_EQ(mailSubject(MailedDocument::Confirmation, setup, order), QStringLiteral("Ordre Sølvbryllup"));
    EXPECT_EQ(mailSubject(MailedDocument::Invoice, setup, order), QStringLiteral("Faktura"));
    // The body is the configured text, a newline, then the reader sentence ending in the given
    // address.
    EXPECT_EQ(mailBody(MailedDocument::Confirmation, setup, QStringLiteral("https://get.adobe.com/dk/reader/")),
              QStringLiteral("Tak\nFor at kunne åbne filer i PDF-format skal du bruge det gratis program Adobe® "
                             "Reader®.Du kan hente programmet her: https://get.adobe.com/dk/reader/"));
    // No address configured for the PDF reader: the line is left out.
    for (const char* unset : {"", "  "})
        EXPECT_EQ(mailBody(MailedDocument::Confirmation, setup, QString::fromUtf8(unset)), QStringLiteral("Tak"));
    // Through the own form a confirmation's file name is "EMAIL", then the title, then the order
    // number: "ORDREBEKRÆFTELSE" and "1000" give "EMAILORDREBEKRÆFTELSE1000.pdf". The invoice case
    // below gets no order number, since its title already carries the invoice number.
    EXPECT_EQ(mailFileName(MailedDocument::Confirmation, MailRoute::OwnForm, QStringLiteral("ORDREBEKRÆFTELSE"),
                           QStringLiteral("1000")),
              QStringLiteral("EMAILORDREBEKRÆFTELSE1000.pdf"));
    EXPECT_EQ(mailFileName(MailedDocument::Invoice, MailRoute::OwnForm, QStringLiteral("FAKTURA NR. 5000"),
                           QStringLiteral("1000")),
              QStringLiteral("EMAILFAKTURA NR. 5000.pdf"));
    // Through the mail client the order number is left out of the file name.
    EXPECT_EQ(mailFileName(MailedDocument::Confirmation, MailRoute::MailClient, QStringLiteral("ORDREBEKRÆFTELSE"),
                           QStringLiteral("1000")),
              QStringLiteral("EMAILORDREBEKRÆFTELSE.pdf"));
}

TEST(MailRules, EachMailHasAFolderOfItsOwn)
{
    QTemporaryDir program;
    // Each call makes a new directory under data/log and returns its path; two calls in a row must
    // differ, so attachments of separate mails never share a folder.
    const QString first = newMailFolder(program.path() + QLatin1Char('/'));
    const QString second = newMailFolder(program.path() + QLatin1Char('/'));
    ASSERT_FALSE(first.isEmpty());
    EXPECT_NE(first, second);
    EXPECT_TRUE(first.startsWith(program.path() + QStringLiteral("/data/log/")));
    EXPECT_TRUE(QFileInfo(second).isDir());
}

TEST(MailRules, SecondAccountLogsIn)
{
    MailAccountSettings account;
    // The surrounding spaces test that smtpAccountOf trims the server.
    account.smtpServer = QStringLiteral(" mail.example.dk:2525 ");
    account.loginNeeded = true;
    account.userName = QStringLiteral("første");
    account.password = QStringLiteral("a");
    account.userName2 = QStringLiteral("anden");
    account.password2 = QStringLiteral("b");
    // Without secondAccount the first user name is used.
    EXPECT_EQ(smtpAccountOf(account).user, QStringLiteral("første"));
    account.secondAccount = true;
    // With secondAccount set, the second user name and password replace the first pair, while the
    // login flag and the trimmed server carry over.
    const SmtpAccount smtp = smtpAccountOf(account);
    EXPECT_EQ(smtp.server, QStringLiteral("mail.example.dk:2525"));
    EXPECT_TRUE(smtp.login);
    EXPECT_EQ(smtp.user, QStringLiteral("anden"));
    EXPECT_EQ(smtp.password, QStringLiteral("b"));
}

TEST_F(MailRoad, OwnFormSendsTheConfirmationWithItsRentalTermsAndLogsIt)
{
    SmtpSink& sink = startSink();
    ASSERT_TRUE(sink.started()) << sink.errorText().toStdString();
    // A rental-terms file whose name carries order number 1000; only that order's mail should
    // attach it, giving two attachments against one for order 1001.
    writeFile(QStringLiteral("data/lejebetingelser1000.pdf"), "%PDF-1.4 betingelser");
    const qint64 first = addOrder("1000", "0", QStringLiteral("kunde@example.dk"));
    const qint64 second = addOrder("1001", "0", {}, {}, QStringLiteral("lev@example.dk"));

    run(first, choose(PrintButton::Mail, {PrintDocument::Confirmation}));
    // A failed mail in between does not leave its files for the next one.
    account.smtpServer = QStringLiteral("127.0.0.1:%1").arg(freeTcpPort());
    prompter.clear();
    run(second, choose(PrintButton::Mail, {PrintDocument::Confirmation}));
    account.smtpServer = sink.server();
    prompter.clear();
    run(second, choose(PrintButton::Mail, {PrintDocument::Confirmation}));

    const QList<QByteArray> messages = sink.messages();
    // The failed attempt never reached the sink, so the two messages are the first order's mail
    // and the retry.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(decodedSubject(messages[0]), QStringLiteral("Ordrebekræftelse fra Åens Udlejning Bryllup på Ærø"));
    EXPECT_EQ(sink.recipients().value(0), QStringList{QStringLiteral("kunde@example.dk")});
    EXPECT_EQ(attachmentCount(messages[0]), 2);
    EXPECT_TRUE(messages[0].contains("lejebetingelser1000.pdf"));
    EXPECT_TRUE(messages[0].contains(QByteArray("%PDF-1.4 betingelser").toBase64()));
    EXPECT_EQ(attachmentCount(messages[1]), 1);
    EXPECT_EQ(sink.recipients().value(1), QStringList{QStringLiteral("lev@example.dk")});

    // Both orders reach status 4 once their confirmation is mailed, the second only on the retry.
    EXPECT_EQ(head(first, "status"), QStringLiteral("4"));
    EXPECT_EQ(head(second, "status"), QStringLiteral("4"));
    // Two log rows for three attempts: the failed send logs nothing.
    ASSERT_EQ(mailRows(), 2);
    QSqlQuery row = db().exec(QStringLiteral("SELECT navn, konto, til, cc, emne, body, atc, ordrenr, faknr, dato "
                                             "FROM mail ORDER BY ID LIMIT 1"));
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toString(), QStringLiteral("Åens Udlejning"));
    EXPECT_EQ(row.value(1).toString(), QStringLiteral("post@udlejning.dk"));
    EXPECT_EQ(row.value(2).toString(), QStringLiteral("kunde@example.dk"));
    EXPECT_EQ(row.value(3).toString(), QString());
    EXPECT_EQ(row.value(4).toString(), QStringLiteral("Ordrebekræftelse fra Åens Udlejning Bryllup på Ærø"));
    EXPECT_TRUE(row.value(5).toString().startsWith(QStringLiteral("Tak for ordren\nFor at kunne åbne filer")));
    const QString atc = row.value(6).toString();
    // The logged attachment path points into a per-mail folder under data/log, and the file is
    // still there after sending.
    EXPECT_TRUE(atc.startsWith(programFolder() + QStringLiteral("data/log/")));
    EXPECT_TRUE(atc.endsWith(QStringLiteral("/EMAILORDREBEKRÆFTELSE1000.pdf")));
    EXPECT_TRUE(QFileInfo(atc).isFile());
    EXPECT_EQ(row.value(7).toString(), QStringLiteral("1000"));
    EXPECT_EQ(row.value(8).toString(), QString());
    // The log date is compared with the real current date, not the action's pinned 2024-06-20.
    EXPECT_EQ(row.value(9).toDate(), QDate::currentDate());
}

TEST_F(MailRoad, ClosedPortTellsWhyLogsNothingAndSaysTheInvoiceIsMadeAndNotSent)
{
    account.smtpServer = QStringLiteral("127.0.0.1:%1").arg(freeTcpPort());
    const qint64 id = addOrder("1000", "0", QStringLiteral("kunde@example.dk"));
    // The number and the status are stored, seen from another workstation,
    // before the form can send anything.
    std::unique_ptr<Database> other = testDb_.connect();
    QStringList seenWhenOpened;
    pressSend.opening = [&](const MailFormContent&) {
        seenWhenOpened << headValue(*other, id, "status") << headValue(*other, id, "faknr");
    };
    // The invoice comes first in the run, and its mail fails on the closed port.
    run(id, choose(PrintButton::Mail, {PrintDocument::Invoice, PrintDocument::Confirmation}));
    EXPECT_EQ(seenWhenOpened, (QStringList{QStringLiteral("3"), QStringLiteral("5000")}));

    // Only one form opened, so the confirmation was never tried after the invoice's mail failed.
    ASSERT_EQ(pressSend.shown.size(), 1);
    EXPECT_EQ(pressSend.shown[0].faknr, QStringLiteral("5000"));
    EXPECT_EQ(form.result(), QDialog::Rejected);
    // The form's own error comes first, then its message that the mail was not sent; the last
    // message says the invoice is saved and how to send it again.
    ASSERT_GE(prompter.shown().size(), 2);
    EXPECT_TRUE(prompter.shown()[0].text.startsWith(QStringLiteral("Besked kunne ikke sendes ")));
    EXPECT_EQ(prompter.shown()[1].text, QStringLiteral("Beskeden blev IKKE Sendt"));
    EXPECT_EQ(prompter.shown().last().text, QStringLiteral("Faktura 5000 er gemt, men den er ikke sendt. Send den "
                                                           "igen fra fakturalisten med \"Udskriv\", \"Faktura\" og "
                                                           "\"E-Mail\"."));
    EXPECT_TRUE(form.statusList()->item(0)->text().startsWith(QStringLiteral("ERROR: ")));
    EXPECT_EQ(mailRows(), 0);
    // The number may have been in a mail: it is never given back.
    EXPECT_EQ(nextInvoiceNumber(), 5001);
    EXPECT_EQ(head(id, "status"), QStringLiteral("3"));
    EXPECT_EQ(head(id, "faknr"), QStringLiteral("5000"));
    // The road ended there: the confirmation was not mailed and the list stays.
    EXPECT_EQ(links.refreshes, 0);
    EXPECT_TRUE(output.produced.isEmpty());
}

TEST_F(MailRoad, LoginWithTheSecondAccount)
{
    // The sink accepts only this login; the first account's password is wrong on purpose, so a
    // send succeeds only if the second pair is used.
    SmtpSink& sink = startSink(QStringLiteral("bruger2"), QStringLiteral("hemmelig"));
    ASSERT_TRUE(sink.started()) << sink.errorText().toStdString();
    account.loginNeeded = true;
    account.userName = QStringLiteral("bruger1");
    account.password = QStringLiteral("forkert");
    account.secondAccount = true;
    account.userName2 = QStringLiteral("bruger2");
    account.password2 = QStringLiteral("hemmelig");
    const qint64 id = addOrder("1000", "0", QStringLiteral("kunde@example.dk"));
    run(id, choose(PrintButton::Mail, {PrintDocument::DeliveryNote}));
    EXPECT_EQ(sink.logins(), QStringList{QStringLiteral("bruger2")});
    EXPECT_EQ(sink.messages().size(), 1);
    // The transfer's status lines, then the outcome, each on top.
    QStringList status;
    // Collects the dialog's status list as shown, top to bottom.
    for (int i = 0; i < form.statusList()->count(); ++i)
        status << form.statusList()->item(i)->text();
    ASSERT_GE(status.size(), 6);
    // The first five lines are fixed texts and blank spacers; the final line's text after "Status:
    // " is not checked.
    EXPECT_EQ(status.mid(0, 5), (QStringList{QStringLiteral(" "), QStringLiteral("Beskeden er gemt "), QStringLiteral(" "),
                                             QStringLiteral("Beskeden er sendt "), QStringLiteral(" ")}));
    EXPECT_TRUE(status.last().startsWith(QStringLiteral("Status: ")));
}

TEST_F(MailRoad, NoRecipientIsRefusedBeforeAnyConnection)
{
    SilentPeer silent;
    ASSERT_TRUE(silent.started());
    // The account points at a local peer; the refusal must come from the recipient check alone,
    // before any connection is made.
    account.smtpServer = QStringLiteral("127.0.0.1:%1").arg(silent.port());
    MailFormContent content;
    content.from = QStringLiteral("post@udlejning.dk");
    // Only separators and spaces, so both To and Cc hold no address.
    content.to = QStringLiteral(" ;, ");
    content.cc = QStringLiteral(" ");
    // Calls the mail sender directly, bypassing the dialog, to see the refused result and that no
    // log row is written.
    const FormMailResult result = sendFormMail(db(), account, content, programFolder());
    EXPECT_FALSE(result.sent);
    EXPECT_TRUE(result.refused);
    EXPECT_FALSE(result.errorText.isEmpty());
    EXPECT_EQ(mailRows(), 0);

    // The form stays open for the user to type one.
    form.fill(content);
    // Through the dialog the same content fails to send, but the dialog is neither accepted nor
    // rejected (result 0), and exactly one information message tells the user.
    EXPECT_FALSE(form.send());
    EXPECT_EQ(form.result(), 0);
    EXPECT_EQ(prompter.count(ScriptedPrompter::Kind::Information), 1);
}

TEST_F(MailRoad, OwnFormInvoiceIsNumberedOnceSentAndPrintsItsPaperCopies)
{
    SmtpSink& sink = startSink();
    ASSERT_TRUE(sink.started()) << sink.errorText().toStdString();
    const qint64 id = addOrder("1000", "0", {}, QStringLiteral("kunde@example.dk"));
    // Two copies are chosen: the mailed invoice accounts for one, so one paper copy titled "...
    // KOPI" with copies 1 is produced.
    run(id, choose(PrintButton::Mail, {PrintDocument::Invoice}, 2));

    // Invoicing sets the order's status to 3, its invoice number, the picked employee's initials
    // and the pinned version.
    EXPECT_EQ(head(id, "status"), QStringLiteral("3"));
    EXPECT_EQ(head(id, "faknr"), QStringLiteral("5000"));
    EXPECT_EQ(head(id, "fakaf"), QStringLiteral("AB"));
    EXPECT_EQ(head(id, "ver"), QStringLiteral("2.19.0.0"));
    EXPECT_EQ(nextInvoiceNumber(), 5001);
    ASSERT_EQ(output.produced.size(), 1);
    EXPECT_EQ(output.produced[0].title, QStringLiteral("FAKTURA NR. 5000 KOPI"));
    EXPECT_EQ(output.produced[0].copies, 1);

    // The mailed PDF reads as the invoice it is.
    const QString atc = db().scalar(QStringLiteral("SELECT atc FROM mail")).toString();
    EXPECT_TRUE(atc.endsWith(QStringLiteral("/EMAILFAKTURA NR. 5000.pdf")));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT faknr FROM mail")).toString(), QStringLiteral("5000"));
    // The text extracted from the mailed PDF must name the invoice and an order line, and must not
    // carry the copy mark that the paper copy has.
    const QString text = pdfText(atc);
    EXPECT_TRUE(text.contains(QStringLiteral("FAKTURA NR. 5000"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Stol 2"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("KOPI")));
}

TEST_F(MailRoad, AMailClientDraftKeepsItsNumberWhateverTheAnswer)
{
    account.ownMailForm = false;
    const qint64 id = addOrder("1000", "0", QStringLiteral("kunde@example.dk"));
    const qint64 other = addOrder("1001", "0", QStringLiteral("kunde@example.dk"));
    // The general terms file without an order number; it appears as the invoice draft's second
    // attachment.
    writeFile(QStringLiteral("data/lejebetingelser.pdf"), "%PDF-1.4");
    // No to the invoice's question, then a hand-off that fails for the other order's confirmation.
    prompter.answer({false});
    client.handOffWorks = true;
    run(id, choose(PrintButton::Mail, {PrintDocument::Invoice}, 2));
    client.handOffWorks = false;
    run(other, choose(PrintButton::Mail, {PrintDocument::Confirmation}, 2));

    // Only the invoice's draft is recorded; the confirmation's hand-off failed before any draft
    // was kept.
    ASSERT_EQ(client.drafts.size(), 1);
    EXPECT_EQ(client.drafts[0].to, QStringList{QStringLiteral("kunde@example.dk")});
    EXPECT_EQ(client.drafts[0].subject, QStringLiteral("Faktura"));
    ASSERT_EQ(client.drafts[0].attachmentPaths.size(), 2);
    EXPECT_TRUE(client.drafts[0].attachmentPaths[0].endsWith(QStringLiteral("/EMAILFAKTURA NR. 5000.pdf")));
    EXPECT_TRUE(client.drafts[0].attachmentPaths[1].endsWith(QStringLiteral("data/lejebetingelser.pdf")));
    EXPECT_EQ(prompter.count(ScriptedPrompter::Kind::Question), 1);
    // Four messages in all: the question, the invoice-not-sent notice, the client's hand-off
    // error, and finally the cancelled-mail text.
    ASSERT_EQ(prompter.shown().size(), 4);
    EXPECT_EQ(prompter.shown()[0].text, QStringLiteral("Blev e-mailen sendt?"));
    // One message after "Nej": the invoice keeps the number it carries, is
    // not sent, and is sent again from the invoice list.
    EXPECT_EQ(prompter.shown()[1].text, QStringLiteral("Faktura 5000 er gemt, men den er ikke sendt. Send den igen "
                                                       "fra fakturalisten med \"Udskriv\", \"Faktura\" og "
                                                       "\"E-Mail\"."));
    // The confirmation's failed hand-off asks nothing.
    EXPECT_EQ(prompter.shown()[2].text, QStringLiteral("xdg-email findes ikke"));
    EXPECT_EQ(prompter.shown().last().text, mailCancelledText());
    // The run ends cancelled, which the print state records.
    EXPECT_TRUE(state.printCancel);
    EXPECT_EQ(nextInvoiceNumber(), 5001);
    EXPECT_EQ(head(id, "faknr"), QStringLiteral("5000"));
    EXPECT_EQ(head(id, "status"), QStringLiteral("3"));
    // No paper copies of a mail that was not sent; the failed hand-off records nothing.
    EXPECT_NE(head(other, "status"), QStringLiteral("4"));
    EXPECT_TRUE(output.produced.isEmpty());
    EXPECT_EQ(mailRows(), 0);
}

TEST_F(MailRoad, InvoiceCopiesZeroAndConfirmationCopiesThree)
{
    account.ownMailForm = false;
    const qint64 id = addOrder("1000", "0", QStringLiteral("kunde@example.dk"));
    // Three copies for both documents, then invoice copies set to 0, which leaves the invoice out:
    // no employee pick and no new number.
    PrintDialogResult choice = choose(PrintButton::Mail, {PrintDocument::Invoice, PrintDocument::Confirmation}, 3);
    choice.invoice.copies = 0;
    prompter.answer({true});
    run(id, choice);

    EXPECT_EQ(links.picks, 0);
    EXPECT_EQ(nextInvoiceNumber(), 5000);
    ASSERT_EQ(client.drafts.size(), 1);
    // Through the mail client the confirmation's file name has no order number.
    EXPECT_TRUE(client.drafts[0].attachmentPaths[0].endsWith(QStringLiteral("/EMAILORDREBEKRÆFTELSE.pdf")));
    EXPECT_EQ(head(id, "status"), QStringLiteral("4"));
    ASSERT_EQ(output.produced.size(), 1);
    // Three confirmation copies minus the mailed one give two printed copies.
    EXPECT_EQ(output.produced[0].device, OutputDevice::Printer);
    EXPECT_EQ(output.produced[0].copies, 2);
    EXPECT_EQ(output.produced[0].title, QStringLiteral("ORDREBEKRÆFTELSE KOPI"));
    ASSERT_EQ(output.produced[0].pages.pages.size(), 2);
    // A completed run refreshes the order list once.
    EXPECT_EQ(links.refreshes, 1);
}

TEST_F(MailRoad, InvoicedOrderGoesAgainThroughTheMailClient)
{
    // The order already has status 3 and invoice number 4711, so no new number may be drawn.
    const qint64 id = addOrder("1000", "3", QStringLiteral("kunde@example.dk"));
    db().exec(QStringLiteral("UPDATE mainordre SET faknr = '4711' WHERE ID = ?"), {id});
    prompter.answer({true});
    run(id, choose(PrintButton::Mail, {PrintDocument::Invoice}, 2));

    // Even with the own form set in the fixture, an already invoiced order's invoice goes to the
    // mail client as a copy titled "KOPI" with the number it has, and no paper copies are made.
    EXPECT_TRUE(pressSend.shown.isEmpty());
    ASSERT_EQ(client.drafts.size(), 1);
    EXPECT_TRUE(client.drafts[0].attachmentPaths[0].endsWith(QStringLiteral("/EMAILFAKTURA NR. 4711 KOPI.pdf")));
    EXPECT_EQ(links.picks, 0);
    EXPECT_EQ(nextInvoiceNumber(), 5000);
    EXPECT_TRUE(output.produced.isEmpty());
}

TEST_F(MailRoad, MailClientRunOfThreeDocumentsEachWithItsOwnRecipients)
{
    account.ownMailForm = false;
    const qint64 id = addOrder("1000", "0", QStringLiteral("att@example.dk"));
    db().exec(QStringLiteral("UPDATE mainordre SET fakmail = 'bogholderi@example.dk' WHERE ID = ?"), {id});
    // One "yes" for each of the three drafts' questions.
    prompter.answer({true, true, true});
    run(id, choose(PrintButton::Mail,
                   {PrintDocument::DeliveryNote, PrintDocument::Invoice, PrintDocument::Confirmation}));

    // Drafts come in the order delivery note, invoice, confirmation; each has its own recipients
    // and subject.
    ASSERT_EQ(client.drafts.size(), 3);
    // Through the mail client the delivery note goes to the contact, the invoice to the invoice address.
    EXPECT_EQ(client.drafts[0].to, QStringList{QStringLiteral("att@example.dk")});
    EXPECT_EQ(client.drafts[0].subject, QStringLiteral("Følgeseddel"));
    EXPECT_EQ(client.drafts[1].to, QStringList{QStringLiteral("bogholderi@example.dk")});
    EXPECT_EQ(client.drafts[2].to, QStringList{QStringLiteral("att@example.dk")});
    EXPECT_EQ(client.drafts[2].subject, QStringLiteral("Ordrebekræftelse fra Åens Udlejning Bryllup på Ærø"));
    // There is no general terms file in this test, so each draft carries only its document.
    for (const MailDraft& draft : client.drafts)
        EXPECT_EQ(draft.attachmentPaths.size(), 1);
    // The confirmation mailed after the invoice leaves the order invoiced.
    EXPECT_EQ(head(id, "status"), QStringLiteral("3"));
    EXPECT_EQ(head(id, "faknr"), QStringLiteral("5000"));
    // All three mails were confirmed as sent, so the run is not marked cancelled.
    EXPECT_FALSE(state.printCancel);
}

TEST_F(MailRoad, AnOrderAddressThatCouldAddOptionsIsRefusedBeforeTheMailClient)
{
    // Calls the mailer directly with a customer address list that holds entries starting with
    // "--".
    DocumentMailRequest request;
    request.document = MailedDocument::Confirmation;
    request.order.orderNumber = QStringLiteral("1042");
    request.order.email = QStringLiteral("kunde@example.dk, --bcc, x@evil.example, --attach, ") + programFolder()
                          + QStringLiteral("data/setings.ini");
    request.title = QStringLiteral("ORDREBEKRÆFTELSE");
    request.throughMailClient = true;
    const DocumentMailResult result = mailer.mailDocument(request);
    // The request fails with one error naming the first such entry; no draft is handed to the
    // client and the data/log folder is not even created.
    EXPECT_EQ(result.outcome, MailOutcome::Failed);
    EXPECT_TRUE(client.drafts.isEmpty());
    ASSERT_EQ(prompter.count(ScriptedPrompter::Kind::Error), 1);
    EXPECT_TRUE(prompter.shown().last().text.startsWith(QStringLiteral("E-mailadressen \"--bcc\" kan ikke bruges")))
        << prompter.shown().last().text.toStdString();
    EXPECT_FALSE(QDir(programFolder() + QStringLiteral("data/log")).exists());
}

TEST_F(MailRoad, StartChecks)
{
    // One order has no address at all and one has status 2, the status the tests use for quotes.
    const qint64 none = addOrder("1000", "0");
    const qint64 quote = addOrder("1001", "2", QStringLiteral("kunde@example.dk"));
    run(none, choose(PrintButton::Mail, {PrintDocument::Confirmation}));
    run(quote, choose(PrintButton::Mail, {PrintDocument::Confirmation}));
    // Each run stops at its first check with one message, and neither reaches the form or the mail
    // client.
    ASSERT_EQ(prompter.shown().size(), 2);
    EXPECT_EQ(prompter.shown()[0].text, QStringLiteral("Der er ikke nogen Email på denne ordre"));
    EXPECT_EQ(prompter.shown()[1].text, QStringLiteral("Dette er et tilbud!!\nBrug iconer fra tilbuds menu"));
    EXPECT_TRUE(client.drafts.isEmpty());
    EXPECT_TRUE(pressSend.shown.isEmpty());
}

// A desktop mail client that lets the test act while its draft is open.
class DraftOpenClient final : public MailClient {
public:
    std::function<void()> whileOpen;
    QList<MailDraft> drafts;
    // Records the draft, runs the hook while the draft counts as open, and reports success; the
    // error text pointer is not written.
    bool compose(const MailDraft& draft, QString*) override
    {
        drafts << draft;
        if (whileOpen)
            whileOpen();
        return true;
    }
};

TEST_F(MailRoad, AnotherWorkstationInvoicingWhileTheDraftIsOpenGetsNoSecondNumber)
{
    account.ownMailForm = false;
    const qint64 a = addOrder("1000", "0", QStringLiteral("kunde@example.dk"));
    const qint64 b = addOrder("1001", "0", QStringLiteral("kunde@example.dk"));
    // A second connection acts as another workstation.
    std::unique_ptr<Database> other = testDb_.connect();
    DraftOpenClient draftOpen;
    NumberedDocument meanwhileA, meanwhileB;
    // While the draft for A is open, the other workstation invoices A and B. A's number 5000 was
    // committed before the draft opened, so the other workstation gets that same number back, and
    // B gets 5001.
    draftOpen.whileOpen = [&] {
        meanwhileA = invoiceOrder(*other, a, QDate(2024, 6, 20), QStringLiteral("CD"), QStringLiteral("v"));
        meanwhileB = invoiceOrder(*other, b, QDate(2024, 6, 20), QStringLiteral("CD"), QStringLiteral("v"));
    };
    DocumentMailer draftMailer{state, prompter, account, programFolder(), pressSend, draftOpen};
    links.selected = a;
    links.choice = choose(PrintButton::Mail, {PrintDocument::Invoice});
    // The user answers that the draft was not sent; the invoice keeps its number anyway.
    prompter.answer({false});
    PrintOrderAction action(db(), state, prompter, danishTexts(), programFolder(),
                            {&links, &links, &links, nullptr, &output, &draftMailer});
    action.run();

    // The draft carries the number the order keeps; the other workstation
    // printed that same invoice again, and its next invoice has the next number.
    ASSERT_EQ(draftOpen.drafts.size(), 1);
    EXPECT_TRUE(draftOpen.drafts[0].attachmentPaths[0].endsWith(QStringLiteral("/EMAILFAKTURA NR. 5000.pdf")));
    EXPECT_EQ(meanwhileA, (NumberedDocument{QStringLiteral("5000"), true}));
    EXPECT_EQ(meanwhileB, (NumberedDocument{QStringLiteral("5001"), false}));
    EXPECT_EQ(head(a, "faknr"), QStringLiteral("5000"));
    EXPECT_EQ(head(b, "faknr"), QStringLiteral("5001"));
    // Two invoices were made in all, so the next number is 5002.
    EXPECT_EQ(nextInvoiceNumber(), 5002);
}

// "Udskriv" of the invoice list, with the own mail form of the fixture.
class InvoiceListMail : public MailRoad {
protected:
    // Plays one press of the invoice list's print button; unlike run, the caller chooses the
    // mailer, so a test can swap in a mailer built over the real desktop client.
    void runArchive(qint64 selected, const PrintDialogResult& choice, DocumentMailer& through)
    {
        archiveLinks.selected = selected;
        archiveLinks.choice = choice;
        ArchivePrintAction action(db(), state, prompter, danishTexts(), programFolder(),
                                  {&archiveLinks, &archiveLinks, &output, &through});
        action.setToday([] { return QDate(2024, 6, 20); });
        action.run();
    }

    // A stand-in "xdg-email" first on PATH that ends at once with 3, as
    // xdg-email does on a computer with no mail client set up.
    void noMailClientSetUp()
    {
        // The script prints a message on stderr and exits with 3.
        ASSERT_TRUE(xdgEmail.install(QStringLiteral("xdg-email"),
                                     "echo \"xdg-email: no method available for opening 'mailto:'\" >&2\nexit 3\n"));
    }

    // Stands in for the archive list and its dialogs: selection and dialog answer.
    FakeListAndDialogs archiveLinks;
    StandInProgram xdgEmail;
};

TEST_F(InvoiceListMail, AnInvoiceGoesAgainUnderItsOwnNumberAndNothingTickedIsLeftOutUnsaid)
{
    SmtpSink& sink = startSink();
    ASSERT_TRUE(sink.started()) << sink.errorText().toStdString();
    const qint64 invoiced = addOrder("1000", "3", {}, QStringLiteral("kunde@example.dk"));
    db().exec(QStringLiteral("UPDATE mainordre SET faknr = '4711' WHERE ID = ?"), {invoiced});
    // Through the archive list the own form is used, as the settings choose; the invoice keeps its
    // number 4711 and is sent as a copy.
    runArchive(invoiced, choose(PrintButton::Mail, {PrintDocument::Invoice}, 2), mailer);

    // Sent through the own form, as the settings choose, to the invoice's
    // own recipient, under its own number; no paper copies of a resend.
    ASSERT_EQ(sink.messages().size(), 1);
    EXPECT_EQ(sink.recipients().value(0), QStringList{QStringLiteral("kunde@example.dk")});
    EXPECT_EQ(decodedSubject(sink.messages()[0]), QStringLiteral("Faktura"));
    EXPECT_TRUE(prompter.shown().isEmpty()) << prompter.shown().value(0).text.toStdString();
    EXPECT_EQ(nextInvoiceNumber(), 5000);
    EXPECT_EQ(head(invoiced, "faknr"), QStringLiteral("4711"));
    EXPECT_EQ(head(invoiced, "status"), QStringLiteral("3"));
    // Two copies were chosen, yet a resend prints nothing.
    EXPECT_TRUE(output.produced.isEmpty());
    ASSERT_EQ(mailRows(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT faknr FROM mail")).toString(), QStringLiteral("4711"));
    const QString atc = db().scalar(QStringLiteral("SELECT atc FROM mail")).toString();
    EXPECT_TRUE(atc.endsWith(QStringLiteral("/EMAILFAKTURA NR. 4711 KOPI.pdf"))) << atc.toStdString();
    EXPECT_TRUE(pdfText(atc).contains(QStringLiteral("FAKTURA NR. 4711")));

    // A credit note's ticked invoice is refused with a word, not dropped.
    const qint64 credit = addOrder("1001", "8", {}, QStringLiteral("kunde@example.dk"));
    prompter.clear();
    runArchive(credit, choose(PrintButton::Mail, {PrintDocument::Invoice}), mailer);
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].text, QStringLiteral("En kreditnota kan ikke faktureres."));
    EXPECT_EQ(sink.messages().size(), 1);
    EXPECT_EQ(nextInvoiceNumber(), 5000);
    EXPECT_EQ(head(credit, "status"), QStringLiteral("8"));

    // A credit note that cannot be made (this program folder has no credit
    // templates) is told and does not hold back the ticked invoice.
    prompter.clear();
    // The credit note fails for want of its template, which is reported by path, while the invoice
    // still goes out as the second message; no credit number is stored.
    runArchive(invoiced, choose(PrintButton::Mail, {PrintDocument::CreditNote, PrintDocument::Invoice}), mailer);
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_TRUE(prompter.shown()[0].text.endsWith(QStringLiteral("data/kredit/standard.rtm")))
        << prompter.shown()[0].text.toStdString();
    EXPECT_EQ(sink.messages().size(), 2);
    EXPECT_EQ(head(invoiced, "kreditnr"), QString());
}

TEST_F(InvoiceListMail, NoMailClientThenSentAgainFromTheInvoiceListReachesTheCustomerOnce)
{
    SmtpSink& sink = startSink();
    ASSERT_TRUE(sink.started()) << sink.errorText().toStdString();
    noMailClientSetUp();
    DesktopMailClient desktop;
    DocumentMailer desktopMailer{state, prompter, account, programFolder(), pressSend, desktop};
    const qint64 id = addOrder("1000", "0", {}, QStringLiteral("kunde@example.dk"));

    // Invoiced by e-mail through the mail client, which is not there: told
    // at once, without asking whether a mail was sent, in one message.
    account.ownMailForm = false;
    links.selected = id;
    links.choice = choose(PrintButton::Mail, {PrintDocument::Invoice});
    PrintOrderAction action(db(), state, prompter, danishTexts(), programFolder(),
                            {&links, &links, &links, nullptr, &output, &desktopMailer});
    action.setToday([] { return QDate(2024, 6, 20); });
    action.run();
    // The client failed, so the user is not asked whether the mail was sent; one error message
    // says why, that invoice 5000 is saved, and how to send it again.
    EXPECT_EQ(prompter.count(ScriptedPrompter::Kind::Question), 0);
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].kind, ScriptedPrompter::Kind::Error);
    EXPECT_EQ(prompter.shown()[0].text,
              QStringLiteral("Der er ikke sat noget mailprogram op på denne computer, så e-mailen blev ikke åbnet "
                             "(xdg-email svarede 3).\n"
                             "Faktura 5000 er gemt, men den er ikke sendt. Send den igen fra fakturalisten med "
                             "\"Udskriv\", \"Faktura\" og \"E-Mail\".\n"
                             "Vardolin kan også sende e-mailen selv: vælg det under \"Print / E-Mail\"."));
    EXPECT_EQ(head(id, "status"), QStringLiteral("3"));
    EXPECT_EQ(head(id, "faknr"), QStringLiteral("5000"));
    EXPECT_EQ(nextInvoiceNumber(), 5001);
    EXPECT_TRUE(sink.messages().isEmpty());

    // The user chooses Vardolin's own mail and sends it from the invoice list.
    account.ownMailForm = true;
    prompter.clear();
    // With the own form now chosen, the invoice list sends the saved invoice under its number 5000
    // with no prompt and no new number.
    runArchive(id, choose(PrintButton::Mail, {PrintDocument::Invoice}), desktopMailer);
    EXPECT_TRUE(prompter.shown().isEmpty()) << prompter.shown().value(0).text.toStdString();
    ASSERT_EQ(sink.messages().size(), 1);
    EXPECT_EQ(sink.recipients().value(0), QStringList{QStringLiteral("kunde@example.dk")});
    EXPECT_TRUE(sink.messages()[0].contains("FAKTURA NR. 5000"));
    EXPECT_EQ(nextInvoiceNumber(), 5001);
    EXPECT_EQ(head(id, "faknr"), QStringLiteral("5000"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT faknr FROM mail")).toString(), QStringLiteral("5000"));

    // The order list's "Udskriv" sends an invoice again through the mail
    // client whatever the settings: told as before, without pointing to a
    // setting that is chosen already.
    action.run();
    EXPECT_EQ(prompter.count(ScriptedPrompter::Kind::Question), 0);
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].text,
              QStringLiteral("Der er ikke sat noget mailprogram op på denne computer, så e-mailen blev ikke åbnet "
                             "(xdg-email svarede 3).\n"
                             "Faktura 5000 er gemt, men den er ikke sendt. Send den igen fra fakturalisten med "
                             "\"Udskriv\", \"Faktura\" og \"E-Mail\"."));
    EXPECT_EQ(sink.messages().size(), 1);
    EXPECT_EQ(nextInvoiceNumber(), 5001);
}

TEST_F(InvoiceListMail, ACreditNoteGoesByTheOwnFormFromEveryListThatMakesOrResendsIt)
{
    // A new user's computer with no mail client: the program's own mail
    // form, as the settings choose, for every invoice and credit note.
    SmtpSink& sink = startSink();
    ASSERT_TRUE(sink.started()) << sink.errorText().toStdString();
    // Links the credit-note templates the fixture leaves out.
    ASSERT_TRUE(QFile::link(sellerProgramFolder() + QStringLiteral("data/kredit"),
                            program.filePath(QStringLiteral("data/kredit"))));
    // The next credit-note number starts at 70.
    db().exec(QStringLiteral("UPDATE setup SET kreditnr = 70, email_kre_em = 'Kreditnota', kredanled = '0', "
                             "email_kre = 'Hermed kreditnotaen'"));
    const QString customer = QStringLiteral("kunde@example.dk");
    // The newest log row's attachment, the file of the mail just sent.
    const auto lastAttachment = [this] {
        return db().scalar(QStringLiteral("SELECT atc FROM mail ORDER BY ID DESC LIMIT 1")).toString();
    };
    // Checks that the count-th message went to the customer with this subject, that its logged PDF
    // contains this title, and that there were no prompts and no client drafts.
    const auto expectSent = [&](int count, const QString& subject, const QString& title) {
        ASSERT_EQ(sink.messages().size(), count);
        EXPECT_EQ(sink.recipients().value(count - 1), QStringList{customer});
        EXPECT_EQ(decodedSubject(sink.messages()[count - 1]), subject);
        EXPECT_TRUE(pdfText(lastAttachment()).contains(title)) << lastAttachment().toStdString();
        EXPECT_TRUE(prompter.shown().isEmpty()) << prompter.shown().value(0).text.toStdString();
        EXPECT_TRUE(client.drafts.isEmpty());
    };

    // Invoiced, then credited, from the order list.
    const qint64 first = addOrder("1000", "0", {}, customer);
    run(first, choose(PrintButton::Mail, {PrintDocument::Invoice}));
    expectSent(1, QStringLiteral("Faktura"), QStringLiteral("FAKTURA NR. 5000"));
    // Crediting from the order list sends credit note 70; the order stays at status 3 and records
    // the credit number.
    run(first, choose(PrintButton::Mail, {PrintDocument::CreditNote}));
    expectSent(2, QStringLiteral("Kreditnota"), QStringLiteral("KREDITNOTA NR. 70"));
    EXPECT_EQ(head(first, "status"), QStringLiteral("3"));
    EXPECT_EQ(head(first, "kreditnr"), QStringLiteral("70"));
    // Crediting also adds a separate order row with status 8 carrying the credit number; its ID is
    // used for the resend below.
    const qint64 firstCredit =
        db().scalar(QStringLiteral("SELECT ID FROM mainordre WHERE status = '8' AND kreditnr = '70'")).toLongLong();
    ASSERT_GT(firstCredit, 0);

    // Credited from the invoice list.
    const qint64 second = addOrder("1001", "0", {}, customer);
    run(second, choose(PrintButton::Mail, {PrintDocument::Invoice}));
    expectSent(3, QStringLiteral("Faktura"), QStringLiteral("FAKTURA NR. 5001"));
    // Crediting from the invoice list takes the next credit number, 71.
    runArchive(second, choose(PrintButton::Mail, {PrintDocument::CreditNote}), mailer);
    expectSent(4, QStringLiteral("Kreditnota"), QStringLiteral("KREDITNOTA NR. 71"));
    EXPECT_EQ(head(second, "kreditnr"), QStringLiteral("71"));

    // Sent again from the credit-note list and from the invoice list, under
    // their own numbers.
    runArchive(firstCredit, choose(PrintButton::Mail, {PrintDocument::CreditNote}), mailer);
    expectSent(5, QStringLiteral("Kreditnota"), QStringLiteral("KREDITNOTA NR. 70 KOPI"));
    runArchive(first, choose(PrintButton::Mail, {PrintDocument::Invoice}), mailer);
    expectSent(6, QStringLiteral("Faktura"), QStringLiteral("FAKTURA NR. 5000 KOPI"));

    // Two credit notes and two invoices were made, so the next numbers are 72 and 5002, with one
    // log row per mail.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT kreditnr FROM setup")).toLongLong(), 72);
    EXPECT_EQ(nextInvoiceNumber(), 5002);
    EXPECT_EQ(mailRows(), 6);
}

TEST_F(InvoiceListMail, NoMailClientThenTheCreditNoteIsSentAgainByTheOwnForm)
{
    SmtpSink& sink = startSink();
    ASSERT_TRUE(sink.started()) << sink.errorText().toStdString();
    noMailClientSetUp();
    ASSERT_TRUE(QFile::link(sellerProgramFolder() + QStringLiteral("data/kredit"),
                            program.filePath(QStringLiteral("data/kredit"))));
    db().exec(QStringLiteral("UPDATE setup SET kreditnr = 70, email_kre_em = 'Kreditnota'"));
    DesktopMailClient desktop;
    DocumentMailer desktopMailer{state, prompter, account, programFolder(), pressSend, desktop};
    // An order with status 6, which the credit-note list credits.
    const qint64 id = addOrder("1000", "6", {}, QStringLiteral("kunde@example.dk"));

    // The settings choose the mail client, which is not there: one message
    // says so, that the credit note has its number, and the way round it.
    account.ownMailForm = false;
    // The desktop client exits with 3, so one message gives the cause, says credit note 70 is
    // saved, and names the way round it.
    runArchive(id, choose(PrintButton::Mail, {PrintDocument::CreditNote}), desktopMailer);
    EXPECT_EQ(prompter.count(ScriptedPrompter::Kind::Question), 0);
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].text,
              QStringLiteral("Der er ikke sat noget mailprogram op på denne computer, så e-mailen blev ikke åbnet "
                             "(xdg-email svarede 3).\n"
                             "Kreditnota 70 er gemt, men den er ikke sendt. Send den igen fra kreditnotalisten med "
                             "\"Udskriv\", \"Kreditnota\" og \"E-Mail\".\n"
                             "Vardolin kan også sende e-mailen selv: vælg det under \"Print / E-Mail\"."));
    EXPECT_EQ(head(id, "kreditnr"), QStringLiteral("70"));
    EXPECT_TRUE(sink.messages().isEmpty());

    // Sent again from the credit-note list the way the message says.
    account.ownMailForm = true;
    prompter.clear();
    // Sent again from the same list with the own form: no prompt, one message, and the next credit
    // number stays 71.
    runArchive(id, choose(PrintButton::Mail, {PrintDocument::CreditNote}), desktopMailer);
    EXPECT_TRUE(prompter.shown().isEmpty()) << prompter.shown().value(0).text.toStdString();
    ASSERT_EQ(sink.messages().size(), 1);
    EXPECT_EQ(sink.recipients().value(0), QStringList{QStringLiteral("kunde@example.dk")});
    EXPECT_EQ(decodedSubject(sink.messages()[0]), QStringLiteral("Kreditnota"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT kreditnr FROM setup")).toLongLong(), 71);
}

TEST_F(MailRoad, ASentInvoiceSaysWhatWasNotDoneWhenTheLogRowOrThePaperCopyFails)
{
    SmtpSink& sink = startSink();
    ASSERT_TRUE(sink.started()) << sink.errorText().toStdString();
    const qint64 first = addOrder("1000", "0", {}, QStringLiteral("kunde@example.dk"));
    const qint64 second = addOrder("1001", "0", {}, QStringLiteral("kunde@example.dk"));

    // The connection drops while the log row waits for a table another
    // workstation holds: the mail has gone, the row is not written.
    std::unique_ptr<Database> other = testDb_.connect();
    // The main connection's ID, for the watcher thread to find and kill.
    const qint64 main = db().scalar(QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
    const DbConfig config = testDb_.config();
    std::thread killer;
    pressSend.opening = [&](const MailFormContent&) {
        // The other connection takes a write lock on the log table as the form opens, so the log
        // insert after the send has to wait.
        other->exec(QStringLiteral("LOCK TABLES mail WRITE"));
        // The watcher polls the process list every 50 ms, up to 400 times (about 20 seconds),
        // until the main connection is waiting on a metadata lock, then kills that connection.
        killer = std::thread([config, main] {
            Database watcher(config);
            watcher.open();
            for (int i = 0; i < 400; ++i) {
                if (watcher.scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.processlist "
                                                  "WHERE ID = ? AND STATE LIKE '%metadata lock%'"),
                                   {main})
                        .toInt()
                    > 0) {
                    watcher.exec(QStringLiteral("KILL CONNECTION %1").arg(main));
                    return;
                }
                QThread::msleep(50);
            }
        });
    };
    run(first, choose(PrintButton::Mail, {PrintDocument::Invoice}, 2));
    // Joined before unlocking, so the watcher is finished before the other connection releases its
    // lock.
    killer.join();
    other->exec(QStringLiteral("UNLOCK TABLES"));
    pressSend.opening = nullptr;

    // The mail reached the sink but no log row exists; the one message says the invoice was saved
    // and sent and that the log write failed, with the error.
    ASSERT_EQ(sink.messages().size(), 1);
    EXPECT_EQ(mailRows(), 0);
    ASSERT_EQ(prompter.shown().size(), 1);
    const QString told = prompter.shown()[0].text;
    EXPECT_TRUE(told.startsWith(QStringLiteral("Faktura 5000 er gemt og sendt på e-mail.\nDen sendte e-mail kunne "
                                               "ikke skrives i listen over sendte mails: ")))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("Kontrollér om ændringen blev gemt"))) << told.toStdString();
    // The paper copy is printed all the same.
    ASSERT_EQ(output.produced.size(), 1);
    EXPECT_EQ(output.produced[0].title, QStringLiteral("FAKTURA NR. 5000 KOPI"));
    EXPECT_EQ(head(first, "status"), QStringLiteral("3"));

    // A paper copy the printer refuses after a sent mail.
    prompter.clear();
    // The document recorder now refuses to print.
    output.refuse = true;
    run(second, choose(PrintButton::Mail, {PrintDocument::Invoice, PrintDocument::Confirmation}, 2));
    // Only one more message reached the sink, with one log row for it, so the refused paper copy
    // ended the run before the confirmation was mailed.
    EXPECT_EQ(sink.messages().size(), 2);
    EXPECT_EQ(mailRows(), 1);
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].text, QStringLiteral("Faktura 5001 er gemt og sendt på e-mail.\nPapirkopien er ikke "
                                                       "udskrevet: Printeren svarer ikke"));
    EXPECT_EQ(head(second, "status"), QStringLiteral("3"));
    EXPECT_EQ(head(second, "faknr"), QStringLiteral("5001"));
    // The invoice keeps number 5001 and the next is 5002, even though its paper copy failed.
    EXPECT_EQ(nextInvoiceNumber(), 5002);

    // A confirmation whose log row the database refuses: sent, recorded, its paper copy printed.
    const qint64 third = addOrder("1002", "0", {}, QStringLiteral("kunde@example.dk"));
    prompter.clear();
    output.refuse = false;
    output.produced.clear();
    // Renaming the log table as the form opens makes the log insert fail after the send.
    pressSend.opening = [&](const MailFormContent&) {
        other->exec(QStringLiteral("RENAME TABLE mail TO mail_borte"));
    };
    run(third, choose(PrintButton::Mail, {PrintDocument::Confirmation}, 2));
    // The table is renamed back at once, so later fixture queries find it.
    other->exec(QStringLiteral("RENAME TABLE mail_borte TO mail"));
    EXPECT_EQ(sink.messages().size(), 3);
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_TRUE(prompter.shown()[0].text.startsWith(
        QStringLiteral("E-mailen er sendt, men den kunne ikke skrives i listen over sendte mails: ")))
        << prompter.shown()[0].text.toStdString();
    // The confirmation still counts as mailed: status 4 and its paper copy printed.
    EXPECT_EQ(head(third, "status"), QStringLiteral("4"));
    EXPECT_EQ(output.titles(), QStringList{QStringLiteral("ORDREBEKRÆFTELSE KOPI")});
}

class QuotePrinting : public MailRoad {
protected:
    // Scripts the quote dialog's answer with the standard template. When saved is given, the
    // action runs for that saved quote instead of the list's selection.
    void runQuote(qint64 selected, QuoteChoice choice, int copies = 2, std::optional<qint64> saved = std::nullopt)
    {
        links.selected = selected;
        links.quoteChoice = {choice, copies, QStringLiteral("standard.rtm")};
        QuotePrintAction action(db(), state, prompter, danishTexts(), programFolder(), {&links, &mailer, &output});
        action.setToday([] { return QDate(2024, 6, 20); });
        if (saved)
            action.runForSaved(*saved);
        else
            action.run();
    }
};

TEST_F(QuotePrinting, ToOrderPrintAndMail)
{
    // Quote actions work only when the order list shows quotes; otherwise printing is refused.
    state.orderListKind = OrderListKind::Quotes;
    const qint64 quote = addOrder("1000", "2", {}, QStringLiteral("kunde@example.dk"));
    // ikpak starts at 0 so that making the order can be seen to set it to 1.
    db().exec(QStringLiteral("UPDATE mainordre SET ikpak = 0 WHERE ID = ?"), {quote});

    // Printing three copies leaves the quote's status at 2.
    runQuote(quote, QuoteChoice::Print, 3);
    EXPECT_EQ(head(quote, "status"), QStringLiteral("2"));
    ASSERT_EQ(output.produced.size(), 1);
    EXPECT_EQ(output.produced[0].copies, 3);
    EXPECT_EQ(output.produced[0].title, QStringLiteral("Tilbud"));

    // Only the customer's own address: the quote is mailed there.
    prompter.answer({true});
    runQuote(quote, QuoteChoice::Mail);
    ASSERT_EQ(client.drafts.size(), 1);
    EXPECT_EQ(client.drafts[0].to, QStringList{QStringLiteral("kunde@example.dk")});
    EXPECT_EQ(client.drafts[0].subject, QStringLiteral("Tilbud Bryllup på Ærø"));
    EXPECT_TRUE(client.drafts[0].body.startsWith(QStringLiteral("Hermed tilbuddet\n")));
    EXPECT_EQ(head(quote, "status"), QStringLiteral("5"));
    ASSERT_EQ(output.produced.size(), 2);
    EXPECT_EQ(output.produced[1].title, QStringLiteral("Tilbud KOPI"));

    runQuote(quote, QuoteChoice::ToOrder);
    EXPECT_EQ(head(quote, "status"), QStringLiteral("0"));
    EXPECT_EQ(head(quote, "ikpak"), QStringLiteral("1"));
    // One reload per quote action run: print, mail and to-order.
    EXPECT_EQ(links.quoteReloads, 3);
}

TEST_F(QuotePrinting, AQuoteMadeAnOrderAndInvoicedElsewhereIsLeftAsItIs)
{
    state.orderListKind = OrderListKind::Quotes;
    std::unique_ptr<Database> other = testDb_.connect();
    const QString notAQuote = QStringLiteral("Dette er ikke længere et tilbud: det er lavet til en ordre eller "
                                             "faktureret fra en anden arbejdsplads. Der er ikke ændret noget.");
    // Each choice starts from a mailed quote (status 5) that the other workstation turns into an
    // order and invoices while the dialog is open.
    for (const QuoteChoice choice : {QuoteChoice::ToOrder, QuoteChoice::Print}) {
        SCOPED_TRACE(choice == QuoteChoice::ToOrder ? "Til Ordre" : "Print");
        const qint64 quote = addOrder(choice == QuoteChoice::ToOrder ? "1000" : "1001", "5", {},
                                      QStringLiteral("kunde@example.dk"));
        links.whileQuoteDialogOpen = [&] {
            other->exec(QStringLiteral("UPDATE mainordre SET status = '0' WHERE ID = ?"), {quote});
            invoiceOrder(*other, quote, QDate(2024, 6, 20), QStringLiteral("CD"), QStringLiteral("v"));
        };
        prompter.clear();
        output.produced.clear();
        runQuote(quote, choice);
        // The action leaves the invoiced order as it is: status 3, invoice number kept, nothing
        // printed, one message.
        EXPECT_EQ(head(quote, "status"), QStringLiteral("3"));
        EXPECT_FALSE(head(quote, "faknr").isEmpty());
        EXPECT_TRUE(output.produced.isEmpty());
        ASSERT_EQ(prompter.shown().size(), 1);
        EXPECT_EQ(prompter.shown()[0].text, notAQuote);
    }
    // The hook captures the loop's quote by reference, so it is cleared before that variable is
    // gone.
    links.whileQuoteDialogOpen = nullptr;
}

TEST_F(QuotePrinting, RefusalsAndACancelledMail)
{
    const qint64 quote = addOrder("1000", "2", QStringLiteral("kunde@example.dk"));
    // The order list does not show quotes here, so printing is refused with a message.
    runQuote(quote, QuoteChoice::Print);
    EXPECT_EQ(prompter.shown().value(0).text, QStringLiteral("Man kan ikke printe Tilbud her fra!"));

    state.orderListKind = OrderListKind::Quotes;
    prompter.clear();
    // "No" to whether the quote mail was sent: the status stays 2, nothing is printed and the run
    // is marked cancelled.
    prompter.answer({false});
    runQuote(quote, QuoteChoice::Mail);
    EXPECT_EQ(head(quote, "status"), QStringLiteral("2"));
    EXPECT_TRUE(output.produced.isEmpty());
    EXPECT_TRUE(state.printCancel);

    const qint64 nobody = addOrder("1001", "2");
    prompter.clear();
    runQuote(nobody, QuoteChoice::Mail);
    EXPECT_EQ(prompter.shown().value(0).text, QStringLiteral("Der er ikke nogen Email adresse på dette tilbud"));

    // Called by the save: the saved quote, whatever the list has selected.
    runQuote(nobody, QuoteChoice::ToOrder, 2, quote);
    EXPECT_EQ(head(quote, "status"), QStringLiteral("0"));
    EXPECT_EQ(head(nobody, "status"), QStringLiteral("2"));

    // A blank template name is refused for printing; making an order needs no template, so it
    // returns an empty refusal.
    EXPECT_EQ(quoteChoiceRefusal(QuoteChoice::Print, QStringLiteral("  ")), QStringLiteral("Du skal vælge en udskrift"));
    EXPECT_EQ(quoteChoiceRefusal(QuoteChoice::ToOrder, {}), QString());
}
