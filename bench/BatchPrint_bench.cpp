// Batch printing on the bench database: 200 ticked orders invoiced on the
// printer with every invoice written as a PDF, the numbering writes of 200
// invoices alone, and the credit copy of a 200-line invoice. The rows it
// adds carry order numbers starting with "BP" and are removed at the end.
// Each is measured beside its floor in the same run.
#include "documents/BatchPrint.h"
#include "documents/OrderNumbering.h"
#include "documents/ReportOutput.h"
#include "shell/AppState.h"
#include "shell/Texts.h"
#include "support/BenchDatabase.h"
#include "support/BenchMain.h"
#include "support/BenchShared.h"
#include "support/BenchPrompter.h"
#include "support/FloorRatio.h"
#include "support/NumberingFloors.h"
#include "support/PdfFloor.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace vardolin;

namespace {

using bench::danishTexts;

const bench::NeedsWidgets needsWidgets;

void removeBenchRows(Database& db)
{
    db.exec(QStringLiteral("DELETE FROM ordre WHERE ordrenr LIKE 'BP%'"));
    db.exec(QStringLiteral("DELETE FROM mainordre WHERE ordrenr LIKE 'BP%'"));
}

// Each produced document written as a PDF file, as a printer's PDF format would.
class PdfRecorder final : public DocumentOutput {
public:
    explicit PdfRecorder(QString folder) : folder_(std::move(folder)) {}
    QString printerProblem() override { return {}; }
    bool produce(const ProducedDocument& document, QString* errorText) override
    {
        return writePdf(document.pages, folder_ + QStringLiteral("/%1.pdf").arg(++files_), document.title, errorText);
    }
    int files() const { return files_; }

private:
    QString folder_;
    int files_ = 0;
};

class Links final : public ListedDocumentsLink, public PrintDialogsLink {
public:
    QList<qint64> ticked;
    PrintDialogResult choice;
    qint64 selectedDocumentId() override { return 0; }
    QList<qint64> tickedDocumentIds() override { return ticked; }
    bool orderScreenShowing() override { return false; }
    void reloadList() override {}
    void checkCustomer(qint64) override {}
    PrintDialogResult runPrintDialog(const PrintDialogSetup&) override { return choice; }
};

QList<qint64> addOrders(Database& db, const QString& prefix, int count, int lines)
{
    QList<qint64> ids;
    for (int n = 1; n <= count; ++n)
        ids << bench::addNumberedOrder(db, QStringLiteral("%1%2").arg(prefix).arg(n), QStringLiteral("0"), lines);
    return ids;
}

void reopen(Database& db, const QString& prefix)
{
    db.exec(QStringLiteral("UPDATE mainordre SET status = '0', faknr = NULL, fakdate = NULL WHERE ordrenr LIKE ?"),
            {prefix + QLatin1Char('%')});
}

void Invoice200OrdersOnThePrinterAsPdf(benchmark::State& state)
{
    auto db = bench::connectBench();
    removeBenchRows(*db);
    Links links;
    links.ticked = addOrders(*db, QStringLiteral("BPA"), 200, 10);
    links.choice.button = PrintButton::Print;
    links.choice.templateName = QStringLiteral("standard.rtm");
    links.choice.invoiceDate = QDate(2024, 6, 20);
    links.choice.invoice = DocumentBox{true, true, 1};
    AppState appState;
    bench::BenchPrompter prompter;
    // The floor, after the action whose pages it draws: 200 orders of its
    // own with their lines read by two streamed SELECTs, invoiced at once
    // (support/NumberingFloors.h) and the action's pages' text drawn into 200
    // PDF files (support/PdfFloor.h).
    const QList<qint64> floorIds = addOrders(*db, QStringLiteral("BPP"), 200, 10);
    const bench::InvoicingFloor invoicing(*db);
    MYSQL* connection = forecastdetail::nativeConnection(*db);
    if (!connection || !invoicing.ok()) {
        state.SkipWithError("no client-library connection");
        return;
    }
    bench::FloorRatio figures;
    for (auto _ : state) {
        state.PauseTiming();
        reopen(*db, QStringLiteral("BPA"));
        reopen(*db, QStringLiteral("BPP"));
        QTemporaryDir folder;
        PdfRecorder pdfs(folder.path());
        bench::TextRunRecorder output(&pdfs);
        BatchPrintAction action(*db, appState, prompter, danishTexts(), QStringLiteral(VARDOLIN_SOURCE_DIR "/"),
                                {&links, &links, &output, nullptr});
        state.ResumeTiming();
        figures.timeAction([&] { action.run(); });
        state.PauseTiming();
        if (pdfs.files() != 200)
            state.SkipWithError("not every invoice was written");
        QTemporaryDir floorFolder;
        figures.timeFloor([&] {
            bool ok = bench::streamRows(connection, QByteArrayLiteral("SELECT * FROM mainordre WHERE ordrenr LIKE 'BPP%'"))
                          == 200
                      && bench::streamRows(connection, QByteArrayLiteral("SELECT * FROM ordre WHERE ordrenr LIKE 'BPP%' "
                                                                        "ORDER BY ordrenr, linienr, ID"))
                             == 2000
                      && invoicing.run(floorIds, QDate(2024, 6, 20), QString(), QStringLiteral("1"));
            for (qsizetype i = 0; i < output.documents().size(); ++i)
                ok = ok
                     && bench::drawPdfTextRuns(output.documents()[i],
                                               floorFolder.filePath(QStringLiteral("%1.pdf").arg(i)));
            if (!ok)
                state.SkipWithError("floor not written");
        });
        state.ResumeTiming();
    }
    removeBenchRows(*db);
    figures.report(state, "batch");
}
BENCHMARK(Invoice200OrdersOnThePrinterAsPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

void NumberingOf200Invoices(benchmark::State& state)
{
    auto db = bench::connectBench();
    removeBenchRows(*db);
    const QList<qint64> ids = addOrders(*db, QStringLiteral("BPN"), 200, 0);
    // The floor: 200 other orders invoiced at once, their 200 numbers taken
    // in one counting UPDATE and the heads written by one UPDATE, in one
    // transaction (see support/NumberingFloors.h).
    const QList<qint64> floorIds = addOrders(*db, QStringLiteral("BPF"), 200, 0);
    const bench::InvoicingFloor floor(*db);
    bench::FloorRatio figures;
    for (auto _ : state) {
        state.PauseTiming();
        reopen(*db, QStringLiteral("BPF"));
        figures.timeFloor([&] {
            if (!floor.run(floorIds, QDate(2024, 6, 20), QString(), QStringLiteral("1")))
                state.SkipWithError("floor not written");
        });
        reopen(*db, QStringLiteral("BPN"));
        state.ResumeTiming();
        figures.timeAction([&] {
            for (const qint64 id : ids)
                benchmark::DoNotOptimize(invoiceOrder(*db, id, QDate(2024, 6, 20), QString(), QStringLiteral("1")));
        });
    }
    removeBenchRows(*db);
    figures.report(state, "numbering");
}
BENCHMARK(NumberingOf200Invoices)->Unit(benchmark::kMillisecond)->Iterations(3);

void CreditCopyOf200LineInvoice(benchmark::State& state)
{
    auto db = bench::connectBench();
    removeBenchRows(*db);
    const qint64 id = bench::addNumberedOrder(*db, QStringLiteral("BPC1"), QStringLiteral("3"), 200);
    // The floor: numbers taken and head and lines copied on the server (see
    // support/NumberingFloors.h), from an invoice of its own.
    const qint64 floorInvoice = bench::addNumberedOrder(*db, QStringLiteral("BPC2"), QStringLiteral("3"), 200);
    const bench::CreditCopyFloor floor(*db, "BPF");
    bench::FloorRatio figures;
    QList<CreditCopy> copies;
    for (auto _ : state) {
        state.PauseTiming();
        figures.timeFloor([&] {
            if (!floor.run(floorInvoice, QStringLiteral("BPC2")))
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
BENCHMARK(CreditCopyOf200LineInvoice)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
