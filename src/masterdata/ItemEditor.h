#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <array>
#include <optional>

namespace vardolin {

class Database;

// Everything the item editor "Opret ny vare" shows of one item (table
// `vare`), as the user sees and types it. The screen fills its controls from
// it and reads them back into it; the save and the web shop's update take it.
struct ItemEditorValues {
    // The row the editor opened; 0 for a new item.
    qint64 id = 0;

    QString itemNumber;          // "VareNr."                  vnr (trimmed when saved)
    QString name;                // "Vare Navn"                vnavn
    QString group;               // "Vare": the group's number gruppe
    QString kind;                // "Varetype": "L - Leje", "S - Salg", "Y - Ydelse", "G - Gebyr" (varetype 0..3)
    QString stock;               // "Antal"                    antal, a whole number
    QString costPrice;           // "Indkøbspris"              indpris
    std::array<QString, 5> prices; // "Pris 1" .. "Pris 5"     price1 .. price5
    QString replacementPrice;    // "Erstatning"               erstat
    QString referenceItem;       // "Referencevare"            refnr1
    QString location;            // "Lokation"                 varelok
    QString vat;                 // "Moms %"                   moms
    QString supplier;            // "Leverandør": a supplier's name  levnr
    QString supplierItemNumber;  // "Lev.varenr."              levvarenr
    QString weight;              // "Vægt"                     vaegt (trimmed)
    QString unit;                // "Enhed": "Kg.", "Gram", "Stk.", "Ks.", "L."  unit
    QString extraFreight;        // "Extra fragt"              fragt
    QString placeNumber;         // "Placering"                plasnr, digits
    QString extraCleaning;       // "Extra rengøring"          ren
    QDate boughtDate;            // "Købs Dato"                kdato
    QDate countedDate;           // "Optalt d."                lager_optalt
    int obtainable = -1;         // "Skaf": 0 "Kan", 1 "Måske", 2 "Ikke"; -1 none chosen  skaf
    QString ledgerAccount;       // "Finanskonto"              finansnr
    QString dealerLink;          // "ForhandlerLink"           forhandlerlink
    QString deliveryNoteText;    // "Følge tekst"              folgetekst
    bool showDeliveryNoteText = false; // its box              ftekstshow
    QString orderText;           // "Ordre tekst"              ordretekst
    bool showOrderText = false;  // its box                    otekstshow
    bool noDiscount = false;     // "Beregn IKKE rabat på denne vare"  norabat
    QString description;         // the description, HTML      tekst

    // The web shop's fields.
    QString pictureName;         // "Billednavn"               picnavn
    QString webQuantity;         // "Web"                      webantal
    bool showInShop = false;     // "Vis på Shop"              webvis
    bool photoInShop = false;    // "Foto på Shop"             foto
    bool largePicture = false;   // "Stort"                    stort_billede ("ja"/"nej")
    QString webCategory;         // "WebGruppe": the category's gr_id; empty for none  webkat

    friend bool operator==(const ItemEditorValues&, const ItemEditorValues&) = default;
};

// The item kinds of the "Varetype" box, in the order of their numbers.
const QStringList& itemKindTexts();
// The number of a kind's text (exactly as listed); nothing for any other text.
std::optional<int> itemKindIndex(const QString& text);
// "Skaf": "Kan", "Måske", "Ikke".
const QStringList& obtainableTexts();
// "Enhed": "Kg.", "Gram", "Stk.", "Ks.", "L.".
const QStringList& unitTexts();

// The most characters each field takes: the narrowest column it is written to.
namespace itemLength {
inline constexpr int itemNumber = 50;   // vare.vnr
inline constexpr int name = 250;        // vare.vnavn
inline constexpr int price = 20;        // indpris, price1 .. price5, erstat, webantal, vaegt
inline constexpr int vat = 10;          // moms
inline constexpr int referenceItem = 50;
inline constexpr int supplier = 150;    // levnr
inline constexpr int supplierItemNumber = 50;
inline constexpr int location = 200;    // varelok
inline constexpr int extraFreight = 29; // fragt
inline constexpr int placeNumber = 3;   // plasnr, INT(3)
inline constexpr int extraCleaning = 15; // ren
inline constexpr int ledgerAccount = 50; // finansnr
inline constexpr int dealerLink = 250;  // forhandlerlink
inline constexpr int pictureName = 250; // picnavn
inline constexpr int text = 5000;       // folgetekst, ordretekst
} // namespace itemLength

// ---- Opening ----

// The item with this id as the editor shows it; nothing when there is none.
std::optional<ItemEditorValues> loadItemForEditor(Database& db, qint64 id);

// Supplier names for the "Leverandør" box, by supplier number.
QStringList supplierNames(Database& db);

// "Dækning": how many of the item saved order lines dated in `year` hold,
// as a plain number; "Ingen" when no line does.
QString itemCoverage(Database& db, const QString& itemNumber, int year);

// ---- Saving ----

// What keeps an item from being saved, in the order the save checks.
enum class ItemProblem {
    NoGroup,        // "Du skal vælge gruppe"
    BadKind,        // "ugyldig valg"
    NoVat,          // "Der skal være et moms beløb"
    NoItemNumber,   // "Der skal være et varenr"
    NoName,         // "Der skal være et varenavn"
    BadStock,       // the stock is not a whole number
    BadAmount,      // a price, the VAT, the weight or "Web" is not a number
    MinusZero,      // a price typed as a signed zero ("-0", "-0,00")
    OutOfRange,     // an amount beyond what an amount field takes
    BadPlaceNumber, // "Placering" is not digits
    NumberTaken,    // numbered text 260: another item has the number
    Gone,           // the opened item was deleted meanwhile
};

struct ItemCheck {
    ItemProblem problem;
    // The label of the field at fault (BadAmount, MinusZero).
    QString field;
};

// The checks that need no database, on the values as typed.
std::optional<ItemCheck> checkItemValues(const ItemEditorValues& values);

// The Danish message of a problem; `numberTakenText` is numbered text 260.
QString itemProblemText(const ItemCheck& check, const QString& numberTakenText);

struct ItemSaveResult {
    qint64 id = 0;
    std::optional<ItemCheck> refusal;
    // The opened item got another number.
    bool renumbered = false;
};

// Saves the item in one transaction with its forecast row. The number is
// trimmed and must not be another item's (the check and the write share the
// transaction and a locking read, so two workstations cannot create one
// number). A new item (id 0) is written whole and gets its forecast row.
// An opened one is written by its id, and only in the columns whose values
// differ from `opened` (the item as the editor showed it when it was opened;
// nullptr: as it is stored now), so that what another workstation changed
// meanwhile stays. A changed stock is written as the stored stock plus the
// user's change (typed less opened), under the row's lock, and the forecast
// row moves by that change on every day, so it stays equal to a rebuild. A
// renumbered item takes its package memberships and the lines of the open
// documents (openDocumentsNamingItem) along, gets a forecast row counting
// what those reserve, and the old number's row goes; invoiced orders and
// credit notes keep the number they were printed with. Throws DbError.
ItemSaveResult saveItem(Database& db, const ItemEditorValues& values, const ItemEditorValues* opened = nullptr);

// The stock stored now of the item with this id; nothing when it is gone.
std::optional<int> storedItemStock(Database& db, qint64 id);
// The stock field read as the save reads it: a whole number, empty is 0.
std::optional<int> itemStockValue(const QString& text);

// Whether another item than `exceptId` has this number (trimmed), or had it
// before a renumber.
bool itemNumberTaken(Database& db, const QString& itemNumber, qint64 exceptId);

// The packages that have this item number among their members, as
// "number name", by number.
QStringList packagesWithMember(Database& db, const QString& itemNumber);

// The order numbers, in order, of the saved documents not yet invoiced
// (orders and quotes, printed or mailed or not) with a line of this item
// number: what a renumbering takes along and a delete leaves without its item.
QStringList openDocumentsNamingItem(Database& db, const QString& itemNumber);

// ---- Links and pictures ----

// The dealer link as an address to open: http or https only; "http://" is
// put before a link without a scheme. Nothing for a blank link or any
// other scheme.
std::optional<QUrl> dealerLinkUrl(const QString& link);

// The address of an item's picture below the shop's web address:
// `folder` is "images/thumb/" or "images/vare/". Empty when the address or
// the picture name is blank.
QString itemPictureUrl(const QString& shopWebAddress, const QString& folder, const QString& pictureName);

} // namespace vardolin
