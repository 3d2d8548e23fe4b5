#include "documents/PrintOrder.h"

#include "documents/BuiltInReports.h"
#include "documents/DocumentJob.h"
#include "documents/MailDocument.h"
#include "documents/OrderDocumentData.h"
#include "documents/OrderNumbering.h"
#include "documents/ReportOutput.h"
#include "platform/Version.h"
#include "shell/AppState.h"
#include "shell/Database.h"
#include "shell/PrintLinks.h"
#include "shell/Prompter.h"
#include "shell/Texts.h"

#include <QPrinterInfo>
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
    if (!pdfFolder_.isEmpty())
        return {};
    const QPrinterInfo printer =
        printerName_.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(printerName_);
    if (printer.isNull())
        return printerName_.isEmpty() ? QStringLiteral("Der er ingen printer valgt på denne computer.")
                                      : QStringLiteral("Printeren %1 findes ikke.").arg(printerName_);
    return {};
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

PrintDialogSetup printDialogSetupFor(const DataRow& order, const DataRow& setup)
{
    PrintDialogSetup result;
    const bool invoicedOrCredit = hasStatus(order, {"3", "6", "8"});
    result.confirmation.enabled = !invoicedOrCredit;
    result.creditNote.enabled = invoicedOrCredit;
    result.confirmation.copies = setup.text(col("ordud")).toInt();
    result.deliveryNote.copies = setup.text(col("folud")).toInt();
    result.invoice.copies = setup.text(col("fakud")).toInt();
    result.creditNote.copies = setup.text(col("kredud")).toInt();
    result.customerLines << order.text(col("navn")) << order.text(col("oadresse"))
                         << order.text(col("opostnr")) + QLatin1Char(' ') + order.text(col("opostby"));
    if (!order.text(col("omobil")).trimmed().isEmpty())
        result.customerLines << order.text(col("omobil"));
    result.templateName = order.text(col("printsti"));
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
    , today_([] { return QDate::currentDate(); })
    , version_(fileVersionText())
{
}

void PrintOrderAction::run()
{
    runPrintAction(prompter_, caption, [this] { runUnguarded(); });
}

DataRow PrintOrderAction::readOrder(qint64 orderId)
{
    return readOrderRow(db_, orderId);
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
    const DataRow order = readOrder(orderId);
    if (order.isEmpty())
        return;
    if (customerCheckDue(db_, order))
        links_.dialogs->checkCustomer(orderId);

    QSqlQuery setupQuery = db_.exec(QStringLiteral("SELECT * FROM setup LIMIT 1"));
    const DataRow setup = setupQuery.next() ? DataRow::fromRecord(setupQuery.record()) : DataRow();
    // The check may have changed the order's address.
    const PrintDialogResult choice = links_.dialogs->runPrintDialog(printDialogSetupFor(readOrder(orderId), setup));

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
    const ReportTemplateCache::Result loaded =
        cache_.loadDocument(programFolder_ + templateFolder(document) + templateName, texts_);
    if (!loaded.layout)
        prompter_.error(caption, loaded.errorText);
    return loaded.layout;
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

    const DataRow order = readOrder(orderId);
    if (device == OutputDevice::Printer && document == PrintDocument::Confirmation && hasStatus(order, {"2", "5"})
        && !prompter_.askYesNo(QStringLiteral("Tilbud til ordre"),
                               QStringLiteral("Dette vil Ændre tilbud til ordre, fortsæt?")))
        return Step::End;

    const DocumentKind kind = documentKindOf(document);
    const auto layout = loadTemplate(document, choice.templateName);
    if (!layout)
        return Step::End;
    const auto data = readOrderDocument(db_, order.text(col("ordrenr")), lineSelectionFor(kind));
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
    if (device != OutputDevice::Screen && bound.effects.confirmationPrinted)
        db_.exec(QStringLiteral("UPDATE mainordre SET status = '1' WHERE ID = ?"), {orderId});
    return Step::Next;
}

PrintOrderAction::Step PrintOrderAction::producePackingSlip(OutputDevice device, qint64 orderId)
{
    const DataRow order = readOrder(orderId);
    const auto data = readOrderDocument(db_, order.text(col("ordrenr")), LineSelection::PackingSlip);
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
    const DataRow order = readOrder(orderId);
    if (hasStatus(order, {"2", "5"})) {
        prompter_.information(caption, QStringLiteral("Du kan ikke fakturer et tilbud, før det har været en ordre!"));
        return Step::End;
    }
    if (hasStatus(order, {"6", "8"})) {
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
    if (!printerReady(*links_.output, prompter_, caption))
        return Step::End;
    const QDate date = choice.invoiceDate.isValid() ? choice.invoiceDate : today_();
    const NumberedDocument number = invoiceOrder(db_, orderId, date, employee->initials, version_);

    return printNumbered(order, DocumentKind::Invoice, *layout, number, date, choice.invoice.copies);
}

PrintOrderAction::Step PrintOrderAction::creditNote(qint64 orderId, const PrintDialogResult& choice)
{
    const DataRow order = readOrder(orderId);
    const auto layout = loadTemplate(PrintDocument::CreditNote, choice.templateName);
    if (!layout)
        return Step::End;
    const bool invoiced = hasStatus(order, {"3"});
    if (invoiced && !order.text(col("kreditnr")).trimmed().isEmpty()
        && !prompter_.askYesNo(caption, QStringLiteral("Fakturaen er allerede krediteret. Vil du kreditere den igen?")))
        return Step::Next;
    if (!printerReady(*links_.output, prompter_, caption))
        return Step::End;
    const QDate date = choice.invoiceDate.isValid() ? choice.invoiceDate : today_();
    NumberedDocument number;
    if (invoiced)
        number = {makeCreditCopy(db_, orderId, date).creditNoteNumber, false};
    else
        number = numberCreditNote(db_, orderId, date);

    // The credit copy prints the invoice's own head and lines.
    return printNumbered(order, DocumentKind::CreditNote, *layout, number, date, choice.creditNote.copies);
}

PrintOrderAction::Step PrintOrderAction::printNumbered(const DataRow& order, DocumentKind kind,
                                                       const ReportTemplate& layout, const NumberedDocument& number,
                                                       const QDate& date, int copies)
{
    const bool invoice = kind == DocumentKind::Invoice;
    const auto data = readOrderDocument(db_, order.text(col("ordrenr")), lineSelectionFor(kind));
    if (!data)
        return Step::End;
    const QString title = texts_.textById(invoice ? 312 : 319) + QLatin1Char(' ') + number.number
                          + (number.reprint ? QStringLiteral(" KOPI") : QString());
    const DocumentInput input = orderDocumentInput(*data, kind, OutputDevice::Printer, title, number.reprint,
                                                   data->pickupText, false, date, today_(), texts_);
    const BoundDocument bound = bindForLayout(input, layout, texts_);

    ProducedDocument produced;
    produced.device = OutputDevice::Printer;
    produced.document = invoice ? PrintDocument::Invoice : PrintDocument::CreditNote;
    produced.title = bound.title;
    produced.copies = printedCopies(copies);
    produced.documentName = texts_.textById(invoice ? 583 : 422);
    produced.pages = layoutCopies(layout, bound, produced.copies, today_());
    QString errorText;
    if (!links_.output->produce(produced, &errorText)) {
        prompter_.error(caption, QStringLiteral("%1 %2 er gemt, men den kunne ikke udskrives: %3")
                                     .arg(invoice ? QStringLiteral("Faktura") : QStringLiteral("Kreditnota"),
                                          number.number, errorText));
        return Step::End;
    }
    return Step::Next;
}

PrintOrderAction::Step PrintOrderAction::mailDocuments(qint64 orderId, const PrintDialogResult& choice)
{
    if (!links_.mailer)
        return Step::Next;
    state_.printCancel = false;
    if (!orderMailable(prompter_, caption, readOrder(orderId)))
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
                                OutputDevice device, const QString& title, bool copyMark,
                                const QString& invoiceNumber)
{
    const DocumentKind kind = documentKindOf(document);
    const auto layout = loadTemplate(document, choice.templateName);
    if (!layout)
        return std::nullopt;
    const DataRow order = readOrder(orderId);
    const auto data = readOrderDocument(db_, order.text(col("ordrenr")), lineSelectionFor(kind));
    if (!data)
        return std::nullopt;
    DocumentInput input =
        orderDocumentInput(*data, kind, device, title, copyMark, data->pickupText, false,
                           choice.invoiceDate.isValid() ? choice.invoiceDate : today_(), today_(), texts_);
    if (!invoiceNumber.isEmpty())
        input.order.set(col("faknr"), invoiceNumber);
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
    const auto bound = bindForOutput(document, orderId, choice, OutputDevice::Pdf, title, false, {});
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
        db_.exec(QStringLiteral("UPDATE mainordre SET status = '1' WHERE ID = ?"), {orderId});
    if (mailed.outcome == MailOutcome::NotSent)
        return Step::End;
    if (mailed.outcome != MailOutcome::Sent)
        return Step::Next;
    // Mailed: the order keeps the mark of it; its paper copies do not take it
    // away. An order invoiced by this same run stays invoiced.
    db_.exec(QStringLiteral("UPDATE mainordre SET status = '4' WHERE ID = ? AND status NOT IN ('3', '6', '8')"),
             {orderId});
    if (!printPaperCopies(document, *bound, bound->bound.title + QStringLiteral(" KOPI"), choice.confirmation.copies))
        return Step::End;
    return Step::Next;
}

PrintOrderAction::Step PrintOrderAction::mailInvoice(qint64 orderId, const PrintDialogResult& choice)
{
    const DataRow order = readOrder(orderId);
    if (hasStatus(order, {"6", "8"})) {
        prompter_.information(caption, QStringLiteral("En kreditnota kan ikke faktureres."));
        return Step::End;
    }
    // An invoiced order's invoice goes again, always through the mail
    // client; nothing is written and nothing printed.
    if (hasStatus(order, {"3"})) {
        const QString title =
            texts_.textById(312) + QLatin1Char(' ') + order.text(col("faknr")) + QStringLiteral(" KOPI");
        const auto bound = bindForOutput(PrintDocument::Invoice, orderId, choice, OutputDevice::Pdf, title, true, {});
        if (!bound)
            return Step::End;
        DocumentMailRequest request = mailRequest(MailedDocument::InvoiceCopy, *bound, title);
        request.throughMailClient = true;
        const MailOutcome outcome = links_.mailer->mailDocument(request).outcome;
        return outcome == MailOutcome::Failed || outcome == MailOutcome::NotSent ? Step::End : Step::Next;
    }
    // Copies 0: no invoice is mailed and no number taken.
    if (choice.invoice.copies < 1)
        return Step::Next;

    const std::optional<PickedEmployee> employee = links_.employees->pickEmployee();
    state_.employeePickOpen = false;
    if (!employee)
        return Step::End;
    if (!loadTemplate(PrintDocument::Invoice, choice.templateName))
        return Step::End;

    // The number is taken before the PDF, whose title carries it; a mail
    // that does not go gives it back while it is still the last one taken.
    const QString number = takeInvoiceNumberForMail(db_);
    const QString title = texts_.textById(312) + QLatin1Char(' ') + number;
    const auto bound = bindForOutput(PrintDocument::Invoice, orderId, choice, OutputDevice::Pdf, title, false, number);
    if (!bound) {
        giveBackInvoiceNumber(db_, number);
        return Step::End;
    }
    DocumentMailRequest request = mailRequest(MailedDocument::Invoice, *bound, title);
    request.invoiceNumber = number;
    const MailOutcome outcome = links_.mailer->mailDocument(request).outcome;
    if (outcome != MailOutcome::Sent) {
        giveBackInvoiceNumber(db_, number);
        return outcome == MailOutcome::Cancelled ? Step::Next : Step::End;
    }

    const QDate date = choice.invoiceDate.isValid() ? choice.invoiceDate : today_();
    if (!recordMailedInvoice(db_, orderId, number, date, employee->initials, version_)) {
        giveBackInvoiceNumber(db_, number);
        prompter_.warning(caption, QStringLiteral("Ordren blev faktureret fra en anden arbejdsplads, mens "
                                                  "fakturaen blev mailet. Den mailede faktura nr. %1 er ikke "
                                                  "gemt på ordren.")
                                       .arg(number));
        return Step::Next;
    }
    if (!printPaperCopies(PrintDocument::Invoice, *bound, title + QStringLiteral(" KOPI"), choice.invoice.copies))
        return Step::End;
    return Step::Next;
}

} // namespace vardolin
