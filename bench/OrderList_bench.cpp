// The order list of the bench database (100,000 orders) read, put into the
// list's model and shown by its view, against its floor measured in the same
// run: the same SELECT streamed through the client library, every row
// fetched; and the delete of an order of 200
// lines: archive, forecast and stock given back, head and lines gone,
// against one transaction that does the same with one statement each.
#include "masterdata/Forecast.h"
#include "masterdata/NativeStatement.h"
#include "orders/OrderArchive.h"
#include "orders/OrderList.h"
#include "orders/OrderListScreen.h"
#include "shell/Database.h"
#include "shell/Texts.h"
#include "support/BenchDatabase.h"
#include "support/BenchMain.h"
#include "support/BenchPrompter.h"
#include "support/FloorRatio.h"
#include "support/ClientFloor.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTableView>

using namespace vardolin;

namespace {

const bench::NeedsWidgets needsWidgets;

QString sourceFile(const char* path)
{
    return QStringLiteral(VARDOLIN_SOURCE_DIR "/") + QLatin1String(path);
}

void OrderListOnScreen(benchmark::State& state)
{
    std::unique_ptr<Database> db = bench::connectBench();
    bench::BenchPrompter prompter;
    LanguageTexts texts;
    texts.load(sourceFile("data/Dansk.lng"));
    OrderLists lists(*db, prompter, texts);
    OrderListScreen screen;
    screen.resize(1200, 700);
    screen.show();
    QApplication::processEvents();
    MYSQL* connection = forecastdetail::nativeConnection(*db);
    if (!connection) {
        state.SkipWithError("no client-library connection");
        return;
    }
    bench::FloorRatio figures;
    qsizetype rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The floor: the same statement, its value written into it, streamed.
        const auto [sql, values] = lists.orderListStatement();
        const QByteArray statement = bench::withDateTimeWrittenIn(sql, values);
        qsizetype streamed = 0;
        figures.timeFloor([&] { streamed = qsizetype(bench::streamRows(connection, statement)); });
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        QList<OrderListRow> listed = lists.orderList();
        rows = listed.size();
        screen.showRows(OrderListKind::Orders, orderListCaption(texts, OrderListKind::Orders), std::move(listed),
                        QString(), QString());
        // Laid out and painted as on screen.
        QApplication::processEvents();
        figures.addAction(timer.nsecsElapsed() / 1e6);
        if (screen.model()->rowCount() != rows || streamed != rows)
            state.SkipWithError("listen blev ikke fyldt");
    }
    if (!prompter.firstMessage.isEmpty())
        state.SkipWithError(qPrintable(prompter.firstMessage));
    state.counters["rows"] = double(rows);
    figures.report(state, "list");
}
BENCHMARK(OrderListOnScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

// 200 items, each with its forecast row, and a forecast base.
const QString deleteDatabase = QStringLiteral("vardolin_bench_delete");
constexpr int deleteItems = 200;

void fillDelete(Database& db)
{
    for (int i = 0; i < deleteItems; ++i)
        db.exec(QStringLiteral("INSERT INTO vare (vnr, vnavn, antal, varetype) VALUES (?, ?, 1000, ?)"),
                {QStringLiteral("D%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Vare %1").arg(i),
                 i % 10 == 0 ? 1 : 0});
    QStringList columns;
    QStringList values;
    for (int day = 1; day <= ForecastDays; ++day) {
        columns << forecastDayColumn(day);
        values << QStringLiteral("1000");
    }
    db.exec(QStringLiteral("INSERT INTO forcast (vnr, %1) SELECT vnr, %2 FROM vare")
                .arg(columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))));
    db.exec(QStringLiteral("UPDATE setup SET forcast = CURDATE() - INTERVAL 10 DAY"));
}

// An order delivered in 20 days for a week, with 200 lines: one in ten a
// sale, the rest rentals of 1 to 5.
qint64 addLargeOrder(Database& db)
{
    Transaction transaction(db);
    const QDateTime delivery(QDate::currentDate().addDays(20), QTime(8, 0));
    db.exec(QStringLiteral("INSERT INTO mainordre (ordrenr, status, weborder, custnr, unr, navn, anledning, "
                           "DeliveryDate, ReturnDate, UsefromDate, dato) "
                           "VALUES ('900001', '1', '0', '20456789', 1, 'Hansen Fest', 'Bryllup', ?, ?, ?, NOW())"),
            {delivery, delivery.addDays(7), delivery});
    const qint64 id = db.lastInsertId();
    QStringList rows;
    QVariantList values;
    for (int i = 0; i < deleteItems; ++i) {
        rows << QStringLiteral("('900001', ?, ?, 'Linje', ?, ?, '100,00', '20456789')");
        values << i + 1 << QStringLiteral("D%1").arg(i, 3, 10, QLatin1Char('0')) << QString::number(1 + i % 5)
               << (i % 10 == 0 ? QStringLiteral("1") : QStringLiteral("0"));
    }
    db.exec(QStringLiteral("INSERT INTO ordre (ordrenr, linienr, vnr, vnavn, antal, varetype, Price1, custnr) "
                           "VALUES %1")
                .arg(rows.join(QStringLiteral(", "))),
            values);
    transaction.commit();
    return id;
}

// The floor, measured in the same run on the same order before its delete:
// one transaction, rolled back, that archives the head and the lines with
// one INSERT ... SELECT each, gives the rental lines' quantities back on the
// order's days of the forecast and the sale lines' to the stock with one
// UPDATE each, and deletes the lines and the head.
class DeleteFloor {
public:
    explicit DeleteFloor(Database& db) : db_(db), connection_(forecastdetail::nativeConnection(db)) {}

    bool run(qint64 id)
    {
        const std::optional<QDateTime> base = loadForecastBase(db_);
        const QDateTime delivery(QDate::currentDate().addDays(20), QTime(8, 0));
        const std::optional<ForecastPeriod> period =
            base ? reservedPeriod(*base, delivery, delivery.addDays(7)) : std::nullopt;
        if (!connection_ || !period)
            return false;
        QStringList rented;
        QStringList sold;
        for (int i = 0; i < deleteItems; ++i) {
            const QString row = QStringLiteral("SELECT 'D%1' AS vnr, %2 AS antal")
                                    .arg(i, 3, 10, QLatin1Char('0'))
                                    .arg(1 + i % 5);
            (i % 10 == 0 ? sold : rented) << row;
        }
        QStringList days;
        for (int day = period->first; day <= period->last; ++day)
            days << QStringLiteral("f.%1 = f.%1 + t.antal").arg(forecastDayColumn(day));
        // The archive's own statements, their values written in.
        const QString archiveHead = archiveHeadStatement().replace(QLatin1Char('?'), QString::number(id));
        const QString archiveLines = archiveLinesStatement().replace(QLatin1Char('?'), QStringLiteral("'900001'"));
        const QString forecast = QStringLiteral("UPDATE forcast f JOIN (%1) t ON f.vnr = t.vnr SET %2")
                                     .arg(rented.join(QStringLiteral(" UNION ALL ")), days.join(QStringLiteral(", ")));
        const QString stock = QStringLiteral("UPDATE vare v JOIN (%1) t ON v.vnr = t.vnr SET v.antal = v.antal + t.antal")
                                  .arg(sold.join(QStringLiteral(" UNION ALL ")));
        QElapsedTimer timer;
        timer.start();
        bool done = bench::runStatement(connection_, QStringLiteral("START TRANSACTION"));
        for (const QString& sql : {archiveHead, archiveLines, forecast, stock,
                                   QStringLiteral("DELETE FROM ordre WHERE ordrenr = '900001'"),
                                   QStringLiteral("DELETE FROM mainordre WHERE ID = %1").arg(id)})
            done = done && bench::runStatement(connection_, sql);
        ms = timer.nsecsElapsed() / 1e6;
        return bench::runStatement(connection_, QStringLiteral("ROLLBACK")) && done;
    }

    double ms = 0;

private:
    Database& db_;
    MYSQL* connection_;
};

void DeleteLargeOrder(benchmark::State& state)
{
    std::unique_ptr<Database> db = bench::connectTo(bench::benchDatabaseMadeOnce(
        deleteDatabase, QStringLiteral("sql/main.sql"), QStringLiteral("delete-1"), fillDelete));
    DeleteFloor floor(*db);
    bench::FloorRatio figures;
    for (auto _ : state) {
        state.PauseTiming();
        const qint64 id = addLargeOrder(*db);
        if (!floor.run(id))
            state.SkipWithError("gulvet kunne ikke måles");
        figures.addFloor(floor.ms);
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        if (archiveAndDeleteDocument(*db, id) != ArchiveOutcome::Deleted)
            state.SkipWithError("ordren blev ikke slettet");
        figures.addAction(timer.nsecsElapsed() / 1e6);
    }
    // The archive of the runs is not kept.
    db->exec(QStringLiteral("DELETE FROM akivmain"));
    db->exec(QStringLiteral("DELETE FROM akivordre"));
    figures.report(state, "delete");
}
BENCHMARK(DeleteLargeOrder)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
