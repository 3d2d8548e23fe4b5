/*
 * Builds the print dialog's widgets once in the constructor and refills them on each prepare();
 * run() follows that with a modal exec() and reads the controls back through result(). Ticking any
 * box except the packing slip relists the template box from that document's folder. A device
 * button goes through choose(), which either shows its refusals and stays open or records the
 * button and accepts. done() resets the button to Cancel unless the dialog was accepted, and once
 * prepare() has run it writes back any second printers that differ from those read.
 */
#include "documents/PrintDialog.h"

#include "documents/CopiesField.h"
#include "documents/ReportOutput.h"

#include "shell/LabelledField.h"
#include "shell/AppState.h"
#include "shell/Database.h"
#include "shell/Numbers.h"
#include "shell/Prompter.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>

namespace vardolin {

namespace {

// Serves as the window title and as the caption of every message the dialog shows.
const QString caption = QStringLiteral("Udskriv");
// mainordre.printsti, where a print action keeps the order's template name.
constexpr int templateNameLength = 200;

// The label is parented to the field's parent, so the field must already have one; the buddy lets
// the label's shortcut focus the field, and the accessible name defaults to the label text.
QLabel* dialogLabel(const QString& text, QWidget* field, const QString& accessibleName = {})
{
    auto* label = new QLabel(text, field->parentWidget());
    label->setBuddy(field);
    field->setAccessibleName(accessibleName.isEmpty() ? text : accessibleName);
    return label;
}

} // namespace

PrintDialog::PrintDialog(Database& db, const AppState& state, Prompter& prompter, QWidget* parent)
    : QDialog(parent)
    , db_(db)
    , state_(state)
    , prompter_(prompter)
    , today_([] { return QDate::currentDate(); })
    , printerNames_([this] { return printerNames(PrintSystemWait{5000, 700, parentWidget()}); })
{
    setObjectName(QStringLiteral("PrintDialog"));
    setWindowTitle(caption);

    customer_ = new QPlainTextEdit(this);
    showReadOnly(customer_);
    customer_->setAccessibleName(QStringLiteral("Kunde"));
    // Leaves room for four lines of the customer's name and address, plus 12 pixels.
    customer_->setFixedHeight(customer_->fontMetrics().lineSpacing() * 4 + 12);
    customer_->setFocusPolicy(Qt::NoFocus);

    // The confirmation, the delivery note and the packing slip on the left.
    auto* left = new QGridLayout;
    // One row counter serves both columns: putBox advances it by reference, and it is set back to
    // 0 before the right column is built.
    int row = 0;
    // The check spans both columns of its row; a box with a count adds a second row, with the
    // label right-aligned in column 0 and the field in column 1.
    auto putBox = [&row](QGridLayout* grid, const Box& box) {
        grid->addWidget(box.check, row++, 0, 1, 2);
        if (box.copies) {
            // Putting the caption in the accessible name tells apart the several fields that are
            // all labelled Antal ark.
            grid->addWidget(dialogLabel(QStringLiteral("Antal ark"), box.copies,
                                     QStringLiteral("Antal ark ") + box.check->text()),
                            row, 0, Qt::AlignRight);
            grid->addWidget(box.copies, row++, 1, Qt::AlignLeft);
        }
    };
    confirmation_ = addBox(QStringLiteral("Ordrebekræftelse"), PrintDocument::Confirmation, true);
    putBox(left, confirmation_);
    deliveryNote_ = addBox(QStringLiteral("Følgeseddel"), PrintDocument::DeliveryNote, true);
    putBox(left, deliveryNote_);
    // The second printers of the delivery note and the packing slip are kept
    // in the settings row, but no print uses them: they are not shown.
    deliveryNotePrinter_ = new QComboBox(this);
    deliveryNotePrinter_->setMinimumContentsLength(18);
    QLabel* deliveryNotePrinterLabel = dialogLabel(QStringLiteral("Udskriv OGSÅ følgeseddel på"), deliveryNotePrinter_);
    left->addWidget(deliveryNotePrinterLabel, row++, 0, 1, 2);
    left->addWidget(deliveryNotePrinter_, row++, 0, 1, 2);
    // The packing slip gets no count field, so its Box keeps copies null, which setBox, boxValue
    // and choose all test for.
    packingSlip_ = addBox(QStringLiteral("Pakkeseddel"), PrintDocument::PackingSlip, false);
    putBox(left, packingSlip_);
    packingSlipPrinter_ = new QComboBox(this);
    packingSlipPrinter_->setMinimumContentsLength(18);
    QLabel* packingSlipPrinterLabel = dialogLabel(QStringLiteral("Udskriv OGSÅ Pakkeseddel på"), packingSlipPrinter_);
    left->addWidget(packingSlipPrinterLabel, row++, 0, 1, 2);
    left->addWidget(packingSlipPrinter_, row++, 0, 1, 2);
    // While hidden, the two boxes keep the stored printer that fillPrinters selects, so done()
    // finds nothing changed unless code sets them.
    for (QWidget* hidden : {static_cast<QWidget*>(deliveryNotePrinterLabel), static_cast<QWidget*>(deliveryNotePrinter_),
                            static_cast<QWidget*>(packingSlipPrinterLabel), static_cast<QWidget*>(packingSlipPrinter_)})
        hidden->hide();
    left->setRowStretch(row, 1);

    // The invoice with its date and the credit note on the right.
    auto* right = new QGridLayout;
    row = 0;
    invoice_ = addBox(QStringLiteral("Faktura"), PrintDocument::Invoice, true);
    putBox(right, invoice_);
    date_ = new QLineEdit(this);
    limitLength(date_, 10);
    date_->setPlaceholderText(QStringLiteral("dd-mm-åååå"));
    date_->setFixedWidth(date_->fontMetrics().horizontalAdvance(QStringLiteral("00-00-00000")) + 16);
    calendarButton_ = new QToolButton(this);
    calendarButton_->setText(QStringLiteral("▾"));
    calendarButton_->setAccessibleName(QStringLiteral("Kalender"));
    calendarButton_->setToolTip(QStringLiteral("Kalender"));
    todayButton_ = new QToolButton(this);
    todayButton_->setText(QStringLiteral("I dag"));
    auto* dateRow = new QHBoxLayout;
    dateRow->setSpacing(2);
    dateRow->addWidget(date_);
    dateRow->addWidget(calendarButton_);
    dateRow->addWidget(todayButton_);
    dateRow->addStretch();
    right->addWidget(dialogLabel(QStringLiteral("Faktura Dato"), date_), row, 0, Qt::AlignRight);
    right->addLayout(dateRow, row++, 1);
    creditNote_ = addBox(QStringLiteral("Kreditnota"), PrintDocument::CreditNote, true);
    putBox(right, creditNote_);
    right->setRowStretch(row, 1);

    calendar_ = new QCalendarWidget(this);
    calendar_->setLocale(QLocale(QLocale::Danish, QLocale::Denmark));
    calendar_->setFirstDayOfWeek(Qt::Monday);
    calendar_->setGridVisible(true);
    // The calendar sits in a menu through a QWidgetAction, so it pops up under the date field and
    // closes the way a menu does.
    calendarMenu_ = new QMenu(this);
    auto* calendarAction = new QWidgetAction(calendarMenu_);
    calendarAction->setDefaultWidget(calendar_);
    calendarMenu_->addAction(calendarAction);

    template_ = new QComboBox(this);
    // The box is editable with NoInsert, so a typed name stays as the box's text but is never
    // added to the list.
    template_->setEditable(true);
    template_->setInsertPolicy(QComboBox::NoInsert);
    limitLength(template_->lineEdit(), templateNameLength);
    template_->setMinimumContentsLength(24);
    auto* templateRow = new QHBoxLayout;
    templateRow->addWidget(dialogLabel(QStringLiteral("Udskrift"), template_));
    templateRow->addWidget(template_, 1);

    print_ = new QPushButton(QStringLiteral("Print"), this);
    screen_ = new QPushButton(QStringLiteral("Skærm"), this);
    mail_ = new QPushButton(QStringLiteral("E-Mail"), this);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {print_, screen_, mail_}) {
        // Enter in a field chooses no device.
        button->setAutoDefault(false);
        button->setMinimumWidth(100);
        buttons->addWidget(button);
    }

    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addSpacing(24);
    columns->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(customer_);
    layout->addLayout(columns);
    layout->addLayout(templateRow);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    // SetFixedSize fixes the dialog at its layout's size hint, so the window cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(print_, &QPushButton::clicked, this, [this] { choose(PrintButton::Print); });
    connect(screen_, &QPushButton::clicked, this, [this] { choose(PrintButton::Screen); });
    connect(mail_, &QPushButton::clicked, this, [this] { choose(PrintButton::Mail); });
    connect(todayButton_, &QToolButton::clicked, this, [this] { date_->setText(formatDate(today_())); });
    connect(calendarButton_, &QToolButton::clicked, this, &PrintDialog::openCalendar);
    // A clicked day closes the menu and then writes the date, so one click both picks a day and
    // dismisses the calendar.
    connect(calendar_, &QCalendarWidget::clicked, this, [this](const QDate& date) {
        calendarMenu_->close();
        date_->setText(formatDate(date));
    });
}

// The packing slip has no template folder, so ticking it leaves the template list as it is.
PrintDialog::Box PrintDialog::addBox(const QString& boxCaption, PrintDocument document, bool withCopies)
{
    Box box;
    box.check = new QCheckBox(boxCaption, this);
    if (withCopies) {
        box.copies = newCopiesField(this);
    }
    if (document != PrintDocument::PackingSlip) {
        // The list shows the templates of the document ticked last.
        connect(box.check, &QCheckBox::toggled, this, [this, document](bool ticked) {
            if (ticked)
                listTemplates(document);
        });
    }
    return box;
}

// setChecked emits toggled when the state changes, so filling a box that becomes ticked relists
// the templates of its document.
void PrintDialog::setBox(const Box& box, const DocumentBox& value)
{
    box.check->setEnabled(value.enabled);
    box.check->setChecked(value.ticked);
    if (box.copies) {
        box.copies->setEnabled(value.enabled);
        setCopies(box.copies, value.copies);
    }
}

DocumentBox PrintDialog::boxValue(const Box& box) const
{
    DocumentBox value;
    value.enabled = box.check->isEnabled();
    value.ticked = box.check->isChecked();
    // Both the packing slip, which has no field, and an unreadable count give 0.
    value.copies = box.copies ? copiesIn(box.copies).value_or(0) : 0;
    return value;
}

void PrintDialog::listTemplates(PrintDocument document)
{
    // The current text is taken before clearing, so a typed name survives the relisting even when
    // the new folder lacks that file.
    const QString name = template_->currentText();
    const QStringList templates = templateFiles(state_.programFolderPath, document);
    // Blocking signals keeps clear() and addItems() from reporting the passing changes of the
    // current text.
    const QSignalBlocker block(template_);
    template_->clear();
    template_->addItems(templates);
    template_->setCurrentIndex(-1);
    // No name yet (a first print): the folder's standard template.
    template_->setEditText(name.trimmed().isEmpty() ? standardTemplateIn(templates) : name);
}

void PrintDialog::fillPrinters(QComboBox* box, const QStringList& printers, const QString& stored)
{
    box->clear();
    // The first entry: no second printer.
    box->addItem(QStringLiteral("Ingen"), QString());
    for (const QString& printer : printers)
        box->addItem(printer, printer);
    // A printer stored by another workstation is kept, installed here or not.
    if (!stored.isEmpty() && !printers.contains(stored))
        box->addItem(stored, stored);
    // The stored name is always in the list by this point, and an empty one matches Ingen; if
    // findData still gave -1, max() would turn it into 0, which is Ingen.
    box->setCurrentIndex(std::max(0, box->findData(stored)));
}

void PrintDialog::prepare(const PrintDialogSetup& setup)
{
    button_ = PrintButton::Cancel;
    customer_->setPlainText(setup.customerLines.join(QLatin1Char('\n')));
    setBox(confirmation_, setup.confirmation);
    setBox(deliveryNote_, setup.deliveryNote);
    setBox(invoice_, setup.invoice);
    setBox(creditNote_, setup.creditNote);
    // The boxes are set before the template name, because ticking a box relists the templates and
    // may already put a name in the box.
    setBox(packingSlip_, setup.packingSlip);
    // An empty setup name keeps whatever the box holds, either from the last use or from the
    // relisting just above.
    if (!setup.templateName.isEmpty())
        template_->setEditText(setup.templateName);
    if (template_->currentText().trimmed().isEmpty()) {
        // A first print with no box ticked: the standard template, which
        // every document's folder holds under the same name.
        QStringList templates;
        // The packing slip is left out because it has no folder; standardTemplateIn returns the
        // first match it finds across these combined lists.
        for (PrintDocument document : {PrintDocument::Confirmation, PrintDocument::DeliveryNote, PrintDocument::Invoice,
                                       PrintDocument::CreditNote})
            templates += templateFiles(state_.programFolderPath, document);
        template_->setEditText(standardTemplateIn(templates));
    }
    date_->setText(formatDate(today_()));

    // If the read below does not finish, storedPrinters_ still holds the empty pair assigned here.
    storedPrinters_ = setup.secondPrinters.value_or(SecondPrinters());
    if (!setup.secondPrinters)
        runAction(prompter_, [this] { storedPrinters_ = readSecondPrinters(db_); });
    const QStringList printers = printerNames_();
    fillPrinters(deliveryNotePrinter_, printers, storedPrinters_.deliveryNote);
    fillPrinters(packingSlipPrinter_, printers, storedPrinters_.packingSlip);
    // Only after this point does done() write the second printers; a dialog closed before any
    // prepare() writes nothing.
    prepared_ = true;
}

PrintDialogResult PrintDialog::run(const PrintDialogSetup& setup)
{
    prepare(setup);
    exec();
    return result();
}

// Reads the widgets as they stand, so it can be called without run().
PrintDialogResult PrintDialog::result() const
{
    PrintDialogResult chosen;
    chosen.button = button_;
    chosen.confirmation = boxValue(confirmation_);
    chosen.deliveryNote = boxValue(deliveryNote_);
    chosen.invoice = boxValue(invoice_);
    chosen.creditNote = boxValue(creditNote_);
    chosen.packingSlip = boxValue(packingSlip_);
    // An empty or unreadable field gives an invalid date; choose() lets that through only where
    // printChoiceRefusals asks for no date.
    chosen.invoiceDate = parseDate(date_->text().trimmed()).value_or(QDate());
    chosen.templateName = template_->currentText().trimmed();
    return chosen;
}

void PrintDialog::choose(PrintButton button)
{
    // Counts are checked only for Print; Skærm and E-Mail go straight to the refusals.
    if (button == PrintButton::Print) {
        for (const Box* box : {&confirmation_, &deliveryNote_, &invoice_, &creditNote_}) {
            // A box without a count field, or with its field disabled, is not checked.
            if (!box->copies || !box->copies->isEnabled())
                continue;
            if (const std::optional<QString> problem =
                    copiesProblem(box->copies, QStringLiteral("Antal ark ") + box->check->text())) {
                prompter_.information(caption, *problem);
                box->copies->setFocus();
                // Only the first bad count is reported, and the dialog stays open with focus on
                // that field.
                return;
            }
        }
    }
    const QStringList refusals =
        printChoiceRefusals(button, date_->text(), invoice_.check->isChecked() || creditNote_.check->isChecked(),
                            template_->currentText(), packingSlip_.check->isChecked());
    for (const QString& refusal : refusals)
        prompter_.information(caption, refusal);
    if (!refusals.isEmpty())
        return;
    // This is set before accept() because done() runs inside it and keeps the button only for an
    // accepted result.
    button_ = button;
    accept();
}

void PrintDialog::done(int result)
{
    // Esc, the window's close button and reject() all end up here as Cancel.
    if (result != QDialog::Accepted)
        button_ = PrintButton::Cancel;
    if (prepared_) {
        // However the dialog closes: the second printers, where changed.
        const SecondPrinters chosen{deliveryNotePrinter_->currentData().toString(),
                                    packingSlipPrinter_->currentData().toString()};
        runAction(prompter_, [&] { storeSecondPrinters(db_, storedPrinters_, chosen); });
        // Updating the read pair means a second done() without a new prepare() finds nothing to
        // write.
        storedPrinters_ = chosen;
    }
    QDialog::done(result);
}

void PrintDialog::openCalendar()
{
    if (const std::optional<QDate> date = parseDate(date_->text().trimmed()))
        calendar_->setSelectedDate(*date);
    else
        calendar_->setSelectedDate(today_());
    // Pops up at the date field's lower left corner, converted to screen coordinates.
    calendarMenu_->popup(date_->mapToGlobal(QPoint(0, date_->height())));
}

} // namespace vardolin
