// The credit-note list and the two invoice lists: what each holds, the
// status texts, the months of the dated list, the number column's caption,
// and a reload that keeps the ticks.

#include "OrderTestSupport.h"
#include "WidgetTestSupport.h"

#include "orders/OrderEditorModule.h"
#include "orders/OrderList.h"
#include "orders/OrderListModule.h"
#include "orders/OrderListScreen.h"
#include "shell/LocalSettings.h"
#include "shell/MainWindow.h"
#include "support/Fixtures.h"
#include "support/ScreenshotFolder.h"

#include <QDir>

#include <QTableView>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// name becomes the test name. status and weborder are the document's columns, and expected is the
// status text for the credit-note list.
struct CreditStatusCase {
    const char* name;
    const char* status;
    const char* weborder;
    const char* expected;
};

class CreditNoteStatusText : public ::testing::TestWithParam<CreditStatusCase> {
protected:
    // Loaded once for the suite, because the static texts are shared by every case.
    static void SetUpTestSuite() { texts.load(sourceDir() + QStringLiteral("/data/Dansk.lng")); }
    static LanguageTexts texts;
};
LanguageTexts CreditNoteStatusText::texts;

TEST_P(CreditNoteStatusText, FollowsStatusAndWebOrder)
{
    const CreditStatusCase& c = GetParam();
    // Each case is rendered for the credit-note list with the same credit number, "12".
    EXPECT_EQ(documentStatusText(texts, QString::fromLatin1(c.status), QString::fromLatin1(c.weborder),
                                 QStringLiteral("12"), ListFiller::CreditNotes),
              QString::fromUtf8(c.expected));
}

// With weborder 0, status 6 reads "Kreditnota" and 8 reads "Kreditnota udstedt". weborder 1 blanks
// both credit-note texts, and so does weborder 2 on status 8. Status 7 and status 3 fall back to
// their general texts; status 3 reads "Faktureret" even though a credit number is passed.
INSTANTIATE_TEST_SUITE_P(
    Cases, CreditNoteStatusText,
    ::testing::Values(CreditStatusCase{"Entered", "6", "0", "Kreditnota"},
                      CreditStatusCase{"Numbered", "8", "0", "Kreditnota udstedt"},
                      CreditStatusCase{"WebEntered", "6", "1", ""},
                      CreditStatusCase{"WebNumbered", "8", "1", ""},
                      CreditStatusCase{"Seven", "7", "0", "Tilbud sendt"},
                      CreditStatusCase{"InvoiceWithoutCreditedMark", "3", "0", "Faktureret"},
                      CreditStatusCase{"WebInvoice", "3", "1", "Web Faktureret"},
                      CreditStatusCase{"OtherWebOrderFlag", "8", "2", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InvoiceListMonths, BlankZeroOrAWholeNumber)
{
    const struct {
        const char* text;
        int months;
    } cases[] = {{"", 0}, {"  ", 0}, {"0", 0}, {"2", 2}, {" 3 ", 3}, {"-1", 0}, {"to", 0}, {"1,5", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(invoiceListMonths(QString::fromLatin1(c.text)), c.months) << c.text;
}

class InvoiceListsTest : public DatabaseTest {
protected:
    InvoiceListsTest()
    {
        texts.load(sourceDir() + QStringLiteral("/data/Dansk.lng"));
        // Today is fixed at 14-03-2024 so the dated list's window does not move between runs.
        lists.setToday([] { return QDate(2024, 3, 14); });
    }

    // Every head belongs to customer 20456789, with delivery at 08:00 on 20-03-2024, return two
    // days later and invoice date 01-03-2024. weborder defaults to "0".
    qint64 addHead(const QString& ordrenr, const QString& name, const QString& status, const QDateTime& made,
                   const QString& faknr = {}, const QString& kreditnr = {}, const QString& weborder = QStringLiteral("0"))
    {
        const QDateTime period(QDate(2024, 3, 20), QTime(8, 0));
        return addOrderHead(db(), {.ordrenr = ordrenr, .custnr = "20456789", .name = name, .status = status,
                                   .delivery = period, .returned = period.addDays(2), .made = made,
                                   .faknr = faknr, .fakdate = QDate(2024, 3, 1), .kreditnr = kreditnr,
                                   .weborder = weborder});
    }

    static QStringList namesOf(const QList<OrderListRow>& rows)
    {
        QStringList names;
        for (const OrderListRow& row : rows)
            names << row.name;
        return names;
    }

    LanguageTexts texts;
    ScriptedPrompter prompter;
    OrderLists lists{db(), prompter, texts};
};

TEST_F(InvoiceListsTest, DatedListTakesTheLastMonthsByThirtyOneDays)
{
    // Today 14-03-2024: two months are 62 days back, 12-01-2024 at 00:00.
    addHead("1001", "A inden for", "3", QDateTime(QDate(2024, 1, 12), QTime(0, 0)), "5001");
    // 23:59 on the first day of the window is still inside it.
    addHead("1002", "B sidste dag", "3", QDateTime(QDate(2024, 1, 12), QTime(23, 59)), "5002");
    // One minute before the window starts is outside it.
    addHead("1003", "C for gammel", "3", QDateTime(QDate(2024, 1, 11), QTime(23, 59)), "5003");
    addHead("1004", "D meget gammel", "3", QDateTime(QDate(2022, 5, 1), QTime(9, 0)), "5004");
    // The status 1 order and the status 8 credit note are never in an invoice list.
    addHead("1005", "E ordre", "1", QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
    addHead("1006", "F kreditnota", "8", QDateTime(QDate(2024, 3, 1), QTime(9, 0)), "5005", "70");
    const QStringList all{"A inden for", "B sidste dag", "C for gammel", "D meget gammel"};
    const struct {
        const char* fakmonth;
        QStringList names;
    } cases[] = {{"0", all}, {"", all}, {"x", all}, {"2", {"A inden for", "B sidste dag"}}};
    for (const auto& c : cases) {
        db().exec(QStringLiteral("UPDATE setup SET fakmonth = ?"), {QString::fromLatin1(c.fakmonth)});
        EXPECT_EQ(namesOf(lists.datedInvoiceList()), c.names) << c.fakmonth;
    }
    db().exec(QStringLiteral("UPDATE setup SET fakmonth = '2'"));
    // The full list ignores fakmonth.
    EXPECT_EQ(namesOf(lists.fullInvoiceList()), all);
}

TEST_F(InvoiceListsTest, InvoiceRowsCarryNumberDateStatusAndReturn)
{
    // A web invoice that also carries a credit number.
    const qint64 web = addHead("1001", "Anna", "3", QDateTime(QDate(2024, 3, 1), QTime(9, 0)), "5001", "71", "1");
    addHead("1002", "Bent", "3", QDateTime(QDate(2024, 3, 1), QTime(9, 0)), "5002");
    db().exec(QStringLiteral("UPDATE mainordre SET retur = '1' WHERE ID = ?"), {web});
    const QList<OrderListRow> rows = lists.fullInvoiceList();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].id, web);
    EXPECT_EQ(rows[0].status, QStringLiteral("Web Faktureret"));
    EXPECT_EQ(rows[0].invoiceNumber, QStringLiteral("5001"));
    EXPECT_EQ(rows[0].invoiceDate, QDate(2024, 3, 1));
    // The customer is shown with a "-1" suffix after the customer number.
    EXPECT_EQ(rows[0].customer, QStringLiteral("20456789-1"));
    EXPECT_EQ(rows[0].returned, QStringLiteral("1"));
    EXPECT_EQ(rows[1].status, QStringLiteral("Faktureret"));
    EXPECT_EQ(rows[1].returned, QStringLiteral("0"));
    // The dated list leaves the returned field empty, while the full list shows retur as "1" or
    // "0".
    EXPECT_EQ(lists.datedInvoiceList()[0].returned, QString());
    // Both invoice lists show each invoice's amount.
    db().exec(QStringLiteral("UPDATE mainordre SET total = 1234.5 WHERE ID = ?"), {web});
    // 1234.5 is shown with a dot between thousands and a comma before two decimals.
    EXPECT_EQ(lists.fullInvoiceList()[0].total, QStringLiteral("1.234,50"));
    EXPECT_EQ(lists.datedInvoiceList()[0].total, QStringLiteral("1.234,50"));
}

TEST_F(InvoiceListsTest, CreditNoteListHoldsCreditNotesWithTheirNumbers)
{
    const QDateTime made(QDate(2024, 3, 1), QTime(9, 0));
    // A credited invoice: status 8, with invoice number 5001 and credit number 70.
    addHead("1001", "Cecilie", "8", made, "5001", "70");
    addHead("1002", "Anna", "6", made);
    addHead("1003", "Bent", "8", made, {}, "71", "1");
    // Status 3 stays out of the credit-note list even though it has a credit number.
    addHead("1004", "Dorte", "3", made, "5002", "72");
    addHead("1005", "Erik", "0", made);
    const QList<OrderListRow> rows = lists.creditNoteList();
    // Dorte (status 3) and Erik (status 0) are left out. The expected order differs from the order
    // the heads were added in.
    EXPECT_EQ(namesOf(rows), (QStringList{"Anna", "Bent", "Cecilie"}));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].status, QStringLiteral("Kreditnota"));
    EXPECT_EQ(rows[0].invoiceNumber, QString());
    EXPECT_EQ(rows[1].status, QString());
    // The number column holds the credit number, not the invoice number, so Cecilie shows 70
    // rather than 5001. The entered note (Anna) has none yet.
    EXPECT_EQ(rows[1].invoiceNumber, QStringLiteral("71"));
    EXPECT_EQ(rows[2].status, QStringLiteral("Kreditnota udstedt"));
    EXPECT_EQ(rows[2].invoiceNumber, QStringLiteral("70"));
    EXPECT_EQ(rows[2].invoiceDate, QDate(2024, 3, 1));
    // Each credit note shows its amount.
    db().exec(QStringLiteral("UPDATE mainordre SET total = 407 WHERE ordrenr = '1002'"));
    // 407 becomes "407,00".
    EXPECT_EQ(lists.creditNoteList()[0].total, QStringLiteral("407,00"));
}

class InvoiceListScreenTest : public InvoiceListsTest {
protected:
    InvoiceListScreenTest()
    {
        state.startUpDone = true;
        // Made now, so the dated list holds these documents whatever non-negative month count
        // fakmonth has.
        const QDateTime made = QDateTime::currentDateTime();
        invoice = addHead("1001", "Anna", "3", made, "5001");
        second = addHead("1002", "Bent", "3", made, "5002");
        credit = addHead("1003", "Cecilie", "8", made, "5003", "70");
    }

    // Reads the caption of the InvoiceNumber column, which changes with the kind of list.
    QString numberCaption()
    {
        return module.screen()->model()->headerData(OrderListModel::InvoiceNumber, Qt::Horizontal).toString();
    }

    AppState state;
    qint64 invoice = 0;
    qint64 second = 0;
    qint64 credit = 0;
    MainWindow window{state, prompter};
    OrderEditorModule orders{db(), state, prompter, texts, window, window.commands()};
    OrderListModule module{db(), state, prompter, texts, window, window.commands(), orders};
    ScreenshotFolder pictures;
};

TEST_F(InvoiceListScreenTest, TheRibbonsListsAndTheNumberColumnCaption)
{
    window.runCommand(Command::CreditNoteList);
    EXPECT_EQ(window.visibleScreen(), Screen::OrderList);
    EXPECT_EQ(state.orderListKind, OrderListKind::CreditNotes);
    // The credit-note list selects its only document, the credit note.
    EXPECT_EQ(module.selectedDocumentId(), credit);
    EXPECT_TRUE(module.screen()->caption().contains(QStringLiteral("Kreditnotaliste")));
    EXPECT_EQ(numberCaption(), QStringLiteral("KreditNota Nr"));

    window.runCommand(Command::DatedInvoiceList);
    EXPECT_EQ(state.orderListKind, OrderListKind::Invoices);
    EXPECT_EQ(numberCaption(), QStringLiteral("Faktura Nr"));
    EXPECT_TRUE(module.screen()->caption().contains(QStringLiteral("Fakturaliste")));
    // Two rows: the credit note is not part of the dated invoice list.
    EXPECT_EQ(module.screen()->model()->rowCount(), 2);
    EXPECT_TRUE(module.screen()->view()->isColumnHidden(OrderListModel::InvoiceReady));

    // Passing through the credit-note list first shows the full list resetting the caption to
    // "Faktura Nr".
    window.runCommand(Command::CreditNoteList);
    window.runCommand(Command::FullInvoiceList);
    EXPECT_EQ(state.orderListKind, OrderListKind::FullInvoices);
    EXPECT_EQ(numberCaption(), QStringLiteral("Faktura Nr"));
    EXPECT_TRUE(module.screen()->view()->isColumnHidden(OrderListModel::Returned));
}

TEST_F(InvoiceListScreenTest, AReloadKeepsItsKindTicksAndRowAndShowsWhatChanged)
{
    window.runCommand(Command::FullInvoiceList);
    OrderListModel* model = module.screen()->model();
    // Ticks the second invoice through the model's check state.
    model->setData(model->index(model->rowOf(second), OrderListModel::Ticked), Qt::Checked, Qt::CheckStateRole);
    ASSERT_TRUE(module.screen()->selectDocument(second));
    // Changes made behind the list's back: a new invoice number on one document and a whole new
    // invoice.
    db().exec(QStringLiteral("UPDATE mainordre SET faknr = '6000' WHERE ID = ?"), {second});
    addHead("1004", "Aage", "3", QDateTime::currentDateTime(), "5004");

    module.reloadList();

    EXPECT_EQ(state.orderListKind, OrderListKind::FullInvoices);
    EXPECT_EQ(model->rowCount(), 3);
    // Ticks and the current row are kept by document id, so they survive the new row and the
    // changed data.
    EXPECT_EQ(module.tickedDocumentIds(), (QList<qint64>{second}));
    EXPECT_EQ(module.selectedDocumentId(), second);
    EXPECT_EQ(model->rowAt(model->rowOf(second)).invoiceNumber, QStringLiteral("6000"));
}

// The credit-note list and the full invoice list as pictures for review
// (scripts/screens).
class InvoiceListScreenshots : public InvoiceListScreenTest {
};

TEST_F(InvoiceListScreenshots, CreditNoteAndInvoiceLists)
{
    // The picture folder must exist before anything is shot.
    ASSERT_TRUE(QDir().mkpath(pictures.folder()));
    // A web credit note and an entered credit note, so the pictures show more status texts.
    addHead("1004", "Dorte Web", "8", QDateTime::currentDateTime(), "5004", "71", "1");
    addHead("1005", "Erik", "6", QDateTime::currentDateTime());
    // The main window's size when the settings file names none.
    window.resize(WindowPlacement{}.width, WindowPlacement{}.height);
    window.show();
    // Each command opens its list, which is then shot under the given file name.
    for (const auto& [command, name] : {std::pair{Command::CreditNoteList, "credit-note-list"},
                                        std::pair{Command::FullInvoiceList, "full-invoice-list"}}) {
        window.runCommand(command);
        pictures.shoot(module.screen(), QString::fromLatin1(name));
    }
}

} // namespace
