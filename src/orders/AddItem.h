#pragma once

#include <QString>

#include <functional>

namespace vardolin {

class Database;
class LanguageTexts;
class Prompter;
struct AppState;

// What the pick list picked: an item or a package.
enum class PickRowKind { Item, Package };

// The contents of the add-item dialog ("Bestil vare"): the pick list fills
// it, the dialog shows it and reads it back, the service adds the lines.
struct AddItemForm {
    QString number;        // the number the line gets: the item number, or group + "-P*" + package number
    QString name;          // the line text
    QString quantity;
    QString discount = QStringLiteral("0"); // an amount or a number followed by "%"
    QString price;
    QString orderText;     // "Ordretekst"
    QString followText;    // "Følge tekst"
    bool addOrderText = true;
    bool addFollowText = true;
    bool covers = false;   // "Kuvert": the quantity follows the cover count
    QString description;   // the item's description (HTML), shown only
    // The quantity of a reference item picked by Enter was typed: the line
    // keeps it instead of following the tally.
    bool referenceQuantityTyped = false;
};

// The picked row of vare or pakkegruppe as the lines need it, with its
// pick-list row's kind, number and group.
struct PickedItem {
    PickRowKind kind = PickRowKind::Item;
    QString rowNumber;     // the pick-list row's nr
    QString rowGroup;      // the pick-list row's gruppe (packages)
    QString currentGroup;  // the group the row was picked from: the lines carry it
    QString reference;     // refnr1 (items)
    QString lineType;      // varetype
    QString location;      // varelok
    QString noDiscount;    // norabat
    QString accountNumber; // finansnr
    QString vat;           // moms
    QString showOrderText; // otekstshow
    QString showFollowText; // ftekstshow
    QString replacementPrice; // erstat

    // The package number of a package row: the row's nr without its group
    // and "-P*".
    QString packageNumber() const;
};

// A member row of a package being built in the package editor.
struct PackageMemberRow {
    QString nr;
    QString navn;
    QString antal;
    QString pris;
    QString gruppe;
    QString moms;
    QString total; // quantity times price, two decimals
};

enum class AddItemResult {
    Added,    // the lines (or the package editor's row) were added
    Refused,  // a message told why; nothing was added
    Failed,   // a statement failed and was shown; nothing was added
};

// The add-item dialog's rules: "OK (ENTER)" and "Erstat pris" add the picked
// item to this workstation's work lines (or, while the package editor builds
// a package, hand one member row to it).
class AddItemService {
public:
    AddItemService(Database& db, AppState& state, Prompter& prompter, const LanguageTexts& texts);

    // Where the package editor takes its rows; without it the package modes
    // add nothing.
    void setPackageMemberSink(std::function<void(const PackageMemberRow&)> sink)
    {
        packageSink_ = std::move(sink);
    }

    // The dialog's caption: the program title + ": Bestil vare".
    QString caption() const;

    // The quantity changed while the dialog shows: "Kuvert" is cleared; a
    // reference item picked by Enter now keeps the typed quantity.
    void quantityChanged(AddItemForm& form) const;
    // The price field left: "." becomes ","; a number is written with two
    // decimals, anything else (no amount, out of range, a minus zero) is
    // refused with a message (false) and stays.
    bool priceLeft(AddItemForm& form) const;
    // "OK (ENTER)".
    AddItemResult ok(AddItemForm& form, const PickedItem& item);
    // "Erstat pris": as OK, at the item's replacement price and named
    // "(Erstatning)".
    AddItemResult replacementPrice(AddItemForm& form, const PickedItem& item);
    // The dialog closed: a reference item is no longer picked.
    void closed() const;

private:
    AddItemResult add(AddItemForm& form, const PickedItem& item, bool replacement);
    void writeLines(const AddItemForm& form, const PickedItem& item, bool replacement, double quantity);
    void message(const QString& text) const;
    // A price that is no amount (text 901), outside the amounts a line takes
    // or a minus zero is refused with its message.
    bool priceRefused(const QString& price) const;

    Database& db_;
    AppState& state_;
    Prompter& prompter_;
    const LanguageTexts& texts_;
    std::function<void(const PackageMemberRow&)> packageSink_;
};

} // namespace vardolin
