/*
 * Tests the database layer against a real server, one fresh empty schema per test, with the
 * user-facing outcome checked through a ScriptedPrompter that records each message instead of
 * showing it. They cover bound values that round-trip unchanged, nested Transaction scopes that
 * commit or roll back as one action, and connections killed from outside that are reopened and
 * repeated only when no change can be lost. They also cover deadlock victims that run again,
 * server errors turned into Danish texts, TcpRelay proxies that cut or move the connection, and
 * read timeouts that LongJob can widen. runAction returns false and records one message when its
 * work throws, and several tests rely on that.
 */
#include "support/Deadlock.h"
#include "support/ScriptedPrompter.h"
#include "support/TcpRelay.h"
#include "support/TestDatabase.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <iterator>
#include <limits>
#include <functional>
#include <optional>
#include <thread>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// Base fixture: every test starts with table t on InnoDB, so row locks and rollback apply to it,
// and has a prompter to catch what runAction would show.
class DatabaseLayer : public DatabaseTest {
protected:
    DatabaseLayer() : DatabaseTest(TestDatabase::Schema::Empty)
    {
        // navn holds at most 10 characters, so the 11-character "elleve tegn" used below trips
        // strict mode instead of being cut.
        db().exec(QStringLiteral("CREATE TABLE t (id INT AUTO_INCREMENT PRIMARY KEY, navn VARCHAR(10)) "
                                 "ENGINE=InnoDB"));
    }

    int rows() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(); }
    // The name goes as a bound value, never spliced into the SQL text.
    void insert(const QString& name) { db().exec(QStringLiteral("INSERT INTO t (navn) VALUES (?)"), {name}); }

    // Ends this test's main connection from another connection, as a server
    // restart or an administrator would.
    void killMainConnection()
    {
        // The id is read on the main connection itself, so the KILL sent from the second
        // connection ends exactly that session; the second connection goes out of scope when the
        // helper returns.
        const qint64 id = db().scalar(QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
        auto other = testDb_.connect();
        other->exec(QStringLiteral("KILL CONNECTION %1").arg(id));
    }

    // Records each message with its kind, caption and text, so tests can count messages and
    // inspect their wording.
    ScriptedPrompter prompter;
};

// A quote with a trailing backslash, non-ASCII letters and injection-shaped text are each read
// back by their own id, so any escaping or encoding slip shows as a mismatch.
TEST_F(DatabaseLayer, TextRoundTripsThroughBoundParameters)
{
    db().exec(QStringLiteral("CREATE TABLE names (id INT AUTO_INCREMENT PRIMARY KEY, navn TEXT)"));
    for (const QString& text : {QStringLiteral("O'Brien\\"), QStringLiteral("Ærø"),
                                QStringLiteral("'; DROP TABLE names; --")}) {
        db().exec(QStringLiteral("INSERT INTO names (navn) VALUES (?)"), {text});
        const qint64 id = db().lastInsertId();
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT navn FROM names WHERE id = ?"), {id}).toString(), text);
    }
}

// The inner part's commit does not make "så" permanent: the insert into the missing table fails
// the whole action, so both rows go.
TEST_F(DatabaseLayer, FailingStatementRollsTheWholeActionBackAndIsReportedOnce)
{
    const bool ok = runAction(prompter, [&] {
        Transaction action(db());
        insert(QStringLiteral("først"));
        {
            Transaction part(db());
            insert(QStringLiteral("så"));
            part.commit();
        }
        db().exec(QStringLiteral("INSERT INTO mangler (navn) VALUES (?)"), {QStringLiteral("x")});
        action.commit();
    });

    EXPECT_FALSE(ok);
    EXPECT_EQ(rows(), 0);
    // The error passes out through both Transaction scopes, yet the user sees one message, not one
    // per scope.
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().front().kind, ScriptedPrompter::Kind::Error);
    // The caption says it is a database error; the text does not say it again.
    EXPECT_EQ(prompter.shown().front().caption, QStringLiteral("Databasefejl"));
    EXPECT_FALSE(prompter.shown().front().text.contains(QStringLiteral("Databasefejl")))
        << prompter.shown().front().text.toStdString();
    // The server's own text names the missing table.
    EXPECT_TRUE(prompter.shown().front().text.contains(QStringLiteral("mangler")))
        << prompter.shown().front().text.toStdString();
}

// Leaving an inner part without commit marks the whole action failed, so the outer commit fails
// and "a" and "b" are both gone.
TEST_F(DatabaseLayer, AbandonedInnerPartRollsBackTheWholeAction)
{
    const bool ok = runAction(prompter, [&] {
        Transaction action(db());
        insert(QStringLiteral("a"));
        {
            Transaction part(db());
            insert(QStringLiteral("b"));
            // Left without commit.
        }
        action.commit();
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(prompter.count(ScriptedPrompter::Kind::Error), 1);

    // The connection is ready for the next action.
    EXPECT_TRUE(runAction(prompter, [&] {
        Transaction action(db());
        insert(QStringLiteral("c"));
        action.commit();
    }));
    EXPECT_EQ(rows(), 1);
}

// Strict mode: 11 characters into VARCHAR(10) is an error rather than a truncated row, and "abc"
// into the INT id is an error rather than 0.
TEST_F(DatabaseLayer, StrictModeRejectsTooLongValuesInsteadOfTruncating)
{
    EXPECT_THROW(insert(QStringLiteral("elleve tegn")), DbError);
    EXPECT_EQ(rows(), 0);
    EXPECT_THROW(db().exec(QStringLiteral("INSERT INTO t (id) VALUES (?)"), {QStringLiteral("abc")}), DbError);
    EXPECT_EQ(rows(), 0);
}

// Outside a transaction a lost connection is reopened and the statement repeated without the
// caller noticing; the new connection id proves a reopen happened.
TEST_F(DatabaseLayer, KilledConnectionOutsideTransactionIsReopenedAndTheStatementRepeated)
{
    const qint64 before = db().scalar(QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
    killMainConnection();

    insert(QStringLiteral("efter"));

    EXPECT_EQ(rows(), 1);
    EXPECT_NE(db().scalar(QStringLiteral("SELECT CONNECTION_ID()")).toLongLong(), before);
    // The new session has the same settings as the first.
    EXPECT_THROW(insert(QStringLiteral("elleve tegn")), DbError);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT @@character_set_client")).toString(), QStringLiteral("utf8mb4"));
}

// Same recovery for a statement with no bound values.
TEST_F(DatabaseLayer, KilledConnectionOutsideTransactionRepeatsAPlainStatement)
{
    killMainConnection();
    db().exec(QStringLiteral("INSERT INTO t (navn) VALUES ('x')"));
    EXPECT_EQ(rows(), 1);
}

// Same recovery for a read with a bound value.
TEST_F(DatabaseLayer, KilledConnectionOutsideTransactionRepeatsAPreparedRead)
{
    insert(QStringLiteral("a"));
    killMainConnection();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT navn FROM t WHERE navn = ?"), {QStringLiteral("a")}).toString(),
              QStringLiteral("a"));
}

// A change cut off while running may already have taken effect, so it is reported, telling the
// user to check, instead of being repeated.
TEST_F(DatabaseLayer, ChangeCutOffWhileRunningIsReportedNotMadeTwice)
{
    insert(QStringLiteral("a"));
    const qint64 id = db().scalar(QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
    const DbConfig config = testDb_.config();
    // The killer has its own Database on its own thread; after 300 ms the UPDATE below is sure to
    // be inside its 2-second SLEEP when the KILL arrives.
    std::thread killer([config, id] {
        Database other(config);
        other.open();
        QThread::msleep(300);
        other.exec(QStringLiteral("KILL CONNECTION %1").arg(id));
    });
    try {
        db().exec(QStringLiteral("UPDATE t SET navn = CONCAT(navn, 'x') WHERE SLEEP(2) = 0"));
        ADD_FAILURE() << "the statement survived the kill";
    } catch (const DbError& error) {
        EXPECT_TRUE(error.userMessage().contains(QStringLiteral("Kontrollér om ændringen blev gemt")))
            << error.userMessage().toStdString();
    }
    killer.join();
    // Never made a second time; the connection works again.
    EXPECT_NE(db().scalar(QStringLiteral("SELECT navn FROM t")).toString(), QStringLiteral("axx"));
    EXPECT_EQ(rows(), 1);
}

// Inside a transaction a loss is not repaired silently: "a" was written on the dead session, so
// the action fails with the rolled-back text and nothing of it survives.
TEST_F(DatabaseLayer, KilledConnectionInsideTransactionFailsTheActionAndTheNextActionWorks)
{
    const bool ok = runAction(prompter, [&] {
        Transaction action(db());
        insert(QStringLiteral("a"));
        killMainConnection();
        insert(QStringLiteral("b"));
        action.commit();
    });
    EXPECT_FALSE(ok);
    ASSERT_EQ(prompter.count(ScriptedPrompter::Kind::Error), 1);
    EXPECT_TRUE(prompter.shown().front().text.contains(QStringLiteral("rullet tilbage")));
    EXPECT_EQ(rows(), 0);

    EXPECT_TRUE(runAction(prompter, [&] {
        Transaction action(db());
        insert(QStringLiteral("c"));
        action.commit();
    }));
    EXPECT_EQ(rows(), 1);
    // The count stays at one, so the second action ran without any new error.
    EXPECT_EQ(prompter.count(ScriptedPrompter::Kind::Error), 1);
}

TEST_F(DatabaseLayer, CommitCutOffWhileRunningIsReportedAsUncertainNotAsRolledBack)
{
    // The COMMIT reaches the server, and the connection breaks before its answer.
    TcpRelay relay(testDb_.config().port, "COMMIT");
    // viaRelay reaches the same server through the relay, so rows() on the direct connection sees
    // what the server really kept.
    DbConfig config = testDb_.config();
    config.port = relay.port();
    Database viaRelay(config);
    viaRelay.open();

    ScriptedPrompter p;
    const bool ok = runAction(p, [&] {
        Transaction action(viaRelay);
        viaRelay.exec(QStringLiteral("INSERT INTO t (navn) VALUES (?)"), {QStringLiteral("gemt?")});
        action.commit();
    });

    // The COMMIT succeeded on the server, so the message must say to check, not that it was rolled
    // back.
    EXPECT_FALSE(ok);
    ASSERT_EQ(p.shown().size(), 1);
    const QString message = p.shown().front().text;
    EXPECT_TRUE(message.contains(QStringLiteral("Kontrollér om ændringen blev gemt"))) << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("rullet tilbage"))) << message.toStdString();
    // The server did make it: telling the user it was rolled back would
    // have them enter it a second time.
    EXPECT_EQ(rows(), 1);
    // The connection works for the next action.
    EXPECT_EQ(viaRelay.scalar(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 1);
}

// Inside a transaction no statement goes through the server's prepare step
// (a cluster node may abort the transaction there and still answer with
// success): the values go as text, and come back exactly as they went. A
// change outside a transaction is still prepared each time, and after a
// loss the connection works as before.
TEST_F(DatabaseLayer, InsideATransactionNothingIsPreparedOnTheServer)
{
    // Reads the session's Com_stmt_prepare counter; -1 if the status row is missing, which never
    // equals a real count.
    const auto prepares = [&] {
        QSqlQuery status = db().exec(QStringLiteral("SHOW SESSION STATUS LIKE 'Com_stmt_prepare'"));
        return status.next() ? status.value(1).toInt() : -1;
    };
    // One column per value type, so every kind of bound value is sent as text inside a transaction
    // and compared after reading it back.
    db().exec(QStringLiteral("CREATE TABLE v (id INT AUTO_INCREMENT PRIMARY KEY, txt TEXT, i BIGINT, d DOUBLE, "
                             "day DATE, at DATETIME(3), b BLOB, dec2 DECIMAL(10,2))"));
    const QString add = QStringLiteral("INSERT INTO t (navn) VALUES (?)");
    const QString find = QStringLiteral("SELECT navn FROM t WHERE navn LIKE ? ORDER BY id");
    const auto action = [&](const QString& name) {
        runTransaction(db(), [&] {
            // Both the execKept and the exec forms are checked, and a read through execKept must
            // see the two rows just written in the same transaction.
            db().execKept(add, {name});
            db().exec(add, {name + QStringLiteral("2")});
            QSqlQuery found = db().execKept(find, {name + QLatin1Char('%')});
            QStringList names;
            while (found.next())
                names << found.value(0).toString();
            EXPECT_EQ(names, QStringList({name, name + QStringLiteral("2")}));
        });
    };
    const int before = prepares();
    action(QStringLiteral("a"));
    action(QStringLiteral("b"));
    EXPECT_EQ(prepares(), before) << "nothing is prepared inside a transaction";
    // Two actions of two inserts each: 4 rows.
    EXPECT_EQ(rows(), 4);

    struct Case {
        const char* name;
        // Order matches the column list of the INSERT below.
        QVariantList values; // txt, i, d, day, at, b, dec2
    };
    // Eight bytes given by explicit length, so the leading NUL, a quote, a backslash and high
    // bytes are all kept.
    const QByteArray bytes("\0\x01'\\\xff\xfe\"?", 8);
    // -9007199254740993 is just past 2^53 in magnitude, so it only survives if never turned into a
    // double. 0.1 and 1/3 check that doubles come back bit for bit. A null QString and an empty
    // one must stay NULL and empty respectively.
    const Case cases[] = {
        {"quotes, backslashes, a placeholder and letters",
         {QStringLiteral("O'Brien\\ ? \"Ærø\" '; DROP TABLE t; --"), qint64(-9007199254740993LL), 0.1,
          QDate(2026, 2, 28), QDateTime(QDate(2026, 3, 29), QTime(10, 30, 15, 123)), bytes, QStringLiteral("12.34")}},
        {"extremes", {QString(), std::numeric_limits<qint64>::max(), 1.0 / 3.0, QDate(1, 1, 1),
                      QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999)), QByteArray(), -0.5}},
        {"nulls", {QVariant(), QVariant(), QVariant(), QDate(), QDateTime(), QVariant(), QVariant()}},
        {"large and small doubles", {QStringLiteral("x"), 0, 1.5e300, QDate(2000, 1, 1),
                                     QDateTime(QDate(2000, 1, 1), QTime(0, 0)), QByteArray("a"), 7}},
        {"small double", {QStringLiteral(""), true, -1.25e-7, QDate(2000, 1, 1),
                         QDateTime(QDate(2000, 1, 1), QTime(0, 0)), QByteArray("a"), 0}},
    };
    for (const Case& c : cases) {
        qint64 id = 0;
        // The id is captured inside the transaction and checked after it, on a read outside any
        // transaction.
        runTransaction(db(), [&] {
            // A "?" in a literal or a comment is no placeholder.
            db().exec(QStringLiteral("INSERT INTO v (txt, i, d, day, at, b, dec2) /* ? */ VALUES "
                                     "(?, ?, ?, ?, ?, ?, ?) -- ?\n"),
                      c.values);
            id = db().lastInsertId();
            // '?' = '?' is a literal comparison, so only the id placeholder takes a value and the
            // count is 1.
            EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM v WHERE id = ? AND '?' = '?'"), {id}).toInt(),
                      1);
        });
        QSqlQuery row = db().exec(QStringLiteral("SELECT txt, i, d, day, at, b, dec2 FROM v WHERE id = ?"), {id});
        ASSERT_TRUE(row.next()) << c.name;
        const QVariantList& v = c.values;
        // In the nulls case even the invalid QDate and QDateTime must be stored as NULL.
        if (qstrcmp(c.name, "nulls") == 0) {
            for (int column = 0; column < 7; ++column)
                EXPECT_TRUE(row.isNull(column)) << column;
            continue;
        }
        EXPECT_EQ(row.value(0).toString(), v[0].toString()) << c.name;
        // Distinguishes the null QString of "extremes" (stored NULL) from the empty one of "small
        // double" (stored as an empty, non-null text).
        EXPECT_EQ(row.isNull(0), v[0].toString().isNull()) << c.name;
        EXPECT_EQ(row.value(1).toLongLong(), v[1].toLongLong()) << c.name;
        EXPECT_EQ(row.value(2).toDouble(), v[2].toDouble()) << c.name;
        EXPECT_EQ(row.value(3).toDate(), v[3].toDate()) << c.name;
        EXPECT_EQ(row.value(4).toDateTime(), v[4].toDateTime()) << c.name;
        EXPECT_EQ(row.value(5).toByteArray(), v[5].toByteArray()) << c.name;
        EXPECT_EQ(row.value(6).toDouble(), v[6].toDouble()) << c.name;
    }
    // The reads outside the transactions went as text too: a read may run
    // again on a new connection, so it needs no prepare step.
    EXPECT_EQ(prepares(), before) << "no read is prepared";

    // Outside a transaction a change is prepared each time.
    const int outside = prepares();
    // A change outside a transaction adds exactly one prepare.
    db().execKept(add, {QStringLiteral("c")});
    EXPECT_EQ(prepares(), outside + 1);

    // After a loss the connection is new, and works the same.
    const bool ok = runAction(prompter, [&] {
        Transaction broken(db());
        killMainConnection();
        db().execKept(add, {QStringLiteral("d")});
        broken.commit();
    });
    EXPECT_FALSE(ok);
    action(QStringLiteral("e"));
    // 4 earlier rows, plus "c", plus two from action "e"; "d" was lost: 7.
    EXPECT_EQ(rows(), 7);
}

// On a single server a transaction that waits for the cluster begins as any
// other.
TEST_F(DatabaseLayer, ASingleServerIsNoClusterNode)
{
    // On a single server WaitForCluster, held for the rest of the test, must not block or change
    // how the transaction begins.
    EXPECT_FALSE(db().isClusterNode());
    Database::WaitForCluster waitForCluster(db());
    runTransaction(db(), [&] { insert(QStringLiteral("a")); });
    EXPECT_EQ(rows(), 1);
}

// A placeholder without its value, or a value without its placeholder,
// fails the statement rather than running another one.
TEST_F(DatabaseLayer, ValuesThatDoNotMatchThePlaceholdersFailTheStatement)
{
    // The INSERT has one real placeholder, since its '?' is a literal; zero values and two values
    // are both a mismatch.
    for (const QVariantList& values : {QVariantList{}, QVariantList{1, 2}}) {
        try {
            runTransaction(db(), [&] {
                db().exec(QStringLiteral("INSERT INTO t (navn, id) VALUES ('?', ?)"), values);
            });
            ADD_FAILURE() << "ran with " << values.size() << " values";
        } catch (const DbError& error) {
            EXPECT_TRUE(error.userMessage().startsWith(QStringLiteral("Databasefejl")))
                << error.userMessage().toStdString();
        }
    }
    EXPECT_EQ(rows(), 0);
}

// The server can end a transaction without an error (a cluster node that
// aborted it in favour of another node's write): the action is then taken as
// a deadlock's victim and runs again, instead of reporting success for what
// was never committed.
TEST_F(DatabaseLayer, ATransactionTheServerEndedWithoutAnErrorRunsAgain)
{
    // The server's silent end is found either by the next statement (true) or by the commit
    // (false); both paths must run the work again.
    for (const bool endsBeforeCommit : {true, false}) {
        db().exec(QStringLiteral("DELETE FROM t"));
        int attempts = 0;
        runTransaction(db(), [&] {
            ++attempts;
            insert(QStringLiteral("try %1").arg(attempts));
            if (attempts == 1) {
                // Behind the connection's back, as the node does it.
                QSqlQuery(QStringLiteral("ROLLBACK"), db().handle());
                if (!endsBeforeCommit)
                    return;
                // This statement must detect the ended transaction and abort the attempt; if it
                // returns, it ran as part of a transaction that no longer exists.
                db().scalar(QStringLiteral("SELECT COUNT(*) FROM t WHERE navn = ?"), {QStringLiteral("x")});
                ADD_FAILURE() << "the statement after the end ran as part of the transaction";
            }
        });
        // Exactly one retry, and only the second attempt's row is kept.
        EXPECT_EQ(attempts, 2);
        QSqlQuery saved = db().exec(QStringLiteral("SELECT navn FROM t"));
        ASSERT_TRUE(saved.next());
        EXPECT_EQ(saved.value(0).toString(), QStringLiteral("try 2"));
        EXPECT_FALSE(saved.next());
    }
}

// After a loss inside a transaction every statement fails until the scope ends, commit included,
// so "c" is never written in autocommit mode.
TEST_F(DatabaseLayer, StatementsAfterALossInsideTheTransactionFailUntilItEnds)
{
    Transaction action(db());
    insert(QStringLiteral("a"));
    killMainConnection();
    EXPECT_THROW(insert(QStringLiteral("b")), DbError);
    // Nothing of the broken transaction may be written in autocommit mode.
    EXPECT_THROW(insert(QStringLiteral("c")), DbError);
    EXPECT_THROW(action.commit(), DbError);
}

// Two workstations meet in a deadlock that the server resolves by rolling
// back the lighter of the two: a transaction that locked row 1 and wrote many
// rows, and `victim`'s work, which locks row 2 and then waits for row 1. Once
// it waits, the other asks for row 2.
class Deadlock : public DatabaseLayer {
protected:
    // On the fresh table these become ids 1 and 2, the rows the deadlock statements lock.
    Deadlock()
    {
        insert(QStringLiteral("r1"));
        insert(QStringLiteral("r2"));
    }

    // Passes the other workstation's two statements in the order the fixture comment describes;
    // victimWork then runs on its own connection.
    void meet(const std::function<void(Database& victim)>& victimWork)
    {
        meetInDeadlock(testDb_,
                       {QStringLiteral("UPDATE t SET navn = 'b' WHERE id = 1"), {},
                        QStringLiteral("SELECT id FROM t WHERE id = 2 FOR UPDATE"), {}},
                       victimWork);
    }

    int named(const QString& name)
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM t WHERE navn = ?"), {name}).toInt();
    }

    // DESC order locks row 2 before row 1, giving the victim the lock order that meets the other
    // workstation in a deadlock.
    const QString lockBoth = QStringLiteral("UPDATE t SET navn = 'a' WHERE id IN (1, 2) ORDER BY id DESC");
};

// A single statement outside a transaction that loses the deadlock is run again with no message.
TEST_F(Deadlock, AStatementOutsideATransactionThatTheServerRollsBackRunsAgainUnseen)
{
    std::optional<QString> failure;
    meet([&](Database& victim) {
        try {
            victim.exec(lockBoth);
        } catch (const DbError& error) {
            failure = error.userMessage();
        }
    });
    EXPECT_FALSE(failure) << failure->toStdString();
    // It ran after the other workstation's transaction.
    EXPECT_EQ(named(QStringLiteral("a")), 2);
}

// runTransaction repeats the whole closure, so tries is 2, yet 'ny' appears once because the first
// attempt's insert was rolled back.
TEST_F(Deadlock, AShortTransactionThatTheServerRollsBackRunsAgainWhole)
{
    std::optional<QString> failure;
    int tries = 0;
    meet([&](Database& victim) {
        try {
            runTransaction(victim, [&] {
                ++tries;
                victim.exec(QStringLiteral("INSERT INTO t (navn) VALUES ('ny')"));
                victim.exec(lockBoth);
            });
        } catch (const DbError& error) {
            failure = error.userMessage();
        }
    });
    EXPECT_FALSE(failure) << failure->toStdString();
    EXPECT_EQ(tries, 2);
    EXPECT_EQ(named(QStringLiteral("ny")), 1);
    EXPECT_EQ(named(QStringLiteral("a")), 2);
}

// With a bare Transaction there is no retry: the deadlock is reported, and everything after it
// fails.
TEST_F(Deadlock, NothingMoreOfATransactionTheServerRolledBackIsWritten)
{
    int code = 0;
    QString message;
    bool laterFailed = false;
    bool commitFailed = false;
    meet([&](Database& victim) {
        Transaction transaction(victim);
        victim.exec(QStringLiteral("INSERT INTO t (navn) VALUES ('ny')"));
        try {
            victim.exec(lockBoth);
        } catch (const DbError& error) {
            code = error.serverCode();
            message = error.userMessage();
        }
        // A caller that goes on must not write in autocommit mode what
        // belonged to the lost transaction.
        try {
            victim.exec(QStringLiteral("INSERT INTO t (navn) VALUES ('efter')"));
        } catch (const DbError&) {
            laterFailed = true;
        }
        try {
            transaction.commit();
        } catch (const DbError&) {
            commitFailed = true;
        }
    });
    // The server code of the deadlock victim, passed through unchanged by the error.
    EXPECT_EQ(code, 1213);
    EXPECT_TRUE(message.startsWith(QStringLiteral("Databasefejl: Handlingen ramte data, som en anden "
                                                  "arbejdsplads ændrede samtidig")))
        << message.toStdString();
    EXPECT_TRUE(laterFailed);
    EXPECT_TRUE(commitFailed);
    EXPECT_EQ(named(QStringLiteral("ny")), 0);
    EXPECT_EQ(named(QStringLiteral("efter")), 0);
}

TEST_F(DatabaseLayer, AFullTableIsReportedInDanishWithTheServersText)
{
    // 65536 bytes caps the MEMORY table, so some insert of 200-character rows fails long before
    // the 100000-row bound.
    db().exec(QStringLiteral("SET SESSION max_heap_table_size = 65536"));
    db().exec(QStringLiteral("CREATE TABLE lille (navn VARCHAR(200)) ENGINE=MEMORY"));
    QString message;
    // The loop stops at the first error, so the checks in the catch run once.
    for (int i = 0; i < 100000 && message.isEmpty(); ++i) {
        try {
            db().exec(QStringLiteral("INSERT INTO lille (navn) VALUES (REPEAT('x', 200))"));
        } catch (const DbError& error) {
            EXPECT_EQ(error.serverCode(), 1114);
            message = error.userMessage();
        }
    }
    EXPECT_TRUE(message.startsWith(QStringLiteral("Databasefejl: Der er ikke mere plads til data på "
                                                  "databaseserveren")))
        << message.toStdString();
    // The server's own text follows the Danish one, naming the table.
    EXPECT_TRUE(message.contains(QStringLiteral("'lille' is full"))) << message.toStdString();
}

// For each case the message starts with its Danish text, ends with the server text when there is
// one, and never ends on a dangling colon when the server text is empty.
TEST(DatabaseErrorMessage, OneDanishTextPerCaseAndNeverAnEmptyOne)
{
    const struct {
        int code;
        QString serverText;
        bool inTransaction;
        QString begins;
    } cases[] = {
        {2013, QStringLiteral("Lost connection to server during query"), true,
         QStringLiteral("Databasefejl: Forbindelsen til serveren blev afbrudt, og handlingen er rullet tilbage.")},
        {2006, QStringLiteral("Server has gone away"), false,
         QStringLiteral("Databasefejl: Forbindelsen til serveren blev afbrudt. Prøv igen")},
        {1114, QStringLiteral("The table 'ordre' is full"), true,
         QStringLiteral("Databasefejl: Der er ikke mere plads til data")},
        {3, QStringLiteral("Error writing file './x' (Errcode: 28 \"No space left on device\")"), false,
         QStringLiteral("Databasefejl: Der er ikke mere plads til data")},
        {1205, QStringLiteral("Lock wait timeout exceeded; try restarting transaction"), true,
         QStringLiteral("Databasefejl: En anden arbejdsplads holder de samme data låst")},
        {1146, QStringLiteral("Table 'x.mangler' doesn't exist"), false,
         QStringLiteral("Databasefejl: Table 'x.mangler' doesn't exist")},
        {1047, QStringLiteral("WSREP has not yet prepared node for application use"), true,
         QStringLiteral("Databasefejl: Databaseserveren er ikke klar")},
        {1180, QStringLiteral("Got error 6 \"No such device or address\" during COMMIT"), true,
         QStringLiteral("Databasefejl: Databaseserveren er ikke klar")},
        {2013, QString(), true, QStringLiteral("Databasefejl: Forbindelsen til serveren blev afbrudt")},
        {0, QString(), false, QStringLiteral("Databasefejl: Serveren gav ingen forklaring.")},
    };
    for (const auto& c : cases) {
        const QString message = databaseErrorMessage(c.code, c.serverText, c.inTransaction);
        EXPECT_TRUE(message.startsWith(c.begins)) << c.code << ": " << message.toStdString();
        if (!c.serverText.isEmpty()) {
            EXPECT_TRUE(message.endsWith(c.serverText)) << message.toStdString();
        }
        // Trimmed first, so an empty server text that left "...: " behind would still be caught.
        EXPECT_FALSE(message.trimmed().endsWith(QLatin1Char(':'))) << message.toStdString();
    }
}

TEST_F(DatabaseLayer, ServerThatStaysAwayGivesTheRestartMessageAfterTheFailoverTime)
{
    // Held by unique_ptr so the relay can be destroyed mid-test, cutting the path to the server
    // for good.
    auto relay = std::make_unique<TcpRelay>(testDb_.config().port);
    DbConfig config = testDb_.config();
    config.port = relay->port();
    config.connectTimeoutSeconds = 2;
    config.failoverSeconds = 2;
    Database viaRelay(config);
    viaRelay.open();
    // A first statement proves the relay path works before it is removed.
    viaRelay.exec(QStringLiteral("SELECT 1"));

    relay.reset(); // the server vanishes and does not come back

    ScriptedPrompter p;
    QElapsedTimer waited;
    waited.start();
    EXPECT_FALSE(runAction(p, [&] { viaRelay.exec(QStringLiteral("SELECT COUNT(*) FROM t")); }));
    // With failoverSeconds at 2 the layer must keep trying for about 2 s before giving up; 1900 ms
    // allows for timer slack.
    EXPECT_GE(waited.elapsed(), 1900);
    // An action in flight: the user also learns that it was rolled back.
    EXPECT_FALSE(runAction(p, [&] {
        Transaction action(viaRelay);
        viaRelay.exec(QStringLiteral("INSERT INTO t (navn) VALUES (?)"), {QStringLiteral("x")});
        action.commit();
    }));
    // One message per action, both telling the user to restart; the direct connection shows
    // nothing was written.
    ASSERT_EQ(p.shown().size(), 2);
    for (const auto& shown : p.shown())
        EXPECT_TRUE(shown.text.startsWith(QStringLiteral("Tabt forbindelse til server, genstart programmet")))
            << shown.text.toStdString();
    EXPECT_EQ(rows(), 0);
}

// A proxy in front of a cluster moves to another node when the first one
// falls, and for a second or two takes no connection. The program waits that
// long with the busy sign; then the work goes on, or the user learns what
// became of the action. Nobody is told to restart the program.
class Failover : public DatabaseLayer, private DatabaseWaitObserver {
protected:
    // The fixture is its own wait observer, so waitBegins counts how many busy periods the layer
    // opened.
    Failover()
        : proxy_(testDb_.config().port)
    {
        DbConfig config = testDb_.config();
        config.port = proxy_.port();
        config.connectTimeoutSeconds = 2;
        viaProxy_ = std::make_unique<Database>(config);
        viaProxy_->open();
        viaProxy_->setWaitObserver(this);
    }
    // Unregisters the observer before the members go, so the Database never calls back into a
    // fixture being destroyed.
    ~Failover() override { viaProxy_->setWaitObserver(nullptr); }

    // The proxy takes no connection for 2 seconds.
    void failOver() { proxy_.failOver(std::chrono::seconds(2)); }

    void waitBegins() override { ++waits_; }
    void waitEnds() override {}

    TcpRelay proxy_;
    // Declared after proxy_, so it is destroyed first and never outlives the proxy it talks
    // through.
    std::unique_ptr<Database> viaProxy_;
    int waits_ = 0;
    ScriptedPrompter p;
};

// A read and a change outside a transaction each wait out the 2-second failover and succeed, with
// no message and one busy period.
TEST_F(Failover, StatementsOutsideATransactionWaitForTheOtherNodeAndAreMadeOnce)
{
    insert(QStringLiteral("a"));
    struct Case {
        const char* name;
        std::function<void(Database&)> statement;
    };
    const Case cases[] = {
        {"read", [](Database& db) { EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 1); }},
        {"change", [](Database& db) { db.exec(QStringLiteral("UPDATE t SET navn = CONCAT(navn, 'x')")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        waits_ = 0;
        failOver();
        QElapsedTimer waited;
        waited.start();
        EXPECT_TRUE(runAction(p, [&] { c.statement(*viaProxy_); }));
        // 1500 ms is below the 2-second failover but well above a direct round trip, so a pass
        // proves the statement waited.
        EXPECT_GE(waited.elapsed(), 1500);
        EXPECT_TRUE(p.shown().empty()) << (p.shown().empty() ? "" : p.shown().front().text.toStdString());
        // One wait, the busy sign shown for the whole of it.
        EXPECT_EQ(waits_, 1);
    }
    // The change ran once: "a" became "ax", not "axx".
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT navn FROM t")).toString(), QStringLiteral("ax"));
}

// A failover inside a transaction loses the action: the user is told it was rolled back, not told
// to restart.
TEST_F(Failover, AnActionCutOffIsToldRolledBackAndTheNextOneWorks)
{
    EXPECT_FALSE(runAction(p, [&] {
        Transaction action(*viaProxy_);
        viaProxy_->exec(QStringLiteral("INSERT INTO t (navn) VALUES (?)"), {QStringLiteral("a")});
        failOver();
        viaProxy_->exec(QStringLiteral("INSERT INTO t (navn) VALUES (?)"), {QStringLiteral("b")});
        action.commit();
    }));
    ASSERT_EQ(p.shown().size(), 1);
    const QString message = p.shown().front().text;
    EXPECT_TRUE(message.contains(QStringLiteral("rullet tilbage"))) << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("genstart"))) << message.toStdString();
    EXPECT_EQ(rows(), 0);

    EXPECT_TRUE(runAction(p, [&] {
        Transaction action(*viaProxy_);
        viaProxy_->exec(QStringLiteral("INSERT INTO t (navn) VALUES (?)"), {QStringLiteral("c")});
        action.commit();
    }));
    EXPECT_EQ(rows(), 1);
}

// During the failover a plain open fails at once, while ThroughFailover waits until the proxy
// takes connections again.
TEST_F(Failover, AConnectWaitsThroughItWhenAskedTo)
{
    DbConfig config = viaProxy_->config();
    failOver();
    Database once(config);
    EXPECT_THROW(once.open(), DbError);
    Database patient(config);
    EXPECT_NO_THROW(patient.open(Database::ConnectWait::ThroughFailover));
    EXPECT_EQ(patient.scalar(QStringLiteral("SELECT 1")).toInt(), 1);
}

// A statement the server takes `seconds` to answer.
QString sleepFor(int seconds)
{
    return QStringLiteral("SELECT SLEEP(%1)").arg(seconds);
}

// Fixture for read timeouts, with helpers for separate connections, their ids, and their row-lock
// wait.
class ReadTimeout : public DatabaseLayer {
protected:
    // Another connection to the test's database with its own read timeout.
    std::unique_ptr<Database> connectWithReadTimeout(int seconds)
    {
        DbConfig config = testDb_.config();
        config.readTimeoutSeconds = seconds;
        auto connection = std::make_unique<Database>(config);
        connection->open();
        return connection;
    }

    qint64 connectionId(Database& connection)
    {
        return connection.scalar(QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
    }

    // The server goes on with a statement the client gave up on; ends it, so
    // that its locks go.
    void endOnServer(qint64 id)
    {
        try {
            db().exec(QStringLiteral("KILL CONNECTION %1").arg(id));
        } catch (const DbError&) {
            // It had ended already.
        }
    }

    // The session's row-lock wait, which the tests compare with the read timeout in force.
    int lockWait(Database& connection)
    {
        return connection.scalar(QStringLiteral("SELECT @@SESSION.innodb_lock_wait_timeout")).toInt();
    }
};

// Defaults: 30-second reads, with the row-lock wait at 25 so a lock wait ends as a server error
// before the read times out.
TEST_F(ReadTimeout, InteractiveStatementsWaitThirtySecondsAndLockWaitsEndBefore)
{
    EXPECT_EQ(DbConfig().readTimeoutSeconds, 30);
    EXPECT_EQ(db().readTimeoutSeconds(), 30);
    EXPECT_EQ(lockWait(db()), 25);
}

// Each case waits longer than a 2-second read timeout. Only the change outside a transaction may
// have reached the server, so only it must tell the user to check; the others only report the
// loss.
TEST_F(ReadTimeout, StatementWithoutAnswerEndsWithTheLostConnectionMessageWithinTheLimit)
{
    insert(QStringLiteral("a"));
    struct Case {
        const char* what;
        std::function<void(Database&)> action;
        bool mayHaveBeenMade;
    };
    const Case cases[] = {
        {"read", [](Database& c) { c.exec(sleepFor(30)); }, false},
        {"read with values",
         [](Database& c) { c.exec(QStringLiteral("SELECT SLEEP(?)"), {30}); }, false},
        {"change outside a transaction",
         [](Database& c) { c.exec(QStringLiteral("UPDATE t SET navn = 'b' WHERE SLEEP(30) = 0")); },
         true},
        {"statement inside a transaction",
         [](Database& c) {
             Transaction action(c);
             c.exec(QStringLiteral("INSERT INTO t (navn) VALUES (?)"), {QStringLiteral("c")});
             c.exec(sleepFor(30));
             c.exec(QStringLiteral("INSERT INTO t (navn) VALUES (?)"), {QStringLiteral("d")});
             action.commit();
         },
         false},
    };
    auto connection = connectWithReadTimeout(2);
    for (const Case& c : cases) {
        // Read again for each case, since the previous case left a new connection behind.
        const qint64 id = connectionId(*connection);
        ScriptedPrompter p;
        QElapsedTimer timer;
        timer.start();
        EXPECT_FALSE(runAction(p, [&] { c.action(*connection); })) << c.what;
        const qint64 elapsed = timer.elapsed();
        endOnServer(id);

        // Within the limit, and not tried again on a new connection.
        EXPECT_GE(elapsed, 1900) << c.what;
        EXPECT_LT(elapsed, 3900) << c.what;
        ASSERT_EQ(p.shown().size(), 1) << c.what;
        const QString message = p.shown().front().text;
        EXPECT_TRUE(message.startsWith(QStringLiteral("Tabt forbindelse til server, genstart programmet")))
            << c.what << ": " << message.toStdString();
        EXPECT_EQ(message.contains(QStringLiteral("Kontrollér om ændringen blev gemt")), c.mayHaveBeenMade)
            << c.what << ": " << message.toStdString();
        // Still only the "a" row: the cut-off UPDATE and the transaction's "c" were not kept.
        EXPECT_EQ(rows(), 1) << c.what;
        // The next statement finds a working connection.
        EXPECT_EQ(connection->scalar(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 1) << c.what;
        EXPECT_NE(connectionId(*connection), id) << c.what;
    }
}

// A 2-second read timeout gives a 1-second lock wait; LongJob(6) raises them to 6 and 5 until its
// scope ends, and a 3-second SLEEP succeeds only under the raised limit.
TEST_F(ReadTimeout, LongJobLetsALongerStatementFinishAndItsEndRestoresTheLimit)
{
    auto connection = connectWithReadTimeout(2);
    const qint64 id = connectionId(*connection);
    EXPECT_EQ(lockWait(*connection), 1);
    {
        Database::LongJob job(*connection, 6);
        EXPECT_EQ(connection->readTimeoutSeconds(), 6);
        EXPECT_EQ(lockWait(*connection), 5);
        EXPECT_EQ(connection->scalar(sleepFor(3)).toInt(), 0);
        // On the same connection: the open connection took the new limit.
        EXPECT_EQ(connectionId(*connection), id);
    }
    // After the job, the 2-second limit is back and a 30-second SLEEP is cut off as a lost
    // connection well within 3900 ms.
    EXPECT_EQ(connection->readTimeoutSeconds(), 2);
    EXPECT_EQ(lockWait(*connection), 1);
    QElapsedTimer timer;
    timer.start();
    try {
        connection->exec(sleepFor(30));
        ADD_FAILURE() << "the statement outlived the restored limit";
    } catch (const DbError& error) {
        EXPECT_EQ(error.kind(), DbError::Kind::ConnectionLost);
    }
    EXPECT_LT(timer.elapsed(), 3900);
    endOnServer(id);
}

// While a long job is active the limit stays at longJobTimeoutSeconds, even when an inner job asks
// for less, and a connection reopened during the job takes that limit too.
TEST_F(ReadTimeout, ConnectionOpenedAgainDuringALongJobKeepsItsLimit)
{
    auto connection = connectWithReadTimeout(2);
    Database::LongJob job(*connection);
    EXPECT_EQ(connection->readTimeoutSeconds(), Database::longJobTimeoutSeconds);
    // A shorter limit asked for inside a long job does not cut it short.
    {
        Database::LongJob inner(*connection, 1);
        EXPECT_EQ(connection->readTimeoutSeconds(), Database::longJobTimeoutSeconds);
    }
    // Killing the session forces a reopen, and the 3-second SLEEP then outlasts the original
    // 2-second limit only if the new session kept the long job's limit.
    endOnServer(connectionId(*connection));
    EXPECT_EQ(connection->scalar(sleepFor(3)).toInt(), 0);
    // The server's own lock wait is the most a long job waits for a row.
    EXPECT_EQ(lockWait(*connection),
              connection->scalar(QStringLiteral("SELECT @@GLOBAL.innodb_lock_wait_timeout")).toInt());
}

// A row-lock wait must end with the server's lock error before the 3-second read timeout, and as a
// statement error that keeps the same connection.
TEST_F(ReadTimeout, RowLockWaitEndsWithTheServersErrorBeforeTheReadTimeoutAndTheConnectionStays)
{
    insert(QStringLiteral("a"));
    auto waiting = connectWithReadTimeout(3);
    const qint64 id = connectionId(*waiting);

    Transaction holder(db());
    // The holder locks every row of t inside a transaction that stays open until the test ends, so
    // the UPDATE below must wait.
    db().exec(QStringLiteral("SELECT id FROM t FOR UPDATE"));
    QElapsedTimer timer;
    timer.start();
    try {
        waiting->exec(QStringLiteral("UPDATE t SET navn = ?"), {QStringLiteral("b")});
        ADD_FAILURE() << "the update did not wait for the row";
    } catch (const DbError& error) {
        EXPECT_EQ(error.kind(), DbError::Kind::Statement);
        EXPECT_EQ(error.serverCode(), 1205) << error.userMessage().toStdString(); // lock wait timeout
    }
    EXPECT_LT(timer.elapsed(), 2900);
    EXPECT_EQ(connectionId(*waiting), id);
}

// A closed local port fails fast; the message must name host, port and database so the user can
// see which server was meant.
TEST(DatabaseConnect, UnreachableServerIsReportedInDanishWithServerPortAndDatabase)
{
    DbConfig config = TestDatabase::serverConfig();
    config.port = closedLoopbackPort();
    config.database = QStringLiteral("vardolin");
    config.connectTimeoutSeconds = 3;
    Database db(config);

    QElapsedTimer timer;
    timer.start();
    try {
        db.open();
        FAIL() << "connected to a closed port";
    } catch (const DbError& error) {
        EXPECT_EQ(error.kind(), DbError::Kind::Connect);
        EXPECT_TRUE(error.userMessage().startsWith(QStringLiteral("Kan ikke forbinde")));
        EXPECT_TRUE(error.userMessage().contains(config.host));
        EXPECT_TRUE(error.userMessage().contains(QString::number(config.port)));
        EXPECT_TRUE(error.userMessage().contains(QStringLiteral("vardolin")));
    }
    // Under the 3-second connect timeout plus one second of slack.
    EXPECT_LT(timer.elapsed(), (config.connectTimeoutSeconds + 1) * 1000);
}

TEST(DatabaseConnect, SilentServerGivesUpWithinTheConnectTimeout)
{
    SilentListener silent;
    DbConfig config = TestDatabase::serverConfig();
    config.port = silent.port();
    config.database = QStringLiteral("vardolin");
    config.connectTimeoutSeconds = 2;
    Database db(config);

    QElapsedTimer timer;
    timer.start();
    EXPECT_THROW(db.open(), DbError);
    // The 8000 ms bound is loose against the 2-second connect timeout; it only shows that open
    // gives up rather than hanging.
    EXPECT_LT(timer.elapsed(), 8000);
}

} // namespace
