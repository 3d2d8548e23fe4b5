/*
 * Runs the address check before printing. prepare reads the order row and, only when it has no
 * address while its customer row has one, fills fields_ and remembers the order ID. The fields
 * take the customer's data, the order's contact and requisition, and the customer's contact names.
 * The dialog edits fields_ in place, postCodeLeft and editContact refresh them through the
 * register link, and save validates them and writes them to that remembered order row. Both links
 * are optional: without a register, post-code look-ups and the contact editor do nothing.
 */
#include "documents/CustomerCheck.h"

#include "shell/AppState.h"
#include "shell/Database.h"
#include "shell/Prompter.h"
#include "shell/Texts.h"

#include <QSqlQuery>

namespace vardolin {

namespace {

constexpr int noCustomerNumberText = 271;
constexpr int noNameText = 226;

// A text column's value: never NULL, so that an emptied field stores "".
QVariant text(const QString& value)
{
    return value.isNull() ? QVariant(QStringLiteral("")) : QVariant(value);
}

} // namespace

CustomerCheck::CustomerCheck(Database& db, const AppState& state, Prompter& prompter, const LanguageTexts& texts)
    : db_(db)
    , state_(state)
    , prompter_(prompter)
    , texts_(texts)
{
}

QString CustomerCheck::caption()
{
    return QStringLiteral("Er dette den rigtige adresse?");
}

bool CustomerCheck::prepare(qint64 orderId)
{
    // An unknown order ID returns false at once.
    QSqlQuery order = db_.exec(QStringLiteral("SELECT custnr, Oadresse, att, Orek FROM mainordre WHERE ID = ?"),
                               {orderId});
    if (!order.next())
        return false;
    const QString customerNumber = order.value(QStringLiteral("custnr")).toString();
    if (!order.value(QStringLiteral("Oadresse")).toString().isEmpty())
        return false;
    // Several customer rows under one number resolve to the one with the lowest id.
    QSqlQuery customer = db_.exec(QStringLiteral("SELECT custnr, tlf, fax, mobil, email, navn, co, adresse, postnr, "
                                                 "postby, ean, fakmail FROM cust WHERE custnr = ? ORDER BY id LIMIT 1"),
                                  {text(customerNumber)});
    // No customer row, or one without an address, means no check.
    if (!customer.next() || customer.value(QStringLiteral("adresse")).toString().isEmpty())
        return false;

    CustomerCheckFields fields;
    fields.customerNumber = customer.value(QStringLiteral("custnr")).toString();
    fields.phone = customer.value(QStringLiteral("tlf")).toString();
    fields.fax = customer.value(QStringLiteral("fax")).toString();
    fields.mobile = customer.value(QStringLiteral("mobil")).toString();
    fields.email = customer.value(QStringLiteral("email")).toString();
    fields.name = customer.value(QStringLiteral("navn")).toString();
    fields.co = customer.value(QStringLiteral("co")).toString();
    fields.address = customer.value(QStringLiteral("adresse")).toString();
    fields.postCode = customer.value(QStringLiteral("postnr")).toString();
    fields.town = customer.value(QStringLiteral("postby")).toString();
    fields.ean = customer.value(QStringLiteral("ean")).toString();
    fields.invoiceEmail = customer.value(QStringLiteral("fakmail")).toString();
    // The contact and requisition come from the order, not the customer.
    fields.contact = order.value(QStringLiteral("att")).toString();
    fields.requisition = order.value(QStringLiteral("Orek")).toString();
    QSqlQuery contacts =
        db_.exec(QStringLiteral("SELECT navn FROM att WHERE custnr = ? ORDER BY ID"), {text(customerNumber)});
    while (contacts.next())
        fields.contactNames.append(contacts.value(QStringLiteral("navn")).toString());

    // Set only on success, so a prepare that returns false leaves the previous order's fields and
    // ID in place.
    fields_ = fields;
    orderId_ = orderId;
    return true;
}

// The checks run in order (customer number, invoice mail when there is an EAN, name); the first
// failure shows its message and writes nothing.
bool CustomerCheck::save()
{
    // The trimmed number only keys the contact look-up; it is not written to the order.
    const QString customerNumber = fields_.customerNumber.trimmed();
    if (customerNumber.isEmpty()) {
        prompter_.information(caption(), texts_.textById(noCustomerNumberText));
        return false;
    }
    if (!fields_.ean.trimmed().isEmpty() && fields_.invoiceEmail.trimmed().isEmpty()) {
        prompter_.information(caption(), QStringLiteral("Der skal skrives en faktura mail"));
        return false;
    }
    if (fields_.name.trimmed().isEmpty()) {
        prompter_.information(caption(), texts_.textById(noNameText));
        return false;
    }

    // Twelve placeholders matched by position to the values list below; text() turns null strings
    // into "".
    QString sql = QStringLiteral("UPDATE mainordre SET Opostnr = ?, Opostby = ?, navn = ?, Ofax = ?, Otlf = ?, "
                                 "Omobil = ?, Oemail = ?, Oadresse = ?, Oean = ?, Orek = ?, co = ?, fakmail = ?");
    QVariantList values{text(fields_.postCode), text(fields_.town),    text(fields_.name),
                        text(fields_.fax),      text(fields_.phone),   text(fields_.mobile),
                        text(fields_.email),    text(fields_.address), text(fields_.ean),
                        text(fields_.requisition), text(fields_.co),   text(fields_.invoiceEmail)};
    // A chosen contact: its key, or none when the customer has no contact
    // of that name. An empty box keeps the order's contact key.
    if (!fields_.contact.isEmpty()) {
        const QVariant id = db_.scalar(QStringLiteral("SELECT ID FROM att WHERE custnr = ? AND navn = ? "
                                                      "ORDER BY ID LIMIT 1"),
                                       {customerNumber, text(fields_.contact)});
        sql += QStringLiteral(", attnr = ?");
        // A name the customer has no contact for stores an empty attnr.
        values.append(id.isValid() ? QVariant(id.toString()) : QVariant(QStringLiteral("")));
    }
    sql += QStringLiteral(" WHERE ID = ?");
    // The order ID the last successful prepare stored.
    values.append(orderId_);
    db_.exec(sql, values);

    // The order screen is touched only after the row is written, and not at all without a link.
    if (orderScreen_) {
        // locate gives nothing for an empty post code or without a register, so the charge is left
        // alone then.
        if (const std::optional<PostCodeMatch> match = locate(fields_.postCode);
            match && !match->drivingCharge.isEmpty()) {
            // While a saved order is being edited its driving charge may
            // have been agreed on: the user decides.
            if (state_.orderEditMode != OrderEditMode::EditOrder
                || prompter_.askYesNo(caption(),
                                      QStringLiteral("Vil du ændre pris for kørsel, til den gældende postpris?")))
                orderScreen_->setDrivingCharge(match->drivingCharge);
        }
        orderScreen_->setContactName(fields_.contact);
    }
    return true;
}

void CustomerCheck::postCodeLeft()
{
    // With no match, the typed town stays.
    if (const std::optional<PostCodeMatch> match = locate(fields_.postCode))
        fields_.town = match->town;
}

void CustomerCheck::editContact()
{
    const QString customerNumber = fields_.customerNumber.trimmed();
    if (customerNumber.isEmpty()) {
        prompter_.information(caption(), QStringLiteral("Der er ikke indtastet noget kundenr"));
        return;
    }
    // Without a register, the button does nothing after the number check.
    if (!register_)
        return;
    ContactDraft draft;
    draft.names = fields_.contactNames;
    draft.name = fields_.contact;
    // E-mail and phone come from the chosen contact with the lowest ID; with none, they stay
    // empty.
    QSqlQuery contact = db_.exec(QStringLiteral("SELECT email, tlf FROM att WHERE custnr = ? AND navn = ? "
                                                "ORDER BY ID LIMIT 1"),
                                 {customerNumber, text(fields_.contact)});
    if (contact.next()) {
        draft.email = contact.value(QStringLiteral("email")).toString();
        draft.phone = contact.value(QStringLiteral("tlf")).toString();
    }
    register_->editContact(customerNumber, draft);
    // Taken back from the draft because the editor may have saved or deleted a contact.
    fields_.contactNames = draft.names;
    fields_.contact = draft.name;
}

std::optional<PostCodeMatch> CustomerCheck::locate(const QString& postCode)
{
    if (postCode.trimmed().isEmpty() || !register_)
        return std::nullopt;
    return register_->locatePostCode(postCode);
}

} // namespace vardolin
