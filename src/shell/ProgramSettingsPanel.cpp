/*
 * Builds the program settings panel and the "Ordre Menu Setup" dialog on top of the settings'
 * read, check and save functions. load fills the fields and keeps the values as shown in shown_,
 * and values reads the fields back over a copy of shown_. save checks the edits, writes the
 * difference between the two copies and loads again, so each save compares against what is stored
 * at that moment. Callbacks report a department switch as it is clicked, and the chosen department
 * once a save has gone through. The dialog reads its values each time it is shown and writes them
 * with its own button.
 */
#include "shell/ProgramSettingsPanel.h"

#include "shell/AppState.h"
#include "shell/Database.h"
#include "shell/LabelledField.h"
#include "shell/LocalSettings.h"
#include "shell/Numbers.h"
#include "shell/Prompter.h"
#include "shell/StartUp.h"
#include "shell/Texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace vardolin {

namespace {

const QString settingsCaption = QStringLiteral("Programindstillinger");
// The id of the save button's caption in the language texts; without texts the button reads "Gem".
constexpr int saveText = 104;

// A text field: what is typed stays whole; the save refuses more than its
// column holds (programSettingsProblem), never the keyboard.
QLineEdit* addEdit(QWidget* parent, QFormLayout* form, const QString& label, bool readOnly = false)
{
    // No validator or maximum length is set, so a pasted text is never cut; read-only fields get
    // the look that showReadOnly gives.
    auto* edit = new QLineEdit(parent);
    if (readOnly)
        showReadOnly(edit);
    edit->setMinimumWidth(200);
    form->addRow(labelFor(label, edit), edit);
    return edit;
}

// A whole number as typed: read, and refused in Danish, at "Gem".
QLineEdit* addNumber(QWidget* parent, QFormLayout* form, const QString& label)
{
    auto* edit = new QLineEdit(parent);
    edit->setMaximumWidth(90);
    form->addRow(labelFor(label, edit), edit);
    return edit;
}

// The field's number, or the message that refuses its text; a blank field
// is nothing when `blankAllowed`.
struct NumberField {
    QLineEdit* edit;
    QString label;
    int maximum;
    // True for a field whose blank text means no value rather than an error.
    bool blankAllowed = false;
};

std::optional<QString> numberFieldProblem(const NumberField& field)
{
    const QString text = field.edit->text();
    // A blank text is accepted before any range check, and only for fields that allow it.
    if (field.blankAllowed && text.trimmed().isEmpty())
        return std::nullopt;
    return wholeNumberFieldProblem(field.label, text, 0, field.maximum);
}

QCheckBox* addCheck(QWidget* parent, QFormLayout* form, const QString& caption)
{
    auto* box = new QCheckBox(caption, parent);
    // Trimmed, because several captions carry trailing blanks for spacing.
    box->setAccessibleName(caption.trimmed());
    form->addRow(box);
    return box;
}

} // namespace

ProgramSettingsPanel::ProgramSettingsPanel(Database& db, AppState& state, Prompter& prompter,
                                           const LanguageTexts* texts, QWidget* parent)
    : QWidget(parent), db_(db), state_(state), prompter_(prompter)
{
    setObjectName(QStringLiteral("ProgramSettingsPanel"));
    auto* left = new QFormLayout;
    auto* middle = new QFormLayout;
    auto* right = new QFormLayout;

    companyName_ = addEdit(this, left, QStringLiteral("Firmanavn"));
    email_ = addEdit(this, left, QStringLiteral("E-mail adr."));
    invoiceNumber_ = addEdit(this, left, QStringLiteral("Faktura nr."), true);
    creditNoteNumber_ = addEdit(this, left, QStringLiteral("Kreditnota nr."), true);
    orderNumber_ = addEdit(this, left, QStringLiteral("Ordrenr."), true);
    voucherNumber_ = addEdit(this, left, QStringLiteral("Bilagsnr."));
    returnDays_ = addNumber(this, left, QStringLiteral("Dage efter returdato"));
    invoiceMonths_ = addNumber(this, left, QStringLiteral("Måneder i fakturaliste"));

    autoWash_ = addCheck(this, middle, QStringLiteral("Auto Opvask  "));
    washItem_ = addEdit(this, middle, QStringLiteral("Opvask varenr: "));
    fullScreen_ = addCheck(this, middle, QStringLiteral("Fuldskærm"));
    height_ = addEdit(this, middle, QStringLiteral("Højde"));
    width_ = addEdit(this, middle, QStringLiteral("Bredde"));
    usePlacement_ = addCheck(this, middle, QStringLiteral("Brug placering til sortering af varelister"));
    useDepartments_ = addCheck(this, middle, QStringLiteral("Brug Afdelinger"));
    department_ = new QComboBox(this);
    department_->setEditable(false);
    auto* departmentLabel = labelFor(QStringLiteral("Defult Afdeling"), department_);
    departmentLabel_ = departmentLabel;
    middle->addRow(departmentLabel, department_);
    pricesExVat_ = addCheck(this, middle, QStringLiteral("Priser er EXCL. Moms"));
    printLocation_ = addCheck(this, middle, QStringLiteral("Udskriv Lokation på pakkeseddel    "));

    customDelivery_ = addEdit(this, right, QStringLiteral("Custom Levering"));
    gpsAddress_ = addEdit(this, right, QStringLiteral("GPS hjemme adresse"));
    gpsKm_ = addEdit(this, right, QStringLiteral("KM"));
    pickUpText_ = new QPlainTextEdit(this);
    pickUpText_->setMaximumHeight(110);
    right->addRow(labelFor(QStringLiteral("Afhenter tekst "), pickUpText_), pickUpText_);

    save_ = new QPushButton(texts ? texts->textById(saveText) : QStringLiteral("Gem"), this);
    save_->setAccessibleName(save_->text());

    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addSpacing(18);
    columns->addLayout(middle);
    columns->addSpacing(18);
    // Only the right column, with its wide address and text fields, takes the extra width.
    columns->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(save_);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(columns);
    layout->addLayout(buttons);

    // The box stays hidden until load or setDepartments knows whether departments are in use.
    showDepartmentBox(false);
    connect(save_, &QPushButton::clicked, this, &ProgramSettingsPanel::save);
    // clicked fires only on the user's click, not on setChecked, so loading the fields never calls
    // switched_.
    connect(useDepartments_, &QCheckBox::clicked, this, [this](bool checked) {
        showDepartmentBox(checked);
        if (switched_)
            switched_(checked);
    });
}

void ProgramSettingsPanel::showDepartmentBox(bool shown)
{
    department_->setVisible(shown);
    departmentLabel_->setVisible(shown);
}

void ProgramSettingsPanel::setDepartments(const DepartmentChoice& choice)
{
    department_->clear();
    department_->addItems(choice.departments);
    // indexOf gives -1 when the workstation's department is not in the list, which leaves no
    // department chosen.
    department_->setCurrentIndex(choice.departments.indexOf(choice.workstationDepartment));
    useDepartments_->setChecked(choice.inUse);
    showDepartmentBox(choice.inUse);
}

void ProgramSettingsPanel::load()
{
    ProgramSettingsValues v;
    QStringList departments;
    // When the read fails, runAction returns false and the fields keep what they showed before;
    // shown_ keeps its old values too.
    if (!runAction(prompter_, [&] {
            v = readProgramSettings(db_, state_.workstationId);
            QSqlQuery query = db_.exec(QStringLiteral("SELECT afdeling FROM afdelinger ORDER BY ID"));
            while (query.next())
                departments << query.value(0).toString();
        }))
        return;
    // Without a size of its own in msetup the workstation shows the window
    // size of its settings file, which the start-up used.
    if (v.height.trimmed().isEmpty() || v.width.trimmed().isEmpty()) {
        const WindowPlacement window = loadLocalSettings(settingsFilePath(state_.programFolderPath)).window;
        if (v.height.trimmed().isEmpty())
            v.height = QString::number(window.height);
        if (v.width.trimmed().isEmpty())
            v.width = QString::number(window.width);
    }
    // Taken after the fill-in, so a size taken from the settings file counts as the shown size.
    shown_ = v;
    companyName_->setText(v.companyName);
    email_->setText(v.email);
    invoiceNumber_->setText(v.invoiceNumber);
    creditNoteNumber_->setText(v.creditNoteNumber);
    orderNumber_->setText(v.orderNumber);
    voucherNumber_->setText(v.voucherNumber);
    returnDays_->setText(QString::number(v.returnDays));
    // A blank month count stays blank.
    invoiceMonths_->setText(v.invoiceMonths ? QString::number(*v.invoiceMonths) : QString());
    autoWash_->setChecked(v.autoWash);
    // The item number is shown only when auto wash is on; otherwise the field stays as it was.
    if (v.autoWash)
        washItem_->setText(v.washItem);
    height_->setText(v.height);
    width_->setText(v.width);
    usePlacement_->setChecked(v.usePlacement);
    useDepartments_->setChecked(v.useDepartments);
    // This workstation's department, from the settings file.
    department_->clear();
    department_->addItems(departments);
    // Gives -1, no choice, when the list lacks the workstation's department.
    department_->setCurrentIndex(departments.indexOf(state_.workstationDepartment));
    showDepartmentBox(v.useDepartments);
    pricesExVat_->setChecked(v.pricesExVat);
    printLocation_->setChecked(v.printLocation);
    customDelivery_->setText(v.customDelivery);
    gpsAddress_->setText(v.gpsAddress);
    gpsKm_->setText(v.gpsKm);
    pickUpText_->setPlainText(v.pickUpText);
}

ProgramSettingsValues ProgramSettingsPanel::values() const
{
    // Starts from shown_, so the shown-only number series keep their shown value.
    ProgramSettingsValues v = shown_;
    v.companyName = companyName_->text();
    v.email = email_->text();
    v.voucherNumber = voucherNumber_->text();
    // Unreadable text falls back to the shown value; save checks the raw text before it calls
    // values.
    v.returnDays = parseWholeNumber(returnDays_->text(), 0, settingsLength::maxReturnDays).value_or(shown_.returnDays);
    v.invoiceMonths = invoiceMonths_->text().trimmed().isEmpty()
                          ? std::nullopt
                          : parseWholeNumber(invoiceMonths_->text(), 0, settingsLength::maxInvoiceMonths);
    // A blank or unreadable month count keeps the shown value: if 12 was shown and the field is
    // left blank, 12 stays, so no fakmonth is written.
    if (!v.invoiceMonths)
        v.invoiceMonths = shown_.invoiceMonths;
    v.autoWash = autoWash_->isChecked();
    v.washItem = washItem_->text();
    v.fullScreen = fullScreen_->isChecked();
    v.height = height_->text();
    v.width = width_->text();
    v.usePlacement = usePlacement_->isChecked();
    v.useDepartments = useDepartments_->isChecked();
    v.pricesExVat = pricesExVat_->isChecked();
    v.printLocation = printLocation_->isChecked();
    v.customDelivery = customDelivery_->text();
    v.gpsAddress = gpsAddress_->text();
    v.gpsKm = gpsKm_->text();
    v.pickUpText = pickUpText_->toPlainText();
    return v;
}

void ProgramSettingsPanel::save()
{
    // The raw texts are checked first, because values falls back to the shown number and would
    // hide what was typed.
    for (const NumberField& field :
         {NumberField{returnDays_, QStringLiteral("Dage efter returdato"), settingsLength::maxReturnDays},
          NumberField{invoiceMonths_, QStringLiteral("Måneder i fakturaliste"), settingsLength::maxInvoiceMonths,
                      true}}) {
        if (const std::optional<QString> problem = numberFieldProblem(field)) {
            prompter_.information(settingsCaption, *problem);
            // Focus moves to the refused field so it can be corrected at once.
            field.edit->setFocus();
            return;
        }
    }
    const ProgramSettingsValues edited = values();
    if (const std::optional<QString> problem = programSettingsProblem(shown_, edited)) {
        prompter_.information(settingsCaption, *problem);
        return;
    }
    // A failed save leaves the panel as it is, with the edits still in the fields.
    if (!runAction(prompter_, [&] { saveProgramSettings(db_, state_.workstationId, shown_, edited); }))
        return;
    // With departments turned off, the box is hidden and the workstation's department stays as it
    // was.
    if (edited.useDepartments) {
        // Written to the settings file when the window closes.
        state_.workstationDepartment = department_->currentText();
    } else {
        showDepartmentBox(false);
    }
    // Reported only after the save went through; the index is -1 when no department is chosen.
    if (saved_)
        saved_(edited.useDepartments, department_->currentIndex(), department_->currentText());
    // Reloads so that shown_ holds what is stored now and the next save compares against it.
    load();
}

// ---------------------------------------------------------------------------
// "Ordre Menu Setup"

OrderMenuSetupDialog::OrderMenuSetupDialog(Database& db, Prompter& prompter, const QStringList& paymentTerms,
                                           QWidget* parent)
    : QDialog(parent), db_(db), prompter_(prompter)
{
    setWindowTitle(QStringLiteral("Ordre Menu Setup"));
    setObjectName(QStringLiteral("OrderMenuSetupDialog"));
    auto* form = new QFormLayout;
    paymentTerm_ = new QComboBox(this);
    form->addRow(labelFor(QStringLiteral("Standart betaling i ny ordre "), paymentTerm_), paymentTerm_);
    returnDays_ = addNumber(this, form, QStringLiteral("Dage efter returdato"));
    orderNumber_ = addEdit(this, form, QStringLiteral("Ordrenr."), true);
    auto* save = new QPushButton(QStringLiteral("Gem"), this);
    // Not auto-default, so pressing Enter in a field does not press the button.
    save->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(save, 0, Qt::AlignLeft);
    setPaymentTerms(paymentTerms);
    connect(save, &QPushButton::clicked, this, &OrderMenuSetupDialog::save);
}

void OrderMenuSetupDialog::setPaymentTerms(const QStringList& terms)
{
    const int chosen = paymentTerm_->currentIndex();
    paymentTerm_->clear();
    paymentTerm_->addItems(terms);
    // The earlier choice is kept while the new list still has that index: a choice of index 3 with
    // only two terms gives -1, no choice.
    paymentTerm_->setCurrentIndex(chosen < terms.size() ? chosen : -1);
}

void OrderMenuSetupDialog::load()
{
    OrderMenuSetup setup;
    if (!runAction(prompter_, [&] { setup = readOrderMenuSetup(db_); }))
        return;
    // A stored term beyond the entries of the list shows as no choice.
    paymentTerm_->setCurrentIndex(setup.paymentTerm && *setup.paymentTerm < paymentTerm_->count()
                                      ? *setup.paymentTerm
                                      : -1);
    returnDays_->setText(QString::number(setup.returnDays));
    orderNumber_->setText(setup.orderNumber);
}

void OrderMenuSetupDialog::save()
{
    const NumberField days{returnDays_, QStringLiteral("Dage efter returdato"), settingsLength::maxReturnDays};
    if (const std::optional<QString> problem = numberFieldProblem(days)) {
        prompter_.information(windowTitle(), *problem);
        returnDays_->setFocus();
        return;
    }
    // The check above accepted this text with the same range, so the parse has a value.
    const int returnDays = *parseWholeNumber(returnDays_->text(), 0, settingsLength::maxReturnDays);
    // -1 means no choice, and saveOrderMenuSetup then leaves bt unwritten.
    const int term = paymentTerm_->currentIndex();
    // runAction reports any failure; the dialog stays open either way.
    runAction(prompter_, [&] {
        saveOrderMenuSetup(db_, term >= 0 ? std::optional<int>(term) : std::nullopt, returnDays);
    });
}

void OrderMenuSetupDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Read on every showing, so each opening shows the values as stored at that moment.
    load();
}

} // namespace vardolin
