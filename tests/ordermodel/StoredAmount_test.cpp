#include "ordermodel/StoredAmount.h"

#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// Gives the tests db() through DatabaseTest; it adds nothing else.
class StoredAmountTest : public DatabaseTest {};

// An order whose amount cannot be read has no total: the column is left
// empty (the list then shows none), never 0,00 as if the order were free.
TEST_F(StoredAmountTest, AnUnreadableAmountStoresNoTotal)
{
    struct Case {
        const char* name;
        QString price;
        QString vat;
        QString orderDiscount;
    };
    // Each case makes exactly one number unreadable: the price, the VAT rate or the order
    // discount. The first two bind a null QString as the discount.
    const Case cases[] = {
        {"unreadable price", QStringLiteral("12,x0"), QStringLiteral("25"), QString()},
        {"unreadable VAT rate", QStringLiteral("100,00"), QStringLiteral("femogtyve"), QString()},
        {"unreadable order discount", QStringLiteral("100,00"), QStringLiteral("25"), QStringLiteral("ti procent")},
    };
    int number = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString ordrenr = QString::number(++number);
        // The head starts with total 999, so the check below shows that storeOrderTotal cleared it
        // rather than leaving the old value.
        const qint64 id = addOrderHead(db(), {.ordrenr = ordrenr, .custnr = "20456789", .total = 999});
        db().exec(QStringLiteral("UPDATE mainordre SET rt = ? WHERE ID = ?"), {c.orderDiscount, id});
        addOrderLine(db(), {.ordrenr = ordrenr, .vnr = "10-100", .antal = "2", .price1 = c.price, .moms = c.vat});

        storeOrderTotal(db(), id);

        const QVariant total = db().scalar(QStringLiteral("SELECT total FROM mainordre WHERE ID = ?"), {id});
        // A NULL total is required, not 0, and a failure prints whatever was stored.
        EXPECT_TRUE(total.isNull()) << total.toString().toStdString();
    }

    // The same order readable stores its total.
    const qint64 id = addOrderHead(db(), {.ordrenr = "2000", .custnr = "20456789"});
    addOrderLine(db(), {.ordrenr = "2000", .vnr = "10-100", .antal = "2", .price1 = "100,00"});
    storeOrderTotal(db(), id);
    // The readable order stores 2 × 100,00 = 200.
    EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("SELECT total FROM mainordre WHERE ID = ?"), {id}).toDouble(), 200);
}

} // namespace
