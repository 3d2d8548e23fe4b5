#include "shell/ResultRows.h"

#include "support/TestDatabase.h"

#include <QSqlQuery>

using namespace vardolin;
using namespace vardolin::test;

namespace {

class ResultRowsTest : public DatabaseTest {
protected:
    ResultRowsTest()
        : DatabaseTest(TestDatabase::Schema::Empty)
    {
    }
};

// Every reading gives what the query's own value gives, over the kinds of
// columns and values the program's tables hold: texts with Danish letters
// and characters Windows-1252 has none for, empty and NULL texts, a text
// repeated from the row before and after a NULL, whole numbers, dates and
// date-times (the zero date an older server let through too). Read from the
// result the client library holds (a statement sent as text, as every read
// goes), through the query (a statement prepared on the server) and as
// Database::readRows hands the rows on.
TEST_F(ResultRowsTest, ReadsWhatTheQuerysValuesRead)
{
    Database& d = db();
    d.exec(QStringLiteral("CREATE TABLE t (id INT NOT NULL AUTO_INCREMENT PRIMARY KEY, txt VARCHAR(40), body TEXT, "
                          "n INT, d DATE, dt DATETIME) ENGINE=InnoDB"));
    const QString insert = QStringLiteral("INSERT INTO t (txt, body, n, d, dt) VALUES (?, ?, ?, ?, ?)");
    d.exec(insert, {QStringLiteral("Ærø"), QStringLiteral("Linje 1\r\nLinje 2"), 42, QDate(2024, 3, 5),
                    QDateTime(QDate(2024, 3, 5), QTime(8, 30, 15))});
    d.exec(insert, {QStringLiteral("Ærø"), QStringLiteral("€ Ő 😀"), -7, QDate(1999, 12, 31),
                    QDateTime(QDate(2000, 1, 1), QTime(0, 0))});
    d.exec(insert, {QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
    d.exec(insert, {QStringLiteral("Ærø"), QString(""), 0, QDate(2024, 2, 29),
                    QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59))});
    d.exec(insert, {QString(""), QString(""), 2147483647, QDate(2024, 2, 29), QVariant()});
    const QString mode = d.scalar(QStringLiteral("SELECT @@SESSION.sql_mode")).toString();
    d.exec(QStringLiteral("SET SESSION sql_mode = ''"));
    d.exec(QStringLiteral(
        "INSERT INTO t (txt, n, d, dt) VALUES ('x', -2147483648, '0000-00-00', '0000-00-00 00:00:00')"));
    d.exec(QStringLiteral("SET SESSION sql_mode = '%1'").arg(mode));

    const QString select = QStringLiteral("SELECT txt, body, n, d, dt FROM t ORDER BY id");
    // Each row's readings against the query's values of the same row.
    const auto compare = [](const ResultRows& rows, QSqlQuery& expected) {
        for (int column = 0; column < 5; ++column)
            EXPECT_EQ(rows.isNull(column), expected.isNull(column)) << column;
        for (int column : {0, 1}) {
            const QString text = expected.value(column).toString();
            EXPECT_EQ(rows.text(column), text) << column;
            EXPECT_EQ(rows.text(column).isNull(), text.isNull()) << column;
        }
        EXPECT_EQ(rows.integer(2), expected.value(2).toLongLong());
        EXPECT_EQ(rows.date(3), expected.value(3).toDate());
        EXPECT_EQ(rows.dateTime(3), expected.value(3).toDateTime());
        EXPECT_EQ(rows.date(4), expected.value(4).toDate());
        EXPECT_EQ(rows.dateTime(4), expected.value(4).toDateTime());
    };
    for (const bool prepared : {false, true}) {
        SCOPED_TRACE(prepared ? "prepared" : "sent as text");
        const auto run = [&] {
            if (!prepared)
                return d.exec(select);
            QSqlQuery query(d.handle());
            query.setForwardOnly(true);
            EXPECT_TRUE(query.prepare(select) && query.exec());
            return query;
        };
        QSqlQuery expected = run();
        QSqlQuery query = run();
        ResultRows rows(query);
        int count = 0;
        while (rows.next()) {
            ASSERT_TRUE(expected.next());
            SCOPED_TRACE(count);
            compare(rows, expected);
            ++count;
        }
        EXPECT_FALSE(expected.next());
        EXPECT_EQ(count, 6);
    }

    // Handed on by Database::readRows as the server sends them.
    SCOPED_TRACE("streamed");
    QSqlQuery expected = d.exec(select);
    int count = 0;
    d.readRows(select, {}, [&](const ResultRows& rows) {
        EXPECT_TRUE(expected.next());
        SCOPED_TRACE(count);
        compare(rows, expected);
        ++count;
        return true;
    });
    EXPECT_FALSE(expected.next());
    EXPECT_EQ(count, 6);
}

// Texts and date-times a column reads over and over, ones it never repeats
// and long texts, past the first few hundred rows: each row reads its own,
// held or streamed.
TEST_F(ResultRowsTest, ValuesThatRecurOrNeverDoReadAsTheirOwnRow)
{
    Database& d = db();
    d.exec(QStringLiteral("CREATE TABLE t (id INT NOT NULL PRIMARY KEY, often VARCHAR(20), once VARCHAR(20), "
                          "longer VARCHAR(200), at DATETIME, day DATE) ENGINE=InnoDB"));
    // Date-times that recur and ones that do not, a day in turn.
    d.exec(QStringLiteral("INSERT INTO t SELECT seq, ELT(1 + seq % 5, 'Ærø', 'Øst', 'ærø', '', 'x'), "
                          "IF(seq % 9 = 0, NULL, CONCAT('nr ', seq)), CONCAT(REPEAT('å', 70), seq % 3), "
                          "IF(seq < 1000, TIMESTAMP('2024-03-31 01:30:00') + INTERVAL (seq % 4) HOUR, "
                          "TIMESTAMP('2024-01-01 08:00:00') + INTERVAL seq MINUTE), "
                          "IF(seq % 11 = 0, NULL, DATE('2024-02-27') + INTERVAL (seq % 4) DAY) "
                          "FROM seq_1_to_2000"));
    const QString select = QStringLiteral("SELECT often, once, longer, at, day FROM t ORDER BY id");
    const auto compare = [](const ResultRows& rows, QSqlQuery& expected) {
        for (int column = 0; column < 3; ++column) {
            const QString text = expected.value(column).toString();
            ASSERT_EQ(rows.text(column), text) << column;
            ASSERT_EQ(rows.text(column).isNull(), text.isNull()) << column;
        }
        for (int column : {3, 4}) {
            ASSERT_EQ(rows.dateTime(column), expected.value(column).toDateTime()) << column;
            ASSERT_EQ(rows.date(column), expected.value(column).toDate()) << column;
        }
    };
    QSqlQuery expected = d.exec(select);
    QSqlQuery held = d.exec(select);
    ResultRows rows(held);
    int count = 0;
    while (rows.next()) {
        ASSERT_TRUE(expected.next());
        compare(rows, expected);
        ++count;
    }
    EXPECT_EQ(count, 2000);

    expected = d.exec(select);
    count = 0;
    d.readRows(select, {}, [&](const ResultRows& streamed) {
        EXPECT_TRUE(expected.next());
        compare(streamed, expected);
        ++count;
        return true;
    });
    EXPECT_EQ(count, 2000);
}

} // namespace
