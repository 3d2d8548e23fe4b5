#include "masterdata/ViewVare.h"

#include "masterdata/Items.h"
#include "shell/Database.h"
#include "shell/Numbers.h"

#include <QSqlQuery>

#include <algorithm>

namespace vardolin {

QList<ViewVareItem> loadViewVare(Database& db)
{
    QSqlQuery query = db.exec(QStringLiteral("SELECT nr, navn FROM viewvare ORDER BY ID"));
    QList<ViewVareItem> items;
    while (query.next())
        insertViewVareItem(items, {query.value(0).toString(), query.value(1).toString()});
    return items;
}

void saveViewVare(Database& db, const QList<ViewVareItem>& items)
{
    Transaction transaction(db);
    // Not TRUNCATE: it commits on its own, and others would see an empty list.
    db.exec(QStringLiteral("DELETE FROM viewvare"));
    for (const ViewVareItem& item : items)
        db.exec(QStringLiteral("INSERT INTO viewvare (nr, navn) VALUES (?, ?)"), {item.number, item.name});
    transaction.commit();
}

QList<ViewVareChoice> viewVareChoices(Database& db, const QString& groupNr)
{
    const bool byPlace = itemsByPlaceNumber(db);
    QSqlQuery query = db.exec(QStringLiteral("SELECT ID, vnr, vnavn, antal, price1 FROM vare WHERE gruppe = ? "
                                             "ORDER BY %1")
                                  .arg(byPlace ? QStringLiteral("plasnr, vnr") : QStringLiteral("vnr")),
                              {groupNr});
    QList<ViewVareChoice> choices;
    while (query.next()) {
        ViewVareChoice choice;
        choice.id = query.value(0).toLongLong();
        choice.number = query.value(1).toString();
        choice.name = query.value(2).toString();
        choice.stock = query.value(3).toString();
        const QString price = query.value(4).toString().trimmed();
        const std::optional<double> amount = parseAmount(price);
        choice.price = price.isEmpty() ? QStringLiteral("0,00") : amount ? formatTwoDecimals(*amount) : price;
        choices.append(std::move(choice));
    }
    return choices;
}

void insertViewVareItem(QList<ViewVareItem>& items, const ViewVareItem& item)
{
    const auto at = std::upper_bound(items.begin(), items.end(), item, [](const ViewVareItem& a, const ViewVareItem& b) {
        return a.number.compare(b.number, Qt::CaseInsensitive) < 0;
    });
    items.insert(at, item);
}

} // namespace vardolin
