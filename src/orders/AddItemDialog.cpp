/*
 * Builds the add-item dialog's widgets, copies values between them and an AddItemForm, and passes
 * the buttons and keys to AddItemService. setRequest stores the picked item and fills the fields.
 * Each action reads the fields back with form(), lets the service change that form, and fills the
 * widgets again from the result. An event filter on the children makes Enter and Esc act on the
 * dialog, puts the quantity caret at the end, and formats the price when the price field is left.
 * The filling_ flag keeps text set by the code from counting as a typed quantity.
 */
#include "orders/AddItemDialog.h"

#include "masterdata/LabelledField.h"
#include "shell/LabelledField.h"
#include "shell/Texts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace vardolin {

namespace {

// The widths of the work-line columns the fields are written to.
constexpr int TextLength = 250;  // vnavn
// The limits match the column widths, so a field cannot hold more than its column stores.
constexpr int NumberLength = 20; // antal, rt, price1

// `pattern`, when given, is what the field may hold within the column's
// length.
QLineEdit* lineEdit(QWidget* parent, int maxLength, const QString& pattern = QString())
{
    auto* edit = new QLineEdit(parent);
    if (!pattern.isEmpty())
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
    limitLength(edit, maxLength);
    return edit;
}

// What a quantity field may hold.
const QString quantityPattern = QStringLiteral("[0-9,\\- ]*");

QPushButton* button(const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    // Neither auto-default nor default, so Enter never presses a focused button; the event filter
    // handles Enter instead.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

} // namespace

QValidator* newQuantityValidator(QObject* parent)
{
    // Gives other screens the same quantity rule as this dialog's quantity field: digits, comma,
    // minus and space only.
    return new QRegularExpressionValidator(QRegularExpression(quantityPattern), parent);
}

AddItemDialog::AddItemDialog(AddItemService& service, const LanguageTexts& texts, QWidget* parent)
    : QDialog(parent)
    , service_(service)
{
    setObjectName(QStringLiteral("AddItemDialog"));
    setWindowTitle(service_.caption());

    number_ = new QLabel(QStringLiteral("Vnr"), this);
    number_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    name_ = lineEdit(this, TextLength);
    vardolin::nameField(name_, QStringLiteral("Navn"));

    quantity_ = lineEdit(this, NumberLength, quantityPattern);
    discount_ = lineEdit(this, NumberLength, QStringLiteral("[0-9,\\-% ]*"));
    price_ = lineEdit(this, NumberLength);

    orderText_ = lineEdit(this, TextLength);
    followText_ = lineEdit(this, TextLength);
    addOrderText_ = new QCheckBox(QStringLiteral("Ordretekst"), this);
    addFollowText_ = new QCheckBox(QStringLiteral("Følge tekst"), this);
    vardolin::nameField(orderText_, QStringLiteral("Ordretekst"));
    vardolin::nameField(followText_, QStringLiteral("Følge tekst"));
    covers_ = new QCheckBox(QStringLiteral("Kuvert"), this);
    description_ = new QTextBrowser(this);
    description_->setAccessibleName(QStringLiteral("Beskrivelse"));
    description_->setFocusPolicy(Qt::NoFocus);

    cancelButton_ = button(QStringLiteral("Afbryd(ESC)"), this);
    okButton_ = button(QStringLiteral("OK (ENTER)"), this);
    replacementButton_ = button(QStringLiteral("Erstat pris"), this);

    auto* fields = new QGridLayout;
    int row = 0;
    fields->addWidget(number_, row, 0);
    fields->addWidget(name_, row++, 1, 1, 3);
    // Labels come from the language texts by id. row++ on the last widget of each row moves on to
    // the next row.
    fields->addWidget(labelFor(texts.textById(58), quantity_), row, 0);
    fields->addWidget(quantity_, row, 1);
    fields->addWidget(covers_, row++, 2);
    fields->addWidget(labelFor(texts.textById(344), discount_), row, 0);
    fields->addWidget(discount_, row++, 1);
    fields->addWidget(labelFor(texts.textById(459), price_), row, 0);
    fields->addWidget(price_, row++, 1);
    fields->addWidget(new QLabel(QStringLiteral("Gem på ordre"), this), row++, 0, 1, 2);
    fields->addWidget(addOrderText_, row, 0);
    fields->addWidget(orderText_, row++, 1, 1, 3);
    fields->addWidget(addFollowText_, row, 0);
    fields->addWidget(followText_, row++, 1, 1, 3);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cancelButton_);
    buttons->addStretch(1);
    buttons->addWidget(replacementButton_);
    buttons->addWidget(okButton_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(description_, 1);
    layout->addLayout(buttons);
    resize(464, 324);

    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    // A button closes the dialog only when the service reports Added. On Refused or Failed the
    // dialog stays open with the fields refilled.
    connect(okButton_, &QPushButton::clicked, this, [this] {
        if (run(false))
            accept();
    });
    connect(replacementButton_, &QPushButton::clicked, this, [this] {
        if (run(true))
            accept();
    });
    // A quantity typed while the dialog shows no longer follows the covers.
    connect(quantity_, &QLineEdit::textChanged, this, [this] {
        // Ignores text set by fill or by the reset in showEvent, and any change made before the
        // dialog shows.
        if (filling_ || !isVisible())
            return;
        form_ = form();
        service_.quantityChanged(form_);
        // Only covers is written back; the rest of the updated form stays in form_.
        covers_->setChecked(form_.covers);
    });

    // The dialog sees Enter and Esc before its fields.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

void AddItemDialog::setRequest(const AddItemForm& form, const PickedItem& item)
{
    // The program title is known once the start-up has run.
    setWindowTitle(service_.caption());
    item_ = item;
    // added_ is reset for each request, so it reports only additions made since this request.
    added_ = false;
    form_ = form;
    fill(form);
}

void AddItemDialog::fill(const AddItemForm& form)
{
    // Raised while setText runs, because setText fires textChanged and the quantity handler must
    // ignore it.
    filling_ = true;
    number_->setText(form.number);
    name_->setText(form.name);
    quantity_->setText(form.quantity);
    discount_->setText(form.discount);
    price_->setText(form.price);
    orderText_->setText(form.orderText);
    followText_->setText(form.followText);
    addOrderText_->setChecked(form.addOrderText);
    addFollowText_->setChecked(form.addFollowText);
    covers_->setChecked(form.covers);
    description_->setHtml(form.description);
    filling_ = false;
}

AddItemForm AddItemDialog::form() const
{
    // Starting from form_ keeps the fields that have no widget, such as referenceQuantityTyped.
    AddItemForm form = form_;
    form.number = number_->text();
    form.name = name_->text();
    form.quantity = quantity_->text();
    form.discount = discount_->text();
    form.price = price_->text();
    form.orderText = orderText_->text();
    form.followText = followText_->text();
    form.addOrderText = addOrderText_->isChecked();
    form.addFollowText = addFollowText_->isChecked();
    form.covers = covers_->isChecked();
    return form;
}

void AddItemDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Each showing starts with a discount of 0 and a quantity not counted as typed, whatever the
    // last request held.
    filling_ = true;
    discount_->setText(QStringLiteral("0"));
    filling_ = false;
    form_.referenceQuantityTyped = false;
    quantity_->setFocus(Qt::OtherFocusReason);
    raise();
    activateWindow();
}

bool AddItemDialog::run(bool replacement)
{
    form_ = form();
    // The service may rewrite the form (trimmed quantity, formatted price, referenceQuantityTyped
    // cleared), so the widgets are refilled from it whatever the result.
    const AddItemResult result = replacement ? service_.replacementPrice(form_, item_) : service_.ok(form_, item_);
    fill(form_);
    if (result == AddItemResult::Added)
        added_ = true;
    return result == AddItemResult::Added;
}

void AddItemDialog::done(int result)
{
    service_.closed();
    QDialog::done(result);
}

bool AddItemDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter adds the lines and closes the dialog, also after a message.
            QString price = price_->text().replace(QLatin1Char('.'), QLatin1Char(','));
            while (price.endsWith(QLatin1Char(' ')))
                price.chop(1);
            price_->setText(price);
            run(false);
            accept();
            return true;
        }
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
    } else if (watched == quantity_ && event->type() == QEvent::FocusIn) {
        // The quantity is entered with its caret at the end, nothing selected
        // (after the field's own focus handling, which may select it all).
        QMetaObject::invokeMethod(
            quantity_,
            [this] {
                quantity_->deselect();
                quantity_->end(false);
            },
            Qt::QueuedConnection);
    } else if (watched == price_ && isVisible() && isFieldExit(event)) {
        // A number is written with two decimals; anything else stays as
        // typed (its "." made ",") after the message.
        form_ = form();
        service_.priceLeft(form_);
        price_->setText(form_.price);
    }
    // Every other event, including the quantity focus event handled above, still goes on to
    // QDialog's own filter.
    return QDialog::eventFilter(watched, event);
}

} // namespace vardolin
