#pragma once

// Floors of the numbering writes, sent through the client library: invoicing
// orders (their numbers counted on at once in a scratch counter, the heads
// written by one UPDATE) and a credit copy (its numbers counted on in a
// scratch counter, head and lines copied on the server by INSERT ... SELECT,
// the total taken over as it stands).
#include "support/ClientFloor.h"

#include <QDate>
#include <QList>
#include <QStringList>

namespace vardolin::bench {

// Every column of `table` but its key and its order number, comma-separated.
inline QByteArray columnsToCopy(MYSQL* connection, const char* table)
{
    QList<QByteArray> columns;
    streamRows(connection,
              QByteArray("SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND "
                         "TABLE_NAME = '")
                  + table + "' AND COLUMN_NAME NOT IN ('ID', 'ordrenr') ORDER BY ORDINAL_POSITION",
              [&](MYSQL_ROW row, const unsigned long* lengths, unsigned int) {
                  columns << "`" + QByteArray(row[0], qsizetype(lengths[0])) + "`";
              });
    return columns.join(", ");
}

// Invoices orders: their invoice numbers taken in one counting UPDATE, their
// status, number, date, initials and version (a null one left as it is)
// written by one UPDATE, in one transaction.
class InvoicingFloor {
public:
    explicit InvoicingFloor(Database& db) : counters_(db) {}
    bool ok() const { return counters_.ok(); }

    bool run(const QList<qint64>& ids, const QDate& date, const QString& initials, const QString& version) const
    {
        MYSQL* connection = counters_.connection();
        if (ids.isEmpty() || !runStatement(connection, QByteArrayLiteral("START TRANSACTION")))
            return false;
        bool ok = runStatement(connection, counters_.counting(1, int(ids.size())));
        const qint64 last = qint64(mysql_insert_id(connection));
        QByteArray numbers = "CASE ID";
        QList<QByteArray> keys;
        for (qsizetype i = 0; i < ids.size(); ++i) {
            const QByteArray id = QByteArray::number(ids[i]);
            numbers += " WHEN " + id + " THEN '" + QByteArray::number(last - ids.size() + 1 + i) + "'";
            keys << id;
        }
        numbers += " END";
        ok = ok
             && runStatement(connection, "UPDATE mainordre SET status = '3', faknr = " + numbers + ", fakdate = '"
                                        + date.toString(Qt::ISODate).toLatin1() + "'"
                                        + (initials.isNull() ? QByteArray() : ", fakaf = " + sqlLiteral(connection, initials))
                                        + (version.isNull() ? QByteArray() : ", ver = " + sqlLiteral(connection, version))
                                        + " WHERE ID IN (" + keys.join(", ") + ")");
        return endTransaction(connection, ok);
    }

private:
    ScratchCounters counters_;
};

// The credit copy of an invoice: its credit note number and the copy's order
// number and customer counter taken, the invoice marked, and head and lines
// copied under the new order number (`prefix` and the number), in one
// transaction. The copies carry the prefix, so that the bench's removal by
// prefix finds them.
class CreditCopyFloor {
public:
    CreditCopyFloor(Database& db, QByteArray prefix)
        : counters_(db, QStringLiteral("SELECT 1, 1000 UNION ALL SELECT 2, 1000 UNION ALL SELECT 3, 1000")),
          prefix_(std::move(prefix))
    {
        if (MYSQL* connection = counters_.connection()) {
            headColumns_ = columnsToCopy(connection, "mainordre");
            lineColumns_ = columnsToCopy(connection, "ordre");
        }
    }
    bool ok() const { return counters_.ok() && !headColumns_.isEmpty() && !lineColumns_.isEmpty(); }

    bool run(qint64 invoiceId, const QString& invoiceOrdrenr) const
    {
        MYSQL* connection = counters_.connection();
        if (!runStatement(connection, QByteArrayLiteral("START TRANSACTION")))
            return false;
        const QByteArray invoice = QByteArray::number(invoiceId);
        bool ok = runStatement(connection, counters_.counting(1));
        const QByteArray credit = QByteArray::number(qint64(mysql_insert_id(connection)));
        ok = ok && runStatement(connection, "UPDATE mainordre SET kreditnr = '" + credit + "' WHERE ID = " + invoice);
        ok = ok && runStatement(connection, counters_.counting(2));
        const QByteArray ordrenr = "'" + prefix_ + QByteArray::number(qint64(mysql_insert_id(connection))) + "'";
        ok = ok && runStatement(connection, counters_.counting(3));
        ok = ok
             && runStatement(connection, "INSERT INTO mainordre (ordrenr, " + headColumns_ + ") SELECT " + ordrenr + ", "
                                        + headColumns_ + " FROM mainordre WHERE ID = " + invoice);
        ok = ok
             && runStatement(connection, "INSERT INTO ordre (ordrenr, " + lineColumns_ + ") SELECT " + ordrenr + ", "
                                        + lineColumns_ + " FROM ordre WHERE ordrenr = "
                                        + sqlLiteral(connection, invoiceOrdrenr) + " ORDER BY ID");
        return endTransaction(connection, ok);
    }

private:
    ScratchCounters counters_;
    QByteArray prefix_;
    QByteArray headColumns_;
    QByteArray lineColumns_;
};

} // namespace vardolin::bench
