#include "shell/Database.h"

#include "shell/ClientLibrary.h"
#include "shell/Prompter.h"
#include "shell/ResultRows.h"

#include <QAtomicInt>
#include <QRegularExpression>
#include <QDate>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLocale>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

#include <mariadb/mysql.h>
#include <mariadb/ma_pvio.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <random>
#include <thread>

#include <time.h>

namespace vardolin {

namespace {

QAtomicInt connectionCounter;

// Client and server error numbers that mean the connection itself is gone.
bool isConnectionLost(int code)
{
    switch (code) {
    case 2006: // CR_SERVER_GONE_ERROR
    case 2013: // CR_SERVER_LOST
    case 2055: // CR_SERVER_LOST_EXTENDED
    case 1927: // ER_CONNECTION_KILLED
    case 4031: // idle client disconnected by the server
        return true;
    default:
        return false;
    }
}

int nativeCode(const QSqlError& error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? code : 0;
}

QString serverText(const QSqlError& error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    return text;
}

const QString lostMessage = QStringLiteral("Tabt forbindelse til server, genstart programmet");
const QString lostInTransactionMessage =
    QStringLiteral("Databasefejl: Forbindelsen til serveren blev afbrudt, og handlingen er rullet tilbage.");
const QString abortedByServerMessage =
    QStringLiteral("Databasefejl: Handlingen ramte data, som en anden arbejdsplads ændrede samtidig, og blev "
                   "rullet tilbage. Intet er gemt; prøv igen.");
const QString lostDuringCommitMessage =
    QStringLiteral("Databasefejl: Forbindelsen til serveren blev afbrudt, mens handlingen blev gemt. "
                   "Kontrollér om ændringen blev gemt.");
const QString lostDuringChangeMessage =
    QStringLiteral("Databasefejl: Forbindelsen til serveren blev afbrudt under en ændring. "
                   "Kontrollér om ændringen blev gemt.");
const QString lostDuringReadMessage =
    QStringLiteral("Databasefejl: Forbindelsen til serveren blev afbrudt, mens rækkerne blev læst. Prøv igen.");
const QString captionWord = QStringLiteral("Databasefejl");

// A server that cannot be reached now: refused, dropped during the greeting
// (a proxy with no node to hand the connection to) or lost.
bool isUnreachable(int code)
{
    return isConnectionLost(code) || code == 2002 /* CR_CONNECTION_ERROR */
        || code == 2003 /* CR_CONN_HOST_ERROR */;
}

// A short pause between two tries to open a lost connection, never past the
// deadline.
void pauseBeforeReconnect(const QDeadlineTimer& deadline)
{
    const qint64 left = deadline.remainingTime();
    std::this_thread::sleep_for(std::chrono::milliseconds(left < 0 ? 250 : std::min<qint64>(250, left)));
}

// A deadlock's victim runs again this many times in all, after a pause that
// grows and varies, so that the workstations that met do not meet again at
// once.
constexpr int deadlockAttempts = 6;

void pauseAfterDeadlock(int attempt)
{
    thread_local std::minstd_rand random(std::random_device{}());
    const int milliseconds = 5 * attempt + int(random() % unsigned(10 * attempt));
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// A node of a Galera cluster that is cut off from the rest, or still
// catching up, refuses statements (1047, "WSREP has not yet prepared node for
// application use") and commits (1180, "Not connected to Primary
// Component"); either way nothing was saved.
bool isNodeNotReady(int code)
{
    return code == 1047 || code == 1180;
}

bool isLockWaitTimeout(int code)
{
    return code == 1205; // ER_LOCK_WAIT_TIMEOUT
}

// The server (the storage engine) ran out of room for the data: the disk of
// its data folder is full, or a table reached its size limit.
bool isStorageFull(int code, const QString& text)
{
    switch (code) {
    case 1114: // ER_RECORD_FILE_FULL: "The table '...' is full"
    case 1021: // ER_DISK_FULL
    case 3:    // ER_ERROR_ON_WRITE
    case 1030: // ER_GET_ERRNO: "Got error N from storage engine"
    case 1034: // ER_NOT_KEYFILE
    case 1878: // ER_TEMP_FILE_WRITE_FAILURE
    {
        // errno 28, ENOSPC
        static const QRegularExpression noSpace(QStringLiteral("\\b28\\b|No space"));
        return code == 1114 || code == 1021 || noSpace.match(text).hasMatch();
    }
    default:
        return false;
    }
}

// Errors the server or client reports before the statement ran: the server had
// already dropped the connection (killed, idle too long) or the client could
// not send the statement at all.
bool isRejectedBeforeRunning(int code)
{
    return code == 2006 || code == 1927 || code == 4031;
}

// Statements that change nothing, or only open a transaction, and so may run
// again on a new connection.
bool isRepeatable(const QString& sql)
{
    QString head = sql.trimmed();
    while (head.startsWith(QLatin1Char('(')))
        head = head.mid(1).trimmed();
    static const QRegularExpression space(QStringLiteral("\\s"));
    const QString word = head.section(space, 0, 0).toUpper();
    return word == QLatin1String("SELECT") || word == QLatin1String("SHOW") || word == QLatin1String("SET")
        || word == QLatin1String("DESCRIBE") || word == QLatin1String("EXPLAIN") || word == QLatin1String("DO")
        || word == QLatin1String("START") || word == QLatin1String("BEGIN") || word == QLatin1String("COMMIT")
        || word == QLatin1String("ROLLBACK");
}

bool isCommit(const QString& sql)
{
    return sql.trimmed().compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) == 0;
}

// A row-lock wait ends a sixth of the read timeout before it (and never later
// than the server's own setting), with the server's lock-wait error.
int lockWaitSeconds(int readTimeoutSeconds)
{
    return std::max(1, readTimeoutSeconds * 5 / 6);
}

enum class NativeTimeout { Set, NotConnected, UnknownClient };

// Sets the read and write timeout of the open connection. The client library
// takes MYSQL_OPT_READ_TIMEOUT only when it connects; on an open connection
// the timeouts live in its I/O layer, which MariaDB Connector/C (the client
// library Qt's driver uses here) lets a program set through its public
// header. The handle is checked first: it must be the driver's MYSQL* with an
// I/O layer that points back at it.
NativeTimeout setConnectionTimeouts(const QSqlDatabase& db, int seconds)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // Qt names the type by the struct the MYSQL typedef stands for.
    if (!handle.isValid()
        || (qstrcmp(handle.typeName(), "MYSQL*") != 0 && qstrcmp(handle.typeName(), "st_mysql*") != 0))
        return NativeTimeout::UnknownClient;
    MYSQL* mysql = *static_cast<MYSQL* const*>(handle.constData());
    if (!mysql)
        return NativeTimeout::NotConnected;
    // After a lost connection the client has dropped its I/O layer; the next
    // connection is made with the connect options.
    MARIADB_PVIO* pvio = mysql->net.pvio;
    if (!pvio)
        return NativeTimeout::NotConnected;
    if (pvio->mysql != mysql || !pvio->methods || !pvio->methods->set_timeout)
        return NativeTimeout::UnknownClient;
    pvio->methods->set_timeout(pvio, PVIO_READ_TIMEOUT, seconds);
    pvio->methods->set_timeout(pvio, PVIO_WRITE_TIMEOUT, seconds);
    return NativeTimeout::Set;
}

// The client library's connection under Qt's driver, when it is MariaDB
// Connector/C's (checked as setConnectionTimeouts checks it); null otherwise.
MYSQL* clientConnection(const QSqlDatabase& db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid()
        || (qstrcmp(handle.typeName(), "MYSQL*") != 0 && qstrcmp(handle.typeName(), "st_mysql*") != 0))
        return nullptr;
    return *static_cast<MYSQL* const*>(handle.constData());
}

// Whether the server's last answer on this connection said a transaction
// was open; true when the client cannot tell.
bool serverSaidInTransaction(const QSqlDatabase& db)
{
    const MYSQL* mysql = clientConnection(db);
    return !mysql || (mysql->server_status & SERVER_STATUS_IN_TRANS);
}

// One value as SQL text: numbers and dates written out exactly, texts
// escaped by the driver, bytes as a hexadecimal literal.
QString sqlLiteral(const QSqlDriver* driver, const QVariant& value)
{
    // NULL where the driver binds NULL: a null variant, text or bytes.
    if (value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isNull())
        || (value.typeId() == QMetaType::QByteArray && value.toByteArray().isNull()))
        return QStringLiteral("NULL");
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::SChar:
        return QString::number(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UChar:
        return QString::number(value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        if (!std::isfinite(number))
            return QStringLiteral("NULL");
        // The shortest text that reads back as the same double; an exponent
        // makes it a double literal, else it is an exact decimal one.
        return QString::number(number, 'g', QLocale::FloatingPointShortest);
    }
    case QMetaType::QDate: {
        const QDate date = value.toDate();
        return date.isValid() ? QStringLiteral("'%1'").arg(date.toString(Qt::ISODate)) : QStringLiteral("NULL");
    }
    case QMetaType::QTime: {
        const QTime time = value.toTime();
        return time.isValid() ? QStringLiteral("'%1'").arg(time.toString(QStringLiteral("HH:mm:ss.zzz")))
                              : QStringLiteral("NULL");
    }
    case QMetaType::QDateTime: {
        // Wall-clock values, as the driver binds them.
        const QDateTime dateTime = value.toDateTime();
        if (!dateTime.isValid())
            return QStringLiteral("NULL");
        return QStringLiteral("'%1 %2'").arg(dateTime.date().toString(Qt::ISODate),
                                             dateTime.time().toString(QStringLiteral("HH:mm:ss.zzz")));
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return bytes.isEmpty() ? QStringLiteral("''")
                               : QStringLiteral("X'%1'").arg(QString::fromLatin1(bytes.toHex()));
    }
    default:
        break;
    }
    QSqlField field(QString(), QMetaType(QMetaType::QString));
    field.setValue(value.toString());
    return driver->formatValue(field);
}

// The statement with its "?" placeholders (those outside quotes and
// comments) replaced by the values, in order. Throws DbError when their
// numbers differ.
QString withValues(const QSqlDriver* driver, const QString& sql, const QVariantList& values)
{
    QString out;
    out.reserve(sql.size() + values.size() * 8);
    qsizetype next = 0;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        const auto copyUntil = [&](qsizetype end) {
            out += QStringView(sql).mid(i, end - i);
            i = end - 1;
        };
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            qsizetype j = i + 1;
            while (j < n) {
                if (sql[j] == QLatin1Char('\\') && c != QLatin1Char('`')) {
                    j += 2;
                    continue;
                }
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) { // a doubled quote
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            copyUntil(std::min(j + 1, n));
        } else if (c == QLatin1Char('#')
                   || (c == QLatin1Char('-') && i + 2 < n && sql[i + 1] == QLatin1Char('-')
                       && sql[i + 2].isSpace())) {
            const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
            copyUntil(end < 0 ? n : end);
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            copyUntil(end < 0 ? n : end + 2);
        } else if (c == QLatin1Char('?')) {
            if (next >= values.size()) {
                next = -1;
                break;
            }
            out += sqlLiteral(driver, values[next++]);
        } else {
            out += c;
        }
    }
    if (next != values.size()) {
        const QString text = QStringLiteral("sætningen har et andet antal pladsholdere end de %1 værdier")
                                 .arg(values.size());
        throw DbError(DbError::Kind::Statement, QStringLiteral("Databasefejl: %1").arg(text), text, 0, sql);
    }
    return out;
}

// The client library's last error on `connection`, as Qt's driver reports
// it.
QSqlError clientError(const ClientLibrary& mariadb, MYSQL* connection)
{
    return QSqlError(QString(), QString::fromUtf8(mariadb.mysql_error(connection)), QSqlError::StatementError,
                     QString::number(mariadb.mysql_errno(connection)));
}

// How one run of a streamed read ended.
struct StreamEnd {
    bool ok = true;
    QSqlError error;
    // The failed wait for the server lasted the read timeout.
    bool timedOut = false;
};

} // namespace

// A result the client library hands on row by row, and its rows; freed on
// every path, an exception from the code working on the rows included: the
// client library then reads the rows left and drops them, so that the
// connection takes the next statement. `reading` is set while it lives.
struct StreamedResult {
    StreamedResult(MYSQL_RES* result, bool& reading)
        : result(result)
        , reading(reading)
        , rows(result)
    {
        reading = true;
    }
    ~StreamedResult()
    {
        clientLibrary().mysql_free_result(result);
        reading = false;
    }
    StreamedResult(const StreamedResult&) = delete;
    StreamedResult& operator=(const StreamedResult&) = delete;

    MYSQL_RES* result;
    bool& reading;
    ResultRows rows;
};

namespace {

// Sends `statement` on `connection` and hands its rows to `row` as they
// come (`handedOver` once the first was).
StreamEnd streamRows(MYSQL* connection, const QByteArray& statement, int readTimeoutSeconds,
                     const std::function<bool(const ResultRows&)>& row, bool& handedOver, bool& reading)
{
    const ClientLibrary& mariadb = clientLibrary();
    const qint64 limit = qint64(readTimeoutSeconds) * 1000 - 100;
    // The wait is timed on the coarse clock, which costs next to nothing
    // per row and is exact to a few milliseconds.
    const auto now = [] {
        timespec time{};
        clock_gettime(CLOCK_MONOTONIC_COARSE, &time);
        return qint64(time.tv_sec) * 1000 + time.tv_nsec / 1'000'000;
    };
    qint64 waitBegan = now();
    const auto failed = [&] {
        return StreamEnd{false, clientError(mariadb, connection), now() - waitBegan >= limit};
    };
    if (mariadb.mysql_real_query(connection, statement.constData(), static_cast<unsigned long>(statement.size())))
        return failed();
    MYSQL_RES* result = mariadb.mysql_use_result(connection);
    if (!result)
        return mariadb.mysql_field_count(connection) == 0 ? StreamEnd{} : failed();
    StreamedResult streamed(result, reading);
    for (;;) {
        // The wait for each row is the server's: the read timeout counts
        // from the last row's.
        waitBegan = now();
        if (!streamed.rows.next())
            return mariadb.mysql_errno(connection) ? failed() : StreamEnd{};
        handedOver = true;
        if (!row(streamed.rows))
            return {};
    }
}

} // namespace

bool isDeadlockVictim(int serverCode)
{
    return serverCode == 1213 || serverCode == 1467;
}

QString databaseErrorMessage(int serverCode, const QString& serverText, bool inTransaction)
{
    QString text = serverText.trimmed();
    if (text.isEmpty())
        text = serverCode ? QStringLiteral("Serveren gav fejl %1 uden forklaring.").arg(serverCode)
                          : QStringLiteral("Serveren gav ingen forklaring.");
    QString message;
    if (isConnectionLost(serverCode))
        message = inTransaction ? lostInTransactionMessage
                                : QStringLiteral("Databasefejl: Forbindelsen til serveren blev afbrudt. "
                                                 "Prøv igen; lykkes det ikke, så genstart programmet.");
    else if (isStorageFull(serverCode, text))
        message = QStringLiteral("Databasefejl: Der er ikke mere plads til data på databaseserveren (disken "
                                 "eller tabellen er fuld). Intet er gemt; bed den, der passer serveren, om at "
                                 "skaffe plads.");
    else if (serverCode == 1213)
        message = QStringLiteral("Databasefejl: Handlingen ramte data, som en anden arbejdsplads ændrede "
                                 "samtidig, og blev rullet tilbage. Intet er gemt; prøv igen.");
    else if (isLockWaitTimeout(serverCode))
        message = QStringLiteral("Databasefejl: En anden arbejdsplads holder de samme data låst. Intet er "
                                 "gemt; prøv igen om lidt.");
    else if (isNodeNotReady(serverCode))
        message = QStringLiteral("Databasefejl: Databaseserveren er ikke klar: den har mistet forbindelsen til de "
                                 "andre databaseservere eller er ved at indhente dem. Intet er gemt; prøv igen om "
                                 "lidt.");
    else if (serverCode == 1317) // ER_QUERY_INTERRUPTED
        message = QStringLiteral("Databasefejl: Serveren afbrød handlingen. Intet er gemt.");
    else
        return QStringLiteral("Databasefejl: %1").arg(text);
    return message + QLatin1Char('\n') + text;
}

void runTransaction(Database& db, const std::function<void()>& work)
{
    if (db.inTransaction()) {
        Transaction transaction(db);
        work();
        transaction.commit();
        return;
    }
    for (int attempt = 1;; ++attempt) {
        try {
            Transaction transaction(db);
            work();
            transaction.commit();
            return;
        } catch (const DbError& error) {
            // The guard has rolled back whatever the server had not: the
            // whole transaction is undone and may safely run again from its
            // start. A lock wait that ran out is tried once more only: the
            // other workstation's action has usually ended by then, and the
            // user has already waited once.
            const bool again = isDeadlockVictim(error.serverCode())
                ? attempt < deadlockAttempts
                : isLockWaitTimeout(error.serverCode()) && attempt == 1;
            if (!again || db.inTransaction())
                throw;
        }
        pauseAfterDeadlock(attempt);
    }
}

// The outermost statement call tells the observer; the calls it makes on
// its way (a reconnect, a retry, a deadlock victim run again) are part of it.
class Database::Waiting {
public:
    explicit Waiting(Database& db)
        : db_(db)
    {
        if (db_.waitDepth_++ == 0 && db_.longJobs_ == 0 && db_.waitObserver_) {
            told_ = db_.waitObserver_;
            told_->waitBegins();
        }
    }
    ~Waiting()
    {
        --db_.waitDepth_;
        if (told_)
            told_->waitEnds();
    }
    Waiting(const Waiting&) = delete;
    Waiting& operator=(const Waiting&) = delete;

private:
    Database& db_;
    DatabaseWaitObserver* told_ = nullptr;
};

DbError::DbError(Kind kind, QString userMessage, QString serverText, int serverCode,
                 QString statement)
    : std::runtime_error(userMessage.toStdString())
    , kind_(kind)
    , userMessage_(std::move(userMessage))
    , serverText_(std::move(serverText))
    , serverCode_(serverCode)
    , statement_(std::move(statement))
{
}

Database::Database(DbConfig config)
    : config_(std::move(config))
    , readTimeoutSeconds_(config_.readTimeoutSeconds)
    , name_(QStringLiteral("vardolin-%1").arg(connectionCounter.fetchAndAddRelaxed(1)))
{
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name_);
}

Database::~Database()
{
    close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
}

void Database::moveToThread(QThread* thread)
{
    // The driver is what ties a connection to its thread.
    if (QSqlDriver* driver = db_.driver())
        driver->moveToThread(thread);
}

void Database::open(ConnectWait wait)
{
    db_.setHostName(config_.host);
    db_.setPort(config_.port);
    db_.setDatabaseName(config_.database);
    db_.setUserName(config_.user);
    db_.setPassword(config_.password);
    db_.setConnectOptions(connectOptions());
    const QDeadlineTimer deadline(wait == ConnectWait::ThroughFailover ? qint64(config_.failoverSeconds) * 1000 : 0);
    while (!db_.open()) {
        const QSqlError error = db_.lastError();
        if (wait == ConnectWait::ThroughFailover && isUnreachable(nativeCode(error)) && !deadline.hasExpired()) {
            pauseBeforeReconnect(deadline);
            continue;
        }
        throw DbError(DbError::Kind::Connect,
                      QStringLiteral("Kan ikke forbinde til databasen \"%1\" på serveren %2, port %3.\n%4")
                          .arg(config_.database, config_.host)
                          .arg(config_.port)
                          .arg(serverText(error)),
                      serverText(error), nativeCode(error));
    }
    ++generation_;
    transactionDepth_ = 0;
    rollbackOnly_ = false;
    lostInTransaction_ = false;
    abortedByServer_ = false;
    configureSession();
}

QString Database::connectOptions() const
{
    return QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1;MYSQL_OPT_READ_TIMEOUT=%2;"
                          "MYSQL_OPT_WRITE_TIMEOUT=%2")
        .arg(config_.connectTimeoutSeconds)
        .arg(readTimeoutSeconds_);
}

// The lock wait as an assignment of SET. The number is the program's own,
// written into the statement so that setting it takes one round trip.
QString Database::lockWaitAssignment() const
{
    return QStringLiteral("SESSION innodb_lock_wait_timeout = LEAST(@@GLOBAL.innodb_lock_wait_timeout, %1)")
        .arg(lockWaitSeconds(readTimeoutSeconds_));
}

void Database::configureSession()
{
    // One statement for all of it: every connection sets it, and the start
    // opens three.
    exec(QStringLiteral("SET NAMES utf8mb4 COLLATE utf8mb4_swedish_ci, "
                        "SESSION sql_mode = 'STRICT_ALL_TABLES,NO_ZERO_IN_DATE,NO_ZERO_DATE,"
                        "ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION', ")
         + lockWaitAssignment());
}

void Database::applyLockWait()
{
    exec(QStringLiteral("SET ") + lockWaitAssignment());
}

void Database::setReadTimeout(int seconds)
{
    seconds = std::max(1, seconds);
    if (seconds == readTimeoutSeconds_)
        return;
    readTimeoutSeconds_ = seconds;
    // For every later connect, a reopen after a loss included.
    db_.setConnectOptions(connectOptions());
    if (!db_.isOpen())
        return;
    if (setConnectionTimeouts(db_, seconds) == NativeTimeout::UnknownClient)
        qWarning("Databasens tidsgrænse kan ikke ændres på den åbne forbindelse: "
                 "klientbiblioteket er ikke MariaDB Connector/C");
    try {
        applyLockWait();
    } catch (const DbError&) {
        // The connection is lost or its transaction broken; the lock wait is
        // set again whenever the connection is opened.
    }
}

Database::LongJob::LongJob(Database& db, int readTimeoutSeconds)
    : db_(db)
    , previous_(db.readTimeoutSeconds())
{
    ++db_.longJobs_;
    db_.setReadTimeout(std::max(readTimeoutSeconds, previous_));
}

Database::LongJob::~LongJob()
{
    db_.setReadTimeout(previous_);
    --db_.longJobs_;
}

bool Database::isOpen() const
{
    return db_.isOpen();
}

void Database::close()
{
    if (db_.isOpen())
        db_.close();
    transactionDepth_ = 0;
    rollbackOnly_ = false;
    lostInTransaction_ = false;
    abortedByServer_ = false;
}

bool Database::tryExec(QSqlQuery& query, const QString& sql, const QVariantList& values, Stage& stage)
{
    stage = Stage::Execute;
    // Inside a transaction nothing goes through the server's prepare step:
    // a node of a Galera cluster that aborts the transaction for another
    // node's write while it prepares a statement rolls it back and still
    // answers the prepare with success, and every later statement would
    // then commit on its own. The values go in as text the driver escapes.
    // (A lost connection ends the action whatever the stage, so nothing is
    // lost by skipping the prepare there.)
    if (inTransaction())
        return query.exec(values.isEmpty() ? sql : withValues(db_.driver(), sql, values));
    // Outside a transaction a change always goes through the server's
    // prepare step, even without values: a connection that died while idle
    // shows at the prepare, before anything has run, so that the change can
    // safely be made on a new one. A read may simply run again on a new
    // connection: it goes as text with its values written in, one round
    // trip instead of a prepare, an execute and a close.
    if (isRepeatable(sql))
        return query.exec(values.isEmpty() ? sql : withValues(db_.driver(), sql, values));
    stage = Stage::Prepare;
    if (!query.prepare(sql))
        return false;
    stage = Stage::Execute;
    for (const QVariant& value : values)
        query.addBindValue(value);
    return query.exec();
}

bool Database::reopen(const QDeadlineTimer& deadline)
{
    for (;;) {
        db_.close();
        if (openOnce())
            return true;
        if (deadline.hasExpired())
            return false;
        pauseBeforeReconnect(deadline);
    }
}

bool Database::openOnce()
{
    if (!db_.open())
        return false;
    ++generation_;
    reopening_ = true;
    bool ok = true;
    try {
        configureSession();
    } catch (const DbError&) {
        ok = false;
    }
    reopening_ = false;
    // A session left half set up is not used.
    if (!ok)
        db_.close();
    return ok;
}

void Database::fail(const QSqlError& error, const QString& sql)
{
    const QString text = serverText(error);
    const int code = nativeCode(error);
    // A deadlock's victim loses its whole transaction, not the statement
    // alone: nothing further may run as if it were still open.
    if (code == 1213 && inTransaction()) {
        abortedByServer_ = true;
        rollbackOnly_ = true;
    }
    throw DbError(DbError::Kind::Statement, databaseErrorMessage(code, text, inTransaction()), text, code, sql);
}

QSqlQuery Database::exec(const QString& sql, const QVariantList& values)
{
    const Waiting waiting(*this);
    for (int attempt = 1;; ++attempt) {
        try {
            return execOnce(sql, values);
        } catch (const DbError& error) {
            if (inTransaction() || !isDeadlockVictim(error.serverCode()) || attempt >= deadlockAttempts)
                throw;
        }
        pauseAfterDeadlock(attempt);
    }
}

void Database::failIfBroken(const QString& sql) const
{
    if (lostInTransaction_)
        throw DbError(DbError::Kind::Statement, lostInTransactionMessage, {}, 0, sql);
    if (abortedByServer_)
        throw DbError(DbError::Kind::Statement, abortedByServerMessage, {}, 1213, sql);
    if (reading_) {
        const QString text = QStringLiteral("en sætning blev sendt, mens rækkerne fra en anden blev læst");
        throw DbError(DbError::Kind::Statement, QStringLiteral("Databasefejl: %1").arg(text), text, 0, sql);
    }
}

QSqlQuery Database::execOnce(const QString& sql, const QVariantList& values)
{
    failIfBroken(sql);

    QSqlQuery query(db_);
    query.setForwardOnly(true);
    Stage stage = Stage::Execute;
    QElapsedTimer waited;
    waited.start();
    // A connection that could not be opened again before sends nothing.
    const bool wasOpen = db_.isOpen();
    if (tryExec(query, sql, values, stage)) {
        // The server ended the transaction without an error (see tryExec):
        // what follows must not run as if it were still open.
        if (inTransaction() && !reopening_ && !isCommit(sql) && !serverSaidInTransaction(db_))
            failEndedByServer(sql);
        return query;
    }

    const QSqlError error = query.lastError().isValid() ? query.lastError() : db_.lastError();
    if ((db_.isOpen() && !isConnectionLost(nativeCode(error))) || reopening_)
        fail(error, sql);
    // The client gives up on a connection that stayed silent for the read
    // timeout, and reports it as lost.
    if (wasOpen && waited.elapsed() >= qint64(readTimeoutSeconds_) * 1000 - 100)
        failWithoutAnswer(error, sql);
    return retryAfterLoss(error, wasOpen ? stage : Stage::Prepare, sql, values);
}

void Database::failEndedByServer(const QString& sql)
{
    abortedByServer_ = true;
    rollbackOnly_ = true;
    throw DbError(DbError::Kind::Statement, abortedByServerMessage, {}, 1213, sql);
}

void Database::failWithoutAnswer(const QSqlError& error, const QString& sql)
{
    // Nothing of an open transaction is committed (the server rolls it back
    // with the connection), but a COMMIT, or a change outside a transaction,
    // may have been made before the server went silent.
    const bool mayHaveBeenMade = inTransaction() ? isCommit(sql) : !isRepeatable(sql);
    if (inTransaction()) {
        lostInTransaction_ = true;
        rollbackOnly_ = true;
    }
    QString message = lostMessage
        + QStringLiteral("\nServeren svarede ikke inden for %1 sekunder.").arg(readTimeoutSeconds_);
    if (mayHaveBeenMade)
        message += QStringLiteral("\nKontrollér om ændringen blev gemt.");
    throw DbError(DbError::Kind::ConnectionLost, message, serverText(error), nativeCode(error), sql);
}

QSqlQuery Database::retryAfterLoss(const QSqlError& error, Stage stage, const QString& sql,
                                   const QVariantList& values)
{
    // The whole wait, however many times the connection is lost on the way:
    // a proxy may hand a new connection to a node that falls in turn.
    const QDeadlineTimer deadline(qint64(config_.failoverSeconds) * 1000);
    const bool wasInTransaction = inTransaction();
    QSqlError lost = error;
    for (;;) {
        reopenAfterLoss(lost, stage, sql, wasInTransaction, false, deadline);
        QSqlQuery retry(db_);
        retry.setForwardOnly(true);
        if (tryExec(retry, sql, values, stage))
            return retry;
        const QSqlError again = retry.lastError().isValid() ? retry.lastError() : db_.lastError();
        if (!isConnectionLost(nativeCode(again)))
            fail(again, sql);
        lost = again;
    }
}

void Database::reopenAfterLoss(const QSqlError& lost, Stage stage, const QString& sql, bool wasInTransaction,
                               bool handedOver, const QDeadlineTimer& deadline)
{
    const bool reopened = reopen(deadline);
    const bool notRun = stage == Stage::Prepare || isRejectedBeforeRunning(nativeCode(lost));
    // What became of the action; empty when the statement may simply run
    // again on the new connection.
    QString outcome;
    if (wasInTransaction) {
        // The server rolled the transaction back with the connection:
        // the action cannot go on, but the next one finds a working
        // connection. Only a COMMIT that reached the server may have
        // been made all the same.
        lostInTransaction_ = true;
        rollbackOnly_ = true;
        outcome = !notRun && isCommit(sql) ? lostDuringCommitMessage : lostInTransactionMessage;
    } else if (handedOver) {
        // Part of the rows has been worked on: reading them all again would
        // hand the same rows on twice.
        outcome = lostDuringReadMessage;
    } else if (!notRun && !isRepeatable(sql)) {
        // The change may or may not have been made before the connection
        // broke: making it again could make it twice.
        outcome = lostDuringChangeMessage;
    }
    if (!reopened) {
        // The server stays gone: the restart is the way out, and the
        // user still learns what became of the action.
        throw DbError(DbError::Kind::ConnectionLost,
                      outcome.isEmpty() ? lostMessage : lostMessage + QLatin1Char('\n') + outcome,
                      serverText(lost), nativeCode(lost), sql);
    }
    if (!outcome.isEmpty())
        throw DbError(DbError::Kind::Statement, QStringLiteral("%1\n%2").arg(outcome, serverText(lost)),
                      serverText(lost), nativeCode(lost), sql);
}

QSqlQuery Database::execKept(const QString& sql, const QVariantList& values)
{
    // Inside a transaction no statement is prepared on the server (see
    // tryExec), so none is kept; the name stays for the callers that run one
    // statement again and again.
    return exec(sql, values);
}

void Database::readRows(const QString& sql, const QVariantList& values,
                        const std::function<bool(const ResultRows&)>& row)
{
    const Waiting waiting(*this);
    for (int attempt = 1;; ++attempt) {
        bool handedOver = false;
        try {
            readRowsOnce(sql, values, row, handedOver);
            return;
        } catch (const DbError& error) {
            // As exec(): a read the server undid whole runs again, but
            // only while none of its rows has been handed on.
            if (handedOver || inTransaction() || !isDeadlockVictim(error.serverCode())
                || attempt >= deadlockAttempts)
                throw;
        }
        pauseAfterDeadlock(attempt);
    }
}

void Database::readRowsOnce(const QString& sql, const QVariantList& values,
                            const std::function<bool(const ResultRows&)>& row, bool& handedOver)
{
    failIfBroken(sql);
    // Another client library than MariaDB Connector/C under the driver:
    // the rows come through the query.
    if (!clientLibrary().library.isComplete() || (db_.isOpen() && !clientConnection(db_))) {
        QSqlQuery query = execOnce(sql, values);
        ResultRows rows(query);
        while (rows.next()) {
            handedOver = true;
            if (!row(rows))
                break;
        }
        return;
    }
    // As exec() sends a read: with its values written out by the driver.
    const QByteArray statement = (values.isEmpty() ? sql : withValues(db_.driver(), sql, values)).toUtf8();
    const bool wasInTransaction = inTransaction();
    // The whole wait for a lost connection, as in retryAfterLoss.
    std::optional<QDeadlineTimer> failover;
    for (;;) {
        StreamEnd end;
        Stage stage = Stage::Execute;
        if (MYSQL* connection = db_.isOpen() ? clientConnection(db_) : nullptr) {
            end = streamRows(connection, statement, readTimeoutSeconds_, row, handedOver, reading_);
        } else {
            // A connection that could not be opened again before sends nothing.
            end = StreamEnd{false, db_.lastError(), false};
            stage = Stage::Prepare;
        }
        if (end.ok) {
            // The server ended the transaction without an error (see tryExec).
            if (inTransaction() && !serverSaidInTransaction(db_))
                failEndedByServer(sql);
            return;
        }
        if (stage == Stage::Execute && !isConnectionLost(nativeCode(end.error)))
            fail(end.error, sql);
        if (end.timedOut)
            failWithoutAnswer(end.error, sql);
        if (!failover)
            failover.emplace(qint64(config_.failoverSeconds) * 1000);
        reopenAfterLoss(end.error, stage, sql, wasInTransaction, handedOver, *failover);
    }
}

bool Database::isClusterNode()
{
    if (clusterNodeGeneration_ != generation_ || generation_ == 0) {
        try {
            clusterNode_ = scalar(QStringLiteral("SELECT @@wsrep_on")).toInt() == 1;
        } catch (const DbError& error) {
            // A server without the variable is no cluster node.
            if (error.kind() != DbError::Kind::Statement || error.serverCode() != 1193)
                throw;
            clusterNode_ = false;
        }
        clusterNodeGeneration_ = generation_;
    }
    return clusterNode_;
}

int Database::execAffected(const QString& sql, const QVariantList& values)
{
    return exec(sql, values).numRowsAffected();
}

QVariant Database::scalar(const QString& sql, const QVariantList& values)
{
    QSqlQuery query = exec(sql, values);
    if (!query.next())
        return {};
    return query.value(0);
}

qint64 Database::lastInsertId()
{
    const quint64 before = generation_;
    const QVariant id = scalar(QStringLiteral("SELECT LAST_INSERT_ID()"));
    if (generation_ != before)
        throw DbError(DbError::Kind::Statement,
                      QStringLiteral("Databasefejl: Forbindelsen til serveren blev afbrudt, "
                                     "før det nye nummer kunne læses."),
                      {}, 0, QStringLiteral("SELECT LAST_INSERT_ID()"));
    return id.toLongLong();
}

void Database::begin()
{
    if (transactionDepth_ == 0) {
        // The wait for the cluster applies to the transaction's start alone;
        // its statements then read what the node holds.
        exec(waitForCluster_ > 0 && isClusterNode()
                 ? QStringLiteral("SET STATEMENT wsrep_sync_wait = 1 FOR START TRANSACTION")
                 : QStringLiteral("START TRANSACTION"));
        rollbackOnly_ = false;
        lostInTransaction_ = false;
        abortedByServer_ = false;
    }
    ++transactionDepth_;
}

void Database::commit()
{
    if (transactionDepth_ == 0)
        return;
    if (transactionDepth_ > 1) {
        --transactionDepth_;
        return;
    }
    if (rollbackOnly_) {
        // A nested part of the action gave up; the guard rolls everything back.
        throw DbError(DbError::Kind::Statement,
                      lostInTransaction_ ? lostInTransactionMessage
                      : abortedByServer_ ? abortedByServerMessage
                                         : QStringLiteral("Databasefejl: Handlingen blev afbrudt og rullet tilbage."),
                      {}, abortedByServer_ ? 1213 : 0);
    }
    // A transaction the server ended on its own (a cluster node that aborted
    // it without telling, see tryExec) commits nothing: it is taken as a
    // deadlock's victim, so that runTransaction runs the action again and
    // nothing is delivered for it.
    if (scalar(QStringLiteral("SELECT @@in_transaction")).toInt() != 1)
        failEndedByServer(QStringLiteral("COMMIT"));
    // Until COMMIT has succeeded the transaction stays open, so that a failed
    // COMMIT is never repeated on a new connection and the guard rolls back.
    exec(QStringLiteral("COMMIT"));
    transactionDepth_ = 0;
}

void Database::rollback() noexcept
{
    if (transactionDepth_ == 0)
        return;
    if (--transactionDepth_ > 0) {
        rollbackOnly_ = true;
        return;
    }
    rollbackOnly_ = false;
    lostInTransaction_ = false;
    abortedByServer_ = false;
    if (db_.isOpen()) {
        const Waiting waiting(*this);
        QSqlQuery query(db_);
        query.exec(QStringLiteral("ROLLBACK"));
    }
}

Transaction::Transaction(Database& db)
    : db_(db)
{
    db_.begin();
}

Transaction::~Transaction()
{
    if (!done_)
        db_.rollback();
}

void Transaction::commit()
{
    if (done_)
        return;
    db_.commit();
    done_ = true;
}

QString databaseErrorCaption()
{
    return captionWord;
}

QString databaseErrorShownText(const DbError& error)
{
    const QString prefix = captionWord + QStringLiteral(": ");
    const QString& message = error.userMessage();
    return message.startsWith(prefix) ? message.mid(prefix.size()) : message;
}

bool runAction(Prompter& prompter, const std::function<void()>& action)
{
    try {
        action();
        return true;
    } catch (const DbError& error) {
        prompter.error(databaseErrorCaption(), databaseErrorShownText(error));
        return false;
    }
}

QVariant textOrNull(const QString& text)
{
    return text.trimmed().isEmpty() ? QVariant() : QVariant(text);
}

QVariant textValue(const QString& text)
{
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

QVariant dateOrNull(const QDate& date)
{
    return date.isValid() ? QVariant(date) : QVariant();
}

QVariant dateTimeOrNull(const QDateTime& dateTime)
{
    return dateTime.isValid() ? QVariant(dateTime) : QVariant();
}

} // namespace vardolin
