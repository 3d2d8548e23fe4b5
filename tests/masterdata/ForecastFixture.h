#pragma once

#include "masterdata/Forecast.h"
#include "shell/Database.h"
#include "support/TestDatabase.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>

#include <vector>

namespace vardolin::test {

// Day values a1 ... a365 (index 0 is a1) of the first forecast row of an item
// number; empty when it has none.
inline std::vector<double> forecastDays(Database& db, const QString& number)
{
    QSqlQuery query = db.exec(QStringLiteral("SELECT * FROM forcast WHERE vnr = ? ORDER BY ID LIMIT 1"), {number});
    std::vector<double> days;
    if (!query.next())
        return days;
    const QSqlRecord record = query.record();
    for (int day = 1; day <= ForecastDays; ++day)
        days.push_back(query.value(record.indexOf(QStringLiteral("a%1").arg(day))).toDouble());
    return days;
}

// A main database with helpers to put items and saved orders into it and to
// read forecast rows back.
class ForecastTest : public DatabaseTest {
protected:
    void addItem(const QString& number, int stock)
    {
        db().exec(QStringLiteral("INSERT INTO vare (vnr, vnavn, antal) VALUES (?, ?, ?)"),
                  {number, number, stock});
    }

    void addOrder(const QString& number, const QString& status, const QDateTime& delivery,
                  const QDateTime& returnDate)
    {
        db().exec(QStringLiteral("INSERT INTO mainordre (ordrenr, status, DeliveryDate, ReturnDate) "
                                 "VALUES (?, ?, ?, ?)"),
                  {number, status, delivery, returnDate});
    }

    void addLine(const QString& order, const QString& item, const QString& quantity,
                 const QString& lineType = QStringLiteral("0"))
    {
        db().exec(QStringLiteral("INSERT INTO ordre (ordrenr, vnr, vnavn, antal, varetype) "
                                 "VALUES (?, ?, ?, ?, ?)"),
                  {order, item, item, quantity, lineType});
    }

    void setBase(const QDateTime& base)
    {
        db().exec(QStringLiteral("UPDATE setup SET forcast = ?"), {base});
    }

    // Day values a1 ... a365 (index 0 is a1) of the first row of an item number.
    std::vector<double> row(const QString& number) { return forecastDays(db(), number); }

    int rowCount(const QString& where = QStringLiteral("1 = 1"), const QVariantList& values = {})
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM forcast WHERE ") + where, values)
            .toInt();
    }

    // A row as it should be: `stock` everywhere, then the listed changes.
    struct Change {
        int first;
        int last;
        double delta;
    };
    static std::vector<double> expectedRow(double stock, std::initializer_list<Change> changes = {})
    {
        std::vector<double> days(ForecastDays, stock);
        for (const Change& change : changes)
            for (int day = change.first; day <= change.last; ++day)
                days[day - 1] += change.delta;
        return days;
    }
};

} // namespace vardolin::test
