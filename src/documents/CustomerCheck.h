#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace vardolin {

class Database;
class LanguageTexts;
class Prompter;
struct AppState;

// What the check finds for a typed post code: the town and the driving
// price as the order screen holds it (empty when the post code has none).
struct PostCodeMatch {
    QString town;
    QString drivingCharge;
};

// The contact editor's fields as the check hands them over: the customer's
// contact names, the chosen name, its e-mail and phone.
struct ContactDraft {
    QStringList names;
    QString name;
    QString email;
    QString phone;
};

// What the check needs of the customer register: the post-code look-up and
// the contact editor. The program's start wires the register's own.
class CustomerRegisterLink {
public:
    virtual ~CustomerRegisterLink() = default;
    // The post code a typed text means; nothing when none matches.
    virtual std::optional<PostCodeMatch> locatePostCode(const QString& text) = 0;
    // Shows the contact editor modally for the customer's contacts. It may
    // save a contact (the draft's name then becomes the saved one) or delete
    // one (the draft's names are the remaining ones).
    virtual void editContact(const QString& customerNumber, ContactDraft& draft) = 0;
};

// The order screen's two fields the check sets: the driving charge (its
// change handling runs, so the total follows) and "Att.".
class OrderScreenLink {
public:
    virtual ~OrderScreenLink() = default;
    virtual void setDrivingCharge(const QString& charge) = 0;
    virtual void setContactName(const QString& name) = 0;
};

// The fields of the check "Er dette den rigtige adresse?".
struct CustomerCheckFields {
    QString customerNumber; // "Kunde Nr.": the key of the contact look-ups, not written
    QString phone;          // "Telefon" -> Otlf
    QString fax;            // "Fax" -> Ofax
    QString mobile;         // "Mobil" -> Omobil
    QString email;          // "E-mail" -> Oemail
    QString name;           // "Navn" -> navn
    QString co;             // "c/o" -> co
    QString address;        // "Adresse" -> Oadresse
    QString postCode;       // "Post Nr." -> Opostnr
    QString town;           // "By" -> Opostby
    QString ean;            // "EAN" -> Oean
    QString requisition;    // "Rek. Nr." -> Orek
    QString invoiceEmail;   // "Fak. E-mail" -> fakmail
    QString contact;        // "Att.": its ID goes to attnr
    QStringList contactNames;
};

// The most characters each field takes: the narrowest column it is read
// from or written to.
namespace customerCheckLength {
inline constexpr int customerNumber = 30; // cust.custnr, att.custnr
inline constexpr int phone = 30;          // Otlf, Ofax, Omobil
inline constexpr int email = 150;         // Oemail, fakmail
inline constexpr int name = 150;          // navn, co, Oadresse
inline constexpr int postCode = 10;       // Opostnr
inline constexpr int town = 100;          // Opostby
inline constexpr int ean = 20;            // Oean
inline constexpr int requisition = 50;    // Orek
inline constexpr int contact = 150;       // att.navn
} // namespace customerCheckLength

// The customer-data check before printing: an order without an address of
// its own is shown its customer's data, which "JA - Gem" writes into the
// order row once every check has passed. Nothing is written otherwise.
class CustomerCheck {
public:
    CustomerCheck(Database& db, const AppState& state, Prompter& prompter, const LanguageTexts& texts);

    void setRegister(CustomerRegisterLink* link) { register_ = link; }
    void setOrderScreen(OrderScreenLink* link) { orderScreen_ = link; }

    // The check's caption, also the caption of its messages.
    static QString caption();

    // Fills the fields for the order with this ID when the order has no
    // address (Oadresse) while its customer has one: the customer's data,
    // the customer's contacts, the order's contact and its own "Rek. Nr.".
    // False, with the fields untouched, when the check is not wanted.
    bool prepare(qint64 orderId);

    CustomerCheckFields& fields() { return fields_; }
    qint64 orderId() const { return orderId_; }

    // "JA - Gem": false, with a message, when a check fails (nothing is
    // written). Otherwise one UPDATE of the order row, the driving charge
    // from the post code (asked first while a saved order is being edited)
    // and the contact name on the order screen; true: the check closes.
    bool save();
    // "Post Nr." left: the town of the post code; nothing for an empty text.
    void postCodeLeft();
    // The contact button: the contact editor for the customer; a message
    // when there is no customer number.
    void editContact();

private:
    std::optional<PostCodeMatch> locate(const QString& postCode);

    Database& db_;
    const AppState& state_;
    Prompter& prompter_;
    const LanguageTexts& texts_;
    CustomerRegisterLink* register_ = nullptr;
    OrderScreenLink* orderScreen_ = nullptr;
    CustomerCheckFields fields_;
    qint64 orderId_ = 0;
};

} // namespace vardolin
