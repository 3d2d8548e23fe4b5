// The archive print: the credit note and the invoice of an invoice or credit
// note on the printer and the preview, by status and ticked boxes; the
// credit question; where the order comes from; the dialog it shows.

#include "documents/ArchiveBatchSupport.h"
#include "documents/ArchivePrint.h"
#include "documents/OrderNumbering.h"

#include <QSqlQuery>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// Each test builds on the shared archive/batch fixture. Its orders start with the counters from
// SetUp (faknr 5000, kreditnr 70, ordrenr 1234), so expected numbers follow from those.
class ArchivePrint : public ArchiveBatchTest {
protected:
    // Builds a fresh ArchivePrintAction for each call, so no state carries over between runs
    // except what sits in the database, the fake links, the recorder and the prompter. An engaged
    // `saved`, even 0, takes the runForSaved path; only std::nullopt takes run(), which reads
    // links.selected.
    void run(qint64 selected, const PrintDialogResult& choice, std::optional<qint64> saved = std::nullopt)
    {
        links.selected = selected;
        links.choice = choice;
        // The same FakeListAndDialogs object is passed twice because it implements both the list
        // link and the print-dialog link.
        ArchivePrintAction action(db(), state, prompter, danishTexts(), programFolder,
                                  {&links, &links, &output, &mailer});
        // A fixed today makes the fakdate written on invoices and credit copies predictable; the
        // tests expect 2024-06-20.
        action.setToday([] { return QDate(2024, 6, 20); });
        if (saved)
            action.runForSaved(*saved);
        else
            action.run();
    }

    // Kept as a member, not a constant, so a test can point it elsewhere before calling run; the
    // placeholder test swaps it to the source folder's shipped layouts.
    QString programFolder = sellerProgramFolder();
};

// One table drives status, ticked boxes and device through the action. For example, "invoice
// credited" (status 3, credit box, Print) leaves the invoice at 3, prints credit + "70", moves
// kreditnr 70→71, and moves ordrenr 1234→1235 because the credit copy takes an order number.
TEST_F(ArchivePrint, StatusBoxesAndDeviceGiveStatusNumbersAndTitles)
{
    using D = PrintDocument;
    // Credit titles are text(319), a space, then the number. Invoice titles are text(312), and
    // each case adds its own space before the number or "xxxx".
    const QString credit = text(319) + QLatin1Char(' ');
    const QString invoice = text(312);
    // Per case: the expected status afterwards, the recorded titles in order, the three setup
    // counters after the run, and the single expected prompt text, or nullptr when no prompt may
    // appear.
    const struct {
        const char* name;
        const char* status;
        QList<PrintDocument> boxes;
        PrintButton device;
        const char* statusAfter;
        QStringList titles;
        qint64 faknr;
        qint64 kreditnr;
        qint64 ordrenr;
        const char* message;
    } cases[] = {
        {"entered credit note printed", "6", {D::CreditNote}, PrintButton::Print, "8", {credit + "70"}, 5000, 71,
         1234, nullptr},
        {"numbered credit note printed again", "8", {D::CreditNote}, PrintButton::Print, "8",
         {credit + "33 KOPI"}, 5000, 70, 1234, nullptr},
        {"invoice credited", "3", {D::CreditNote}, PrintButton::Print, "3", {credit + "70"}, 5000, 71, 1235,
         nullptr},
        {"invoice credited and printed again", "3", {D::CreditNote, D::Invoice}, PrintButton::Print, "3",
         {credit + "70", invoice + " 4711 KOPI"}, 5000, 71, 1235, nullptr},
        {"invoice printed again", "3", {D::Invoice}, PrintButton::Print, "3", {invoice + " 4711 KOPI"}, 5000, 70,
         1234, nullptr},
        {"order invoiced", "1", {D::Invoice}, PrintButton::Print, "3", {invoice + " 5000"}, 5001, 70, 1234,
         nullptr},
        {"entered credit note is not invoiced", "6", {D::Invoice}, PrintButton::Print, "6", {}, 5000, 70, 1234,
         "En kreditnota kan ikke faktureres."},
        {"numbered credit note is not invoiced", "8", {D::Invoice}, PrintButton::Print, "8", {}, 5000, 70, 1234,
         "En kreditnota kan ikke faktureres."},
        {"credit note numbered, then not invoiced", "6", {D::CreditNote, D::Invoice}, PrintButton::Print, "8",
         {credit + "70"}, 5000, 71, 1234, "En kreditnota kan ikke faktureres."},
        {"quote is not invoiced", "2", {D::Invoice}, PrintButton::Print, "2", {}, 5000, 70, 1234,
         "Du kan ikke fakturer et tilbud, før det er lavet til en ordre!"},
        {"an order gets no credit note", "0", {D::CreditNote}, PrintButton::Print, "0", {}, 5000, 70, 1234,
         "Kun en faktura eller en kreditnota kan få en kreditnota."},
        {"preview of an entered credit note", "6", {D::CreditNote, D::Invoice}, PrintButton::Screen, "6",
         {credit + "###### KOPI", invoice + "xxxx KOPI"}, 5000, 70, 1234, nullptr},
        {"preview of a numbered credit note", "8", {D::CreditNote}, PrintButton::Screen, "8", {credit + "33 KOPI"},
         5000, 70, 1234, nullptr},
        {"preview of an invoice", "3", {D::CreditNote, D::Invoice}, PrintButton::Screen, "3",
         {credit + "70 KOPI", invoice + " 4711 KOPI"}, 5000, 70, 1234, nullptr},
        {"dialog closed", "6", {D::CreditNote}, PrintButton::Cancel, "6", {}, 5000, 70, 1234, nullptr},
    };
    // Gives every case its own order number (2001, 2002, …), so the orders added by earlier cases
    // never collide with this one.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier cases advance the counters, so they are reset here. The expected faknr, kreditnr
        // and ordrenr in the table are therefore relative to 5000, 70 and 1234 for each case.
        db().exec(QStringLiteral("UPDATE setup SET faknr = 5000, kreditnr = 70, ordrenr = 1234"));
        // The credit copy of the case before goes, so that this case may take its number again.
        db().exec(QStringLiteral("DELETE FROM mainordre WHERE ordrenr = '1235'"));
        const qint64 id = addOrder(QString::number(2000 + ++n), QString::fromLatin1(c.status));
        output.produced.clear();
        prompter.clear();
        // Starts from a choice with no boxes set, then sets one box per document listed in the
        // case. The ternary picks which member of the choice gets the assignment.
        PrintDialogResult choice = choose(c.device, {});
        for (const PrintDocument document : c.boxes)
            (document == D::CreditNote ? choice.creditNote : choice.invoice) = DocumentBox{true, true, 1};
        run(id, choice);
        EXPECT_EQ(head(id, "status"), QString::fromLatin1(c.statusAfter));
        EXPECT_EQ(output.titles(), c.titles);
        EXPECT_EQ(setupValue("faknr"), c.faknr);
        EXPECT_EQ(setupValue("kreditnr"), c.kreditnr);
        EXPECT_EQ(setupValue("ordrenr"), c.ordrenr);
        // When a message is expected it must be the only prompt shown; otherwise no prompt may
        // appear at all.
        if (c.message) {
            ASSERT_EQ(prompter.shown().size(), 1);
            EXPECT_EQ(prompter.shown()[0].text, QString::fromUtf8(c.message));
        } else {
            EXPECT_TRUE(prompter.shown().isEmpty());
        }
    }
}

// A five-line invoice credited with two copies. The invoice gets kreditnr 70, and a new order 1235
// with status 8 carries the same kreditnr, the invoice's faknr 4711, today's date and all five
// line rows. One document with two copies is produced, and the list is reloaded once.
TEST_F(ArchivePrint, CreditingAnInvoiceMakesItsCreditCopy)
{
    const qint64 id = addOrder("1000", "3", 5);
    run(id, choose(PrintButton::Print, {PrintDocument::CreditNote}, 2));
    EXPECT_EQ(head(id, "kreditnr"), QStringLiteral("70"));
    const qint64 copy = db().scalar(QStringLiteral("SELECT ID FROM mainordre WHERE ordrenr = '1235'")).toLongLong();
    ASSERT_GT(copy, 0);
    EXPECT_EQ(head(copy, "status"), QStringLiteral("8"));
    EXPECT_EQ(head(copy, "kreditnr"), QStringLiteral("70"));
    EXPECT_EQ(head(copy, "faknr"), QStringLiteral("4711"));
    EXPECT_EQ(head(copy, "fakdate"), QStringLiteral("2024-06-20"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM ordre WHERE ordrenr = '1235'")).toInt(), 5);
    ASSERT_EQ(output.produced.size(), 1);
    EXPECT_EQ(output.produced[0].copies, 2);
    EXPECT_EQ(output.produced[0].documentName, text(422));
    EXPECT_EQ(links.reloads, 1);
}

// The invoice already names credit note 69, so every run asks first. "No" produces nothing and
// leaves ordrenr at 1234. "Yes" makes a credit copy with order 1235 and kreditnr 70, while the
// invoice keeps naming 69.
TEST_F(ArchivePrint, CreditingAgainIsAskedFirst)
{
    const qint64 id = addOrder("1000", "3");
    db().exec(QStringLiteral("UPDATE mainordre SET kreditnr = '69' WHERE ID = ?"), {id});
    for (const bool yes : {false, true}) {
        prompter.clear();
        prompter.answer({yes});
        output.produced.clear();
        run(id, choose(PrintButton::Print, {PrintDocument::CreditNote}));
        EXPECT_EQ(prompter.shown()[0].text,
                  QStringLiteral("Fakturaen er allerede krediteret. Vil du kreditere den igen?"));
        EXPECT_EQ(output.produced.size(), yes ? 1 : 0);
        // The invoice goes on naming its first credit note.
        EXPECT_EQ(head(id, "kreditnr"), QStringLiteral("69"));
        // The first pass answers no and the second yes, so ordrenr is 1234 after the first and
        // 1235 after the second.
        EXPECT_EQ(setupValue("ordrenr"), yes ? 1235 : 1234);
    }
    // Both credit notes are expected to be found for the invoice, the older one named on the
    // invoice and the new one found through its copy.
    EXPECT_EQ(creditNotesOfInvoice(db(), id), (QStringList{"69", "70"}));
}

TEST_F(ArchivePrint, CreditingAgainKeepsEveryCreditNoteAndItsInvoiceLinked)
{
    const qint64 id = addOrder("1000", "3", 5);
    run(id, choose(PrintButton::Print, {PrintDocument::CreditNote}));
    // The setup counter holds the next free number, so the number just taken is one less; after
    // the first credit, 71 − 1 gives "70".
    const QString first = QString::number(setupValue("kreditnr") - 1);
    // "Fakturaen er allerede krediteret. Vil du kreditere den igen?" Ja.
    prompter.answer({true});
    run(id, choose(PrintButton::Print, {PrintDocument::CreditNote}));
    const QString second = QString::number(setupValue("kreditnr") - 1);
    ASSERT_NE(first, second);
    ASSERT_EQ(output.produced.size(), 2);

    // From the invoice: its first credit note where the lists read it, and
    // both by the invoice number the credit notes carry.
    EXPECT_EQ(head(id, "kreditnr"), first);
    EXPECT_EQ(creditNotesOfInvoice(db(), id), (QStringList{first, second}));
    // From each credit note: the invoice it credits.
    for (const QString& number : {first, second}) {
        // Finds each credit copy by status 8 and its number. The faknr it carries must lead back
        // to exactly this invoice with status 3.
        const qint64 credit =
            db().scalar(QStringLiteral("SELECT ID FROM mainordre WHERE status = '8' AND kreditnr = ?"), {number})
                .toLongLong();
        ASSERT_NE(credit, 0) << number.toStdString();
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT ID FROM mainordre WHERE status = '3' AND faknr = ?"),
                              {head(credit, "faknr")})
                      .toLongLong(),
                  id);
    }
}

// Runs twice, without and with an earlier credit note. Each time a second connection credits the
// invoice during the run, and this run must then refuse to make another credit note.
TEST_F(ArchivePrint, AnInvoiceCreditedElsewhereMeanwhileIsNotCreditedTwice)
{
    // A separate connection stands in for the other workstation, so its credit copy is made
    // outside this action's own connection.
    std::unique_ptr<Database> other = testDb_.connect();
    int n = 0;
    for (const bool creditedBefore : {false, true}) {
        SCOPED_TRACE(creditedBefore ? "credited before, asked" : "not credited before");
        const qint64 id = addOrder(QString::number(1000 + ++n), "3");
        prompter.clear();
        if (creditedBefore) {
            db().exec(QStringLiteral("UPDATE mainordre SET kreditnr = '69' WHERE ID = ?"), {id});
            prompter.answer({true});
        }
        // The kreditnr the other workstation saw on the invoice: empty when never credited, "69"
        // when credited before.
        const QString seen = creditedBefore ? QStringLiteral("69") : QString();
        // The other workstation credits the invoice after this one read it.
        output.whenAsked = [&] { makeCreditCopy(*other, id, QDate(2024, 6, 20), seen); };
        output.produced.clear();
        // Baselines taken before the run. Only the other workstation's credit may consume a number
        // and add a status-8 row, so each rises by exactly one.
        const qint64 creditNumber = setupValue("kreditnr");
        const qint64 creditCopies = db().scalar(QStringLiteral("SELECT COUNT(*) FROM mainordre WHERE status = '8'"))
                                        .toLongLong();
        run(id, choose(PrintButton::Print, {PrintDocument::CreditNote}));
        // The hook captures this iteration's locals by reference, so it is cleared before they go
        // out of scope and before the next run.
        output.whenAsked = nullptr;

        EXPECT_EQ(setupValue("kreditnr"), creditNumber + 1);
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM mainordre WHERE status = '8'")).toLongLong(),
                  creditCopies + 1);
        // A credit note made before stays the one the invoice names.
        EXPECT_EQ(head(id, "kreditnr"), creditedBefore ? QStringLiteral("69") : QString::number(creditNumber));
        EXPECT_TRUE(output.produced.isEmpty());
        // The message names the number the other workstation took, which is the counter value read
        // before the run.
        EXPECT_EQ(prompter.shown().last().text,
                  QStringLiteral("Faktura 4711 er netop blevet krediteret fra en anden arbejdsplads (kreditnota %1). "
                                 "Der er ikke lavet en kreditnota mere.")
                      .arg(creditNumber));
    }
}

// Invoicing an order (status 0) here sets faknr and fakdate but leaves fakaf and ver empty.
TEST_F(ArchivePrint, AnInvoiceMadeHereRecordsNoEmployeeAndNoVersion)
{
    const qint64 id = addOrder("1000", "0");
    run(id, choose(PrintButton::Print, {PrintDocument::Invoice}));
    EXPECT_EQ(head(id, "faknr"), QStringLiteral("5000"));
    EXPECT_EQ(head(id, "fakdate"), QStringLiteral("2024-06-20"));
    EXPECT_TRUE(head(id, "fakaf").isEmpty());
    EXPECT_TRUE(head(id, "ver").isEmpty());
}

// Even a cancelled dialog shows its setup. Only the invoice and credit note boxes are enabled,
// neither is ticked, and their copies 2 and 3 come from fakud and kredud set in SetUp. The list is
// still reloaded once.
TEST_F(ArchivePrint, DialogOffersCreditNoteAndInvoiceOnly)
{
    const qint64 id = addOrder("1000", "3");
    run(id, choose(PrintButton::Cancel, {}));
    const PrintDialogSetup& shown = links.shownSetup;
    EXPECT_FALSE(shown.confirmation.enabled);
    EXPECT_FALSE(shown.deliveryNote.enabled);
    EXPECT_FALSE(shown.packingSlip.enabled);
    EXPECT_TRUE(shown.invoice.enabled && shown.creditNote.enabled);
    EXPECT_FALSE(shown.invoice.ticked || shown.creditNote.ticked);
    EXPECT_EQ(shown.invoice.copies, 2);
    EXPECT_EQ(shown.creditNote.copies, 3);
    EXPECT_EQ(links.reloads, 1);
}

// Four runs check where the order is taken from. With the order screen showing and a saved id, the
// saved credit note is printed, not the selection. Without a saved id on the order screen, a saved
// id of 0, or no selection, the run stops before the dialog, so only one dialog and one document
// appear.
TEST_F(ArchivePrint, WhereTheOrderComesFrom)
{
    const qint64 saved = addOrder("1000", "6");
    const qint64 selected = addOrder("1001", "8");
    // After the save of a credit note: the saved one, whatever is selected.
    links.orderScreen = true;
    run(selected, choose(PrintButton::Print, {PrintDocument::CreditNote}), saved);
    EXPECT_EQ(head(saved, "status"), QStringLiteral("8"));
    EXPECT_EQ(output.titles(), QStringList{text(319) + QStringLiteral(" 70")});

    run(selected, choose(PrintButton::Print, {PrintDocument::CreditNote}));
    EXPECT_EQ(prompter.shown().last().text, QStringLiteral("Man kan ikke printe ordre her fra!"));
    links.orderScreen = false;
    // A save that hands on no credit note.
    run(selected, choose(PrintButton::Print, {PrintDocument::CreditNote}), 0);
    EXPECT_EQ(prompter.shown().last().text, QStringLiteral("Fejl, udskriv fra hoved menu"));
    run(0, choose(PrintButton::Print, {PrintDocument::CreditNote}));
    EXPECT_EQ(links.dialogs, 1);
    EXPECT_EQ(output.produced.size(), 1);
}

// An order whose own address field is empty is handed to checkCustomer, even though the dialog is
// then cancelled.
TEST_F(ArchivePrint, AnOrderWithoutItsOwnAddressIsCheckedFirst)
{
    const qint64 id = addOrder("1000", "6");
    db().exec(QStringLiteral("UPDATE mainordre SET Oadresse = '' WHERE ID = ?"), {id});
    run(id, choose(PrintButton::Cancel, {}));
    EXPECT_EQ(links.checked, QList<qint64>{id});
}

// A missing layout is reported as text(786) followed by the full path under the program folder's
// data/kredit. The credit counter stays at 70 and the status at 6, so no number is used up.
TEST_F(ArchivePrint, MissingTemplateTakesNoNumber)
{
    const qint64 id = addOrder("1000", "6");
    PrintDialogResult choice = choose(PrintButton::Print, {PrintDocument::CreditNote});
    choice.templateName = QStringLiteral("mangler.rtm");
    run(id, choice);
    EXPECT_EQ(prompter.shown()[0].text,
              text(786) + QLatin1Char(' ') + sellerProgramFolder() + QStringLiteral("data/kredit/mangler.rtm"));
    EXPECT_EQ(setupValue("kreditnr"), 70);
    EXPECT_EQ(head(id, "status"), QStringLiteral("6"));
}

// The subject joins email_kre_em and the order's anledning because kredanled is '1'. fakmail is
// used as the recipient over attmail. Although the invoice box is ticked, faknr stays 5000.
TEST_F(ArchivePrint, MailingACreditNote)
{
    db().exec(QStringLiteral("UPDATE setup SET email_kre_em = 'Kreditnota', kredanled = '1', email_kre = 'Hermed'"));
    const qint64 id = addOrder("1000", "6");
    db().exec(QStringLiteral("UPDATE mainordre SET attmail = 'kunde@example.dk', anledning = 'Bryllup', "
                             "fakmail = 'bogholderi@example.dk' WHERE ID = ?"),
              {id});
    // Cancelled in the mail client: the number stays taken, no paper copy.
    prompter.answer({false});
    // The prompter's false answer is the client cancel. The credit note is numbered anyway (status
    // 8, kreditnr 70, setup 71), nothing goes on paper, and state.printCancel is set.
    run(id, choose(PrintButton::Mail, {PrintDocument::CreditNote, PrintDocument::Invoice}, 3));
    ASSERT_EQ(client.drafts.size(), 1);
    EXPECT_EQ(client.drafts[0].subject, QStringLiteral("Kreditnota Bryllup"));
    EXPECT_EQ(client.drafts[0].to, QStringList{QStringLiteral("bogholderi@example.dk")});
    ASSERT_EQ(client.drafts[0].attachmentPaths.size(), 1);
    EXPECT_TRUE(client.drafts[0].attachmentPaths[0].endsWith(QStringLiteral("EMAIL") + text(319)
                                                             + QStringLiteral(" 70.pdf")));
    EXPECT_EQ(head(id, "status"), QStringLiteral("8"));
    EXPECT_EQ(head(id, "kreditnr"), QStringLiteral("70"));
    EXPECT_EQ(setupValue("kreditnr"), 71);
    EXPECT_EQ(setupValue("faknr"), 5000);
    EXPECT_TRUE(output.produced.isEmpty());
    EXPECT_TRUE(state.printCancel);

    // Mailed again and sent: " KOPI", the same number, copies − 1 on paper.
    prompter.clear();
    // Sent this time: the same number 70 is reused as a " KOPI", and the paper copies are the
    // asked 3 minus the mailed one, giving 2. The own mail form is never shown.
    prompter.answer({true});
    run(id, choose(PrintButton::Mail, {PrintDocument::CreditNote}, 3));
    ASSERT_EQ(client.drafts.size(), 2);
    EXPECT_TRUE(client.drafts[1].attachmentPaths[0].endsWith(QStringLiteral(" 70 KOPI.pdf")));
    EXPECT_EQ(setupValue("kreditnr"), 71);
    ASSERT_EQ(output.produced.size(), 1);
    EXPECT_EQ(output.produced[0].title, text(319) + QStringLiteral(" 70 KOPI"));
    EXPECT_EQ(output.produced[0].copies, 2);
    EXPECT_EQ(form.shown, 0);
}

// For each document and device, a seller block still holding placeholders stops the run with a
// single warning. The warning names the layout's path and the placeholder fields. Status and
// counters stay unchanged, and nothing is printed or drafted.
TEST_F(ArchivePrint, AnInvoiceOrCreditNoteWithoutItsSellerIsStoppedBeforeItsNumber)
{
    // The layouts as shipped: their seller block still holds the placeholders.
    programFolder = sourceFolder() + QLatin1Char('/');
    db().exec(QStringLiteral("UPDATE setup SET email_kre_em = 'Kreditnota', kredanled = '1', email_kre = 'Hermed'"));
    const struct {
        const char* name;
        const char* status;
        PrintDocument document;
        PrintButton device;
        const char* message;
        const char* file;
    } cases[] = {
        {"invoice on paper", "1", PrintDocument::Invoice, PrintButton::Print, "Fakturaen kan ikke udskrives",
         "data/faktura/standard.rtm"},
        {"credit note on paper", "6", PrintDocument::CreditNote, PrintButton::Print, "Kreditnotaen kan ikke udskrives",
         "data/kredit/standard.rtm"},
        {"credit note mailed", "6", PrintDocument::CreditNote, PrintButton::Mail, "Kreditnotaen kan ikke sendes",
         "data/kredit/standard.rtm"},
    };
    int order = 1000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.clear();
        const qint64 id = addOrder(QString::number(order++), QString::fromLatin1(c.status));
        db().exec(QStringLiteral("UPDATE mainordre SET attmail = 'kunde@example.dk' WHERE ID = ?"), {id});
        run(id, choose(c.device, {c.document}));
        ASSERT_EQ(prompter.shown().size(), 1);
        const QString message = prompter.shown()[0].text;
        EXPECT_EQ(prompter.shown()[0].kind, ScriptedPrompter::Kind::Warning);
        EXPECT_TRUE(message.startsWith(QString::fromUtf8(c.message))) << message.toStdString();
        EXPECT_TRUE(message.contains(programFolder + QString::fromLatin1(c.file))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("[Firmanavn], [Adresse], [Postnr. og by], [CVR-nr.]")))
            << message.toStdString();
        EXPECT_EQ(head(id, "status"), QString::fromLatin1(c.status));
        EXPECT_EQ(setupValue("faknr"), 5000);
        EXPECT_EQ(setupValue("kreditnr"), 70);
        EXPECT_TRUE(output.produced.isEmpty());
        EXPECT_TRUE(client.drafts.isEmpty());
    }
}

// Mailing an order with no mail address stops with a message before a credit number is taken, and
// no draft is made.
TEST_F(ArchivePrint, MailNeedsAnAddressAndNoQuote)
{
    const qint64 id = addOrder("1000", "6");
    run(id, choose(PrintButton::Mail, {PrintDocument::CreditNote}));
    EXPECT_EQ(prompter.shown()[0].text, QStringLiteral("Der er ikke nogen Email på denne ordre"));
    EXPECT_EQ(setupValue("kreditnr"), 70);
    EXPECT_TRUE(client.drafts.isEmpty());
}

} // namespace
