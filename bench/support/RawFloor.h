#pragma once

// Floors of database work sent straight through the MariaDB client library
// on the connection under a Database: statements as plain text, results
// streamed as the server sends them, and a number series of its own in a
// scratch table, so that a floor takes numbers without moving the bench
// database's own series.
#include "masterdata/NativeStatement.h"
#include "shell/Database.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>

#include <mysql.h>

namespace vardolin::bench {

// Sends one statement and drops any result; false on an error.
inline bool rawExec(MYSQL* connection, const QByteArray& sql)
{
    if (mysql_real_query(connection, sql.constData(), static_cast<unsigned long>(sql.size())) != 0)
        return false;
    if (MYSQL_RES* result = mysql_use_result(connection)) {
        while (mysql_fetch_row(result)) {
        }
        mysql_free_result(result);
    }
    return true;
}

inline bool rawExec(MYSQL* connection, const QString& sql)
{
    return rawExec(connection, sql.toUtf8());
}

// `text` as an SQL string literal for `connection`.
inline QByteArray rawQuoted(MYSQL* connection, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    QByteArray out(utf8.size() * 2 + 3, Qt::Uninitialized);
    out[0] = '\'';
    const unsigned long length = mysql_real_escape_string(connection, out.data() + 1, utf8.constData(),
                                                          static_cast<unsigned long>(utf8.size()));
    out[qsizetype(length) + 1] = '\'';
    out.truncate(qsizetype(length) + 2);
    return out;
}

// Runs `statements` in one transaction, committed; false on an error (then
// rolled back).
inline bool rawTransaction(MYSQL* connection, const QList<QByteArray>& statements)
{
    if (!rawExec(connection, QByteArrayLiteral("START TRANSACTION")))
        return false;
    for (const QByteArray& sql : statements) {
        if (!rawExec(connection, sql)) {
            rawExec(connection, QByteArrayLiteral("ROLLBACK"));
            return false;
        }
    }
    return mysql_commit(connection) == 0;
}

// Sends one SELECT and reads every row as the server sends it, handing each
// row with its lengths to `row`; the number of rows, or -1 on an error.
template <typename Row>
qint64 rawStream(MYSQL* connection, const QByteArray& sql, Row&& row)
{
    if (mysql_real_query(connection, sql.constData(), static_cast<unsigned long>(sql.size())) != 0)
        return -1;
    MYSQL_RES* result = mysql_use_result(connection);
    if (!result)
        return -1;
    const unsigned int fields = mysql_num_fields(result);
    qint64 rows = 0;
    while (MYSQL_ROW values = mysql_fetch_row(result)) {
        row(values, mysql_fetch_lengths(result), fields);
        ++rows;
    }
    mysql_free_result(result);
    return rows;
}

inline qint64 rawStream(MYSQL* connection, const QByteArray& sql)
{
    return rawStream(connection, sql, [](MYSQL_ROW, const unsigned long*, unsigned int) {});
}

inline qint64 rawStream(MYSQL* connection, const QString& sql)
{
    return rawStream(connection, sql.toUtf8());
}

// A table of counters (id, n) in the bench database, named after this
// process and its number in it and filled from `rows` (a SELECT of id and starting value), dropped
// again when it goes. take() is the least a number take can be: one
// counting UPDATE in its own transaction (autocommit), the number read from
// the server's reply.
class ScratchCounters {
public:
    explicit ScratchCounters(Database& db, const QString& rows = QStringLiteral("SELECT 1, 1000"))
        : connection_(forecastdetail::nativeConnection(db)),
          table_(QStringLiteral("floor_counters_%1_%2").arg(QCoreApplication::applicationPid()).arg(++made()))
    {
        if (!connection_)
            return;
        rawExec(connection_, QStringLiteral("DROP TABLE IF EXISTS %1").arg(table_));
        ok_ = rawExec(connection_, QStringLiteral("CREATE TABLE %1 (id BIGINT PRIMARY KEY, n BIGINT NOT NULL) "
                                                  "ENGINE=InnoDB")
                                       .arg(table_))
              && rawExec(connection_, QStringLiteral("INSERT INTO %1 (id, n) %2").arg(table_, rows));
    }
    ~ScratchCounters()
    {
        if (connection_)
            rawExec(connection_, QStringLiteral("DROP TABLE IF EXISTS %1").arg(table_));
    }
    ScratchCounters(const ScratchCounters&) = delete;
    ScratchCounters& operator=(const ScratchCounters&) = delete;

    bool ok() const { return ok_; }
    MYSQL* connection() const { return connection_; }
    const QString& table() const { return table_; }

    // The statement that counts row `id` on by `count` and hands the new
    // value back as LAST_INSERT_ID().
    QByteArray counting(qint64 id = 1, int count = 1) const
    {
        return QStringLiteral("UPDATE %1 SET n = LAST_INSERT_ID(n + %2) WHERE id = %3")
            .arg(table_)
            .arg(count)
            .arg(id)
            .toUtf8();
    }

    // Takes a number of row `id` on `connection` (any connection to the bench
    // database); 0 on an error.
    qint64 take(MYSQL* connection, qint64 id = 1) const
    {
        const QByteArray sql = counting(id);
        if (mysql_real_query(connection, sql.constData(), static_cast<unsigned long>(sql.size())) != 0)
            return 0;
        return qint64(mysql_insert_id(connection));
    }

private:
    static int& made()
    {
        static int count = 0;
        return count;
    }

    MYSQL* connection_ = nullptr;
    QString table_;
    bool ok_ = false;
};

} // namespace vardolin::bench
