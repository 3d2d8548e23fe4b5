/*
 * Reads and writes the shop's produktkategorier rows at two levels: main categories have under_gr
 * 0, and sub-groups have any other value. The loaders share one column list and one row
 * conversion, so the column order in selectColumns and the indexes read in categoryOfRow must
 * change together. saveCategory checks the typed group number first. Then, inside one transaction,
 * it turns a sub-group's menu name into a main category's gr_id, writes the row, and confirms that
 * an edited row still exists. wholeNumber is the shared check for numbers typed into fields.
 */
#include "webshop/WebShopCategories.h"

#include <QSqlQuery>

#include <limits>

namespace vardolin {

namespace {

QString textOf(const QVariant& value)
{
    // A NULL column becomes a null QString, so callers see empty text for a missing value.
    return value.isNull() ? QString() : value.toString();
}

ShopCategory categoryOfRow(const QSqlQuery& query)
{
    ShopCategory category;
    category.id = query.value(0).toLongLong();
    category.grId = textOf(query.value(1));
    category.katnavn = textOf(query.value(2));
    category.gruppeTekst = textOf(query.value(3));
    // Only the exact lowercase "j" counts as visible; "J", "n", NULL or anything else loads the
    // category as hidden.
    category.visible = query.value(4).toString() == QLatin1String("j");
    category.underGr = textOf(query.value(5));
    category.menubillede = textOf(query.value(6));
    return category;
}

// The column order here fixes indexes 0 to 6 in categoryOfRow; each caller appends its own WHERE
// and ORDER BY, which is why the text ends in a space.
const QString selectColumns = QStringLiteral(
    "SELECT ID, gr_id, katnavn, gruppe_tekst, vis_menu, under_gr, menubillede FROM produktkategorier ");

} // namespace

std::optional<qint64> wholeNumber(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Each character must be an ASCII digit, except a leading minus with more text after it: "-5"
    // passes, while "-" and "5-" do not. Digits outside ASCII are refused even though isDigit
    // accepts them.
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (!(c.isDigit() && c.unicode() < 128) && !(i == 0 && c == QLatin1Char('-') && t.size() > 1))
            return std::nullopt;
    }
    bool ok = false;
    const qint64 value = t.toLongLong(&ok);
    // Values outside the int range are refused to match the INT column: "2147483648" gives
    // nothing, while "-2147483648" passes.
    if (!ok || value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        return std::nullopt;
    return value;
}

QList<ShopCategory> loadCategories(Database& shop, CategoryLevel level)
{
    // Main reads rows with under_gr 0. Sub reads every other row, including groups marked with
    // noMainCategory.
    QSqlQuery query = shop.exec(selectColumns
                                + (level == CategoryLevel::Main ? QStringLiteral("WHERE under_gr = 0 ")
                                                                : QStringLiteral("WHERE under_gr <> 0 "))
                                + QStringLiteral("ORDER BY ID"));
    QList<ShopCategory> categories;
    while (query.next())
        categories.append(categoryOfRow(query));
    return categories;
}

std::optional<ShopCategory> loadCategory(Database& shop, qint64 id)
{
    QSqlQuery query = shop.exec(selectColumns + QStringLiteral("WHERE ID = ?"), {id});
    if (!query.next())
        return std::nullopt;
    return categoryOfRow(query);
}

QStringList mainCategoryNames(Database& shop)
{
    QSqlQuery query = shop.exec(QStringLiteral("SELECT katnavn FROM produktkategorier WHERE under_gr = 0 ORDER BY ID"));
    QStringList names;
    while (query.next())
        names.append(textOf(query.value(0)));
    return names;
}

QString mainCategoryName(Database& shop, const QString& underGr)
{
    // Text that is not a whole number, such as an empty under_gr, gives an empty name without a
    // query.
    const auto number = wholeNumber(underGr);
    if (!number)
        return {};
    // If several main categories share a gr_id, the lowest ID wins; an invalid result is treated
    // as no matching row.
    const QVariant name = shop.scalar(
        QStringLiteral("SELECT katnavn FROM produktkategorier WHERE gr_id = ? AND under_gr = 0 ORDER BY ID LIMIT 1"),
        {*number});
    return name.isValid() ? textOf(name) : QString();
}

CategorySave saveCategory(Database& shop, CategoryLevel level, const CategoryInput& input,
                          std::optional<qint64> editId)
{
    CategorySave result;
    // An empty GruppeNr. or Gruppenavn returns outcome Nothing, with no message and no database
    // work.
    if (input.grId.trimmed().isEmpty() || input.katnavn.trimmed().isEmpty())
        return result;

    // The number is checked before the transaction, so bad input never opens one; the message
    // quotes the trimmed text.
    const auto grId = wholeNumber(input.grId);
    if (!grId) {
        result.outcome = CategorySave::Outcome::Refused;
        result.message = QStringLiteral("\"GruppeNr.\" skal være et helt tal: \"%1\" kan ikke bruges.")
                             .arg(input.grId.trimmed());
        return result;
    }

    // A refusal has written nothing: the row it finds gone took no update.
    runTransaction(shop, [&] {
        // Each run of the body starts from a fresh result, so nothing set by an earlier run
        // survives.
        result = CategorySave{};
        qint64 underGr = 0;
        if (level == CategoryLevel::Sub) {
            const QString menu = input.menuField.trimmed();
            // A sub-group with an empty menu field is stored with under_gr 99999999
            // (noMainCategory).
            if (menu.isEmpty()) {
                underGr = noMainCategory;
            } else {
                const QVariant main = shop.scalar(QStringLiteral("SELECT gr_id FROM produktkategorier "
                                                                 "WHERE katnavn = ? AND under_gr = 0 "
                                                                 "ORDER BY ID LIMIT 1"),
                                                  {menu});
                // A missing row, a NULL gr_id or a gr_id of 0 all refuse the save; storing 0 would
                // turn the sub-group into a main category.
                if (!main.isValid() || main.isNull() || main.toLongLong() == 0) {
                    result.outcome = CategorySave::Outcome::Refused;
                    result.message = QStringLiteral("Der er ingen menu med navnet \"%1\". Vælg en menu i "
                                                    "\"Menu felt\", eller lad feltet være tomt.")
                                         .arg(menu);
                    return;
                }
                underGr = main.toLongLong();
            }
        }

        const QString visible = input.visible ? QStringLiteral("j") : QStringLiteral("n");
        // For Main, under_gr stays 0 and menubillede is never written. Sub writes the picture and
        // the resolved under_gr. Both clear under_gr2.
        if (level == CategoryLevel::Main) {
            // The value order matches the placeholders; for an update, editId is appended last to
            // fill WHERE ID = ?.
            const QVariantList values{input.katnavn, underGr, input.gruppeTekst, visible, *grId};
            if (editId) {
                shop.exec(QStringLiteral("UPDATE produktkategorier SET katnavn = ?, under_gr = ?, gruppe_tekst = ?, "
                                         "vis_menu = ?, gr_id = ?, under_gr2 = 0 WHERE ID = ?"),
                          values + QVariantList{*editId});
            } else {
                shop.exec(QStringLiteral("INSERT INTO produktkategorier (katnavn, under_gr, gruppe_tekst, vis_menu, "
                                         "gr_id, under_gr2) VALUES (?, ?, ?, ?, ?, 0)"),
                          values);
            }
        } else {
            const QVariantList values{input.katnavn, input.picture, input.gruppeTekst, visible, *grId, underGr};
            if (editId) {
                shop.exec(QStringLiteral("UPDATE produktkategorier SET katnavn = ?, menubillede = ?, gruppe_tekst = ?, "
                                         "vis_menu = ?, gr_id = ?, under_gr = ?, under_gr2 = 0 WHERE ID = ?"),
                          values + QVariantList{*editId});
            } else {
                shop.exec(QStringLiteral("INSERT INTO produktkategorier (katnavn, menubillede, gruppe_tekst, vis_menu, "
                                         "gr_id, under_gr, under_gr2) VALUES (?, ?, ?, ?, ?, ?, 0)"),
                          values);
            }
        }
        // The check comes after the UPDATE because updating a missing row is no error. For
        // example, if row 12 was deleted elsewhere, the update touches nothing, the SELECT finds
        // nothing, and the outcome is Refused.
        if (editId) {
            // The row may have been deleted on another workstation meanwhile.
            if (!shop.scalar(QStringLiteral("SELECT ID FROM produktkategorier WHERE ID = ?"), {*editId}).isValid()) {
                result.outcome = CategorySave::Outcome::Refused;
                result.message = QStringLiteral("Gruppen findes ikke længere i webshoppen; den er måske slettet "
                                                "fra en anden arbejdsstation.");
                return;
            }
            result.id = *editId;
        } else {
            // A new row's id comes from the INSERT just above, inside the same transaction.
            result.id = shop.lastInsertId();
        }
        result.outcome = CategorySave::Outcome::Saved;
    });
    return result;
}

void deleteCategory(Database& shop, qint64 id)
{
    // Only this one row goes; sub-groups whose under_gr held a deleted main category's gr_id keep
    // that value, and mainCategoryName then finds no name for them.
    shop.exec(QStringLiteral("DELETE FROM produktkategorier WHERE ID = ?"), {id});
}

} // namespace vardolin
