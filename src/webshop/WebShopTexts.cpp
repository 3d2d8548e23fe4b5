/*
 * Reads and writes the shop's texts in the first row of setup_shoppen, the one with the lowest ID.
 * Each loader returns that row's ID together with its texts, so the matching saver updates the
 * same row by that ID. The page functions reach their single column through shopPageColumn. When
 * the table has no rows the loaders return nothing, and noShopSettingsRowText gives the message
 * for that case.
 */
#include "webshop/WebShopTexts.h"

#include "shell/Database.h"

#include <QSqlQuery>

namespace vardolin {

namespace {

// A NULL column gives a null QString; any other value gives its text.
QString textOf(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}

} // namespace

std::optional<ShopMailTexts> loadMailTexts(Database& shop)
{
    // ORDER BY ID LIMIT 1 takes the row with the smallest ID, so with several rows every loader
    // reads the same one. The column order here matches the value indexes 0 to 5 below.
    QSqlQuery query = shop.exec(QStringLiteral("SELECT ID, ordretekst, ordreb_bund, godkendt_tekst, bundtekst, "
                                               "mail_Subject FROM setup_shoppen ORDER BY ID LIMIT 1"));
    if (!query.next())
        return std::nullopt;
    ShopMailTexts texts;
    texts.rowId = query.value(0).toLongLong();
    texts.ordretekst = textOf(query.value(1));
    texts.ordrebBund = textOf(query.value(2));
    texts.godkendtTekst = textOf(query.value(3));
    texts.bundtekst = textOf(query.value(4));
    texts.mailSubject = textOf(query.value(5));
    return texts;
}

void saveMailTexts(Database& shop, const ShopMailTexts& texts)
{
    // All five mail texts are written in one statement, bound in placeholder order with the row ID
    // last. The WHERE limits the write to the row the texts were loaded from.
    shop.exec(QStringLiteral("UPDATE setup_shoppen SET ordretekst = ?, ordreb_bund = ?, godkendt_tekst = ?, "
                             "bundtekst = ?, mail_Subject = ? WHERE ID = ?"),
              {texts.ordretekst, texts.ordrebBund, texts.godkendtTekst, texts.bundtekst, texts.mailSubject,
               texts.rowId});
}

QString shopPageColumn(ShopPage page)
{
    // The column names are literals fixed by this switch, not text from the user, and loadShopPage
    // and saveShopPage splice them into their SQL with arg.
    switch (page) {
    case ShopPage::FrontPage:
        return QStringLiteral("forside_tekst");
    case ShopPage::Links:
        return QStringLiteral("menu6");
    case ShopPage::News:
        return QStringLiteral("nyheder");
    case ShopPage::Terms:
        return QStringLiteral("betingelser");
    case ShopPage::About:
        return QStringLiteral("omos");
    }
    return {};
}

std::optional<ShopPageText> loadShopPage(Database& shop, ShopPage page)
{
    // For example, ShopPage::News gives "SELECT ID, nyheder FROM setup_shoppen ORDER BY ID LIMIT
    // 1".
    QSqlQuery query = shop.exec(QStringLiteral("SELECT ID, %1 FROM setup_shoppen ORDER BY ID LIMIT 1")
                                    .arg(shopPageColumn(page)));
    if (!query.next())
        return std::nullopt;
    return ShopPageText{query.value(0).toLongLong(), textOf(query.value(1))};
}

void saveShopPage(Database& shop, ShopPage page, qint64 rowId, const QString& html)
{
    // Only the page's own column is set, so saving one page leaves the row's other pages and its
    // mail texts as they were.
    shop.exec(QStringLiteral("UPDATE setup_shoppen SET %1 = ? WHERE ID = ?").arg(shopPageColumn(page)),
              {html, rowId});
}

QString noShopSettingsRowText()
{
    return QStringLiteral("Webshoppens database har ingen række i setup_shoppen, så teksten kan ikke gemmes.");
}

} // namespace vardolin
