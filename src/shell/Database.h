#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

class QDeadlineTimer;
class QThread;

namespace vardolin {

class Prompter;
class ResultRows;

// Told when a statement of a connection begins to wait for the server and
// when the wait is over, on the thread that runs it. A statement that runs
// others on its way (a reconnect, a retry) is one wait. The statements of a
// long job (Database::LongJob) are not told: a long job shows its own
// progress.
class DatabaseWaitObserver {
public:
    virtual void waitBegins() = 0;
    virtual void waitEnds() = 0;

protected:
    ~DatabaseWaitObserver() = default;
};

// Where and as whom a connection logs in.
struct DbConfig {
    QString host = QStringLiteral("127.0.0.1");
    int port = 3307;
    QString database = QStringLiteral("vardolin");
    QString user = QStringLiteral("kvix");
    QString password = QStringLiteral("wube");
    int connectTimeoutSeconds = 5;
    // How long a statement may wait for the server's answer. An interactive
    // statement that gets none within it ends with the lost-connection
    // message, so that a frozen server cannot freeze the window; a long job
    // takes a longer limit for its duration with Database::LongJob.
    int readTimeoutSeconds = 30;
    // How long a lost connection is tried again before the server is taken
    // as gone: a proxy in front of a cluster moves the program to another
    // node within a few seconds of the first one's fall.
    int failoverSeconds = 10;
};

// A failed connect or statement. what() and userMessage() are Danish and carry
// the server's own text.
class DbError : public std::runtime_error {
public:
    enum class Kind { Statement, Connect, ConnectionLost };

    DbError(Kind kind, QString userMessage, QString serverText, int serverCode,
            QString statement = {});

    Kind kind() const { return kind_; }
    const QString& userMessage() const { return userMessage_; }
    const QString& serverText() const { return serverText_; }
    // The server's error number (1146 no such table, 1054 unknown column, ...); 0 when none.
    int serverCode() const { return serverCode_; }
    const QString& statement() const { return statement_; }

private:
    Kind kind_;
    QString userMessage_;
    QString serverText_;
    int serverCode_;
    QString statement_;
};

// One connection to a MySQL/MariaDB database: utf8mb4, a strict sql_mode and
// connect timeouts. Every statement takes its values as bound parameters and
// throws DbError when it fails.
//
// A lost connection is opened again, tried for DbConfig::failoverSeconds (a
// proxy in front of a cluster takes a few seconds to move to another node);
// the statement's wait lasts as long. Outside a transaction the statement
// is then repeated when it only reads, or when it cannot have run on the lost
// connection: a change always passes the server's prepare step first, where a
// connection that died while idle shows. A change cut off while it ran is
// reported ("Kontrollér om ændringen blev gemt") instead of being made twice.
// Inside a transaction the loss ends the action, since the server has rolled
// the transaction back; the next action finds a working connection. A COMMIT
// cut off after it reached the server may have been made, and is reported so,
// not as rolled back. Only when the connection cannot be opened again within
// that time does the error say "Tabt forbindelse til server, genstart
// programmet", followed by what became of the action.
//
// A statement that gets no answer within the read timeout ends with
// "Tabt forbindelse til server, genstart programmet" at once: the server is
// taken as frozen, so the statement is not tried again on a new connection
// (that would only wait as long once more). The next statement opens the
// connection again. Waits for a row lock end a little before the read
// timeout, with the server's own lock-wait error, so that a statement queued
// behind another workstation's long action is reported as such and the
// connection stays.
//
// A Database belongs to the thread that made it, until moveToThread() hands
// it to another.
class Database {
public:
    // The limit a long job (the forecast rebuild, a backup, an export) sets
    // for its statements.
    static constexpr int longJobTimeoutSeconds = 600;

    // Gives the statements run while it lives a read timeout of its own
    // (longJobTimeoutSeconds unless told), on the open connection and on any
    // it is opened again as; the limit before it comes back at its end.
    class LongJob {
    public:
        explicit LongJob(Database& db, int readTimeoutSeconds = longJobTimeoutSeconds);
        ~LongJob();
        LongJob(const LongJob&) = delete;
        LongJob& operator=(const LongJob&) = delete;

    private:
        Database& db_;
        int previous_;
    };

    // For the transactions begun while it lives, whose reads decide what an
    // action does (whether to invoice, credit or print): on a node of a
    // Galera cluster each begins once the node has applied every commit the
    // cluster made before it (wsrep_sync_wait), since the node's own state
    // may lag another node's commit. On a single server nothing changes.
    class WaitForCluster {
    public:
        explicit WaitForCluster(Database& db) : db_(db) { ++db_.waitForCluster_; }
        ~WaitForCluster() { --db_.waitForCluster_; }
        WaitForCluster(const WaitForCluster&) = delete;
        WaitForCluster& operator=(const WaitForCluster&) = delete;

    private:
        Database& db_;
    };

    explicit Database(DbConfig config);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const DbConfig& config() const { return config_; }

    enum class ConnectWait {
        Once,
        // A server that refuses or drops the connection is tried again for
        // DbConfig::failoverSeconds, as a proxy moving to another node does.
        ThroughFailover,
    };

    // Opens the connection; throws DbError (Kind::Connect) naming server, port and database.
    void open(ConnectWait wait = ConnectWait::Once);
    bool isOpen() const;
    void close();

    // Runs one statement. Values bind to the "?" placeholders in order; a null
    // QVariant is written as NULL. Outside a transaction they are bound
    // parameters of a prepared statement; inside one the statement goes as
    // text with the values written out (texts escaped by the driver), since
    // a node of a Galera cluster can abort the transaction during a prepare
    // and still answer it with success. A statement inside a transaction
    // that the server answers with the transaction ended fails as a
    // deadlock's victim, and so does a commit() that finds it ended.
    //
    // A statement outside a transaction that the server picks as a
    // deadlock's victim has been undone whole, and is run again (a few
    // times, after a short pause). Inside a transaction the server has rolled
    // back the whole transaction: the statement fails, and so does every
    // further one until the outermost guard has rolled back; runTransaction()
    // runs such a transaction again.
    QSqlQuery exec(const QString& sql, const QVariantList& values = {});
    // Whether the server is a node of a Galera cluster; asked once per
    // connection.
    bool isClusterNode();
    // Rows changed by a statement.
    int execAffected(const QString& sql, const QVariantList& values = {});
    // As exec(), for a statement with values that an action runs again and
    // again with other values. Inside a transaction no statement goes
    // through the server's prepare step (see exec), so it runs as exec()
    // runs it.
    QSqlQuery execKept(const QString& sql, const QVariantList& values);
    // Runs a SELECT and hands its rows to `row` one at a time as the server
    // sends them, while the server goes on with the next: a long read (an
    // export's hundreds of thousands of lines) is worked on as it comes,
    // neither waiting for the whole result nor keeping it. `row` returns
    // false to stop early. Values go in, and errors, deadlocks and lost
    // connections are met, as for exec(), except that once a row has been
    // handed on the read is never run again: a lost connection then ends it
    // with the lost-connection message (inside a transaction, with the
    // transaction rolled back). The connection takes the next statement
    // however the read ends, an exception from `row` included; the rows left
    // are read and dropped. `row` runs no statement on this connection
    // (one that does fails) and does not wait for the user: the server
    // waits while it works.
    void readRows(const QString& sql, const QVariantList& values,
                  const std::function<bool(const ResultRows&)>& row);
    // First column of the first row; an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& values = {});
    // The key given by the last INSERT (or LAST_INSERT_ID(expr)) on this
    // connection, read with SELECT LAST_INSERT_ID(). Throws when the connection
    // had to be opened again since, as the value belonged to the old one.
    qint64 lastInsertId();

    // The read timeout in force: the configured one, or a long job's.
    int readTimeoutSeconds() const { return readTimeoutSeconds_; }
    // Sets the read (and write) timeout of the open connection and of every
    // later one; the row-lock wait follows it. LongJob is the usual way.
    void setReadTimeout(int seconds);

    bool inTransaction() const { return transactionDepth_ > 0; }
    QSqlDatabase& handle() { return db_; }
    // Hands the connection, open or not, to `thread`; called on the thread it
    // belongs to, which uses it no more.
    void moveToThread(QThread* thread);
    const QString& connectionName() const { return name_; }

    // Who is told of this connection's waits (see DatabaseWaitObserver);
    // nullptr for nobody. The observer outlives the connection or is taken
    // away first.
    void setWaitObserver(DatabaseWaitObserver* observer) { waitObserver_ = observer; }

private:
    friend class Transaction;
    // Tells the observer of the outermost statement call while it lives.
    class Waiting;
    void begin();
    void commit();
    void rollback() noexcept;
    void configureSession();
    QString connectOptions() const;
    QString lockWaitAssignment() const;
    void applyLockWait();
    [[noreturn]] void failWithoutAnswer(const QSqlError& error, const QString& sql);
    enum class Stage { Prepare, Execute };
    bool tryExec(QSqlQuery& query, const QString& sql, const QVariantList& values, Stage& stage);
    QSqlQuery retryAfterLoss(const QSqlError& error, Stage stage, const QString& sql,
                             const QVariantList& values);
    // Opens the connection again after `lost` and returns when the statement
    // may simply run again on it (`handedOver`: rows of it were handed on
    // already, so it may not); throws what became of the action otherwise.
    void reopenAfterLoss(const QSqlError& lost, Stage stage, const QString& sql, bool wasInTransaction,
                         bool handedOver, const QDeadlineTimer& deadline);
    // A statement of a transaction that already failed fails too.
    void failIfBroken(const QString& sql) const;
    void readRowsOnce(const QString& sql, const QVariantList& values,
                      const std::function<bool(const ResultRows&)>& row, bool& handedOver);
    [[noreturn]] void fail(const QSqlError& error, const QString& sql);
    QSqlQuery execOnce(const QString& sql, const QVariantList& values);
    // Opens the lost connection again, trying until `deadline`.
    bool reopen(const QDeadlineTimer& deadline);
    bool openOnce();
    // The server ended the running transaction without an error: taken as
    // a deadlock's victim.
    [[noreturn]] void failEndedByServer(const QString& sql);

    DbConfig config_;
    int readTimeoutSeconds_;
    QString name_;
    QSqlDatabase db_;
    int transactionDepth_ = 0;
    bool rollbackOnly_ = false;
    // The connection was lost inside the running transaction: every further
    // statement of it fails until the outermost guard has rolled back.
    bool lostInTransaction_ = false;
    // The server rolled the running transaction back (a deadlock's victim):
    // likewise every further statement of it fails.
    bool abortedByServer_ = false;
    bool reopening_ = false;
    // A streamed read is under way: the connection takes no other statement.
    bool reading_ = false;
    // Counts the times the connection was opened; see lastInsertId().
    quint64 generation_ = 0;
    DatabaseWaitObserver* waitObserver_ = nullptr;
    // Statement calls under way, nested ones included.
    int waitDepth_ = 0;
    // Long jobs in force; their statements are not told.
    int longJobs_ = 0;
    // isClusterNode()'s answer, for the connection of this generation.
    quint64 clusterNodeGeneration_ = 0;
    bool clusterNode_ = false;
    // WaitForCluster guards alive.
    int waitForCluster_ = 0;
};

// Groups writes that belong together: BEGIN on construction, ROLLBACK on
// destruction unless commit() was called. Nested guards join the outermost
// transaction, whose commit() alone commits; a nested guard left without
// commit() makes the outer commit() throw, so the whole action rolls back.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    Database& db_;
    bool done_ = false;
};

// Runs `work` as one short transaction and commits it. When the server picks
// it as a deadlock's victim (or ends one of its lock waits), everything it
// wrote has been rolled back, and `work` runs again from its start, a few
// times at most; the user sees the error only when every try failed. Inside
// an open transaction `work` simply joins it, and the outermost runner
// repeats the whole. `work` must therefore do nothing but database work
// that may be repeated: no questions, no files, no state kept between tries
// that it does not set afresh.
void runTransaction(Database& db, const std::function<void()>& work);

// The server broke a deadlock by rolling this statement's transaction back
// (1213), or did so over an auto-increment lock (1467): running it again is
// all it takes.
bool isDeadlockVictim(int serverCode);

// The Danish message for a failed statement: one text per kind of failure
// (lost connection, full disk, deadlock, lock wait, ...), the server's own
// text after it; never empty. `inTransaction`: the statement belonged to a
// transaction, which a lost connection has rolled back.
QString databaseErrorMessage(int serverCode, const QString& serverText, bool inTransaction = false);

// The caption a database error is shown under, and its message without the
// caption's word repeated at its start.
QString databaseErrorCaption();
QString databaseErrorShownText(const DbError& error);

// Runs one user action. A database error ends it and is shown in Danish with
// the server's text, under databaseErrorCaption(); returns false then. Any open Transaction has rolled back
// by the time the message is shown.
bool runAction(Prompter& prompter, const std::function<void()>& action);

// Typed values for columns: an empty text for a number or date column is NULL.
QVariant textOrNull(const QString& text);
// A text for a text column: never NULL, an empty text stays empty.
QVariant textValue(const QString& text);
QVariant dateOrNull(const QDate& date);
QVariant dateTimeOrNull(const QDateTime& dateTime);

} // namespace vardolin
