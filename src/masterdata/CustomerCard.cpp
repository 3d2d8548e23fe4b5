#include "masterdata/CustomerCard.h"

#include "masterdata/Ean13.h"
#include "masterdata/PostCodeLookup.h"
#include "masterdata/SqlText.h"
#include "shell/Database.h"
#include "shell/Prompter.h"

#include <QSqlQuery>

namespace vardolin {

namespace {

const QString cardCaption = QStringLiteral("Kunde data");
const QString newCustomerCaption = QStringLiteral("Opret ny kunde");
const QString drivingPriceQuestion =
    QStringLiteral("Vil du ændre pris for kørsel, til den gældende postpris?");

// A payment-term index of the setup row, when it names one of the terms.
std::optional<int> setupPaymentTerm(Database& db, const QString& column)
{
    const QVariant value = db.scalar(QStringLiteral("SELECT %1 FROM setup LIMIT 1").arg(column));
    bool ok = false;
    const int index = value.toString().trimmed().toInt(&ok);
    if (!ok || index < 0 || index >= paymentTermCount)
        return std::nullopt;
    return index;
}

} // namespace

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
    number.clear();
    invoiceEmail.clear();
    ean.clear();
    requisition.clear();
    name.clear();
    co.clear();
    address.clear();
    postCode.clear();
    town.clear();
    customerType.clear();
    category.clear();
    contact.clear();
    contactNames.clear();
    phone.clear();
    fax.clear();
    mobile.clear();
    email.clear();
    cvr.clear();
    loadedId.reset();
}

void CustomerCard::fillFrom(const CustomerRow& row)
{
    number = row.number;
    invoiceEmail = row.invoiceEmail;
    ean = row.ean;
    name = row.name;
    co = row.co;
    address = row.address;
    postCode = row.postCode;
    town = row.town;
    phone = row.phone;
    fax = row.fax;
    mobile = row.mobile;
    email = row.email;
    cvr = row.cvr;
    loadedId = row.id;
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
    return textById_ ? textById_(number) : fallback;
}

void CustomerCardService::prepareForNewCustomer(const QString& number)
{
    card_.caption = newCustomerCaption;
    card_.clearCustomer();
    contact_.email.clear();
    contact_.phone.clear();
    card_.number = number;
    card_.phone = number;
}

QList<CustomerRow> CustomerCardService::customersWithCardNumber() const
{
    return customersByNumber(db_, card_.number);
}

bool CustomerCardService::takePickedCustomer(qint64 id)
{
    const std::optional<CustomerRow> row = customerById(db_, id);
    if (!row)
        return false;
    order_.discount = row->discount;
    order_.priceList = row->priceList;
    for (const ContactRow& contact : contactsOf(db_, row->number)) {
        card_.contactNames.append(contact.name);
        contact_.names.append(contact.name);
    }
    card_.caption = cardCaption;
    card_.fillFrom(*row);
    card_.customerType = row->type;
    card_.category = row->category;
    order_.number = row->number;
    order_.name = row->name;
    if (!row->contactId.isEmpty()) {
        const std::optional<ContactRow> contact = contactById(db_, row->contactId);
        card_.contact = contact ? contact->name : QString();
        order_.contact = card_.contact;
    }
    fillOrderDrivingPriceIfEmpty(row->postCode);
    return true;
}

void CustomerCardService::fillOrderDrivingPriceIfEmpty(const QString& postCode)
{
    if (!order_.drivingCharge.trimmed().isEmpty())
        return;
    const QList<PostCode> rows = postCodeRows(db_, postCode);
    if (rows.size() == 1)
        order_.drivingCharge = rows.front().price ? drivingChargeText(*rows.front().price) : QString();
}

QList<CustomerRow> CustomerCardService::searchByName()
{
    if (card_.name.trimmed().isEmpty()) {
        prompter_.information(cardCaption,
                              QStringLiteral("Der kan ikke søges på kundenavn når feltet er tomt!!"));
        return {};
    }
    return customersByNamePattern(db_, card_.name);
}

void CustomerCardService::takeNameSearchRow(const CustomerRow& row)
{
    card_.fillFrom(row);
    card_.customerType = row.type;
    card_.category = row.category;
}

void CustomerCardService::postCodeLeft()
{
    const QList<PostCode> rows = postCodeRows(db_, card_.postCode);
    card_.town = rows.isEmpty() ? QString() : rows.front().town;
}

void CustomerCardService::eanLeft()
{
    checkEAN13(card_.ean, prompter_);
}

void CustomerCardService::customerTypeChanged()
{
    const bool business = card_.isBusiness();
    if (const auto term = setupPaymentTerm(db_, business ? QStringLiteral("ebt") : QStringLiteral("pbt")))
        order_.paymentTerm = *term;
    order_.paymentTermEnabled = business;
}

void CustomerCardService::contactChosen()
{
    const QList<ContactRow> rows = contactsNamed(db_, card_.number, card_.contact);
    contact_.name = card_.contact;
    contact_.email = rows.isEmpty() ? QString() : rows.front().email;
    contact_.phone = rows.isEmpty() ? QString() : rows.front().phone;
}

bool CustomerCardService::prepareContactDialog()
{
    if (card_.number.trimmed().isEmpty()) {
        prompter_.information(cardCaption, QStringLiteral("Der er ikke indtastet noget kundenr"));
        return false;
    }
    const QList<ContactRow> rows = contactsNamed(db_, card_.number, card_.contact);
    const ContactRow* found = nullptr;
    for (const ContactRow& row : rows) {
        if (row.name.startsWith(card_.contact, Qt::CaseSensitive)) {
            found = &row;
            break;
        }
    }
    if (found) {
        contact_.name = found->name;
        contact_.email = found->email;
        contact_.phone = found->phone;
    } else {
        contact_.email.clear();
        contact_.phone.clear();
    }
    return true;
}

bool CustomerCardService::phoneLookupAllowed()
{
    if (card_.number.trimmed().isEmpty()) {
        prompter_.information(cardCaption, QStringLiteral("Du skal indtaste telefon nr"));
        return false;
    }
    return true;
}

bool CustomerCardService::save(const QString& orderEditMode)
{
    if (card_.number.trimmed().isEmpty()) {
        prompter_.information(cardCaption, text(271, QStringLiteral("Der er ikke indtastet et kundenr")));
        return false;
    }
    if (contact_.name.trimmed().isEmpty() || contact_.email.trimmed().isEmpty()
        || contact_.phone.trimmed().isEmpty()) {
        prompter_.information(cardCaption, QStringLiteral("ALLE 3 felter under Att. SKAL udfyldes!"));
        return false;
    }
    if (card_.name.trimmed().isEmpty()) {
        prompter_.information(cardCaption, QStringLiteral("Der er ikke indtastet et kunde/firma navn"));
        return false;
    }
    if (card_.address.trimmed().isEmpty()) {
        prompter_.information(cardCaption, QStringLiteral("Der er ikke indtastet en adresse"));
        return false;
    }

    // The driving price of the post code, asked about before anything is written.
    std::optional<QString> drivingCharge;
    if (order_.delivers) {
        const QList<PostCode> rows = postCodeRows(db_, card_.postCode);
        if (rows.size() == 1) {
            const QString price = rows.front().price ? drivingChargeText(*rows.front().price) : QString();
            if (orderEditMode != QLatin1String("ret")
                || prompter_.askYesNo(cardCaption, drivingPriceQuestion))
                drivingCharge = price;
        }
    }

    const bool hasContact = !card_.contact.isEmpty();
    qint64 savedId = 0;
    {
        Transaction transaction(db_);
        // The row the card was filled from, as long as it still carries the
        // card's number; otherwise the first row with that number, or a new one.
        std::optional<qint64> target;
        if (card_.loadedId
            && db_.scalar(QStringLiteral("SELECT id FROM cust WHERE id = ? AND custnr = ? FOR UPDATE"),
                          {*card_.loadedId, textValue(card_.number)})
                   .isValid())
            target = card_.loadedId;
        if (!target) {
            const QVariant first = db_.scalar(
                QStringLiteral("SELECT id FROM cust WHERE custnr = ? ORDER BY id LIMIT 1 FOR UPDATE"),
                {textValue(card_.number)});
            if (first.isValid())
                target = first.toLongLong();
        }

        QStringList columns{QStringLiteral("custnr"), QStringLiteral("cvr"),    QStringLiteral("ktype"),
                            QStringLiteral("kat"),    QStringLiteral("postnr"), QStringLiteral("postby"),
                            QStringLiteral("navn"),   QStringLiteral("fax"),    QStringLiteral("tlf"),
                            QStringLiteral("mobil"),  QStringLiteral("email"),  QStringLiteral("fakmail"),
                            QStringLiteral("adresse"), QStringLiteral("ean"),   QStringLiteral("co")};
        QVariantList values;
        for (const QString* value : {&card_.number, &card_.cvr, &card_.customerType, &card_.category,
                                     &card_.postCode, &card_.town, &card_.name, &card_.fax, &card_.phone,
                                     &card_.mobile, &card_.email, &card_.invoiceEmail, &card_.address,
                                     &card_.ean, &card_.co})
            values << textValue(*value);
        if (hasContact) {
            const QList<ContactRow> contacts = contactsNamed(db_, card_.number, card_.contact);
            columns << QStringLiteral("attnr");
            values << textValue(contacts.isEmpty() ? QString() : QString::number(contacts.front().id));
        }

        if (target) {
            QStringList assignments;
            for (const QString& column : columns)
                assignments << column + QStringLiteral(" = ?");
            values << *target;
            db_.exec(QStringLiteral("UPDATE cust SET %1 WHERE id = ?").arg(assignments.join(QStringLiteral(", "))),
                     values);
            savedId = *target;
        } else {
            QStringList marks;
            for (qsizetype i = 0; i < columns.size(); ++i)
                marks << QStringLiteral("?");
            db_.exec(QStringLiteral("INSERT INTO cust (%1) VALUES (%2)")
                         .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                     values);
            savedId = db_.lastInsertId();
        }
        transaction.commit();
    }

    card_.loadedId = savedId;
    card_.caption = cardCaption;
    order_.name = card_.name;
    if (drivingCharge)
        order_.drivingCharge = *drivingCharge;
    order_.contact = hasContact ? card_.contact : QString();
    return true;
}

} // namespace vardolin
