// The order and quote lists: the status texts, which documents each list
// holds, the "fak" box, and the list screen's keys and filter as the
// ribbon's commands show it.

#include "OrderTestSupport.h"
#include "WidgetTestSupport.h"

#include "orders/EarlierOrdersDialog.h"
#include "orders/OrderEditorModule.h"
#include "orders/OrderList.h"
#include "orders/OrderListModule.h"
#include "orders/OrderListScreen.h"
#include "orders/OrderScreen.h"
#include "shell/MainWindow.h"
#include "support/Fixtures.h"

#include <QApplication>
#include <QTreeWidget>
#include <QToolButton>
#include <QPushButton>
#include <QLineEdit>
#include <QKeyEvent>
#include <QTableView>
#include <QHeaderView>
#include <QStyle>
#include <QRegularExpression>
#include <QSqlQuery>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// ---------------------------------------------------------------------------
// Status texts

struct StatusCase {
    // Test name, shown as the parameter's name.
    const char* name;
    const char* status;
    // Web-order flag as stored. Only "1" adds the web prefix; "2" and "" are expected to give an
    // empty text.
    const char* weborder;
    // Credit-note number. A blank or empty one counts as none.
    const char* creditNumber;
    // Which list asks. Only the order list adds the credited suffix.
    ListFiller filler;
    // The expected text in UTF-8, because the Danish texts contain æ.
    const char* expected;
};

// Parameterised over StatusCase. The language texts are shared by every case.
class StatusText : public ::testing::TestWithParam<StatusCase> {
protected:
    // The language file is loaded once for the whole suite rather than once per case.
    static void SetUpTestSuite() { texts.load(sourceDir() + QStringLiteral("/data/Dansk.lng")); }
    static LanguageTexts texts;
};
LanguageTexts StatusText::texts;

TEST_P(StatusText, FollowsStatusWebOrderAndCreditNote)
{
    const StatusCase& c = GetParam();
    EXPECT_EQ(documentStatusText(texts, QString::fromLatin1(c.status), QString::fromLatin1(c.weborder),
                                 QString::fromLatin1(c.creditNumber), c.filler),
              QString::fromUtf8(c.expected));
}

// Short names that keep the case table readable.
constexpr ListFiller orderList = ListFiller::OrderList;
constexpr ListFiller general = ListFiller::General;

// Each case's name becomes the test's name. Status "3" with a credit number reads
// "Faktureret/Krediteret" only in the order list. Statuses 6 and 8 and unknown statuses give an
// empty text. A trailing blank still counts as status 3, but a leading blank or a leading zero
// does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatusText,
    ::testing::Values(
        StatusCase{"Order", "0", "0", "", orderList, ""},
        StatusCase{"WebOrder", "0", "1", "", orderList, "Web"},
        StatusCase{"Confirmed", "1", "0", "", orderList, "Bekræftet"},
        StatusCase{"WebConfirmed", "1", "1", "", orderList, "Web Bekræftet"},
        StatusCase{"Quote", "2", "0", "", general, "Tilbud"},
        StatusCase{"Invoiced", "3", "0", "", orderList, "Faktureret"},
        StatusCase{"CreditedInTheOrderList", "3", "0", "512", orderList, "Faktureret/Krediteret"},
        StatusCase{"CreditedByTheGeneralFiller", "3", "0", "512", general, "Faktureret"},
        StatusCase{"WebCreditedInTheOrderList", "3", "1", "512", orderList, "Web Faktureret/Krediteret"},
        StatusCase{"WebCreditedByTheGeneralFiller", "3", "1", "512", general, "Web Faktureret"},
        StatusCase{"BlankCreditNumber", "3", "0", "  ", orderList, "Faktureret"},
        StatusCase{"ConfirmedByMail", "4", "0", "", orderList, "Bekræftet pr. e-mail"},
        StatusCase{"WebQuoteSent", "5", "1", "", general, "Web Tilbud sendt"},
        StatusCase{"CreditNote", "6", "0", "", general, ""},
        StatusCase{"NumberedWebCreditNote", "8", "1", "", general, ""},
        StatusCase{"StatusNoNumber", "x", "0", "", orderList, ""},
        // Read as every statement compares it: "03" is no invoice.
        StatusCase{"InvoicedWithALeadingZero", "03", "0", "", orderList, ""},
        StatusCase{"InvoicedWithATrailingBlank", "3 ", "0", "", orderList, "Faktureret"},
        StatusCase{"InvoicedWithALeadingBlank", " 3", "0", "", orderList, ""},
        StatusCase{"OtherWebOrderFlag", "1", "2", "", orderList, ""},
        StatusCase{"NoWebOrderFlag", "1", "", "", orderList, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Orders not yet invoiced: status, invoice, department and total empty.
TEST(OrderListColumns, NamesAreShownWholeWhileEmptyColumnsNarrowToTheirHeading)
{
    // Four orders of one customer, counters 1 to 4. Status, invoice, department and total are left
    // empty.
    QList<OrderListRow> rows;
    const char* const names[] = {"Aarhus Festudlejning", "Mette Kristensen", "Vestergaard Catering",
                                 "Hansen Fest ApS"};
    int counter = 1;
    for (const char* name : names) {
        OrderListRow row;
        row.id = counter;
        row.customerNumber = QStringLiteral("20456789");
        row.counter = QString::number(counter);
        row.customer = row.customerNumber + QLatin1Char('-') + row.counter;
        row.name = QString::fromUtf8(name);
        row.occasion = QStringLiteral("Firmafest");
        // Three dates set at once. The return comes three days later.
        row.delivery = row.useFrom = row.made = QDate(2026, 6, 12);
        row.returnDate = QDate(2026, 6, 15);
        row.employee = QStringLiteral("KJ");
        rows << row;
        ++counter;
    }
    // The same rows are laid out at two screen sizes, and the checks must hold at both.
    for (const QSize size : {QSize(1024, 700), QSize(1280, 800)}) {
        OrderListScreen screen;
        screen.resize(size);
        screen.show();
        screen.showRows(OrderListKind::Orders, QStringLiteral("Ordre Liste"), rows, QString(), QString());
        QCoreApplication::processEvents();
        QTableView* view = screen.view();
        // Room the cell takes from each side of the text: the focus-frame margin plus one pixel,
        // counted twice.
        const int textMargin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
        // Width left for the text itself. Each name must fit in it whole, without eliding.
        const int nameRoom = view->columnWidth(OrderListModel::Name) - textMargin;
        for (const OrderListRow& row : rows)
            EXPECT_GE(nameRoom, view->fontMetrics().horizontalAdvance(row.name))
                << row.name.toStdString() << " at " << size.width() << " px";
        // The empty columns take no more than their heading on one line.
        const QFontMetrics heading = view->horizontalHeader()->fontMetrics();
        // Heading width allowance: the style's header margin on both sides plus 4 pixels.
        const int headingMargin = 2 * view->style()->pixelMetric(QStyle::PM_HeaderMargin) + 4;
        // Columns that are empty in every row may not be wider than their caption needs, or than
        // the header's minimum section size where that is larger.
        for (int column : {OrderListModel::Status, OrderListModel::InvoiceNumber, OrderListModel::InvoiceDate,
                           OrderListModel::Department, OrderListModel::Total}) {
            const QString caption = view->model()->headerData(column, Qt::Horizontal).toString();
            EXPECT_LE(view->columnWidth(column), std::max(heading.horizontalAdvance(caption) + headingMargin,
                                                    view->horizontalHeader()->minimumSectionSize()))
                << caption.toStdString() << " at " << size.width() << " px";
        }
    }
}


// A list narrower than the window leaves no room beside a cut name: what the
// other columns do not need goes to the name, in the order lists and the
// invoice lists alike.
TEST(OrderListColumns, RoomLeftOverGoesToALongName)
{
    // The first name is the longest and is meant to be too long to fit beside the other columns.
    const char* const names[] = {"Vestergaard Catering og Selskabslokaler ApS", "Mette Kristensen",
                                 "Aarhus Festudlejning og Teltservice"};
    QList<OrderListRow> rows;
    for (const char* name : names) {
        OrderListRow row;
        row.id = rows.size() + 1;
        row.customerNumber = QStringLiteral("20456789");
        row.counter = QString::number(row.id);
        row.customer = row.customerNumber + QLatin1Char('-') + row.counter;
        row.name = QString::fromUtf8(name);
        row.occasion = QStringLiteral("Firmafest");
        row.delivery = row.useFrom = row.made = row.invoiceDate = QDate(2026, 6, 12);
        row.returnDate = QDate(2026, 6, 15);
        row.status = QStringLiteral("Faktureret");
        row.invoiceNumber = QStringLiteral("5001");
        row.employee = QStringLiteral("KJ");
        row.department = QStringLiteral("Syd");
        row.total = QStringLiteral("12.345,00");
        rows << row;
    }
    // The same check for the order list and both invoice lists, whose visible columns differ.
    for (const OrderListKind kind : {OrderListKind::Orders, OrderListKind::Invoices, OrderListKind::FullInvoices}) {
        OrderListScreen screen;
        screen.resize(1280, 560);
        screen.show();
        screen.showRows(kind, QStringLiteral("Liste"), rows, QString(), QString());
        QCoreApplication::processEvents();
        QTableView* view = screen.view();
        // Sums the widths of the visible columns only.
        int used = 0;
        for (int column = 0; column < OrderListModel::ColumnCount; ++column)
            used += view->isColumnHidden(column) ? 0 : view->columnWidth(column);
        // Viewport width not covered by any column. Zero or less means the columns use the whole
        // width and no gap is left.
        const int free = view->viewport()->width() - used;
        const int textMargin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
        // As in the test above: the name column's width less the cell's margins on both sides.
        const int nameRoom = view->columnWidth(OrderListModel::Name) - textMargin;
        const int longest = view->fontMetrics().horizontalAdvance(rows.first().name);
        SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(kind) << ", " << free << " px free");
        EXPECT_LE(free, 0);
        EXPECT_GE(nameRoom, std::min(longest, nameRoom + free));
        // The longest name is whole where the list has the room for it.
        if (used - view->columnWidth(OrderListModel::Name) + longest + textMargin <= view->viewport()->width())
            EXPECT_GE(nameRoom, longest);
    }
}
// Totals are stored as Danish-formatted text. Sorting reads the amount, with a blank counted as 0,
// so the ascending order is −5, blank, 12.50, 999.99, 1234.
TEST(OrderListModelSort, TheTotalColumnSortsByTheAmountABlankOneAsNought)
{
    QList<OrderListRow> rows;
    for (const char* total : {"1.234,00", "", "999,99", "12,50", "-5,00"}) {
        OrderListRow row;
        row.id = rows.size() + 1;
        row.total = QString::fromLatin1(total);
        rows << row;
    }
    // No filter column and no filter text, so every row is shown.
    OrderListModel model;
    model.setRows(rows, QString(), QString());
    // Reads the totals in the model's current row order.
    const auto totals = [&model] {
        QStringList shown;
        for (int i = 0; i < model.rowCount(); ++i)
            shown << model.rowAt(i).total;
        return shown;
    };

    // Text sorting would put "1.234,00" before "12,50"; the expected order shows the amount is
    // read instead.
    model.sort(OrderListModel::Total, Qt::AscendingOrder);
    EXPECT_EQ(totals(), (QStringList{"-5,00", "", "12,50", "999,99", "1.234,00"}));
    model.sort(OrderListModel::Total, Qt::DescendingOrder);
    EXPECT_EQ(totals(), (QStringList{"1.234,00", "999,99", "12,50", "", "-5,00"}));
}

// ---------------------------------------------------------------------------
// What the lists hold

class OrderListTest : public DatabaseTest {
protected:
    // Pins "today" for the lists to 14-03-2024 and sets returdage to 5, so the date cut-offs below
    // are fixed numbers.
    OrderListTest()
    {
        texts.load(sourceDir() + QStringLiteral("/data/Dansk.lng"));
        lists.setToday([] { return QDate(2024, 3, 14); });
        db().exec(QStringLiteral("UPDATE setup SET returdage = 5"));
    }

    // Adds an order head for customer 20456789, delivered two days before the given return date.
    // The counter unr makes each customer key customer-counter unique.
    qint64 addHead(const QString& ordrenr, const QString& status, const QDateTime& returned,
                   const QString& name = QStringLiteral("Hansen"), int unr = 1)
    {
        return addOrderHead(db(), {.ordrenr = ordrenr, .custnr = "20456789", .name = name, .status = status,
                                   .delivery = returned.addDays(-2), .returned = returned, .unr = unr});
    }

    // The customer column for each row, custnr-unr, kept in list order.
    static QStringList numbersOf(const QList<OrderListRow>& rows)
    {
        QStringList numbers;
        for (const OrderListRow& row : rows)
            numbers << row.customer;
        return numbers;
    }

    LanguageTexts texts;
    ScriptedPrompter prompter;
    OrderLists lists{db(), prompter, texts};
};

TEST_F(OrderListTest, AnInvoicedOrderStaysUntilItsReturnIsReturnDaysBack)
{
    // Today 14-03-2024, returdage 5: returns on 09-03 are five days back.
    struct Case {
        int unr;
        const char* status;
        QDateTime returned;
        bool listed;
    };
    // With today on 14-03 and returdage 5, the first listed return date is 14 − (5 − 1) = 10-03. A
    // return on 09-03 is left out even at 18:30, so the cut-off goes by date, not time. Statuses
    // 0, 1 and 4 are listed however old their return. Statuses 2, 5, 6 and 8 are never listed,
    // even with a return still ahead.
    const Case cases[] = {
        {1, "3", QDateTime(QDate(2024, 3, 9), QTime(0, 0)), false},
        {2, "3", QDateTime(QDate(2024, 3, 9), QTime(18, 30)), false},
        {3, "3", QDateTime(QDate(2024, 3, 10), QTime(0, 0)), true},
        {4, "3", QDateTime(QDate(2024, 2, 1), QTime(0, 0)), false},
        {5, "0", QDateTime(QDate(2023, 1, 1), QTime(0, 0)), true},
        {6, "1", QDateTime(QDate(2023, 1, 1), QTime(0, 0)), true},
        {7, "4", QDateTime(QDate(2023, 1, 1), QTime(0, 0)), true},
        {8, "2", QDateTime(QDate(2024, 4, 1), QTime(0, 0)), false},
        {9, "5", QDateTime(QDate(2024, 4, 1), QTime(0, 0)), false},
        {10, "6", QDateTime(QDate(2024, 4, 1), QTime(0, 0)), false},
        {11, "8", QDateTime(QDate(2024, 4, 1), QTime(0, 0)), false},
    };
    // The cases are added in counter order, so the expected list is already sorted. Every listed
    // case shares a name and a customer, which leaves the counter to decide the order.
    QStringList expected;
    for (const Case& c : cases) {
        addHead(QString::number(1000 + c.unr), QString::fromLatin1(c.status), c.returned, QStringLiteral("Hansen"),
                c.unr);
        if (c.listed)
            expected << QStringLiteral("20456789-%1").arg(c.unr);
    }

    EXPECT_EQ(numbersOf(lists.orderList()), expected);
}

// Order list (statuses 0, 1 and 4): by name, then customer, then counter, giving Ane 10-1, Bo
// 20-1, Bo 20-2. Quote list (statuses 2 and 5): by customer and counter only, so 10-3 comes before
// 30-1 whatever the names.
TEST_F(OrderListTest, TheOrderListGoesByNameCustomerAndCounterTheQuoteListByCustomerAndCounter)
{
    const QDateTime returned(QDate(2024, 4, 1), QTime(0, 0));
    addOrderHead(db(), {.ordrenr = "1", .custnr = "30", .name = "Bo", .status = "2", .returned = returned, .unr = 2});
    addOrderHead(db(), {.ordrenr = "2", .custnr = "10", .name = "Ane", .status = "0", .returned = returned, .unr = 1});
    addOrderHead(db(), {.ordrenr = "3", .custnr = "20", .name = "Bo", .status = "0", .returned = returned, .unr = 2});
    addOrderHead(db(), {.ordrenr = "4", .custnr = "20", .name = "Bo", .status = "1", .returned = returned, .unr = 1});
    addOrderHead(db(), {.ordrenr = "5", .custnr = "10", .name = "Ane", .status = "5", .returned = returned, .unr = 3});
    addOrderHead(db(), {.ordrenr = "6", .custnr = "30", .name = "Bo", .status = "2", .returned = returned, .unr = 1});

    EXPECT_EQ(numbersOf(lists.orderList()), (QStringList{"10-1", "20-1", "20-2"}));
    EXPECT_EQ(numbersOf(lists.quoteList()), (QStringList{"10-3", "30-1", "30-2"}));
}

// A save puts its row in the list by comparing rows in the program where it
// can: every pair ordered as the server's collation orders it, and only
// texts the program cannot weigh asked of the server.
TEST_F(OrderListTest, RowsAreComparedAsTheServerComparesThem)
{
    struct Key {
        const char* name;
        const char* customer;
        const char* counter;
    };
    // Keys that differ only by case, trailing blanks, accents, æ/ä, ø/ö, å/aa, y/ü, v/w,
    // ligatures, punctuation, a tab, an empty value, and a counter with leading zeros, letters or
    // nothing. A customer number with a trailing blank or a letter is also included.
    const Key keys[] = {
        {"Hansen", "10", "1"},   {"hansen", "10", "2"},    {"Hansen ", "10", ""},  {"HANSÉN", "9", "10"},
        {"Hansen  A", "10", "1"}, {"Hansen\tA", "10", "1"}, {"Åge", "1", "1"},      {"Aage", "1", "1"},
        {"Æble", "1", "1"},      {"Äble", "1", "2"},       {"Øster", "1", "1"},    {"Öster", "1", "1"},
        {"Zebra", "1", "1"},     {"Yngve", "1", "1"},      {"Üngve", "1", "1"},    {"Vagn", "1", "1"},
        {"Wagn", "1", "1"},      {"Hansen & Søn", "2", "1"}, {"Hansen-Søn", "2", "1"}, {"Hansen Søn", "2", "1"},
        {"Œuvre", "3", "1"},     {"Ouvre", "3", "1"},      {"Straße", "3", "1"},   {"Strasse", "3", "1"},
        {"2 Brødre", "4", "1"},  {"", "", ""},             {"", "4", "1"},         {"Ib", "4", "007"},
        {"Ib", "4", "7"},        {"Ib", "4", "x"},         {"Ib", "4 ", "7"},      {"Ib", "4a", "7"},
    };
    const auto row = [](const Key& key) {
        OrderListRow r;
        r.name = QString::fromUtf8(key.name);
        r.customerNumber = QString::fromUtf8(key.customer);
        r.counter = QString::fromUtf8(key.counter);
        return r;
    };
    // text turns NULL into an empty string. number casts the counter to a signed integer; NULLIF
    // makes an empty counter NULL, so COALESCE puts the large negative constant in its place,
    // ahead of any counter the cast gives.
    const QString text = QStringLiteral("COALESCE(?, '')");
    const QString number = QStringLiteral("COALESCE(CAST(NULLIF(?, '') AS SIGNED), -9223372036854775807)");
    // Row comparisons under the server's collation. The order list compares (name, customer,
    // counter); the quote list compares (customer, counter). The result is 1 when the first row
    // sorts before the second.
    const QString orders = QStringLiteral("SELECT (%1, %1, %2) < (%1, %1, %2)").arg(text, number);
    const QString quotes = QStringLiteral("SELECT (%1, %2) < (%1, %2)").arg(text, number);
    // The session's Questions status counts the statements this connection has sent. The SHOW that
    // reads it counts as one of them, hence the −1 below.
    const auto questions = [&] {
        QSqlQuery query = db().exec(QStringLiteral("SHOW SESSION STATUS LIKE 'Questions'"));
        return query.next() ? query.value(1).toLongLong() : -1;
    };
    // Every ordered pair, including each key against itself, where "before" must be false.
    for (const Key& a : keys) {
        for (const Key& b : keys) {
            const OrderListRow ra = row(a);
            const OrderListRow rb = row(b);
            SCOPED_TRACE(QStringLiteral("%1|%2|%3 against %4|%5|%6")
                             .arg(ra.name, ra.customerNumber, ra.counter, rb.name, rb.customerNumber, rb.counter)
                             .toStdString());
            // The server's answer, which the program's own comparison must match for every pair.
            const bool server =
                db().scalar(orders, {ra.name, ra.customerNumber, ra.counter, rb.name, rb.customerNumber, rb.counter})
                    .toInt()
                == 1;
            const qint64 before = questions();
            EXPECT_EQ(lists.listsBefore(OrderListKind::Orders, ra, rb), server);
            const qint64 asked = questions() - before - 1;
            // Letters, digits and spaces, and whole-number counters: no
            // question to the server.
            const auto plain = [](const OrderListRow& r) {
                // Characters the program hands to the server to weigh. Counters that are empty or
                // all digits count as whole numbers.
                static const QRegularExpression other(QStringLiteral("[&\\-\tŒß]"));
                static const QRegularExpression counter(QStringLiteral("^[0-9]*$"));
                return !r.name.contains(other) && !r.customerNumber.contains(other)
                    && counter.match(r.counter).hasMatch();
            };
            // Only pairs of plain rows must be compared without a statement; other pairs may cost
            // one.
            if (plain(ra) && plain(rb))
                EXPECT_EQ(asked, 0);
            // The quote list's order, checked against the server the same way.
            EXPECT_EQ(lists.listsBefore(OrderListKind::Quotes, ra, rb),
                      db().scalar(quotes, {ra.customerNumber, ra.counter, rb.customerNumber, rb.counter}).toInt()
                          == 1);
        }
    }
}

TEST_F(OrderListTest, ARowShowsTheDocument)
{
    // An invoiced web order with credit number 12 and a return on 22-03, so it is still listed on
    // 14-03.
    const qint64 id = addOrderHead(db(), {.ordrenr = "1042", .custnr = "20456789", .name = "Hansen Fest",
                                          .status = "3", .delivery = QDateTime(QDate(2024, 3, 20), QTime(8, 0)),
                                          .returned = QDateTime(QDate(2024, 3, 22), QTime(0, 0)),
                                          .useFrom = QDateTime(QDate(2024, 3, 21), QTime(0, 0)),
                                          .made = QDateTime(QDate(2024, 3, 1), QTime(10, 0)), .unr = 7,
                                          .faknr = "5003", .fakdate = QDate(2024, 3, 23), .kreditnr = "12",
                                          .total = 12345.5, .weborder = "1"});
    // Sets ikpak on and pak off, so notPacked is true and packed is false; fak = '1' makes
    // invoiceReady true.
    db().exec(QStringLiteral("UPDATE mainordre SET anledning = 'Bryllup', medarb = 'KJ', afdeling = 'Odense', "
                             "retur = 2, ikpak = '1', pak = '0', fak = '1' WHERE ID = ?"),
              {id});

    const QList<OrderListRow> rows = lists.orderList();

    ASSERT_EQ(rows.size(), 1);
    const OrderListRow& row = rows.first();
    EXPECT_EQ(row.id, id);
    EXPECT_EQ(row.customer, "20456789-7");
    EXPECT_EQ(row.name, "Hansen Fest");
    EXPECT_EQ(row.occasion, "Bryllup");
    EXPECT_EQ(row.delivery, QDate(2024, 3, 20));
    EXPECT_EQ(row.useFrom, QDate(2024, 3, 21));
    EXPECT_EQ(row.returnDate, QDate(2024, 3, 22));
    EXPECT_EQ(row.made, QDate(2024, 3, 1));
    EXPECT_EQ(row.employee, "KJ");
    // Status 3 with a credit number and web flag "1", shown by the order-list filler.
    EXPECT_EQ(row.status, QString::fromUtf8("Web Faktureret/Krediteret"));
    EXPECT_EQ(row.invoiceNumber, "5003");
    EXPECT_EQ(row.invoiceDate, QDate(2024, 3, 23));
    EXPECT_EQ(row.department, "Odense");
    // 12345.5 is shown with a dot between thousands and a decimal comma.
    EXPECT_EQ(row.total, "12.345,50");
    EXPECT_EQ(row.returned, "2");
    EXPECT_TRUE(row.notPacked);
    EXPECT_FALSE(row.packed);
    EXPECT_TRUE(row.invoiceReady);
    EXPECT_FALSE(row.ticked);
}

// A status-0 order is listed even with no return date; its dates come out invalid rather than some
// default.
TEST_F(OrderListTest, ADocumentWithoutDatesShowsNoDates)
{
    addOrderHead(db(), {.ordrenr = "1", .custnr = "10", .name = "Ane", .status = "0"});

    const QList<OrderListRow> rows = lists.orderList();

    ASSERT_EQ(rows.size(), 1);
    EXPECT_FALSE(rows.first().delivery.isValid());
    EXPECT_FALSE(rows.first().returnDate.isValid());
    EXPECT_TRUE(rows.first().invoiceNumber.isEmpty());
}

// The whole list is read as the server sends it, the saved row's refresh by
// the usual road: both make the same row of the same document.
TEST_F(OrderListTest, TheWholeListAndOneRowReadAgainShowADocumentAlike)
{
    // Edge cases the two reading paths must agree on: 150 Æ in a name and 250 ø in an occasion; a
    // customer number with a leading blank; an invoice number with blanks; totals of −0.005, 0.1
    // and NULL; web flag "2"; an empty customer and name; a NULL counter; pak ' ' and fak NULL.
    const QDateTime returned(QDate(2024, 3, 20), QTime(0, 0));
    addOrderHead(db(), {.ordrenr = "1", .custnr = "10", .name = "Ane", .status = "0"});
    addOrderHead(db(), {.ordrenr = "2", .custnr = "11", .name = QString(150, QChar(0x00C6)), .status = "1",
                        .delivery = returned.addDays(-2), .returned = returned, .unr = 12, .total = 1234567.125,
                        .weborder = "1"});
    addOrderHead(db(), {.ordrenr = "3", .custnr = " 12", .name = "Østergård", .status = "3",
                        .delivery = returned.addDays(-1), .returned = returned, .faknr = " 77 ",
                        .fakdate = QDate(2024, 3, 21), .kreditnr = "5", .total = -0.005});
    addOrderHead(db(), {.ordrenr = "4", .custnr = "13", .name = "Bo", .status = "4", .weborder = "2"});
    addOrderHead(db(), {.ordrenr = "5", .custnr = "", .name = "", .status = "1", .total = 0.1});
    db().exec(QStringLiteral("UPDATE mainordre SET anledning = ?, medarb = 'KJ', afdeling = 'Å', retur = 3, "
                             "ikpak = '1', pak = ' ', fak = NULL WHERE ordrenr = '2'"),
              {QString(250, QChar(0x00F8))});
    // Order 5 loses its total and counter after insertion, so both are NULL when the list reads
    // it.
    db().exec(QStringLiteral("UPDATE mainordre SET total = NULL, unr = NULL, ikpak = '0', "
                             "fak = '1' WHERE ordrenr = '5'"));

    const QList<OrderListRow> rows = lists.orderList();

    // All five are listed: statuses 0, 1 and 4, and the invoiced one whose return on 20-03 is
    // within returdage of 14-03.
    ASSERT_EQ(rows.size(), 5);
    for (const OrderListRow& row : rows) {
        // listedRow reads by document number, so the number is looked up from the row's id.
        const QString number =
            db().scalar(QStringLiteral("SELECT ordrenr FROM mainordre WHERE ID = ?"), {row.id}).toString();
        SCOPED_TRACE(number.toStdString());
        // Reads one row again as the list would show it. Every field but ticked must equal the row
        // from the full read.
        const std::optional<OrderListRow> again = lists.listedRow(OrderListKind::Orders, number);
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(row.id, again->id);
        EXPECT_EQ(row.customerNumber, again->customerNumber);
        EXPECT_EQ(row.counter, again->counter);
        EXPECT_EQ(row.customer, again->customer);
        EXPECT_EQ(row.name, again->name);
        EXPECT_EQ(row.occasion, again->occasion);
        EXPECT_EQ(row.delivery, again->delivery);
        EXPECT_EQ(row.useFrom, again->useFrom);
        EXPECT_EQ(row.returnDate, again->returnDate);
        EXPECT_EQ(row.made, again->made);
        EXPECT_EQ(row.employee, again->employee);
        EXPECT_EQ(row.status, again->status);
        EXPECT_EQ(row.invoiceNumber, again->invoiceNumber);
        EXPECT_EQ(row.invoiceDate, again->invoiceDate);
        EXPECT_EQ(row.department, again->department);
        EXPECT_EQ(row.total, again->total);
        EXPECT_EQ(row.returned, again->returned);
        EXPECT_EQ(row.notPacked, again->notPacked);
        EXPECT_EQ(row.packed, again->packed);
        EXPECT_EQ(row.invoiceReady, again->invoiceReady);
    }
    const auto second = std::find_if(rows.begin(), rows.end(), [](const OrderListRow& row) {
        return row.customerNumber == QLatin1String("11");
    });
    ASSERT_NE(second, rows.end());
    EXPECT_EQ(second->name, QString(150, QChar(0x00C6)));
    EXPECT_EQ(second->occasion, QString(250, QChar(0x00F8)));
    EXPECT_EQ(second->status, QString::fromUtf8("Web Bekræftet"));
    // 1234567.125 shown rounded to two decimals with Danish grouping: "1.234.567,13".
    EXPECT_EQ(second->total, "1.234.567,13");
    EXPECT_EQ(second->returned, "3");
    // ikpak '1' sets notPacked; fak NULL leaves invoiceReady unset.
    EXPECT_TRUE(second->notPacked);
    EXPECT_FALSE(second->invoiceReady);
}

TEST_F(OrderListTest, TheListIsReadOnAConnectionLostSinceTheLastStatement)
{
    addHead(QStringLiteral("1"), QStringLiteral("0"), QDateTime(QDate(2024, 3, 20), QTime(0, 0)));
    // The id of the connection the lists read on. A second connection from testDb_ kills it, so
    // the next statement meets a connection that is gone.
    const qint64 id = db().scalar(QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
    testDb_.connect()->exec(QStringLiteral("KILL CONNECTION %1").arg(id));

    // Both lists still read after the kill; the quote list is empty because the only document has
    // status 0.
    EXPECT_EQ(numbersOf(lists.orderList()), QStringList{"20456789-1"});
    EXPECT_EQ(numbersOf(lists.quoteList()), QStringList());
}

TEST_F(OrderListTest, TheFakBoxAsksWhetherTheOrderIsHomeAndCountedAndWritesOnlyItsRow)
{
    const QDateTime returned(QDate(2024, 4, 1), QTime(0, 0));
    // Three open orders. The third has pak and fak set to '7' so it is clear whether its row is
    // written.
    const qint64 yes = addHead("1", "0", returned);
    const qint64 no = addHead("2", "0", returned);
    const qint64 other = addHead("3", "0", returned);
    db().exec(QStringLiteral("UPDATE mainordre SET pak = '7', fak = '7' WHERE ID = ?"), {other});
    // Answers to the coming questions, used in order: yes for the first, no for the second.
    prompter.answer({true, false});

    lists.invoiceReadyChanged(yes);
    lists.invoiceReadyChanged(no);

    // One question per change, each with the caption "Faktura".
    ASSERT_EQ(prompter.count(ScriptedPrompter::Kind::Question), 2);
    EXPECT_EQ(prompter.shown().first().caption, "Faktura");
    EXPECT_EQ(prompter.shown().first().text, "Er Ordren kommet hjem og talt op?");
    // pak and fak joined, so "01" means pak '0' and fak '1'.
    auto flags = [&](qint64 id) {
        QSqlQuery q = db().exec(QStringLiteral("SELECT pak, fak FROM mainordre WHERE ID = ?"), {id});
        q.next();
        return q.value(0).toString() + q.value(1).toString();
    };
    // Yes writes pak '0' and fak '1'; no writes pak '1' and fak '0'; the third row keeps "77".
    EXPECT_EQ(flags(yes), "01");
    EXPECT_EQ(flags(no), "10");
    EXPECT_EQ(flags(other), "77");
}

// ---------------------------------------------------------------------------
// The list screen as the ribbon shows it

class OrderListScreenTest : public OrderListTest {
protected:
    // Runs after the members below are built. It adds orders 1001 and 1002 and quote 1003, with
    // returns 30 days after the real today, so they pass the fixed 14-03-2024 cut-off. Only order
    // 1002 gets a line.
    OrderListScreenTest()
    {
        state.workstationId = QStringLiteral("1A2B3C4D192.168.1.20");
        state.startUpDone = true;
        const QDateTime returned(QDate::currentDate().addDays(30), QTime(0, 0));
        hansen = addOrderHead(db(), {.ordrenr = "1001", .custnr = "20", .name = "Hansen", .status = "0",
                                     .delivery = returned.addDays(-2), .returned = returned});
        jensen = addOrderHead(db(), {.ordrenr = "1002", .custnr = "30", .name = "Jensen", .status = "0",
                                     .delivery = returned.addDays(-2), .returned = returned});
        hansenQuote = addOrderHead(db(), {.ordrenr = "1003", .custnr = "20", .name = "Hansen", .status = "2",
                                          .delivery = returned.addDays(-2), .returned = returned});
        addOrderLine(db(), {.ordrenr = "1002", .vnr = "10-1", .antal = "2"});
    }

    // Names of the rows the filter lets through, in display order.
    QStringList shownNames()
    {
        QStringList names;
        OrderListModel* model = module.screen()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            names << model->rowAt(row).name;
        return names;
    }

    // Sends the key straight to the list's view, so it does not depend on which widget has focus.
    void press(int key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(module.screen()->view(), &event);
    }

    AppState state;
    qint64 hansen = 0;
    qint64 jensen = 0;
    qint64 hansenQuote = 0;
    // Declared in this order because each module takes the ones before it: the editor takes the
    // window, and the list module takes the editor.
    MainWindow window{state, prompter};
    OrderEditorModule orders{db(), state, prompter, texts, window, window.commands()};
    OrderListModule module{db(), state, prompter, texts, window, window.commands(), orders};
};

TEST_F(OrderListScreenTest, TheRibbonShowsTheOrderListAndTheQuoteList)
{
    // A quote edit mode is set first, so the check after the quote-list command shows that the
    // command resets it to None.
    state.orderEditMode = OrderEditMode::EditQuote;

    window.runCommand(Command::OrderList);
    EXPECT_EQ(window.visibleScreen(), Screen::OrderList);
    EXPECT_EQ(state.orderListKind, OrderListKind::Orders);
    EXPECT_EQ(shownNames(), (QStringList{"Hansen", "Jensen"}));
    EXPECT_TRUE(module.screen()->caption().contains("Ordreliste"));
    // After the list is built, the first row (order 1001) is selected.
    EXPECT_EQ(module.selectedDocumentId(), hansen);
    // The fak box column shows in the order list and is hidden in the quote list.
    EXPECT_FALSE(module.screen()->view()->isColumnHidden(OrderListModel::InvoiceReady));

    window.runCommand(Command::QuoteList);
    EXPECT_EQ(state.orderListKind, OrderListKind::Quotes);
    EXPECT_EQ(state.orderEditMode, OrderEditMode::None);
    EXPECT_EQ(shownNames(), (QStringList{"Hansen"}));
    EXPECT_TRUE(module.screen()->caption().contains("Tilbudsliste"));
    EXPECT_TRUE(module.screen()->view()->isColumnHidden(OrderListModel::InvoiceReady));
}

TEST_F(OrderListScreenTest, ANewQuoteMakesTheListTheQuoteList)
{
    window.runCommand(Command::OrderList);

    // The new-quote command switches the list kind to quotes, so only quote 1003 is shown.
    window.runCommand(Command::NewQuote);

    EXPECT_EQ(state.orderListKind, OrderListKind::Quotes);
    EXPECT_EQ(shownNames(), (QStringList{"Hansen"}));
}

TEST_F(OrderListScreenTest, TheCustomerFilterSurvivesRebuildsUntilEsc)
{
    // A name filter matching only order 1002's name. Rebuilding the list keeps it.
    state.listFilterColumn = QStringLiteral("navn");
    state.listFilterText = QStringLiteral("jen");

    window.runCommand(Command::OrderList);
    EXPECT_EQ(shownNames(), (QStringList{"Jensen"}));
    window.runCommand(Command::OrderList);
    EXPECT_EQ(shownNames(), (QStringList{"Jensen"}));

    // Esc clears both filter fields in the state as well as the view, so the next build shows
    // every order.
    press(Qt::Key_Escape);
    EXPECT_EQ(shownNames(), (QStringList{"Hansen", "Jensen"}));
    EXPECT_TRUE(state.listFilterColumn.isEmpty());
    EXPECT_TRUE(state.listFilterText.isEmpty());
    window.runCommand(Command::OrderList);
    EXPECT_EQ(shownNames(), (QStringList{"Hansen", "Jensen"}));
}

TEST_F(OrderListScreenTest, ANewDocumentSwitchesTheFilterOffButKeepsItForTheNextList)
{
    // A customer-number filter matching only customer 30.
    state.listFilterColumn = QStringLiteral("custnr");
    state.listFilterText = QStringLiteral("3");
    window.runCommand(Command::OrderList);
    EXPECT_EQ(shownNames(), (QStringList{"Jensen"}));

    window.runCommand(Command::NewOrder);
    // A new document shows the list unfiltered but leaves the filter in the state, so the next
    // order list is filtered again.
    EXPECT_EQ(shownNames(), (QStringList{"Hansen", "Jensen"}));

    window.runCommand(Command::OrderList);
    EXPECT_EQ(shownNames(), (QStringList{"Jensen"}));
}

TEST_F(OrderListScreenTest, DeleteArchivesTheSelectedRowsDocumentAndRebuildsTheList)
{
    window.runCommand(Command::OrderList);
    // Selects order 1002, the one with a line, and answers yes to the delete question.
    ASSERT_TRUE(module.screen()->selectDocument(jensen));
    prompter.answer({true});

    press(Qt::Key_Delete);

    EXPECT_EQ(prompter.shown().first().caption, "Slet ordre");
    EXPECT_EQ(shownNames(), (QStringList{"Hansen"}));
    // The head is moved to akivmain, and its only line is gone from ordre.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT ordrenr FROM akivmain")).toString(), "1002");
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM ordre")).toInt(), 0);
    EXPECT_EQ(window.visibleScreen(), Screen::OrderList);
}

TEST_F(OrderListScreenTest, DeleteCancelledChangesNothingButRebuildsTheList)
{
    window.runCommand(Command::OrderList);
    // Meanwhile another workstation saved an order.
    addOrderHead(db(), {.ordrenr = "1004", .custnr = "40", .name = "Olsen", .status = "1"});
    prompter.answer({false});

    press(Qt::Key_Delete);

    EXPECT_EQ(shownNames(), (QStringList{"Hansen", "Jensen", "Olsen"}));
    // Nothing is deleted or archived: the three fixture documents and the added one remain.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM mainordre")).toInt(), 4);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM akivmain")).toInt(), 0);
}

TEST_F(OrderListScreenTest, DeleteInTheQuoteListAsksForTheQuote)
{
    window.runCommand(Command::QuoteList);
    prompter.answer({true});

    press(Qt::Key_Delete);

    // The quote list asks with its own caption. Its only quote is removed, and the list kind stays
    // quotes.
    EXPECT_EQ(prompter.shown().first().caption, "Slet tilbud");
    EXPECT_TRUE(shownNames().isEmpty());
    EXPECT_EQ(state.orderListKind, OrderListKind::Quotes);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM mainordre WHERE ID = ?"), {hansenQuote}).toInt(), 0);
}

TEST_F(OrderListScreenTest, DeleteOnAnEmptyListAsksNothing)
{
    // With no documents, the delete key is expected to ask nothing.
    db().exec(QStringLiteral("DELETE FROM mainordre"));
    window.runCommand(Command::OrderList);

    press(Qt::Key_Delete);

    EXPECT_TRUE(prompter.shown().isEmpty());
}

TEST_F(OrderListScreenTest, TheFakBoxWritesTheRowAndShowsTheListAgain)
{
    window.runCommand(Command::OrderList);
    OrderListModel* model = module.screen()->model();
    const int row = model->rowOf(jensen);
    // The yes answer to the fak question.
    prompter.answer({true});

    // Ticks the box through the model, as a click would.
    model->setData(model->index(row, OrderListModel::InvoiceReady), Qt::Checked, Qt::CheckStateRole);
    QApplication::processEvents();

    EXPECT_EQ(db().scalar(QStringLiteral("SELECT fak FROM mainordre WHERE ID = ?"), {jensen}).toString(), "1");
    // The row is looked up again by id because showing the list again may place it elsewhere.
    EXPECT_EQ(model->data(model->index(model->rowOf(jensen), OrderListModel::InvoiceReady), Qt::CheckStateRole),
              Qt::Checked);
}

TEST_F(OrderListScreenTest, ADoubleClickOpensTheRowsDocument)
{
    qint64 opened = 0;
    // Records the id instead of opening the document. Column 2 is just some cell of order 1002's
    // row.
    module.setOpenHandler([&](qint64 id) { opened = id; });
    window.runCommand(Command::OrderList);
    QTableView* view = module.screen()->view();
    const QModelIndex index = module.screen()->model()->index(module.screen()->model()->rowOf(jensen), 2);

    Q_EMIT view->doubleClicked(index);

    EXPECT_EQ(opened, jensen);
}

TEST_F(OrderListScreenTest, TheOrderScreenIsBuiltWhenAnOrderIsFirstOpenedAndShowsIt)
{
    // Nothing has needed the order screen yet.
    EXPECT_TRUE(window.screens()->isPlaceholder(Screen::OrderEditor));
    // Counts item-info clicks. The handler is given before the order screen exists.
    int itemInfoShown = 0;
    orders.setItemInfoHandler([&] { ++itemInfoShown; });

    window.runCommand(Command::OrderList);
    OrderListModel* model = module.screen()->model();
    // The first double click builds the order screen and loads order 1002, with customer 30 and
    // its one line.
    Q_EMIT module.screen()->view()->doubleClicked(model->index(model->rowOf(jensen), 2));

    EXPECT_EQ(window.visibleScreen(), Screen::OrderEditor);
    OrderScreen* screen = orders.screen();
    EXPECT_EQ(window.screenWidget(Screen::OrderEditor), screen);
    EXPECT_EQ(byName<QLineEdit>(screen, QStringLiteral("Kunde Nr."))->text(), "30");
    EXPECT_EQ(screen->lineList()->topLevelItemCount(), 1);
    EXPECT_EQ(screen->lineList()->topLevelItem(0)->text(1), "10-1");

    // The handlers given before the screen was built are its buttons'.
    byName<QPushButton>(screen, QStringLiteral("Vare Info"))->click();
    EXPECT_EQ(itemInfoShown, 1);
    byName<QToolButton>(screen, QStringLiteral("se gamle ordre"))->click();
    EXPECT_TRUE(module.earlierOrdersDialog()->isVisible());
    module.earlierOrdersDialog()->close();
}

TEST_F(OrderListScreenTest, ADoubleClickEditsTheDocumentAndKopiOrdreCopiesIt)
{
    window.runCommand(Command::OrderList);
    OrderListModel* model = module.screen()->model();
    QTableView* view = module.screen()->view();

    // A double click opens order 1002 for editing and records its number as the document on
    // screen.
    Q_EMIT view->doubleClicked(model->index(model->rowOf(jensen), 2));
    EXPECT_EQ(window.visibleScreen(), Screen::OrderEditor);
    EXPECT_EQ(state.orderEditMode, OrderEditMode::EditOrder);
    EXPECT_EQ(state.documentNumberOnScreen, "1002");
    EXPECT_EQ(orders.entry().head.customer.number, "30");
    EXPECT_EQ(orders.editor().workLines().size(), 1);

    window.runCommand(Command::OrderList);
    // Sets order 1001's row as current; the copy command copies that row's document.
    view->setCurrentIndex(model->index(model->rowOf(hansen), 2));
    window.runCommand(Command::CopyOrder);
    EXPECT_EQ(window.visibleScreen(), Screen::OrderEditor);
    EXPECT_EQ(state.orderEditMode, OrderEditMode::CopyOrder);
    EXPECT_EQ(orders.entry().head.customer.number, "20");
}

TEST_F(OrderListScreenTest, AfterASaveTheListOnScreenReturnsWithItsFilter)
{
    state.listFilterColumn = QStringLiteral("navn");
    state.listFilterText = QStringLiteral("han");
    // The follow-up after a save, reached through its interface.
    OrderSaveFollowUp& followUp = module;

    // All panels are hidden first, so the checks show that the follow-up itself brings the list
    // up.
    window.hideAllPanels();
    // true asks for the quote list. With the name filter "han", only quote 1003 remains and is
    // selected.
    followUp.showOrderList(true);
    EXPECT_EQ(window.visibleScreen(), Screen::OrderList);
    EXPECT_EQ(state.orderListKind, OrderListKind::Quotes);
    EXPECT_EQ(module.selectedDocumentId(), hansenQuote);

    window.hideAllPanels();
    followUp.showOrderList(false);
    EXPECT_EQ(state.orderListKind, OrderListKind::Orders);
    EXPECT_EQ(shownNames(), (QStringList{"Hansen"}));
}

// After a save the list that was on screen reads only the saved document's
// row again and puts it where a fill would: a new order, an edited one that
// moves, one that leaves the list, in the order and the quote list and
// through the customer filter. Another workstation's order added meanwhile
// waits for the next fill.
TEST_F(OrderListScreenTest, AfterASaveOnlyTheSavedRowIsReadAgainAndPutInItsPlace)
{
    // Adds an order with status 1, an order with status 4 and counter 3, and a quote, so the steps
    // have rows to move among.
    OrderSaveFollowUp& followUp = module;
    const QDateTime returned(QDate::currentDate().addDays(30), QTime(0, 0));
    addOrderHead(db(), {.ordrenr = "1004", .custnr = "40", .name = "Olsen", .status = "1",
                        .delivery = returned.addDays(-2), .returned = returned});
    addOrderHead(db(), {.ordrenr = "1005", .custnr = "10", .name = "Hansen", .status = "4",
                        .delivery = returned.addDays(-2), .returned = returned, .unr = 3});
    addOrderHead(db(), {.ordrenr = "1006", .custnr = "50", .name = "Åge", .status = "2",
                        .delivery = returned.addDays(-2), .returned = returned});

    // true gives the rows the filter shows; false gives every row the model holds.
    const auto ids = [&](bool shownOnly) {
        QList<qint64> list;
        OrderListModel* model = module.screen()->model();
        if (shownOnly) {
            for (int row = 0; row < model->rowCount(); ++row)
                list << model->rowAt(row).id;
        } else {
            for (const OrderListRow& row : model->allRows())
                list << row.id;
        }
        return list;
    };
    // A fresh fill from the database, which the list after the follow-up is compared with.
    const auto filled = [&](bool quotes) {
        QList<qint64> list;
        for (const OrderListRow& row : quotes ? module.lists().quoteList() : module.lists().orderList())
            list << row.id;
        return list;
    };

    struct Step {
        const char* name;
        bool quotes;
        const char* number;
        const char* change; // run before the save's follow-up
        const char* filter; // "navn" filter text, empty for none
        bool filled = false; // the list is filled again: the saved row left it
    };
    // Each step shows its list, changes or adds the saved document, then runs the follow-up. Only
    // in the step where an order becomes a quote does the saved row leave the order list, so the
    // list is filled again.
    const Step steps[] = {
        {"new order in the middle", false, "1007",
         "INSERT INTO mainordre (ordrenr, custnr, unr, navn, status, ReturnDate) "
         "VALUES ('1007', '25', 1, 'Ib', '0', NOW() + INTERVAL 30 DAY)", ""},
        {"edited order moves to the front", false, "1002", "UPDATE mainordre SET navn = 'Andersen' WHERE ordrenr = '1002'",
         ""},
        {"same name, counter decides", false, "1001", "UPDATE mainordre SET unr = 9, custnr = '10' WHERE ordrenr = '1001'",
         ""},
        {"through the filter", false, "1008",
         "INSERT INTO mainordre (ordrenr, custnr, unr, navn, status, ReturnDate) "
         "VALUES ('1008', '26', 1, 'Hanne', '0', NOW() + INTERVAL 30 DAY)", "han"},
        {"order that became a quote leaves", false, "1004", "UPDATE mainordre SET status = '2' WHERE ordrenr = '1004'",
         "", true},
        {"quote list", true, "1009",
         "INSERT INTO mainordre (ordrenr, custnr, unr, navn, status) VALUES ('1009', '45', 2, 'Kaj', '2')", ""},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        state.listFilterColumn = *step.filter ? QStringLiteral("navn") : QString();
        state.listFilterText = QString::fromUtf8(step.filter);
        // Shows the list fresh, so each step starts from a full fill under its own filter.
        if (step.quotes)
            module.showQuoteList();
        else
            module.showOrderList();
        db().exec(QString::fromLatin1(step.change));
        // Meanwhile another workstation saves an order of its own.
        const QString other = QStringLiteral("9%1").arg(&step - steps);
        addOrderHead(db(), {.ordrenr = other, .custnr = "60", .name = "Andersen", .status = step.quotes ? "2" : "0",
                            .delivery = returned.addDays(-2), .returned = returned});

        window.hideAllPanels();
        // Tells the follow-up which document was saved.
        state.documentNumberOnScreen = QString::fromLatin1(step.number);
        followUp.showOrderList(step.quotes);
        EXPECT_EQ(window.visibleScreen(), Screen::OrderList);

        // What a fill shows, but for the other workstation's order.
        const qint64 otherId = db().scalar(QStringLiteral("SELECT ID FROM mainordre WHERE ordrenr = ?"), {other})
                                   .toLongLong();
        // The fill includes the other workstation's order. Only a refilled list may show it; a
        // list that re-reads one row must not.
        QList<qint64> expected = filled(step.quotes);
        if (!step.filled)
            expected.removeAll(otherId);
        EXPECT_EQ(ids(false), expected);
        QList<qint64> shown;
        // The filter shown is a case-insensitive prefix match on the name.
        for (const qint64 id : expected) {
            const QString name =
                db().scalar(QStringLiteral("SELECT navn FROM mainordre WHERE ID = ?"), {id}).toString();
            if (!*step.filter || name.startsWith(QString::fromUtf8(step.filter), Qt::CaseInsensitive))
                shown << id;
        }
        EXPECT_EQ(ids(true), shown);
        // The first shown row is selected; shown.value(0) gives 0 when nothing is shown.
        EXPECT_EQ(module.selectedDocumentId(), shown.value(0));
    }
}

// A list sorted by a header click comes back as a fill shows it.
TEST_F(OrderListScreenTest, AfterASaveASortedListIsFilledAgain)
{
    OrderSaveFollowUp& followUp = module;
    module.showOrderList();
    // A list sorted by a header click descending. After the save, the list is expected in fill
    // order instead.
    module.screen()->model()->sort(OrderListModel::Name, Qt::DescendingOrder);
    db().exec(QStringLiteral("UPDATE mainordre SET navn = 'Aage' WHERE ordrenr = '1002'"));
    state.documentNumberOnScreen = QStringLiteral("1002");
    followUp.showOrderList(false);
    // In fill order the renamed order 1002 now comes before order 1001.
    EXPECT_EQ(shownNames(), (QStringList{"Aage", "Hansen"}));
}

} // namespace
