/*
 * Builds the customer editor's form and copies CustomerEditorData into and out of its widgets. Two
 * form columns hold the eleven line edits, the two combo boxes and "R/T". fields() returns the
 * edits in one fixed order that setData, data and clearFields all index by, and that order must
 * match the struct pointer lists used in setData and data. The price list box shows "1".."5" at
 * indices 0..4, so a price list number is its index plus one. Button clicks are only re-emitted as
 * signals, and the listener decides what a save or a delete does.
 */
#include "masterdata/CustomerEditorScreen.h"

#include "masterdata/LabelledField.h"
#include "masterdata/RegisterLists.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vardolin {

namespace {

// Adds a combo box as a labelled row of the given form; the caller fills its items.
QComboBox* addBox(QWidget* parent, QFormLayout* form, const QString& label)
{
    auto* box = new QComboBox(parent);
    box->setMinimumWidth(220);
    form->addRow(labelFor(label, box), box);
    return box;
}

} // namespace

CustomerEditorScreen::CustomerEditorScreen(QWidget* parent)
    : ScreenPanel(centred(QStringLiteral("Ny kunde")), parent)
{
    setObjectName(QStringLiteral("CustomerEditorScreen"));
    // The fields get a widget of their own so the main layout can align the whole block to the
    // left.
    auto* fieldsWidget = new QWidget(body());
    auto* left = new QFormLayout;
    auto* right = new QFormLayout;
    auto* columns = new QHBoxLayout(fieldsWidget);
    columns->addLayout(left);
    columns->addSpacing(24);
    columns->addLayout(right);

    number_ = addField(fieldsWidget, left, QStringLiteral("Kunde Nr."), fieldLength::customerNumber);
    phone_ = addField(fieldsWidget, left, QStringLiteral("Telefon"), fieldLength::phone);
    fax_ = addField(fieldsWidget, left, QStringLiteral("Fax"), fieldLength::phone);
    mobile_ = addField(fieldsWidget, left, QStringLiteral("Mobil"), fieldLength::phone);
    email_ = addField(fieldsWidget, left, QStringLiteral("E-mail"), fieldLength::email);
    ean_ = addField(fieldsWidget, left, QStringLiteral("EAN.Nr."), fieldLength::ean);
    name_ = addField(fieldsWidget, right, QStringLiteral("Navn"), fieldLength::name);
    co_ = addField(fieldsWidget, right, QStringLiteral("c/o"), fieldLength::co);
    address_ = addField(fieldsWidget, right, QStringLiteral("Adresse"), fieldLength::address);
    postCode_ = addField(fieldsWidget, right, QStringLiteral("Post Nr."), fieldLength::postCode);
    town_ = addField(fieldsWidget, right, QStringLiteral("By"), fieldLength::town);

    // The boxes and "R/T" are added after the text fields, so they come last in their columns.
    paymentTerm_ = addBox(fieldsWidget, left, QStringLiteral("Betaling"));
    discount_ = addField(fieldsWidget, right, QStringLiteral("R/T"), customerEditorLength::discount);
    discount_->setToolTip(QStringLiteral("Et beløb, eller en procent med \"%\" bagefter; negativ for rabat"));
    priceList_ = addBox(fieldsWidget, right, QStringLiteral("Prisliste"));
    priceList_->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                          QStringLiteral("5")});
    // No price list is chosen at first; data() reads this index -1 back as price list 0.
    priceList_->setCurrentIndex(-1);

    contacts_ = makeKeyedList(body(), 4,
                              {QString(), QStringLiteral("ATT. Navn"), QStringLiteral("Telefon"),
                               QStringLiteral("E-Mail")},
                              QStringLiteral("Kontaktpersoner"));
    // Sections 1 and 2 hold the contact's name and phone; the e-mail column takes the remaining
    // width.
    contacts_->header()->resizeSection(1, 220);
    contacts_->header()->resizeSection(2, 140);
    contacts_->setMinimumHeight(160);

    save_ = new QPushButton(QStringLiteral("Gem"), body());
    cancel_ = new QPushButton(QStringLiteral("Afbryd"), body());
    deleteContact_ = new QPushButton(QStringLiteral("Slet Att"), body());
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(save_);
    buttons->addWidget(cancel_);
    buttons->addStretch(1);
    buttons->addWidget(deleteContact_);

    auto* layout = new QVBoxLayout(body());
    layout->addWidget(fieldsWidget, 0, Qt::AlignLeft);
    layout->addLayout(buttons);
    // Stretch factor 1 gives the contact list all the spare height.
    layout->addWidget(contacts_, 1);

    // Each button only re-emits its click as the screen's own signal.
    connect(save_, &QPushButton::clicked, this, &CustomerEditorScreen::saveClicked);
    connect(cancel_, &QPushButton::clicked, this, &CustomerEditorScreen::cancelClicked);
    connect(deleteContact_, &QPushButton::clicked, this, &CustomerEditorScreen::deleteContactClicked);
}

QList<QLineEdit*> CustomerEditorScreen::fields() const
{
    // This order must match the pointer lists in setData and data, which copy by index.
    return {number_, phone_, fax_, mobile_, email_, name_, co_, address_, postCode_, town_, ean_};
}

void CustomerEditorScreen::setPaymentTerms(const QStringList& terms)
{
    // The previous choice survives the refill when it still fits the new list. Example: choice 3
    // stays 3 with sixteen terms and becomes -1 with two terms.
    const int chosen = paymentTerm_->currentIndex();
    paymentTerm_->clear();
    paymentTerm_->addItems(terms);
    paymentTerm_->setCurrentIndex(chosen < terms.size() ? chosen : -1);
}

void CustomerEditorScreen::setButtonCaptions(const QString& save, const QString& cancel)
{
    save_->setText(save);
    cancel_->setText(cancel);
}

void CustomerEditorScreen::setData(const CustomerEditorData& d)
{
    const QList<const QString*> texts{&d.number, &d.phone,   &d.fax,      &d.mobile, &d.email, &d.name,
                                      &d.co,     &d.address, &d.postCode, &d.town,   &d.ean};
    const QList<QLineEdit*> edits = fields();
    for (int i = 0; i < edits.size(); ++i)
        edits[i]->setText(*texts[i]);
    // Term -1, or an index at or above the box's count, leaves the box without a choice.
    paymentTerm_->setCurrentIndex(d.paymentTerm < paymentTerm_->count() ? d.paymentTerm : -1);
    // Example: price list 3 selects index 2; price list 0 or 6 selects nothing.
    priceList_->setCurrentIndex(d.priceList >= 1 && d.priceList <= 5 ? d.priceList - 1 : -1);
    discount_->setText(d.discount);
}

CustomerEditorData CustomerEditorScreen::data() const
{
    CustomerEditorData d;
    QList<QString*> texts{&d.number, &d.phone, &d.fax,      &d.mobile, &d.email, &d.name,
                          &d.co,     &d.address, &d.postCode, &d.town, &d.ean};
    const QList<QLineEdit*> edits = fields();
    for (int i = 0; i < edits.size(); ++i)
        *texts[i] = edits[i]->text();
    // -1 when no term is chosen, which the save stores as "-1".
    d.paymentTerm = paymentTerm_->currentIndex();
    // Index -1 (no choice) gives 0 and index 4 gives 5, the inverse of setData's mapping.
    d.priceList = priceList_->currentIndex() + 1;
    d.discount = discount_->text();
    return d;
}

void CustomerEditorScreen::clearFields()
{
    // Only the eleven line edits are emptied; "R/T", both boxes and the contact list keep their
    // contents.
    for (QLineEdit* edit : fields())
        edit->clear();
}

void CustomerEditorScreen::setContacts(const QList<ContactRow>& contacts)
{
    // Each contact line shows its name, phone and e-mail.
    fillKeyedList(contacts_, contacts,
                  [](const ContactRow& c) { return QStringList{c.name, c.phone, c.email}; });
}

std::optional<qint64> CustomerEditorScreen::selectedContact() const
{
    return selectedLineId(contacts_);
}

} // namespace vardolin
