#include "shell/Database.h"

#include "shell/Prompter.h"

#include <QAtomicInt>
#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QSqlRecord>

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

} // namespace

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

void Database::open()
{
    db_.setHostName(config_.host);
    db_.setPort(config_.port);
    db_.setDatabaseName(config_.database);
    db_.setUserName(config_.user);
    db_.setPassword(config_.password);
    db_.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1;MYSQL_OPT_READ_TIMEOUT=%2;"
                                         "MYSQL_OPT_WRITE_TIMEOUT=%2")
                              .arg(config_.connectTimeoutSeconds)
                              .arg(config_.readTimeoutSeconds));
    if (!db_.open()) {
        const QSqlError error = db_.lastError();
        throw DbError(DbError::Kind::Connect,
                      QStringLiteral("Kan ikke forbinde til databasen \"%1\" på serveren %2, port %3.\n%4")
                          .arg(config_.database, config_.host)
                          .arg(config_.port)
                          .arg(serverText(error)),
                      serverText(error), nativeCode(error));
    }
    configureSession();
}

void Database::configureSession()
{
    exec(QStringLiteral("SET NAMES utf8mb4 COLLATE utf8mb4_swedish_ci"));
    exec(QStringLiteral("SET SESSION sql_mode = 'STRICT_ALL_TABLES,NO_ZERO_IN_DATE,NO_ZERO_DATE,"
                        "ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION'"));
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
}

bool Database::tryExec(QSqlQuery& query, const QString& sql, const QVariantList& values)
{
    if (values.isEmpty())
        return query.exec(sql);
    if (!query.prepare(sql))
        return false;
    for (const QVariant& value : values)
        query.addBindValue(value);
    return query.exec();
}

bool Database::reopen()
{
    db_.close();
    if (!db_.open())
        return false;
    try {
        configureSession();
    } catch (const DbError&) {
        return false;
    }
    return true;
}

void Database::fail(const QSqlError& error, const QString& sql)
{
    const QString text = serverText(error);
    throw DbError(DbError::Kind::Statement, QStringLiteral("Databasefejl: %1").arg(text), text,
                  nativeCode(error), sql);
}

QSqlQuery Database::exec(const QString& sql, const QVariantList& values)
{
    QSqlQuery query(db_);
    query.setForwardOnly(true);
    if (tryExec(query, sql, values))
        return query;

    const QSqlError error = query.lastError().isValid() ? query.lastError() : db_.lastError();
    if (!isConnectionLost(nativeCode(error)) && db_.isOpen())
        fail(error, sql);

    // The connection is gone: open it again once.
    const bool wasInTransaction = inTransaction();
    if (!reopen())
        throw DbError(DbError::Kind::ConnectionLost, lostMessage, serverText(error),
                      nativeCode(error), sql);
    if (wasInTransaction) {
        // The server rolled the transaction back with the connection; the
        // action cannot go on, but the next one finds a working connection.
        rollbackOnly_ = true;
        fail(error, sql);
    }
    QSqlQuery retry(db_);
    retry.setForwardOnly(true);
    if (!tryExec(retry, sql, values))
        fail(retry.lastError(), sql);
    return retry;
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
    return scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toLongLong();
}

void Database::begin()
{
    if (transactionDepth_ == 0) {
        exec(QStringLiteral("START TRANSACTION"));
        rollbackOnly_ = false;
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
        rollback();
        throw DbError(DbError::Kind::Statement,
                      QStringLiteral("Databasefejl: handlingen blev afbrudt og rullet tilbage"), {}, 0);
    }
    transactionDepth_ = 0;
    exec(QStringLiteral("COMMIT"));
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
    if (db_.isOpen()) {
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
    done_ = true;
    db_.commit();
}

bool runAction(Prompter& prompter, const std::function<void()>& action)
{
    try {
        action();
        return true;
    } catch (const DbError& error) {
        prompter.error(QStringLiteral("Databasefejl"), error.userMessage());
        return false;
    }
}

QVariant textOrNull(const QString& text)
{
    return text.trimmed().isEmpty() ? QVariant() : QVariant(text);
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
