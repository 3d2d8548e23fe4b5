// The lists on years of orders: where a list's filter picks out a few of
// them (the open orders, the quotes, the credit notes, the last months'
// invoices), the server finds them by an index instead of reading the whole
// table, so a longer history does not make the list slower.

#include "orders/OrderList.h"
#include "shell/Database.h"
#include "shell/Texts.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

using namespace vardolin;
using namespace vardolin::test;

namespace {

class OrderListIndexes : public DatabaseTest {
protected:
    // Ten years of 2,000 orders each: invoiced and returned long ago, but
    // for one in fifty: orders, confirmations, quotes and credit notes of
    // the last weeks and the coming ones, and the last days' invoices.
    void SetUp() override
    {
        db().exec(QStringLiteral(
            "INSERT INTO mainordre (ordrenr, status, weborder, custnr, unr, navn, dato, DeliveryDate, ReturnDate, "
            "fakdate, faknr) "
            "SELECT seq, st, IF(seq % 20 = 0, '1', '0'), CONCAT('2', LPAD(seq % 5000, 7, '0')), 1 + seq DIV 5000, "
            "  CONCAT('Kunde ', seq % 5000), d - INTERVAL 20 DAY, d, d + INTERVAL 2 DAY, "
            "  IF(st IN ('3', '8'), d + INTERVAL 3 DAY, NULL), IF(st = '3', CAST(seq AS CHAR), '') "
            "FROM (SELECT seq, IF(seq % 50 = 0, ELT(1 + seq DIV 50 % 7, '0', '1', '2', '4', '5', '6', '3'), '3') AS st, "
            "        IF(seq % 50 = 0, CURDATE() - INTERVAL 10 DAY + INTERVAL seq % 40 DAY, "
            "           CURDATE() - INTERVAL 60 DAY - INTERVAL seq % 3650 DAY) AS d "
            "      FROM seq_1_to_20000) s"));
        db().exec(QStringLiteral("UPDATE setup SET returdage = 7, fakmonth = '1'"));
        db().exec(QStringLiteral("ANALYZE TABLE mainordre"));
        texts_.load(sourceDir() + QStringLiteral("/data/Dansk.lng"));
    }

    // The server's plan of a list's statement, on its values: the access
    // type, the index chosen and the rows it expects to read.
    struct Plan {
        QString type;
        QString key;
        qint64 rows = 0;
    };
    Plan planOf(OrderListKind kind)
    {
        OrderLists lists(db(), prompter_, texts_);
        const auto [sql, values] = lists.listStatement(kind);
        QSqlQuery query = db().exec(QStringLiteral("EXPLAIN ") + sql, values);
        EXPECT_TRUE(query.next());
        const QSqlRecord record = query.record();
        return {query.value(record.indexOf(QStringLiteral("type"))).toString(),
                query.value(record.indexOf(QStringLiteral("key"))).toString(),
                query.value(record.indexOf(QStringLiteral("rows"))).toLongLong()};
    }

    ScriptedPrompter prompter_;
    LanguageTexts texts_;
};

TEST_F(OrderListIndexes, ListsThatPickFewOrdersFindThemByAnIndex)
{
    struct Case {
        const char* name;
        OrderListKind kind;
        const char* index; // the index, or the beginning of its name
    };
    const Case cases[] = {
        // Open orders, and invoices returned in the last days: status and
        // return date.
        {"order list", OrderListKind::Orders, "mainordre_status_return"},
        // Quotes and credit notes: by status alone; any index that begins
        // with it serves.
        {"quote list", OrderListKind::Quotes, "mainordre_status"},
        {"credit-note list", OrderListKind::CreditNotes, "mainordre_status"},
        // The last month's invoices: status and order date.
        {"dated invoice list", OrderListKind::Invoices, "mainordre_status_dato"},
    };
    for (const Case& c : cases) {
        const Plan plan = planOf(c.kind);
        EXPECT_NE(plan.type, QStringLiteral("ALL")) << c.name;
        EXPECT_TRUE(plan.key.startsWith(QLatin1String(c.index))) << c.name << ": " << plan.key.toStdString();
        // A few hundred of the 20,000 rows.
        EXPECT_LT(plan.rows, 2000) << c.name;
    }
}

TEST_F(OrderListIndexes, ListsHoldWhatTheirFilterPicks)
{
    // The same statements give the rows their filters name: the index
    // changes how they are found, not which.
    OrderLists lists(db(), prompter_, texts_);
    const auto count = [this](const char* where) {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM mainordre WHERE %1").arg(QLatin1String(where))).toInt();
    };
    EXPECT_EQ(lists.orderList().size(),
              count("status IN ('0', '1', '4') OR (status = '3' AND ReturnDate >= CURDATE() - INTERVAL 6 DAY)"));
    EXPECT_EQ(lists.quoteList().size(), count("status IN ('2', '5')"));
    EXPECT_EQ(lists.creditNoteList().size(), count("status IN ('6', '8')"));
    EXPECT_EQ(lists.datedInvoiceList().size(), count("status = '3' AND dato >= CURDATE() - INTERVAL 31 DAY"));
    EXPECT_GT(lists.orderList().size(), 0);
    EXPECT_GT(lists.datedInvoiceList().size(), 0);
}

} // namespace
