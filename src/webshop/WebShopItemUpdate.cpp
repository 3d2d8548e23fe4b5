/*
 * Turns the item editor's values into a row of the shop's `produkter` and writes it.
 * webShopItemUpdate copies the editor values and looks up the item number the item was opened
 * with. checkItemUpdate checks the input in a fixed order and converts text into typed values,
 * returning either the row or the first refusal message. writeProductRow then inserts, or updates
 * by id, inside one transaction. The row is found by `key`, not by the typed number, so an opened
 * item whose number was changed updates its existing product.
 */
#include "webshop/WebShopItemUpdate.h"

#include "masterdata/ItemEditor.h"
#include "shell/Database.h"
#include "shell/Numbers.h"
#include "shell/RichText.h"
#include "webshop/WebShopCategories.h"
#include "webshop/WebShopPictures.h"

#include <QLocale>
#include <QSqlQuery>

namespace vardolin {

namespace {

const QStringList& webKinds()
{
    // checkItemUpdate refuses any other kind text, "G - Gebyr" included.
    static const QStringList kinds{QStringLiteral("L - Leje"), QStringLiteral("S - Salg"),
                                   QStringLiteral("Y - Ydelse")};
    return kinds;
}

// "Vægt" with "," as decimal mark (or "."): 1,5 -> 1.5.
std::optional<double> weightOf(const QString& text)
{
    QString t = text.trimmed();
    // An empty "Vægt" counts as weight 0, not as a refusal.
    if (t.isEmpty())
        return 0.0;
    // Every comma becomes a point, so "1,5" reads as 1.5. A text like "1.234,5" becomes "1.234.5",
    // fails to parse and gives nullopt.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    // The C locale makes the parse independent of the user's locale settings.
    const double value = QLocale::c().toDouble(t, &ok);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace

std::variant<ProductRow, QString> checkItemUpdate(const WebShopItemUpdate& u)
{
    const QString picture = u.pictureName.trimmed();
    // Pictures are checked only when the item shows a photo. The name must end in ".jpg" in any
    // case, be longer than four characters (largePictureName is nullopt otherwise, so ".jpg" alone
    // is refused) and pass isPlainFileName.
    if (u.photoInShop) {
        if (!picture.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive))
            return QStringLiteral("Der kan KUN bruges Jpeg billeder, billednavn er forkert");
        if (!largePictureName(picture) || !isPlainFileName(picture))
            return QStringLiteral("Billednavnet \"%1\" kan ikke bruges: skriv filens navn, fx bord.jpg").arg(picture);
    }
    // The checks run in order and the first failure is returned, so only one message is shown at a
    // time.
    if (u.group.trimmed().isEmpty())
        return QStringLiteral("Du skal vælge gruppe");
    if (!webKinds().contains(u.kind))
        return QStringLiteral("ugyldig varetype valg");
    if (u.itemNumber.trimmed().isEmpty())
        return QStringLiteral("Der skal være et varenr");
    if (u.price1.trimmed().isEmpty())
        return QStringLiteral("Der skal være en pris");
    if (u.name.trimmed().isEmpty())
        return QStringLiteral("Der skal være et varenavn");
    if (u.webCategory.trimmed().isEmpty())
        return QStringLiteral("Du skal vælge en WebGruppe, før varen kan komme på webshoppen");

    ProductRow row;
    const auto price = parseAmount(u.price1);
    if (!price)
        return QStringLiteral("Prisen \"%1\" kan ikke læses som et beløb").arg(u.price1.trimmed());
    row.pris = *price;
    const auto gram = weightOf(u.weight);
    if (!gram)
        return QStringLiteral("Vægten \"%1\" kan ikke læses som et tal").arg(u.weight.trimmed());
    row.gram = *gram;
    // An empty "Web" quantity writes stock 0.
    if (u.webStock.trimmed().isEmpty()) {
        row.lager = 0;
    } else {
        const auto stock = wholeNumber(u.webStock);
        if (!stock)
            return QStringLiteral("Antal på web \"%1\" skal være et helt tal").arg(u.webStock.trimmed());
        row.lager = *stock;
    }
    if (!u.placeNumber.trimmed().isEmpty()) {
        const auto place = wholeNumber(u.placeNumber);
        if (!place)
            return QStringLiteral("\"Placering\" skal være et helt tal: \"%1\"").arg(u.placeNumber.trimmed());
        row.sortnr = *place;
    } else {
        // An empty "Placering" gives a null QVariant typed as Int, which is bound as SQL NULL.
        row.sortnr = QVariant(QMetaType(QMetaType::Int));
    }

    row.varenr = u.itemNumber.trimmed();
    // A new item is keyed by its typed number; an opened one by the number it was opened with. If
    // that number is empty, the typed number is used.
    row.key = u.newItem ? row.varenr : u.currentItemNr.trimmed();
    if (row.key.isEmpty())
        row.key = row.varenr;
    row.varenavn = u.name;
    row.gruppe = u.group.trimmed();
    // The "Skaf" index is shifted by one: index 0 writes "1", and -1 (none chosen) writes "0".
    row.skaf = QString::number(u.obtainable >= 0 ? u.obtainable + 1 : 0);
    row.kat = u.webCategory.trimmed();
    row.stortBillede = u.largePicture ? QStringLiteral("ja") : QStringLiteral("nej");
    row.enhed = u.unit;
    row.varebeskrivelse = htmlBodyFragment(u.descriptionHtml);
    // Without "Foto på Shop" the `billede` stays unset, so writeProductRow leaves that column of
    // an existing row as it is. The same holds for `refnr1` below.
    if (u.photoInShop)
        row.billede = picture;
    row.visVare = u.showInShop ? QStringLiteral("j") : QStringLiteral("n");
    if (!u.referenceItem.trimmed().isEmpty())
        row.refnr1 = QStringLiteral("opvask");
    return row;
}

// Builds one column list and one matching value list, then inserts or updates inside
// runTransaction. Returns whether the lookup found no row.
bool writeProductRow(Database& shop, const ProductRow& row)
{
    QStringList columns{QStringLiteral("varenr"),   QStringLiteral("varenavn"),      QStringLiteral("gruppe"),
                        QStringLiteral("skaf"),     QStringLiteral("kat"),           QStringLiteral("subkat1"),
                        QStringLiteral("subkat2"),  QStringLiteral("subkat3"),       QStringLiteral("subkat4"),
                        QStringLiteral("gram"),     QStringLiteral("lager"),         QStringLiteral("stort_billede"),
                        QStringLiteral("enhed"),    QStringLiteral("varebeskrivelse"), QStringLiteral("korttekst"),
                        QStringLiteral("pris"),     QStringLiteral("bonus_id"),      QStringLiteral("sortnr"),
                        QStringLiteral("vis_vare")};
    // The four subkat columns get the text "0", `bonus_id` gets 0, and `korttekst` repeats the
    // item name.
    const QString zero = QStringLiteral("0");
    QVariantList values{row.varenr, row.varenavn, row.gruppe, row.skaf, row.kat, zero, zero, zero, zero,
                        row.gram,   row.lager,    row.stortBillede, row.enhed, row.varebeskrivelse, row.varenavn,
                        row.pris,   0,            row.sortnr,   row.visVare};
    // Each optional column is appended to both lists together, so the columns and values stay
    // aligned.
    if (row.billede) {
        columns.append(QStringLiteral("billede"));
        values.append(*row.billede);
    }
    if (row.refnr1) {
        columns.append(QStringLiteral("refnr1"));
        values.append(*row.refnr1);
    }

    bool inserted = false;
    runTransaction(shop, [&] {
        // When several rows share the key, only the one with the lowest ID is taken. FOR UPDATE
        // locks it for the rest of the transaction.
        const QVariant id = shop.scalar(
            QStringLiteral("SELECT ID FROM produkter WHERE varenr = ? ORDER BY ID LIMIT 1 FOR UPDATE"), {row.key});
        // An invalid result means no row matched, and the row is inserted.
        inserted = !id.isValid();
        if (inserted) {
            QStringList marks;
            for (qsizetype i = 0; i < columns.size(); ++i)
                marks.append(QStringLiteral("?"));
            shop.exec(QStringLiteral("INSERT INTO produkter (%1) VALUES (%2)")
                          .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                      values);
        } else {
            QStringList sets;
            for (const QString& column : columns)
                sets.append(column + QStringLiteral(" = ?"));
            // The id is bound after the SET values, for the WHERE.
            shop.exec(QStringLiteral("UPDATE produkter SET %1 WHERE ID = ?").arg(sets.join(QStringLiteral(", "))),
                      values + QVariantList{id});
        }
    });
    return inserted;
}

QString itemUpdatedText()
{
    return QStringLiteral("Webshop Opdateret, HUSK også at gemme varen!!");
}

WebShopItemUpdate webShopItemUpdate(const ItemEditorValues& values, Database& main, Prompter& prompter)
{
    WebShopItemUpdate update;
    // An id of 0 marks an item not yet saved, which the shop then finds by the number as typed.
    update.newItem = values.id == 0;
    update.currentItemNr = values.itemNumber;
    // A failed read is shown by runAction. In that case, or when `vnr` is NULL, `currentItemNr`
    // keeps the typed number.
    if (!update.newItem)
        runAction(prompter, [&] {
            const QVariant opened = main.scalar(QStringLiteral("SELECT vnr FROM vare WHERE ID = ?"), {values.id});
            if (opened.isValid() && !opened.isNull())
                update.currentItemNr = opened.toString();
        });
    update.itemNumber = values.itemNumber;
    update.name = values.name;
    update.group = values.group;
    update.kind = values.kind;
    // Only the first price list goes to the shop.
    update.price1 = values.prices[0];
    update.weight = values.weight;
    update.obtainable = values.obtainable;
    update.webCategory = values.webCategory;
    update.webStock = values.webQuantity;
    update.largePicture = values.largePicture;
    update.unit = values.unit;
    update.descriptionHtml = values.description;
    update.placeNumber = values.placeNumber;
    update.photoInShop = values.photoInShop;
    update.pictureName = values.pictureName;
    update.showInShop = values.showInShop;
    update.referenceItem = values.referenceItem;
    return update;
}

} // namespace vardolin
