#include "documents/QuotePrint.h"

#include "documents/DocumentJob.h"
#include "documents/MailDocument.h"
#include "documents/OrderDocumentData.h"
#include "documents/PrintOrder.h"
#include "documents/ReportLayout.h"
#include "shell/AppState.h"
#include "shell/Database.h"
#include "ordermodel/OrderStatus.h"
#include "ordermodel/StatusTransition.h"
#include "shell/Prompter.h"
#include "shell/Texts.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace vardolin {

namespace {

const QString caption = QStringLiteral("Udskriv Tilbud");

QString col(const char* name)
{
    return QString::fromLatin1(name);
}

DataRow readRow(Database& db, const QString& sql, const QVariantList& values = {})
{
    QSqlQuery query = db.exec(sql, values);
    return query.next() ? DataRow::fromRecord(query.record()) : DataRow();
}

const QString notAQuoteText = QStringLiteral("Dette er ikke længere et tilbud: det er lavet til en ordre eller "
                                             "faktureret fra en anden arbejdsplads. Der er ikke ændret noget.");

// The quote's status read under its row lock, inside the caller's
// transaction: still a quote ("2" or "5").
bool stillAQuote(Database& db, qint64 id)
{
    QSqlQuery query = db.exec(QStringLiteral("SELECT status FROM mainordre WHERE ID = ? FOR UPDATE"), {id});
    return query.next() && statusIsOneOf(query.value(0).toString(), quoteStatuses);
}

} // namespace

QStringList quoteTemplateFiles(const QString& programFolder)
{
    return templateFilesIn(programFolder, QStringLiteral("data/tilbud/"));
}

QString quoteChoiceRefusal(QuoteChoice choice, const QString& templateName)
{
    if ((choice == QuoteChoice::Print || choice == QuoteChoice::Mail) && templateName.trimmed().isEmpty())
        return QStringLiteral("Du skal vælge en udskrift");
    return {};
}

struct QuotePrintAction::Bound {
    std::shared_ptr<const ReportTemplate> layout;
    BoundDocument document;
    SavedOrder order;
    DataRow setup;
};

QuotePrintAction::QuotePrintAction(Database& db, AppState& state, Prompter& prompter, const LanguageTexts& texts,
                                   QString programFolder, Links links)
    : db_(db)
    , state_(state)
    , prompter_(prompter)
    , texts_(texts)
    , programFolder_(std::move(programFolder))
    , links_(links)
    , today_([] { return QDate::currentDate(); })
{
}

void QuotePrintAction::run()
{
    runPrintAction(prompter_, caption, [this] { runUnguarded(); });
}

void QuotePrintAction::runUnguarded()
{
    // Read and cleared at once, so that no way out leaves it set.
    const bool fromSave = state_.fra;
    state_.fra = false;

    if (state_.orderListKind != OrderListKind::Quotes) {
        prompter_.information(caption, QStringLiteral("Man kan ikke printe Tilbud her fra!"));
        return;
    }
    const qint64 id = fromSave ? newestOrderIdOf(db_, state_.mainnumglobal) : links_.screens->selectedDocumentId();
    if (id <= 0)
        return;
    const std::optional<SavedOrder> quote = readSavedOrder(db_, id);
    if (!quote)
        return;
    const DataRow setup = readRow(db_, QStringLiteral("SELECT tilud FROM setup LIMIT 1"));

    QuoteDialogSetup dialog;
    dialog.copies = setup.text(col("tilud")).toInt();
    dialog.customerLines << quote->name << quote->address << quote->postCode + QLatin1Char(' ') + quote->town
                         << quote->phone;
    const QuoteDialogResult result = links_.screens->runQuoteDialog(dialog);
    switch (result.choice) {
    case QuoteChoice::Closed: return;
    case QuoteChoice::ToOrder: toOrder(id); break;
    case QuoteChoice::Print: print(id, result); break;
    case QuoteChoice::Mail: mail(id, result); break;
    }
    links_.screens->reloadQuoteList();
}

bool QuotePrintAction::bind(qint64 id, const QString& templateName, OutputDevice device, Bound& bound)
{
    const QString path = programFolder_ + QStringLiteral("data/tilbud/") + templateName;
    const ReportTemplateCache::Result loaded = cache_.loadDocument(path, texts_);
    if (!loaded.layout) {
        prompter_.error(caption, loaded.errorText);
        return false;
    }
    const QString ordrenr = db_.scalar(QStringLiteral("SELECT ordrenr FROM mainordre WHERE ID = ?"), {id}).toString();
    const auto data = readOrderDocument(db_, ordrenr, lineSelectionFor(DocumentKind::Quote));
    if (!data)
        return false;
    // The delivery block always has its four lines, the phone line too.
    const DocumentInput input = orderDocumentInput(*data, DocumentKind::Quote, device, texts_.textById(426), false,
                                                   data->pickupText, true, today_(), today_(), texts_);
    bound.document = bindForLayout(input, *loaded.layout, texts_);
    // The quote's customer block is the order's own address.
    const SavedOrder& order = data->order;
    bound.document.components[QStringLiteral("ppMemo1")].text =
        QStringList{order.name, order.address, order.postCode + QLatin1Char(' ') + order.town, order.phone}.join(
            QLatin1Char('\n'));
    bound.layout = loaded.layout;
    bound.order = data->order;
    bound.setup = data->setup;
    return true;
}

void QuotePrintAction::toOrder(qint64 id)
{
    // Only a quote becomes an order; the packing slip is still to be printed.
    if (!moveOrderStatus(db_, id, OrderStatus::Order, {{QStringLiteral("ikpak"), 1}}))
        prompter_.information(caption, notAQuoteText);
}

void QuotePrintAction::print(qint64 id, const QuoteDialogResult& result)
{
    bool quote = false;
    runTransaction(db_, [&] { quote = stillAQuote(db_, id); });
    if (!quote) {
        prompter_.information(caption, notAQuoteText);
        return;
    }
    Bound bound;
    if (!bind(id, result.templateName, OutputDevice::Printer, bound))
        return;
    printQuote(*bound.layout, bound.document, printedCopies(result.copies));
}

void QuotePrintAction::printQuote(const ReportTemplate& layout, const BoundDocument& document, int copies)
{
    ProducedDocument produced;
    produced.device = OutputDevice::Printer;
    produced.document = PrintDocument::Confirmation;
    produced.title = document.title;
    produced.copies = copies;
    produced.documentName = texts_.textById(426);
    produced.pages = layoutCopies(layout, document, copies, today_());
    deliverDocument(*links_.output, prompter_, caption, produced);
}

void QuotePrintAction::mail(qint64 id, const QuoteDialogResult& result)
{
    state_.printCancel = false;
    if (!links_.mailer)
        return;
    const SavedOrder quote = readSavedOrder(db_, id).value_or(SavedOrder());
    // The recipient rule decides: a quote whose only address is the
    // customer's own is mailed there.
    if (mailRecipients(MailedDocument::Quote, MailRoute::MailClient, quote).isEmpty()) {
        prompter_.information(caption, QStringLiteral("Der er ikke nogen Email adresse på dette tilbud"));
        return;
    }
    if (!hasStatus(quote, quoteStatuses)) {
        prompter_.information(caption, QStringLiteral("Dette er ikke et tilbud!!\nBrug iconer fra ordre menu"));
        return;
    }
    Bound bound;
    if (!bind(id, result.templateName, OutputDevice::Pdf, bound))
        return;
    DocumentMailRequest request;
    request.document = MailedDocument::Quote;
    request.order = bound.order;
    request.setup = bound.setup;
    request.title = bound.document.title;
    request.pages = layoutCopies(*bound.layout, bound.document, 1, today_());
    request.throughMailClient = true;
    if (links_.mailer->mailDocument(request).outcome != MailOutcome::Sent)
        return;
    // Mailed as a quote: unless another workstation made it an order meanwhile.
    moveOrderStatus(db_, id, OrderStatus::QuoteMailed);

    // One paper copy of what was mailed.
    BoundDocument paper = bound.document;
    paper.title = bound.document.title + QStringLiteral(" KOPI");
    paper.titleHasCopyMark = true;
    printQuote(*bound.layout, paper, 1);
}

} // namespace vardolin
