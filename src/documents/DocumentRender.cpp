#include "documents/DocumentRender.h"

#include "documents/BuiltInReports.h"
#include "documents/DocumentJob.h"
#include "documents/OrderDocumentData.h"
#include "documents/ReportTemplate.h"
#include "shell/Database.h"
#include "shell/Files.h"
#include "shell/Texts.h"

namespace vardolin {

std::optional<RenderedKind> renderedKindByName(const QString& name)
{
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

DocumentKind documentKindOf(RenderedKind kind)
{
    switch (kind) {
    case RenderedKind::Confirmation: return DocumentKind::Confirmation;
    case RenderedKind::DeliveryNote: return DocumentKind::DeliveryNote;
    case RenderedKind::Invoice: return DocumentKind::Invoice;
    case RenderedKind::CreditNote: return DocumentKind::CreditNote;
    case RenderedKind::Quote: return DocumentKind::Quote;
    case RenderedKind::PackingSlip: break;
    }
    return DocumentKind::DeliveryNote;
}

PreviewTitle previewTitle(DocumentKind kind, const SavedOrder& order, const DataRow& setup, const LanguageTexts& texts)
{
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
    if (request.kind == RenderedKind::PackingSlip) {
        const auto data = readOrderDocument(db, request.ordrenr, LineSelection::PackingSlip);
        if (!data) {
            result.errorText = QStringLiteral("Ordre %1 findes ikke").arg(request.ordrenr);
            return result;
        }
        const QString pickup = request.device == OutputDevice::Screen ? data->setup.text(QStringLiteral("afhent"))
                                                                      : data->pickupText;
        result.bound = bindPackingSlip(packingSlipInput(*data, request.device, pickup, request.today), texts);
        result.title = result.bound.title;
        result.pages = layoutCopies(*packingSlipLayout(), result.bound, request.copies, request.today);
        return result;
    }

    const DocumentKind kind = documentKindOf(request.kind);
    QString path = request.templatePath;
    if (path.isEmpty()) {
        const QString folder = request.dataFolder + documentFolder(kind);
        path = findFileCaseInsensitive(folder, QString::fromLatin1(defaultTemplateName));
        if (path.isEmpty())
            path = folder + QLatin1Char('/') + QString::fromLatin1(defaultTemplateName);
    }
    const ReportTemplateCache::Result loaded = cache.loadDocument(path, texts);
    if (!loaded.layout) {
        result.errorText = loaded.errorText;
        return result;
    }
    const auto data = readOrderDocument(db, request.ordrenr, lineSelectionFor(kind));
    if (!data) {
        result.errorText = QStringLiteral("Ordre %1 findes ikke").arg(request.ordrenr);
        return result;
    }
    const PreviewTitle title = previewTitle(kind, data->order, data->setup, texts);
    const DocumentInput input = orderDocumentInput(
        *data, kind, request.device, title.text, title.hasCopyMark, data->pickupText,
        kind == DocumentKind::DeliveryNote && request.device == OutputDevice::Screen, request.today, request.today,
        texts);
    result.bound = bindForLayout(input, *loaded.layout, texts);
    result.title = result.bound.title;
    result.pages = layoutCopies(*loaded.layout, result.bound, request.copies, request.today);
    return result;
}

} // namespace vardolin
