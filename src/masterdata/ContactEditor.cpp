/*
 * Carries out the contact dialog's actions on table att for one customer number, working only on
 * the shared ContactFields and the caller's box, never on widgets. nameChanged fills mail and
 * phone from a looked-up contact. ok inserts or updates the contact in a transaction and hands its
 * name to the caller. remove deletes it after a yes/no question and refills both name lists.
 */
#include "masterdata/ContactEditor.h"

#include "masterdata/Customers.h"
#include "shell/Database.h"
#include "shell/Prompter.h"

namespace vardolin {

ContactEditor::ContactEditor(Database& db, Prompter& prompter, Variant variant, ContactFields& dialog)
    : db_(db)
    , prompter_(prompter)
    , variant_(variant)
    , dialog_(dialog)
{
}

void ContactEditor::nameChanged(const QString& typedNumber)
{
    // Numbers are trimmed, so " 123 " and "123" address the same contacts.
    const QString customerNumber = typedNumber.trimmed();
    std::optional<ContactRow> found;
    // The card variant takes the first row of contactsNamed. The check variant scans the
    // customer's contacts for the first whose name begins with the typed text, case ignored; for
    // example "an" finds "Anna".
    if (variant_ == Variant::CustomerCard) {
        const QList<ContactRow> rows = contactsNamed(db_, customerNumber, dialog_.name);
        if (!rows.isEmpty())
            found = rows.front();
    } else {
        for (const ContactRow& row : contactsOf(db_, customerNumber)) {
            if (row.name.startsWith(dialog_.name, Qt::CaseInsensitive)) {
                found = row;
                break;
            }
        }
    }
    // No match clears mail and phone.
    dialog_.showMailAndPhone(found ? &*found : nullptr);
}

bool ContactEditor::ok(const QString& typedNumber, CallerBox caller)
{
    const QString customerNumber = typedNumber.trimmed();
    // Nothing is written when all three fields are blank. The false return keeps the dialog open.
    if (dialog_.name.trimmed().isEmpty() && dialog_.email.trimmed().isEmpty()
        && dialog_.phone.trimmed().isEmpty())
        return false;
    // Lookup and write share one transaction. The first contact found with this name is updated,
    // custnr included; otherwise a new row is inserted.
    runTransaction(db_, [&] {
        const QList<ContactRow> rows = contactsNamed(db_, customerNumber, dialog_.name);
        if (rows.isEmpty()) {
            db_.exec(QStringLiteral("INSERT INTO att (custnr, navn, email, tlf) VALUES (?, ?, ?, ?)"),
                     {textValue(customerNumber), textValue(dialog_.name), textValue(dialog_.email),
                      textValue(dialog_.phone)});
        } else {
            db_.exec(QStringLiteral("UPDATE att SET custnr = ?, navn = ?, email = ?, tlf = ? WHERE ID = ?"),
                     {textValue(customerNumber), textValue(dialog_.name), textValue(dialog_.email),
                      textValue(dialog_.phone), rows.front().id});
        }
    });
    // The caller's text is set only after the transaction call returns.
    caller.text = dialog_.name;
    return true;
}

void ContactEditor::remove(const QString& typedNumber, CallerBox caller)
{
    const QString customerNumber = typedNumber.trimmed();
    const QList<ContactRow> rows = contactsNamed(db_, customerNumber, dialog_.name);
    // When no contact has the name, nothing is asked and nothing is deleted, but mail and phone
    // are still cleared below.
    if (!rows.isEmpty()) {
        const ContactRow& contact = rows.front();
        if (prompter_.askYesNo(QStringLiteral("SLETTE !!"),
                               QStringLiteral("Er du sikker på at du vil slette %1?").arg(contact.name))) {
            db_.exec(QStringLiteral("DELETE FROM att WHERE ID = ?"), {contact.id});
            QStringList names;
            // The list is read back from the database after the delete, and the dialog and the
            // caller receive the same refilled list.
            for (const ContactRow& row : contactsOf(db_, customerNumber))
                names.append(row.name);
            dialog_.names = names;
            dialog_.name.clear();
            caller.names = names;
            caller.text.clear();
        }
    }
    // In the card variant the lookup reruns with the current name, which is empty after a
    // confirmed delete.
    dialog_.showMailAndPhone(nullptr);
    if (variant_ == Variant::CustomerCard)
        nameChanged(customerNumber);
}

} // namespace vardolin
