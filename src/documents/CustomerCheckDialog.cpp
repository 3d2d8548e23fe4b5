/*
 * Edits the customer data held by a CustomerCheck in a modal dialog. Each line edit is tied to one
 * QString in the check's fields: typing writes straight into that string, and refresh copies the
 * strings back into the widgets with refreshing_ set, so those copies are not written back again.
 * The contact button, the save button and leaving the post code field each run one call on the
 * check through runAction with the prompter, then refresh. runFor prepares the check for an order
 * and only then refreshes and shows the dialog.
 */
#include "documents/CustomerCheckDialog.h"

#include "documents/CustomerCheck.h"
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

CustomerCheckDialog::CustomerCheckDialog(CustomerCheck& check, Prompter& prompter, const LanguageTexts& texts,
                                         QWidget* parent)
    : QDialog(parent)
    , check_(check)
    , prompter_(prompter)
{
    setObjectName(QStringLiteral("CustomerCheckDialog"));
    setWindowTitle(CustomerCheck::caption());
    CustomerCheckFields& fields = check_.fields();
    namespace length = customerCheckLength;

    auto* grid = new QGridLayout;
    // Columns 1 and 4 hold the fields of the left and right halves. Column 2 stays empty as a gap
    // between the pair of columns 0–1 and the pair of columns 3–4.
    grid->setColumnMinimumWidth(1, 220);
    grid->setColumnMinimumWidth(4, 220);
    grid->setColumnMinimumWidth(2, 16);
    // Puts the label in the given column and its field in the next one, so each pair takes two
    // columns.
    auto put = [&](int row, int column, const QString& label, QWidget* field) {
        grid->addWidget(labelFor(label, field), row, column);
        grid->addWidget(field, row, column + 1);
    };
    auto edit = [&](int row, int column, const QString& label, QString* value, int maxLength) {
        QLineEdit* line = addEdit(label, value, maxLength);
        put(row, column, label, line);
        return line;
    };

    // The customer on the left, the ways to reach it on the right.
    edit(0, 0, numberedText(&texts, 9, QStringLiteral("Kunde Nr.")), &fields.customerNumber, length::customerNumber);
    edit(1, 0, numberedText(&texts, 2, QStringLiteral("Navn")), &fields.name, length::name);
    edit(2, 0, numberedText(&texts, 26, QStringLiteral("c/o")), &fields.co, length::name);
    edit(3, 0, numberedText(&texts, 5, QStringLiteral("Adresse")), &fields.address, length::name);
    // Kept and filtered so that eventFilter can tell when focus leaves the post code.
    postCode_ = edit(4, 0, numberedText(&texts, 7, QStringLiteral("Post Nr.")), &fields.postCode, length::postCode);
    postCode_->installEventFilter(this);
    edit(5, 0, numberedText(&texts, 8, QStringLiteral("By")), &fields.town, length::town);
    edit(6, 0, QStringLiteral("EAN"), &fields.ean, length::ean);
    edit(7, 0, QStringLiteral("Rek. Nr."), &fields.requisition, length::requisition);

    edit(0, 3, numberedText(&texts, 45, QStringLiteral("Telefon")), &fields.phone, length::phone);
    edit(1, 3, numberedText(&texts, 22, QStringLiteral("Fax")), &fields.fax, length::phone);
    edit(2, 3, numberedText(&texts, 46, QStringLiteral("Mobil")), &fields.mobile, length::phone);
    edit(3, 3, numberedText(&texts, 20, QStringLiteral("E-mail")), &fields.email, length::email);
    edit(4, 3, QStringLiteral("Fak. E-mail"), &fields.invoiceEmail, length::email);

    contact_ = new QComboBox(this);
    contact_->setEditable(true);
    // Typed text is not added to the list. It stays as the edit text, which readContact copies
    // into the fields.
    contact_->setInsertPolicy(QComboBox::NoInsert);
    limitLength(contact_->lineEdit(), length::contact);
    contactButton_ = new QToolButton(this);
    contactButton_->setText(QStringLiteral("…"));
    contactButton_->setToolTip(QStringLiteral("Kontaktperson"));
    contactButton_->setAccessibleName(QStringLiteral("Kontaktperson"));
    auto* contactRow = new QHBoxLayout;
    contactRow->addWidget(contact_, 1);
    contactRow->addWidget(contactButton_);
    grid->addWidget(labelFor(numberedText(&texts, 11, QStringLiteral("Att.")), contact_), 5, 3);
    grid->addLayout(contactRow, 5, 4);

    save_ = new QPushButton(QStringLiteral("JA - Gem"), this);
    cancel_ = new QPushButton(numberedText(&texts, 91, QStringLiteral("Afbryd")), this);
    save_->setDefault(true);
    cancel_->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save_);
    buttons->addWidget(cancel_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(contact_, &QComboBox::currentTextChanged, this, [this] { readContact(); });
    connect(contactButton_, &QToolButton::clicked, this, [this] {
        // Refreshes afterwards so the widgets show whatever the fields hold once editContact has
        // run.
        runAction(prompter_, [this] { check_.editContact(); });
        refresh();
    });
    connect(save_, &QPushButton::clicked, this, [this] {
        // close becomes true only if the lambda ran and save returned true; otherwise the dialog
        // stays open.
        bool close = false;
        runAction(prompter_, [&] { close = check_.save(); });
        if (close)
            accept();
    });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

QLineEdit* CustomerCheckDialog::addEdit(const QString& label, QString* value, int maxLength)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(label);
    limitLength(edit, maxLength);
    edits_.append({edit, value});
    // The captured pointer points into the check's fields, which must stay alive as long as this
    // edit. During refresh the write is skipped, so setText does not echo back into the fields.
    connect(edit, &QLineEdit::textChanged, this, [this, value](const QString& text) {
        if (!refreshing_)
            *value = text;
    });
    return edit;
}

void CustomerCheckDialog::readContact()
{
    if (!refreshing_)
        check_.fields().contact = contact_->currentText();
}

bool CustomerCheckDialog::runFor(qint64 orderId)
{
    bool wanted = false;
    // No dialog is shown when the action fails or prepare finds nothing to check; the caller then
    // gets false.
    if (!runAction(prompter_, [&] { wanted = check_.prepare(orderId); }) || !wanted)
        return false;
    refresh();
    exec();
    return true;
}

void CustomerCheckDialog::refresh()
{
    refreshing_ = true;
    // Text is set only where it differs, so edits that already show their value are left
    // untouched.
    for (const auto& [edit, value] : edits_) {
        if (edit->text() != *value)
            edit->setText(*value);
    }
    const CustomerCheckFields& fields = check_.fields();
    {
        // Signals are blocked while the list is rebuilt. Index -1 then lets the edit text be the
        // stored contact even when that is not one of the names.
        const QSignalBlocker block(contact_);
        contact_->clear();
        contact_->addItems(fields.contactNames);
        contact_->setCurrentIndex(-1);
        contact_->setEditText(fields.contact);
    }
    refreshing_ = false;
}

bool CustomerCheckDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == postCode_ && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Losing focus to another window or to a popup does not count as leaving the field, so
        // postCodeLeft runs only for other focus changes such as Tab or a click.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            runAction(prompter_, [this] { check_.postCodeLeft(); });
            refresh();
        }
    }
    // The event is always passed on; the filter only watches it.
    return QDialog::eventFilter(watched, event);
}

} // namespace vardolin
