// Opening a saved order from the order list, on the bench database (10,000
// items, 50,000 customers, 100,000 orders): an order of 300 lines over
// twelve item groups (each group's heading, two text lines, ten sale lines
// and twelve rentals) and its driving line, added for the run and removed
// afterwards.
//
// - Open/300_lines: from the open until the order screen holds the order
//   (the real order screen, its fields and its line list filled), against
//   its floor measured in the same run: the same rows read and the
//   same work lines written by plain SQL sent through the client library,
//   one transaction reading the head (locked shared), the customer and the
//   item groups, deleting the workstation's work lines and copying the
//   order's lines into them with one INSERT ... SELECT, then the work lines
//   read back as the lines view reads them. The floor writes the work lines
//   of a workstation of its own; after the first run both sets of work
//   lines are compared, so the floor is known to make the same result.
//   The screen's layout and painting that follow are timed on their own
//   ("paint_ms"): the floor shows nothing.

#include "ordermodel/OrderColumns.h"
#include "orders/OrderEditor.h"
#include "orders/OrderEditorModule.h"
#include "shell/AppState.h"
#include "shell/Database.h"
#include "shell/MainWindow.h"
#include "support/BenchDatabase.h"
#include "support/BenchMain.h"
#include "support/BenchPrompter.h"
#include "support/BenchShared.h"
#include "support/ClientFloor.h"
#include "support/FloorRatio.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QStringList>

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

// The floor: the open as plain SQL on the connection under `db`.
class OpenFloor {
public:
    OpenFloor(Database& db, qint64 headId, const QString& workstation)
        : connection_(forecastdetail::nativeConnection(db))
    {
        const QByteArray number = bench::sqlLiteral(connection_, orderNumber);
        const QByteArray pc = bench::sqlLiteral(connection_, workstation);
        head_ = QStringLiteral("SELECT %1 FROM mainordre WHERE ID = %2 LOCK IN SHARE MODE")
                    .arg(columnList(openedHeadColumns))
                    .arg(headId)
                    .toUtf8();
        lines_ = QStringLiteral("SELECT MAX(ID) FROM ordre WHERE ordrenr = %1 LOCK IN SHARE MODE")
                     .arg(QString::fromUtf8(number))
                     .toUtf8();
        groups_ = "SELECT nr, navn, ID FROM gruppe ORDER BY nr";
        delete_ = "DELETE FROM gemvare WHERE pcnr = " + pc;
        copy_ = QStringLiteral("INSERT INTO gemvare (pcnr, ordrenr, idid, chang, linienr, dato, %1) "
                               "SELECT %2, %3, ID, '0', linienr, dato, %1 FROM ordre WHERE ordrenr = %3 "
                               "ORDER BY linienr, ID")
                    .arg(columnList(lineContentColumns), QString::fromUtf8(pc), QString::fromUtf8(number))
                    .toUtf8();
        workLines_ = QStringLiteral("SELECT %1 FROM gemvare WHERE pcnr = %2 ORDER BY linienr, ID")
                         .arg(columnList(workLineColumns), QString::fromUtf8(pc))
                         .toUtf8();
    }

    // Runs it; false on an error.
    bool run()
    {
        bool ok = bench::runStatement(connection_, "START TRANSACTION");
        QByteArray customer;
        ok = ok && bench::streamRows(connection_, head_, [&](MYSQL_ROW fields, const unsigned long* lengths,
                                                           unsigned int) {
                 customer = QByteArray(fields[3], qsizetype(lengths[3]));
             }) == 1;
        ok = ok && bench::streamRows(connection_, lines_) == 1;
        ok = ok && bench::streamRows(connection_, "SELECT * FROM cust WHERE custnr = "
                                         + bench::sqlLiteral(connection_, QString::fromUtf8(customer)) + " ORDER BY id")
                >= 0;
        ok = ok && bench::streamRows(connection_, groups_) > 0;
        ok = ok && bench::runStatement(connection_, delete_);
        ok = ok && bench::runStatement(connection_, copy_);
        ok = bench::endTransaction(connection_, ok);
        return ok && bench::streamRows(connection_, workLines_) > 0;
    }

private:
    MYSQL* connection_;
    QByteArray head_, lines_, groups_, delete_, copy_, workLines_;
};

// The work lines of two workstations differ in nothing but their keys and
// their workstation.
bool sameWorkLines(Database& db, const QString& one, const QString& other)
{
    QStringList columns = columnNames(workLineColumns);
    columns.removeAll(QStringLiteral("ID"));
    const QString fingerprint =
        QStringLiteral("SELECT COUNT(*), MD5(GROUP_CONCAT(CONCAT_WS('|', %1) ORDER BY linienr, idid SEPARATOR '\\n')) "
                       "FROM gemvare WHERE pcnr = ?")
            .arg(columns.join(QStringLiteral(", ")));
    QSqlQuery a = db.exec(fingerprint, {one});
    QSqlQuery b = db.exec(fingerprint, {other});
    return a.next() && b.next() && a.value(0).toInt() > 0 && a.value(0) == b.value(0) && a.value(1) == b.value(1);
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

    OpenFloor floor(*db, headId, floorStation);
    bench::FloorRatio figures;
    std::vector<double> paint;
    bool compared = false;
    for (auto _ : state) {
        state.PauseTiming();
        // Opened from the list: the order screen is not shown yet.
        window.hideAllPanels();
        QApplication::processEvents();
        state.ResumeTiming();
        bool opened = false;
        figures.timeAction([&] { opened = orders.editor().openSavedDocument(headId); });
        QElapsedTimer painting;
        painting.start();
        QApplication::processEvents(); // laid out and painted
        paint.push_back(painting.nsecsElapsed() / 1e6);
        state.PauseTiming();
        if (!opened || window.visibleScreen() != Screen::OrderEditor) {
            state.SkipWithError(qPrintable(QStringLiteral("the order did not open: ") + prompter.firstMessage));
            break;
        }
        bool floorRan = false;
        figures.timeFloor([&] { floorRan = floor.run(); });
        if (!floorRan) {
            state.SkipWithError("the floor failed");
            break;
        }
        if (!compared) {
            compared = true;
            if (!sameWorkLines(*db, appState.workstationId, floorStation)) {
                state.SkipWithError("the floor's work lines differ from the open's");
                break;
            }
        }
        state.ResumeTiming();
    }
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
