/*
 * Builds the customer card window and keeps its widgets in step with the shared CustomerCard.
 * refresh copies the card into the widgets with refreshing_ set, so the change signals this raises
 * are ignored. readBack copies the edits and the contact text back into the card. Each button and
 * each tracked field exit reads back first, then hands the work to CustomerCardService through
 * runAction, then refreshes, because the service may change any field, the caption or the type.
 * The pick, choice and contact dialogs are created once as children of the card and reused on
 * every search.
 */
#include "masterdata/CustomerCardDialog.h"

#include "masterdata/ContactDialog.h"
#include "masterdata/CustomerChoiceDialog.h"
#include "masterdata/CustomerPickDialog.h"
#include "masterdata/LabelledField.h"
#include "shell/Database.h"
#include "shell/LabelledField.h"
#include "shell/Prompter.h"
#include "shell/Texts.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace vardolin {

CustomerCardDialog::CustomerCardDialog(Database& db, Prompter& prompter, const LanguageTexts* texts,
                                       CustomerCardService& service, CustomerCard& card, ContactFields& contact,
                                       QWidget* parent)
    : QDialog(parent)
    , prompter_(prompter)
    , service_(service)
    , card_(card)
{
    setObjectName(QStringLiteral("CustomerCardDialog"));
    setWindowTitle(customerCardCaption);

    auto* grid = new QGridLayout;
    int row = 0;
    // Puts a label, its field and an optional third widget into one grid row, then moves on to the
    // next row, so rows appear in the order of the calls.
    auto put = [&](QLabel* label, QWidget* field, QWidget* extra = nullptr) {
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        if (extra)
            grid->addWidget(extra, row, 2);
        ++row;
    };

    // addEdit records each edit in edits_, which is what refresh and readBack walk; the three
    // combo boxes are not in that list and are handled one by one.
    number_ = addEdit(QStringLiteral("number"), &CustomerCard::number, fieldLength::customerNumber);
    auto* searchNumber = new QPushButton(QStringLiteral("Søg"), this);
    numberLabel_ = labelFor(QStringLiteral("Kunde Nr."), number_);
    put(numberLabel_, number_, searchNumber);

    name_ = addEdit(QStringLiteral("name"), &CustomerCard::name, fieldLength::name);
    auto* searchName = new QToolButton(this);
    searchName->setText(QStringLiteral("…"));
    searchName->setToolTip(QStringLiteral("Søg kunde navn"));
    searchName->setAccessibleName(QStringLiteral("Søg kunde navn"));
    nameLabel_ = labelFor(QStringLiteral("Navn"), name_);
    put(nameLabel_, name_, searchName);

    QLineEdit* co = addEdit(QStringLiteral("co"), &CustomerCard::co, fieldLength::co);
    put(labelFor(QStringLiteral("c/o"), co), co);
    QLineEdit* address = addEdit(QStringLiteral("address"), &CustomerCard::address, fieldLength::address);
    put(labelFor(QStringLiteral("Adresse"), address), address);
    postCode_ = addEdit(QStringLiteral("postCode"), &CustomerCard::postCode, fieldLength::postCode);
    // With this filter, leaving the post code runs the service's post-code handling (see
    // eventFilter).
    postCode_->installEventFilter(this);
    put(labelFor(QStringLiteral("Post Nr."), postCode_), postCode_);
    QLineEdit* town = addEdit(QStringLiteral("town"), &CustomerCard::town, fieldLength::town);
    put(labelFor(QStringLiteral("By"), town), town);
    ean_ = addEdit(QStringLiteral("ean"), &CustomerCard::ean, fieldLength::ean);
    // Leaving the EAN field runs the service's EAN check.
    ean_->installEventFilter(this);
    put(labelFor(QStringLiteral("EAN"), ean_), ean_);
    QLineEdit* requisition =
        addEdit(QStringLiteral("requisition"), &CustomerCard::requisition, fieldLength::requisition);
    put(labelFor(QStringLiteral("Rek. Nr."), requisition), requisition);
    QLineEdit* invoiceMail =
        addEdit(QStringLiteral("invoiceEmail"), &CustomerCard::invoiceEmail, fieldLength::invoiceEmail);
    put(labelFor(QStringLiteral("Fak. E-mail"), invoiceMail), invoiceMail);

    type_ = new QComboBox(this);
    // The type box holds only the two type texts; for an empty or other type, refresh's findText
    // gives -1 and the box shows no selection.
    type_->addItems({businessCustomer, privateCustomer});
    put(labelFor(QStringLiteral("KundeType"), type_), type_);
    category_ = new QComboBox(this);
    category_->addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    categoryLabel_ = labelFor(QStringLiteral("Kunde Kategori"), category_);
    put(categoryLabel_, category_);

    contactBox_ = new QComboBox(this);
    contactBox_->setEditable(true);
    contactBox_->setInsertPolicy(QComboBox::NoInsert);
    // The limit goes on the combo box's own line edit, and NoInsert keeps typed names out of the
    // list, so the list comes only from contactNames.
    limitLength(contactBox_->lineEdit(), fieldLength::contactName);
    auto* contactButton = new QToolButton(this);
    contactButton->setText(QStringLiteral("…"));
    contactButton->setToolTip(QStringLiteral("Attention"));
    contactButton->setAccessibleName(QStringLiteral("Attention"));
    put(labelFor(QStringLiteral("Att "), contactBox_), contactBox_, contactButton);

    auto* saveButton = new QPushButton(numberedText(texts, 104, QStringLiteral("Gem")), this);
    auto* cancelButton = new QPushButton(numberedText(texts, 91, QStringLiteral("Afbryd")), this);
    auto* deliveryButton = new QPushButton(QStringLiteral("Levering"), this);
    auto* webButton = new QPushButton(QStringLiteral("Søg på internettet"), this);
    webButton->setToolTip(QStringLiteral("KUN privat personer"));
    // Enter in a field runs no button: neither a search nor the save.
    for (QPushButton* button : {searchNumber, saveButton, cancelButton, deliveryButton, webButton})
        button->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(saveButton);
    buttons->addWidget(cancelButton);
    buttons->addStretch();
    buttons->addWidget(deliveryButton);
    buttons->addWidget(webButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    contactDialog_ = new ContactDialog(db, prompter, texts, ContactEditor::Variant::CustomerCard, contact, this);
    // The contact dialog reads the card's trimmed number when it needs it and is given the card's
    // contact and contactNames to work on.
    contactDialog_->setCaller([this] { return card_.number.trimmed(); }, {card_.contact, card_.contactNames});
    pickDialog_ = new CustomerPickDialog(this);
    choiceDialog_ = new CustomerChoiceDialog(this);
    // Translation runs after every widget exists so it can reach them all; without texts the
    // Danish captions stay.
    if (texts)
        texts->translateForm(this);

    connect(searchNumber, &QPushButton::clicked, this, &CustomerCardDialog::searchByNumber);
    connect(searchName, &QToolButton::clicked, this, &CustomerCardDialog::searchByName);
    connect(contactButton, &QToolButton::clicked, this, &CustomerCardDialog::openContactDialog);
    connect(saveButton, &QPushButton::clicked, this, &CustomerCardDialog::save);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(deliveryButton, &QPushButton::clicked, this, [this] {
        if (openDeliveryAddress_)
            openDeliveryAddress_();
    });
    connect(webButton, &QPushButton::clicked, this, [this] {
        // Reads back first so the service checks the number as just typed.
        readBack();
        if (service_.phoneLookupAllowed() && phoneLookup_) {
            phoneLookup_();
            // The look-up may have changed the card, so the fields are shown again.
            refresh();
        }
    });
    connect(type_, &QComboBox::currentIndexChanged, this, [this] {
        // Setting the index in refresh also emits this signal; the flag keeps that from counting
        // as the user's pick and rerunning the type rules.
        if (refreshing_)
            return;
        card_.customerType = type_->currentText();
        runAction(prompter_, [this] { service_.customerTypeChanged(); });
        // The service may change category and payment term, and the category's visibility follows
        // the type, so the whole card is shown again.
        refresh();
    });
    connect(category_, &QComboBox::currentIndexChanged, this, [this] {
        if (!refreshing_)
            card_.category = category_->currentText();
    });
    connect(contactBox_, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (refreshing_)
            return;
        card_.contact = text;
        // The service then shows the chosen name in the contact dialog.
        runAction(prompter_, [this] { service_.contactChosen(); });
    });
}

CustomerCardDialog::~CustomerCardDialog() = default;

void CustomerCardDialog::setFilterListener(std::function<void(const CustomerFilter&)> listener)
{
    filterListener_ = std::move(listener);
    // The lambda reads filterListener_ when the pick dialog's filter changes, so the listener
    // stored at that time is the one called.
    connect(pickDialog_, &CustomerPickDialog::filterChanged, this, [this](const CustomerFilter& filter) {
        if (filterListener_)
            filterListener_(filter);
    });
}

QLineEdit* CustomerCardDialog::addEdit(const QString& objectName, QString CustomerCard::*field, int maxLength)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(objectName);
    limitLength(edit, maxLength);
    // Stores the address of the card's member, so refresh and readBack read and write the card
    // itself; trackText gets the same field and the refreshing_ flag.
    edits_.append({edit, &(card_.*field)});
    trackText(edit, &(card_.*field), &refreshing_);
    return edit;
}

int CustomerCardDialog::exec()
{
    // Refreshes first so changes the caller made to the card since the last showing appear, then
    // starts in the number field.
    refresh();
    number_->setFocus();
    return QDialog::exec();
}

void CustomerCardDialog::refresh()
{
    // refreshing_ stays set for the whole refresh and is cleared only at its end, so no signal
    // raised here writes back or runs service rules.
    refreshing_ = true;
    // An empty caption falls back to "Kunde data".
    setWindowTitle(card_.caption.isEmpty() ? customerCardCaption : card_.caption);
    for (const auto& [edit, value] : edits_)
        setTextIfChanged(edit, *value);
    type_->setCurrentIndex(type_->findText(card_.customerType));
    category_->setCurrentIndex(category_->findText(card_.category));
    category_->setVisible(card_.categoryVisible());
    categoryLabel_->setVisible(card_.categoryVisible());
    numberLabel_->setText(card_.numberLabel());
    nameLabel_->setText(card_.nameLabel());
    nameField(number_, card_.numberLabel());
    nameField(name_, card_.nameLabel());
    // The list is rebuilt from contactNames each time; index -1 followed by setEditText shows the
    // card's contact even when it is none of the names.
    contactBox_->clear();
    contactBox_->addItems(card_.contactNames);
    contactBox_->setCurrentIndex(-1);
    contactBox_->setEditText(card_.contact);
    refreshing_ = false;
}

void CustomerCardDialog::readBack()
{
    for (const auto& [edit, value] : edits_)
        *value = edit->text();
    card_.contact = contactBox_->currentText();
}

bool CustomerCardDialog::eventFilter(QObject* watched, QEvent* event)
{
    // After the post code the town may have changed, so the card is refreshed; EAN only gives the
    // check's notice, so it neither refreshes nor goes through runAction.
    if (isFieldExit(event)) {
        if (watched == postCode_) {
            readBack();
            runAction(prompter_, [this] { service_.postCodeLeft(); });
            refresh();
        } else if (watched == ean_) {
            readBack();
            service_.eanLeft();
        }
    }
    // The event goes on to the base filter, so focus handling is not stopped.
    return QDialog::eventFilter(watched, event);
}

void CustomerCardDialog::searchByNumber()
{
    readBack();
    QList<CustomerRow> rows;
    // When runAction reports that the search did not complete, no pick list is shown.
    if (!runAction(prompter_, [&] { rows = service_.customersWithCardNumber(); }))
        return;
    pickDialog_->list().setCandidates(rows);
    // Cancelling, or accepting without a pick, leaves the card as it was.
    if (pickDialog_->exec() != QDialog::Accepted || !pickDialog_->picked())
        return;
    const qint64 id = *pickDialog_->picked();
    runAction(prompter_, [&] { service_.takePickedCustomer(id); });
    refresh();
}

void CustomerCardDialog::searchByName()
{
    readBack();
    QList<CustomerRow> rows;
    if (!runAction(prompter_, [&] { rows = service_.searchByName(); }))
        return;
    // With an empty name the cursor goes to the name field after the service's message.
    if (card_.name.trimmed().isEmpty())
        name_->setFocus();
    if (rows.isEmpty())
        return;
    // A single row is taken at once; with several the choice dialog asks, e.g. three rows and the
    // second picked gives index 1, while a negative index ends without change.
    int index = 0;
    if (rows.size() > 1) {
        index = choiceDialog_->choose(rows);
        if (index < 0)
            return;
    }
    const CustomerRow& row = rows[index];
    // Only the card is filled here, not the order's customer block.
    runAction(prompter_, [&] { service_.takeNameSearchRow(row); });
    refresh();
}

void CustomerCardDialog::openContactDialog()
{
    readBack();
    bool show = false;
    // No dialog when the action fails or the service says not to show it (no customer number).
    if (!runAction(prompter_, [&] { show = service_.prepareContactDialog(); }) || !show)
        return;
    contactDialog_->exec();
    refresh();
}

void CustomerCardDialog::save()
{
    readBack();
    bool close = false;
    // Without a mode callback the save runs with OrderEditMode::None; refresh follows either way,
    // so fields the service changed are shown.
    runAction(prompter_, [&] { close = service_.save(orderEditMode_ ? orderEditMode_() : OrderEditMode::None); });
    refresh();
    // The card closes only when the save says so; otherwise it stays open for corrections.
    if (close)
        accept();
}

} // namespace vardolin
