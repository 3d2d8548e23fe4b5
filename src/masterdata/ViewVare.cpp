/*
 * Keeps the items chosen for the six-week view in table viewvare, held in memory sorted by item
 * number without regard to case, and lists a group's items as choices for the screen.
 */
#include "masterdata/ViewVare.h"

#include "masterdata/Items.h"
#include "shell/Database.h"

#include <QSqlQuery>

#include <algorithm>

namespace vardolin {

QList<ViewVareItem> loadViewVare(Database& db)
{
    QSqlQuery query = db.exec(QStringLiteral("SELECT nr, navn FROM viewvare ORDER BY ID"));
    QList<ViewVareItem> items;
    // Each row goes through insertViewVareItem, so the list comes back sorted whatever order the
    // table holds. Rows of equal number keep their ID order.
    while (query.next())
        insertViewVareItem(items, {query.value(0).toString(), query.value(1).toString()});
    return items;
}

void saveViewVare(Database& db, const QList<ViewVareItem>& items)
{
    runTransaction(db, [&] {
        // Not TRUNCATE: it commits on its own, and others would see an empty list.
        db.exec(QStringLiteral("DELETE FROM viewvare"));
        for (const ViewVareItem& item : items)
            db.exec(QStringLiteral("INSERT INTO viewvare (nr, navn) VALUES (?, ?)"), {item.number, item.name});
    });
}

QList<ViewVareChoice> viewVareChoices(Database& db, const QString& groupNr)
{
    QList<ViewVareChoice> choices;
    for (const ItemPickRow& item : itemPickRowsPrice1(db, groupNr))
        choices.append({item.id.toLongLong(), item.nr, item.navn, item.antal, item.pris});
    return choices;
}

void insertViewVareItem(QList<ViewVareItem>& items, const ViewVareItem& item)
{
    // upper_bound places the item after every entry of equal number and needs the list already
    // sorted. For example, "A7" inserted into ["a7", "b1"] lands at index 1.
    const auto at = std::upper_bound(items.begin(), items.end(), item, [](const ViewVareItem& a, const ViewVareItem& b) {
        return a.number.compare(b.number, Qt::CaseInsensitive) < 0;
    });
    items.insert(at, item);
}

} // namespace vardolin
