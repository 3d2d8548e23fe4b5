/*
 * Edits the delivery address held in the OrderEditor's entry directly. Each line edit is bound to
 * one QString field of that address through a pointer to member, and trackText writes typing into
 * it. Search, Ok, Slet and leaving the post-code field each run an editor action inside runAction.
 * Refresh then copies the address back into the edits, so the editor's changes show.
 */
#include "orders/DeliveryAddressDialog.h"

#include "masterdata/Customers.h"
#include "masterdata/LabelledField.h"
#include "orders/OrderEditor.h"
#include "shell/Database.h"
#include "shell/LabelledField.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vardolin {

DeliveryAddressDialog::DeliveryAddressDialog(OrderEditor& editor, Prompter& prompter, QWidget* parent)
    : QDialog(parent)
    , editor_(editor)
    , prompter_(prompter)
{
    setObjectName(QStringLiteral("DeliveryAddressDialog"));
    setWindowTitle(QStringLiteral("Leverings Adresse"));
    auto* form = new QFormLayout;
    auto* number = addEdit(QStringLiteral("Kunde Nr."), &DeliveryAddress::customerNumber, fieldLength::customerNumber);
    auto* search = new QPushButton(QStringLiteral("Søg"), this);
    // With autoDefault off, no button becomes the default, so Enter in a field presses none of
    // them.
    search->setAutoDefault(false);
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(number, 1);
    numberRow->addWidget(search);
    form->addRow(labelFor(QStringLiteral("Kunde Nr."), number), numberRow);
    struct Field {
        QString label;
        QString DeliveryAddress::*field;
        int maxLength;
    };
    // Fax and Mobil reuse the phone length.
    const Field fields[] = {
        {QStringLiteral("Navn"), &DeliveryAddress::name, fieldLength::name},
        {QStringLiteral("c/o"), &DeliveryAddress::co, fieldLength::co},
        {QStringLiteral("Adresse"), &DeliveryAddress::address, fieldLength::address},
        {QStringLiteral("Post Nr."), &DeliveryAddress::postCode, fieldLength::postCode},
        {QStringLiteral("By"), &DeliveryAddress::town, fieldLength::town},
        {QStringLiteral("Telefon"), &DeliveryAddress::phone, fieldLength::phone},
        {QStringLiteral("Fax"), &DeliveryAddress::fax, fieldLength::phone},
        {QStringLiteral("Mobil"), &DeliveryAddress::mobile, fieldLength::phone},
    };
    for (const auto& [label, field, maxLength] : fields) {
        QLineEdit* edit = addEdit(label, field, maxLength);
        form->addRow(labelFor(label, edit), edit);
        // The post-code edit is kept for eventFilter.
        if (field == &DeliveryAddress::postCode)
            postCode_ = edit;
    }
    // Kept with the address, not shown.
    QLineEdit* email = addEdit(QStringLiteral("E-mail"), &DeliveryAddress::email, fieldLength::email);
    email->hide();
    // This relies on the loop above having set postCode_.
    postCode_->installEventFilter(this);

    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    auto* remove = new QPushButton(QStringLiteral("Slet"), this);
    ok->setAutoDefault(false);
    remove->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(remove);
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // Search and Slet keep the dialog open and reload the fields from the editor.
    connect(search, &QPushButton::clicked, this, [this] {
        runAction(prompter_, [this] { editor_.deliveryAddressSearch(); });
        refresh();
    });
    connect(ok, &QPushButton::clicked, this, [this] {
        runAction(prompter_, [this] { editor_.deliveryAddressOk(); });
        // accept follows runAction unconditionally.
        accept();
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        runAction(prompter_, [this] { editor_.deliveryAddressDelete(); });
        refresh();
    });
}

QLineEdit* DeliveryAddressDialog::addEdit(const QString& label, QString DeliveryAddress::*field, int maxLength)
{
    auto* edit = new QLineEdit(this);
    nameField(edit, label);
    limitLength(edit, maxLength);
    // The pointer points into the editor's entry, so the edit stays bound to that entry object for
    // the dialog's life.
    QString* value = &(editor_.entry().deliveryAddress.*field);
    edits_.append({edit, value});
    // trackText gets the address of refreshing_, which refresh sets while it writes the edits.
    trackText(edit, value, &refreshing_);
    return edit;
}

void DeliveryAddressDialog::refresh()
{
    refreshing_ = true;
    const DeliveryAddress& address = editor_.entry().deliveryAddress;
    // An empty caption falls back to the fixed title.
    setWindowTitle(address.caption.isEmpty() ? QStringLiteral("Leverings Adresse") : address.caption);
    for (const auto& [edit, value] : edits_)
        setTextIfChanged(edit, *value);
    refreshing_ = false;
}

void DeliveryAddressDialog::showEvent(QShowEvent* event)
{
    // Refreshing on every show makes a reopened dialog show the order's current address.
    refresh();
    QDialog::showEvent(event);
}

bool DeliveryAddressDialog::eventFilter(QObject* watched, QEvent* event)
{
    // When isFieldExit reports the post-code field being left, the editor handles the post code
    // and the edits reload. The event is still passed on.
    if (watched == postCode_ && isFieldExit(event)) {
        runAction(prompter_, [this] { editor_.deliveryPostCodeLeft(); });
        refresh();
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace vardolin
