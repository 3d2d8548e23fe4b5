#include "OrderTestSupport.h"

using namespace vardolin;
using namespace vardolin::test;

namespace {

// The customer register keeps a percentage as a number with procent 1; the
// order screen's look-up shows it as the percentage it is.
class CustomerDiscountLookup : public OrderEditorTest {
protected:
    CustomerDiscountLookup() { state.orderEditMode = OrderEditMode::NewOrder; }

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
    EXPECT_EQ(discountOfCustomer(QStringLiteral("10"), 1), "10%");
}

TEST_F(CustomerDiscountLookup, AnAmountStaysAnAmount)
{
    EXPECT_EQ(discountOfCustomer(QStringLiteral("-250"), 0), "-250");
}

TEST_F(CustomerDiscountLookup, APercentageWrittenWithItsSignGetsNoSecondOne)
{
    EXPECT_EQ(discountOfCustomer(QStringLiteral("-10%"), 1), "-10%");
}

TEST_F(CustomerDiscountLookup, NoFlagReadsTheTextAsItIs)
{
    EXPECT_EQ(discountOfCustomer(QStringLiteral("-5%"), QVariant()), "-5%");
}

} // namespace
