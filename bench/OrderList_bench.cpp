// The order list of the bench database (100,000 orders) read, put into the
// list's model and shown by its view, against its floor measured in the same
// run: the same SELECT streamed through the client library, every row
// fetched; and the delete of an order of 200
// lines: archive, forecast and stock given back, head and lines gone.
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
        QString text = sql;
        text.replace(text.indexOf(QLatin1Char('?')), 1,
                     values.value(0).toDateTime().toString(QStringLiteral("''yyyy-MM-dd hh:mm:ss''")));
        const QByteArray statement = text.toUtf8();
        qsizetype streamed = 0;
        figures.timeFloor([&] {
            if (mysql_real_query(connection, statement.constData(), static_cast<unsigned long>(statement.size())) != 0)
                return;
            MYSQL_RES* result = mysql_use_result(connection);
            if (!result)
                return;
            while (mysql_fetch_row(result)) {
                mysql_fetch_lengths(result);
                ++streamed;
            }
            mysql_free_result(result);
        });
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

void DeleteLargeOrder(benchmark::State& state)
{
    std::unique_ptr<Database> db = bench::connectTo(bench::benchDatabaseMadeOnce(
        deleteDatabase, QStringLiteral("sql/main.sql"), QStringLiteral("delete-1"), fillDelete));
    for (auto _ : state) {
        state.PauseTiming();
        const qint64 id = addLargeOrder(*db);
        state.ResumeTiming();
        if (archiveAndDeleteDocument(*db, id) != ArchiveOutcome::Deleted)
            state.SkipWithError("ordren blev ikke slettet");
    }
    // The archive of the runs is not kept.
    db->exec(QStringLiteral("DELETE FROM akivmain"));
    db->exec(QStringLiteral("DELETE FROM akivordre"));
}
BENCHMARK(DeleteLargeOrder)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
