#pragma once

#include "masterdata/CustomerCard.h"

#include <QString>
#include <QStringList>

namespace vardolin {

class Database;
class Prompter;

// The contact-person dialog ("Attention") in its two variants: the one of
// the customer card and the one of the customer-data check before printing.
// Both keep the contacts of one customer number in table att (the number
// without the blanks typed around it); Ok and "Slet !!" find the contact by
// its whole name, case ignored.
class ContactEditor {
public:
    enum class Variant {
        CustomerCard,  // typing a name looks up that exact name
        CustomerCheck, // typing a name looks up the first contact whose name begins with it
    };

    // The caller's contact box: the name Ok chooses and the list "Slet !!"
    // refills.
    struct CallerBox {
        QString& text;
        QStringList& names;
    };

    ContactEditor(Database& db, Prompter& prompter, Variant variant, ContactFields& dialog);

    // The name text changed: e-mail and phone of the contact it names, or
    // empty.
    void nameChanged(const QString& customerNumber);
    // Ok: nothing while name, e-mail and phone are all blank (false: the
    // dialog stays open). Otherwise the contact is saved (updated when one of
    // the customer's contacts has the name, else added), the caller's box
    // gets the name, and true: the dialog closes.
    bool ok(const QString& customerNumber, CallerBox caller);
    // "Slet !!": asks, then deletes the contact with the name; the dialog's
    // and the caller's lists are refilled. The dialog stays open.
    void remove(const QString& customerNumber, CallerBox caller);

private:
    Database& db_;
    Prompter& prompter_;
    Variant variant_;
    ContactFields& dialog_;
};

} // namespace vardolin
