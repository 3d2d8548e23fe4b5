/*
 * Tests how numbers are taken from the single setup row and from a customer's counter. Each series
 * keeps its own meaning: ordrenr and the customer counter hold the last number used, while faknr,
 * kreditnr and bilagsnr hold the next one. Takes made at the same time on two connections never
 * collide or leave gaps. Takes inside a Transaction are given back on rollback and kept on commit.
 * A missing row or a second setup row raises DbError instead of returning a number. The fixture
 * reads setup columns with its own SQL, so each take can be checked against what the row holds.
 */
#include "shell/NumberSeries.h"

#include "support/TestDatabase.h"

#include <QSet>

#include <functional>
#include <thread>

using namespace vardolin;
using namespace vardolin::test;

namespace {

class NumberSeriesTest : public DatabaseTest {
protected:
    // Reads the column with its own query, apart from takeNumber, so the value a take returns can
    // be checked against what the row holds. The column name is spliced into the SQL text, and
    // every call here passes a fixed literal.
    qint64 stored(const QString& column)
    {
        return db().scalar(QStringLiteral("SELECT %1 FROM setup").arg(column)).toLongLong();
    }

    qint64 addCustomer(const QVariant& unr)
    {
        // The customer is inserted first and its counter set by a second bound statement, so a
        // test can start the counter at 0 or 4.
        db().exec(QStringLiteral("INSERT INTO cust (custnr, navn) VALUES ('12345678', 'Ærø Festudlejning')"));
        // Read straight after the insert and before the update, so it is the id of the customer
        // just added.
        const qint64 id = db().lastInsertId();
        db().exec(QStringLiteral("UPDATE cust SET unr = ? WHERE id = ?"), {unr, id});
        return id;
    }

    // Two workstations, each its own connection made and used in its own
    // thread, take `perThread` numbers each at the same time.
    QList<qint64> takeInTwoThreads(int perThread, const std::function<qint64(Database&)>& takeOne)
    {
        // Each thread appends only to its own list, so no lock is needed; the lists are read only
        // after both threads are joined.
        QList<qint64> taken[2];
        std::thread threads[2];
        for (int t = 0; t < 2; ++t) {
            threads[t] = std::thread([&, t] {
                try {
                    // Built inside the thread from the test's config, so the two threads contend
                    // in the database as two workstations would, not inside one connection.
                    Database own(testDb_.config());
                    own.open();
                    for (int i = 0; i < perThread; ++i)
                        taken[t].append(takeOne(own));
                } catch (const DbError& error) {
                    // Turned into a test failure here, because an exception leaving a std::thread
                    // function calls std::terminate.
                    ADD_FAILURE() << error.userMessage().toStdString();
                }
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        // The order between the threads is lost here; expectDistinctAndConsecutive sorts before it
        // checks.
        return taken[0] + taken[1];
    }

    // Takes the list by value so the sort does not touch the caller's list. A right count, no
    // duplicates and the right smallest and largest value together rule out gaps: 1000 distinct
    // numbers from 1001 to 2000 can only be 1001 to 2000.
    static void expectDistinctAndConsecutive(QList<qint64> numbers, qint64 first, int count)
    {
        // ASSERT, so front() and back() are never read on a short or empty list.
        ASSERT_EQ(numbers.size(), count);
        EXPECT_EQ(QSet<qint64>(numbers.begin(), numbers.end()).size(), count);
        std::sort(numbers.begin(), numbers.end());
        EXPECT_EQ(numbers.front(), first);
        EXPECT_EQ(numbers.back(), first + count - 1);
    }
};

struct SeriesCase {
    SetupSeries series;
    const char* column;
    qint64 storedBefore;
    qint64 taken;       // what the take returns
    qint64 storedAfter; // what the row holds afterwards
};

TEST_F(NumberSeriesTest, EachSeriesKeepsItsOwnMeaning)
{
    // Four different start values, so a take that moved the wrong column would show up as a wrong
    // number.
    db().exec(QStringLiteral("UPDATE setup SET ordrenr = 1000, faknr = 500, kreditnr = 70, bilagsnr = 9"));
    const SeriesCase cases[] = {
        // ordrenr holds the last number used: the new order gets the next one.
        {SetupSeries::OrderNumber, "ordrenr", 1000, 1001, 1001},
        // The others hold the number to use next.
        {SetupSeries::InvoiceNumber, "faknr", 500, 500, 501},
        {SetupSeries::CreditNoteNumber, "kreditnr", 70, 70, 71},
        {SetupSeries::VoucherNumber, "bilagsnr", 9, 9, 10},
    };
    for (const SeriesCase& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(stored(QString::fromLatin1(c.column)), c.storedBefore);
        EXPECT_EQ(takeNumber(db(), c.series), c.taken);
        EXPECT_EQ(stored(QString::fromLatin1(c.column)), c.storedAfter);
    }
    // Each take moved only its own series.
    EXPECT_EQ(stored(QStringLiteral("ordrenr")), 1001);
    EXPECT_EQ(stored(QStringLiteral("faknr")), 501);
}

TEST_F(NumberSeriesTest, TwoWorkstationsGetDistinctConsecutiveOrderNumbers)
{
    const qint64 before = stored(QStringLiteral("ordrenr"));
    const QList<qint64> numbers
        = takeInTwoThreads(500, [](Database& own) { return takeNumber(own, SetupSeries::OrderNumber); });
    // 500 takes per thread give 1000 numbers. Order numbers start at before + 1 because ordrenr
    // holds the last one used, and the row ends at before + 1000, the last number handed out.
    expectDistinctAndConsecutive(numbers, before + 1, 1000);
    EXPECT_EQ(stored(QStringLiteral("ordrenr")), before + 1000);
}

TEST_F(NumberSeriesTest, TwoWorkstationsGetDistinctConsecutiveInvoiceNumbers)
{
    const qint64 before = stored(QStringLiteral("faknr"));
    const QList<qint64> numbers
        = takeInTwoThreads(500, [](Database& own) { return takeNumber(own, SetupSeries::InvoiceNumber); });
    // Invoice numbers start at before itself, and the row ends at before + 1000, the next number
    // to hand out.
    expectDistinctAndConsecutive(numbers, before, 1000);
    EXPECT_EQ(stored(QStringLiteral("faknr")), before + 1000);
}

TEST_F(NumberSeriesTest, TwoWorkstationsGetDistinctConsecutiveCustomerCounters)
{
    const qint64 id = addCustomer(0);
    const QList<qint64> numbers
        = takeInTwoThreads(500, [id](Database& own) { return takeCustomerOrderCounter(own, id); });
    // The counter starts at 0 and the first take returns 1, so it counts like ordrenr.
    expectDistinctAndConsecutive(numbers, 1, 1000);
}

TEST_F(NumberSeriesTest, TakesInsideARolledBackActionGiveTheNumbersBack)
{
    const qint64 order = stored(QStringLiteral("ordrenr"));
    const qint64 invoice = stored(QStringLiteral("faknr"));
    // Counter 4, so each take below returns 5.
    const qint64 customer = addCustomer(4);
    {
        // Never committed, so leaving the block rolls back every take made inside it.
        Transaction action(db());
        EXPECT_EQ(takeNumber(db(), SetupSeries::OrderNumber), order + 1);
        EXPECT_EQ(takeNumber(db(), SetupSeries::InvoiceNumber), invoice);
        EXPECT_EQ(takeCustomerOrderCounter(db(), customer), 5);
        // The action fails before its commit.
    }
    // The same three numbers come back, which shows the rollback undid all three takes.
    EXPECT_EQ(takeNumber(db(), SetupSeries::OrderNumber), order + 1);
    EXPECT_EQ(takeNumber(db(), SetupSeries::InvoiceNumber), invoice);
    EXPECT_EQ(takeCustomerOrderCounter(db(), customer), 5);
}

TEST_F(NumberSeriesTest, TakesInsideACommittedActionStay)
{
    const qint64 order = stored(QStringLiteral("ordrenr"));
    {
        Transaction action(db());
        EXPECT_EQ(takeNumber(db(), SetupSeries::OrderNumber), order + 1);
        // The second take in the same transaction sees the first take's change and returns order +
        // 2.
        EXPECT_EQ(takeNumber(db(), SetupSeries::OrderNumber), order + 2);
        action.commit();
    }
    EXPECT_EQ(stored(QStringLiteral("ordrenr")), order + 2);
}

TEST_F(NumberSeriesTest, CustomerWithoutCounterGetsOne)
{
    const qint64 id = addCustomer(0);
    // The column is made nullable so the row can hold no counter at all; such a customer then gets
    // 1, then 2.
    db().exec(QStringLiteral("ALTER TABLE cust MODIFY unr INT NULL"));
    db().exec(QStringLiteral("UPDATE cust SET unr = NULL WHERE id = ?"), {id});
    EXPECT_EQ(takeCustomerOrderCounter(db(), id), 1);
    EXPECT_EQ(takeCustomerOrderCounter(db(), id), 2);
}

TEST_F(NumberSeriesTest, MissingRowsAreErrorsNotStaleNumbers)
{
    // A number taken earlier on this connection must not come back as the
    // answer for a row that is not there.
    takeNumber(db(), SetupSeries::OrderNumber);
    // 999999 is an id no customer here has; the earlier order number must not leak out as the
    // answer.
    EXPECT_THROW(takeCustomerOrderCounter(db(), 999999), DbError);

    db().exec(QStringLiteral("DELETE FROM setup"));
    EXPECT_THROW(takeNumber(db(), SetupSeries::InvoiceNumber), DbError);
}

TEST_F(NumberSeriesTest, SecondSetupRowIsAnErrorAndMovesNothing)
{
    // With two setup rows the take must throw, and the unchanged sum shows neither row was moved.
    db().exec(QStringLiteral("INSERT INTO setup (ordrenr, faknr) VALUES (5000, 5000)"));
    const qint64 before = db().scalar(QStringLiteral("SELECT SUM(ordrenr) FROM setup")).toLongLong();
    EXPECT_THROW(takeNumber(db(), SetupSeries::OrderNumber), DbError);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT SUM(ordrenr) FROM setup")).toLongLong(), before);
}

} // namespace
