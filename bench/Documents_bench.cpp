// Documents: the layout of a long document into pages, an invoice written
// as PDF, and a run of invoices bound, laid out and written as PDF one after
// the other, as a batch print does. The lines are made in memory; reading
// them is the order lists' and the line reads' business.
#include "documents/DocumentBinding.h"
#include "documents/ReportLayout.h"
#include "documents/ReportOutput.h"
#include "documents/ReportTemplate.h"
#include "shell/Texts.h"
#include "support/BenchMain.h"
#include "support/BenchShared.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace vardolin;

namespace {

using bench::danishTexts;

const bench::NeedsWidgets needsWidgets;

std::shared_ptr<const ReportTemplate> invoiceLayout()
{
    static ReportTemplateCache cache;
    return cache.loadDocument(QStringLiteral(VARDOLIN_SOURCE_DIR "/data/faktura/standard.rtm"), danishTexts()).layout;
}

// An invoice of `count` lines as orders have them: a heading every 25 lines,
// a text line now and then, discounts on some lines, a driving line last.
DocumentInput invoice(int count, int number)
{
    DocumentInput input;
    input.kind = DocumentKind::Invoice;
    input.device = OutputDevice::Pdf;
    input.title = danishTexts().textById(312) + QLatin1Char(' ') + QString::number(number);
    input.order = DataRow{{QStringLiteral("rt"), QStringLiteral("-5%")}, {QStringLiteral("betaling"), QStringLiteral("1")},
                          {QStringLiteral("custnr"), QStringLiteral("20456789")}, {QStringLiteral("unr"), 4},
                          {QStringLiteral("usefromdate"), QDateTime(QDate(2024, 6, 14), QTime(8, 0))},
                          {QStringLiteral("status"), QStringLiteral("0")}};
    input.customer = DataRow{{QStringLiteral("navn"), QStringLiteral("Åge Ærø")},
                             {QStringLiteral("adresse"), QStringLiteral("Søndergade 5")},
                             {QStringLiteral("postnr"), QStringLiteral("8000")},
                             {QStringLiteral("postby"), QStringLiteral("Aarhus C")}};
    input.setup = DataRow{{QStringLiteral("hidevnr"), QStringLiteral("0")}};
    input.dialogDate = input.today = QDate(2024, 6, 20);
    for (int i = 0; i < count; ++i) {
        const QString type = i == count - 1 ? QStringLiteral("9")
                             : i % 25 == 0  ? QStringLiteral("10")
                             : i % 40 == 7  ? QStringLiteral("30")
                                            : QStringLiteral("0");
        input.lines.append(DataRow{{QStringLiteral("varetype"), type},
                                   {QStringLiteral("vnr"), QStringLiteral("10-%1").arg(100 + i)},
                                   {QStringLiteral("vnavn"), QStringLiteral("Vare nummer %1 med et navn af almindelig længde").arg(i)},
                                   {QStringLiteral("antal"), QString::number(1 + i % 30)},
                                   {QStringLiteral("price1"), QStringLiteral("%1,50").arg(5 + i % 90)},
                                   {QStringLiteral("rt"), i % 3 == 0 ? QStringLiteral("-10%") : QStringLiteral("0")},
                                   {QStringLiteral("norabat"), i % 5 == 0 ? QStringLiteral("1") : QStringLiteral("0")},
                                   {QStringLiteral("moms"), QStringLiteral("25")}});
    }
    return input;
}

void LayoutOf500Lines(benchmark::State& state)
{
    const auto layout = invoiceLayout();
    const BoundDocument bound = bindDocument(invoice(500, 1), danishTexts());
    int pages = 0;
    for (auto _ : state) {
        const LaidOutDocument doc = layoutDocument(*layout, bound, bound.title, QDate(2024, 6, 20));
        pages = int(doc.pages.size());
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(LayoutOf500Lines)->Unit(benchmark::kMillisecond);

void InvoiceOf200LinesToPdf(benchmark::State& state)
{
    const auto layout = invoiceLayout();
    const DocumentInput input = invoice(200, 1);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("faktura.pdf"));
    for (auto _ : state) {
        const BoundDocument bound = bindDocument(input, danishTexts());
        const LaidOutDocument doc = layoutDocument(*layout, bound, bound.title, QDate(2024, 6, 20));
        if (!writePdf(doc, path, bound.title))
            state.SkipWithError("PDF not written");
    }
}
BENCHMARK(InvoiceOf200LinesToPdf)->Unit(benchmark::kMillisecond);

// 100 invoices of 5 to 60 lines, each bound, laid out and written to its own file.
void HundredInvoicesToPdf(benchmark::State& state)
{
    const auto layout = invoiceLayout();
    QList<DocumentInput> inputs;
    for (int i = 0; i < 100; ++i)
        inputs.append(invoice(5 + (i * 7) % 56, 5000 + i));
    QTemporaryDir dir;
    qint64 pages = 0;
    for (auto _ : state) {
        for (int i = 0; i < inputs.size(); ++i) {
            const BoundDocument bound = bindDocument(inputs[i], danishTexts());
            const LaidOutDocument doc = layoutDocument(*layout, bound, bound.title, QDate(2024, 6, 20));
            pages += doc.pages.size();
            if (!writePdf(doc, dir.filePath(QStringLiteral("f%1.pdf").arg(i)), bound.title))
                state.SkipWithError("PDF not written");
        }
    }
    state.counters["pages/s"] = benchmark::Counter(double(pages), benchmark::Counter::kIsRate);
}
BENCHMARK(HundredInvoicesToPdf)->Unit(benchmark::kMillisecond);

} // namespace
