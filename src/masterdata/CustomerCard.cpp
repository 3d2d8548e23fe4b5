/*
 * Holds the customer card's values and the service that loads, looks up and saves customers. The
 * service links three records it holds by reference: the card, the contact dialog fields and the
 * order's customer fields. CustomerCard keeps the edited values beside `shown`, a snapshot of the
 * values last loaded or saved, so a save can update only the changed columns. CustomerCardService
 * fills the card and order from a picked customer and applies payment-term defaults on type
 * changes. Its save runs: validation, a guard against a number owned by another customer, a
 * driving-price question, then one insert or update transaction.
 */
#include "masterdata/CustomerCard.h"

#include "masterdata/CustomerEditor.h"
#include "masterdata/Ean13.h"
#include "masterdata/PostCodeLookup.h"
#include "shell/Database.h"
#include "shell/Prompter.h"

#include <QSqlQuery>

namespace vardolin {

namespace {

// A payment-term index of the setup row (column ebt or pbt), when it names
// one of the terms.
std::optional<int> setupPaymentTerm(Database& db, const QString& column)
{
    // The column name is formatted into the SQL and is only called with "ebt" or "pbt". The setup
    // value is read as text and validated by paymentTermIndex.
    return paymentTermIndex(db.scalar(QStringLiteral("SELECT %1 FROM setup LIMIT 1").arg(column)).toString());
}

} // namespace

std::optional<int> paymentTermIndex(const QString& text)
{
    bool ok = false;
    // Text is trimmed and parsed as an integer. " 2 " gives 2, while "x", negative numbers and
    // values from paymentTermCount upwards give nullopt.
    const int index = text.trimmed().toInt(&ok);
    if (!ok || index < 0 || index >= paymentTermCount)
        return std::nullopt;
    return index;
}

std::optional<QString> priceListOf(const QString& text)
{
    const QString list = text.trimmed();
    // Only one character from '1' to '5' is accepted. " 3 " gives "3", while "6", "12" and "" give
    // nullopt.
    if (list.size() != 1 || list[0] < QLatin1Char('1') || list[0] > QLatin1Char('5'))
        return std::nullopt;
    return list;
}

QString CustomerCard::numberLabel() const
{
    return isBusiness() ? QStringLiteral("CVR.") : QStringLiteral("Kunde Nr.");
}

QString CustomerCard::nameLabel() const
{
    return isBusiness() ? QStringLiteral("Firma") : QStringLiteral("Navn");
}

void CustomerCard::clearCustomer()
{
    // Every field returns to its default except the caption, which is restored.
    const QString shownCaption = caption;
    *this = CustomerCard{};
    caption = shownCaption;
}

void CustomerCard::fillFrom(const CustomerRow& row)
{
    number = row.number;
    invoiceEmail = row.invoiceEmail;
    ean = row.ean;
    takePostalAddress(row, *this);
    fillHidden(row);
    // loadedId marks the only row that save may update in place.
    loadedId = row.id;
    // shown starts as the whole row, so values the card itself does not hold keep the row's values
    // in the snapshot.
    shown = row;
    shown.discount = discountText(row.discount, row.percent);
    // Type and category are the row's whatever the card shows until its
    // callers take them.
    rememberShown();
    shown.type = row.type;
    shown.category = row.category;
}

void CustomerCard::rememberShown()
{
    shown.number = number;
    shown.cvr = cvr;
    shown.type = customerType;
    shown.category = category;
    shown.name = name;
    shown.co = co;
    shown.address = address;
    shown.postCode = postCode;
    shown.town = town;
    shown.phone = phone;
    shown.fax = fax;
    shown.mobile = mobile;
    shown.email = email;
    shown.invoiceEmail = invoiceEmail;
    shown.ean = ean;
}

QList<std::pair<const char*, QString>> CustomerCard::changedColumns() const
{
    // Each cust column is paired with the card's value and its snapshot. The array order fixes the
    // column order in the UPDATE.
    const std::pair<const char*, std::pair<const QString*, const QString*>> fields[] = {
        {"custnr", {&number, &shown.number}},     {"ktype", {&customerType, &shown.type}},
        {"kat", {&category, &shown.category}},    {"postnr", {&postCode, &shown.postCode}},
        {"postby", {&town, &shown.town}},         {"navn", {&name, &shown.name}},
        {"fakmail", {&invoiceEmail, &shown.invoiceEmail}}, {"adresse", {&address, &shown.address}},
        {"ean", {&ean, &shown.ean}},              {"co", {&co, &shown.co}},
        {"cvr", {&cvr, &shown.cvr}},              {"fax", {&fax, &shown.fax}},
        {"tlf", {&phone, &shown.phone}},          {"mobil", {&mobile, &shown.mobile}},
        {"email", {&email, &shown.email}},
    };
    QList<std::pair<const char*, QString>> changed;
    // For example, a town edited from "Odense" to "Vejle" yields {"postby", "Vejle"}. Unchanged
    // fields yield nothing.
    for (const auto& [column, values] : fields)
        if (*values.first != *values.second)
            changed.append({column, *values.first});
    return changed;
}

void CustomerCard::fillHidden(const CustomerRow& row)
{
    // These are the values that save treats as hidden. They are taken from the loaded row and
    // dropped when the card is saved as another customer.
    takePhones(row, *this);
    cvr = row.cvr;
}

void ContactFields::showMailAndPhone(const ContactRow* person)
{
    // A null contact clears both mail and phone.
    email = person ? person->email : QString();
    phone = person ? person->phone : QString();
}

CustomerCardService::CustomerCardService(Database& db, Prompter& prompter, CustomerCard& card,
                                         ContactFields& contact, OrderCustomer& order)
    : db_(db)
    , prompter_(prompter)
    , card_(card)
    , contact_(contact)
    , order_(order)
{
}

QString CustomerCardService::text(int number, const QString& fallback) const
{
    // Uses the numbered text when a lookup is installed, otherwise the fallback.
    return textById_ ? textById_(number) : fallback;
}

const QString& CustomerCardService::cardNumber()
{
    // Trims in place, so later lookups and the saved custnr use the trimmed number.
    card_.number = card_.number.trimmed();
    return card_.number;
}

void CustomerCardService::prepareForNewCustomer(const QString& number)
{
    // The caption is set before clearCustomer because clearCustomer keeps the caption. The phone
    // starts as the number, for example "12345678" in both.
    card_.caption = newCustomerCaption;
    card_.clearCustomer();
    contact_.showMailAndPhone(nullptr);
    card_.number = number.trimmed();
    card_.phone = card_.number;
}

QList<ContactRow> CustomerCardService::addContactNames(const QString& number)
{
    // Names are appended to both lists without clearing them first.
    const QList<ContactRow> people = contactsOf(db_, number);
    for (const ContactRow& person : people) {
        card_.contactNames.append(person.name);
        contact_.names.append(person.name);
    }
    return people;
}

QList<CustomerRow> CustomerCardService::customersWithCardNumber()
{
    return customersByNumber(db_, cardNumber());
}

bool CustomerCardService::takePickedCustomer(qint64 id)
{
    // An unknown id returns false before any field changes.
    const std::optional<CustomerRow> row = customerById(db_, id);
    if (!row)
        return false;
    order_.rowId = QString::number(row->id);
    // A percentage kept without its "%" (procent 1) is one on the order too.
    order_.discount = discountText(row->discount, row->percent);
    // The order's price list changes only when the row holds a valid one from 1 to 5.
    if (const std::optional<QString> list = priceListOf(row->priceList))
        order_.priceList = *list;
    addContactNames(row->number);
    card_.caption = customerCardCaption;
    card_.fillFrom(*row);
    takeCustomerType(*row);
    order_.number = row->number;
    order_.name = row->name;
    // The contact is touched only when the row names one. An id with no matching contact clears
    // it.
    if (!row->contactId.isEmpty()) {
        const std::optional<ContactRow> contact = contactById(db_, row->contactId);
        card_.contact = contact ? contact->name : QString();
        order_.contact = card_.contact;
    }
    fillOrderDrivingPriceIfEmpty(row->postCode);
    // The order's fields as they now show this customer.
    card_.shown.discount = order_.discount;
    card_.shown.priceList = order_.priceList;
    card_.shown.paymentTerm = QString::number(order_.paymentTerm);
    return true;
}

std::optional<QString> CustomerCardService::postCodeCharge(const QString& postCode)
{
    // A charge is given only when exactly one post-code row matches. None or several give nullopt.
    const QList<PostCode> rows = postCodeRows(db_, postCode);
    if (rows.size() != 1)
        return std::nullopt;
    return rows.front().drivingCharge();
}

void CustomerCardService::fillOrderDrivingPriceIfEmpty(const QString& postCode)
{
    // A customer who collects pays no driving: the charge stays empty.
    if (!order_.delivers || !order_.drivingCharge.trimmed().isEmpty())
        return;
    if (const std::optional<QString> charge = postCodeCharge(postCode))
        order_.drivingCharge = *charge;
}

QList<CustomerRow> CustomerCardService::searchByName()
{
    // A blank name shows a message and returns an empty list without querying.
    if (card_.name.trimmed().isEmpty()) {
        prompter_.information(customerCardCaption,
                              QStringLiteral("Der kan ikke søges på kundenavn når feltet er tomt!!"));
        return {};
    }
    return customersByNamePattern(db_, card_.name);
}

void CustomerCardService::takeNameSearchRow(const CustomerRow& row)
{
    card_.fillFrom(row);
    takeCustomerType(row);
}

void CustomerCardService::postCodeLeft()
{
    const QList<PostCode> rows = postCodeRows(db_, card_.postCode);
    // Takes the first match when several exist. No match clears the town.
    card_.town = rows.isEmpty() ? QString() : rows.front().town;
}

void CustomerCardService::eanLeft()
{
    checkEAN13(card_.ean, prompter_);
}

void CustomerCardService::customerTypeChanged()
{
    // Business customers take the setup's ebt term, others pbt. An invalid setup value leaves the
    // term as it was, and the term is editable only for business customers.
    const bool business = card_.isBusiness();
    if (const auto term = setupPaymentTerm(db_, business ? QStringLiteral("ebt") : QStringLiteral("pbt")))
        order_.paymentTerm = *term;
    order_.paymentTermEnabled = business;
}

void CustomerCardService::takeCustomerType(const CustomerRow& row)
{
    card_.customerType = row.type;
    card_.category = row.category;
    // The term before any type default is kept so that an invalid term on the row restores it,
    // undoing the setup default.
    const int termBefore = order_.paymentTerm;
    // No type is nothing the user could pick: the card asks for one.
    if (!row.type.trimmed().isEmpty())
        customerTypeChanged();
    // A valid term stored on the row overrides the type's default.
    if (!row.paymentTerm.trimmed().isEmpty())
        order_.paymentTerm = paymentTermIndex(row.paymentTerm).value_or(termBefore);
}

void CustomerCardService::contactChosen()
{
    const QList<ContactRow> rows = contactsNamed(db_, cardNumber(), card_.contact);
    contact_.name = card_.contact;
    contact_.showMailAndPhone(rows.isEmpty() ? nullptr : &rows.front());
}

bool CustomerCardService::prepareContactDialog()
{
    if (cardNumber().isEmpty()) {
        prompter_.information(customerCardCaption, QStringLiteral("Der er ikke indtastet noget kundenr"));
        return false;
    }
    // The name must begin with the card's contact text with case counting. Without such a match,
    // mail and phone are cleared and contact_.name is left unchanged.
    const QList<ContactRow> rows = contactsNamed(db_, card_.number, card_.contact);
    const ContactRow* found = nullptr;
    for (const ContactRow& row : rows) {
        if (row.name.startsWith(card_.contact, Qt::CaseSensitive)) {
            found = &row;
            break;
        }
    }
    if (found)
        contact_.name = found->name;
    contact_.showMailAndPhone(found);
    return true;
}

bool CustomerCardService::phoneLookupAllowed()
{
    // An empty card number shows a message and blocks the lookup.
    if (card_.number.trimmed().isEmpty()) {
        prompter_.information(customerCardCaption, QStringLiteral("Du skal indtaste telefon nr"));
        return false;
    }
    return true;
}

bool CustomerCardService::save(OrderEditMode orderEditMode)
{
    // Checks run in this order, and the first failure shows its message and returns false before
    // anything is read or written. All three contact fields are required.
    if (cardNumber().isEmpty()) {
        prompter_.information(customerCardCaption, text(271, QStringLiteral("Der er ikke indtastet et kundenr")));
        return false;
    }
    if (contact_.name.trimmed().isEmpty() || contact_.email.trimmed().isEmpty()
        || contact_.phone.trimmed().isEmpty()) {
        prompter_.information(customerCardCaption, QStringLiteral("ALLE 3 felter under Att. SKAL udfyldes!"));
        return false;
    }
    if (card_.name.trimmed().isEmpty()) {
        prompter_.information(customerCardCaption, QStringLiteral("Der er ikke indtastet et kunde/firma navn"));
        return false;
    }
    if (card_.address.trimmed().isEmpty()) {
        prompter_.information(customerCardCaption, QStringLiteral("Der er ikke indtastet en adresse"));
        return false;
    }

    // A number that another stored customer has than the one the card
    // shows: that customer is shown instead, when the user wants it, and
    // nothing is written; never this card's fields over that customer's.
    const QList<CustomerRow> withNumber = customersByNumber(db_, card_.number);
    // When any row with this number is the loaded one, the card may save. Otherwise the number
    // belongs to another customer. For example, a card loaded from id 7 with a number that belongs
    // only to id 12 offers to show id 12 and saves nothing either way.
    if (!withNumber.isEmpty()) {
        bool shownHasNumber = false;
        for (const CustomerRow& row : withNumber)
            shownHasNumber = shownHasNumber || (card_.loadedId && row.id == *card_.loadedId);
        if (!shownHasNumber) {
            const CustomerRow& stored = withNumber.front();
            // Names the customer the card shows: the loaded name when there is one, otherwise the
            // typed name.
            const QString shownName = card_.shown.name.trimmed().isEmpty() || !card_.loadedId
                ? card_.name.trimmed()
                : card_.shown.name.trimmed();
            if (prompter_.askYesNo(
                    customerCardCaption,
                    QStringLiteral("Kunde nr. %1 er %2.\nKortet viser %3.\n\nSkal kortet vise %2 i stedet? Intet "
                                   "gemmes.")
                        .arg(card_.number,
                             customerNameAndAddress(stored.name, stored.address, stored.postCode, stored.town),
                             shownName.isEmpty() ? QStringLiteral("en anden kunde") : shownName)))
                takePickedCustomer(stored.id);
            return false;
        }
    }

    // The driving price of the post code, asked about before anything is written.
    std::optional<QString> drivingCharge;
    // Asked before the transaction, so no question is open while it runs. Outside EditOrder mode a
    // unique post code's charge is taken without asking.
    if (order_.delivers) {
        if (const std::optional<QString> price = postCodeCharge(card_.postCode)) {
            if (orderEditMode != OrderEditMode::EditOrder
                || prompter_.askYesNo(customerCardCaption, drivingPriceQuestion))
                drivingCharge = price;
        }
    }

    // Read once outside the transaction and reused afterwards for the order's contact.
    const bool hasContact = !card_.contact.isEmpty();
    qint64 savedId = 0;
    bool otherCustomer = false;
    bool created = false;
    runTransaction(db_, [&] {
        created = false;
        // The row the card was filled from, as long as it still carries the
        // card's number; otherwise a new customer.
        std::optional<qint64> target;
        // FOR UPDATE locks the loaded row for the transaction. The row is only a target while it
        // still carries the card's number, so a changed number inserts a new customer instead.
        if (card_.loadedId
            && db_.scalar(QStringLiteral("SELECT id FROM cust WHERE id = ? AND custnr = ? FOR UPDATE"),
                          {*card_.loadedId, textValue(card_.number)})
                   .isValid())
            target = card_.loadedId;

        // The hidden values came with the row the card was filled from. Saved
        // as another customer, they are not carried over: a new row starts
        // without them.
        otherCustomer = card_.loadedId && !target;
        const CustomerCard& hidden = otherCustomer ? CustomerCard{} : card_;

        QStringList columns;
        QVariantList values;
        const auto set = [&](const char* column, const QString& value) {
            columns << QLatin1String(column);
            values << textValue(value);
        };
        // An update writes only the changed columns. An insert writes every column, with the
        // hidden ones from `hidden`.
        if (target) {
            // The row the card shows: only what the user changed there.
            for (const auto& [column, value] : card_.changedColumns())
                set(column, value);
        } else {
            set("custnr", card_.number);
            set("ktype", card_.customerType);
            set("kat", card_.category);
            set("postnr", card_.postCode);
            set("postby", card_.town);
            set("navn", card_.name);
            set("fakmail", card_.invoiceEmail);
            set("adresse", card_.address);
            set("ean", card_.ean);
            set("co", card_.co);
            set("cvr", hidden.cvr);
            set("fax", hidden.fax);
            set("tlf", hidden.phone);
            set("mobil", hidden.mobile);
            set("email", hidden.email);
        }
        // attnr gets the matching contact's id, or empty text when none has that name.
        if (hasContact) {
            const QList<ContactRow> contacts = contactsNamed(db_, card_.number, card_.contact);
            set("attnr", contacts.isEmpty() ? QString() : QString::number(contacts.front().id));
        }

        if (target) {
            savedId = *target;
            // With nothing changed no UPDATE runs, but savedId already holds the target id.
            if (columns.isEmpty())
                return;
            QStringList assignments;
            for (const QString& column : columns)
                assignments << column + QStringLiteral(" = ?");
            // The id is appended last to fill the WHERE placeholder after the SET values.
            values << *target;
            db_.exec(QStringLiteral("UPDATE cust SET %1 WHERE id = ?").arg(assignments.join(QStringLiteral(", "))),
                     values);
        } else {
            QStringList marks;
            for (qsizetype i = 0; i < columns.size(); ++i)
                marks << QStringLiteral("?");
            db_.exec(QStringLiteral("INSERT INTO cust (%1) VALUES (%2)")
                         .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                     values);
            savedId = db_.lastInsertId();
            created = true;
        }
    });

    // The card drops the hidden values that the new row was saved without.
    if (otherCustomer)
        card_.fillHidden(CustomerRow{});
    // A new row holds none of the order's fields yet: the order's save
    // gives it those.
    if (created)
        card_.shown = CustomerRow{};
    // The snapshot now matches what was written, so the next save sends only later edits.
    card_.rememberShown();
    card_.loadedId = savedId;
    card_.caption = customerCardCaption;
    order_.rowId = QString::number(savedId);
    order_.name = card_.name;
    if (drivingCharge)
        order_.drivingCharge = *drivingCharge;
    // With no contact on the card, the order's contact is cleared.
    order_.contact = hasContact ? card_.contact : QString();
    return true;
}

} // namespace vardolin
