// Rebuilding the order screen's line list for a large order: 300 work lines
// (items with prices and discounts, cover-count and reference lines,
// headings, text lines, package heads and their hidden members) made into
// rows and shown in the list view. The rows come from work lines already
// read, so no database is needed. Measured against its floor in the same
// run.
#include "orders/LineListPanel.h"
#include "orders/OrderLines.h"
#include "support/BenchMain.h"
#include "support/FloorRatio.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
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
        line.quantityEntry = i % 50 == 0 ? QuantityEntry::Typed : QuantityEntry::FollowsTally;
        line.covers = i % 7 == 0 ? QStringLiteral("1") : QStringLiteral("0");
        line.reference = i % 5 == 0 ? QStringLiteral("90-100") : QString();
        switch (i % 30) {
        case 0:
            line.type = storedText(LineType::GroupHeading);
            break;
        case 1:
            line.type = storedText(LineType::OrderText);
            line.showOrderText = QStringLiteral("1");
            break;
        case 2:
            line.type = storedText(LineType::PackageHead);
            break;
        case 3:
        case 4:
            line.type = storedText(LineType::PackageMember);
            break;
        case 29:
            line.itemNumber = QStringLiteral("90-100");
            line.type = storedText(LineType::Fee);
            break;
        default:
            line.type = storedText(LineType::Rental);
        }
        lines.append(line);
    }
    return lines;
}

// The floor: the same rows' texts, made beforehand, put as plain items into
// a list view set up alike, the four number columns right-aligned, and
// painted there and then (the floor's paint must not be left pending for
// the action's event loop); any list of these rows on screen costs that much.
void BuildAndFillLineList(benchmark::State& state)
{
    const QList<WorkLine> lines = largeOrder();
    const QList<AppState::ReferenceTally> tally{{QStringLiteral("90-100"), 240}};
    QTreeWidget list;
    setUpLineList(&list);
    list.resize(800, 500);
    list.show();
    QList<QStringList> texts;
    for (const LineListRow& row : buildLineList(lines, tally).rows)
        texts.append({QStringLiteral(" "), row.number, row.name, row.quantity, row.price, row.discount, row.total});
    QTreeWidget floorList;
    setUpLineList(&floorList);
    floorList.resize(800, 500);
    floorList.show();
    bench::FloorRatio figures;
    for (auto _ : state) {
        state.PauseTiming();
        figures.timeFloor([&] {
            floorList.clear();
            QList<QTreeWidgetItem*> items;
            items.reserve(texts.size());
            for (const QStringList& row : texts) {
                auto* item = new QTreeWidgetItem(row);
                for (int column = 3; column < 7; ++column)
                    item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
                items.append(item);
            }
            floorList.addTopLevelItems(items);
            QApplication::processEvents();
            floorList.viewport()->repaint();
        });
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        const LineList built = buildLineList(lines, tally);
        fillLineList(&list, built.rows);
        // Laid out and painted as on screen.
        QApplication::processEvents();
        figures.addAction(timer.nsecsElapsed() / 1e6);
        if (list.topLevelItemCount() != built.rows.size() || floorList.topLevelItemCount() != texts.size())
            state.SkipWithError("listen blev ikke fyldt");
    }
    figures.report(state, "list");
}
BENCHMARK(BuildAndFillLineList)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
