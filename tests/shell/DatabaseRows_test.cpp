#include "shell/ResultRows.h"

#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"

#include <QElapsedTimer>
#include <QSqlQuery>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// Rows handed on by Database::readRows: as many as the server sends in
// several parts, texts with Danish letters, NULLs and numbers.
class DatabaseReadRows : public DatabaseTest {
protected:
    static constexpr int count = 20'000;

    DatabaseReadRows()
        : DatabaseTest(TestDatabase::Schema::Empty)
    {
        db().exec(QStringLiteral("CREATE TABLE t (id INT AUTO_INCREMENT PRIMARY KEY, navn VARCHAR(40), n INT) "
                                 "ENGINE=InnoDB"));
        db().exec(QStringLiteral("INSERT INTO t (navn, n) SELECT IF(seq % 7 = 0, NULL, CONCAT('Ærø ', seq % 100)), "
                                 "CAST(seq AS SIGNED) - 10000 FROM seq_1_to_%1")
                      .arg(count));
        db().exec(QStringLiteral("CREATE TABLE log (id INT AUTO_INCREMENT PRIMARY KEY, navn VARCHAR(40)) "
                                 "ENGINE=InnoDB"));
    }

    struct Row {
        qint64 id = 0;
        QString name;
        bool nameNull = false;
        qint64 n = 0;
        bool operator==(const Row&) const = default;
    };

    static Row rowOf(const ResultRows& rows)
    {
        return {rows.integer(0), rows.text(1), rows.isNull(1), rows.integer(2)};
    }

    std::vector<Row> readThroughExec(Database& d, const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery query = d.exec(sql, values);
        std::vector<Row> rows;
        while (query.next())
            rows.push_back({query.value(0).toLongLong(), query.value(1).toString(), query.isNull(1),
                            query.value(2).toLongLong()});
        return rows;
    }

    std::vector<Row> readStreamed(Database& d, const QString& sql, const QVariantList& values = {})
    {
        std::vector<Row> rows;
        d.readRows(sql, values, [&](const ResultRows& row) {
            rows.push_back(rowOf(row));
            return true;
        });
        return rows;
    }

    qint64 connectionId(Database& d) { return d.scalar(QStringLiteral("SELECT CONNECTION_ID()")).toLongLong(); }

    void kill(qint64 id)
    {
        auto other = testDb_.connect();
        other->exec(QStringLiteral("KILL CONNECTION %1").arg(id));
    }

    int logged() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM log")).toInt(); }
    void log(const QString& name) { db().exec(QStringLiteral("INSERT INTO log (navn) VALUES (?)"), {name}); }

    const QString all = QStringLiteral("SELECT id, navn, n FROM t ORDER BY id");
    // The rows up to id 15000 come at once; then the server waits `seconds`
    // before the rest.
    static QString pausingAt15000(int seconds)
    {
        return QStringLiteral("SELECT id, navn, IF(id = 15000, SLEEP(%1), n) FROM t ORDER BY id").arg(seconds);
    }
};

// What the rows read as, outside a transaction and inside one, with values
// and without: the same as exec() gives, and the connection goes on with
// the action's next statement.
TEST_F(DatabaseReadRows, HandsOnWhatExecReads)
{
    struct Case {
        const char* name;
        QString sql;
        QVariantList values;
        size_t rows;
    };
    const Case cases[] = {
        {"every row", all, {}, size_t(count)},
        // "Ærø 1" and "Ærø 10" to "Ærø 19" among the first 14,999, each seventh NULL.
        {"values", QStringLiteral("SELECT id, navn, n FROM t WHERE navn LIKE ? AND n < ? ORDER BY id DESC"),
         {QStringLiteral("Ærø 1%"), 5000}, 1414},
        {"no row", QStringLiteral("SELECT id, navn, n FROM t WHERE id < ?"), {0}, 0},
    };
    for (const bool inTransaction : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (inTransaction ? ", in a transaction" : ""));
            const std::vector<Row> expected = readThroughExec(db(), c.sql, c.values);
            EXPECT_EQ(expected.size(), c.rows);
            if (!inTransaction) {
                EXPECT_TRUE(readStreamed(db(), c.sql, c.values) == expected);
                continue;
            }
            runTransaction(db(), [&] {
                log(QStringLiteral("før"));
                EXPECT_TRUE(readStreamed(db(), c.sql, c.values) == expected);
                log(QStringLiteral("efter"));
            });
        }
    }
    EXPECT_EQ(logged(), 6);
}

// A read that stops early, whose row function throws, or whose row function
// runs a statement (which fails) leaves the connection ready for the next
// statement: the same connection, inside and outside a transaction.
TEST_F(DatabaseReadRows, AnEarlyStopOrAnExceptionLeavesTheConnectionReady)
{
    struct Case {
        const char* name;
        std::function<bool(int handed)> row;
        bool throws;
    };
    const Case cases[] = {
        {"early stop", [](int handed) { return handed < 10; }, false},
        {"exception", [](int handed) {
             if (handed == 10)
                 throw std::runtime_error("stop");
             return true;
         }, true},
        {"statement in the row function", [this](int handed) {
             if (handed == 10)
                 db().scalar(QStringLiteral("SELECT 1"));
             return true;
         }, true},
    };
    const qint64 id = connectionId(db());
    for (const bool inTransaction : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (inTransaction ? ", in a transaction" : ""));
            std::unique_ptr<Transaction> action;
            if (inTransaction) {
                action = std::make_unique<Transaction>(db());
                log(QString::fromLatin1(c.name));
            }
            int handed = 0;
            bool threw = false;
            try {
                db().readRows(all, {}, [&](const ResultRows& rows) {
                    EXPECT_EQ(rows.integer(0), ++handed);
                    return c.row(handed);
                });
            } catch (const std::exception&) {
                threw = true;
            }
            EXPECT_EQ(threw, c.throws);
            EXPECT_EQ(handed, 10);
            EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), count);
            EXPECT_TRUE(readStreamed(db(), all).size() == size_t(count));
            if (action)
                action->commit();
            EXPECT_EQ(connectionId(db()), id);
        }
    }
    EXPECT_EQ(logged(), 3);
}

// The server's error in the middle of the rows ends the read in Danish with
// the server's text, after rows were handed on; the action is rolled back
// and the connection stays.
TEST_F(DatabaseReadRows, AnErrorMidReadEndsTheActionWithTheServersText)
{
    // From id 15000 on the subquery finds two rows, which it may not.
    const QString sql = QStringLiteral("SELECT t.id, t.navn, (SELECT u.id FROM t u WHERE u.id IN (t.id, t.id - 1) "
                                       "AND t.id >= 15000) FROM t ORDER BY t.id");
    const qint64 id = connectionId(db());
    for (const bool inTransaction : {false, true}) {
        SCOPED_TRACE(inTransaction ? "in a transaction" : "alone");
        ScriptedPrompter prompter;
        int handed = 0;
        EXPECT_FALSE(runAction(prompter, [&] {
            Transaction action(db());
            log(QStringLiteral("x"));
            if (!inTransaction)
                action.commit();
            db().readRows(sql, {}, [&](const ResultRows&) {
                ++handed;
                return true;
            });
            if (inTransaction)
                action.commit();
        }));
        EXPECT_GT(handed, 0);
        EXPECT_LT(handed, 15000);
        ASSERT_EQ(prompter.shown().size(), 1);
        EXPECT_TRUE(prompter.shown().front().text.contains(QStringLiteral("Subquery returns more than 1 row")))
            << prompter.shown().front().text.toStdString();
        EXPECT_EQ(connectionId(db()), id);
    }
    // The action inside the transaction left nothing.
    EXPECT_EQ(logged(), 1);
}

// A connection lost before the first row is opened again and the read
// made on the new one, as exec() does; lost once rows were handed on, the
// read ends with the lost-connection message and is not made again, since
// the rows would be handed on twice. Inside a transaction either ends the
// action, rolled back. The next statement finds a working connection.
TEST_F(DatabaseReadRows, ALostConnectionIsReadAgainOnlyBeforeTheFirstRow)
{
    struct Case {
        const char* name;
        bool inTransaction;
        bool midRead;
        const char* message; // empty: read whole on the new connection
    };
    const Case cases[] = {
        {"before the first row", false, false, ""},
        {"before the first row, in a transaction", true, false, "rullet tilbage"},
        {"in the middle", false, true, "mens rækkerne blev læst"},
        {"in the middle, in a transaction", true, true, "rullet tilbage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 id = connectionId(db());
        ScriptedPrompter prompter;
        std::vector<qint64> handed;
        const bool ok = runAction(prompter, [&] {
            std::unique_ptr<Transaction> action;
            if (c.inTransaction) {
                action = std::make_unique<Transaction>(db());
                log(QStringLiteral("x"));
            }
            if (!c.midRead)
                kill(id);
            db().readRows(c.midRead ? pausingAt15000(5) : all, {}, [&](const ResultRows& rows) {
                handed.push_back(rows.integer(0));
                if (c.midRead && handed.size() == 10)
                    kill(id);
                return true;
            });
            if (action)
                action->commit();
        });
        const QString message = prompter.shown().empty() ? QString() : prompter.shown().front().text;
        if (qstrlen(c.message) == 0) {
            EXPECT_TRUE(ok) << message.toStdString();
            EXPECT_EQ(handed.size(), size_t(count));
        } else {
            EXPECT_FALSE(ok);
            EXPECT_TRUE(message.contains(QString::fromUtf8(c.message))) << message.toStdString();
            EXPECT_FALSE(message.contains(QStringLiteral("genstart"))) << message.toStdString();
        }
        // Each row once, in order: nothing handed on twice.
        for (size_t i = 0; i < handed.size(); ++i)
            ASSERT_EQ(handed[i], qint64(i + 1));
        EXPECT_EQ(logged(), 0);
        EXPECT_EQ(readStreamed(db(), all).size(), size_t(count));
        EXPECT_NE(connectionId(db()), id);
    }
}

// A read whose rows stop coming for the read timeout ends with the
// lost-connection message within the limit, counted from the last row, and
// is not waited for a second time.
TEST_F(DatabaseReadRows, RowsThatStopComingEndTheReadAtTheReadTimeout)
{
    DbConfig config = testDb_.config();
    config.readTimeoutSeconds = 2;
    Database connection(config);
    connection.open();
    const qint64 id = connectionId(connection);
    int handed = 0;
    QElapsedTimer timer;
    timer.start();
    try {
        connection.readRows(pausingAt15000(30), {}, [&](const ResultRows&) {
            ++handed;
            return true;
        });
        ADD_FAILURE() << "the read outlived the read timeout";
    } catch (const DbError& error) {
        EXPECT_EQ(error.kind(), DbError::Kind::ConnectionLost);
        EXPECT_TRUE(error.userMessage().startsWith(QStringLiteral("Tabt forbindelse til server, genstart programmet")))
            << error.userMessage().toStdString();
    }
    EXPECT_GE(timer.elapsed(), 1900);
    EXPECT_LT(timer.elapsed(), 3900);
    EXPECT_GT(handed, 0);
    kill(id);
    EXPECT_EQ(connection.scalar(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), count);
}

} // namespace
