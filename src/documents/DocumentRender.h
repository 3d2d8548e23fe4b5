#pragma once

#include "documents/DocumentBinding.h"
#include "documents/PrintDialogRules.h"
#include "documents/ReportLayout.h"

#include <QDate>
#include <QString>

#include <optional>

namespace vardolin {

class Database;
class LanguageTexts;
class ReportTemplateCache;

// The file name of the shipped layouts, the same in each document's folder,
// so that one name chosen in the print dialog serves every ticked document.
inline constexpr const char* defaultTemplateName = "standard.rtm";

// The documents of a saved order that can be rendered: every one the
// program prints.
using RenderedKind = PrintDocument;
// "ordre", "folge", "faktura", "kredit", "tilbud", "pakseddel".
std::optional<RenderedKind> renderedKindByName(const QString& name);

// The document title of a preview, which takes no number: a numbered
// invoice or credit note its own number with " KOPI", an unnumbered invoice
// "FAKTURA NR.xxxx KOPI", an unnumbered credit note the next credit-note
// number with " KOPI".
struct PreviewTitle {
    QString text;
    bool hasCopyMark = false;
};
PreviewTitle previewTitle(DocumentKind kind, const SavedOrder& order, const DataRow& setup, const LanguageTexts& texts);

struct RenderRequest {
    QString ordrenr;
    RenderedKind kind = RenderedKind::Confirmation;
    QString dataFolder; // the program's data folder, ending with "/"
    QString templatePath; // empty: the default layout of the document's folder
    OutputDevice device = OutputDevice::Screen;
    int copies = 1;
    QDate today = QDate::currentDate();
};

struct RenderResult {
    LaidOutDocument pages;
    BoundDocument bound;
    QString title;
    QString errorText; // Danish; empty on success
};

// Reads the saved order, binds it to its layout and lays it out. Writes
// nothing to the database. Throws DbError.
RenderResult renderSavedOrder(Database& db, const LanguageTexts& texts, ReportTemplateCache& cache,
                              const RenderRequest& request);

} // namespace vardolin
