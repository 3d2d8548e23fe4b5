// Rebuilding the order screen's line list for a large order: 300 work lines
// (items with prices and discounts, cover-count and reference lines,
// headings, text lines, package heads and their hidden members) made into
// rows and shown in the list view. The rows come from work lines already
// read, so no database is needed.
#include "orders/LineListPanel.h"
#include "orders/OrderLines.h"
#include "support/BenchMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeWidget>

using namespace vardolin;

namespace {

const bench::NeedsWidgets needsWidgets;

QList<WorkLine> largeOrder()
{
    QList<WorkLine> lines;
    for (int i = 0; i < 300; ++i) {
        WorkLine line;
        line.id = i + 1;
        line.lineNo = i + 1;
        line.itemNumber = QStringLiteral("%1-%2").arg(10 + i / 30).arg(i);
        line.text = QStringLiteral("Vare nummer %1 med en lang tekst").arg(i);
        line.quantity = QString::number(1 + i % 40);
        line.prices[0] = QStringLiteral("%1,50").arg(10 + i % 90);
        line.discount = i % 3 == 0 ? QStringLiteral("-10%") : i % 3 == 1 ? QStringLiteral("-25") : QStringLiteral("0");
        line.status = i % 50 == 0 ? QStringLiteral("1") : QStringLiteral("0");
        line.covers = i % 7 == 0 ? QStringLiteral("1") : QStringLiteral("0");
        line.reference = i % 5 == 0 ? QStringLiteral("90-100") : QString();
        switch (i % 30) {
        case 0:
            line.type = QString::number(LineType::GroupHeading);
            break;
        case 1:
            line.type = QString::number(LineType::OrderText);
            line.showOrderText = QStringLiteral("1");
            break;
        case 2:
            line.type = QString::number(LineType::PackageHead);
            break;
        case 3:
        case 4:
            line.type = QString::number(LineType::PackageMember);
            break;
        case 29:
            line.itemNumber = QStringLiteral("90-100");
            line.type = QString::number(LineType::Fee);
            break;
        default:
            line.type = QString::number(LineType::Rental);
        }
        lines.append(line);
    }
    return lines;
}

void BuildAndFillLineList(benchmark::State& state)
{
    const QList<WorkLine> lines = largeOrder();
    const QList<AppState::ReferenceTally> tally{{QStringLiteral("90-100"), 240}};
    QTreeWidget list;
    setUpLineList(&list);
    list.resize(800, 500);
    list.show();
    for (auto _ : state) {
        const LineList built = buildLineList(lines, tally);
        fillLineList(&list, built.rows);
        // Laid out and painted as on screen.
        QApplication::processEvents();
        if (list.topLevelItemCount() != built.rows.size())
            state.SkipWithError("listen blev ikke fyldt");
    }
}
BENCHMARK(BuildAndFillLineList)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
