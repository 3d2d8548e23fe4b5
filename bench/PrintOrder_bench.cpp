// Printing one order on the bench database: invoicing an order (the order
// row locked, the number taken, the status written), the four paper
// documents of a 50-line order written on the printer's PDF format, and the
// credit copy of a 200-line invoice. The rows it adds carry order numbers
// starting with "PB" and are removed at the end. Invoicing and the credit
// copy are measured beside their floors in the same run (see
// support/NumberingFloors.h): the same rows written through the client
// library in one transaction with the fewest statements; the four documents
// beside the order's head and lines streamed, the invoicing floor and the
// same pages' text drawn into four PDF files (support/PdfFloor.h).
#include "documents/OrderNumbering.h"
#include "documents/PrintOrder.h"
#include "shell/AppState.h"
#include "shell/PrintLinks.h"
#include "shell/Texts.h"
#include "support/BenchDatabase.h"
#include "support/BenchMain.h"
#include "support/BenchShared.h"
#include "support/BenchPrompter.h"
#include "support/FloorRatio.h"
#include "support/NumberingFloors.h"
#include "support/PdfFloor.h"
#include "support/SellerProgramFolder.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace vardolin;

namespace {

using bench::danishTexts;

const bench::NeedsWidgets needsWidgets;

void removeBenchRows(Database& db)
{
    db.exec(QStringLiteral("DELETE FROM ordre WHERE ordrenr LIKE 'PB%'"));
    db.exec(QStringLiteral("DELETE FROM mainordre WHERE ordrenr LIKE 'PB%'"));
}

void InvoiceOneOrder(benchmark::State& state)
{
    auto db = bench::connectBench();
    removeBenchRows(*db);
    const bench::InvoicingFloor floor(*db);
    const qint64 floorOrder = bench::addNumberedOrder(*db, QStringLiteral("PBF1"), QStringLiteral("0"), 0);
    bench::FloorRatio figures;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        figures.timeFloor([&] {
            if (!floor.run({floorOrder}, QDate(2024, 6, 20), QStringLiteral("AB"), QStringLiteral("1")))
                state.SkipWithError("floor not written");
        });
        db->exec(QStringLiteral("UPDATE mainordre SET status = '0', faknr = NULL, fakdate = NULL WHERE ID = ?"),
                 {floorOrder});
        const qint64 id = bench::addNumberedOrder(*db, QStringLiteral("PBI%1").arg(++n), QStringLiteral("0"), 0);
        state.ResumeTiming();
        figures.timeAction([&] {
            benchmark::DoNotOptimize(
                invoiceOrder(*db, id, QDate(2024, 6, 20), QStringLiteral("AB"), QStringLiteral("1")));
        });
    }
    removeBenchRows(*db);
    figures.report(state, "invoice");
}
BENCHMARK(InvoiceOneOrder)->Unit(benchmark::kMillisecond);

void FourPaperDocumentsOf50Lines(benchmark::State& state)
{
    auto db = bench::connectBench();
    removeBenchRows(*db);
    const qint64 id = bench::addNumberedOrder(*db, QStringLiteral("PBD1"), QStringLiteral("0"), 50,
                                              bench::LineHeadings::EveryTwentyFifthLine);
    const qint64 floorOrder = bench::addNumberedOrder(*db, QStringLiteral("PBF2"), QStringLiteral("0"), 50,
                                                      bench::LineHeadings::EveryTwentyFifthLine);
    const bench::InvoicingFloor invoicing(*db);
    MYSQL* connection = forecastdetail::nativeConnection(*db);
    if (!connection || !invoicing.ok()) {
        state.SkipWithError("no client-library connection");
        return;
    }
    QTemporaryDir folder;
    QTemporaryDir floorFolder;
    // The program folder as a business has it, its seller filled in.
    QTemporaryDir program;
    if (!test::makeSellerProgramFolder(QStringLiteral(VARDOLIN_SOURCE_DIR "/data"), program.path())) {
        state.SkipWithError("the program folder could not be made");
        return;
    }
    bench::BenchPrompter prompter;
    SystemDocumentOutput printer(nullptr, prompter);
    printer.setPdfFolder(folder.path());
    bench::TextRunRecorder output(&printer);
    bench::OrderListPrintLinks links;
    links.selected = id;
    links.choice.button = PrintButton::Print;
    links.choice.templateName = QStringLiteral("standard.rtm");
    links.choice.invoiceDate = QDate(2024, 6, 20);
    for (DocumentBox* box : {&links.choice.confirmation, &links.choice.deliveryNote, &links.choice.invoice,
                             &links.choice.packingSlip})
        *box = DocumentBox{true, true, 1};
    AppState appState;
    PrintOrderAction action(*db, appState, prompter, danishTexts(), program.path() + QLatin1Char('/'),
                            {&links, &links, &links, nullptr, &output});
    bench::FloorRatio figures;
    for (auto _ : state) {
        state.PauseTiming();
        db->exec(QStringLiteral("UPDATE mainordre SET status = '0' WHERE ID = ?"), {id});
        output.clear();
        state.ResumeTiming();
        figures.timeAction([&] { action.run(); });
        state.PauseTiming();
        // The floor, after the action whose pages it draws.
        figures.timeFloor([&] {
            bool ok = bench::streamRows(connection, "SELECT * FROM mainordre WHERE ID = " + QByteArray::number(floorOrder))
                          == 1
                      && bench::streamRows(connection, QByteArrayLiteral("SELECT * FROM ordre WHERE ordrenr = 'PBF2' "
                                                                        "ORDER BY linienr, ID"))
                             == 50
                      && invoicing.run({floorOrder}, QDate(2024, 6, 20), QStringLiteral("AB"), QStringLiteral("1"));
            for (qsizetype i = 0; i < output.documents().size(); ++i)
                ok = ok && bench::drawPdfTextRuns(output.documents()[i], floorFolder.filePath(QStringLiteral("%1.pdf").arg(i)));
            if (!ok)
                state.SkipWithError("floor not written");
        });
        db->exec(QStringLiteral("UPDATE mainordre SET status = '0', faknr = NULL, fakdate = NULL WHERE ID = ?"),
                 {floorOrder});
        if (output.documents().size() != 4)
            state.SkipWithError("not four documents");
        state.ResumeTiming();
    }
    removeBenchRows(*db);
    figures.report(state, "documents");
}
BENCHMARK(FourPaperDocumentsOf50Lines)->Unit(benchmark::kMillisecond)->Iterations(10);

void CreditCopyOf200Lines(benchmark::State& state)
{
    auto db = bench::connectBench();
    removeBenchRows(*db);
    const qint64 id = bench::addNumberedOrder(*db, QStringLiteral("PBC1"), QStringLiteral("3"), 200,
                                              bench::LineHeadings::EveryTwentyFifthLine);
    const qint64 floorInvoice = bench::addNumberedOrder(*db, QStringLiteral("PBC2"), QStringLiteral("3"), 200,
                                                        bench::LineHeadings::EveryTwentyFifthLine);
    const bench::CreditCopyFloor floor(*db, "PBF");
    bench::FloorRatio figures;
    QList<CreditCopy> copies;
    for (auto _ : state) {
        state.PauseTiming();
        figures.timeFloor([&] {
            if (!floor.run(floorInvoice, QStringLiteral("PBC2")))
                state.SkipWithError("floor not written");
        });
        // The invoice as not yet credited, so that each copy is a first one.
        db->exec(QStringLiteral("UPDATE mainordre SET kreditnr = NULL WHERE ID = ?"), {id});
        state.ResumeTiming();
        figures.timeAction([&] { copies << makeCreditCopy(*db, id, QDate(2024, 6, 20)); });
    }
    bench::removeCreditCopies(*db, copies);
    removeBenchRows(*db);
    figures.report(state, "copy");
}
BENCHMARK(CreditCopyOf200Lines)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
