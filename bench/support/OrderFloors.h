#pragma once

// Floors of the order screen's actions on a saved order, as plain SQL sent
// through the client library (see ClientFloor.h): opening it into a
// workstation's work lines, and the check that two workstations' work lines
// hold the same.
#include "ordermodel/OrderColumns.h"
#include "shell/Database.h"
#include "support/ClientFloor.h"

#include <QByteArray>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

namespace vardolin::bench {

// The floor of opening a saved order (head ID `headId`, number
// `orderNumber`) into the work lines of workstation `workstation`, as plain
// SQL on the connection under `db`: one transaction reading the head
// (locked shared), its lines' newest key, the customer and the item groups,
// deleting the workstation's work lines and copying the order's lines into
// them with one INSERT ... SELECT, then the work lines read back as the
// lines view reads them.
class OpenFloor {
public:
    OpenFloor(Database& db, qint64 headId, const QString& orderNumber, const QString& workstation)
        : connection_(forecastdetail::nativeConnection(db))
    {
        const QByteArray number = sqlLiteral(connection_, orderNumber);
        const QByteArray pc = sqlLiteral(connection_, workstation);
        head_ = QStringLiteral("SELECT %1 FROM mainordre WHERE ID = %2 LOCK IN SHARE MODE")
                    .arg(columnList(openedHeadColumns))
                    .arg(headId)
                    .toUtf8();
        lines_ = QStringLiteral("SELECT MAX(ID) FROM ordre WHERE ordrenr = %1 LOCK IN SHARE MODE")
                     .arg(QString::fromUtf8(number))
                     .toUtf8();
        groups_ = "SELECT nr, navn, ID FROM gruppe ORDER BY nr";
        delete_ = "DELETE FROM gemvare WHERE pcnr = " + pc;
        copy_ = QStringLiteral("INSERT INTO gemvare (pcnr, ordrenr, idid, chang, linienr, dato, %1) "
                               "SELECT %2, %3, ID, '0', linienr, dato, %1 FROM ordre WHERE ordrenr = %3 "
                               "ORDER BY linienr, ID")
                    .arg(columnList(lineContentColumns), QString::fromUtf8(pc), QString::fromUtf8(number))
                    .toUtf8();
        workLines_ = QStringLiteral("SELECT %1 FROM gemvare WHERE pcnr = %2 ORDER BY linienr, ID")
                         .arg(columnList(workLineColumns), QString::fromUtf8(pc))
                         .toUtf8();
    }

    // Runs it; false on an error.
    bool run()
    {
        bool ok = runStatement(connection_, "START TRANSACTION");
        QByteArray customer;
        ok = ok && streamRows(connection_, head_, [&](MYSQL_ROW fields, const unsigned long* lengths,
                                                           unsigned int) {
                 customer = QByteArray(fields[3], qsizetype(lengths[3]));
             }) == 1;
        ok = ok && streamRows(connection_, lines_) == 1;
        ok = ok && streamRows(connection_, "SELECT * FROM cust WHERE custnr = "
                                         + sqlLiteral(connection_, QString::fromUtf8(customer)) + " ORDER BY id")
                >= 0;
        ok = ok && streamRows(connection_, groups_) > 0;
        ok = ok && runStatement(connection_, delete_);
        ok = ok && runStatement(connection_, copy_);
        ok = endTransaction(connection_, ok);
        return ok && streamRows(connection_, workLines_) > 0;
    }

private:
    MYSQL* connection_;
    QByteArray head_, lines_, groups_, delete_, copy_, workLines_;
};

// The work lines of two workstations differ in nothing but their keys and
// their workstation.
inline bool sameWorkLines(Database& db, const QString& one, const QString& other)
{
    QStringList columns = columnNames(workLineColumns);
    columns.removeAll(QStringLiteral("ID"));
    const QString fingerprint =
        QStringLiteral("SELECT COUNT(*), MD5(GROUP_CONCAT(CONCAT_WS('|', %1) ORDER BY linienr, idid SEPARATOR '\\n')) "
                       "FROM gemvare WHERE pcnr = ?")
            .arg(columns.join(QStringLiteral(", ")));
    QSqlQuery a = db.exec(fingerprint, {one});
    QSqlQuery b = db.exec(fingerprint, {other});
    return a.next() && b.next() && a.value(0).toInt() > 0 && a.value(0) == b.value(0) && a.value(1) == b.value(1);
}

} // namespace vardolin::bench
