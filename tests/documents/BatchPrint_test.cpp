// The batch print: the ticked orders' documents on the printer, the
// preview and by e-mail; its stops and what stays done before them; the
// collected orders and the batch flag after every ending; two workstations
// invoicing overlapping batches.

#include "documents/ArchiveBatchSupport.h"
#include "documents/BatchPrint.h"
#include "documents/OrderNumbering.h"

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <set>
#include <thread>

using namespace vardolin;
using namespace vardolin::test;

namespace {

using D = PrintDocument;

class BatchPrint : public ArchiveBatchTest {
protected:
    void run(QList<qint64> ticked, const PrintDialogResult& choice)
    {
        links.ticked = std::move(ticked);
        links.choice = choice;
        BatchPrintAction action(db(), state, prompter, danishTexts(), sellerProgramFolder(),
                                {&links, &links, &output, &mailer});
        action.setToday([] { return QDate(2024, 6, 20); });
        action.setVersion(QStringLiteral("2.19.0.0"));
        action.setProgress(progress);
        action.run();
        EXPECT_TRUE(action.collected().isEmpty());
        EXPECT_FALSE(state.batchPrintRunning);
    }

    std::function<void(int, int)> progress;
};

TEST_F(BatchPrint, OrderAndInvoiceInEitherOrderOnThePrinter)
{
    for (const bool invoicedFirst : {false, true}) {
        SCOPED_TRACE(invoicedFirst ? "invoiced order first" : "open order first");
        db().exec(QStringLiteral("UPDATE setup SET faknr = 5000"));
        const qint64 a = addOrder(invoicedFirst ? "1002" : "1000", "0");
        const qint64 b = addOrder(invoicedFirst ? "1003" : "1001", "3");
        output.produced.clear();
        run(invoicedFirst ? QList<qint64>{b, a} : QList<qint64>{a, b},
            choose(PrintButton::Print, {D::Confirmation, D::Invoice}));
        // The dialog is prepared from the first order: an invoice offers no confirmation.
        EXPECT_EQ(links.shownSetup.confirmation.enabled, !invoicedFirst);
        EXPECT_EQ(links.shownSetup.creditNote.enabled, invoicedFirst);
        EXPECT_EQ(head(a, "status"), QStringLiteral("3"));
        EXPECT_EQ(head(a, "faknr"), QStringLiteral("5000"));
        EXPECT_EQ(head(a, "ver"), QStringLiteral("2.19.0.0"));
        EXPECT_TRUE(head(a, "fakaf").isEmpty());
        EXPECT_EQ(head(b, "faknr"), QStringLiteral("4711"));
        EXPECT_EQ(setupValue("faknr"), 5001);
        const QStringList forA{text(311), text(312) + QStringLiteral(" 5000")};
        const QStringList forB{text(312) + QStringLiteral(" 4711 KOPI")};
        EXPECT_EQ(output.titles(), invoicedFirst ? forB + forA : forA + forB);
    }
}

TEST_F(BatchPrint, AConfirmationPrintedWhileAnotherWorkstationInvoicesLeavesTheInvoice)
{
    db().exec(QStringLiteral("UPDATE setup SET faknr = 5000"));
    const qint64 a = addOrder("1000", "0");
    // The other workstation invoices the order while its confirmation is at the printer.
    const auto other = testDb_.connect();
    output.afterProduced = [&](const ProducedDocument&) {
        invoiceOrder(*other, a, QDate(2024, 6, 20), QStringLiteral("CD"), QStringLiteral("1"));
    };
    run({a}, choose(PrintButton::Print, {D::Confirmation}));
    EXPECT_EQ(head(a, "status"), QStringLiteral("3"));
    EXPECT_EQ(head(a, "faknr"), QStringLiteral("5000"));
    EXPECT_EQ(setupValue("faknr"), 5001);
}

TEST_F(BatchPrint, AConfirmationMailedWhileAnotherWorkstationInvoicesLeavesTheInvoice)
{
    db().exec(QStringLiteral("UPDATE setup SET faknr = 5000, email_ord_em = 'Ordre'"));
    const qint64 a = addOrder("1000", "0");
    db().exec(QStringLiteral("UPDATE mainordre SET attmail = 'kunde@example.dk'"));
    const auto other = testDb_.connect();
    client.whileOpen = [&] {
        invoiceOrder(*other, a, QDate(2024, 6, 20), QStringLiteral("CD"), QStringLiteral("1"));
    };
    prompter.answer({true});
    run({a}, choose(PrintButton::Mail, {D::Confirmation}));
    ASSERT_EQ(client.drafts.size(), 1);
    EXPECT_EQ(head(a, "status"), QStringLiteral("3"));
    EXPECT_EQ(head(a, "faknr"), QStringLiteral("5000"));
    EXPECT_EQ(setupValue("faknr"), 5001);
}

TEST_F(BatchPrint, AQuotesInvoiceStopsTheBatchAndWhatCameBeforeStays)
{
    const qint64 a = addOrder("1000", "0");
    const qint64 quote = addOrder("1001", "2");
    const qint64 c = addOrder("1002", "1");
    run({a, quote, c}, choose(PrintButton::Print, {D::Invoice}));
    EXPECT_EQ(head(a, "status"), QStringLiteral("3"));
    EXPECT_EQ(head(quote, "status"), QStringLiteral("2"));
    EXPECT_EQ(head(c, "status"), QStringLiteral("1"));
    EXPECT_EQ(setupValue("faknr"), 5001);
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].text, QStringLiteral("Du kan ikke fakturer et tilbud, før det er lavet til en ordre!"));
    EXPECT_EQ(output.produced.size(), 1);

    // A new batch works through its own ticks only.
    output.produced.clear();
    prompter.clear();
    run({c}, choose(PrintButton::Print, {D::Invoice}));
    EXPECT_EQ(head(c, "faknr"), QStringLiteral("5001"));
    EXPECT_EQ(head(quote, "status"), QStringLiteral("2"));
    EXPECT_EQ(output.titles(), QStringList{text(312) + QStringLiteral(" 5001")});
    EXPECT_EQ(links.reloads, 2);
}

TEST_F(BatchPrint, AQuotesConfirmationAsksAndNoStops)
{
    const qint64 quote = addOrder("1000", "2");
    const qint64 b = addOrder("1001", "0");
    prompter.answer({false});
    run({quote, b}, choose(PrintButton::Print, {D::DeliveryNote, D::Confirmation}));
    EXPECT_EQ(prompter.shown()[0].caption, QStringLiteral("Tilbud til ordre"));
    EXPECT_EQ(output.titles(), QStringList{text(313)});
    EXPECT_EQ(head(b, "status"), QStringLiteral("0"));
}

TEST_F(BatchPrint, EveryOrderGetsItsPackingSlip)
{
    const qint64 a = addOrder("1000", "0");
    const qint64 b = addOrder("1001", "1");
    const qint64 c = addOrder("1002", "3");
    QList<QPair<int, int>> steps;
    progress = [&](int done, int total) { steps << qMakePair(done, total); };
    run({a, b, c}, choose(PrintButton::Print, {D::PackingSlip}));
    EXPECT_EQ(steps, (QList<QPair<int, int>>{{0, 3}, {1, 3}, {2, 3}, {3, 3}}));
    ASSERT_EQ(output.produced.size(), 3);
    for (const ProducedDocument& document : output.produced) {
        EXPECT_EQ(document.title, QStringLiteral("PAKKESEDDEL"));
        EXPECT_EQ(document.documentName, text(592));
    }
    // The batch records no packing.
    EXPECT_TRUE(head(a, "pak").isEmpty());
}

TEST_F(BatchPrint, CopiesOnThePrinter)
{
    const struct {
        int copies;
        int printed;
    } cases[] = {{0, 1}, {1, 1}, {3, 3}};
    int n = 0;
    for (const auto& c : cases) {
        const qint64 id = addOrder(QString::number(1000 + ++n), "0");
        output.produced.clear();
        run({id}, choose(PrintButton::Print, {D::DeliveryNote, D::Invoice}, c.copies));
        ASSERT_EQ(output.produced.size(), 2) << c.copies;
        for (const ProducedDocument& document : output.produced) {
            EXPECT_EQ(document.copies, c.printed) << c.copies;
            // From the second copy on the title carries " KOPI".
            const QStringList first = pageTexts(document.pages.pages.first());
            const QStringList last = pageTexts(document.pages.pages.last());
            EXPECT_FALSE(first.join(QLatin1Char(' ')).contains(QStringLiteral("KOPI"))) << c.copies;
            EXPECT_EQ(last.join(QLatin1Char(' ')).contains(QStringLiteral("KOPI")), c.printed > 1) << c.copies;
        }
    }
}

TEST_F(BatchPrint, CreditNotesOnThePrinterAndInvoicesSkippedForThem)
{
    const qint64 entered = addOrder("1000", "6");
    const qint64 numbered = addOrder("1001", "8");
    const qint64 invoiced = addOrder("1002", "3", 4);
    const qint64 open = addOrder("1003", "0");
    run({entered, numbered, invoiced, open}, choose(PrintButton::Print, {D::CreditNote, D::Invoice}));
    const QString credit = text(319) + QLatin1Char(' ');
    EXPECT_EQ(output.titles(), (QStringList{credit + "70", credit + "33 KOPI", credit + "71",
                                            text(312) + " 4711 KOPI", text(312) + " 5000"}));
    EXPECT_EQ(head(entered, "status"), QStringLiteral("8"));
    EXPECT_EQ(head(invoiced, "kreditnr"), QStringLiteral("71"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM ordre WHERE ordrenr = '1235'")).toInt(), 4);
    EXPECT_EQ(head(open, "status"), QStringLiteral("3"));
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_TRUE(prompter.shown()[0].text.endsWith(QStringLiteral("1000, 1001"))) << prompter.shown()[0].text.toStdString();
}

TEST_F(BatchPrint, ThePreviewShowsTheConfirmationOfEveryOrderAndTheRestOnce)
{
    const qint64 a = addOrder("1000", "0");
    const qint64 b = addOrder("1001", "0");
    run({a, b}, choose(PrintButton::Screen, {D::Confirmation, D::DeliveryNote, D::Invoice}));
    EXPECT_EQ(output.titles(), (QStringList{text(311), text(313), text(312) + " xxx KOPI", text(311)}));
    for (const ProducedDocument& document : output.produced)
        EXPECT_EQ(document.device, OutputDevice::Screen);
    EXPECT_EQ(head(a, "status"), QStringLiteral("0"));
    EXPECT_EQ(setupValue("faknr"), 5000);
    EXPECT_EQ(setupValue("kreditnr"), 70);
}

TEST_F(BatchPrint, ADialogClosedWithoutADeviceEndsTheBatch)
{
    const qint64 a = addOrder("1000", "0");
    db().exec(QStringLiteral("UPDATE mainordre SET Oadresse = '' WHERE ID = ?"), {a});
    run({a}, choose(PrintButton::Cancel, {D::Invoice}));
    EXPECT_TRUE(output.produced.isEmpty());
    EXPECT_TRUE(links.checked.isEmpty());
    EXPECT_EQ(head(a, "status"), QStringLiteral("0"));
    EXPECT_EQ(links.reloads, 1);
    // A run with nothing ticked shows no dialog.
    run({}, choose(PrintButton::Print, {D::Invoice}));
    EXPECT_EQ(links.dialogs, 1);
}

TEST_F(BatchPrint, TheDialogStartsUntickedWithTheFirstOrdersTemplate)
{
    const qint64 a = addOrder("1000", "3");
    const qint64 b = addOrder("1001", "0");
    db().exec(QStringLiteral("UPDATE mainordre SET printsti = 'egen.rtm' WHERE ID = ?"), {a});
    PrintDialogResult choice = choose(PrintButton::Print, {D::DeliveryNote});
    choice.templateName = QStringLiteral("standard.rtm");
    run({a, b}, choice);
    EXPECT_EQ(links.shownSetup.templateName, QStringLiteral("egen.rtm"));
    for (const DocumentBox* box : {&links.shownSetup.confirmation, &links.shownSetup.deliveryNote,
                                   &links.shownSetup.invoice, &links.shownSetup.creditNote,
                                   &links.shownSetup.packingSlip})
        EXPECT_FALSE(box->ticked);
    // The stored template wins over the dialog's: it is missing, and the batch stops.
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_TRUE(prompter.shown()[0].text.endsWith(QStringLiteral("/data/folge/egen.rtm")));
    EXPECT_TRUE(output.produced.isEmpty());
}

TEST_F(BatchPrint, EMailModeMailsEveryOrdersTickedDocuments)
{
    db().exec(QStringLiteral("UPDATE setup SET email_fak_em = 'Faktura', email_ord_em = 'Ordre', "
                             "email_fol_em = 'Følgeseddel'"));
    const qint64 a = addOrder("1000", "0");
    const qint64 b = addOrder("1001", "1");
    const qint64 c = addOrder("1002", "0");
    db().exec(QStringLiteral("UPDATE mainordre SET attmail = 'kunde@example.dk'"));
    prompter.answer({true, true, true, true, true, true});
    PrintDialogResult choice = choose(PrintButton::Mail, {D::DeliveryNote, D::Invoice, D::Confirmation,
                                                          D::PackingSlip, D::CreditNote}, 2);
    run({a, b}, choice);
    QStringList subjects;
    for (const MailDraft& draft : client.drafts) {
        subjects << draft.subject;
        EXPECT_EQ(draft.to, QStringList{QStringLiteral("kunde@example.dk")});
    }
    // Each order its delivery note and invoice; no packing slip and no
    // credit note by mail, and no confirmation for an order just invoiced.
    EXPECT_EQ(subjects, (QStringList{"Følgeseddel", "Faktura", "Følgeseddel", "Faktura"}));
    EXPECT_EQ(head(a, "faknr"), QStringLiteral("5000"));
    EXPECT_EQ(head(b, "faknr"), QStringLiteral("5001"));
    EXPECT_EQ(head(a, "status"), QStringLiteral("3"));
    EXPECT_EQ(form.shown, 0);
    // A paper copy after each sent invoice.
    EXPECT_EQ(output.titles(), (QStringList{text(312) + " 5000 KOPI", text(312) + " 5001 KOPI"}));

    // The confirmation alone: mailed, marked e-mailed, its paper copy printed.
    client.drafts.clear();
    output.produced.clear();
    prompter.answer({true});
    run({c}, choose(PrintButton::Mail, {D::Confirmation}, 2));
    ASSERT_EQ(client.drafts.size(), 1);
    EXPECT_EQ(client.drafts[0].subject, QStringLiteral("Ordre"));
    EXPECT_EQ(head(c, "status"), QStringLiteral("4"));
    EXPECT_EQ(output.titles(), QStringList{text(311) + " KOPI"});
}

// A confirmation whose mail failed is not taken as done: it is neither
// mailed nor printed, and the batch stops there.
TEST_F(BatchPrint, AConfirmationWhoseMailFailedRecordsNothing)
{
    const qint64 a = addOrder("1000", "0");
    const qint64 b = addOrder("1001", "0");
    db().exec(QStringLiteral("UPDATE mainordre SET Oemail = '-kunde@example.dk' WHERE ID = ?"), {a});
    db().exec(QStringLiteral("UPDATE mainordre SET Oemail = 'kunde@example.dk' WHERE ID = ?"), {b});
    run({a, b}, choose(PrintButton::Mail, {D::Confirmation}, 2));
    EXPECT_TRUE(client.drafts.isEmpty());
    ASSERT_EQ(prompter.count(ScriptedPrompter::Kind::Error), 1);
    EXPECT_EQ(head(a, "status"), QStringLiteral("0"));
    EXPECT_EQ(head(b, "status"), QStringLiteral("0"));
    EXPECT_TRUE(output.produced.isEmpty());
}

TEST_F(BatchPrint, EMailModeWithInvoiceCopiesZeroTakesNoNumber)
{
    const qint64 a = addOrder("1000", "0");
    db().exec(QStringLiteral("UPDATE mainordre SET Oemail = 'kunde@example.dk' WHERE ID = ?"), {a});
    PrintDialogResult choice = choose(PrintButton::Mail, {D::Invoice, D::Confirmation}, 1);
    choice.invoice.copies = 0;
    prompter.answer({true});
    run({a}, choice);
    ASSERT_EQ(client.drafts.size(), 1);
    EXPECT_EQ(setupValue("faknr"), 5000);
    EXPECT_EQ(head(a, "status"), QStringLiteral("4"));
    EXPECT_TRUE(output.produced.isEmpty());
}

TEST_F(BatchPrint, EMailModeStopsAtAnOrderWithoutAddress)
{
    const qint64 a = addOrder("1000", "0");
    const qint64 b = addOrder("1001", "0");
    db().exec(QStringLiteral("UPDATE mainordre SET Oemail = 'kunde@example.dk' WHERE ID = ?"), {a});
    prompter.answer({false});
    run({a, b}, choose(PrintButton::Mail, {D::Invoice}));
    // Cancelled in the mail client: the number stays, the batch goes on to b, which stops it.
    EXPECT_EQ(head(a, "faknr"), QStringLiteral("5000"));
    EXPECT_EQ(prompter.shown().last().text, QStringLiteral("Der er ikke nogen Email på denne ordre"));
    EXPECT_EQ(head(b, "status"), QStringLiteral("0"));
    EXPECT_TRUE(output.produced.isEmpty());
}

TEST_F(BatchPrint, AConnectionLostWhileAnInvoiceIsMadeLeavesNoInvoiceNumberedAndUnprinted)
{
    const qint64 a = addOrder("1000", "0");
    const qint64 b = addOrder("1001", "0");
    // This workstation's connection gives up after 2 s without an answer;
    // another one locks the lines once the first invoice is out.
    std::unique_ptr<Database> mine = testDb_.connect();
    mine->setReadTimeout(2);
    std::unique_ptr<Database> other = testDb_.connect();
    output.afterProduced = [&](const ProducedDocument&) {
        other->exec(QStringLiteral("LOCK TABLES ordre WRITE"));
    };
    links.ticked = {a, b};
    links.choice = choose(PrintButton::Print, {D::Invoice});
    BatchPrintAction action(*mine, state, prompter, danishTexts(), sellerProgramFolder(),
                            {&links, &links, &output, &mailer});
    action.run();
    output.afterProduced = nullptr;
    other->exec(QStringLiteral("UNLOCK TABLES"));

    // Every invoice that got a number was printed under it: the one whose
    // document could not be made has no number.
    ASSERT_EQ(output.titles(), QStringList{text(312) + QStringLiteral(" 5000")});
    EXPECT_EQ(headValue(*other, a, "faknr"), QStringLiteral("5000"));
    EXPECT_EQ(headValue(*other, b, "status"), QStringLiteral("0"));
    EXPECT_TRUE(headValue(*other, b, "faknr").isEmpty());
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT faknr FROM setup")).toLongLong(), 5001);
    ASSERT_EQ(prompter.count(ScriptedPrompter::Kind::Error), 1);
}

TEST_F(BatchPrint, TwoWorkstationsInvoicingOverlappingBatchesGetOneNumberEach)
{
    QList<qint64> ids;
    for (int n = 0; n < 12; ++n)
        ids << addOrder(QString::number(3000 + n), "0", 1);
    const QList<qint64> first = ids.mid(0, 8);
    const QList<qint64> second = ids.mid(4, 8);
    auto work = [&](QList<qint64> ticked, QString* failure) {
        auto connection = testDb_.connect();
        AppState appState;
        ScriptedPrompter quiet;
        FakeListAndDialogs fake;
        fake.ticked = std::move(ticked);
        fake.choice = choose(PrintButton::Print, {D::Invoice});
        DocumentRecorder recorder;
        BatchPrintAction action(*connection, appState, quiet, danishTexts(), sellerProgramFolder(),
                                {&fake, &fake, &recorder, nullptr});
        action.run();
        if (!quiet.shown().isEmpty())
            *failure = quiet.shown()[0].text;
    };
    QString failureA, failureB;
    std::thread a(work, first, &failureA);
    std::thread b(work, second, &failureB);
    a.join();
    b.join();
    EXPECT_TRUE(failureA.isEmpty()) << failureA.toStdString();
    EXPECT_TRUE(failureB.isEmpty()) << failureB.toStdString();

    std::set<QString> numbers;
    for (const qint64 id : ids) {
        EXPECT_EQ(head(id, "status"), QStringLiteral("3"));
        numbers.insert(head(id, "faknr"));
    }
    EXPECT_EQ(numbers.size(), size_t(12));
    EXPECT_EQ(setupValue("faknr"), 5012);
}

} // namespace
