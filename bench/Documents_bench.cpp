// Documents: the invoice of a saved order of 500 (and 200) lines on the bench
// database from reading the order to the PDF file written, as the user waits
// for it, against its floor measured in the same run; the layout of a long
// document into pages, an invoice written as PDF, and a run of invoices
// bound, laid out and written as PDF one after the other, as a batch print
// does, of lines made in memory.
#include "documents/DocumentBinding.h"
#include "documents/DocumentRender.h"
#include "documents/ReportLayout.h"
#include "documents/ReportOutput.h"
#include "documents/ReportTemplate.h"
#include "masterdata/NativeStatement.h"
#include "shell/Texts.h"
#include "support/BenchDatabase.h"
#include "support/BenchMain.h"
#include "support/BenchShared.h"
#include "support/ClientFloor.h"
#include "support/FloorRatio.h"
#include "support/PdfFloor.h"

#include <QBuffer>
#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextDocument>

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
    SavedOrder& order = input.order;
    order.orderDiscount = QStringLiteral("-5%");
    order.paymentTerm = QStringLiteral("1");
    order.customerNumber = QStringLiteral("20456789");
    order.customerSeriesNumber = 4;
    order.useFrom = QDateTime(QDate(2024, 6, 14), QTime(8, 0));
    order.status = OrderStatus::Order;
    order.customer.name = QStringLiteral("Åge Ærø");
    order.customer.address = QStringLiteral("Søndergade 5");
    order.customer.postCode = QStringLiteral("8000");
    order.customer.town = QStringLiteral("Aarhus C");
    input.setup = DataRow{{QStringLiteral("hidevnr"), QStringLiteral("0")}};
    input.dialogDate = input.today = QDate(2024, 6, 20);
    for (int i = 0; i < count; ++i) {
        const QString type = i == count - 1 ? QStringLiteral("9")
                             : i % 25 == 0  ? QStringLiteral("10")
                             : i % 40 == 7  ? QStringLiteral("30")
                                            : QStringLiteral("0");
        SavedOrderLine line;
        line.type = type;
        line.itemNumber = QStringLiteral("10-%1").arg(100 + i);
        line.name = QStringLiteral("Vare nummer %1 med et navn af almindelig længde").arg(i);
        line.quantity = QString::number(1 + i % 30);
        line.price = QStringLiteral("%1,50").arg(5 + i % 90);
        line.discount = i % 3 == 0 ? QStringLiteral("-10%") : QStringLiteral("0");
        line.noDiscount = i % 5 == 0 ? QStringLiteral("1") : QStringLiteral("0");
        line.vatRate = QStringLiteral("25");
        order.lines.append(line);
    }
    return input;
}

// A saved order of `count` lines as invoice() makes them, for the bench
// database's first customer.
void addSavedOrder(Database& db, const QString& ordrenr, int count)
{
    const QString customer = db.scalar(QStringLiteral("SELECT custnr FROM cust ORDER BY id LIMIT 1")).toString();
    const DocumentInput made = invoice(count, 1);
    db.exec(QStringLiteral("INSERT INTO mainordre (ordrenr, status, custnr, unr, navn, Oadresse, levering, rt, "
                           "betaling, DeliveryDate, UsefromDate, ReturnDate, dato) VALUES (?, '0', ?, 4, 'Åge Ærø', "
                           "'Søndergade 5', '1', '-5%', '1', '2024-06-14 08:00', '2024-06-14 08:00', "
                           "'2024-06-17 08:00', '2024-06-01 10:00')"),
            {ordrenr, customer});
    QStringList rows;
    QVariantList values;
    for (int i = 0; i < made.order.lines.size(); ++i) {
        const SavedOrderLine& line = made.order.lines[i];
        rows << QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        values << ordrenr << i + 1 << line.itemNumber << line.name << line.quantity << line.type << line.price
               << line.discount << line.noDiscount << line.vatRate;
    }
    db.exec(QStringLiteral("INSERT INTO ordre (ordrenr, linienr, vnr, vnavn, antal, varetype, Price1, rt, norabat, "
                           "moms) VALUES %1")
                .arg(rows.join(QStringLiteral(", "))),
            values);
}

void removeSavedOrder(Database& db, const QString& ordrenr)
{
    db.exec(QStringLiteral("DELETE FROM ordre WHERE ordrenr = ?"), {ordrenr});
    db.exec(QStringLiteral("DELETE FROM mainordre WHERE ordrenr = ?"), {ordrenr});
}

// The invoice of a saved order, nothing written to the database: its order,
// customer, settings and lines read, bound to the shipped layout, laid out
// and written to a PDF file, as "Udskriv" to a PDF file or vardolin-render
// does it. The floor, measured in the same run: the same lines read with one
// SELECT streamed through the client library, and the same pages' text runs
// drawn with QPainter straight into a QPdfWriter file.
void InvoiceOfSavedOrderToPdf(benchmark::State& state)
{
    const int count = int(state.range(0));
    std::unique_ptr<Database> db = bench::connectBench();
    const QString ordrenr = QStringLiteral("DR%1").arg(count);
    removeSavedOrder(*db, ordrenr);
    addSavedOrder(*db, ordrenr, count);
    MYSQL* connection = forecastdetail::nativeConnection(*db);
    if (!connection) {
        state.SkipWithError("no client-library connection");
        return;
    }
    const QByteArray lines = QStringLiteral("SELECT * FROM ordre WHERE ordrenr = '%1' AND varetype <> '31' "
                                            "AND varetype <> '19' ORDER BY linienr, ID")
                                 .arg(ordrenr)
                                 .toUtf8();

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("faktura.pdf"));
    const QString floorPath = folder.filePath(QStringLiteral("floor.pdf"));
    RenderRequest request;
    request.ordrenr = ordrenr;
    request.kind = RenderedKind::Invoice;
    request.dataFolder = QStringLiteral(VARDOLIN_SOURCE_DIR "/data/");
    request.device = OutputDevice::Pdf;
    request.today = QDate(2024, 6, 20);
    ReportTemplateCache cache;
    const auto invoiceToPdf = [&] {
        const RenderResult result = renderSavedOrder(*db, danishTexts(), cache, request);
        if (!result.errorText.isEmpty() || !writePdf(result.pages, path, result.title))
            return RenderResult();
        return result;
    };
    // Once before the timing: the layout read and kept, the fonts found.
    const RenderResult first = invoiceToPdf();
    const bench::PdfTextPages pages = bench::pdfTextRunsOf(first.pages);
    qsizetype runs = 0;
    for (const QList<bench::PdfTextRun>& page : pages)
        runs += page.size();

    bench::FloorRatio figures;
    qsizetype streamed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        figures.timeFloor([&] {
            streamed = qsizetype(bench::streamRows(connection, lines));
            bench::drawPdfTextRuns(pages, floorPath);
        });
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        const RenderResult result = invoiceToPdf();
        figures.addAction(timer.nsecsElapsed() / 1e6);
        if (result.pages.pages.size() != pages.size() || streamed != count)
            state.SkipWithError("fakturaen blev ikke skrevet");
    }
    removeSavedOrder(*db, ordrenr);
    figures.report(state, "pdf");
    const double median = state.counters["pdf_ms"];
    state.counters["pages"] = double(pages.size());
    state.counters["text_runs"] = double(runs);
    state.counters["pages/s"] = median > 0 ? pages.size() * 1000.0 / median : 0;
    state.counters["floor_pages/s"] =
        state.counters["floor_ms"] > 0 ? pages.size() * 1000.0 / state.counters["floor_ms"] : 0;
}
BENCHMARK(InvoiceOfSavedOrderToPdf)->Arg(500)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor of a layout: every text run of the laid-out pages measured once
// in its font, which no layout that breaks lines and pages can skip; the
// placing itself is taken as free.
void LayoutOf500Lines(benchmark::State& state)
{
    const auto layout = invoiceLayout();
    const BoundDocument bound = bindDocument(invoice(500, 1), danishTexts());
    const bench::PdfTextPages runs =
        bench::pdfTextRunsOf(layoutDocument(*layout, bound, bound.title, QDate(2024, 6, 20)));
    bench::FloorRatio figures;
    int pages = 0;
    for (auto _ : state) {
        figures.timeAction([&] {
            const LaidOutDocument doc = layoutDocument(*layout, bound, bound.title, QDate(2024, 6, 20));
            pages = int(doc.pages.size());
        });
        benchmark::DoNotOptimize(pages);
        state.PauseTiming();
        figures.timeFloor([&] {
            qreal width = 0;
            for (const QList<bench::PdfTextRun>& page : runs) {
                for (const bench::PdfTextRun& run : page)
                    width += QFontMetricsF(run.font).horizontalAdvance(run.text);
            }
            benchmark::DoNotOptimize(width);
        });
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
    figures.report(state, "layout");
}
BENCHMARK(LayoutOf500Lines)->Unit(benchmark::kMillisecond);

// Floor: the same pages' text runs drawn straight into a QPdfWriter file.
void InvoiceOf200LinesToPdf(benchmark::State& state)
{
    const auto layout = invoiceLayout();
    const DocumentInput input = invoice(200, 1);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("faktura.pdf"));
    const QString floorPath = dir.filePath(QStringLiteral("floor.pdf"));
    const BoundDocument once = bindDocument(input, danishTexts());
    const bench::PdfTextPages runs = bench::pdfTextRunsOf(layoutDocument(*layout, once, once.title, QDate(2024, 6, 20)));
    bench::FloorRatio figures;
    for (auto _ : state) {
        bool written = false;
        figures.timeAction([&] {
            const BoundDocument bound = bindDocument(input, danishTexts());
            const LaidOutDocument doc = layoutDocument(*layout, bound, bound.title, QDate(2024, 6, 20));
            written = writePdf(doc, path, bound.title);
        });
        if (!written)
            state.SkipWithError("PDF not written");
        state.PauseTiming();
        figures.timeFloor([&] { bench::drawPdfTextRuns(runs, floorPath); });
        state.ResumeTiming();
    }
    state.counters["pages"] = double(runs.size());
    figures.report(state, "pdf");
}
BENCHMARK(InvoiceOf200LinesToPdf)->Unit(benchmark::kMillisecond);

// 100 invoices of 5 to 60 lines, each bound, laid out and written to its own
// file. Floor: the same pages' text runs drawn straight into 100 QPdfWriter
// files.
void HundredInvoicesToPdf(benchmark::State& state)
{
    const auto layout = invoiceLayout();
    QList<DocumentInput> inputs;
    QList<bench::PdfTextPages> runs;
    for (int i = 0; i < 100; ++i) {
        inputs.append(invoice(5 + (i * 7) % 56, 5000 + i));
        const BoundDocument bound = bindDocument(inputs.last(), danishTexts());
        runs.append(bench::pdfTextRunsOf(layoutDocument(*layout, bound, bound.title, QDate(2024, 6, 20))));
    }
    QTemporaryDir dir;
    bench::FloorRatio figures;
    qint64 pages = 0;
    for (auto _ : state) {
        bool written = true;
        figures.timeAction([&] {
            for (int i = 0; i < inputs.size(); ++i) {
                const BoundDocument bound = bindDocument(inputs[i], danishTexts());
                const LaidOutDocument doc = layoutDocument(*layout, bound, bound.title, QDate(2024, 6, 20));
                pages += doc.pages.size();
                written = writePdf(doc, dir.filePath(QStringLiteral("f%1.pdf").arg(i)), bound.title) && written;
            }
        });
        if (!written)
            state.SkipWithError("PDF not written");
        state.PauseTiming();
        figures.timeFloor([&] {
            for (int i = 0; i < runs.size(); ++i)
                bench::drawPdfTextRuns(runs[i], dir.filePath(QStringLiteral("floor%1.pdf").arg(i)));
        });
        state.ResumeTiming();
    }
    state.counters["pages/s"] = benchmark::Counter(double(pages), benchmark::Counter::kIsRate);
    figures.report(state, "pdf");
}
BENCHMARK(HundredInvoicesToPdf)->Unit(benchmark::kMillisecond);

} // namespace
