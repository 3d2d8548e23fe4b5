#pragma once

// The forecast rebuild's floors: writing its rows at the least cost (LOAD
// DATA of the same values into a scratch table of the forecast's shape), and
// reading what it reads with the same parallelism. A rebuild is measured
// against their sum, the same result by the fastest plain means.

#include "masterdata/Forecast.h"
#include "masterdata/ForecastBuild.h"
#include "masterdata/ForecastLines.h"
#include "masterdata/NativeStatement.h"
#include "shell/Database.h"
#include "support/ClientFloor.h"

#include <QByteArray>
#include <QDateTime>
#include <QSqlQuery>
#include <QStringList>

#include <charconv>
#include <chrono>
#include <stdexcept>
#include <string>

namespace vardolin::bench {

// The floor: the rebuild's rows as a LOAD DATA file in memory, and the empty
// scratch table they are loaded into.
class ForecastWriteFloor {
public:
    static constexpr const char* table = "bench_forcast_floor";

    // Rebuilds once (rolled back) and keeps the rows it wrote.
    ForecastWriteFloor(Database& db, const QDateTime& base)
        : db_(db)
    {
        db_.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(table)));
        db_.exec(QStringLiteral("CREATE TABLE %1 LIKE forcast").arg(QLatin1String(table)));
        QStringList columns{QStringLiteral("ID"), QStringLiteral("vnr")};
        for (int day = 1; day <= ForecastDays; ++day)
            columns << forecastDayColumn(day);
        sql_ = QStringLiteral("LOAD DATA LOCAL INFILE 'floor' REPLACE INTO TABLE %1 CHARACTER SET utf8mb4 "
                              "FIELDS TERMINATED BY '\\t' ESCAPED BY '\\\\' LINES TERMINATED BY '\\n' (%2)")
                   .arg(QLatin1String(table), columns.join(QStringLiteral(", ")));

        Transaction keep(db_);
        rows_ = rebuildForecastTable(db_, base).rows;
        QSqlQuery query = db_.exec(
            QStringLiteral("SELECT %1 FROM forcast ORDER BY ID").arg(columns.join(QStringLiteral(", "))));
        std::string text;
        char number[32];
        while (query.next()) {
            text += query.value(0).toString().toStdString();
            text += '\t';
            text += query.value(1).toString().toStdString(); // the bench's item numbers need no escapes
            for (int day = 1; day <= ForecastDays; ++day) {
                const auto [end, error] = std::to_chars(number, number + sizeof number,
                                                        query.value(1 + day).toDouble());
                text += '\t';
                text.append(number, end);
            }
            text += '\n';
        }
        file_ = QByteArray(text.data(), static_cast<qsizetype>(text.size()));
    }
    ~ForecastWriteFloor()
    {
        try {
            db_.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(table)));
        } catch (const DbError&) {
        }
    }

    // Seconds the load takes; rolled back afterwards.
    double run()
    {
        Transaction keep(db_);
        const auto start = std::chrono::steady_clock::now();
        const quint64 written = forecastdetail::loadDataFromMemory(db_, sql_, file_);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        if (written != static_cast<quint64>(rows_))
            throw std::runtime_error("the floor did not write every row");
        return elapsed.count();
    }

    int rows() const { return rows_; }

private:
    Database& db_;
    QString sql_;
    QByteArray file_;
    int rows_ = 0;
};

// What the rebuild reads: the order lines of the orders delivered in the
// forecast's window with their heads, the window split by delivery time
// among as many connections of the floor's own as the rebuild reads on, as
// it splits it, and streamed through the client library side by side,
// every row fetched.
class ForecastReadFloor {
public:
    ForecastReadFloor(const DbConfig& config, const QDateTime& base)
        : connections_(config, forecastdetail::rebuildLineReadingConnections)
    {
        if (!connections_.error().isEmpty())
            throw std::runtime_error(connections_.error().toStdString());
        const QString format = QStringLiteral("''yyyy-MM-dd hh:mm:ss''");
        const QDateTime start = base;
        const QDateTime end = base.addDays(ForecastDays + 2);
        const qint64 span = start.secsTo(end);
        const int parts = forecastdetail::rebuildLineReadingConnections;
        for (int part = 0; part < parts; ++part)
            sql_ << QStringLiteral("SELECT STRAIGHT_JOIN o.vnr, o.antal, o.varetype, m.status, m.DeliveryDate, "
                                   "m.ReturnDate, m.ID FROM mainordre m JOIN ordre o ON o.ordrenr = m.ordrenr "
                                   "WHERE m.DeliveryDate > %1 AND m.DeliveryDate <= %2")
                        .arg(start.addSecs(span * part / parts).toString(format),
                             start.addSecs(span * (part + 1) / parts).toString(format))
                        .toUtf8();
    }

    // Seconds the reading takes.
    double run()
    {
        const auto start = std::chrono::steady_clock::now();
        if (connections_.streamSideBySide(sql_) < 0)
            throw std::runtime_error("the read floor failed");
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        return elapsed.count();
    }

private:
    ClientConnections connections_;
    QList<QByteArray> sql_;
};

} // namespace vardolin::bench
