#include "documents/PrintOrder.h"

#include "documents/BuiltInReports.h"
#include "documents/DocumentJob.h"
#include "documents/MailDocument.h"
#include "documents/OrderDocumentData.h"
#include "documents/OrderNumbering.h"
#include "documents/ReportOutput.h"
#include "ordermodel/StatusTransition.h"
#include "platform/Version.h"
#include "shell/AppState.h"
#include "shell/Database.h"
#include "shell/PrintLinks.h"
#include "shell/Prompter.h"
#include "shell/Texts.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace vardolin {

namespace {

const QString caption = QStringLiteral("Udskriv");

QString col(const char* name)
{
    return QString::fromLatin1(name);
}

PrintOrderAction::Step toStep(OrderDocumentPrinter::Step step)
{
    return step == OrderDocumentPrinter::Step::End ? PrintOrderAction::Step::End : PrintOrderAction::Step::Next;
}

const DocumentBox& boxOf(const PrintDialogResult& choice, PrintDocument document)
{
    switch (document) {
    case PrintDocument::Confirmation: return choice.confirmation;
    case PrintDocument::DeliveryNote: return choice.deliveryNote;
    case PrintDocument::Invoice: return choice.invoice;
    case PrintDocument::CreditNote: return choice.creditNote;
    case PrintDocument::PackingSlip: break;
    }
    return choice.packingSlip;
}

} // namespace

QString SystemDocumentOutput::printerProblem()
{
    return pdfFolder_.isEmpty() ? printQueueProblem(printerName_) : QString();
}

bool SystemDocumentOutput::produce(const ProducedDocument& document, QString* errorText)
{
    if (document.device == OutputDevice::Screen) {
        previewDocument(document.pages, document.title, parent_);
        return true;
    }
    if (!pdfFolder_.isEmpty())
        return printDocumentToFile(document.pages,
                                   pdfFolder_ + QStringLiteral("/%1 %2.pdf").arg(++pdfFiles_).arg(document.documentName),
                                   document.documentName, errorText);
    return printDocument(document.pages, printerName_, document.documentName, errorText);
}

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
        order = {PrintDocument::DeliveryNote, PrintDocument::Invoice, PrintDocument::Confirmation};
        break;
    case PrintButton::Cancel: break;
    }
    order.removeIf([&](PrintDocument document) { return !boxOf(choice, document).ticked; });
    return order;
}

PrintDialogSetup printDialogSetupFor(const SavedOrder& order, const DataRow& setup)
{
    PrintDialogSetup result;
    const bool invoicedOrCredit = hasStatus(
        order, {OrderStatus::Invoiced, OrderStatus::CreditNote, OrderStatus::CreditNoteNumbered});
    result.confirmation.enabled = !invoicedOrCredit;
    result.creditNote.enabled = invoicedOrCredit;
    result.confirmation.copies = setup.text(col("ordud")).toInt();
    result.deliveryNote.copies = setup.text(col("folud")).toInt();
    result.invoice.copies = setup.text(col("fakud")).toInt();
    result.creditNote.copies = setup.text(col("kredud")).toInt();
    result.customerLines << order.name << order.address << order.postCode + QLatin1Char(' ') + order.town;
    if (!order.mobile.trimmed().isEmpty())
        result.customerLines << order.mobile;
    result.templateName = order.templatePath;
    return result;
}

int printedCopies(int dialogCopies, int templateCopies)
{
    return dialogCopies >= 1 ? dialogCopies : std::max(1, templateCopies);
}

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

void PrintOrderAction::run()
{
    runPrintAction(prompter_, caption, [this] { runUnguarded(); });
}

std::optional<SavedOrder> PrintOrderAction::readOrder(qint64 orderId)
{
    return readSavedOrder(db_, orderId);
}

void PrintOrderAction::runUnguarded()
{
    // Read and cleared at once, so that no way out leaves it set.
    const bool fromSave = state_.fra;
    state_.fra = false;

    if (!fromSave && state_.orderListKind == OrderListKind::CreditNotes && !links_.list->orderScreenShowing()) {
        if (links_.handOffs)
            links_.handOffs->printCreditNoteList();
        return;
    }
    const qint64 orderId =
        orderToPrint(db_, prompter_, caption, fromSave, state_.mainnumglobal,
                     [this] { return links_.list->orderScreenShowing(); },
                     [this] { return links_.list->selectedDocumentId(); });
    if (orderId <= 0)
        return;
    const std::optional<SavedOrder> order = readOrder(orderId);
    if (!order)
        return;
    if (customerCheckDue(*order))
        links_.dialogs->checkCustomer(orderId);

    QSqlQuery setupQuery = db_.exec(QStringLiteral("SELECT * FROM setup LIMIT 1"));
    const DataRow setup = setupQuery.next() ? DataRow::fromRecord(setupQuery.record()) : DataRow();
    // The check may have changed the order's address.
    const PrintDialogResult choice = links_.dialogs->runPrintDialog(printDialogSetupFor(readOrder(orderId).value_or(SavedOrder()), setup));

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

std::shared_ptr<const ReportTemplate> PrintOrderAction::loadTemplate(PrintDocument document,
                                                                     const QString& templateName)
{
    return printer_->loadTemplate(document, templateName);
}

bool PrintOrderAction::deliver(const ProducedDocument& document)
{
    return deliverDocument(*links_.output, prompter_, caption, document);
}

PrintOrderAction::Step PrintOrderAction::produce(PrintDocument document, OutputDevice device, qint64 orderId,
                                                 const PrintDialogResult& choice)
{
    if (document == PrintDocument::PackingSlip)
        return producePackingSlip(device, orderId);
    if (device == OutputDevice::Printer && document == PrintDocument::Invoice)
        return invoice(orderId, choice);
    if (device == OutputDevice::Printer && document == PrintDocument::CreditNote)
        return creditNote(orderId, choice);

    const SavedOrder order = readOrder(orderId).value_or(SavedOrder());
    if (device == OutputDevice::Printer && document == PrintDocument::Confirmation && hasStatus(order, quoteStatuses)
        && !prompter_.askYesNo(QStringLiteral("Tilbud til ordre"),
                               QStringLiteral("Dette vil Ændre tilbud til ordre, fortsæt?")))
        return Step::End;

    const DocumentKind kind = documentKindOf(document);
    const auto layout = loadTemplate(document, choice.templateName);
    if (!layout)
        return Step::End;
    const auto data = readOrderDocument(db_, order.orderNumber, lineSelectionFor(kind));
    if (!data)
        return Step::End;

    // A preview takes no number: a numbered document shows its own with
    // " KOPI", an unnumbered one the placeholder or the next number.
    const bool copyMark = document == PrintDocument::Invoice || document == PrintDocument::CreditNote;
    const DocumentInput input = orderDocumentInput(
        *data, kind, device, previewTitleOf(document, data->order, data->setup, texts_), copyMark, data->pickupText,
        kind == DocumentKind::DeliveryNote && device == OutputDevice::Screen,
        choice.invoiceDate.isValid() ? choice.invoiceDate : today_(), today_(), texts_);
    const BoundDocument bound = bindForLayout(input, *layout, texts_);

    ProducedDocument produced;
    produced.device = device;
    produced.document = document;
    produced.title = bound.title;
    produced.copies = device == OutputDevice::Screen ? 1 : printedCopies(boxOf(choice, document).copies);
    produced.documentName = texts_.textById(documentNameTextOf(document));
    produced.pages = layoutCopies(*layout, bound, produced.copies, today_());
    if (!deliver(produced))
        return Step::End;
    // Only a job the printer took counts as printed.
    // An order invoiced meanwhile by another workstation stays invoiced.
    if (device != OutputDevice::Screen && bound.effects.confirmationPrinted)
        moveOrderStatus(db_, orderId, OrderStatus::ConfirmationPrinted);
    return Step::Next;
}

PrintOrderAction::Step PrintOrderAction::producePackingSlip(OutputDevice device, qint64 orderId)
{
    const SavedOrder order = readOrder(orderId).value_or(SavedOrder());
    const auto data = readOrderDocument(db_, order.orderNumber, LineSelection::PackingSlip);
    if (!data)
        return Step::End;
    const QString pickup = device == OutputDevice::Screen ? data->setup.text(col("afhent")) : data->pickupText;
    const BoundDocument bound = bindPackingSlip(packingSlipInput(*data, device, pickup, today_()), texts_);
    ProducedDocument produced;
    produced.device = device;
    produced.document = PrintDocument::PackingSlip;
    produced.title = bound.title;
    produced.documentName = texts_.textById(592);
    produced.pages = layoutCopies(*packingSlipLayout(), bound, 1, today_());
    if (!deliver(produced))
        return Step::End;
    if (device == OutputDevice::Printer) {
        db_.exec(QStringLiteral("UPDATE mainordre SET ikpak = '0', pak = '1' WHERE ID = ?"), {orderId});
        links_.list->refreshOrderList();
    }
    return Step::Next;
}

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

    const auto layout = loadTemplate(PrintDocument::Invoice, choice.templateName);
    if (!layout)
        return Step::End;
    NumberRequest request;
    request.document = PrintDocument::Invoice;
    request.orderId = orderId;
    request.date = choice.invoiceDate.isValid() ? choice.invoiceDate : today_();
    request.initials = employee->initials;
    request.version = version_;
    return toStep(printer_->printNumbered(request, *layout, choice.invoice.copies));
}

PrintOrderAction::Step PrintOrderAction::creditNote(qint64 orderId, const PrintDialogResult& choice)
{
    return toStep(printer_->creditNoteOnPrinter(orderId, choice.templateName, choice.creditNote.copies,
                                                choice.invoiceDate.isValid() ? choice.invoiceDate : today_()));
}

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
        const Step step = document == PrintDocument::Invoice ? mailInvoice(orderId, choice)
                                                               : mailDocument(document, orderId, choice);
        if (step == Step::End)
            return Step::End;
    }
    return Step::Next;
}

std::optional<PrintOrderAction::BoundForOutput>
PrintOrderAction::bindForOutput(PrintDocument document, qint64 orderId, const PrintDialogResult& choice,
                                OutputDevice device, const QString& title, bool copyMark)
{
    const DocumentKind kind = documentKindOf(document);
    const auto layout = loadTemplate(document, choice.templateName);
    if (!layout)
        return std::nullopt;
    const SavedOrder order = readOrder(orderId).value_or(SavedOrder());
    const auto data = readOrderDocument(db_, order.orderNumber, lineSelectionFor(kind));
    if (!data)
        return std::nullopt;
    DocumentInput input =
        orderDocumentInput(*data, kind, device, title, copyMark, data->pickupText, false,
                           choice.invoiceDate.isValid() ? choice.invoiceDate : today_(), today_(), texts_);
    BoundForOutput result;
    result.layout = layout;
    result.bound = bindForLayout(input, *layout, texts_);
    result.order = data->order;
    result.setup = data->setup;
    return result;
}

DocumentMailRequest PrintOrderAction::mailRequest(MailedDocument document, const BoundForOutput& bound,
                                                  const QString& title)
{
    DocumentMailRequest request;
    request.document = document;
    request.order = bound.order;
    request.setup = bound.setup;
    request.title = title;
    request.pages = layoutCopies(*bound.layout, bound.bound, 1, today_());
    return request;
}

bool PrintOrderAction::printPaperCopies(PrintDocument document, const BoundForOutput& bound, const QString& title,
                                        int copies)
{
    if (copies < 2)
        return true;
    BoundDocument paper = bound.bound;
    paper.title = title;
    paper.titleHasCopyMark = true;
    paper.components[QStringLiteral("ppLabel5")].text = title;
    ProducedDocument produced;
    produced.device = OutputDevice::Printer;
    produced.document = document;
    produced.title = title;
    produced.copies = copies - 1;
    produced.documentName = texts_.textById(documentNameTextOf(document));
    produced.pages = layoutCopies(*bound.layout, paper, produced.copies, today_());
    return deliver(produced);
}

PrintOrderAction::Step PrintOrderAction::mailDocument(PrintDocument document, qint64 orderId,
                                                      const PrintDialogResult& choice)
{
    const bool confirmation = document == PrintDocument::Confirmation;
    const QString title = texts_.textById(confirmation ? 311 : 313);
    const auto bound = bindForOutput(document, orderId, choice, OutputDevice::Pdf, title, false);
    if (!bound)
        return Step::End;

    const DocumentMailRequest request =
        mailRequest(confirmation ? MailedDocument::Confirmation : MailedDocument::DeliveryNote, *bound,
                    bound->bound.title);
    const DocumentMailResult mailed = links_.mailer->mailDocument(request);
    if (mailed.outcome == MailOutcome::Failed)
        return Step::End;
    if (!confirmation)
        return mailed.outcome == MailOutcome::NotSent ? Step::End : Step::Next;

    // The PDF is made: as on paper, an order's confirmation counts as printed.
    if (bound->bound.effects.confirmationPrinted)
        moveOrderStatus(db_, orderId, OrderStatus::ConfirmationPrinted);
    if (mailed.outcome == MailOutcome::NotSent)
        return Step::End;
    if (mailed.outcome != MailOutcome::Sent)
        return Step::Next;
    // Mailed: the order keeps the mark of it; its paper copies do not take it
    // away. An order invoiced by this same run stays invoiced.
    moveOrderStatus(db_, orderId, OrderStatus::ConfirmationMailed);
    if (!printPaperCopies(document, *bound, bound->bound.title + QStringLiteral(" KOPI"), choice.confirmation.copies))
        return Step::End;
    return Step::Next;
}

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
    NumberRequest request;
    request.document = PrintDocument::Invoice;
    request.orderId = orderId;
    request.date = choice.invoiceDate.isValid() ? choice.invoiceDate : today_();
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
    const auto layout = loadTemplate(PrintDocument::Invoice, choice.templateName);
    if (!layout)
        return Step::End;
    return toStep(printer_->mailNumbered(request, *layout, *links_.mailer, invoiced, choice.invoice.copies));
}

} // namespace vardolin
