/*
 * Renders one document of a saved order from a RenderRequest. renderedKindByName turns a typed
 * name into the document, and previewTitle gives the title a preview shows. renderSavedOrder loads
 * the layout first, so a missing template ends the call before the database is read; it then reads
 * the order with the lines that document selects and hands a filled DocumentJob to
 * makeOrderDocument. It returns pages, bound document and title, or only a Danish errorText.
 */
#include "documents/DocumentRender.h"

#include "documents/DocumentJob.h"
#include "documents/OrderDocumentData.h"
#include "documents/ReportTemplate.h"
#include "shell/Database.h"
#include "shell/Files.h"
#include "shell/Texts.h"

namespace vardolin {

std::optional<RenderedKind> renderedKindByName(const QString& name)
{
    // The match ignores case and surrounding spaces, so " Faktura " gives Invoice; any other name
    // gives nothing.
    const QString key = name.trimmed().toLower();
    if (key == QLatin1String("ordre"))
        return RenderedKind::Confirmation;
    if (key == QLatin1String("folge"))
        return RenderedKind::DeliveryNote;
    if (key == QLatin1String("faktura"))
        return RenderedKind::Invoice;
    if (key == QLatin1String("kredit"))
        return RenderedKind::CreditNote;
    if (key == QLatin1String("tilbud"))
        return RenderedKind::Quote;
    if (key == QLatin1String("pakseddel"))
        return RenderedKind::PackingSlip;
    return std::nullopt;
}

PreviewTitle previewTitle(DocumentKind kind, const SavedOrder& order, const DataRow& setup, const LanguageTexts& texts)
{
    // Only the invoice and credit note titles come from previewTitleOf and count as carrying the
    // copy mark; the quote's title is its text followed by the order number.
    switch (kind) {
    case DocumentKind::Confirmation: return {texts.textById(311), false};
    case DocumentKind::DeliveryNote: return {texts.textById(313), false};
    case DocumentKind::Quote: return {texts.textById(426) + QLatin1Char(' ') + order.orderNumber, false};
    case DocumentKind::Invoice: return {previewTitleOf(PrintDocument::Invoice, order, setup, texts), true};
    case DocumentKind::CreditNote: return {previewTitleOf(PrintDocument::CreditNote, order, setup, texts), true};
    }
    return {};
}

RenderResult renderSavedOrder(Database& db, const LanguageTexts& texts, ReportTemplateCache& cache,
                              const RenderRequest& request)
{
    RenderResult result;
    const bool packingSlip = request.kind == RenderedKind::PackingSlip;
    // The packing slip maps to the delivery note's kind, but this kind is used only for the other
    // documents' folder, line selection and title.
    const DocumentKind kind = documentKindOf(request.kind);
    std::shared_ptr<const ReportTemplate> layout;
    if (!packingSlip) {
        QString path = request.templatePath;
        if (path.isEmpty()) {
            const QString folder = request.dataFolder + documentFolder(kind);
            // An empty templatePath means standard.rtm in the document's folder, found in any
            // letter case; when no such file exists, the exact name is kept so the cache load
            // reports it missing.
            path = findFileCaseInsensitive(folder, QString::fromLatin1(defaultTemplateName));
            if (path.isEmpty())
                path = folder + QLatin1Char('/') + QString::fromLatin1(defaultTemplateName);
        }
        const ReportTemplateCache::Result loaded = cache.loadDocument(path, texts);
        // The cache's own error text is passed on, and the order is not read.
        if (!loaded.layout) {
            result.errorText = loaded.errorText;
            return result;
        }
        layout = loaded.layout;
    }
    const auto data = readOrderDocument(db, request.ordrenr,
                                        packingSlip ? LineSelection::PackingSlip : lineSelectionFor(kind));
    if (!data) {
        // A missing order gives a Danish error with an empty result.
        result.errorText = QStringLiteral("Ordre %1 findes ikke").arg(request.ordrenr);
        return result;
    }
    DocumentJob job;
    job.document = request.kind;
    job.device = request.device;
    // The packing slip leaves the title empty; its binding supplies its own.
    if (!packingSlip) {
        const PreviewTitle title = previewTitle(kind, data->order, data->setup, texts);
        job.title = title.text;
        job.titleHasCopyMark = title.hasCopyMark;
    }
    job.copies = request.copies;
    job.today = request.today;
    // Renders always take the department's pick-up text.
    job.departmentPickup = true;
    MadeDocument made = makeOrderDocument(*data, texts, layout.get(), job);
    result.bound = std::move(made.bound);
    // The title returned is the bound document's, not the preview title set in the job.
    result.title = result.bound.title;
    result.pages = std::move(made.produced.pages);
    return result;
}

} // namespace vardolin
