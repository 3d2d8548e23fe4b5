/*
 * Reads and deletes items in the vare table. List rows for a group, the stock list and pick rows
 * for a chosen price list come back with the stored values as text, ordered by place number first
 * when the setup asks for it. deleteItem removes an item and its old numbers, plus its forecast
 * row and package memberships when no other item has the same number, all in one transaction; with
 * a shop connection the web product is deleted first.
 */
#include "masterdata/Items.h"

#include "masterdata/Forecast.h"
#include "shell/Database.h"
#include "shell/Numbers.h"

#include <QSqlQuery>

namespace vardolin {

namespace {

QString orderClause(bool byPlaceNumber)
{
    // ID last keeps rows with equal numbers in a fixed order from one load to the next.
    return byPlaceNumber ? QStringLiteral(" ORDER BY plasnr, vnr, ID") : QStringLiteral(" ORDER BY vnr, ID");
}

QString text(const QSqlQuery& query, int column)
{
    // Any column as its text; a NULL gives an empty string.
    return query.value(column).toString();
}

} // namespace

bool itemsByPlaceNumber(Database& db)
{
    // Only the first setup row by ID counts; no row, or any value other than 1 after trimming,
    // orders by item number alone.
    const QVariant value = db.scalar(QStringLiteral("SELECT useplasnr FROM setup ORDER BY ID LIMIT 1"));
    return value.toString().trimmed() == QLatin1String("1");
}

QList<ItemListRow> loadGroupItems(Database& db, const QString& groupNr, bool byPlaceNumber)
{
    // The columns are read by position below, so their order here must match those indexes.
    QSqlQuery query = db.exec(QStringLiteral("SELECT ID, vnr, vnavn, price1, antal, moms, levnr, webvis, foto, "
                                             "picnavn, indpris, plasnr, fragt FROM vare WHERE gruppe = ?")
                                  + orderClause(byPlaceNumber),
                              {groupNr});
    QList<ItemListRow> rows;
    while (query.next()) {
        ItemListRow row;
        row.id = query.value(0).toLongLong();
        row.vnr = text(query, 1);
        row.vnavn = text(query, 2);
        row.price1 = text(query, 3);
        row.antal = text(query, 4);
        row.moms = text(query, 5);
        row.levnr = text(query, 6);
        row.webvis = text(query, 7);
        row.foto = text(query, 8);
        row.picnavn = text(query, 9);
        row.indpris = text(query, 10);
        row.plasnr = text(query, 11);
        row.fragt = text(query, 12);
        rows.append(row);
    }
    return rows;
}

QString itemListPrice(const QString& stored, const QString& blankText)
{
    // Blank gives blankText; a value parseAmount cannot read is shown as stored; any other is
    // formatted with two decimals.
    if (stored.trimmed().isEmpty())
        return blankText;
    const std::optional<double> value = parseAmount(stored);
    return value ? formatTwoDecimals(*value) : stored;
}

QString itemNumberById(Database& db, qint64 id)
{
    // Trimmed; an id with no row gives an empty string, which callers take as no item.
    return db.scalar(QStringLiteral("SELECT vnr FROM vare WHERE ID = ?"), {id}).toString().trimmed();
}

void deleteItem(Database& db, qint64 id, Database* shop)
{
    // The web product is deleted by item number before the local transaction starts.
    if (shop) {
        const QString number = itemNumberById(db, id);
        if (!number.isEmpty())
            shop->exec(QStringLiteral("DELETE FROM produkter WHERE varenr = ?"), {number});
    }
    // The item and its forecast row go together; the settings row's lock
    // keeps a rebuild from counting the item half.
    runTransaction(db, [&] {
        loadForecastBase(db, ForecastBaseLock::Share);
        // The number as stored: the forecast row carries it so.
        const QVariant number = db.scalar(QStringLiteral("SELECT vnr FROM vare WHERE ID = ? FOR UPDATE"), {id});
        db.exec(QStringLiteral("DELETE FROM vare WHERE ID = ?"), {id});
        // The numbers it had before a renumber name no item any more.
        db.exec(QStringLiteral("DELETE FROM varenrskift WHERE vareid = ?"), {id});
        // Another item with the same number (old data) keeps the row and the
        // package memberships; otherwise they go with the item.
        if (!number.isNull()
            && !db.scalar(QStringLiteral("SELECT 1 FROM vare WHERE vnr = ? LIMIT 1"), {number}).isValid()) {
            db.exec(QStringLiteral("DELETE FROM forcast WHERE vnr = ?"), {number});
            db.exec(QStringLiteral("DELETE FROM pakkevare WHERE nr = ?"), {number.toString().trimmed()});
        }
    });
}

QList<StockListLine> loadStockList(Database& db)
{
    QSqlQuery query = db.exec(QStringLiteral("SELECT vnr, vnavn, antal, price1, indpris, price2, erstat, refnr1, "
                                             "varetype, webvis FROM vare ORDER BY gruppe, plasnr, vnr, ID"));
    QList<StockListLine> rows;
    while (query.next()) {
        StockListLine row;
        row.vnr = text(query, 0);
        row.vnavn = text(query, 1);
        row.antal = text(query, 2);
        row.price1 = text(query, 3);
        row.indpris = text(query, 4);
        row.price2 = text(query, 5);
        row.erstat = text(query, 6);
        row.refnr1 = text(query, 7);
        row.varetype = text(query, 8);
        // Only a stored 1, after trimming, counts as shown on the web.
        row.webvis = text(query, 9).trimmed() == QLatin1String("1");
        rows.append(row);
    }
    return rows;
}

QList<ItemPickRow> itemPickRowsByPriceList(Database& db, const QString& groupNr, int priceList)
{
    return itemPickRowsByPriceList(db, groupNr, priceList, itemsByPlaceNumber(db));
}

QList<ItemPickRow> itemPickRowsByPriceList(Database& db, const QString& groupNr, int priceList,
                                           bool byPlaceNumber)
{
    // Example: 0 or 6 falls back to list 1; 3 reads the column price3.
    if (priceList < 1 || priceList > 5)
        priceList = 1;
    // The price column comes from a checked number, never from text.
    const QString price = QStringLiteral("price%1").arg(priceList);
    QSqlQuery query = db.exec(QStringLiteral("SELECT vnr, vnavn, antal, %1, ID FROM vare WHERE gruppe = ?").arg(price)
                                  + orderClause(byPlaceNumber),
                              {groupNr});
    QList<ItemPickRow> rows;
    while (query.next()) {
        ItemPickRow row;
        row.nr = text(query, 0);
        row.navn = text(query, 1);
        row.antal = text(query, 2);
        // A blank price shows as 0,00.
        row.pris = itemListPrice(text(query, 3), QStringLiteral("0,00"));
        row.id = text(query, 4);
        rows.append(row);
    }
    return rows;
}

QList<ItemPickRow> itemPickRowsPrice1(Database& db, const QString& groupNr)
{
    // The setup's place-number setting picks the order.
    return itemPickRowsByPriceList(db, groupNr, 1);
}

} // namespace vardolin
