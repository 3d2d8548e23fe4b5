#pragma once

// Floors of the order screen's actions on a saved order, as plain SQL sent
// through the client library (see ClientFloor.h): opening it into a
// workstation's work lines, saving an opened order again, and the check
// that two workstations' work lines hold the same.
#include "masterdata/Forecast.h"
#include "ordermodel/LineType.h"
#include "ordermodel/OrderColumns.h"
#include "orders/GroupHeadings.h"
#include "shell/Database.h"
#include "support/ClientFloor.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <utility>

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
        // A text stays a text where the saved line has none (a heading or
        // driving line a save wrote); the no-discount flag a whole number.
        QStringList values;
        for (const char* name : lineContentColumns) {
            const QString column = QLatin1String(name);
            values << (column == QLatin1String("norabat")
                           ? QStringLiteral("IF(TRIM(norabat) REGEXP '^[+-]?0*[0-9]{1,9}$', "
                                            "CAST(CAST(TRIM(norabat) AS SIGNED) AS CHAR), '0')")
                           : QStringLiteral("COALESCE(%1, '')").arg(column));
        }
        copy_ = QStringLiteral("INSERT INTO gemvare (pcnr, ordrenr, idid, chang, linienr, dato, %1) "
                               "SELECT %2, %3, ID, '0', linienr, dato, %4 FROM ordre WHERE ordrenr = %3 "
                               "ORDER BY linienr, ID")
                    .arg(columnList(lineContentColumns), QString::fromUtf8(pc), QString::fromUtf8(number),
                         values.join(QStringLiteral(", ")))
                    .toUtf8();
        workLines_ = QStringLiteral("SELECT %1 FROM gemvare WHERE pcnr = %2 ORDER BY linienr, ID")
                         .arg(columnList(workLineColumns), QString::fromUtf8(pc))
                         .toUtf8();
    }

    // Runs it; false on an error.
    bool run()
    {
        return run([](MYSQL_ROW, const unsigned long*, unsigned int) {});
    }

    // Runs it, handing each work line read back to `line(fields, lengths,
    // count)` (the columns of workLineColumns); false on an error.
    template <typename OnLine>
    bool run(OnLine&& line)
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
        return ok && streamRows(connection_, workLines_, line) > 0;
    }

private:
    MYSQL* connection_;
    QByteArray head_, lines_, groups_, delete_, copy_, workLines_;
};

// A work line a save moves into the order: no driving line, no heading.
inline QByteArray movedWorkLine()
{
    return "TRIM(COALESCE(varetype, '')) NOT IN ("
        + lineTypeListSql({LineType::Driving, LineType::GroupHeading}).toUtf8() + ")";
}

// The group headings of order `orderNumber` (an SQL literal), numbered
// before their groups' lines, from the work lines of workstation `pc` (an
// SQL literal) that a save moves.
inline QByteArray headingsFromWorkLines(const QByteArray& orderNumber, const QByteArray& pc)
{
    return "INSERT INTO ordre (ordrenr, linienr, varetype, vnr, gruppe, vnavn, kuvert, Price1, Price2, Price3, "
           "Price4, Price5, moms, antal, refnr1, rt, norabat) SELECT "
        + orderNumber
        + ", g.nr, '10', g.gruppe, g.gruppe, COALESCE((SELECT navn FROM gruppe WHERE nr = g.gruppe "
          "ORDER BY ID LIMIT 1), ''), '0', '0', '0', '0', '0', '0', '0', '0', '', '0', '1' FROM ("
          "SELECT gruppe, SUM(COUNT(*)) OVER (ORDER BY gruppe) - COUNT(*) + 2 * ROW_NUMBER() OVER "
          "(ORDER BY gruppe) AS nr FROM gemvare WHERE pcnr = "
        + pc + " AND " + movedWorkLine() + " AND TRIM(COALESCE(gruppe, '')) <> '' GROUP BY gruppe) g";
}

// The driving line of order `orderNumber` for customer `customer` (both SQL
// literals): its text and its price.
inline QByteArray drivingLine(MYSQL* connection, const QByteArray& orderNumber, const QByteArray& customer,
                              const QString& text, const QString& charge)
{
    return "INSERT INTO ordre (ordrenr, custnr, vnr, vnavn, antal, dato, Price1, Price2, Price3, Price4, Price5, "
           "kuvert, export, gruppe, refnr1, moms, linienr, rt, norabat, varetype) VALUES ("
        + orderNumber + ", " + customer + ", '99999999', " + sqlLiteral(connection, text) + ", '1', NOW(), "
        + sqlLiteral(connection, charge) + ", '0', '0', '0', '0', '0', 0, '99999999', '0', '25', 900, '0', '1', '9')";
}

// An opened order as its edit saves it: what the screen holds.
struct EditedOrder {
    QString number;
    QString workstation; // whose work lines hold the order's lines
    qint64 customerId = 0;
    QString customerNumber;
    QList<std::pair<QString, QVariant>> customerColumns; // the customer row's columns written
    QList<std::pair<QString, QVariant>> headColumns;     // the head's columns written, its total among them
    QDate useFrom, useTill, delivery, returnDate;        // written on the lines
    std::optional<ForecastPeriod> before;                // the period the saved order holds
    std::optional<ForecastPeriod> after;                 // the period it is saved with
    bool delivers = false;
    QString drivingText; // the driving line's text and price
    QString drivingCharge;
};

// The floor of an edit: the same result as the save of an opened order by
// plain SQL sent as text through the client library, in one transaction: the
// settings row shared (the forecast base holds until the commit), the
// customer's row written, the head written with its stored total (known
// beforehand) and locked by that UPDATE, the forecast's difference (the
// saved lines given back over the former period, the work lines reserved
// over the new) by one UPDATE ... JOIN, the sold items' stock and forecast
// by another, the order's lines deleted and the work lines copied in with
// their final numbers, the headings, the driving line, and the work lines
// deleted.
class EditFloor {
public:
    explicit EditFloor(Database& db) : connection_(forecastdetail::nativeConnection(db)) {}

    // The milliseconds it takes; negative on an error.
    double run(const EditedOrder& order)
    {
        const auto within = [](const std::optional<ForecastPeriod>& period, int d) {
            return period && d >= period->first && d <= period->last;
        };
        const auto literal = [&](const QString& text) { return sqlLiteral(connection_, text); };
        const auto value = [&](const QVariant& v) -> QByteArray {
            if (v.isNull())
                return "NULL";
            switch (v.typeId()) {
            case QMetaType::QDateTime:
                return v.toDateTime().toString(QStringLiteral("''yyyy-MM-dd hh:mm:ss''")).toUtf8();
            case QMetaType::QDate:
                return v.toDate().toString(QStringLiteral("''yyyy-MM-dd''")).toUtf8();
            case QMetaType::Int:
            case QMetaType::LongLong:
                return QByteArray::number(v.toLongLong());
            case QMetaType::Double:
                return QByteArray::number(v.toDouble(), 'g', 17);
            default:
                return literal(v.toString());
            }
        };
        const auto assignments = [&](const QList<std::pair<QString, QVariant>>& columns) {
            QByteArray set;
            for (const auto& [column, v] : columns)
                set += (set.isEmpty() ? "" : ", ") + column.toUtf8() + " = " + value(v);
            return set;
        };
        const QByteArray pc = literal(order.workstation);
        const QByteArray orderNumber = literal(order.number);
        const QByteArray customer = literal(order.customerNumber);
        const QByteArray rental = "TRIM(COALESCE(varetype, '')) = '0'";
        const QByteArray sale = "TRIM(COALESCE(varetype, '')) = '1'";
        const QByteArray moved = movedWorkLine();
        QByteArray periodDays;
        QByteArray yearDays;
        for (int d = 1; d <= ForecastDays; ++d) {
            const QByteArray column = "f." + forecastDayColumn(d).toUtf8();
            if (within(order.before, d) || within(order.after, d))
                periodDays += (periodDays.isEmpty() ? "" : ", ") + column + " = " + column
                    + (within(order.before, d) ? " + t.o" : "") + (within(order.after, d) ? " - t.n" : "");
            yearDays += ", " + column + " = " + column + " - t.s";
        }
        const QByteArray lineDates = value(order.useTill) + ", " + value(order.useFrom) + ", "
            + value(order.delivery) + ", " + value(order.returnDate);

        QElapsedTimer timer;
        timer.start();
        bool ok = runStatement(connection_, "START TRANSACTION")
            && runStatement(connection_, "SELECT ordrenr FROM setup LOCK IN SHARE MODE")
            && (order.customerColumns.isEmpty()
                || runStatement(connection_, "UPDATE cust SET " + assignments(order.customerColumns) + " WHERE id = "
                                                 + QByteArray::number(order.customerId) + " AND custnr = " + customer))
            && runStatement(connection_, "UPDATE mainordre SET " + assignments(order.headColumns)
                                             + ", dato = NOW() WHERE ordrenr = " + orderNumber)
            && (periodDays.isEmpty()
                || runStatement(connection_,
                                "UPDATE (SELECT vnr, SUM(o) AS o, SUM(n) AS n FROM (SELECT vnr, antal AS o, "
                                "0 AS n FROM ordre WHERE ordrenr = "
                                    + orderNumber + " AND " + rental
                                    + " UNION ALL SELECT vnr, 0, antal FROM gemvare WHERE pcnr = " + pc + " AND "
                                    + rental + ") u GROUP BY vnr) t STRAIGHT_JOIN forcast f ON f.vnr = t.vnr SET "
                                    + periodDays))
            && runStatement(connection_,
                            "UPDATE (SELECT vnr, SUM(q) AS s FROM (SELECT vnr, -ROUND(antal) AS q FROM ordre "
                            "WHERE ordrenr = "
                                + orderNumber + " AND " + sale
                                + " UNION ALL SELECT vnr, ROUND(antal) FROM gemvare WHERE pcnr = " + pc + " AND "
                                + sale
                                + ") u GROUP BY vnr HAVING s <> 0) t STRAIGHT_JOIN vare v ON v.vnr = t.vnr "
                                  "STRAIGHT_JOIN forcast f ON f.vnr = t.vnr SET v.antal = v.antal - t.s"
                                + yearDays)
            && runStatement(connection_, "DELETE FROM ordre WHERE ordrenr = " + orderNumber)
            && runStatement(
                connection_,
                "INSERT INTO ordre (ordrenr, custnr, dato, " + columnList(lineDateColumns).toUtf8()
                    + ", export, linienr, " + columnList(lineContentColumns).toUtf8() + ") SELECT " + orderNumber
                    + ", " + customer + ", NOW(), " + lineDates + ", 0, "
                    + groupedLineNumberSql(QStringLiteral("linienr, ID"),
                                           QStringLiteral("ROW_NUMBER() OVER (ORDER BY linienr, ID)"))
                          .toUtf8()
                    + ", " + columnList(lineContentColumns).toUtf8() + " FROM gemvare WHERE pcnr = " + pc + " AND "
                    + moved + " ORDER BY linienr, ID")
            && runStatement(connection_, headingsFromWorkLines(orderNumber, pc))
            && (!order.delivers
                || runStatement(connection_, drivingLine(connection_, orderNumber, customer, order.drivingText,
                                                         order.drivingCharge)))
            && runStatement(connection_, "DELETE FROM gemvare WHERE pcnr = " + pc);
        ok = endTransaction(connection_, ok);
        const double ms = timer.nsecsElapsed() / 1e6;
        return ok ? ms : -1;
    }

private:
    MYSQL* connection_;
};

// The rows of `query`, each its fields but those named in `left`.
inline QStringList rowsWithout(QSqlQuery& query, const QStringList& left)
{
    QStringList rows;
    while (query.next()) {
        const QSqlRecord record = query.record();
        QStringList fields;
        for (int i = 0; i < record.count(); ++i) {
            if (!left.contains(record.fieldName(i), Qt::CaseInsensitive))
                fields << record.fieldName(i) + QLatin1Char('=') + query.value(i).toString();
        }
        rows << fields.join(QLatin1Char('|'));
    }
    return rows;
}

// A saved order's head and lines but for their keys, numbers, save times
// and workstation, to tell two saves apart.
inline void savedRows(Database& db, const QString& orderNumber, QStringList& head, QStringList& lines)
{
    QSqlQuery headRow = db.exec(QStringLiteral("SELECT * FROM mainordre WHERE ordrenr = ?"), {orderNumber});
    head = rowsWithout(headRow, {QStringLiteral("ID"), QStringLiteral("ordrenr"), QStringLiteral("unr"),
                                 QStringLiteral("dato"), QStringLiteral("pcnr")});
    QSqlQuery lineRows =
        db.exec(QStringLiteral("SELECT * FROM ordre WHERE ordrenr = ? ORDER BY linienr, vnr"), {orderNumber});
    lines = rowsWithout(lineRows, {QStringLiteral("ID"), QStringLiteral("ordrenr"), QStringLiteral("dato")});
}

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
