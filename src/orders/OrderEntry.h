#pragma once

#include "masterdata/CustomerCard.h"
#include "masterdata/ItemGroups.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vardolin {

// The delivery address of the order ("Leverings Adresse"): empty when the
// goods go to the customer's own address.
struct DeliveryAddress {
    QString caption;
    QString customerNumber; // "Kunde Nr."
    QString phone;          // "Telefon"
    QString fax;            // "Fax"
    QString email;          // "E-mail" (not shown)
    QString mobile;         // "Mobil"
    QString name;           // "Navn"
    QString co;             // "c/o"
    QString address;        // "Adresse"
    QString postCode;       // "Post Nr."
    QString town;           // "By"

    // True when all ten fields are empty.
    bool isEmpty() const;
    // Empties the ten fields.
    void clear();
    // The ten fields from a customer's row.
    void fillFrom(const CustomerRow& row);
};

// The dates dialog ("Datoer"): delivery, use and return dates of the order,
// the use date of the last derivation, the weekday labels and the ISO week of
// the delivery. A null date is a blank field.
struct OrderDates {
    QDate delivery;       // "Lev. dato"
    QDate use;            // "Brugsdato"
    QDate returnDate;     // "Retur dato"
    QDate useTill;        // "Ibrug til" (not shown): saved as the order's use-till date
    bool wholeDay = false; // "Heldag"
    QString deliveryWeekday;
    QString useWeekday;
    QString returnWeekday;
    int deliveryWeek = 0; // "Uge: ", 0 while unknown
};

// The head of the order screen.
struct OrderHead {
    // The screen's caption: the mode's numbered text, centred.
    QString caption;
    // Customer number and hint, row, "R/T. ", "Prisliste", "Betaling",
    // "Att.", the driving charge and the delivery toggle.
    OrderCustomer customer;
    // "Samme" (false) or "Anden" (true): a delivery address of its own.
    bool separateAddress = false;
    QString department;   // "Afdeling"
    // Departments are in use (`afdeling` of setup), and the choices of the
    // "Afdeling" box: read when the order screen takes up a document, so
    // that the box and the save's check agree whatever another workstation
    // switched meanwhile.
    bool departmentsInUse = false;
    QStringList departments;
    QString useDate;      // "Brugsdato", as typed (dd-MM-yyyy once read)
    QString covers = QStringLiteral("0"); // "kuvert"
    QString occasion;     // "Anledning "
    QString total;        // "Total"
    // The opened document is an invoice or a numbered credit note: what sets
    // its amount (customer, lines, covers, price list, "R/T. ", delivery and
    // driving charge) is shown, not changed; a credit note is the way.
    bool amountLocked = false;
    QString copiedOrderNumber; // order number of a copied or opened document (not shown)
    // The web shop's order number of an imported web order (not shown); the
    // save marks that web order as taken over. Empty for every other document.
    QString webOrderNumber;
    QString customerInfo; // "Kunde info"
    QString orderText;    // the order's text (plain text)
    // Who created, last changed and invoiced an opened document.
    QString history;
    bool historyVisible = false;
    // "D": the dates dialog, once a use date has been read.
    bool datesButtonEnabled = false;
    // The pick list shows the group grid (true) or a group's items.
    bool groupGridShown = true;
    // The groups of the group grid.
    QList<ItemGroup> groups;
    // The group picked last (its number as text): the item grid lists its
    // items, and the lines added from it carry it.
    QString currentGroupNr;
};

// A line of an imported web order, as the web shop keeps it (`bestilt`).
struct WebOrderLine {
    qint64 id = 0;       // ID of the shop's line
    int lineNo = 0;      // linienr
    QString itemNumber;  // varenr; a heading's group number
    QString name;        // varenavn
    int quantity = 0;    // stk
    double price = 0;    // varepris
    QString group;       // gruppe
    QString type;        // varetype: "10" a group heading, "3" a fee
};

// Which save of a saved document is on screen: when it was saved last
// (`dato`) and its newest line (every save writes the lines anew, under new
// keys, so two saves within one second differ too).
struct SavedDocumentVersion {
    QDateTime savedAt;
    qint64 lastLineId = 0;
    // Who saved it last: `handellast`, or `medarb` before any edit.
    QString savedBy;
    // The number it was issued under: `faknr` of an invoice, `kreditnr` of
    // a numbered credit note; empty before. Issuing changes no line and no
    // save date, yet what the screen shows is no longer the document.
    QString issuedNumber;
    bool creditNote = false;

    bool sameSaveAs(const SavedDocumentVersion& other) const
    {
        return savedAt == other.savedAt && lastLineId == other.lastLineId && issuedNumber == other.issuedNumber;
    }
};

// Everything the order screen and its dialogs hold about the document
// being entered. The save reads it; the commands clear and fill it.
struct OrderEntry {
    OrderHead head;
    CustomerCard card;
    ContactFields contact;       // the customer card's "Attention" dialog
    DeliveryAddress deliveryAddress;
    OrderDates dates;
    QString packingSlipNote;     // "PakkeSeddel tekst " (plain text)
    // The lines of the imported web order on screen, in line order; empty
    // unless a web order is on screen. The line list shows these, and the
    // save writes them in place of work lines.
    QList<WebOrderLine> webLines;
    // An imported web order whose customer number a stored customer by
    // another name has: that name, when the user agreed that the shop's
    // details replace the customer's. The save writes the shop's details
    // only to a customer by the shop's name or by this one; any other keeps
    // its card, and the order carries the shop's name and address.
    std::optional<QString> webCustomerReplaced;
    // The save of the saved document on screen that was opened; nothing for
    // a new, copied or imported document. Saving it again is refused once
    // another workstation has saved it since.
    std::optional<SavedDocumentVersion> openedVersion;

    // 1 from a press of the customer number's button until the field is left.
    bool customerButtonPressed = false;
    // The use date's text when its field was entered, and whether it was
    // typed into or picked since.
    QString useDateOnEntry;
    bool useDateModified = false;
};

// The customer row the screen was filled from is shown as the card and the
// order head now show it: a save writes to it only what differs from this.
void rememberShownCustomer(OrderEntry& entry);

} // namespace vardolin
