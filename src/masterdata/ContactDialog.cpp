/*
 * A Qt dialog over a ContactFields record that it shares by reference with its ContactEditor.
 * Widget edits are copied into the fields by readBack. The editor's actions then change the
 * fields, and refresh copies the fields back into the widgets with signals blocked. OK and "Slet
 * !!" do nothing until setCaller has supplied the customer number and the caller's box. exec
 * refreshes first, so the widgets show whatever the fields hold when the dialog opens.
 */
#include "masterdata/ContactDialog.h"

#include "masterdata/Customers.h"
#include "masterdata/LabelledField.h"
#include "shell/Database.h"
#include "shell/LabelledField.h"
#include "shell/Prompter.h"
#include "shell/Texts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace vardolin {

ContactDialog::ContactDialog(Database& db, Prompter& prompter, const LanguageTexts* texts,
                             ContactEditor::Variant variant, ContactFields& fields, QWidget* parent)
    : QDialog(parent)
    , prompter_(prompter)
    , fields_(fields)
    , editor_(db, prompter, variant, fields)
{
    // The customer-card variant uses fixed captions and object names. The check variant takes
    // numbered language texts with fallbacks.
    const bool card = variant == ContactEditor::Variant::CustomerCard;
    setWindowTitle(card ? QStringLiteral("Attention") : numberedText(texts, 11, QStringLiteral("att")));
    setObjectName(card ? QStringLiteral("ContactDialog") : QStringLiteral("ContactCheckDialog"));

    name_ = new QComboBox(this);
    name_->setEditable(true);
    // Typed names are never added to the list. The list comes only from fields_.names, which
    // refresh reloads.
    name_->setInsertPolicy(QComboBox::NoInsert);
    limitLength(name_->lineEdit(), fieldLength::contactName);
    email_ = new QLineEdit(this);
    limitLength(email_, fieldLength::contactEmail);
    phone_ = new QLineEdit(this);
    limitLength(phone_, fieldLength::contactPhone);

    auto* form = new QFormLayout;
    form->addRow(labelFor(card ? QStringLiteral("Att") : numberedText(texts, 11, QStringLiteral("att")), name_), name_);
    form->addRow(labelFor(card ? QStringLiteral("E-mail") : numberedText(texts, 20, QStringLiteral("Email")), email_),
                 email_);
    form->addRow(labelFor(numberedText(texts, 45, QStringLiteral("Telefon")), phone_), phone_);

    auto* ok = new QPushButton(numberedText(texts, 104, QStringLiteral("Gem")), this);
    auto* remove = new QPushButton(QStringLiteral("Slet !!"), this);
    auto* cancel = new QPushButton(numberedText(texts, 91, QStringLiteral("Afbryd")), this);
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(remove);
    buttons->addStretch();
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // Translation runs after every widget and label exists, and only when language texts were
    // given.
    if (texts)
        texts->translateForm(this);

    // Name edits first copy the widgets into the fields, then let the editor look up mail and
    // phone, then show the result. Without a caller the customer number is empty. The refreshing_
    // guard keeps refresh's own edits from restarting this chain.
    connect(name_, &QComboBox::currentTextChanged, this, [this] {
        if (refreshing_)
            return;
        readBack();
        runAction(prompter_, [this] { editor_.nameChanged(customerNumber_ ? customerNumber_() : QString()); });
        refresh();
    });
    connect(email_, &QLineEdit::textChanged, this, [this] { readBack(); });
    connect(phone_, &QLineEdit::textChanged, this, [this] { readBack(); });
    // readBack comes first so that the editor sees the latest typing. close starts false, so the
    // dialog closes only when the editor's ok returned true. Blank fields keep it open.
    connect(ok, &QPushButton::clicked, this, [this] {
        readBack();
        if (!caller_)
            return;
        bool close = false;
        runAction(prompter_, [&] { close = editor_.ok(customerNumber_ ? customerNumber_() : QString(), *caller_); });
        if (close)
            accept();
    });
    // After a deletion the editor has refilled the names and cleared the name. refresh is needed
    // to show that in the widgets.
    connect(remove, &QPushButton::clicked, this, [this] {
        readBack();
        if (!caller_)
            return;
        runAction(prompter_, [this] { editor_.remove(customerNumber_ ? customerNumber_() : QString(), *caller_); });
        refresh();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void ContactDialog::setCaller(std::function<QString()> customerNumber, ContactEditor::CallerBox caller)
{
    customerNumber_ = std::move(customerNumber);
    // CallerBox holds references and cannot be assigned, so the optional is re-emplaced. A later
    // call replaces the earlier box.
    caller_.emplace(caller);
}

int ContactDialog::exec()
{
    // Values placed in fields_ before opening only appear because of this refresh.
    refresh();
    return QDialog::exec();
}

void ContactDialog::refresh()
{
    // clear, addItems and setEditText would each emit currentTextChanged. The blocker and the flag
    // together keep those from reaching readBack and the editor.
    refreshing_ = true;
    const QSignalBlocker nameBlock(name_);
    name_->clear();
    name_->addItems(fields_.names);
    // Clearing the selection first lets the edit text show a name that is not among the listed
    // ones.
    name_->setCurrentIndex(-1);
    name_->setEditText(fields_.name);
    {
        const QSignalBlocker b1(email_);
        const QSignalBlocker b2(phone_);
        email_->setText(fields_.email);
        phone_->setText(fields_.phone);
    }
    refreshing_ = false;
}

void ContactDialog::readBack()
{
    // Skipped during refresh, so half-filled widgets never overwrite the fields being shown.
    if (refreshing_)
        return;
    fields_.name = name_->currentText();
    fields_.email = email_->text();
    fields_.phone = phone_->text();
}

} // namespace vardolin
