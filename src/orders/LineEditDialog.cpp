/*
 * Builds the "Ret vare" dialog and drives it through a LineEditSession. `start` keeps the session
 * and shows its form. Each save first reads the fields back into that form, and the session's
 * result and key decide whether the dialog closes. `filling_` marks the dialog's own writes to the
 * fields, so the quantity handler reacts only to typing. `done` tells the session it closed and
 * drops the pointer, so `start` must come again before another save can happen.
 */
#include "orders/LineEditDialog.h"

#include "masterdata/LabelledField.h"
#include "orders/AddItemDialog.h"
#include "orders/OrderLines.h"
#include "shell/Database.h"
#include "shell/LabelledField.h"
#include "shell/Texts.h"

#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vardolin {

namespace {

// The widths of the work-line columns the fields are written to.
constexpr int textLength = 250;   // vnavn
constexpr int numberLength = 20;  // antal, price1, rt

// `validator`, when given, judges the text within the column's length.
QLineEdit* makeField(QWidget* parent, int maxLength, QValidator* (*validator)(QObject*) = nullptr)
{
    auto* field = new QLineEdit(parent);
    // The factory is called with the field as its parent, so each field gets its own validator
    // owned by that field.
    if (validator)
        field->setValidator(validator(field));
    limitLength(field, maxLength);
    return field;
}

} // namespace

LineEditDialog::LineEditDialog(const LanguageTexts& texts, Prompter& prompter, QWidget* parent)
    : QDialog(parent)
    , prompter_(prompter)
{
    setObjectName(QStringLiteral("LineEditDialog"));
    setWindowTitle(QStringLiteral("Ret vare"));

    // The item number is a bold label and cannot be edited; plain-text format shows it literally,
    // never as markup.
    itemNumber_ = new QLabel(QStringLiteral("Vnr"), this);
    itemNumber_->setTextFormat(Qt::PlainText);
    itemNumber_->setAccessibleName(QStringLiteral("Vnr"));
    QFont bold = itemNumber_->font();
    bold.setBold(true);
    itemNumber_->setFont(bold);
    text_ = makeField(this, textLength);
    nameField(text_, QStringLiteral("Navn"));
    quantity_ = makeField(this, numberLength, newQuantityValidator);
    price_ = makeField(this, numberLength);
    discount_ = makeField(this, numberLength);
    // Forecast is only shown: showForm writes it and readForm never reads it back.
    forecast_ = new QLineEdit(this);
    forecast_->setReadOnly(true);
    orderText_ = makeField(this, textLength);
    followText_ = makeField(this, textLength);
    covers_ = new QCheckBox(QStringLiteral("Kuvert"), this);

    auto* grid = new QGridLayout;
    // `row++` on the last widget of each row moves to the next grid row; the price row leaves
    // column 2 empty and puts the cover box in column 3.
    int row = 0;
    grid->addWidget(itemNumber_, row, 0);
    grid->addWidget(text_, row++, 1, 1, 3);
    grid->addWidget(labelFor(numberedText(&texts, 58, QStringLiteral("Antal")), quantity_), row, 0);
    grid->addWidget(quantity_, row, 1);
    grid->addWidget(labelFor(QStringLiteral("Forcast"), forecast_), row, 2);
    grid->addWidget(forecast_, row++, 3);
    grid->addWidget(labelFor(numberedText(&texts, 459, QStringLiteral("Pris")), price_), row, 0);
    grid->addWidget(price_, row, 1);
    grid->addWidget(covers_, row++, 3);
    grid->addWidget(labelFor(numberedText(&texts, 344, QStringLiteral("Rabat")), discount_), row, 0);
    grid->addWidget(discount_, row++, 1);
    grid->addWidget(labelFor(QStringLiteral("OrdreTekst"), orderText_), row, 0);
    grid->addWidget(orderText_, row++, 1, 1, 3);
    grid->addWidget(labelFor(QStringLiteral("FølgeTekst"), followText_), row, 0);
    grid->addWidget(followText_, row++, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    // Enter belongs to the dialog (its own save), never to a button.
    cancel_ = new QPushButton(QStringLiteral("Afbryd(ESC)"), this);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    // A focused auto-default button would take Enter itself and click; with neither default, Enter
    // reaches keyPressEvent and saves as Enter.
    for (QPushButton* button : {cancel_, ok_}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel_);
    buttons->addWidget(ok_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // Width 480, height as the layout needs.
    resize(480, sizeHint().height());

    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok_, &QPushButton::clicked, this, [this] { save(true); });
    // Typing the quantity: the line no longer follows the cover count, and a
    // reference item's quantity becomes a typed one.
    connect(quantity_, &QLineEdit::textChanged, this, [this] {
        // Ignored while showForm fills the fields, after done cleared the session, and while
        // hidden, so only a user's typing unchecks covers and tells the session.
        if (filling_ || !session_ || !isVisible())
            return;
        covers_->setChecked(false);
        session_->quantityTyped();
    });
}

void LineEditDialog::start(LineEditSession& session, const QString& caption)
{
    // Kept until done clears it; the session must live that long.
    session_ = &session;
    setWindowTitle(caption);
    showForm(session.form());
}

void LineEditDialog::showForm(const LineEditForm& form)
{
    // Set around the whole fill so that writing the quantity does not count as typing.
    filling_ = true;
    itemNumber_->setText(form.itemNumber);
    text_->setText(form.text);
    setTextIfChanged(quantity_, form.quantity);
    price_->setText(form.price);
    discount_->setText(form.discount);
    forecast_->setText(form.forecast);
    orderText_->setText(form.orderText);
    followText_->setText(form.followText);
    covers_->setChecked(form.covers);
    filling_ = false;
}

// The item number and forecast are not copied back; the form keeps its own values for them.
void LineEditDialog::readForm(LineEditForm& form) const
{
    form.text = text_->text();
    form.quantity = quantity_->text();
    form.price = price_->text();
    form.discount = discount_->text();
    form.orderText = orderText_->text();
    form.followText = followText_->text();
    form.covers = covers_->isChecked();
}

void LineEditDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Focus lands on the quantity with its text selected, so typing replaces it at once.
    quantity_->setFocus(Qt::OtherFocusReason);
    quantity_->selectAll();
    raise();
    activateWindow();
}

void LineEditDialog::save(bool okButton)
{
    // Without a session (before start or after done) a click or Enter does nothing.
    if (!session_)
        return;
    const LineEditKey key = okButton ? LineEditKey::OkButton : LineEditKey::Enter;
    readForm(session_->form());
    // Stays NotSaved when the action never assigns it, and closes then decides with that.
    LineEditResult result = LineEditResult::NotSaved;
    runAction(prompter_, [&] { result = session_->save(key); });
    if (LineEditSession::closes(result, key)) {
        accept();
        return;
    }
    // Left open: the fields as the save read them.
    showForm(session_->form());
}

void LineEditDialog::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        save(false);
        return;
    case Qt::Key_Escape:
        event->accept();
        reject();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void LineEditDialog::done(int result)
{
    // Every way out (OK, Esc, Afbryd, accept after a save) passes here, so the session hears of
    // the close once and later events find no session.
    if (session_)
        session_->closed();
    session_ = nullptr;
    QDialog::done(result);
}

} // namespace vardolin
