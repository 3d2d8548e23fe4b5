// Taking a web order in: the order screen takes it from the shop, the save
// makes it an order. Whose customer card it writes, and what total it keeps
// against what its documents bill.

#include "WebOrderTestSupport.h"

#include "documents/OrderDocumentData.h"
#include "documents/OrderNumbering.h"
#include "orders/OrderSave.h"
#include "orders/OrderSaveSupport.h"
#include "shell/Numbers.h"
#include "webshop/WebOrderImport.h"

#include <functional>
#include <memory>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// Builds the take-in and the save on the shared order entry. The save is given the shop through a
// lambda, so it reaches the current shop connection at the moment it saves, and the follow-up
// recorder captures what the save passes on.
class WebOrderTakeIn : public WebOrderTest {
protected:
    WebOrderTakeIn()
    {
        save.setWebShop([this] { return &shop(); });
        save.setFollowUp(&followUp);
    }

    // Takes the web order in and saves it, the occasion typed as the save
    // asks; the saved order's number.
    QString takeInAndSave(int ordrenr)
    {
        EXPECT_TRUE(import.import(shop(), ordrenr, false));
        entry.head.occasion = QStringLiteral("Webordre");
        EXPECT_EQ(save.save(), OrderSaveOutcome::Saved);
        // The save leaves the new order's number in the state; that is the only way the tests
        // learn it.
        return state.documentNumberOnScreen;
    }

    QStringList rows(const QString& select)
    {
        // Collects the first column of each result row as text; the helpers below concatenate the
        // columns they need into that one column.
        QSqlQuery query = db().exec(select);
        QStringList rows;
        while (query.next())
            rows << query.value(0).toString();
        return rows;
    }
    QStringList savedLines()
    {
        // Each line is keyed by its ID together with its values, so a line that was removed or
        // changed no longer matches its earlier text and is reported as lost.
        return rows(QStringLiteral("SELECT CONCAT_WS('|', ID, ordrenr, vnr, antal, Price1) FROM ordre ORDER BY ID"));
    }
    QStringList customerKeys()
    {
        // A card keeps its text while its id and custnr stay the same; other fields are checked
        // separately where they matter.
        return rows(QStringLiteral("SELECT CONCAT_WS('|', id, custnr) FROM cust ORDER BY id"));
    }

    // Every line and customer saved before is still there, and the forecast
    // is what a rebuild makes of the saved orders.
    void expectNothingLost(const QStringList& linesBefore, const QStringList& customersBefore)
    {
        const QStringList lines = savedLines();
        for (const QString& line : linesBefore)
            EXPECT_TRUE(lines.contains(line)) << "line lost: " << line.toStdString();
        const QStringList customers = customerKeys();
        for (const QString& customer : customersBefore)
            EXPECT_TRUE(customers.contains(customer)) << "customer lost: " << customer.toStdString();
        // An empty difference means the stored forecast equals a rebuild from the saved orders, so
        // the save kept the forecast in step.
        EXPECT_EQ(forecastDifferences(forecastRows(db()), rebuiltRows(db())), QStringList());
    }

    QString customerCard(const QString& custnr)
    {
        // When several cards share a number, ordering by id and taking one row reads the oldest
        // card.
        return db().scalar(QStringLiteral("SELECT CONCAT_WS('|', navn, adresse, postnr, postby) FROM cust "
                                          "WHERE custnr = ? ORDER BY id LIMIT 1"),
                           {custnr})
            .toString();
    }
    QString orderCustomer(const QString& number)
    {
        // Beyond the order's own delivery fields this also reads navn2 and adresse, which the
        // take-in fills with the shop's name and address.
        return db().scalar(QStringLiteral("SELECT CONCAT_WS('|', custnr, navn, Oadresse, Opostnr, Opostby, navn2, "
                                          "adresse) FROM mainordre WHERE ordrenr = ?"),
                           {number})
            .toString();
    }
    double storedTotal(const QString& number)
    {
        return db().scalar(QStringLiteral("SELECT total FROM mainordre WHERE ordrenr = ?"), {number}).toDouble();
    }
    qint64 headId(const QString& number)
    {
        return db().scalar(QStringLiteral("SELECT ID FROM mainordre WHERE ordrenr = ?"), {number}).toLongLong();
    }
    // The total a document of the saved order bills.
    double billed(const QString& number, DocumentKind kind)
    {
        // Returns -1 when the document cannot be read or its amounts cannot be read; the expected
        // totals in these tests are all positive, so -1 always shows up as a failure.
        const std::optional<OrderDocumentData> data = readOrderDocument(db(), number, lineSelectionFor(kind));
        if (!data)
            return -1;
        DocumentInput input;
        input.kind = kind;
        input.order = data->order;
        input.setup = data->setup;
        const BoundDocument bound = bindDocument(input, texts);
        return bound.amountsReadable ? bound.total : -1;
    }
    // Only prompts of the Question kind count; notices such as the total message are not
    // questions.
    QStringList questions() const
    {
        QStringList texts;
        for (const ScriptedPrompter::Shown& shown : prompter.shown())
            if (shown.kind == ScriptedPrompter::Kind::Question)
                texts << shown.text;
        return texts;
    }
    // Picks out the total-mismatch notice by its fixed opening words, whatever kind of prompt
    // carried it.
    QStringList totalMessages() const
    {
        QStringList texts;
        for (const ScriptedPrompter::Shown& shown : prompter.shown())
            if (shown.text.startsWith(QStringLiteral("Webshoppens total")))
                texts << shown.text;
        return texts;
    }

    // Members are initialised in declaration order, after the base fixture that provides db(),
    // editor and entry.
    WebOrderImport import{db(), editor, prompter};
    OrderSave save{db(), state, prompter, texts, entry,
                   [] { return std::optional<EmployeePick>({1, QStringLiteral("WW")}); }};
    RecordingFollowUp followUp;
};

// The shipped sample: its customers and items, and the web orders waiting
// in its shop.
class SampleWebOrderTakeIn : public WebOrderTakeIn {
protected:
    // The sample data and a forecast rebuilt from a base thirty days back make the forecast
    // comparison in expectNothingLost start from agreement.
    void SetUp() override
    {
        testDb_.loadSqlFile(sourceDir() + QStringLiteral("/sql/sample.sql"));
        shopDb_.loadSqlFile(sourceDir() + QStringLiteral("/sql/webshop-sample.sql"));
        const QDateTime base(QDate::currentDate().addDays(-30), QTime(0, 0));
        setForecastBase(base);
        rebuildForecastTable(db(), base);
    }

    // Sofie's web order carries the phone that is Søren's customer number.
    void takeInSofiesOrder(bool replace)
    {
        // Snapshots are taken before the take-in, so anything the take-in or the save removes or
        // alters shows as lost.
        const QStringList linesBefore = savedLines();
        const QStringList customersBefore = customerKeys();
        // The one queued answer is for the single question about the card that already holds the
        // number.
        prompter.answer({replace});

        const QString number = takeInAndSave(1);

        ASSERT_EQ(questions().size(), 1);
        EXPECT_TRUE(questions()[0].contains(QStringLiteral("Søren Østergaard, Æblehaven 3, 8320 Mårslet")))
            << questions()[0].toStdString();
        EXPECT_TRUE(questions()[0].contains(QStringLiteral("Sofie Østergaard, Åboulevarden 12, 8000 Aarhus C")))
            << questions()[0].toStdString();
        // No answer is left over, so the take-in asked exactly once.
        EXPECT_FALSE(prompter.unusedAnswers());
        // Whatever the answer, the order is Sofie's, at her address.
        EXPECT_EQ(orderCustomer(number), QStringLiteral("40112233|Sofie Østergaard|Åboulevarden 12|8000|Aarhus C|"
                                                        "Sofie Østergaard|Åboulevarden 12"));
        EXPECT_EQ(customerCard(QStringLiteral("40112233")),
                  replace ? QStringLiteral("Sofie Østergaard|Åboulevarden 12|8000|Aarhus C")
                          : QStringLiteral("Søren Østergaard|Æblehaven 3|8320|Mårslet"));
        // Whichever answer is given, no card is added or removed; a yes only overwrites the
        // existing card.
        EXPECT_EQ(customerKeys(), customersBefore);
        expectNothingLost(linesBefore, customersBefore);
    }
};

TEST_F(SampleWebOrderTakeIn, AnotherCustomersCardStaysWithoutAYes)
{
    takeInSofiesOrder(false);
}

TEST_F(SampleWebOrderTakeIn, AnotherCustomersCardTakesTheShopsDetailsOnAYes)
{
    takeInSofiesOrder(true);
    // What the shop has no field for stays the customer's.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT mobil FROM cust WHERE custnr = '40112233'")).toString(),
              QStringLiteral("40112233"));
}

// After a "Nej" the saved order is still Sofie's on Søren's number: opening
// and saving it, whatever is changed on it, leaves Søren's card as it is.
TEST_F(SampleWebOrderTakeIn, EditingTheOrderAfterANoLeavesTheOtherCustomersCardAsItIs)
{
    takeInSofiesOrder(false);
    const QString number = state.documentNumberOnScreen;
    // Reads most of Søren's fields, so a save that writes any of them onto his card changes the
    // text.
    const auto soren = [this] {
        return db().scalar(QStringLiteral("SELECT CONCAT_WS('|', navn, adresse, postnr, postby, email, fakmail, rt, "
                                          "procent, Price1, betaling, info) FROM cust WHERE custnr = '40112233'"))
            .toString();
    };
    const QString before = soren();
    ASSERT_TRUE(before.startsWith(QStringLiteral("Søren Østergaard|Æblehaven 3|8320|Mårslet|soren@oestergaard.dk")))
        << before.toStdString();
    struct Case {
        const char* name;
        std::function<void(OrderEntry&)> change;
        QString occasion;
    };
    // The second case changes the order's address and discount; the address reaches the order
    // (checked after the loop), but the card must not take it.
    const Case cases[] = {
        {"the occasion alone", [](OrderEntry&) {}, QStringLiteral("Fødselsdag")},
        {"the order's address and discount",
         [](OrderEntry& e) {
             e.card.address = QStringLiteral("Åboulevarden 14");
             e.head.customer.discount = QStringLiteral("-50");
         },
         QStringLiteral("Fødselsdag 2")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.clear();
        // Opens the saved order again from its head id, as a user reopening it would, with the
        // prompts cleared first.
        ASSERT_TRUE(editor.openSavedDocument(headId(number)));
        EXPECT_EQ(entry.card.name, QStringLiteral("Sofie Østergaard"));
        entry.head.occasion = c.occasion;
        c.change(entry);
        ASSERT_EQ(save.save(), OrderSaveOutcome::Saved);
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT anledning FROM mainordre WHERE ordrenr = ?"), {number}).toString(),
                  c.occasion);
        EXPECT_EQ(soren(), before);
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT CONCAT_WS('|', navn, Oadresse) FROM mainordre WHERE ordrenr = ?"),
                          {number})
                  .toString(),
              QStringLiteral("Sofie Østergaard|Åboulevarden 14"));
    // Still one card with that number: saving again never makes a second card.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM cust WHERE custnr = '40112233'")).toInt(), 1);
}

TEST_F(SampleWebOrderTakeIn, TheSampleWebOrdersAgreeWithWhatTheirDocumentsBill)
{
    struct Case {
        int ordrenr;
        double total; // lines, fee line and driving
    };
    // Order 1 is taken last, after 2 and 3, so the earlier cases run without its customer
    // question.
    const Case cases[] = {{2, 4855.00}, {3, 407.00}, {1, 2470.00}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ordrenr);
        const QStringList linesBefore = savedLines();
        const QStringList customersBefore = customerKeys();
        const double shopTotal =
            shop().scalar(QStringLiteral("SELECT samletpris FROM ordre WHERE ordrenr = ?"), {c.ordrenr}).toDouble();
        prompter.clear();
        // Order 1 carries Søren's number, so it asks the card question; no keeps his card.
        if (c.ordrenr == 1)
            prompter.answer({false});

        ASSERT_TRUE(import.import(shop(), c.ordrenr, false));
        EXPECT_EQ(totalMessages(), QStringList());
        // When the shop's total agrees with the lines, the entry shows the shop's total, formatted
        // the Danish way.
        EXPECT_EQ(entry.head.total, formatAmount(shopTotal));
        entry.head.occasion = QStringLiteral("Webordre");
        ASSERT_EQ(save.save(), OrderSaveOutcome::Saved);

        const QString number = state.documentNumberOnScreen;
        // The confirmation's total, the stored total and the shop's total must all be the expected
        // sum.
        EXPECT_DOUBLE_EQ(billed(number, DocumentKind::Confirmation), c.total);
        EXPECT_DOUBLE_EQ(storedTotal(number), c.total);
        EXPECT_DOUBLE_EQ(shopTotal, c.total);
        expectNothingLost(linesBefore, customersBefore);
    }
}

// A web order of the test's own.
class OwnWebOrderTakeIn : public WebOrderTakeIn {
protected:
    void SetUp() override
    {
        // Group 95 and item 95-1 (type 3, norabat) make the fee line the program adds to a web
        // order.
        addItemGroup(db(), QStringLiteral("10"), QStringLiteral("Stole"));
        addItemGroup(db(), QStringLiteral("95"), QStringLiteral("Gebyrer"));
        addItem(db(), {.vnr = QStringLiteral("10-1"), .name = QStringLiteral("Polstret stol"), .stock = 200,
                       .prices = {QStringLiteral("22,00")}, .group = QStringLiteral("10")});
        addItem(db(), {.vnr = QStringLiteral("95-1"), .name = QStringLiteral("Ekspeditionsgebyr"),
                       .prices = {QStringLiteral("95,00")}, .type = 3, .group = QStringLiteral("95"),
                       .norabat = QStringLiteral("1")});
        // Post code 4000 carries the driving charge of 350 used in the chair order's total.
        addPostCode(db(), QStringLiteral("4000"), QStringLiteral("Roskilde"), 350);
        // An order saved before, holding chairs over the same days.
        addOrderHead(db(), {.ordrenr = QStringLiteral("900"), .custnr = QStringLiteral("11111111"),
                            .delivery = QDateTime(QDate(2024, 6, 13), QTime(0, 0)),
                            .returned = QDateTime(QDate(2024, 6, 17), QTime(0, 0))});
        // Forty chairs already out over 13–17 June; the forecast must account for them together
        // with the web order's sixty.
        addOrderLine(db(), {.ordrenr = QStringLiteral("900"), .vnr = QStringLiteral("10-1"),
                            .antal = QStringLiteral("40"), .price1 = QStringLiteral("22,00"),
                            .delivery = QDate(2024, 6, 13), .returned = QDate(2024, 6, 17)});
        addCustomer(db(), {.custnr = QStringLiteral("11111111"), .name = QStringLiteral("Første Kunde")});
        // A fixed base in January 2024 keeps the June 2024 dates inside the forecast whatever
        // today's date is.
        const QDateTime base(QDate(2024, 1, 1), QTime(0, 0));
        setForecastBase(base);
        rebuildForecastTable(db(), base);
    }

    // A web order of 60 chairs at 22,00, delivered to Roskilde (driving
    // 350,00); the program adds the fee line of 95,00: 1.765,00 in all.
    void addChairOrder(int ordrenr, const QString& tlf, double samletpris)
    {
        addWebOrder({.ordrenr = ordrenr, .tlf = tlf, .navn = QStringLiteral("Sofie Østergaard"),
                     .brugsdato = QDate(2024, 6, 14), .samletpris = samletpris});
        addWebLine({.ordrenr = ordrenr, .linienr = 1, .varenr = "10-1", .varenavn = "Polstret stol", .stk = 60,
                    .varepris = 22, .gruppe = "10"});
    }
};

TEST_F(OwnWebOrderTakeIn, AShopTotalThatDiffersIsToldAndTheOrderKeepsWhatItBills)
{
    const QStringList linesBefore = savedLines();
    const QStringList customersBefore = customerKeys();
    // The shop says 1.652,50, while 60 × 22,00 + 95,00 + 350,00 = 1.765,00; the take-in keeps the
    // 1.765,00 and says so once.
    addChairOrder(600, QStringLiteral("20456789"), 1652.50);

    ASSERT_TRUE(import.import(shop(), 600, false));

    EXPECT_EQ(totalMessages(), QStringList{QStringLiteral("Webshoppens total er 1.652,50, men ordrens linjer med "
                                                          "gebyrer og kørsel giver 1.765,00.\nOrdren gemmes og "
                                                          "faktureres med 1.765,00.")});
    EXPECT_EQ(entry.head.total, QStringLiteral("1.765,00"));
    entry.head.occasion = QStringLiteral("Webordre");
    ASSERT_EQ(save.save(), OrderSaveOutcome::Saved);
    const QString number = state.documentNumberOnScreen;
    EXPECT_DOUBLE_EQ(billed(number, DocumentKind::Confirmation), 1765.00);
    EXPECT_DOUBLE_EQ(storedTotal(number), 1765.00);
    expectNothingLost(linesBefore, customersBefore);

    // Invoiced and credited: the invoice, its credit note and their stored
    // totals all come to one amount.
    const qint64 id = headId(number);
    // Invoicing and then crediting must carry the same 1.765,00 onto the invoice, the credit copy
    // and both stored totals.
    invoiceOrder(db(), id, QDate(2024, 6, 20), QStringLiteral("WW"), QString());
    EXPECT_DOUBLE_EQ(billed(number, DocumentKind::Invoice), 1765.00);
    EXPECT_DOUBLE_EQ(storedTotal(number), 1765.00);
    const CreditCopy credit = makeCreditCopy(db(), id, QDate(2024, 6, 21));
    EXPECT_DOUBLE_EQ(billed(credit.orderNumber, DocumentKind::CreditNote), 1765.00);
    EXPECT_DOUBLE_EQ(storedTotal(credit.orderNumber), 1765.00);
}

TEST_F(OwnWebOrderTakeIn, AShopTotalThatAgreesIsNotQuestioned)
{
    addChairOrder(601, QStringLiteral("20456789"), 1765.00);
    const QString number = takeInAndSave(601);
    EXPECT_EQ(totalMessages(), QStringList());
    EXPECT_DOUBLE_EQ(storedTotal(number), 1765.00);
}

TEST_F(OwnWebOrderTakeIn, TheCustomerByTheShopsNameTakesItsDetailsUnasked)
{
    // The stored name differs from the shop's only in case and a trailing space, and it counts as
    // the same customer: no question is asked, and the card takes the shop's name and address.
    addCustomer(db(), {.custnr = QStringLiteral("20456789"), .name = QStringLiteral("sofie østergaard "),
                       .address = QStringLiteral("Gammel Vej 1"), .postnr = QStringLiteral("8000"),
                       .town = QStringLiteral("Aarhus C")});
    addChairOrder(602, QStringLiteral("20456789"), 1765.00);
    const QStringList customersBefore = customerKeys();

    takeInAndSave(602);

    EXPECT_EQ(questions(), QStringList());
    EXPECT_EQ(customerCard(QStringLiteral("20456789")), QStringLiteral("Sofie Østergaard|Havnegade 3|4000|Roskilde"));
    // No line snapshot is passed, so only the customers and the forecast are checked here.
    expectNothingLost({}, customersBefore);
}

// Between the take-in and the save another workstation, on its own
// connection, writes the customer with the web order's number: the save
// writes the shop's details only over what the user saw and agreed to.
TEST_F(OwnWebOrderTakeIn, ACustomerAnotherWorkstationWroteMeanwhileKeepsItsCard)
{
    struct Case {
        const char* name;
        QString tlf;
        // The customer with the number at the take-in, and the answer given.
        std::optional<QString> storedName;
        bool replace;
        // What the other workstation does meanwhile.
        QString otherStatement;
        QString expectedCard;
    };
    // In the first case no card exists at the take-in, so nothing is asked. In the second the user
    // agreed to replace "Søren Østergaard", but the other workstation renames him before the save.
    const Case cases[] = {
        {"a new customer with the number", QStringLiteral("30303030"), std::nullopt, false,
         QStringLiteral("INSERT INTO cust (custnr, navn, adresse, postnr, postby) "
                        "VALUES ('30303030', 'Søren Østergaard', 'Æblehaven 3', '8320', 'Mårslet')"),
         QStringLiteral("Søren Østergaard|Æblehaven 3|8320|Mårslet")},
        {"the customer agreed to be replaced renamed", QStringLiteral("40404040"),
         QStringLiteral("Søren Østergaard"), true,
         QStringLiteral("UPDATE cust SET navn = 'Søren Holm' WHERE custnr = '40404040'"),
         QStringLiteral("Søren Holm|Æblehaven 3|8320|Mårslet")},
    };
    int ordrenr = 700;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.storedName)
            addCustomer(db(), {.custnr = c.tlf, .name = *c.storedName, .address = QStringLiteral("Æblehaven 3"),
                               .postnr = QStringLiteral("8320"), .town = QStringLiteral("Mårslet")});
        // Each case uses a fresh order number (701, 702), so earlier cases do not clash with it.
        addChairOrder(++ordrenr, c.tlf, 1765.00);
        const QStringList linesBefore = savedLines();
        prompter.clear();
        if (c.storedName)
            prompter.answer({c.replace});

        ASSERT_TRUE(import.import(shop(), ordrenr, false));
        // A separate connection writes between the take-in and the save, as another workstation
        // would.
        std::unique_ptr<Database> otherWorkstation = testDb_.connect();
        otherWorkstation->exec(c.otherStatement);
        // Taken after the other workstation's write, so the inserted card counts as already there
        // and the save must add none.
        const QStringList customersBefore = customerKeys();
        entry.head.occasion = QStringLiteral("Webordre");
        ASSERT_EQ(save.save(), OrderSaveOutcome::Saved);

        EXPECT_EQ(customerCard(c.tlf), c.expectedCard);
        // The first five fields (number, name, address, post code, town) show the order is still
        // Sofie's at the shop's address, whatever happened to the card.
        EXPECT_EQ(orderCustomer(state.documentNumberOnScreen).section(QLatin1Char('|'), 0, 4),
                  c.tlf + QStringLiteral("|Sofie Østergaard|Havnegade 3|4000|Roskilde"));
        EXPECT_EQ(customerKeys(), customersBefore);
        expectNothingLost(linesBefore, customersBefore);
    }
}

} // namespace

namespace {

// What the save could not store is refused at the take-in, in Danish,
// naming the web order and the field or line: a value longer than its
// column, a line with an absurd quantity or price. Nothing is taken in.
TEST_F(OwnWebOrderTakeIn, AWebOrderTheSaveCouldNotStoreIsRefusedAtTheTakeIn)
{
    // The shop's own columns may be wider than the program's.
    shop().exec(QStringLiteral("ALTER TABLE ordre MODIFY navn VARCHAR(400)"));
    struct Case {
        const char* name;
        // Spoils the web order with the given number after it was added whole, so only one fault
        // is present per case.
        std::function<void(int ordrenr)> spoil;
        QString problem; // after "Webordre N kan ikke tages ind: "
    };
    const Case cases[] = {
        {"a name longer than its column",
         [this](int n) {
             // 151 characters is one more than the column's 150.
             shop().exec(QStringLiteral("UPDATE ordre SET navn = ? WHERE ordrenr = ?"),
                         {QString(151, QChar(u'Ø')), n});
         },
         QStringLiteral("\"Navn\" har 151 tegn, men der er kun plads til 150. Ret den i webshoppen.")},
        {"an absurd quantity",
         [this](int n) { shop().exec(QStringLiteral("UPDATE bestilt SET stk = 2000000 WHERE ordrenr = ?"), {n}); },
         QStringLiteral("linje 2 (Polstret stol) har antal 2000000; en linje kan have fra 0 til 100000.")},
        {"a negative quantity",
         [this](int n) { shop().exec(QStringLiteral("UPDATE bestilt SET stk = -5 WHERE ordrenr = ?"), {n}); },
         QStringLiteral("linje 2 (Polstret stol) har antal -5; en linje kan have fra 0 til 100000.")},
        {"an absurd price",
         [this](int n) {
             shop().exec(QStringLiteral("UPDATE bestilt SET varepris = 99999999 WHERE ordrenr = ?"), {n});
         },
         QStringLiteral("linje 2 (Polstret stol) har prisen 99.999.999,00; en pris kan være fra -9.999.999,99 til "
                        "9.999.999,99.")},
    };
    // Order numbers 801 to 804, one per case, each added afresh.
    int ordrenr = 800;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        addChairOrder(++ordrenr, QStringLiteral("20456789"), 1765.00);
        c.spoil(ordrenr);
        prompter.clear();

        EXPECT_FALSE(import.import(shop(), ordrenr, false));

        ASSERT_EQ(prompter.shown().size(), 1);
        EXPECT_EQ(prompter.shown().front().text,
                  QStringLiteral("Webordre %1 kan ikke tages ind: ").arg(ordrenr) + c.problem);
        // Refused means nothing reaches the screen, the program stores no web order, and the shop
        // row stays unmarked (overfort = 'n').
        EXPECT_FALSE(state.webOrderOnScreen);
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM mainordre WHERE weborder = '1'")).toInt(), 0);
        EXPECT_EQ(shop().scalar(QStringLiteral("SELECT overfort FROM ordre WHERE ordrenr = ?"), {ordrenr}).toString(),
                  QStringLiteral("n"));
    }
}

} // namespace
