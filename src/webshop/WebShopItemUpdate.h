#pragma once

#include <QString>
#include <QVariant>

#include <optional>
#include <variant>

namespace vardolin {

class Database;
class Prompter;
struct ItemEditorValues;

// "Opdater Webshop" of the item editor: one item written into the shop's
// products, with its pictures. What the editor shows, as typed.
struct WebShopItemUpdate {
    bool newItem = true;       // the editor holds a new item (not one opened from the list)
    QString currentItemNr;     // the number of the item opened in the editor
    QString itemNumber;        // "VareNr."
    QString name;              // "Vare Navn"
    QString group;             // the chosen group's number; empty when none
    QString kind;              // "L - Leje", "S - Salg", "Y - Ydelse", "G - Gebyr"
    QString price1;            // price list 1
    QString weight;            // "Vægt"
    int obtainable = -1;       // "Skaf" index; -1 none chosen
    QString webCategory;       // the chosen "WebGruppe"'s gr_id; empty when none
    QString webStock;          // "Web"
    bool largePicture = false; // "Stort"
    QString unit;              // "Enhed"
    QString descriptionHtml;   // the description
    QString placeNumber;       // "Placering"
    bool photoInShop = false;  // "Foto på Shop"
    QString pictureName;       // "Billednavn"
    bool showInShop = false;   // "Vis på Shop"
    QString referenceItem;     // the item's refnr1
};

// The item editor's values as "Opdater Webshop" takes them. An item opened
// from the list is found in the shop by the number it was opened with, read
// from `main` by its id (a failed read is shown, and the number as typed is
// used).
WebShopItemUpdate webShopItemUpdate(const ItemEditorValues& values, Database& main, Prompter& prompter);

// The product row as written to `produkter`, every value typed for its column.
struct ProductRow {
    QString key;               // the item number the row is found by
    QString varenr;
    QString varenavn;
    QString gruppe;
    QString skaf;
    QString kat;
    double gram = 0;
    qint64 lager = 0;
    QString stortBillede;      // "ja"/"nej"
    QString enhed;
    QString varebeskrivelse;
    double pris = 0;
    QVariant sortnr;           // NULL when "Placering" is empty
    std::optional<QString> billede;   // written only with "Foto på Shop"
    QString visVare;           // 'j'/'n'
    std::optional<QString> refnr1;    // "opvask" when the item has a reference item
};

// The input checks in the editor's order; the first that fails gives its
// message and nothing is written. On success the row to write.
std::variant<ProductRow, QString> checkItemUpdate(const WebShopItemUpdate& update);

// Writes the row into `produkter`, found by its trimmed item number bound as
// text: a new row when there is none, else that row's columns by its id.
// One transaction; true when a row was inserted. Throws DbError.
bool writeProductRow(Database& shop, const ProductRow& row);

// The message when the update is done.
QString itemUpdatedText();

} // namespace vardolin
