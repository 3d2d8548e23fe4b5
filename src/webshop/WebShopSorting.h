#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include <optional>

namespace vardolin {

class Database;

// "Sortering": the order of the shop's categories shown in the menu and of
// the products of a category, by `sortnr`.

struct SortCategory {
    qint64 id = 0;
    QString katnavn;
    QString grId;
    QVariant sortnr; // null when not set
};

struct SortProduct {
    qint64 id = 0;
    QString varenr;
    QString varenavn;
    QString kat;
    QVariant sortnr;
};

// The categories shown in the menu (vis_menu 'j'), by sortnr.
QList<SortCategory> loadSortCategories(Database& shop);
// The products of the category with gr_id `grId`, by sortnr.
QList<SortProduct> loadSortProducts(Database& shop, const QString& grId);

// The sort numbers changed on screen and not yet saved, by row id. Switching
// to another category's products keeps them; "Gem" writes them, "Anuller"
// drops them.
class SortChanges {
public:
    // A typed sort number: empty clears it, else a whole number. False (and
    // nothing kept) for anything else.
    bool setCategory(qint64 id, const QString& text);
    bool setProduct(qint64 id, const QString& text);

    // The rows as they show with the changes made so far.
    QList<SortCategory> applied(QList<SortCategory> rows) const;
    QList<SortProduct> applied(QList<SortProduct> rows) const;

    bool isEmpty() const { return categories_.isEmpty() && products_.isEmpty(); }
    void clear();

    // Writes each changed sortnr by its row's id, in one transaction, and
    // forgets the changes. Throws DbError (the changes are kept then).
    void save(Database& shop);

private:
    QMap<qint64, QVariant> categories_;
    QMap<qint64, QVariant> products_;
};

// The message for a sort number that is not a whole number.
QString badSortNumberText(const QString& text);

} // namespace vardolin
