// Printing one order on the bench database: invoicing an order (the order
// row locked, the number taken, the status written), the four paper
// documents of a 50-line order written on the printer's PDF format, and the
// credit copy of a 200-line invoice. The rows it adds carry order numbers
// starting with "PB" and are removed at the end.
#include "documents/OrderNumbering.h"
#include "documents/PrintOrder.h"
#include "shell/AppState.h"
#include "shell/PrintLinks.h"
#include "shell/Texts.h"
#include "support/BenchDatabase.h"
#include "support/BenchMain.h"
#include "support/BenchPrompter.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace vardolin;

namespace {

const bench::NeedsWidgets needsWidgets;

const LanguageTexts& texts()
{
    static const LanguageTexts loaded = [] {
        LanguageTexts t;
        t.load(QStringLiteral(VARDOLIN_SOURCE_DIR "/data/Dansk.lng"));
        return t;
    }();
    return loaded;
}

qint64 addOrder(Database& db, const QString& ordrenr, const QString& status, int lines)
{
    db.exec(QStringLiteral("INSERT INTO mainordre (ordrenr, status, custnr, unr, navn, Oadresse, levering, "
                           "DeliveryDate, ReturnDate, faknr) VALUES (?, ?, '20456789', 4, 'Åge Ærø', "
                           "'Søndergade 5', '1', '2024-06-14 08:00', '2024-06-17 08:00', ?)"),
            {ordrenr, status, status == QLatin1String("3") ? QVariant(QStringLiteral("5000")) : QVariant()});
    const qint64 id = db.lastInsertId();
    for (int i = 1; i <= lines; ++i)
        db.exec(QStringLiteral("INSERT INTO ordre (ordrenr, linienr, vnr, vnavn, antal, varetype, Price1, rt, moms, "
                               "norabat) VALUES (?, ?, ?, ?, ?, ?, '12,50', '0', '25', '0')"),
                {ordrenr, i, QStringLiteral("10-%1").arg(100 + i), QStringLiteral("Vare nummer %1").arg(i),
                 QString::number(1 + i % 20), i % 25 == 1 ? QStringLiteral("10") : QStringLiteral("0")});
    return id;
}

void removeBenchRows(Database& db)
{
    db.exec(QStringLiteral("DELETE FROM ordre WHERE ordrenr LIKE 'PB%'"));
    db.exec(QStringLiteral("DELETE FROM mainordre WHERE ordrenr LIKE 'PB%'"));
}

class Links final : public OrderListLink, public EmployeePickLink, public PrintDialogsLink {
public:
    qint64 selected = 0;
    PrintDialogResult choice;
    qint64 selectedDocumentId() override { return selected; }
    bool orderScreenShowing() override { return false; }
    void refreshOrderList() override {}
    std::optional<PickedEmployee> pickEmployee() override { return PickedEmployee{1, QStringLiteral("AB")}; }
    void checkCustomer(qint64) override {}
    PrintDialogResult runPrintDialog(const PrintDialogSetup&) override { return choice; }
};

void InvoiceOneOrder(benchmark::State& state)
{
    auto db = bench::connectBench();
    removeBenchRows(*db);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const qint64 id = addOrder(*db, QStringLiteral("PBI%1").arg(++n), QStringLiteral("0"), 0);
        state.ResumeTiming();
        benchmark::DoNotOptimize(invoiceOrder(*db, id, QDate(2024, 6, 20), QStringLiteral("AB"), QStringLiteral("1")));
    }
    removeBenchRows(*db);
}
BENCHMARK(InvoiceOneOrder)->Unit(benchmark::kMillisecond);

void FourPaperDocumentsOf50Lines(benchmark::State& state)
{
    auto db = bench::connectBench();
    removeBenchRows(*db);
    const qint64 id = addOrder(*db, QStringLiteral("PBD1"), QStringLiteral("0"), 50);
    QTemporaryDir folder;
    SystemDocumentOutput output(nullptr);
    output.setPdfFolder(folder.path());
    Links links;
    links.selected = id;
    links.choice.button = PrintButton::Print;
    links.choice.templateName = QStringLiteral("standard.rtm");
    links.choice.invoiceDate = QDate(2024, 6, 20);
    for (DocumentBox* box : {&links.choice.confirmation, &links.choice.deliveryNote, &links.choice.invoice,
                             &links.choice.packingSlip})
        *box = DocumentBox{true, true, 1};
    AppState appState;
    bench::BenchPrompter prompter;
    PrintOrderAction action(*db, appState, prompter, texts(), QStringLiteral(VARDOLIN_SOURCE_DIR "/"),
                            {&links, &links, &links, nullptr, &output});
    for (auto _ : state) {
        state.PauseTiming();
        db->exec(QStringLiteral("UPDATE mainordre SET status = '0' WHERE ID = ?"), {id});
        state.ResumeTiming();
        action.run();
    }
    removeBenchRows(*db);
}
BENCHMARK(FourPaperDocumentsOf50Lines)->Unit(benchmark::kMillisecond)->Iterations(10);

void CreditCopyOf200Lines(benchmark::State& state)
{
    auto db = bench::connectBench();
    removeBenchRows(*db);
    const qint64 id = addOrder(*db, QStringLiteral("PBC1"), QStringLiteral("3"), 200);
    QList<CreditCopy> copies;
    for (auto _ : state)
        copies << makeCreditCopy(*db, id, QDate(2024, 6, 20));
    // The copies take numbers of the order series.
    for (const CreditCopy& copy : copies) {
        db->exec(QStringLiteral("DELETE FROM ordre WHERE ordrenr = ?"), {copy.orderNumber});
        db->exec(QStringLiteral("DELETE FROM mainordre WHERE ID = ?"), {copy.orderId});
    }
    removeBenchRows(*db);
}
BENCHMARK(CreditCopyOf200Lines)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
