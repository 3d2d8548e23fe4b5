#pragma once

// The floor of a written PDF document: the same pages' text runs drawn with
// QPainter straight into a QPdfWriter file, and an output that records the
// text runs of the documents an action produces, for the floor to draw.
#include "documents/PrintOrder.h"
#include "documents/ReportLayout.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPointF>
#include <QString>
#include <QTextDocument>

namespace vardolin::bench {

// One text run of a page with its font and where its line's baseline starts.
struct PdfTextRun {
    QFont font;
    QPointF at;
    QString text;
};
using PdfTextPages = QList<QList<PdfTextRun>>;

inline PdfTextPages pdfTextRunsOf(const LaidOutDocument& document)
{
    PdfTextPages pages;
    for (const LaidOutPage& page : document.pages) {
        QList<PdfTextRun> runs;
        for (const DrawOperation& op : page.operations) {
            if (op.kind != DrawOperation::Kind::Text && op.kind != DrawOperation::Kind::RichText)
                continue;
            QString text = op.text;
            if (op.kind == DrawOperation::Kind::RichText) {
                QTextDocument html;
                html.setHtml(op.text);
                text = html.toPlainText();
            }
            runs.append({op.font, op.rect.topLeft() + QPointF(0, QFontMetricsF(op.font).ascent()), text});
        }
        pages.append(runs);
    }
    return pages;
}

// Draws `pages` into the A4 PDF file `path`; false when it cannot be written.
inline bool drawPdfTextRuns(const PdfTextPages& pages, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QPdfWriter writer(&file);
    writer.setResolution(int(referenceDpi));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    for (qsizetype page = 0; page < pages.size(); ++page) {
        if (page > 0)
            writer.newPage();
        for (const PdfTextRun& run : pages[page]) {
            painter.setFont(run.font);
            painter.drawText(run.at, run.text);
        }
    }
    return painter.end();
}

// Passes each produced document on to `next` (when there is one) and keeps
// the text runs of the documents of the last action (clear() before it).
class TextRunRecorder final : public DocumentOutput {
public:
    explicit TextRunRecorder(DocumentOutput* next = nullptr) : next_(next) {}
    QString printerProblem() override { return next_ ? next_->printerProblem() : QString(); }
    bool produce(const ProducedDocument& document, QString* errorText) override
    {
        documents_.append(pdfTextRunsOf(document.pages));
        return next_ ? next_->produce(document, errorText) : true;
    }
    void clear() { documents_.clear(); }
    const QList<PdfTextPages>& documents() const { return documents_; }

private:
    DocumentOutput* next_;
    QList<PdfTextPages> documents_;
};

} // namespace vardolin::bench
