// Opening a saved order from the order list, on the bench database (10,000
// items, 50,000 customers, 100,000 orders): an order of 300 lines over
// twelve item groups (each group's heading, two text lines, ten sale lines
// and twelve rentals) and its driving line, added for the run and removed
// afterwards.
//
// - Open/300_lines: from the double click until the order screen shows the
//   order, laid out and painted (the real order screen, its fields and its
//   line list filled), against its floor measured alternately in the same
//   run: the same rows read and the same work lines written by plain SQL
//   sent through the client library, one transaction reading the head
//   (locked shared), the customer and the item groups, deleting the
//   workstation's work lines and copying the order's lines into them with
//   one INSERT ... SELECT, then the work lines read back as the lines view
//   reads them, put into a plain table of the line list's columns and
//   painted. The floor writes the work lines of a workstation of its own;
//   after the first run both sets of work lines are compared, so the floor
//   is known to make the same result. Of the program's time, the layout
//   and painting after the open are shown on their own ("paint_ms"), and
//   the statements it sends ("statements").

#include "ordermodel/OrderColumns.h"
#include "orders/OrderEditor.h"
#include "orders/OrderEditorModule.h"
#include "shell/AppState.h"
#include "shell/Database.h"
#include "shell/MainWindow.h"
#include "shell/Numbers.h"
#include "support/BenchDatabase.h"
#include "support/BenchMain.h"
#include "support/BenchPrompter.h"
#include "support/BenchShared.h"
#include "support/ClientFloor.h"
#include "support/FloorRatio.h"
#include "support/OrderFloors.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QStringList>
#include <QTableWidget>

#include <array>

#include <vector>

using namespace vardolin;

namespace {

const QString orderNumber = QStringLiteral("BOPEN300");
constexpr int groups = 12;
constexpr int linesPerGroup = 25; // with the heading

// The order of 300 lines for customer 1 of the bench database, its lines
// as the save leaves them (every column filled); its head ID.
qint64 addOpenOrder(Database& db)
{
    db.exec(QStringLiteral("DELETE FROM ordre WHERE ordrenr = ?"), {orderNumber});
    db.exec(QStringLiteral("DELETE FROM mainordre WHERE ordrenr = ?"), {orderNumber});
    db.exec(QStringLiteral(
                "INSERT INTO mainordre (ordrenr, status, custnr, unr, navn, Opostnr, Opostby, Otlf, Omobil, Oemail, "
                "Oadresse, navn2, adresse, postnr, postby, tlf, mobil, email, fakmail, att, attmail, atttlf, "
                "anledning, afdeling, medarb, handellast, Price1, rt, betaling, CoverNo, total, dato, UsefromDate, "
                "UseTillDate, DeliveryDate, ReturnDate, levering, pcnr, folge, webordertekst, export, slettet) "
                "SELECT ?, '1', c.custnr, 3, c.navn, c.postnr, c.postby, c.tlf, c.mobil, c.email, c.adresse, "
                "c.navn, c.adresse, c.postnr, c.postby, c.tlf, c.mobil, c.email, c.fakmail, 'Åse Ærø', "
                "'aase@example.dk', '12345678', 'Sommerfest', '', 'BB', 'BB', c.Price1, '0', c.betaling, '40', "
                "12345.5, CURDATE() - INTERVAL 3 DAY, CURDATE() + INTERVAL 30 DAY, CURDATE() + INTERVAL 31 DAY, "
                "CURDATE() + INTERVAL 30 DAY, CURDATE() + INTERVAL 32 DAY, '1', 'BENCH-OPEN', "
                "'Ring på døren', 'Telt sættes op fredag', '0', '0' FROM cust c WHERE c.id = 1"),
            {orderNumber});
    const qint64 id = db.lastInsertId();
    // Line k of group g: k = 0 the heading, 1 to 2 text lines, 3 to 12
    // sales, the rest rentals.
    db.exec(QStringLiteral(
                "INSERT INTO ordre (ordrenr, linienr, vnr, vnavn, antal, status, Price1, Price2, Price3, Price4, "
                "Price5, kuvert, finansnr, varelok, otekstshow, ftekstshow, gruppe, norabat, moms, refnr1, rt, "
                "varetype, dato, custnr, navn, indpris, levnr, erstat, slettet, export, UseTil, Usefrom, DeliveryD, "
                "ReturnD) "
                "SELECT ?, 2 + g.seq * %2 + k.seq + g.seq, "
                "  IF(k.seq = 0, CAST(10 + g.seq AS CHAR), IF(k.seq <= 2, '', v.vnr)), "
                "  IF(k.seq = 0, gr.navn, IF(k.seq <= 2, CONCAT('Husk at aftale levering ', k.seq), v.vnavn)), "
                "  IF(k.seq = 0 OR k.seq <= 2, '0', CAST(1 + (g.seq + k.seq) % 9 AS CHAR)), '0', "
                "  IF(k.seq <= 2, '0', v.price1), IF(k.seq <= 2, '0', v.price2), IF(k.seq <= 2, '0', v.price3), "
                "  IF(k.seq <= 2, '0', v.price4), IF(k.seq <= 2, '0', v.price5), '0', '1010', "
                "  IF(k.seq <= 2, '', v.varelok), IF(k.seq BETWEEN 1 AND 2, '1', '0'), '0', CAST(10 + g.seq AS CHAR), "
                "  '0', '25', '', '0', "
                "  CASE WHEN k.seq = 0 THEN '10' WHEN k.seq <= 2 THEN '30' WHEN k.seq <= 12 THEN '1' "
                "       ELSE '0' END, "
                "  NOW(), m.custnr, m.navn, IF(k.seq <= 2, '0', v.indpris), '', '0', '0', 0, m.UseTillDate, "
                "  m.UsefromDate, m.DeliveryDate, m.ReturnDate "
                "FROM mainordre m JOIN seq_0_to_%1 g JOIN seq_0_to_%3 k "
                "JOIN gruppe gr ON gr.ID = 1 + g.seq "
                "JOIN vare v ON v.ID = 1 + g.seq * 100 + k.seq * 3 "
                "WHERE m.ID = ?")
                .arg(groups - 1)
                .arg(linesPerGroup)
                .arg(linesPerGroup - 1),
            {orderNumber, id});
    db.exec(QStringLiteral(
                "INSERT INTO ordre (ordrenr, linienr, vnr, vnavn, antal, status, Price1, Price2, Price3, Price4, "
                "Price5, kuvert, finansnr, varelok, otekstshow, ftekstshow, gruppe, norabat, moms, refnr1, rt, "
                "varetype, dato, custnr, navn, indpris, levnr, erstat, slettet, export, UseTil, Usefrom, DeliveryD, "
                "ReturnD) "
                "SELECT ?, 900, '99999999', CONCAT('Kørsel til og fra ', m.Opostby), '1', '0', '450', '0', '0', '0', "
                "'0', '0', '', '', '0', '0', '99999999', '1', '25', '0', '0', '9', NOW(), m.custnr, m.navn, '0', '', "
                "'0', '0', 0, m.UseTillDate, m.UsefromDate, m.DeliveryDate, m.ReturnDate FROM mainordre m "
                "WHERE m.ID = ?"),
            {orderNumber, id});
    return id;
}

void BM_Open300Lines(benchmark::State& state)
{
    auto db = bench::connectBench();
    const qint64 headId = addOpenOrder(*db);
    const QString floorStation = QStringLiteral("BENCH-OPEN-FLOOR");

    AppState appState;
    appState.workstationId = QStringLiteral("BENCH-OPEN");
    appState.startUpDone = true;
    bench::BenchPrompter prompter;
    MainWindow window(appState, prompter);
    OrderEditorModule orders(*db, appState, prompter, bench::danishTexts(), window, window.commands());
    window.resize(1200, 800);
    window.show();
    QApplication::processEvents();

    bench::OpenFloor floor(*db, headId, orderNumber, floorStation);
    // The floor's screen: the work lines it reads back in a plain table of
    // the line list's seven columns (text, item, name, quantity, price,
    // discount, the line's amount), in a window the size of the program's,
    // laid out and painted as the program's screen is.
    QTableWidget floorTable(0, 7);
    floorTable.resize(1200, 800);
    floorTable.show();
    QApplication::processEvents();
    const QStringList lineColumns = columnNames(workLineColumns);
    const auto at = [&](const char* name) { return int(lineColumns.indexOf(QLatin1String(name))); };
    const int item = at("vnr"), name = at("vnavn"), quantity = at("antal"), price = at("price1"), discount = at("rt");
    const auto paintedFloor = [&] {
        QList<std::array<QString, 7>> rows;
        const bool ran = floor.run([&](MYSQL_ROW fields, const unsigned long* lengths, unsigned int) {
            const auto text = [&](int i) {
                return fields[i] ? QString::fromUtf8(fields[i], qsizetype(lengths[i])) : QString();
            };
            const QString amount = text(quantity);
            const QString each = text(price);
            rows.append({QString(), text(item), text(name), amount, each, text(discount),
                         formatAmount(parseAmount(amount).value_or(0) * parseAmount(each).value_or(0))});
        });
        floorTable.setRowCount(int(rows.size()));
        for (int r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < 7; ++c)
                floorTable.setItem(r, c, new QTableWidgetItem(rows[r][c]));
        }
        QApplication::processEvents(); // laid out and painted
        return ran;
    };

    bench::FloorRatio figures;
    std::vector<double> paint;
    qint64 statements = 0;
    bool compared = false;
    for (auto _ : state) {
        state.PauseTiming();
        // Opened from the list: the order screen is not shown yet; the
        // floor's table is empty again.
        window.hideAllPanels();
        floorTable.setRowCount(0);
        QApplication::processEvents();
        const qint64 before = bench::questionsAsked(*db);
        state.ResumeTiming();
        bool opened = false;
        QElapsedTimer painting;
        // From the double click until the order screen shows the lines.
        figures.timeAction([&] {
            opened = orders.editor().openSavedDocument(headId);
            painting.start();
            QApplication::processEvents(); // laid out and painted
        });
        paint.push_back(painting.nsecsElapsed() / 1e6);
        state.PauseTiming();
        statements = bench::questionsAsked(*db) - before - 1; // the SHOW counts once
        if (!opened || window.visibleScreen() != Screen::OrderEditor) {
            state.SkipWithError(qPrintable(QStringLiteral("the order did not open: ") + prompter.firstMessage));
            break;
        }
        bool floorRan = false;
        figures.timeFloor([&] { floorRan = paintedFloor(); });
        if (!floorRan || floorTable.rowCount() == 0) {
            state.SkipWithError("the floor failed");
            break;
        }
        if (!compared) {
            compared = true;
            if (!bench::sameWorkLines(*db, appState.workstationId, floorStation)) {
                state.SkipWithError("the floor's work lines differ from the open's");
                break;
            }
        }
        state.ResumeTiming();
    }
    state.counters["statements"] = double(statements);
    state.counters["lines"] = db->scalar(QStringLiteral("SELECT COUNT(*) FROM gemvare WHERE pcnr = ?"),
                                         {appState.workstationId})
                                  .toDouble();
    state.counters["paint_ms"] = bench::FloorRatio::median(paint);
    figures.report(state, "open");
    db->exec(QStringLiteral("DELETE FROM gemvare WHERE pcnr IN (?, ?)"), {appState.workstationId, floorStation});
    db->exec(QStringLiteral("DELETE FROM ordre WHERE ordrenr = ?"), {orderNumber});
    db->exec(QStringLiteral("DELETE FROM mainordre WHERE ID = ?"), {headId});
}

const bench::NeedsWidgets needsWidgets;

} // namespace

BENCHMARK(BM_Open300Lines)->Name("Open/300_lines")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
