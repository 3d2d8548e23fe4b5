/*
 * Tests how the order editor turns a customer's stored discount text rt and its procent flag into
 * the order's discount when customerNumberLeft runs. The lookup fixture inserts a cust row, types
 * its number into the order head and calls customerNumberLeft, which fills the head's discount.
 * The sample fixture loads sample.sql and rebuilds the forecast table from a fixed base. An order
 * is then saved for a sample customer, and the stored total and the untouched customer row are
 * checked.
 */
#include "OrderSaveSupport.h"
#include "OrderTestSupport.h"

using namespace vardolin;
using namespace vardolin::test;

namespace {

// The customer register keeps a percentage as a number with procent 1; the
// order screen's look-up shows it as the percentage it is.
class CustomerDiscountLookup : public OrderEditorTest {
protected:
    // NewOrder mode is set before any lookup runs.
    CustomerDiscountLookup() { state.orderEditMode = OrderEditMode::NewOrder; }

    // The same custnr is inserted and typed into the head, so customerNumberLeft finds this row.
    QString discountOfCustomer(const QString& rt, const QVariant& procent)
    {
        insertRow(db(), QStringLiteral("cust"),
                  {{"custnr", "40404040"}, {"navn", "Rabat Kunde"}, {"rt", rt}, {"procent", procent},
                   {"ktype", "Privatkunde"}});
        entry.head.customer.number = QStringLiteral("40404040");
        editor.customerNumberLeft();
        return entry.head.customer.discount;
    }
};

TEST_F(CustomerDiscountLookup, APercentageKeptWithoutItsSignReachesTheOrderAsAPercentage)
{
    // procent 1 adds "%" to a bare number: "10" becomes "10%".
    EXPECT_EQ(discountOfCustomer(QStringLiteral("10"), 1), "10%");
}

TEST_F(CustomerDiscountLookup, AnAmountStaysAnAmount)
{
    // procent 0 leaves "-250" as an amount.
    EXPECT_EQ(discountOfCustomer(QStringLiteral("-250"), 0), "-250");
}

TEST_F(CustomerDiscountLookup, APercentageWrittenWithItsSignGetsNoSecondOne)
{
    // Text already ending in "%" is kept, so there is no "-10%%".
    EXPECT_EQ(discountOfCustomer(QStringLiteral("-10%"), 1), "-10%");
}

TEST_F(CustomerDiscountLookup, NoFlagReadsTheTextAsItIs)
{
    // A null procent passes the text through unchanged.
    EXPECT_EQ(discountOfCustomer(QStringLiteral("-5%"), QVariant()), "-5%");
}

// The sample's business customer with a 10 % discount: its row keeps the
// number alone, the percentage in `procent`, and an order saved for it from
// the screen shows and stores its total.
class SampleCustomerDiscount : public OrderEditorTest {
protected:
    void SetUp() override
    {
        // setForecastBase and rebuildForecastTable get the same base, so the forecast table and
        // its base agree.
        testDb_.loadSqlFile(sourceDir() + QStringLiteral("/sql/sample.sql"));
        const QDateTime base(QDate(2024, 3, 1), QTime(0, 0));
        setForecastBase(base);
        rebuildForecastTable(db(), base);
    }
};

TEST_F(SampleCustomerDiscount, TheSamplesPercentageIsANumberAndItsOrderHasATotal)
{
    // The sample row stores rt "-10" with procent 1.
    QSqlQuery row = db().exec(QStringLiteral("SELECT rt, procent FROM cust WHERE custnr = '29384756'"));
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toString(), QStringLiteral("-10"));
    EXPECT_EQ(row.value(1).toInt(), 1);

    state.orderEditMode = OrderEditMode::NewOrder;
    entry.head.customer.number = QStringLiteral("29384756");
    editor.customerNumberLeft();
    EXPECT_EQ(entry.head.customer.discount, QStringLiteral("-10%"));
    // A single work line of 10 units of item 50-120 in group 50. updateTotal must succeed before
    // the order is saved.
    addSaveWorkLine(db(), state.workstationId, {.vnr = QStringLiteral("50-120"), .antal = QStringLiteral("10"),
                                                .gruppe = QStringLiteral("50")});
    ASSERT_TRUE(editor.updateTotal());
    entry.head.customer.delivers = false;
    entry.head.customer.drivingCharge.clear();
    entry.head.useDate = QStringLiteral("12-03-2024");
    entry.head.occasion = QStringLiteral("Konference");
    entry.dates.delivery = QDate(2024, 3, 11);
    entry.dates.returnDate = QDate(2024, 3, 13);
    // The employee pick returns employee 1 with initials "AB" instead of asking.
    OrderSave save(db(), state, prompter, texts, entry,
                   [] { return std::optional<EmployeePick>({1, QStringLiteral("AB")}); });
    ASSERT_EQ(save.save(), OrderSaveOutcome::Saved);

    // 10 × 10,00 less 10 %.
    const QVariant total = db().scalar(QStringLiteral("SELECT total FROM mainordre WHERE ordrenr = ?"),
                                       {state.documentNumberOnScreen});
    EXPECT_FALSE(total.isNull());
    EXPECT_DOUBLE_EQ(total.toDouble(), 90.0);
    // Reading the row again shows that saving left rt and procent as stored.
    row = db().exec(QStringLiteral("SELECT rt, procent FROM cust WHERE custnr = '29384756'"));
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toString(), QStringLiteral("-10"));
    EXPECT_EQ(row.value(1).toInt(), 1);
}

} // namespace
