/*
 * Tests opening a saved document into the order editor through editor.openSavedDocument, with a
 * fixture that fixes the forecast base at 1 March 2024 and seeds one business customer. Each test
 * writes a head row into mainordre and, where needed, line rows into ordre, opens the document by
 * its ID, then checks the editor state, the entry fields and the gemvare work lines of this
 * workstation. Table-driven tests loop over cases and give each document a fresh order number, so
 * documents from earlier cases stay in the database without clashing. The last tests pin the
 * column-by-column copy of saved lines and cap the number of statements an open sends.
 */
#include "OrderTestSupport.h"

#include "orders/OrderOpen.h"
#include "support/Fixtures.h"

#include <QSqlQuery>
#include <QSqlRecord>

using namespace vardolin;
using namespace vardolin::test;

namespace {

class OrderOpen : public OrderEditorTest {
protected:
    // The forecast base is set before any test runs, so day numbers count from 1 March 2024 as day
    // 0. The customer is seeded as "Erhvervskunde", and tests that need another type update cust
    // directly.
    OrderOpen()
    {
        setForecastBase(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
        // addDocument always uses this customer number, so every document opened in these tests
        // belongs to this one customer.
        addCustomer(db(), {.custnr = "20456789", .name = "Hansen Catering", .address = "Havnegade 3",
                           .postnr = "4000", .town = "Roskilde", .phone = "20456789",
                           .type = "Erhvervskunde", .payment = "3"});
    }

    // A document of customer 20456789 delivered on `delivery` and returned on `returned`.
    qint64 addDocument(const QString& ordrenr, const QString& status, const QDate& delivery, const QDate& returned)
    {
        // Both dates are stored at midnight, so the period checks compare whole days.
        return addOrderHead(db(), {.ordrenr = ordrenr, .custnr = "20456789", .name = "Hansen Catering",
                                   .status = status, .delivery = QDateTime(delivery, QTime(0, 0)),
                                   .returned = QDateTime(returned, QTime(0, 0))});
    }

    qint64 addDocument(const QString& ordrenr, const QString& status = QStringLiteral("0"))
    {
        // Delivery on 10 May and return on 13 May give days 70 to 72 from the base. These defaults
        // are used where only the number or status matters.
        return addDocument(ordrenr, status, QDate(2024, 5, 10), QDate(2024, 5, 13));
    }

    void setHead(qint64 id, const QString& column, const QVariant& value)
    {
        // The column name is spliced into the SQL text while the value and ID are bound; callers
        // pass only fixed column names.
        db().exec(QStringLiteral("UPDATE mainordre SET %1 = ? WHERE ID = ?").arg(column), {value, id});
    }

    // The work lines of this fixture's workstation, read back after an open.
    QList<WorkLine> lines() { return loadWorkLines(db(), state.workstationId, true); }
};

// Statuses 2 and 5 open as a quote and 6 and 8 as a credit; the other listed statuses open as an
// order, each with its own caption text. The on-screen number and the copied order number both
// take the document's own number.
TEST_F(OrderOpen, ModeAndCaptionFollowTheStatus)
{
    struct Case {
        const char* status;
        OrderEditMode mode;
        int caption;
    };
    const Case cases[] = {
        {"0", OrderEditMode::EditOrder, 1197},  {"1", OrderEditMode::EditOrder, 1197},
        {"2", OrderEditMode::EditQuote, 1199},  {"3", OrderEditMode::EditOrder, 1197},
        {"4", OrderEditMode::EditOrder, 1197},  {"5", OrderEditMode::EditQuote, 1199},
        {"6", OrderEditMode::EditCredit, 1203}, {"8", OrderEditMode::EditCredit, 1203},
    };
    // Pre-incremented, so the first case opens document 1001 and every case gets a new number.
    int number = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        const QString ordrenr = QString::number(++number);
        ASSERT_TRUE(editor.openSavedDocument(addDocument(ordrenr, QString::fromLatin1(c.status))));
        EXPECT_EQ(state.orderEditMode, c.mode);
        EXPECT_EQ(entry.head.caption, texts.textById(c.caption));
        EXPECT_EQ(state.documentNumberOnScreen, ordrenr);
        EXPECT_EQ(entry.head.copiedOrderNumber, ordrenr);
    }
}

// March has 31 days, so 1 April is day 31, 1 May is day 61 and 10 May is day 70. In these cases
// the period ends the day before the return but never before the delivery day. 10 to 13 May gives
// 70 to 72, 10 to 11 May gives 70 to 70, and a same-day return also stays at 70 to 70 instead of
// 70 to 69.
TEST_F(OrderOpen, PeriodOfTheStoredDeliveryAndReturn)
{
    struct Case {
        const char* name;
        QDate delivery;
        QDate returned;
        int from;
        int to;
    };
    // Base 01-03-2024: 10-05-2024 is day 70.
    const Case cases[] = {
        {"same day", QDate(2024, 5, 10), QDate(2024, 5, 10), 70, 70},
        {"next day", QDate(2024, 5, 10), QDate(2024, 5, 11), 70, 70},
        {"three days", QDate(2024, 5, 10), QDate(2024, 5, 13), 70, 72},
    };
    int number = 2000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before each open, so the check below shows the open clears the flag rather than
        // merely finding it false.
        state.orderDatesChanged = true;
        ASSERT_TRUE(editor.openSavedDocument(addDocument(QString::number(++number), "0", c.delivery, c.returned)));
        EXPECT_EQ(state.forecastFromDay, c.from);
        EXPECT_EQ(state.forecastToDay, c.to);
        EXPECT_EQ(entry.dates.delivery, c.delivery);
        EXPECT_EQ(entry.dates.returnDate, c.returned);
        EXPECT_FALSE(state.orderDatesChanged);
    }
}

TEST_F(OrderOpen, LinesInLineOrderWithTheirFlagsTallyAndDrivingCharge)
{
    // The lines are inserted with line numbers 3, 1, 2, 900 and must come back sorted by line
    // number.
    const qint64 id = addDocument(QStringLiteral("1001"));
    addOrderLine(db(), {.ordrenr = "1001", .linienr = 3, .vnr = "10-1", .name = "Klapstol", .antal = "40",
                        .refnr1 = "90-100"});
    addOrderLine(db(), {.ordrenr = "1001", .linienr = 1, .vnr = "20-1", .name = "Bord", .antal = "6",
                        .refnr1 = "90-100"});
    addOrderLine(db(), {.ordrenr = "1001", .linienr = 2, .vnr = "20-1-a", .name = "Med dug", .antal = "0",
                        .varetype = "30"});
    addOrderLine(db(), {.ordrenr = "1001", .linienr = 900, .vnr = "99999999", .name = "Kørsel", .antal = "1",
                        .price1 = "350", .varetype = "9"});
    // Sets the flags only on item 20-1-a, so work[1] must carry them through. An empty norabat is
    // stored to show that it reads back as "0".
    db().exec(QStringLiteral("UPDATE ordre SET otekstshow = '1', finansnr = '1010', varelok = 'Reol 4', "
                             "norabat = '' WHERE vnr = '20-1-a'"));
    // A leftover work line for this workstation. The expected count of 4 shows the open replaces
    // the existing work lines rather than adding to them.
    addWorkLine(db(), {.pcnr = state.workstationId, .vnr = "55-5", .name = "Fra før"});

    ASSERT_TRUE(editor.openSavedDocument(id));

    const QList<WorkLine> work = lines();
    ASSERT_EQ(work.size(), 4);
    EXPECT_EQ(work[0].itemNumber, QStringLiteral("20-1"));
    EXPECT_EQ(work[1].itemNumber, QStringLiteral("20-1-a"));
    EXPECT_EQ(work[1].showOrderText, QStringLiteral("1"));
    EXPECT_EQ(work[1].accountNumber, QStringLiteral("1010"));
    EXPECT_EQ(work[1].location, QStringLiteral("Reol 4"));
    EXPECT_EQ(work[1].noDiscount, QStringLiteral("0"));
    EXPECT_EQ(work[2].itemNumber, QStringLiteral("10-1"));
    EXPECT_EQ(work[3].itemNumber, QStringLiteral("99999999"));
    for (const WorkLine& line : work) {
        EXPECT_EQ(line.change, QStringLiteral("0"));
        EXPECT_EQ(line.orderNumber, QStringLiteral("1001"));
        EXPECT_GT(line.orderLineId, 0);
    }
    EXPECT_TRUE(state.workLinesByLineNumber);
    // The two lines sharing refnr1 90-100 are summed into one tally entry: 40 + 6 = 46.
    ASSERT_EQ(state.referenceTally.size(), 1);
    EXPECT_EQ(state.referenceTally[0].itemNumber, QStringLiteral("90-100"));
    EXPECT_EQ(state.referenceTally[0].quantity, 46);
    // The line with item 99999999 and varetype 9 priced 350 marks the customer as delivering, with
    // that price as the driving charge.
    EXPECT_TRUE(entry.head.customer.delivers);
    EXPECT_EQ(entry.head.customer.drivingCharge, QStringLiteral("350"));
}

// A non-empty value stored on the document wins over the customer's: Ofax 33221100 is shown
// instead of the customer's fax. The empty Oean falls back to the customer's EAN.
TEST_F(OrderOpen, CustomerCardTakesTheDocumentsValueElseTheCustomers)
{
    const qint64 id = addDocument(QStringLiteral("1001"));
    setHead(id, QStringLiteral("Ofax"), QStringLiteral("33221100"));
    setHead(id, QStringLiteral("Oean"), QString());
    db().exec(QStringLiteral("UPDATE cust SET fax = '11112222', EAN = '5790001234560'"));

    ASSERT_TRUE(editor.openSavedDocument(id));

    EXPECT_EQ(entry.card.fax, QStringLiteral("33221100"));
    EXPECT_EQ(entry.card.ean, QStringLiteral("5790001234560"));
    EXPECT_EQ(entry.card.name, QStringLiteral("Hansen Catering"));
    EXPECT_EQ(entry.head.customer.number, QStringLiteral("20456789"));
}

// The history names medarb as creator, handellast as last saver and fakaf as invoicer. The value
// "XX" in handel must not appear in the text.
TEST_F(OrderOpen, HistoryNamesWhoCreatedSavedLastAndInvoiced)
{
    const qint64 id = addDocument(QStringLiteral("1001"));
    setHead(id, QStringLiteral("medarb"), QStringLiteral("AB"));
    setHead(id, QStringLiteral("handellast"), QStringLiteral("CD"));
    setHead(id, QStringLiteral("handel"), QStringLiteral("XX"));
    setHead(id, QStringLiteral("fakaf"), QStringLiteral("EF"));

    ASSERT_TRUE(editor.openSavedDocument(id));

    EXPECT_EQ(entry.head.history, QStringLiteral("Oprettet af: AB - Rettet sidst af: CD - Faktureret af: EF"));
    EXPECT_TRUE(entry.head.historyVisible);
}

TEST_F(OrderOpen, PaymentTermOfThePrivateCustomerShownDisabledAndABadOneIgnored)
{
    struct Case {
        const char* type;
        const char* betaling;
        int shown;
        bool enabled;
    };
    // Private customers get the stored term but with the box disabled. A non-numeric or empty
    // betaling leaves the preset value 7, and "99" for a private customer shows 0. No case may
    // raise a prompt.
    const Case cases[] = {
        {"Privatkunde", "4", 4, false},
        {"Erhvervskunde", "4", 4, true},
        {"Erhvervskunde", "abc", 7, true}, // the box stays as it was
        {"Erhvervskunde", "", 7, true},
        {"Privatkunde", "99", 0, false},
    };
    int number = 3000;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.betaling);
        // Updates every cust row, which is only the one seeded customer.
        db().exec(QStringLiteral("UPDATE cust SET ktype = ?"), {QString::fromLatin1(c.type)});
        const qint64 id = addDocument(QString::number(++number));
        setHead(id, QStringLiteral("betaling"), QString::fromLatin1(c.betaling));
        // The preset is put back before each open, so a case that leaves the box alone shows 7.
        entry.head.customer.paymentTerm = 7;
        ASSERT_TRUE(editor.openSavedDocument(id));
        EXPECT_EQ(entry.head.customer.paymentTerm, c.shown);
        EXPECT_EQ(entry.head.customer.paymentTermEnabled, c.enabled);
        EXPECT_EQ(prompter.shown().size(), 0);
    }
}

// The head is deleted after its ID is taken. The open must fail with a single prompt and keep the
// mode, the customer number and the earlier work line exactly as they were.
TEST_F(OrderOpen, AHeadThatIsGoneLeavesTheScreenAsItWas)
{
    const qint64 id = addDocument(QStringLiteral("1001"));
    addWorkLine(db(), {.pcnr = state.workstationId, .vnr = "55-5", .name = "Fra før"});
    db().exec(QStringLiteral("DELETE FROM mainordre WHERE ID = ?"), {id});
    state.orderEditMode = OrderEditMode::NewOrder;
    entry.head.customer.number = QStringLiteral("11223344");

    EXPECT_FALSE(editor.openSavedDocument(id));

    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_TRUE(prompter.shown()[0].text.contains(QStringLiteral("findes ikke længere")));
    EXPECT_EQ(state.orderEditMode, OrderEditMode::NewOrder);
    EXPECT_EQ(entry.head.customer.number, QStringLiteral("11223344"));
    ASSERT_EQ(lines().size(), 1);
    EXPECT_EQ(lines()[0].itemNumber, QStringLiteral("55-5"));
}

// Opening a saved document clears the web order flag, its number and its lines.
TEST_F(OrderOpen, AWebOrderOnScreenGivesWayToTheDocument)
{
    state.webOrderOnScreen = true;
    entry.head.webOrderNumber = QStringLiteral("77");
    entry.webLines = {WebOrderLine{.id = 1, .itemNumber = QStringLiteral("10-1")}};

    ASSERT_TRUE(editor.openSavedDocument(addDocument(QStringLiteral("1001"))));

    EXPECT_FALSE(state.webOrderOnScreen);
    EXPECT_TRUE(entry.head.webOrderNumber.isEmpty());
    EXPECT_TRUE(entry.webLines.isEmpty());
}

// Lines are inserted with raw SQL, so the test can store NULLs, padded text and non-numeric flags
// that addOrderLine would not produce.
TEST_F(OrderOpen, EachSavedLineBecomesAWorkLineValueForValue)
{
    addDocument(QStringLiteral("1001"));
    const QString columns = QStringLiteral("ordrenr, linienr, vnr, vnavn, antal, status, Price1, Price2, Price3, "
                                           "Price4, Price5, kuvert, finansnr, varelok, otekstshow, ftekstshow, "
                                           "gruppe, norabat, moms, refnr1, rt, varetype, dato");
    const auto addLine = [&](const QVariantList& values) {
        db().exec(QStringLiteral("INSERT INTO ordre (%1) VALUES (%2)")
                      .arg(columns, QStringList(values.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                  values);
    };
    const QVariant null;
    // Every column set; every column NULL; then the no-discount flag as
    // stored texts read.
    addLine({"1001", 2, "20-1", "Bord", "6", "1", "100,00", "90,00", "80,00", "70,00", "60,00", "1", "1010",
             "Reol 4", "1", "0", "20", " 1 ", "12,5", "90-100", "-10%", "1",
             QDateTime(QDate(2024, 4, 2), QTime(10, 30))});
    // Every column except the keys is NULL. After the open, each becomes empty text, except
    // norabat, which reads "0", and dato, which stays NULL.
    addLine({"1001", 1, "10-1", null, null, null, null, null, null, null, null, null, null, null, null, null, null,
             null, null, null, null, null, null});
    // The three glass lines differ only in norabat: "ja" reads as "0", "007" as "7" and "-2" stays
    // "-2". The full line's " 1 " is trimmed to "1".
    addLine({"1001", 3, "30-1", "Glas", "1", "0", "", "", "", "", "", "0", "", "", "", "", "", "ja", "25", "", "0",
             "0", null});
    addLine({"1001", 4, "30-2", "Glas", "1", "0", "", "", "", "", "", "0", "", "", "", "", "", "007", "25", "",
             "0", "0", null});
    addLine({"1001", 5, "30-3", "Glas", "1", "0", "", "", "", "", "", "0", "", "", "", "", "", "-2", "25", "",
             "0", "0", null});

    // Column 2 compares the work line's idid with the joined ordre ID and reads "1" when they
    // match. Rows are ordered by work line ID, so the order of insertion is checked too.
    const QString read = QStringLiteral(
        "SELECT w.pcnr, w.ordrenr, w.idid = o.ID, w.chang, w.linienr, w.vnr, w.vnavn, w.antal, w.status, w.price1, "
        "w.price2, w.price3, w.price4, w.price5, w.kuvert, w.finansnr, w.varelok, w.otekstshow, w.ftekstshow, "
        "w.gruppe, w.norabat, w.moms, w.refnr1, w.rt, w.varetype, w.dato "
        "FROM gemvare w JOIN ordre o ON o.ID = w.idid WHERE w.pcnr = ? ORDER BY w.ID");
    // A row as text: NULL as "NULL", so that it differs from an empty text.
    const auto rows = [&] {
        QList<QStringList> all;
        QSqlQuery query = db().exec(read, {state.workstationId});
        while (query.next()) {
            QStringList row;
            for (int i = 0; i < query.record().count(); ++i)
                row << (query.value(i).isNull() ? QStringLiteral("NULL") : query.value(i).toString());
            all << row;
        }
        return all;
    };
    const QString pc = state.workstationId;
    // The all-NULL line has line number 1 and therefore comes first, even though it was inserted
    // second.
    const QStringList empty{pc, "1001", "1", "0", "1", "10-1", "", "", "", "", "", "", "", "", "", "", "", "", "",
                            "", "0", "", "", "", "", "NULL"};
    const QStringList full{pc,       "1001",  "1",     "0",      "2",   "20-1", "Bord",   "6",
                           "1",      "100,00", "90,00", "80,00", "70,00", "60,00", "1",   "1010",
                           "Reol 4", "1",      "0",     "20",    "1",   "12,5", "90-100", "-10%",
                           "1",      "2024-04-02T10:30:00.000"};
    // The stored empty show flags open as empty text; the copy below turns them into NULL instead.
    const auto flag = [&](int lineNo, const char* vnr, const char* noDiscount, const char* show) {
        return QStringList{pc, "1001", "1", "0", QString::number(lineNo), vnr, "Glas", "1", "0", "", "", "", "", "",
                           "0", "", "", show, show, "", noDiscount, "25", "", "0", "0", "NULL"};
    };

    // addDocument's result was discarded above, so the ID is looked up from order number 1001.
    ASSERT_TRUE(editor.openSavedDocument(
        db().scalar(QStringLiteral("SELECT ID FROM mainordre WHERE ordrenr = '1001'")).toLongLong()));
    const QList<QStringList> opened = rows();
    ASSERT_EQ(opened.size(), 5);
    EXPECT_EQ(opened[0], empty);
    EXPECT_EQ(opened[1], full);
    EXPECT_EQ(opened[2], flag(3, "30-1", "0", ""));
    EXPECT_EQ(opened[3], flag(4, "30-2", "7", ""));
    EXPECT_EQ(opened[4], flag(5, "30-3", "-2", ""));

    // A copy: by item number, without show flags.
    Transaction transaction(db());
    // The open left five work lines. Clearing them first means the rows read next come only from
    // the copy.
    deleteWorkLines(db(), pc);
    const CopiedLines copied = copySavedLinesToWorkLines(db(), pc, QStringLiteral("1001"), SavedLinesUse::Copy);
    transaction.commit();
    EXPECT_EQ(copied.count, 5);
    QList<QStringList> expected{empty, full, flag(3, "30-1", "0", "NULL"), flag(4, "30-2", "7", "NULL"),
                                flag(5, "30-3", "-2", "NULL")};
    // The copy leaves both show flags NULL in every row, including the full line's "1" and "0".
    for (QStringList& row : expected)
        row[17] = row[18] = QStringLiteral("NULL");
    EXPECT_EQ(rows(), expected);
}

} // namespace

// The order text is a rich-text HTML document. Its two paragraphs open as lines joined by a
// newline, with &oslash; decoded. The note's &amp; and &oslash; are decoded the same way.
TEST_F(OrderOpen, AnOrderTextAndNoteStoredAsHtmlOpenAsTheirText)
{
    const qint64 id = addDocument(QStringLiteral("1001"));
    setHead(id, QStringLiteral("webordertekst"),
            QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" \"http://www.w3.org/TR/REC-html40/strict.dtd\">\n"
                           "<html><head><meta name=\"qrichtext\" content=\"1\" /><style type=\"text/css\">\np, li { "
                           "white-space: pre-wrap; }\n</style></head><body style=\" font-family:'Sans'; font-size:9pt;\">\n"
                           "<p style=\" margin-top:0px;\">Husk stiger</p>\n<p style=\" margin-top:0px;\">og "
                           "k&oslash;retilladelse</p></body></html>"));
    setHead(id, QStringLiteral("folge"), QStringLiteral("<p>Bagindgang &amp; n&oslash;gle</p>"));

    ASSERT_TRUE(editor.openSavedDocument(id));

    EXPECT_EQ(entry.head.orderText, QStringLiteral("Husk stiger\nog køretilladelse"));
    EXPECT_EQ(entry.packingSlipNote, QStringLiteral("Bagindgang & nøgle"));
}

namespace {

// Opening sends few statements, whatever the number of lines: the lines are
// copied by one statement and read back once.
TEST_F(OrderOpen, AnOpenSendsTheSameFewStatementsForAnyNumberOfLines)
{
    const qint64 id = addDocument(QStringLiteral("1001"));
    // Forty lines of 2 units at price 10 with the same refnr1 give a tally of 80 and a total of 40
    // × 2 × 10 = 800,00.
    for (int i = 1; i <= 40; ++i)
        addOrderLine(db(), {.ordrenr = "1001", .linienr = i, .vnr = "10-1", .name = "Klapstol", .antal = "2",
                            .price1 = "10", .refnr1 = "90-100"});
    const auto questions = [this] {
        // Reads the server's per-session Questions counter; value(1) is the counter's value
        // column.
        QSqlQuery status = db().exec(QStringLiteral("SHOW SESSION STATUS LIKE 'Questions'"));
        status.next();
        return status.value(1).toLongLong();
    };
    const qint64 before = questions();
    ASSERT_TRUE(editor.openSavedDocument(id));
    // The second SHOW is counted before its result is returned, so one is subtracted. The cap of
    // 13 must hold whether the document has 1 line or 40.
    const qint64 sent = questions() - before - 1; // the SHOW itself counts once
    EXPECT_EQ(lines().size(), 40);
    ASSERT_EQ(state.referenceTally.size(), 1);
    EXPECT_EQ(state.referenceTally[0].quantity, 80);
    EXPECT_EQ(entry.head.total, QStringLiteral("800,00"));
    // The head with its version, the last line, the customer, the groups,
    // the work lines emptied and filled, the commit (and its check), the
    // contacts, the forecast base, the work lines read back.
    EXPECT_LE(sent, 13);
}

} // namespace
