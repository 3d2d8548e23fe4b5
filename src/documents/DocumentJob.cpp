#include "documents/DocumentJob.h"

#include "documents/BuiltInReports.h"
#include "documents/OrderDocumentData.h"
#include "documents/ReportLayout.h"
#include "shell/Database.h"
#include "shell/Prompter.h"
#include "shell/Texts.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <memory>

namespace vardolin {

namespace {

QString col(const char* name)
{
    return QString::fromLatin1(name);
}

DocumentKind kindOf(PrintDocument document)
{
    switch (document) {
    case PrintDocument::Confirmation: return DocumentKind::Confirmation;
    case PrintDocument::DeliveryNote: return DocumentKind::DeliveryNote;
    case PrintDocument::Invoice: return DocumentKind::Invoice;
    case PrintDocument::CreditNote: return DocumentKind::CreditNote;
    case PrintDocument::PackingSlip: break;
    }
    return DocumentKind::DeliveryNote;
}

} // namespace

QString orderStatus(const DataRow& order)
{
    return order.text(col("status")).trimmed();
}

bool hasStatus(const DataRow& order, std::initializer_list<const char*> statuses)
{
    const QString status = orderStatus(order);
    return std::any_of(statuses.begin(), statuses.end(), [&](const char* s) { return status == QLatin1String(s); });
}

int documentNameTextOf(PrintDocument document)
{
    switch (document) {
    case PrintDocument::Confirmation: return 700;
    case PrintDocument::DeliveryNote: return 593;
    case PrintDocument::Invoice: return 583;
    case PrintDocument::CreditNote: return 422;
    case PrintDocument::PackingSlip: break;
    }
    return 592;
}

QString previewTitleOf(PrintDocument document, const DataRow& order, const DataRow& setup,
                       const LanguageTexts& texts)
{
    const QString status = orderStatus(order);
    switch (document) {
    case PrintDocument::Confirmation: return texts.textById(311);
    case PrintDocument::DeliveryNote: return texts.textById(313);
    case PrintDocument::Invoice:
        return status == QLatin1String("3")
                   ? texts.textById(312) + QLatin1Char(' ') + order.text(col("faknr")) + QStringLiteral(" KOPI")
                   : texts.textById(312) + QStringLiteral("xxxx KOPI");
    case PrintDocument::CreditNote:
        return texts.textById(319) + QLatin1Char(' ')
               + (status == QLatin1String("8") ? order.text(col("kreditnr")) : setup.text(col("kreditnr")))
               + QStringLiteral(" KOPI");
    case PrintDocument::PackingSlip: break;
    }
    return {};
}

std::optional<MadeDocument> makeOrderDocument(Database& db, const LanguageTexts& texts,
                                              const ReportTemplate* layout, const QString& ordrenr,
                                              const DocumentJob& job)
{
    const bool packingSlip = job.document == PrintDocument::PackingSlip;
    const DocumentKind kind = kindOf(job.document);
    const auto data =
        readOrderDocument(db, ordrenr, packingSlip ? LineSelection::PackingSlip : lineSelectionFor(kind));
    if (!data)
        return std::nullopt;
    const QString pickup = data->setup.text(col("afhent"));

    MadeDocument made;
    made.order = data->order;
    made.setup = data->setup;
    BoundDocument bound;
    std::shared_ptr<const ReportTemplate> ownLayout;
    if (packingSlip) {
        PackingSlipInput input;
        input.device = job.device;
        input.order = data->order;
        input.customer = data->customer;
        input.lines = data->lines;
        input.setup = data->setup;
        input.pickupText = pickup;
        input.today = job.today;
        bound = bindPackingSlip(input, texts);
        ownLayout = packingSlipLayout();
        layout = ownLayout.get();
    } else {
        DocumentInput input;
        input.kind = kind;
        input.device = job.device;
        input.order = data->order;
        input.customer = data->customer;
        input.lines = data->lines;
        input.setup = data->setup;
        input.title = job.title;
        input.titleHasCopyMark = job.titleHasCopyMark;
        const DeliveryBlock delivery =
            deliveryBlock(data->order, pickup,
                          kind == DocumentKind::DeliveryNote && job.device == OutputDevice::Screen, texts);
        input.deliveryCaption = delivery.caption;
        input.deliveryBlock = delivery.lines;
        input.webOrderText = data->order.text(col("webordertekst"));
        input.dialogDate = job.dialogDate.isValid() ? job.dialogDate : job.today;
        input.today = job.today;
        bound = bindDocument(input, texts);
        placeItemNumberColumn(bound, *layout, data->setup.text(col("hidevnr")) == QLatin1String("1"));
    }

    made.effects = bound.effects;
    made.produced.device = job.device;
    made.produced.document = job.document;
    made.produced.title = bound.title;
    made.produced.copies = job.device == OutputDevice::Screen ? 1 : std::max(1, job.copies);
    made.produced.documentName = texts.textById(documentNameTextOf(job.document));
    made.produced.pages = layoutCopies(*layout, bound, made.produced.copies, job.today);
    return made;
}

// ---------------------------------------------------------------------------

OrderDocumentPrinter::OrderDocumentPrinter(Database& db, Prompter& prompter, const LanguageTexts& texts,
                                           QString programFolder, DocumentOutput& output, QString caption)
    : db_(db)
    , prompter_(prompter)
    , texts_(texts)
    , programFolder_(std::move(programFolder))
    , output_(output)
    , caption_(std::move(caption))
    , today_([] { return QDate::currentDate(); })
{
}

DataRow OrderDocumentPrinter::readOrder(qint64 orderId)
{
    QSqlQuery query = db_.exec(QStringLiteral("SELECT * FROM mainordre WHERE ID = ?"), {orderId});
    return query.next() ? DataRow::fromRecord(query.record()) : DataRow();
}

DataRow OrderDocumentPrinter::readSetup()
{
    QSqlQuery query = db_.exec(QStringLiteral("SELECT * FROM setup ORDER BY ID LIMIT 1"));
    return query.next() ? DataRow::fromRecord(query.record()) : DataRow();
}

std::shared_ptr<const ReportTemplate> OrderDocumentPrinter::loadTemplate(PrintDocument document,
                                                                         const QString& templateName)
{
    if (document == PrintDocument::PackingSlip)
        return packingSlipLayout();
    const ReportTemplateCache::Result loaded =
        cache_.loadDocument(programFolder_ + templateFolder(document) + templateName, texts_);
    if (!loaded.layout)
        prompter_.error(caption_, loaded.errorText);
    return loaded.layout;
}

bool OrderDocumentPrinter::produce(const DataRow& order, const ReportTemplate* layout, const DocumentJob& job,
                                   DocumentEffects* effects)
{
    const std::optional<MadeDocument> made =
        makeOrderDocument(db_, texts_, layout, order.text(col("ordrenr")), job);
    if (!made)
        return true; // the order is gone: nothing to show
    QString errorText;
    if (!output_.produce(made->produced, &errorText)) {
        prompter_.error(caption_, errorText.isEmpty() ? QStringLiteral("Udskriften kunne ikke sendes til printeren.")
                                                      : errorText);
        return false;
    }
    if (effects)
        *effects = made->effects;
    return true;
}

OrderDocumentPrinter::Step OrderDocumentPrinter::plain(const DataRow& order, PrintDocument document,
                                                       OutputDevice device, const QString& templateName,
                                                       const QString& title, bool titleHasCopyMark, int copies,
                                                       const QDate& date)
{
    const auto layout = loadTemplate(document, templateName);
    if (!layout)
        return Step::End;
    DocumentJob job{document, device, title, titleHasCopyMark, copies, date, today_()};
    DocumentEffects effects;
    if (!produce(order, layout.get(), job, &effects))
        return Step::End;
    if (device == OutputDevice::Printer && effects.confirmationPrinted)
        db_.exec(QStringLiteral("UPDATE mainordre SET status = '1' WHERE ID = ?"), {order.value(col("id"))});
    return Step::Next;
}

bool OrderDocumentPrinter::printPaperCopies(const DataRow& order, const ReportTemplate* layout,
                                            PrintDocument document, const QString& title, int copies,
                                            const QDate& date)
{
    if (copies < 2)
        return true;
    return produce(order, layout, DocumentJob{document, OutputDevice::Printer, title, true, copies - 1, date, today_()});
}

bool OrderDocumentPrinter::creditNoteWanted(const DataRow& order)
{
    if (order.isEmpty())
        return false;
    if (!hasStatus(order, {"3", "6", "8"})) {
        prompter_.information(caption_, QStringLiteral("Kun en faktura eller en kreditnota kan få en kreditnota."));
        return false;
    }
    return !hasStatus(order, {"3"}) || order.text(col("kreditnr")).trimmed().isEmpty()
           || prompter_.askYesNo(caption_,
                                 QStringLiteral("Fakturaen er allerede krediteret. Vil du kreditere den igen?"));
}

NumberedDocument OrderDocumentPrinter::takeCreditNoteNumber(qint64 orderId, const QDate& date)
{
    if (hasStatus(readOrder(orderId), {"3"}))
        return {makeCreditCopy(db_, orderId, date).creditNoteNumber, false};
    return numberCreditNote(db_, orderId, date);
}

OrderDocumentPrinter::Step OrderDocumentPrinter::creditNoteOnPrinter(qint64 orderId, const QString& templateName,
                                                                     int copies, const QDate& date)
{
    const auto layout = loadTemplate(PrintDocument::CreditNote, templateName);
    if (!layout)
        return Step::End;
    const DataRow order = readOrder(orderId);
    if (!creditNoteWanted(order))
        return Step::Next;
    if (const QString problem = output_.printerProblem(); !problem.isEmpty()) {
        prompter_.error(caption_, problem);
        return Step::End;
    }
    const NumberedDocument number = takeCreditNoteNumber(orderId, date);
    // The credit copy prints the invoice's own head and lines.
    const DocumentJob job{PrintDocument::CreditNote, OutputDevice::Printer,
                          texts_.textById(319) + QLatin1Char(' ') + number.number
                              + (number.reprint ? QStringLiteral(" KOPI") : QString()),
                          number.reprint, copies, date, today_()};
    if (!produce(order, layout.get(), job)) {
        prompter_.information(caption_, QStringLiteral("Kreditnota %1 er gemt, men den blev ikke udskrevet.")
                                            .arg(number.number));
        return Step::End;
    }
    return Step::Next;
}

OrderDocumentPrinter::Step OrderDocumentPrinter::invoiceOnPrinter(qint64 orderId, const QString& templateName,
                                                                  int copies, const QDate& date,
                                                                  const QString& initials, const QString& version,
                                                                  const QString& quoteMessage,
                                                                  QStringList* skippedCreditNotes)
{
    const DataRow order = readOrder(orderId);
    if (order.isEmpty())
        return Step::Next;
    if (hasStatus(order, {"2", "5"})) {
        prompter_.information(caption_, quoteMessage);
        return Step::End;
    }
    if (hasStatus(order, {"6", "8"})) {
        if (skippedCreditNotes) {
            *skippedCreditNotes << order.text(col("ordrenr"));
            return Step::Next;
        }
        prompter_.information(caption_, QStringLiteral("En kreditnota kan ikke faktureres."));
        return Step::End;
    }
    const auto layout = loadTemplate(PrintDocument::Invoice, templateName);
    if (!layout)
        return Step::End;
    if (const QString problem = output_.printerProblem(); !problem.isEmpty()) {
        prompter_.error(caption_, problem);
        return Step::End;
    }
    const NumberedDocument number = invoiceOrder(db_, orderId, date, initials, version);
    const DocumentJob job{PrintDocument::Invoice, OutputDevice::Printer,
                          texts_.textById(312) + QLatin1Char(' ') + number.number
                              + (number.reprint ? QStringLiteral(" KOPI") : QString()),
                          number.reprint, copies, date, today_()};
    if (!produce(order, layout.get(), job)) {
        prompter_.information(caption_, QStringLiteral("Faktura %1 er gemt, men den blev ikke udskrevet.")
                                            .arg(number.number));
        return Step::End;
    }
    return Step::Next;
}

} // namespace vardolin
