#pragma once

#include "shell/StockListLine.h"

#include <QList>
#include <QString>

namespace vardolin {

class Database;

// Items (table `vare`) as the lists see them: the item browser, the item
// editor's list of the group's items, the pick lists of the package editor
// and the item view, and the printed stock list.

// Whether item lists are ordered by place (`useplasnr` of setup "1") rather
// than by item number.
bool itemsByPlaceNumber(Database& db);

// A line of the item browser and of the editor's group list.
struct ItemListRow {
    qint64 id = 0;
    QString vnr;
    QString vnavn;
    QString price1;   // as stored; blank shows numbered text 57
    QString antal;
    QString moms;
    QString levnr;
    QString webvis;   // "1": shown in the shop
    QString foto;     // "1": the shop has its picture
    QString picnavn;
    QString indpris;
    QString plasnr;
    QString fragt;
};

// The items of a group (matched exactly), by place or by item number.
QList<ItemListRow> loadGroupItems(Database& db, const QString& groupNr, bool byPlaceNumber);

// A price as the item lists show it: "%3.2f" with a decimal comma;
// `blankText` (numbered text 57) for a blank price; a text that is no
// number as it stands.
QString itemListPrice(const QString& stored, const QString& blankText);

// The item number of the item with this id, trimmed; empty when there is none.
QString itemNumberById(Database& db, qint64 id);

// Deletes the item: first its product in the web shop (by the trimmed item
// number) when `shop` is given, then its row by id with its forecast row and
// its package memberships, in one transaction. Throws DbError; a failure in the shop deletes nothing.
void deleteItem(Database& db, qint64 id, Database* shop);

// The lines of the printed stock list, every item by group, then place.
QList<StockListLine> loadStockList(Database& db);

// A row of a pick list filled from a group's items (the package editor's
// and the item view's): number, name, stock as text, the price of the
// chosen price list and the item's id.
struct ItemPickRow {
    QString nr;
    QString navn;
    QString antal;
    QString pris;   // "%3.2f" with a decimal comma; "0,00" for a blank price
    QString id;
};

// The items of a group in item order with price `priceList` (1 to 5; any
// other number counts as 1).
QList<ItemPickRow> itemPickRowsByPriceList(Database& db, const QString& groupNr, int priceList);
// The same in a given order: by shelf number, then item number, or by item number.
QList<ItemPickRow> itemPickRowsByPriceList(Database& db, const QString& groupNr, int priceList,
                                           bool byPlaceNumber);
// The same with the first price always.
QList<ItemPickRow> itemPickRowsPrice1(Database& db, const QString& groupNr);

} // namespace vardolin
