/*
 * Loads the rows the "Sortering" screen lists and holds the sort numbers typed there until they
 * are saved. sortValue turns typed text into a typed Int null for blank text, an int for a whole
 * number, or nothing for anything else. SortChanges uses that result to accept or refuse each edit
 * into one of two maps keyed by row id. applied lays those maps over freshly loaded rows, and save
 * writes both maps in one transaction, then empties them.
 */
#include "webshop/WebShopSorting.h"

#include "shell/Database.h"
#include "webshop/WebShopCategories.h"

#include <QSqlQuery>

namespace vardolin {

namespace {

QString textOf(const QVariant& value)
{
    // Null columns become empty text, so a missing name or group shows blank.
    return value.isNull() ? QString() : value.toString();
}

std::optional<QVariant> sortValue(const QString& text)
{
    // Whitespace-only text clears the number: a null of type Int, bound as SQL NULL in the update.
    if (text.trimmed().isEmpty())
        return QVariant(QMetaType(QMetaType::Int));
    const auto number = wholeNumber(text);
    if (!number)
        return std::nullopt;
    return QVariant(int(*number));
}

} // namespace

QList<SortCategory> loadSortCategories(Database& shop)
{
    QSqlQuery query = shop.exec(QStringLiteral("SELECT ID, katnavn, gr_id, sortnr FROM produktkategorier "
                                               "WHERE vis_menu = 'j' ORDER BY sortnr, ID"));
    QList<SortCategory> rows;
    while (query.next())
        rows.append({query.value(0).toLongLong(), textOf(query.value(1)), textOf(query.value(2)), query.value(3)});
    return rows;
}

QList<SortProduct> loadSortProducts(Database& shop, const QString& grId)
{
    QSqlQuery query = shop.exec(QStringLiteral("SELECT ID, varenr, varenavn, kat, sortnr FROM produkter "
                                               "WHERE kat = ? ORDER BY sortnr, ID"),
                                {grId});
    QList<SortProduct> rows;
    while (query.next())
        rows.append({query.value(0).toLongLong(), textOf(query.value(1)), textOf(query.value(2)),
                     textOf(query.value(3)), query.value(4)});
    return rows;
}

bool SortChanges::setCategory(qint64 id, const QString& text)
{
    // A refused edit leaves the map as it was, so a number accepted earlier for that id is still
    // pending.
    const auto value = sortValue(text);
    if (!value)
        return false;
    // Typing again for the same id overwrites its pending value.
    categories_[id] = *value;
    return true;
}

bool SortChanges::setProduct(qint64 id, const QString& text)
{
    const auto value = sortValue(text);
    if (!value)
        return false;
    products_[id] = *value;
    return true;
}

QList<SortCategory> SortChanges::applied(QList<SortCategory> rows) const
{
    for (SortCategory& row : rows)
        if (categories_.contains(row.id))
            row.sortnr = categories_.value(row.id);
    return rows;
}

QList<SortProduct> SortChanges::applied(QList<SortProduct> rows) const
{
    for (SortProduct& row : rows)
        if (products_.contains(row.id))
            row.sortnr = products_.value(row.id);
    return rows;
}

void SortChanges::clear()
{
    categories_.clear();
    products_.clear();
}

void SortChanges::save(Database& shop)
{
    runTransaction(shop, [&] {
        // Categories are written before products, each row by its id.
        for (auto it = categories_.cbegin(); it != categories_.cend(); ++it)
            shop.exec(QStringLiteral("UPDATE produktkategorier SET sortnr = ? WHERE ID = ?"), {it.value(), it.key()});
        for (auto it = products_.cbegin(); it != products_.cend(); ++it)
            shop.exec(QStringLiteral("UPDATE produkter SET sortnr = ? WHERE ID = ?"), {it.value(), it.key()});
    });
    // Clearing is reached only when runTransaction returns normally, so a failed save keeps every
    // pending change.
    clear();
}

QString badSortNumberText(const QString& text)
{
    // The message quotes the text trimmed, so " 1a " shows as "1a".
    return QStringLiteral("Sorterings nr. skal være et helt tal: \"%1\" kan ikke bruges.").arg(text.trimmed());
}

} // namespace vardolin
