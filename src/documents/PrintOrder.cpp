/*
 * Runs the "Udskriv" action for one order. It picks the order, may run a customer check, shows the
 * print dialog prepared from the order and the `setup` row, and then produces the ticked documents
 * in a fixed order that depends on the button pressed. On the printer and in mail, invoices and
 * credit notes go through numbered paths that may take a number and ask for an employee; the other
 * documents go through plain. Every step returns Step, and End stops the remaining documents and
 * skips the list refresh. SystemDocumentOutput sends a finished document to the preview, to a PDF
 * folder or to a printer.
 */
#include "documents/PrintOrder.h"

#include "documents/DocumentJob.h"
#include "documents/MailDocument.h"
#include "documents/OrderNumbering.h"
#include "documents/PagePreview.h"
#include "documents/ReportOutput.h"
#include "platform/Version.h"
#include "shell/AppState.h"
#include "shell/Database.h"
#include "shell/PrintLinks.h"
#include "shell/Prompter.h"
#include "shell/Texts.h"

#include <algorithm>

namespace vardolin {

namespace {

const QString caption = QStringLiteral("Udskriv");

// The printer's End becomes the action's End; every other printer step becomes Next.
PrintOrderAction::Step toStep(OrderDocumentPrinter::Step step)
{
    return step == OrderDocumentPrinter::Step::End ? PrintOrderAction::Step::End : PrintOrderAction::Step::Next;
}

// PackingSlip and Quote both fall through to the packing slip's box, because the dialog result has
// no box for a quote.
const DocumentBox& boxOf(const PrintDialogResult& choice, PrintDocument document)
{
    switch (document) {
    case PrintDocument::Confirmation: return choice.confirmation;
    case PrintDocument::DeliveryNote: return choice.deliveryNote;
    case PrintDocument::Invoice: return choice.invoice;
    case PrintDocument::CreditNote: return choice.creditNote;
    case PrintDocument::PackingSlip:
    case PrintDocument::Quote: break;
    }
    return choice.packingSlip;
}

} // namespace

// While a PDF folder is set no print queue is checked and the result is empty.
QString SystemDocumentOutput::printerProblem()
{
    return pdfFolder_.isEmpty() ? printQueueProblem(printerName_, wait_) : QString();
}

// A screen preview always counts as produced. With a PDF folder, each file is numbered by a
// counter that is incremented before use and kept across calls, so files do not overwrite each
// other: with `pdfFiles_` at 2, the next file is "3 <documentName>.pdf".
bool SystemDocumentOutput::produce(const ProducedDocument& document, QString* errorText)
{
    if (document.device == OutputDevice::Screen) {
        previewDocument(document.pages, document.title, prompter_, parent_);
        return true;
    }
    if (!pdfFolder_.isEmpty())
        return writePdf(document.pages,
                        pdfFolder_ + QStringLiteral("/%1 %2.pdf").arg(++pdfFiles_).arg(document.documentName),
                        document.documentName, errorText);
    return printDocument(document.pages, printerName_, document.documentName, errorText, wait_);
}

// Cancel yields an empty list, and Mail never includes the packing slip. Unticked documents are
// then removed, so Print with only the invoice and delivery note ticked gives DeliveryNote, then
// Invoice.
QList<PrintDocument> documentOrder(const PrintDialogResult& choice)
{
    QList<PrintDocument> order;
    switch (choice.button) {
    case PrintButton::Screen:
        order = {PrintDocument::Confirmation, PrintDocument::DeliveryNote, PrintDocument::CreditNote,
                 PrintDocument::Invoice, PrintDocument::PackingSlip};
        break;
    case PrintButton::Print:
        order = {PrintDocument::DeliveryNote, PrintDocument::Confirmation, PrintDocument::CreditNote,
                 PrintDocument::Invoice, PrintDocument::PackingSlip};
        break;
    case PrintButton::Mail:
        order = {PrintDocument::DeliveryNote, PrintDocument::CreditNote, PrintDocument::Invoice,
                 PrintDocument::Confirmation};
        break;
    case PrintButton::Cancel: break;
    }
    order.removeIf([&](PrintDocument document) { return !boxOf(choice, document).ticked; });
    return order;
}

// The confirmation box is offered only before an order is invoiced or credited, and the credit
// note box only after. The copies come from setup text through toInt, so NULL or non-numeric text
// gives 0. The customer lines are name, address and "postcode town", with the mobile number added
// only when it is not blank.
PrintDialogSetup printDialogSetupFor(const SavedOrder& order, const DataRow& setup)
{
    PrintDialogSetup result;
    const bool invoicedOrCredit = hasStatus(
        order, {OrderStatus::Invoiced, OrderStatus::CreditNote, OrderStatus::CreditNoteNumbered});
    result.confirmation.enabled = !invoicedOrCredit;
    result.creditNote.enabled = invoicedOrCredit;
    result.confirmation.copies = setup.text(QStringLiteral("ordud")).toInt();
    result.deliveryNote.copies = setup.text(QStringLiteral("folud")).toInt();
    result.invoice.copies = setup.text(QStringLiteral("fakud")).toInt();
    result.creditNote.copies = setup.text(QStringLiteral("kredud")).toInt();
    result.customerLines << order.name << order.address << order.postCode + QLatin1Char(' ') + order.town;
    if (!order.mobile.trimmed().isEmpty())
        result.customerLines << order.mobile;
    result.templateName = order.templatePath;
    result.secondPrinters = SecondPrinters{setup.text(QStringLiteral("folge2")), setup.text(QStringLiteral("pak2"))};
    return result;
}

// The dialog's count wins from 1 upwards; otherwise the template's count is used, with at least 1:
// (3,5) gives 3, (0,2) gives 2 and (0,0) gives 1.
int printedCopies(int dialogCopies, int templateCopies)
{
    return dialogCopies >= 1 ? dialogCopies : std::max(1, templateCopies);
}

// The printer's date is asked through `today_` on each call, so replacing `today_` later also
// changes the date the printer uses.
PrintOrderAction::PrintOrderAction(Database& db, AppState& state, Prompter& prompter, const LanguageTexts& texts,
                                   QString programFolder, Links links)
    : db_(db)
    , state_(state)
    , prompter_(prompter)
    , texts_(texts)
    , programFolder_(std::move(programFolder))
    , links_(links)
    , printer_(std::make_unique<OrderDocumentPrinter>(db, prompter, texts, programFolder_, *links.output, caption))
    , today_([] { return QDate::currentDate(); })
    , version_(fileVersionText())
{
    printer_->setDepartmentPickup(true);
    printer_->setToday([this] { return today_(); });
}

PrintOrderAction::~PrintOrderAction() = default;

// The run always goes through runPrintAction under the "Udskriv" caption; run passes no order id,
// and runForSaved passes the saved order's id.
void PrintOrderAction::run()
{
    runPrintAction(prompter_, caption, [this] { runUnguarded(std::nullopt); });
}

void PrintOrderAction::runForSaved(qint64 orderId)
{
    runPrintAction(prompter_, caption, [this, orderId] { runUnguarded(orderId); });
}

std::optional<SavedOrder> PrintOrderAction::readOrder(qint64 orderId)
{
    return readSavedOrder(db_, orderId);
}

// From the credit note list with no order screen showing, the list print is handed off, and
// nothing happens when there are no hand-offs. An id of 0 or less from orderToPrint means there is
// no order to print.
void PrintOrderAction::runUnguarded(std::optional<qint64> savedId)
{
    if (!savedId && state_.orderListKind == OrderListKind::CreditNotes && !links_.list->orderScreenShowing()) {
        if (links_.handOffs)
            links_.handOffs->printCreditNoteList();
        return;
    }
    const qint64 orderId = orderToPrint(
        prompter_, caption, savedId, [this] { return links_.list->orderScreenShowing(); },
        [this] { return links_.list->selectedDocumentId(); });
    if (orderId <= 0)
        return;
    std::optional<SavedOrder> order = readOrder(orderId);
    if (!order)
        return;
    if (customerCheckDue(*order)) {
        links_.dialogs->checkCustomer(orderId);
        // The check may have changed the order's address.
        order = readOrder(orderId);
    }

    // The order is read again after the customer check and may be missing by now, so an empty
    // SavedOrder stands in for it.
    const PrintDialogResult choice =
        links_.dialogs->runPrintDialog(printDialogSetupFor(order.value_or(SavedOrder()), printer_->readSetup()));

    if (choice.button == PrintButton::Mail) {
        if (mailDocuments(orderId, choice) == Step::End)
            return;
    } else if (choice.button != PrintButton::Cancel) {
        const OutputDevice device = choice.button == PrintButton::Print ? OutputDevice::Printer : OutputDevice::Screen;
        for (const PrintDocument document : documentOrder(choice)) {
            if (produce(document, device, orderId, choice) == Step::End)
                return;
        }
    }
    // While a credit note is being edited the list stays as it is.
    if (state_.orderEditMode != OrderEditMode::EditCredit)
        links_.list->refreshOrderList();
}

// Invoices and credit notes sent to the printer take the numbered paths. A confirmation refused by
// quoteMayBecomeOrder ends the whole run, and a packing slip is always produced once.
PrintOrderAction::Step PrintOrderAction::produce(PrintDocument document, OutputDevice device, qint64 orderId,
                                                 const PrintDialogResult& choice)
{
    if (device == OutputDevice::Printer && document == PrintDocument::Invoice)
        return invoice(orderId, choice);
    if (device == OutputDevice::Printer && document == PrintDocument::CreditNote)
        return creditNote(orderId, choice);

    const SavedOrder order = readOrder(orderId).value_or(SavedOrder());
    if (device == OutputDevice::Printer && document == PrintDocument::Confirmation
        && !printer_->quoteMayBecomeOrder(order))
        return Step::End;
    // A preview takes no number: a numbered document shows its own with
    // " KOPI", an unnumbered one the placeholder or the next number.
    const bool copyMark = document == PrintDocument::Invoice || document == PrintDocument::CreditNote;
    const QString title = document == PrintDocument::PackingSlip
                              ? QString()
                              : previewTitleOf(document, order, printer_->readSetup(), texts_);
    const int copies = document == PrintDocument::PackingSlip ? 1 : printedCopies(boxOf(choice, document).copies);
    if (toStep(printer_->plain(order, document, device, choice.templateName, title, copyMark, copies,
                               choice.invoiceDate))
        == Step::End)
        return Step::End;
    // A packing slip the printer took is packed.
    if (document == PrintDocument::PackingSlip && device == OutputDevice::Printer) {
        // The order is marked packed and the list refreshed straight away, so the list is up to
        // date even if a later document ends the run.
        db_.exec(QStringLiteral("UPDATE mainordre SET ikpak = '0', pak = '1' WHERE ID = ?"), {orderId});
        links_.list->refreshOrderList();
    }
    return Step::Next;
}

// Quotes and credit notes are refused with a message, which also ends the run. `employeePickOpen`
// is cleared whether or not an employee was picked. The invoice date is the dialog's date when it
// is valid and today otherwise.
PrintOrderAction::Step PrintOrderAction::invoice(qint64 orderId, const PrintDialogResult& choice)
{
    const SavedOrder order = readOrder(orderId).value_or(SavedOrder());
    if (hasStatus(order, quoteStatuses)) {
        prompter_.information(caption, QStringLiteral("Du kan ikke fakturer et tilbud, før det har været en ordre!"));
        return Step::End;
    }
    if (hasStatus(order, creditNoteStatuses)) {
        prompter_.information(caption, QStringLiteral("En kreditnota kan ikke faktureres."));
        return Step::End;
    }
    // The pick is shown every time: a pick the order save left open says
    // nothing about who invoices now.
    const std::optional<PickedEmployee> employee = links_.employees->pickEmployee();
    state_.employeePickOpen = false;
    if (!employee)
        return Step::End;

    const auto layout = printer_->loadTemplate(PrintDocument::Invoice, choice.templateName);
    if (!layout)
        return Step::End;
    const NumberRequest request = NumberRequest::invoice(
        orderId, choice.invoiceDate.isValid() ? choice.invoiceDate : today_(), employee->initials, version_);
    return toStep(printer_->printNumbered(request, *layout, choice.invoice.copies));
}

PrintOrderAction::Step PrintOrderAction::creditNote(qint64 orderId, const PrintDialogResult& choice)
{
    return toStep(printer_->creditNoteOnPrinter(orderId, choice.templateName, choice.creditNote.copies,
                                                choice.invoiceDate.isValid() ? choice.invoiceDate : today_()));
}

// With no mailer nothing is mailed and the run carries on to the list refresh. `printCancel` is
// cleared before the order is checked for mailing and again before each document.
PrintOrderAction::Step PrintOrderAction::mailDocuments(qint64 orderId, const PrintDialogResult& choice)
{
    if (!links_.mailer)
        return Step::Next;
    state_.printCancel = false;
    if (!orderMailable(prompter_, caption, readOrder(orderId).value_or(SavedOrder())))
        return Step::End;
    for (const PrintDocument document : documentOrder(choice)) {
        // A mail cancelled in the mail client holds back only what follows
        // that document's own mail.
        state_.printCancel = false;
        const Step step = document == PrintDocument::Invoice      ? mailInvoice(orderId, choice)
                          : document == PrintDocument::CreditNote ? mailCreditNote(orderId, choice)
                                                                  : mailDocument(document, orderId, choice);
        if (step == Step::End)
            return Step::End;
    }
    return Step::Next;
}

// The confirmation uses text 311 and its dialog copies; every other document here uses text 313.
PrintOrderAction::Step PrintOrderAction::mailDocument(PrintDocument document, qint64 orderId,
                                                      const PrintDialogResult& choice)
{
    const bool confirmation = document == PrintDocument::Confirmation;
    const SavedOrder order = readOrder(orderId).value_or(SavedOrder());
    // The delivery note gets no paper copies.
    return toStep(printer_->mailPlain(order, document, choice.templateName, texts_.textById(confirmation ? 311 : 313),
                                      confirmation ? choice.confirmation.copies : 0, choice.invoiceDate,
                                      *links_.mailer, false));
}

PrintOrderAction::Step PrintOrderAction::mailCreditNote(qint64 orderId, const PrintDialogResult& choice)
{
    return toStep(printer_->creditNoteByMail(orderId, choice.templateName, choice.creditNote.copies,
                                             choice.invoiceDate.isValid() ? choice.invoiceDate : today_(),
                                             *links_.mailer));
}

// An invoiced order skips the copies check and the employee pick, and its request carries no
// initials or version. On an order not yet invoiced, copies below 1 skip the invoice silently
// while the documents after it still go.
PrintOrderAction::Step PrintOrderAction::mailInvoice(qint64 orderId, const PrintDialogResult& choice)
{
    const SavedOrder order = readOrder(orderId).value_or(SavedOrder());
    if (hasStatus(order, creditNoteStatuses)) {
        prompter_.information(caption, QStringLiteral("En kreditnota kan ikke faktureres."));
        return Step::End;
    }
    // An invoiced order's invoice goes again under its own number, always
    // through the mail client; nothing is written and nothing printed.
    const bool invoiced = hasStatus(order, {OrderStatus::Invoiced});
    NumberRequest request =
        NumberRequest::invoice(orderId, choice.invoiceDate.isValid() ? choice.invoiceDate : today_());
    if (!invoiced) {
        // Copies 0: no invoice is mailed and no number taken.
        if (choice.invoice.copies < 1)
            return Step::Next;
        const std::optional<PickedEmployee> employee = links_.employees->pickEmployee();
        state_.employeePickOpen = false;
        if (!employee)
            return Step::End;
        request.initials = employee->initials;
        request.version = version_;
    }
    const auto layout = printer_->loadTemplate(PrintDocument::Invoice, choice.templateName);
    if (!layout)
        return Step::End;
    return toStep(printer_->mailNumbered(request, *layout, *links_.mailer, invoiced, choice.invoice.copies));
}

} // namespace vardolin
