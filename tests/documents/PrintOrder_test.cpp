/*
 * Tests the order print action. It takes the user's choice from a print dialog, decides which
 * documents to produce and in what order, and takes invoice, credit-note and order numbers from
 * the setup row. It then updates the order head's status and flags and hands laid-out pages to a
 * DocumentOutput. FakeLinks answers for the order list, employee pick, print dialog and hand-offs
 * that the action calls. A DocumentRecorder captures what was produced, while SystemDocumentOutput
 * writes PDF files or sends jobs to a real queue. The RealPrintQueue suite runs against a private
 * CUPS scheduler started once for the suite, with accepting, refusing and over-quota queues, plus
 * no printers, no print system and a frozen scheduler.
 */
#include "documents/DocumentTestSupport.h"
#include "documents/OrderNumbering.h"
#include "documents/PagePreview.h"
#include "documents/PrintOrder.h"
#include "documents/PrintTestSupport.h"
#include "documents/ReportOutput.h"
#include "shell/AppState.h"
#include "shell/PrintLinks.h"
#include "shell/SetupRow.h"
#include "support/AtOnce.h"
#include "support/Fixtures.h"
#include "support/LocalPrintServer.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <QSqlQuery>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// One object implements all four link interfaces and is passed four times to the action. Fields
// set by a test decide the answers, and the counters record how often each call came.
class FakeLinks final : public OrderListLink, public EmployeePickLink, public PrintDialogsLink, public PrintHandOffs {
public:
    // The order ID the list reports as its selected row.
    qint64 selected = 0;
    bool orderScreen = false;
    int refreshes = 0;
    // The pick returns this employee, whose initials "AB" end up in fakaf. Resetting it to empty
    // makes the pick come back with no one.
    std::optional<PickedEmployee> employee = PickedEmployee{1, QStringLiteral("AB")};
    int picks = 0;
    // Returned as is from runPrintDialog, so a test fixes the user's choice up front. shownSetup
    // keeps what the action offered the dialog.
    PrintDialogResult choice;
    PrintDialogSetup shownSetup;
    int creditListHandOffs = 0;

    qint64 selectedDocumentId() override { return selected; }
    bool orderScreenShowing() override { return orderScreen; }
    void refreshOrderList() override { ++refreshes; }
    std::optional<PickedEmployee> pickEmployee() override
    {
        ++picks;
        return employee;
    }
    // An optional hook so a test can change the order in the database when the action asks for a
    // customer check.
    std::function<void(qint64)> onCheck;
    void checkCustomer(qint64 id) override
    {
        if (onCheck)
            onCheck(id);
    }
    // Records the setup for later checks and answers with the preset choice without showing
    // anything.
    PrintDialogResult runPrintDialog(const PrintDialogSetup& setup) override
    {
        shownSetup = setup;
        return choice;
    }
    void printCreditNoteList() override { ++creditListHandOffs; }
};

// Fixture for the print action on the test database. It sets known counters and one customer, then
// runs a fresh PrintOrderAction for each call with a fixed date and version.
class PrintOrder : public DatabaseTest {
protected:
    void SetUp() override
    {
        // Known starting counters: the next invoice is 5000, the next credit note 70 and the next
        // order 1234. afhent is the pickup text that the delivery block falls back to.
        db().exec(QStringLiteral("UPDATE setup SET faknr = 5000, kreditnr = 70, ordrenr = 1234, afhent = 'Hentes på lageret'"));
        // The customer's orderCounter 4 is what the credit copy raises to 5.
        addCustomer(db(), {.custnr = "20456789", .name = "Åge Ærø", .address = "Søndergade 5", .postnr = "8000",
                           .town = "Aarhus C", .orderCounter = 4});
    }

    qint64 addOrder(const QString& ordrenr, const QString& status, int lines = 3)
    {
        return addCustomerOrder(db(), ordrenr, status, lines);
    }

    // One column of the order head with this ID, as text.
    QString head(qint64 id, const char* column) { return headValue(db(), id, column); }
    // One setup column as a number. The column name is pasted into the SQL, so only fixed names
    // are passed.
    qint64 setupValue(const char* column)
    {
        return db().scalar(QStringLiteral("SELECT %1 FROM setup").arg(QLatin1String(column))).toLongLong();
    }

    // Builds a new action for each run, so nothing carries from one run to the next except the
    // database, the links, the prompter and the output. A null `out` uses the fixture's recorder.
    // A given `saved` ID takes the after-save path instead of the list's selection.
    void run(qint64 selected, const PrintDialogResult& choice, DocumentOutput* out = nullptr,
             std::optional<qint64> saved = std::nullopt)
    {
        links.selected = selected;
        links.choice = choice;
        PrintOrderAction action(db(), state, prompter, danishTexts(), programFolder,
                                {&links, &links, &links, &links, out ? out : &output});
        // A fixed date and version, so fakdate and ver have known values after an invoice.
        action.setToday([] { return QDate(2024, 6, 20); });
        action.setVersion(QStringLiteral("2.19.0.0"));
        if (saved)
            action.runForSaved(*saved);
        else
            action.run();
    }
    // The print as the save starts it, handed the saved order's ID.
    void runForSaved(qint64 saved, qint64 selected, const PrintDialogResult& choice)
    {
        run(selected, choice, nullptr, saved);
    }

    // Titles of the recorded documents, in the order they were produced.
    QStringList produced() const
    {
        QStringList result;
        for (const ProducedDocument& document : output.produced)
            result << document.title;
        return result;
    }

    // The program folder with the seller's templates. One test points it at the shipped layouts
    // before running.
    QString programFolder = sellerProgramFolder();
    AppState state;
    ScriptedPrompter prompter;
    FakeLinks links;
    DocumentRecorder output;
};

// choose builds a dialog result with the given documents ticked, and documentOrder gives the order
// the action produces them for each button. Screen starts with the confirmation, and Print starts
// with the delivery note. Mail leaves out the packing slip and puts the confirmation last, and
// Cancel produces nothing.
TEST_F(PrintOrder, DevicesProduceTheTickedDocumentsInTheirOwnOrder)
{
    const auto all = {PrintDocument::Confirmation, PrintDocument::DeliveryNote, PrintDocument::Invoice,
                      PrintDocument::CreditNote, PrintDocument::PackingSlip};
    using D = PrintDocument;
    const struct {
        PrintButton button;
        QList<PrintDocument> expected;
    } cases[] = {
        {PrintButton::Screen, {D::Confirmation, D::DeliveryNote, D::CreditNote, D::Invoice, D::PackingSlip}},
        {PrintButton::Print, {D::DeliveryNote, D::Confirmation, D::CreditNote, D::Invoice, D::PackingSlip}},
        {PrintButton::Mail, {D::DeliveryNote, D::CreditNote, D::Invoice, D::Confirmation}},
        {PrintButton::Cancel, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(documentOrder(choose(c.button, all)), c.expected);
    // The order is the action's own, whatever order the documents are handed in.
    EXPECT_EQ(documentOrder(choose(PrintButton::Print, {D::PackingSlip, D::DeliveryNote})),
              (QList<PrintDocument>{D::DeliveryNote, D::PackingSlip}));
}

// printDialogSetupFor offers the confirmation, but not the credit note, for statuses 0, 1, 2 and
// 4, and the reverse for 3, 6 and 8. The delivery note, invoice and packing slip are always
// offered. Copies come from the setup row: ordud for the confirmation and fakud for the invoice.
TEST_F(PrintOrder, DialogOffersDocumentsByStatus)
{
    const struct {
        const char* status;
        bool confirmation;
        bool creditNote;
    } cases[] = {{"0", true, false}, {"1", true, false}, {"2", true, false}, {"4", true, false},
                 {"3", false, true}, {"6", false, true}, {"8", false, true}};
    const DataRow setup{{QStringLiteral("ordud"), 2}, {QStringLiteral("fakud"), 3}};
    for (const auto& c : cases) {
        const PrintDialogSetup result =
            printDialogSetupFor(SavedOrder{.status = orderStatusOf(QString::fromLatin1(c.status))}, setup);
        EXPECT_EQ(result.confirmation.enabled, c.confirmation) << c.status;
        EXPECT_EQ(result.creditNote.enabled, c.creditNote) << c.status;
        EXPECT_TRUE(result.deliveryNote.enabled && result.invoice.enabled && result.packingSlip.enabled);
        EXPECT_EQ(result.confirmation.copies, 2);
        EXPECT_EQ(result.invoice.copies, 3);
    }
}

// Each case gives a status and one document to print, then the status and counters afterwards, and
// either the title's number or the refusal shown. Open orders (0, 1, 4) become 3 with invoice 5000
// and faknr moves to 5001. An invoiced order (3, faknr 4711) reprints as "4711 KOPI" and takes no
// number. Statuses 2 and 5 are refused as quotes, and 6 and 8 as credit notes. A credit note on 6
// gives status 8 and number 70, while on 8 with kreditnr 33 it reprints "33 KOPI". On 3 it takes
// 70 and the order stays 3.
TEST_F(PrintOrder, StatusAndStepGiveStatusNumbersAndTitles)
{
    const struct {
        const char* status;
        PrintDocument step;
        const char* statusAfter;
        const char* title;
        qint64 faknrAfter;
        qint64 kreditnrAfter;
        const char* message;
    } cases[] = {
        {"0", PrintDocument::Invoice, "3", "5000", 5001, 70, nullptr},
        {"1", PrintDocument::Invoice, "3", "5000", 5001, 70, nullptr},
        {"4", PrintDocument::Invoice, "3", "5000", 5001, 70, nullptr},
        {"3", PrintDocument::Invoice, "3", "4711 KOPI", 5000, 70, nullptr},
        {"2", PrintDocument::Invoice, "2", nullptr, 5000, 70, "Du kan ikke fakturer et tilbud, før det har været en ordre!"},
        {"5", PrintDocument::Invoice, "5", nullptr, 5000, 70, "Du kan ikke fakturer et tilbud, før det har været en ordre!"},
        {"6", PrintDocument::Invoice, "6", nullptr, 5000, 70, "En kreditnota kan ikke faktureres."},
        {"8", PrintDocument::Invoice, "8", nullptr, 5000, 70, "En kreditnota kan ikke faktureres."},
        {"6", PrintDocument::CreditNote, "8", "70", 5000, 71, nullptr},
        {"8", PrintDocument::CreditNote, "8", "33 KOPI", 5000, 70, nullptr},
        {"3", PrintDocument::CreditNote, "3", "70", 5000, 71, nullptr},
    };
    int n = 0;
    for (const auto& c : cases) {
        // The counters are reset for each case, so every expected number starts from 5000 and 70.
        db().exec(QStringLiteral("UPDATE setup SET faknr = 5000, kreditnr = 70"));
        // Each case gets its own order number: 2001, 2002 and so on.
        const qint64 id = addOrder(QString::number(2000 + ++n), QString::fromLatin1(c.status));
        // Already invoiced orders need the number they were invoiced under, which the reprint
        // title then shows.
        if (QLatin1String(c.status) == QLatin1String("3"))
            db().exec(QStringLiteral("UPDATE mainordre SET faknr = '4711' WHERE ID = ?"), {id});
        if (QLatin1String(c.status) == QLatin1String("8"))
            db().exec(QStringLiteral("UPDATE mainordre SET kreditnr = '33' WHERE ID = ?"), {id});
        output.produced.clear();
        prompter.clear();
        run(id, choose(PrintButton::Print, {c.step}));
        EXPECT_EQ(head(id, "status"), QString::fromLatin1(c.statusAfter)) << c.status;
        EXPECT_EQ(setupValue("faknr"), c.faknrAfter) << c.status;
        EXPECT_EQ(setupValue("kreditnr"), c.kreditnrAfter) << c.status;
        if (c.title) {
            ASSERT_EQ(output.produced.size(), 1) << c.status;
            // The title ends in a space and the number, possibly followed by " KOPI".
            EXPECT_TRUE(output.produced[0].title.endsWith(QLatin1Char(' ') + QString::fromLatin1(c.title)))
                << c.status << " " << output.produced[0].title.toStdString();
        } else {
            // A refused step produces nothing and shows exactly the one expected message.
            EXPECT_TRUE(output.produced.isEmpty());
            ASSERT_EQ(prompter.shown().size(), 1);
            EXPECT_EQ(prompter.shown()[0].text, QString::fromUtf8(c.message));
        }
    }
}

TEST_F(PrintOrder, NewInvoiceRecordsWhoWhenAndVersion)
{
    const qint64 id = addOrder("1000", "0");
    // Two copies are asked for the invoice.
    run(id, choose(PrintButton::Print, {PrintDocument::Invoice}, 2));
    EXPECT_EQ(head(id, "faknr"), QStringLiteral("5000"));
    // fakaf takes the picked employee's initials from FakeLinks; fakdate and ver come from
    // setToday and setVersion in run.
    EXPECT_EQ(head(id, "fakaf"), QStringLiteral("AB"));
    EXPECT_EQ(head(id, "fakdate"), QStringLiteral("2024-06-20"));
    EXPECT_EQ(head(id, "ver"), QStringLiteral("2.19.0.0"));
    ASSERT_EQ(output.produced.size(), 1);
    EXPECT_EQ(output.produced[0].copies, 2);
    // The document name is read from the text table by its ID, so the test follows whatever the
    // table says.
    EXPECT_EQ(output.produced[0].documentName, danishTexts().textById(583));
}

// Crediting an invoiced order (status 3, faknr 5000) leaves the order at 3, records credit number
// 70 on it and adds a copy. The copy takes the next order number 1235, status 8, the same invoice
// and credit numbers, and all 5 lines. The order counter goes from 1234 to 1235 and the credit
// counter from 70 to 71. The customer's unr goes from 4 to 5, and the copy carries 5.
TEST_F(PrintOrder, CreditingInvoicedOrderMakesTheCreditCopy)
{
    const qint64 id = addOrder("1000", "3", 5);
    db().exec(QStringLiteral("UPDATE mainordre SET faknr = '5000' WHERE ID = ?"), {id});
    run(id, choose(PrintButton::Print, {PrintDocument::CreditNote}));

    EXPECT_EQ(head(id, "status"), QStringLiteral("3"));
    EXPECT_EQ(head(id, "faknr"), QStringLiteral("5000"));
    EXPECT_EQ(head(id, "kreditnr"), QStringLiteral("70"));
    const qint64 copy = db().scalar(QStringLiteral("SELECT ID FROM mainordre WHERE ordrenr = '1235'")).toLongLong();
    ASSERT_GT(copy, 0);
    EXPECT_EQ(head(copy, "status"), QStringLiteral("8"));
    EXPECT_EQ(head(copy, "kreditnr"), QStringLiteral("70"));
    EXPECT_EQ(head(copy, "faknr"), QStringLiteral("5000"));
    EXPECT_EQ(head(copy, "unr"), QStringLiteral("5"));
    // All five lines of the invoiced order are copied under the new order number.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM ordre WHERE ordrenr = '1235'")).toInt(), 5);
    EXPECT_EQ(setupValue("ordrenr"), 1235);
    EXPECT_EQ(setupValue("kreditnr"), 71);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT unr FROM cust WHERE custnr = '20456789'")).toInt(), 5);
    // The customer's discount and price list are the register's, not the order screen's.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT CONCAT(rt, '/', Price1) FROM cust WHERE custnr = '20456789'")).toString(),
              QStringLiteral("0/1"));
    ASSERT_EQ(output.produced.size(), 1);
    EXPECT_EQ(output.produced[0].title, danishTexts().textById(319) + QStringLiteral(" 70"));
    // The credit note's first page lists the last line, "Stol 5".
    EXPECT_TRUE(pageTexts(output.produced[0].pages.pages[0]).join(QLatin1Char('\n')).contains(QStringLiteral("Stol 5")));
}

// An order that already has a credit number asks before crediting again. Answering no takes no
// order or credit number and prints nothing.
TEST_F(PrintOrder, CreditingAgainAsksFirst)
{
    const qint64 id = addOrder("1000", "3");
    db().exec(QStringLiteral("UPDATE mainordre SET faknr = '5000', kreditnr = '69' WHERE ID = ?"), {id});
    prompter.answer({false});
    run(id, choose(PrintButton::Print, {PrintDocument::CreditNote}));
    EXPECT_EQ(prompter.shown()[0].text, QStringLiteral("Fakturaen er allerede krediteret. Vil du kreditere den igen?"));
    EXPECT_EQ(setupValue("kreditnr"), 70);
    EXPECT_EQ(setupValue("ordrenr"), 1234);
    EXPECT_TRUE(output.produced.isEmpty());
}

// Calls makeCreditCopy directly. Customer 999 has no row in cust, so the copy's unr is counted
// from the order's own 7, giving 8, and the fixture customer's counter stays at 4.
TEST_F(PrintOrder, CreditCopyWithoutCustomerRowCountsFromTheInvoice)
{
    const qint64 id = addOrder("1000", "3");
    db().exec(QStringLiteral("UPDATE mainordre SET custnr = '999', unr = 7 WHERE ID = ?"), {id});
    const CreditCopy copy = makeCreditCopy(db(), id, QDate(2024, 6, 20));
    EXPECT_EQ(head(copy.orderId, "unr"), QStringLiteral("8"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT unr FROM cust WHERE custnr = '20456789'")).toInt(), 4);
}

// Two connections invoice the same open order at the same time; exactly one takes the number.
TEST_F(PrintOrder, TwoWorkstationsInvoicingOneOrderGetOneNumber)
{
    const qint64 id = addOrder("1000", "0");
    // Both workstations invoice at the same moment, each on its connection.
    const QStringList initials{QStringLiteral("AB"), QStringLiteral("CD")};
    // One result per side, written only by that side's thread.
    NumberedDocument results[2];
    std::vector<Side> sides;
    for (int i = 0; i < 2; ++i)
        sides.push_back([&, i](const std::function<void()>& ready) {
            auto connection = testDb_.connect();
            ready();
            results[i] = invoiceOrder(*connection, id, QDate(2024, 6, 20), initials[i], QStringLiteral("1"));
        });
    atOnce(sides);

    // One takes the number; the other finds the order invoiced and prints
    // the same number again.
    EXPECT_EQ(results[0].number, QStringLiteral("5000"));
    // Both sides end with number 5000: the one that lost the race finds the order invoiced and
    // reprints it.
    EXPECT_EQ(results[1].number, QStringLiteral("5000"));
    // Exactly one side is a reprint.
    ASSERT_NE(results[0].reprint, results[1].reprint);
    // The counter moved only once, from 5000 to 5001.
    EXPECT_EQ(setupValue("faknr"), 5001);
    // fakaf holds the initials of the side that was not a reprint.
    EXPECT_EQ(head(id, "fakaf"), initials[results[0].reprint ? 1 : 0]);
}

// employeePickOpen starts true, and the pick is answered with no employee. The pick is asked once
// for the run, even with two documents ticked. A cancelled pick leaves the order at status 0 with
// no number, produces nothing, refreshes nothing and clears the flag.
TEST_F(PrintOrder, EmployeePickIsShownForEveryInvoiceAndCancelTakesNoNumber)
{
    const qint64 id = addOrder("1000", "0");
    state.employeePickOpen = true;
    links.employee.reset();
    run(id, choose(PrintButton::Print, {PrintDocument::Invoice, PrintDocument::PackingSlip}));
    EXPECT_EQ(links.picks, 1);
    EXPECT_FALSE(state.employeePickOpen);
    EXPECT_EQ(head(id, "status"), QStringLiteral("0"));
    EXPECT_EQ(setupValue("faknr"), 5000);
    EXPECT_TRUE(output.produced.isEmpty());
    EXPECT_EQ(links.refreshes, 0);
}

// A missing invoice template ends the run before any number is taken, so even the ticked packing
// slip is not produced. The message is text 786 followed by the full path under data/faktura.
TEST_F(PrintOrder, MissingTemplateEndsTheRunBeforeAnyNumber)
{
    const qint64 id = addOrder("1000", "0");
    PrintDialogResult choice = choose(PrintButton::Print, {PrintDocument::Invoice, PrintDocument::PackingSlip});
    choice.templateName = QStringLiteral("mangler.rtm");
    run(id, choice);
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].text, danishTexts().textById(786) + QLatin1Char(' ') + sellerProgramFolder()
                                            + QStringLiteral("data/faktura/mangler.rtm"));
    EXPECT_EQ(setupValue("faknr"), 5000);
    EXPECT_TRUE(output.produced.isEmpty());
    EXPECT_EQ(links.refreshes, 0);
}

// Output failing at two points around the number. With output.problem set, the run ends with no
// number taken and the order still open. With output.refuse set, the number is already taken and
// kept: the order becomes status 3 with invoice 5000, and the user is told it was saved.
TEST_F(PrintOrder, PrinterProblemsAroundTheInvoiceNumber)
{
    const qint64 id = addOrder("1000", "0");
    output.problem = QStringLiteral("Printeren findes ikke.");
    run(id, choose(PrintButton::Print, {PrintDocument::Invoice}));
    EXPECT_EQ(setupValue("faknr"), 5000);
    EXPECT_EQ(head(id, "status"), QStringLiteral("0"));

    output.problem.clear();
    output.refuse = true;
    prompter.clear();
    run(id, choose(PrintButton::Print, {PrintDocument::Invoice}));
    EXPECT_EQ(head(id, "status"), QStringLiteral("3"));
    EXPECT_EQ(head(id, "faknr"), QStringLiteral("5000"));
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_TRUE(prompter.shown()[0].text.startsWith(QStringLiteral("Faktura 5000 er gemt")));
}

// An amount that cannot be read would print as blank totals that the books
// never learn: the order gets no number, and the user is told which line
// (or which field of the order) to mend.
TEST_F(PrintOrder, AnAmountThatCannotBeReadTakesNoNumberAndNamesTheLine)
{
    // Each case makes one amount of the order unreadable as a number and runs the step that would
    // number it. The message names the order and the line, or the order's own discount. Every
    // counter stays where it was, the status is unchanged and no credit number is written.
    struct Case {
        const char* name;
        const char* status;
        PrintDocument document;
        const char* change; // an UPDATE of the order's lines or head
        QString told;
    };
    const Case cases[] = {
        {"invoice, a price", "0", PrintDocument::Invoice, "UPDATE ordre SET Price1 = '5,0x' WHERE ordrenr = ? AND linienr = 2",
         QStringLiteral("linje 2, 10-100 Stol 2: prisen \"5,0x\"")},
        {"invoice, a quantity", "1", PrintDocument::Invoice, "UPDATE ordre SET antal = 'ti' WHERE ordrenr = ? AND linienr = 3",
         QStringLiteral("linje 3, 10-100 Stol 3: antallet \"ti\"")},
        {"invoice, a line's discount", "4", PrintDocument::Invoice,
         "UPDATE ordre SET rt = '-5x' WHERE ordrenr = ? AND linienr = 1",
         QStringLiteral("linje 1, 10-100 Stol 1: R/T \"-5x\"")},
        {"invoice, the order's discount", "0", PrintDocument::Invoice, "UPDATE mainordre SET rt = 'ti%' WHERE ordrenr = ?",
         QStringLiteral("ordrens R/T \"ti%\"")},
        {"credit note", "6", PrintDocument::CreditNote, "UPDATE ordre SET Price1 = '5,,0' WHERE ordrenr = ? AND linienr = 1",
         QStringLiteral("linje 1, 10-100 Stol 1: prisen \"5,,0\"")},
        {"credit copy of an invoice", "3", PrintDocument::CreditNote,
         "UPDATE ordre SET moms = 'x' WHERE ordrenr = ? AND linienr = 2",
         QStringLiteral("linje 2, 10-100 Stol 2: momsen \"x\"")},
    };
    // Order numbers 1001 upward, one for each case.
    int number = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString ordrenr = QString::number(++number);
        const qint64 id = addOrder(ordrenr, QString::fromLatin1(c.status));
        // The case's UPDATE takes the order number as its one bound value.
        db().exec(QString::fromLatin1(c.change), {ordrenr});
        prompter.clear();
        output.produced.clear();
        run(id, choose(PrintButton::Print, {c.document}));

        ASSERT_EQ(prompter.shown().size(), 1);
        // The exact message, with the order number and the case's own wording.
        EXPECT_EQ(prompter.shown()[0].text,
                  QStringLiteral("Ordre %1 får intet nummer: %2 kan ikke læses som et tal. Ret det på ordren, og "
                                 "prøv igen.")
                      .arg(ordrenr, c.told));
        EXPECT_TRUE(output.produced.isEmpty());
        EXPECT_EQ(head(id, "status"), QString::fromLatin1(c.status));
        EXPECT_EQ(setupValue("faknr"), 5000);
        EXPECT_EQ(setupValue("kreditnr"), 70);
        EXPECT_EQ(setupValue("ordrenr"), 1234);
        // No credit number was written on the order's head either.
        EXPECT_EQ(head(id, "kreditnr"), QString());
    }
    // One order head for each case: the status 3 case, which would make a credit copy, added no
    // copy.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM mainordre")).toInt(), int(std::size(cases)));
}

// The shipped layouts in the source folder still hold the seller placeholders. The invoice is
// refused with a warning that lists them and names the file, and no number is taken. The delivery
// note, produced before the invoice on Print, is already out, and the list is not refreshed.
TEST_F(PrintOrder, AnInvoiceWithoutItsSellerNamesTheFileAndTakesNoNumber)
{
    // The layouts as shipped: their seller block still holds the placeholders.
    programFolder = sourceFolder() + QLatin1Char('/');
    const qint64 id = addOrder("1000", "1");
    run(id, choose(PrintButton::Print, {PrintDocument::DeliveryNote, PrintDocument::Invoice}));
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].kind, ScriptedPrompter::Kind::Warning);
    EXPECT_EQ(prompter.shown()[0].text,
              QStringLiteral("Fakturaen kan ikke udskrives, for firmaets eget navn og adresse står ikke på den: "
                             "skabelonen har stadig [Firmanavn], [Adresse], [Postnr. og by], [CVR-nr.], [telefon], "
                             "[e-mail], [reg.nr.] og [kontonr.] i feltet SellerBlock nederst.\n"
                             "Skriv firmaets oplysninger i stedet for dem i filen %1data/faktura/standard.rtm, og "
                             "prøv igen.")
                  .arg(programFolder));
    EXPECT_EQ(setupValue("faknr"), 5000);
    EXPECT_EQ(head(id, "status"), QStringLiteral("1"));
    EXPECT_TRUE(head(id, "faknr").isEmpty());
    // The delivery note before it is printed; the list is not refreshed.
    EXPECT_EQ(produced(), QStringList{danishTexts().textById(313)});
    EXPECT_EQ(links.refreshes, 0);
}

// A quote (status 2) printing a confirmation first asks a question under the caption "Tilbud til
// ordre". Answering no leaves the status at 2 and refreshes nothing. The delivery note, produced
// first on Print, is already out. Answering yes in a second run sets status 1 and refreshes the
// list once.
TEST_F(PrintOrder, QuoteAnsweredNoOnPaperStopsAfterTheDeliveryNote)
{
    const qint64 id = addOrder("1000", "2");
    prompter.answer({false});
    run(id, choose(PrintButton::Print, {PrintDocument::Confirmation, PrintDocument::DeliveryNote}));
    ASSERT_EQ(output.produced.size(), 1);
    EXPECT_EQ(output.produced[0].document, PrintDocument::DeliveryNote);
    EXPECT_EQ(prompter.shown()[0].caption, QStringLiteral("Tilbud til ordre"));
    EXPECT_EQ(head(id, "status"), QStringLiteral("2"));
    EXPECT_EQ(links.refreshes, 0);

    prompter.answer({true});
    run(id, choose(PrintButton::Print, {PrintDocument::Confirmation}));
    EXPECT_EQ(head(id, "status"), QStringLiteral("1"));
    EXPECT_EQ(links.refreshes, 1);
}

// The confirmation is asked for with 0 copies. With the output refusing, the status stays 0; once
// it is printed, the status becomes 1 and one copy was produced.
TEST_F(PrintOrder, ConfirmationOnPaperRecordsStatusOnlyWhenPrinted)
{
    const qint64 id = addOrder("1000", "0");
    output.refuse = true;
    run(id, choose(PrintButton::Print, {PrintDocument::Confirmation}, 0));
    EXPECT_EQ(head(id, "status"), QStringLiteral("0"));
    output.refuse = false;
    run(id, choose(PrintButton::Print, {PrintDocument::Confirmation}, 0));
    EXPECT_EQ(head(id, "status"), QStringLiteral("1"));
    EXPECT_EQ(output.produced.last().copies, 1);
}

TEST_F(PrintOrder, AConfirmationPrintedWhileAnotherWorkstationInvoicesLeavesTheInvoice)
{
    // A second connection invoices the same order while the confirmation is being produced.
    const qint64 id = addOrder("1000", "0");
    // While this workstation's confirmation is at the printer, the other
    // invoices the order on its own connection.
    const auto other = testDb_.connect();
    // The recorder calls this after each produced document, so the invoice lands between producing
    // the confirmation and recording its status.
    output.afterProduced = [&](const ProducedDocument&) {
        invoiceOrder(*other, id, QDate(2024, 6, 20), QStringLiteral("CD"), QStringLiteral("1"));
    };
    run(id, choose(PrintButton::Print, {PrintDocument::Confirmation}, 1));

    // The order stays invoiced under the number its invoice carries; the
    // next invoice takes the number after it.
    EXPECT_EQ(head(id, "status"), QStringLiteral("3"));
    // The confirmation's status update did not overwrite the invoice: the status stays 3 and the
    // number 5000.
    EXPECT_EQ(head(id, "faknr"), QStringLiteral("5000"));
    EXPECT_EQ(setupValue("faknr"), 5001);
    output.afterProduced = {};
    // With the hook removed, printing the invoice reprints "5000 KOPI" and takes no new number.
    run(id, choose(PrintButton::Print, {PrintDocument::Invoice}, 1));
    EXPECT_TRUE(produced().last().endsWith(QStringLiteral(" 5000 KOPI"))) << produced().last().toStdString();
    EXPECT_EQ(setupValue("faknr"), 5001);
}

// Screen changes nothing in the database. The invoiced order's credit note is titled with the next
// credit number as "70 KOPI", and its invoice with its own "4711 KOPI". The open order's invoice
// shows "xxxx KOPI" in place of a number. The titles follow the Screen order for each order, and
// the counters, the status and the pak flag are untouched.
TEST_F(PrintOrder, PreviewWritesNothingAndTitlesByNumber)
{
    const qint64 invoiced = addOrder("1000", "3");
    db().exec(QStringLiteral("UPDATE mainordre SET faknr = '4711' WHERE ID = ?"), {invoiced});
    const qint64 open = addOrder("1001", "0");
    const QString invoice = danishTexts().textById(312);
    const QString credit = danishTexts().textById(319);
    run(invoiced, choose(PrintButton::Screen, {PrintDocument::Invoice, PrintDocument::CreditNote, PrintDocument::PackingSlip}));
    run(open, choose(PrintButton::Screen, {PrintDocument::Invoice, PrintDocument::Confirmation}));
    EXPECT_EQ(produced(), (QStringList{credit + QStringLiteral(" 70 KOPI"), invoice + QStringLiteral(" 4711 KOPI"),
                                       QStringLiteral("PAKKESEDDEL"), danishTexts().textById(311),
                                       invoice + QStringLiteral("xxxx KOPI")}));
    EXPECT_EQ(setupValue("faknr"), 5000);
    EXPECT_EQ(setupValue("kreditnr"), 70);
    EXPECT_EQ(head(open, "status"), QStringLiteral("0"));
    EXPECT_TRUE(head(invoiced, "pak").isEmpty());
}

// A packing slip lists every line except the varetype 9 line ("Kørsel"). The stock location shows
// only when printlok is "0". Printing it sets ikpak to "0" and pak to "1".
TEST_F(PrintOrder, PackingSlipOnPaperSetsFlagsAndListsNoDrivingLine)
{
    const qint64 id = addOrder("1000", "0", 1);
    addOrderLine(db(), {.ordrenr = "1000", .linienr = 2, .name = "Kørsel", .price1 = "300,00", .varetype = "9"});
    addOrderLine(db(), {.ordrenr = "1000", .linienr = 3, .name = "Borde", .varetype = "10"});
    // Every line gets the location "Reol 7", so its presence on the page depends only on printlok.
    db().exec(QStringLiteral("UPDATE ordre SET varelok = 'Reol 7'"));
    const struct {
        const char* printlok;
        bool location;
    } cases[] = {{"0", true}, {"1", false}};
    for (const auto& c : cases) {
        db().exec(QStringLiteral("UPDATE setup SET printlok = ?"), {QString::fromLatin1(c.printlok)});
        // The flags are reset each round, so the second round shows the print setting them again.
        db().exec(QStringLiteral("UPDATE mainordre SET ikpak = '1', pak = '0' WHERE ID = ?"), {id});
        output.produced.clear();
        run(id, choose(PrintButton::Print, {PrintDocument::PackingSlip}));
        ASSERT_EQ(output.produced.size(), 1);
        const QString text = pageTexts(output.produced[0].pages.pages[0]).join(QLatin1Char('\n'));
        EXPECT_TRUE(text.contains(QStringLiteral("Stol 1")));
        EXPECT_TRUE(text.contains(QStringLiteral("Borde")));
        EXPECT_FALSE(text.contains(QStringLiteral("Kørsel")));
        EXPECT_EQ(text.contains(QStringLiteral("Reol 7")), c.location) << c.printlok;
        EXPECT_EQ(output.produced[0].documentName, danishTexts().textById(592));
        EXPECT_EQ(head(id, "ikpak"), QStringLiteral("0"));
        EXPECT_EQ(head(id, "pak"), QStringLiteral("1"));
    }
}

// The delivery block follows levering and the departments setting. With levering "1", the order's
// navn2 is shown. With levering "0" and departments on, the pickup text of the order's department
// is shown. With departments off, the setup's own afhent is shown.
TEST_F(PrintOrder, DeliveryBlockByDeliveryAndDepartments)
{
    const qint64 id = addOrder("1000", "0");
    db().exec(QStringLiteral("UPDATE mainordre SET afdeling = 'Vejle', navn2 = 'Teltpladsen' WHERE ID = ?"), {id});
    insertRow(db(), QStringLiteral("afdelinger"), {{QStringLiteral("afdeling"), QStringLiteral("Vejle")},
                                                   {QStringLiteral("afhent"), QStringLiteral("Hentes i Vejle")}});
    const struct {
        const char* levering;
        int departments;
        const char* expected;
        const char* absent;
    } cases[] = {{"1", 1, "Teltpladsen", "Hentes"},
                 {"0", 1, "Hentes i Vejle", "lageret"},
                 {"0", 0, "Hentes på lageret", "Vejle"}};
    for (const auto& c : cases) {
        db().exec(QStringLiteral("UPDATE mainordre SET levering = ? WHERE ID = ?"), {QString::fromLatin1(c.levering), id});
        db().exec(QStringLiteral("UPDATE setup SET afdeling = ?"), {c.departments});
        output.produced.clear();
        run(id, choose(PrintButton::Print, {PrintDocument::DeliveryNote}));
        ASSERT_EQ(output.produced.size(), 1);
        const QString text = pageTexts(output.produced[0].pages.pages[0]).join(QLatin1Char('\n'));
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.expected))) << c.levering << c.departments;
        EXPECT_FALSE(text.contains(QString::fromUtf8(c.absent))) << c.levering << c.departments;
    }
}

// runForSaved prints the saved order, not the selected row; a plain run afterwards prints the
// selected row. Each run refreshes the list once, which makes two refreshes.
TEST_F(PrintOrder, AfterASaveTheSavedOrderThenTheSelectedRow)
{
    const qint64 saved = addOrder("1000", "0", 3);
    const qint64 selected = addOrder("1001", "0", 1);
    runForSaved(saved, selected, choose(PrintButton::Screen, {PrintDocument::DeliveryNote}));
    run(selected, choose(PrintButton::Screen, {PrintDocument::DeliveryNote}));
    ASSERT_EQ(output.produced.size(), 2);
    const auto text = [&](int n) { return pageTexts(output.produced[n].pages.pages[0]).join(QLatin1Char('\n')); };
    EXPECT_TRUE(text(0).contains(QStringLiteral("Stol 3")));
    EXPECT_TRUE(text(1).contains(QStringLiteral("Stol 1")));
    EXPECT_FALSE(text(1).contains(QStringLiteral("Stol 3")));
    EXPECT_EQ(links.refreshes, 2);
}

// After a save the print works on the ID the save handed on, not on a
// number the program state holds nor on the list's row: what the dialog
// shows and what the printed confirmation records belong to the saved order.
TEST_F(PrintOrder, AfterASaveTheSavedIdWhateverNumberTheStateHolds)
{
    // Two orders told apart by name, so the dialog's first customer line shows which one was read.
    const qint64 saved = addOrder("1000", "0", 3);
    const qint64 newer = addOrder("1001", "0", 3);
    db().exec(QStringLiteral("UPDATE mainordre SET navn = 'Den gemte' WHERE ID = ?"), {saved});
    db().exec(QStringLiteral("UPDATE mainordre SET navn = 'En anden' WHERE ID = ?"), {newer});
    // The state points at the newer order's number; the print still uses the saved ID.
    state.documentNumberOnScreen = QStringLiteral("1001");
    // The order screen is still up after a save: the print goes on all the same.
    links.orderScreen = true;
    runForSaved(saved, newer, choose(PrintButton::Print, {PrintDocument::Confirmation}));
    // The customer lines offered to the dialog come from the saved order.
    EXPECT_EQ(links.shownSetup.customerLines.value(0), QStringLiteral("Den gemte"));
    ASSERT_EQ(output.produced.size(), 1);
    EXPECT_EQ(head(saved, "status"), QStringLiteral("1"));
    // Only the saved order was marked as confirmed.
    EXPECT_EQ(head(newer, "status"), QStringLiteral("0"));
}

// What the dialog after a save shows is read once: the order, and the
// settings row with the second printers, which the dialog then does not read
// again. Only a customer check, which may change the order's address, has
// the order read once more.
TEST_F(PrintOrder, TheDialogAfterASaveReadsTheOrderAndTheSettingsOnce)
{
    // The second printers that the settings read must hand on to the dialog.
    setSetupValues(db(), {{QStringLiteral("folge2"), QStringLiteral("Kontor")},
                          {QStringLiteral("pak2"), QStringLiteral("Lager")}});
    const qint64 saved = addOrder("1000", "0", 3);
    // The session's Questions counter counts statements sent on this connection, so the difference
    // between two readings counts the run's queries.
    const auto questions = [&] {
        QSqlQuery query = db().exec(QStringLiteral("SHOW SESSION STATUS LIKE 'Questions'"));
        // -1 when the status query returns no row.
        return query.next() ? query.value(1).toLongLong() : -1;
    };
    int checks = 0;
    // Plays the customer check: counts the calls and writes an address to the order, as a check
    // may.
    links.onCheck = [&](qint64 id) {
        ++checks;
        db().exec(QStringLiteral("UPDATE mainordre SET Oadresse = 'Vestergade 9' WHERE ID = ?"), {id});
    };
    qint64 before = questions();
    // Cancel in the dialog, so only the reads before the dialog count.
    runForSaved(saved, 0, choose(PrintButton::Cancel, {}));
    // The -1 takes off the status query itself.
    EXPECT_EQ(questions() - before - 1, 2); // the order, the settings row
    EXPECT_EQ(checks, 0);
    // The second printers were handed in, so the dialog need not read the setup row again.
    ASSERT_TRUE(links.shownSetup.secondPrinters);
    EXPECT_EQ(*links.shownSetup.secondPrinters, (SecondPrinters{QStringLiteral("Kontor"), QStringLiteral("Lager")}));

    // Without an address of its own the customer is checked first.
    db().exec(QStringLiteral("UPDATE mainordre SET Oadresse = '' WHERE ID = ?"), {saved});
    before = questions();
    runForSaved(saved, 0, choose(PrintButton::Cancel, {}));
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(questions() - before - 1, 4); // the order, the check's change, the order again, the settings row
    // The address written by the check shows in the dialog, so the order was read again after it.
    EXPECT_EQ(links.shownSetup.customerLines.value(1), QStringLiteral("Vestergade 9"));
}

// Checks before anything is printed. A save that hands on ID 0 is refused with a message. The
// order screen being up stops a normal run. The credit-note list hands off to printCreditNoteList.
// No selected row, and Mail, produce nothing here.
TEST_F(PrintOrder, StartChecks)
{
    const qint64 id = addOrder("1000", "0");
    // A save that hands on no order.
    runForSaved(0, id, choose(PrintButton::Screen, {PrintDocument::DeliveryNote}));
    // The message for a save that handed on no order.
    EXPECT_EQ(prompter.shown()[0].text, QStringLiteral("Fejl, udskriv fra hoved menu"));
    EXPECT_TRUE(output.produced.isEmpty());

    prompter.clear();
    // With the order screen showing, a run from the list is refused; compare runForSaved above,
    // which goes on.
    links.orderScreen = true;
    run(id, choose(PrintButton::Screen, {PrintDocument::DeliveryNote}));
    EXPECT_EQ(prompter.shown()[0].text, QStringLiteral("Man kan ikke printe ordre her fra!"));

    links.orderScreen = false;
    state.orderListKind = OrderListKind::CreditNotes;
    run(id, choose(PrintButton::Screen, {PrintDocument::DeliveryNote}));
    // The credit-note list kind takes the hand-off instead of printing.
    EXPECT_EQ(links.creditListHandOffs, 1);
    state.orderListKind = OrderListKind::Orders;
    // No selected row: nothing is produced, as the final check shows.
    run(0, choose(PrintButton::Screen, {PrintDocument::DeliveryNote}));
    // "E-Mail" goes to the mail road (none here), never to the printer.
    run(id, choose(PrintButton::Mail, {PrintDocument::DeliveryNote}));
    // Nothing was produced by any of the runs above.
    EXPECT_TRUE(output.produced.isEmpty());
}

// A SystemDocumentOutput with a PDF folder writes one file for each document, named with its
// running number and its document name. The packing slip on paper still sets the pak flag.
TEST_F(PrintOrder, PrintedInvoiceAndPackingSlipOnThePrintersPdfFormat)
{
    const qint64 id = addOrder("1000", "0");
    QTemporaryDir folder;
    SystemDocumentOutput pdf(nullptr, prompter);
    pdf.setPdfFolder(folder.path());
    // Two copies are asked for the invoice.
    run(id, choose(PrintButton::Print, {PrintDocument::Invoice, PrintDocument::PackingSlip}, 2), &pdf);
    const QStringList files = QDir(folder.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    ASSERT_EQ(files, (QStringList{QStringLiteral("1 ") + danishTexts().textById(583) + QStringLiteral(".pdf"),
                                  QStringLiteral("2 ") + danishTexts().textById(592) + QStringLiteral(".pdf")}));
    const QString invoice = pdfText(folder.filePath(files[0])).simplified();
    EXPECT_TRUE(invoice.contains(QStringLiteral("5000 KOPI")));
    // The invoice number appears exactly twice in the invoice's text.
    EXPECT_EQ(invoice.count(QStringLiteral("5000")), 2);
    EXPECT_TRUE(invoice.contains(QStringLiteral("Stol 3")));
    EXPECT_TRUE(pdfText(folder.filePath(files[1])).contains(QStringLiteral("PAKKESEDDEL")));
    EXPECT_EQ(head(id, "pak"), QStringLiteral("1"));
}

// hidevnr "1" hides the item-number column ("10-100"), while the line's name stays.
TEST_F(PrintOrder, ItemNumberColumnFollowsTheSetting)
{
    const qint64 id = addOrder("1000", "0", 1);
    for (const bool hidden : {false, true}) {
        db().exec(QStringLiteral("UPDATE setup SET hidevnr = ?"), {hidden ? QStringLiteral("1") : QStringLiteral("0")});
        output.produced.clear();
        run(id, choose(PrintButton::Screen, {PrintDocument::Confirmation}));
        ASSERT_EQ(output.produced.size(), 1);
        const QString text = pageTexts(output.produced[0].pages.pages[0]).join(QLatin1Char('\n'));
        EXPECT_EQ(text.contains(QStringLiteral("10-100")), !hidden);
        EXPECT_TRUE(text.contains(QStringLiteral("Stol 1")));
    }
}

// While a credit note is being edited, a run refreshes no list, even when the dialog is cancelled.
// With no edit mode, a cancelled run still refreshes once.
TEST_F(PrintOrder, ListIsNotRefreshedWhileACreditNoteIsEdited)
{
    const qint64 id = addOrder("1000", "0");
    state.orderEditMode = OrderEditMode::EditCredit;
    run(id, choose(PrintButton::Cancel, {}));
    EXPECT_EQ(links.refreshes, 0);
    state.orderEditMode = OrderEditMode::None;
    run(id, choose(PrintButton::Cancel, {}));
    EXPECT_EQ(links.refreshes, 1);
    EXPECT_TRUE(output.produced.isEmpty());
}

} // namespace

namespace {

// The print actions on a real print queue: a private CUPS scheduler with a
// queue that takes jobs, one that refuses them and one over its quota.
class RealPrintQueue : public PrintOrder {
protected:
    // One scheduler for the whole suite: started before its first test and stopped after its last.
    static void SetUpTestSuite() { server_ = std::make_unique<LocalPrintServer>(); }
    static void TearDownTestSuite() { server_.reset(); }
    void SetUp() override
    {
        PrintOrder::SetUp();
        // Each test stops early with the scheduler's own error text if it did not start.
        ASSERT_TRUE(server_->started()) << server_->errorText().toStdString();
    }

    // The job's PDF as text.
    QString jobText(const QByteArray& job)
    {
        // The job's bytes are written to a file so that pdfText can read them back. Truncate keeps
        // nothing from an earlier job in the file.
        const QString path = folder_.filePath(QStringLiteral("job.pdf"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(job);
        file.close();
        return pdfText(path);
    }

    static std::unique_ptr<LocalPrintServer> server_;
    QTemporaryDir folder_;
};

// Out-of-class definition of the suite's static scheduler.
std::unique_ptr<LocalPrintServer> RealPrintQueue::server_;

} // namespace

// A queue that refuses jobs is found before the invoice number is taken. The message names the
// queue and the order stays open. A confirmation shows the refusal of the job itself, and a
// printer that does not exist is named too.
TEST_F(RealPrintQueue, AQueueRefusingJobsIsNamedAndTakesNoNumber)
{
    SystemDocumentOutput refusing(nullptr, prompter);
    refusing.setPrinterName(LocalPrintServer::refusingQueue());
    const qint64 invoice = addOrder("1000", "0");
    run(invoice, choose(PrintButton::Print, {PrintDocument::Invoice}), &refusing);
    EXPECT_EQ(setupValue("faknr"), 5000);
    EXPECT_EQ(head(invoice, "status"), QStringLiteral("0"));
    EXPECT_TRUE(head(invoice, "faknr").isEmpty());
    ASSERT_EQ(prompter.shown().size(), 1);
    // The queue's name comes from LocalPrintServer, as the message shows.
    EXPECT_TRUE(prompter.shown()[0].text.startsWith(
        QStringLiteral("Printeren Vardolin-Afvis tager ikke imod udskrifter.")))
        << prompter.shown()[0].text.toStdString();

    // A confirmation is not numbered: the refused job is told, naming the
    // printer, and the order is not marked printed.
    prompter.clear();
    const qint64 confirmation = addOrder("1001", "0");
    run(confirmation, choose(PrintButton::Print, {PrintDocument::Confirmation}), &refusing);
    EXPECT_EQ(head(confirmation, "status"), QStringLiteral("0"));
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_TRUE(prompter.shown()[0].text.startsWith(QStringLiteral("Kan ikke udskrive på printeren Vardolin-Afvis: ")))
        << prompter.shown()[0].text.toStdString();

    // A printer that is not there is named too.
    prompter.clear();
    SystemDocumentOutput missing(nullptr, prompter);
    missing.setPrinterName(QStringLiteral("Findes-Ikke"));
    run(invoice, choose(PrintButton::Print, {PrintDocument::Invoice}), &missing);
    EXPECT_EQ(setupValue("faknr"), 5000);
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].text, QStringLiteral("Printeren Findes-Ikke findes ikke."));
    // No job has been kept by the scheduler.
    EXPECT_TRUE(server_->printedJobs(0, 0).isEmpty());
}

TEST_F(RealPrintQueue, AJobTheQueueRefusesIsReportedNamingThePrinter)
{
    LaidOutDocument pages;
    pages.pages.append(LaidOutPage{});
    QString errorText;
    // printDocument returns false and fills errorText with the printer's name; the same pages
    // print on the accepting queue.
    EXPECT_FALSE(printDocument(pages, LocalPrintServer::refusingQueue(), QStringLiteral("Faktura"), &errorText));
    EXPECT_TRUE(errorText.startsWith(QStringLiteral("Kan ikke udskrive på printeren Vardolin-Afvis: ")))
        << errorText.toStdString();
    EXPECT_TRUE(printDocument(pages, LocalPrintServer::acceptingQueue(), QStringLiteral("Faktura"), &errorText))
        << errorText.toStdString();
}

TEST_F(RealPrintQueue, TheInvoiceAndTheConfirmationReachTheQueue)
{
    SystemDocumentOutput accepting(nullptr, prompter);
    accepting.setPrinterName(LocalPrintServer::acceptingQueue());
    // The number of jobs kept before this test, since earlier tests in the suite may have printed.
    const int before = int(server_->printedJobs(0, 0).size());
    const qint64 invoice = addOrder("1000", "0");
    run(invoice, choose(PrintButton::Print, {PrintDocument::Invoice}), &accepting);
    const qint64 confirmation = addOrder("1001", "0");
    run(confirmation, choose(PrintButton::Print, {PrintDocument::Confirmation}), &accepting);
    EXPECT_TRUE(prompter.shown().isEmpty()) << prompter.shown().value(0).text.toStdString();

    EXPECT_EQ(head(invoice, "status"), QStringLiteral("3"));
    EXPECT_EQ(head(invoice, "faknr"), QStringLiteral("5000"));
    EXPECT_EQ(head(confirmation, "status"), QStringLiteral("1"));
    // Asks the scheduler for before + 2 jobs: the invoice's, then the confirmation's.
    const QList<QByteArray> jobs = server_->printedJobs(before + 2);
    ASSERT_EQ(jobs.size(), before + 2);
    // The jobs arrive in print order: the invoice first, then the confirmation.
    EXPECT_TRUE(jobText(jobs[before]).contains(QStringLiteral("FAKTURA NR. 5000")));
    EXPECT_TRUE(jobText(jobs[before + 1]).contains(QStringLiteral("ORDREBEKRÆFTELSE")));
}

// A refused job is told as the printer's name and a Danish sentence, with the print system's own
// words on a new line. printQueueProblem is the check made before a number is taken. An over-quota
// queue passes that check, so the invoice takes 5000 (faknr becomes 5001) and the message says it
// was saved but not printed.
TEST_F(RealPrintQueue, RefusalsAreToldInDanishWithThePrintSystemsOwnWordsAsDetail)
{
    LaidOutDocument pages;
    pages.pages.append(LaidOutPage{});
    const struct {
        QString printer;
        QString sentence;
        QString systemText;
    } cases[] = {
        {LocalPrintServer::refusingQueue(), QStringLiteral("printeren tager ikke imod udskrifter lige nu."),
         QStringLiteral("Destination \"Vardolin-Afvis\" is not accepting jobs.")},
        {LocalPrintServer::quotaQueue(), QStringLiteral("din kvote for udskrifter på printeren er brugt op."),
         QStringLiteral("Quota limit reached.")},
    };
    for (const auto& c : cases) {
        QString errorText;
        EXPECT_FALSE(printDocument(pages, c.printer, QStringLiteral("Faktura"), &errorText));
        // The exact form: the printer, the sentence, then the system's answer in brackets.
        EXPECT_EQ(errorText, QStringLiteral("Kan ikke udskrive på printeren %1: %2\n(Udskriftssystemets svar: %3)")
                                 .arg(c.printer, c.sentence, c.systemText));
    }

    // Asked before a number is taken: what to do about it.
    EXPECT_EQ(printQueueProblem(LocalPrintServer::refusingQueue()),
              QStringLiteral("Printeren Vardolin-Afvis tager ikke imod udskrifter. Slå udskrifter til igen for den i "
                             "computerens printerindstillinger, eller send dokumentet med e-mail."));

    // An invoice the queue refuses over quota keeps its number, and says so.
    SystemDocumentOutput overQuota(nullptr, prompter);
    overQuota.setPrinterName(LocalPrintServer::quotaQueue());
    const qint64 id = addOrder("1000", "1");
    run(id, choose(PrintButton::Print, {PrintDocument::Invoice}), &overQuota);
    EXPECT_EQ(head(id, "faknr"), QStringLiteral("5000"));
    EXPECT_EQ(setupValue("faknr"), 5001);
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].text,
              QStringLiteral("Faktura 5000 er gemt, men den blev ikke udskrevet: Kan ikke udskrive på printeren "
                             "Vardolin-Kvote: din kvote for udskrifter på printeren er brugt op.\n"
                             "(Udskriftssystemets svar: Quota limit reached.)"));
}

TEST_F(RealPrintQueue, PrintersButNoneChosenAsTheDefaultAreNamed)
{
    // An output with no printer name uses the computer's default printer, and the private
    // scheduler has none set.
    SystemDocumentOutput defaultPrinter(nullptr, prompter);
    const qint64 id = addOrder("1000", "1");
    run(id, choose(PrintButton::Print, {PrintDocument::Invoice}), &defaultPrinter);
    EXPECT_EQ(setupValue("faknr"), 5000);
    EXPECT_TRUE(head(id, "faknr").isEmpty());
    ASSERT_EQ(prompter.shown().size(), 1);
    // The message names the queues the scheduler offers, in the order shown.
    EXPECT_EQ(prompter.shown()[0].text,
              QStringLiteral("Der er ikke valgt en standardprinter på denne computer. Vælg en af printerne "
                             "(Vardolin-Afvis, Vardolin-Gem, Vardolin-Kvote) som standardprinter i computerens "
                             "printerindstillinger. Du kan se dokumentet på skærmen med \"Skærm\" eller sende det "
                             "med \"E-Mail\"."));
}

TEST_F(RealPrintQueue, AComputerWithoutPrintersSaysWhatToDo)
{
    // The same text is expected from the check, from printDocument and from both print runs.
    const QString expected =
        QStringLiteral("Der er ingen printer på denne computer, så der kan ikke udskrives. Du kan se dokumentet på "
                       "skærmen med \"Skærm\" eller sende det med \"E-Mail\". Skal der udskrives, så tilføj en "
                       "printer i computerens printerindstillinger, eller en PDF-printer, der gemmer udskriften som en "
                       "PDF-fil (på Debian pakken printer-driver-cups-pdf).");
    // A second scheduler with no queues, started here for this test; its start is checked like the
    // suite's.
    const LocalPrintServer noPrinters(LocalPrintServer::Queues::None);
    ASSERT_TRUE(noPrinters.started()) << noPrinters.errorText().toStdString();
    EXPECT_EQ(printQueueProblem(QString()), expected);
    LaidOutDocument pages;
    pages.pages.append(LaidOutPage{});
    QString errorText;
    // An empty printer name means the default printer.
    EXPECT_FALSE(printDocument(pages, QString(), QStringLiteral("Faktura"), &errorText));
    EXPECT_EQ(errorText, expected);

    // The invoice takes no number; the confirmation is not marked printed.
    SystemDocumentOutput defaultPrinter(nullptr, prompter);
    const qint64 id = addOrder("1000", "0");
    run(id, choose(PrintButton::Print, {PrintDocument::Invoice}), &defaultPrinter);
    run(id, choose(PrintButton::Print, {PrintDocument::Confirmation}), &defaultPrinter);
    EXPECT_EQ(setupValue("faknr"), 5000);
    EXPECT_EQ(head(id, "status"), QStringLiteral("0"));
    // One message from each run: the invoice takes no number and the confirmation is not marked
    // printed.
    ASSERT_EQ(prompter.shown().size(), 2);
    EXPECT_EQ(prompter.shown()[0].text, expected);
    EXPECT_EQ(prompter.shown()[1].text, expected);
}

TEST_F(RealPrintQueue, NoPrintSystemRunningIsToldInDanishWithTheWaysOn)
{
    // This thread's printing goes to a socket nobody listens on: no print
    // system runs on this computer.
    const QString deadSocket = folder_.filePath(QStringLiteral("ingen.sock"));
    // cupsSetServer points this thread's CUPS calls at a socket with no listener.
    cupsSetServer(deadSocket.toLocal8Bit().constData());
    // The guard points CUPS back at the suite's scheduler when the test ends, also when an ASSERT
    // leaves the test early.
    const auto restore = qScopeGuard([] { cupsSetServer(server_->socketPath().toLocal8Bit().constData()); });
    const QString noPrintSystem =
        QStringLiteral("Der kører ikke noget udskriftssystem (CUPS) på denne computer, så der kan ikke udskrives. "
                       "Du kan se dokumentet på skærmen med \"Skærm\" eller sende det med \"E-Mail\". Skal der "
                       "udskrives, så installer udskriftssystemet med en printer, eller med en PDF-printer, der gemmer "
                       "udskriften som en PDF-fil (på Debian pakken printer-driver-cups-pdf).");
    // Both the default printer and a named queue give the no-print-system text.
    for (const QString& printer : {QString(), LocalPrintServer::acceptingQueue()})
        EXPECT_EQ(printQueueProblem(printer), noPrintSystem);
    LaidOutDocument pages;
    pages.pages.append(LaidOutPage{});
    QString errorText;
    EXPECT_FALSE(printDocument(pages, QString(), QStringLiteral("Faktura"), &errorText));
    EXPECT_EQ(errorText, noPrintSystem);

    SystemDocumentOutput defaultPrinter(nullptr, prompter);
    const qint64 id = addOrder("1000", "1");
    // An invoice run shows the same text and takes no number.
    run(id, choose(PrintButton::Print, {PrintDocument::Invoice}), &defaultPrinter);
    EXPECT_EQ(setupValue("faknr"), 5000);
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].text, noPrintSystem);
}

namespace {

// What the window did while a print action ran: whether its timers went on,
// and when a waiting window with "Afbryd" showed.
struct WindowWatch {
    // Timer ticks seen while the action ran; more than zero means the event loop kept running.
    int ticks = 0;
    // Milliseconds from the start until a visible dialog with "Afbryd" appeared; -1 if none did.
    qint64 waitingWindowAfterMs = -1;
    QString waitingWindowTitle;
};

// Runs `action` on the window's thread with a timer ticking beside it; the
// first visible dialog that offers "Afbryd" is noted and, with `pressAfbryd`,
// answered with it.
WindowWatch watchWindow(bool pressAfbryd, const std::function<void()>& action)
{
    // The timer runs on this thread, so its ticks only come while the action itself runs an event
    // loop. After the first dialog with "Afbryd" is noted, later ticks only count.
    WindowWatch watch;
    QElapsedTimer clock;
    clock.start();
    QTimer timer;
    // A tick every 100 ms, so 10 ticks are about one second of the window staying alive.
    timer.setInterval(100);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++watch.ticks;
        if (watch.waitingWindowAfterMs >= 0)
            return;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(widget);
            if (!dialog || !dialog->isVisible())
                continue;
            for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
                if (button->text() != QStringLiteral("Afbryd"))
                    continue;
                watch.waitingWindowAfterMs = clock.elapsed();
                watch.waitingWindowTitle = dialog->windowTitle();
                // With pressAfbryd, the waiting is ended by clicking "Afbryd" on that dialog.
                if (pressAfbryd)
                    button->click();
                return;
            }
        }
    });
    timer.start();
    // Runs the action right here. The timer is a local, so it stops when this function returns.
    action();
    return watch;
}

} // namespace

// A frozen scheduler must not freeze the window. The invoice's wait is ended with "Afbryd", and
// the confirmation's wait ends by itself at its 30-second limit. The preview opens at once, and
// its print gives up after 5 seconds. In each case the user is told and nothing is numbered or
// marked.
TEST_F(RealPrintQueue, AFrozenPrintSystemLeavesTheWindowAliveAndTheUserIsToldWithinAMinute)
{
    SystemDocumentOutput accepting(nullptr, prompter);
    accepting.setPrinterName(LocalPrintServer::acceptingQueue());
    const qint64 invoice = addOrder("1000", "0");
    const qint64 confirmation = addOrder("1001", "0");

    // The scheduler stops answering. Whatever the program does, it goes on
    // after 90 s: a window that waited for it for ever comes back then, and
    // the test fails instead of hanging.
    server_->freeze();
    // The watchdog thaws the scheduler after 90 seconds at the latest, so a window waiting for
    // ever comes back and the test fails instead of hanging.
    std::mutex mutex;
    std::condition_variable done;
    bool over = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        // Wakes early when `over` is set, then thaws either way.
        done.wait_for(lock, std::chrono::seconds(90), [&] { return over; });
        server_->thaw();
    });
    // On every way out, sets `over` under the lock, wakes the watchdog and joins it, so the thread
    // never outlives the locals it uses.
    const auto stopWatchdog = qScopeGuard([&] {
        {
            std::lock_guard lock(mutex);
            over = true;
        }
        done.notify_all();
        watchdog.join();
    });

    // The invoice: the printer is asked before the number is taken; the user
    // stops waiting with "Afbryd" in the window that says what it waits for.
    QElapsedTimer clock;
    clock.start();
    // Afbryd is pressed as soon as the waiting window shows.
    WindowWatch watch =
        watchWindow(true, [&] { run(invoice, choose(PrintButton::Print, {PrintDocument::Invoice}), &accepting); });
    EXPECT_LT(clock.elapsed(), 60000);
    // A waiting window with "Afbryd" must have appeared during the run.
    EXPECT_GE(watch.waitingWindowAfterMs, 0) << "no waiting window with \"Afbryd\"";
    EXPECT_LT(watch.waitingWindowAfterMs, 60000);
    EXPECT_EQ(watch.waitingWindowTitle, QStringLiteral("Venter på udskriftssystemet"));
    EXPECT_GT(watch.ticks, 0);
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_TRUE(prompter.shown()[0].text.startsWith(
        QStringLiteral("Der blev ikke ventet længere på computerens udskriftssystem (CUPS), så der er ikke udskrevet.")))
        << prompter.shown()[0].text.toStdString();
    // The printer is asked before the number, so no number is taken.
    EXPECT_EQ(setupValue("faknr"), 5000);
    EXPECT_EQ(head(invoice, "status"), QStringLiteral("0"));
    EXPECT_TRUE(head(invoice, "faknr").isEmpty());

    // The confirmation's job, nobody pressing anything: the time limit ends
    // the wait, the user is told, and the order is not marked printed.
    prompter.clear();
    clock.restart();
    // Nobody presses anything: the wait ends only by its time limit.
    watch = watchWindow(false, [&] {
        run(confirmation, choose(PrintButton::Print, {PrintDocument::Confirmation}), &accepting);
    });
    EXPECT_LT(clock.elapsed(), 60000);
    EXPECT_GE(watch.waitingWindowAfterMs, 0) << "no waiting window with \"Afbryd\"";
    // More than 10 ticks: the window stayed alive for more than about a second of the wait.
    EXPECT_GT(watch.ticks, 10);
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_TRUE(prompter.shown()[0].text.startsWith(
        QStringLiteral("Computerens udskriftssystem (CUPS) har ikke svaret i 30 sekunder, så udskriften regnes ikke "
                       "som udskrevet")))
        << prompter.shown()[0].text.toStdString();
    EXPECT_EQ(head(confirmation, "status"), QStringLiteral("0"));

    // "Skærm" shows the document at once: the preview draws the pages
    // itself and asks the print system nothing. Its "Udskriv…" asks for the
    // printers with the window alive and says that no answer came.
    prompter.clear();
    clock.restart();
    QStringList previews;
    qint64 previewAfterMs = -1;
    WindowWatch printWatch;
    QTimer closer;
    closer.setInterval(100);
    // A second timer finds the preview, stops itself so it acts only once, and notes when and with
    // what title and buttons the preview showed. It then presses the preview's print button under
    // watchWindow and rejects the preview so that run() can go on.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* preview = qobject_cast<PagePreview*>(widget);
            if (!preview || !preview->isVisible())
                continue;
            closer.stop();
            previewAfterMs = clock.elapsed();
            QStringList buttons;
            for (QPushButton* button : preview->findChildren<QPushButton*>())
                buttons << button->text();
            previews << preview->windowTitle() + QStringLiteral(" / ") + buttons.join(QLatin1Char(','));
            printWatch = watchWindow(false, [&] { preview->printButton()->click(); });
            preview->reject();
        }
    });
    closer.start();
    run(confirmation, choose(PrintButton::Screen, {PrintDocument::Confirmation}), &accepting);
    closer.stop();
    EXPECT_LT(clock.elapsed(), 60000);
    // The title and the buttons, in the order the preview holds them.
    EXPECT_EQ(previews, QStringList{QStringLiteral("ORDREBEKRÆFTELSE / Udskriv…,Luk")});
    EXPECT_GE(previewAfterMs, 0);
    // The preview opens within 3 seconds, because it asks the frozen scheduler nothing.
    EXPECT_LT(previewAfterMs, 3000);
    EXPECT_GE(printWatch.waitingWindowAfterMs, 0) << "no waiting window with \"Afbryd\"";
    EXPECT_GT(printWatch.ticks, 10);
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_TRUE(prompter.shown()[0].text.startsWith(
        QStringLiteral("Computerens udskriftssystem (CUPS) har ikke svaret i 5 sekunder, så der er ikke udskrevet.")))
        << prompter.shown()[0].text.toStdString();
    // Neither the Screen run nor the preview's print marked the order.
    EXPECT_EQ(head(confirmation, "status"), QStringLiteral("0"));
}

// The preview prints on the printer the user picks. setPrinterChoice replaces the choice window
// with a function that is given the printer names and the one preselected, and that returns the
// pick, or nothing to cancel. An accepting queue prints quietly, a refusing queue is told, and a
// cancel does neither. The preview never changes the order's status.
TEST_F(RealPrintQueue, ThePreviewPrintsOnThePrinterChosenAndTellsWhatKeptItFromPrinting)
{
    const qint64 id = addOrder("1000", "0");
    // A Screen run just to get laid-out pages for the preview.
    run(id, choose(PrintButton::Screen, {PrintDocument::Confirmation}));
    ASSERT_EQ(output.produced.size(), 1);
    const LaidOutDocument pages = output.produced[0].pages;
    const QString refused = QStringLiteral("Kan ikke udskrive på printeren %1: printeren tager ikke imod udskrifter "
                                           "lige nu.")
                                .arg(LocalPrintServer::refusingQueue());
    struct Case {
        std::optional<QString> printer; // nothing: the user cancels the choice
        QString said;                   // what the user is told, from its start
        bool printed;
    };
    const Case cases[] = {
        {LocalPrintServer::acceptingQueue(), QString(), true},
        {LocalPrintServer::refusingQueue(), refused, false},
        {std::nullopt, QString(), false},
    };
    for (const Case& c : cases) {
        // Labels each case by its printer, or "(afbrudt)" for a cancelled choice.
        SCOPED_TRACE(c.printer.value_or(QStringLiteral("(afbrudt)")).toStdString());
        prompter.clear();
        const qsizetype before = server_->printedJobs(0, 0).size();
        PagePreview preview(pages, QStringLiteral("ORDREBEKRÆFTELSE"), prompter);
        QStringList offered;
        preview.setPrinterChoice([&](const QStringList& names, const QString& preselected) {
            offered = names;
            // The preselected printer is always one of those offered.
            EXPECT_TRUE(names.contains(preselected));
            return c.printer;
        });
        preview.print();
        EXPECT_TRUE(offered.contains(LocalPrintServer::acceptingQueue()));
        EXPECT_TRUE(offered.contains(LocalPrintServer::refusingQueue()));
        if (c.said.isEmpty()) {
            EXPECT_TRUE(prompter.shown().isEmpty()) << prompter.shown().value(0).text.toStdString();
        } else {
            ASSERT_EQ(prompter.shown().size(), 1);
            EXPECT_TRUE(prompter.shown()[0].text.startsWith(c.said)) << prompter.shown()[0].text.toStdString();
        }
        // Asks for one more job only when this case should print.
        const QList<QByteArray> jobs = server_->printedJobs(before + (c.printed ? 1 : 0));
        ASSERT_EQ(jobs.size(), before + (c.printed ? 1 : 0));
        if (c.printed) {
            EXPECT_TRUE(jobText(jobs.last()).contains(QStringLiteral("ORDREBEKRÆFTELSE")));
        }
    }
    // Printing from the preview left the order at status 0.
    EXPECT_EQ(head(id, "status"), QStringLiteral("0"));
}
