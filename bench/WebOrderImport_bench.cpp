// Importing a web order of 50 lines in ten groups onto the order screen: the
// order re-checked under its row lock, its lines tidied in the shop (line
// numbers, fee lines, a heading per group), the head and lines read, the
// screen filled, and the shortage check of every line against the forecast
// of the bench database (10,000 items). The web shop is a database of its
// own on the bench server; each run starts from the order as the shop sent it.
// Each against its floor measured in the same run (see ImportFloor).
#include "masterdata/Forecast.h"
#include "orders/OrderEditor.h"
#include "shell/AppState.h"
#include "shell/Texts.h"
#include "support/BenchDatabase.h"
#include "support/BenchMain.h"
#include "support/BenchPrompter.h"
#include "support/FloorRatio.h"
#include "support/ClientFloor.h"
#include "webshop/WebOrderImport.h"

#include <benchmark/benchmark.h>

#include <QHash>
#include <QSqlQuery>

#include <algorithm>

using namespace vardolin;

namespace {

constexpr int webOrderNumber = 1;
constexpr int lineCount = 50;

struct WebOrderBench {
    WebOrderBench()
    {
        app.workstationId = QStringLiteral("BENCHWEB127.0.0.1");
        // Five items of each of ten groups, as a customer picks them.
        QSqlQuery items = main->exec(QStringLiteral("SELECT vnr, vnavn, gruppe, price1 FROM vare "
                                                    "WHERE varetype = 0 AND gruppe IN "
                                                    "('10','11','12','13','14','15','16','17','18','19') "
                                                    "ORDER BY vnr"));
        QHash<QString, int> perGroup;
        while (items.next() && lines.size() < lineCount) {
            const QString group = items.value(2).toString();
            if (perGroup[group]++ >= lineCount / 10)
                continue;
            lines.append({items.value(0), items.value(1), items.value(2)});
        }
        // Interleaved by group, as the shop's basket keeps them.
        std::sort(lines.begin(), lines.end(), [](const QVariantList& a, const QVariantList& b) {
            return a[1].toString() < b[1].toString();
        });
    }

    // The web order as the shop sent it: no headings, no fee lines.
    void resetWebOrder()
    {
        shop->exec(QStringLiteral("DELETE FROM bestilt WHERE ordrenr = ?"), {webOrderNumber});
        shop->exec(QStringLiteral("DELETE FROM ordre WHERE ordrenr = ?"), {webOrderNumber});
        shop->exec(QStringLiteral("INSERT INTO ordre (ordrenr, tlf, navn, adresse, postnr, city, levering, dato, "
                                  "brugsdato, samletpris, besked, godkendt, overfort, slettet) "
                                  "VALUES (?, '40112233', 'Sofie Østergaard', 'Åboulevarden 12', '8000', "
                                  "'Aarhus C', 'j', UNIX_TIMESTAMP(), CURDATE() + INTERVAL 40 DAY, 4321.5, "
                                  "'Levering inden kl. 10', 'j', 'n', 'n')"),
                   {webOrderNumber});
        int lineNo = 0;
        for (const QVariantList& line : lines)
            shop->exec(QStringLiteral("INSERT INTO bestilt (ordrenr, linienr, varenr, varenavn, stk, varepris, "
                                      "varetype, gruppe, kundeid, tilbud) VALUES (?, ?, ?, ?, 20, 12.5, 0, ?, "
                                      "'501', '')"),
                       {webOrderNumber, ++lineNo, line[0], line[1], line[2]});
    }

    std::unique_ptr<Database> main = bench::connectBench();
    std::unique_ptr<Database> shop = bench::connectTo(bench::benchDatabaseMadeOnce(
        QStringLiteral("vardolin_bench_webshop"), QStringLiteral("sql/webshop.sql"), QStringLiteral("weborders-1"),
        [](Database&) {}));
    QList<QVariantList> lines;
    AppState app;
    bench::BenchPrompter prompter;
    LanguageTexts texts;
    OrderEntry entry;
    OrderEditor editor{*main, app, prompter, texts, entry};
    WebOrderImport import{*main, editor, prompter};
};

// The floor of an import, built from the order as the import left it: on
// the shop, one transaction, rolled back, that locks the head, reads the
// lines, takes the old headings off with one DELETE, writes the headings
// (and the fee lines, when the order has none yet) with one INSERT and
// numbers the lines with one UPDATE, then reads the head and the tidied
// lines; on the main database the fee items, the groups, the post code and
// the lines' items with their forecast days over the order's period, one
// SELECT each, every read streamed through the client library.
class ImportFloor {
public:
    explicit ImportFloor(WebOrderBench& bench)
        : bench_(bench)
        , main_(forecastdetail::nativeConnection(*bench.main))
        , shop_(forecastdetail::nativeConnection(*bench.shop))
    {
    }

    // Reads what the import just made; call it before the order is reset.
    void learn()
    {
        const QString number = QString::number(webOrderNumber);
        QSqlQuery lines = bench_.shop->exec(QStringLiteral("SELECT varenr, linienr, varetype, gruppe, varenavn, stk, "
                                                           "varepris, kundeid, tilbud FROM bestilt WHERE ordrenr = ?"),
                                            {webOrderNumber});
        QStringList headings;
        QStringList fees;
        QStringList numbering;
        QStringList items;
        while (lines.next()) {
            const auto text = [&](int column) {
                return lines.value(column).isNull() ? QStringLiteral("NULL")
                                                    : quoted(lines.value(column).toString());
            };
            const int type = lines.value(2).toInt();
            const QString row = QStringLiteral("(%1, %2, %3, %4, %5, %6, %7, %8, %9, %10)")
                                    .arg(number, text(1), text(0), text(4), text(5), text(6), text(2), text(3),
                                         text(7), text(8));
            if (type == 10) {
                headings << row;
                continue;
            }
            if (type == 3)
                fees << row;
            else
                items << text(0);
            numbering << QStringLiteral("WHEN %1 THEN %2")
                             .arg(quoted(lines.value(2).toString() + QLatin1Char('/') + lines.value(0).toString()),
                                  lines.value(1).toString());
        }
        const QString insert = QStringLiteral("INSERT INTO bestilt (ordrenr, linienr, varenr, varenavn, stk, varepris, "
                                              "varetype, gruppe, kundeid, tilbud) VALUES ");
        withFees_ = insert + (headings + fees).join(QStringLiteral(", "));
        headingsOnly_ = insert + headings.join(QStringLiteral(", "));
        numbering_ = QStringLiteral("UPDATE bestilt SET linienr = CASE CONCAT(varetype, '/', varenr) %1 "
                                    "ELSE linienr END WHERE ordrenr = %2 AND varetype <> 10")
                         .arg(numbering.join(QLatin1Char(' ')), number);
        QStringList days;
        for (int day = std::max(1, bench_.app.forecastFromDay); day <= std::min(ForecastDays, bench_.app.forecastToDay);
             ++day)
            days << QStringLiteral(", f.") + forecastDayColumn(day);
        mainReads_ = {QStringLiteral("SELECT vnr, vnavn, price1, gruppe FROM vare WHERE varetype = 3 ORDER BY vnr, ID"),
                      QStringLiteral("SELECT nr, navn FROM gruppe ORDER BY ID"),
                      QStringLiteral("SELECT * FROM postnr WHERE postnr = '8000'"),
                      QStringLiteral("SELECT v.vnr%1 FROM vare v LEFT JOIN forcast f ON f.vnr = v.vnr "
                                     "WHERE v.vnr IN (%2)")
                          .arg(days.join(QString()), items.join(QStringLiteral(", ")))};
    }

    // The floor on the order as it stands now; false when a statement failed.
    bool run(bench::FloorRatio& figures)
    {
        const bool feesThere = bench_.shop->scalar(QStringLiteral("SELECT COUNT(*) FROM bestilt WHERE ordrenr = ? "
                                                                  "AND varetype = 3"),
                                                   {webOrderNumber})
                                   .toInt()
            > 0;
        const QString number = QString::number(webOrderNumber);
        bool done = true;
        figures.timeFloor([&] {
            done = bench::runStatement(shop_, QStringLiteral("START TRANSACTION"));
            done = bench::streamRows(shop_, QStringLiteral("SELECT overfort, slettet FROM ordre WHERE ordrenr = %1 "
                                                           "FOR UPDATE").arg(number)) == 1 && done;
            done = bench::streamRows(shop_, QStringLiteral("SELECT ID, varenr, stk, varetype, kundeid, gruppe, linienr "
                                                           "FROM bestilt WHERE ordrenr = %1").arg(number)) > 0 && done;
            done = bench::runStatement(shop_, QStringLiteral("DELETE FROM bestilt WHERE ordrenr = %1 AND varetype = 10")
                                                  .arg(number)) && done;
            done = bench::runStatement(shop_, feesThere ? headingsOnly_ : withFees_) && done;
            done = bench::runStatement(shop_, numbering_) && done;
            done = bench::streamRows(shop_, QStringLiteral("SELECT * FROM ordre WHERE ordrenr = %1").arg(number)) == 1
                && done;
            done = bench::streamRows(shop_, QStringLiteral("SELECT ID, linienr, varenr, varenavn, stk, varepris, gruppe, "
                                                           "varetype FROM bestilt WHERE ordrenr = %1 "
                                                           "ORDER BY linienr, ID").arg(number)) > 0 && done;
            done = bench::runStatement(shop_, QStringLiteral("ROLLBACK")) && done;
            for (const QString& sql : mainReads_)
                done = bench::streamRows(main_, sql) >= 0 && done;
        });
        return done;
    }

private:
    // A text as a quoted SQL literal, escaped for the shop's connection.
    QString quoted(const QString& text) const
    {
        const QByteArray bytes = text.toUtf8();
        QByteArray escaped(bytes.size() * 2 + 1, '\0');
        escaped.resize(qsizetype(mysql_real_escape_string(shop_, escaped.data(), bytes.constData(),
                                                          static_cast<unsigned long>(bytes.size()))));
        return QLatin1Char('\'') + QString::fromUtf8(escaped) + QLatin1Char('\'');
    }

    WebOrderBench& bench_;
    MYSQL* main_;
    MYSQL* shop_;
    QString withFees_;
    QString headingsOnly_;
    QString numbering_;
    QStringList mainReads_;
};

void ImportFiftyLineWebOrder(benchmark::State& state)
{
    WebOrderBench bench;
    if (bench.lines.size() != lineCount) {
        state.SkipWithError("the bench database has too few items");
        return;
    }
    ImportFloor floor(bench);
    bench::FloorRatio figures;
    for (auto _ : state) {
        state.PauseTiming();
        bench.resetWebOrder();
        state.ResumeTiming();
        bool imported = false;
        figures.timeAction([&] { imported = bench.import.import(*bench.shop, webOrderNumber, false); });
        if (!imported) {
            state.SkipWithError(qPrintable(bench.prompter.firstMessage));
            return;
        }
        state.PauseTiming();
        floor.learn();
        bench.resetWebOrder();
        if (!floor.run(figures))
            state.SkipWithError("gulvet kunne ikke måles");
        state.ResumeTiming();
    }
    state.counters["lines"] = double(bench.entry.webLines.size());
    figures.report(state, "import");
}
BENCHMARK(ImportFiftyLineWebOrder)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same order imported again: the headings of the first import go and
// come back, the fee lines are not added twice.
void ImportWebOrderAgain(benchmark::State& state)
{
    WebOrderBench bench;
    if (bench.lines.size() != lineCount) {
        state.SkipWithError("the bench database has too few items");
        return;
    }
    bench.resetWebOrder();
    ImportFloor floor(bench);
    bench::FloorRatio figures;
    for (auto _ : state) {
        bool imported = false;
        figures.timeAction([&] { imported = bench.import.import(*bench.shop, webOrderNumber, false); });
        if (!imported) {
            state.SkipWithError(qPrintable(bench.prompter.firstMessage));
            return;
        }
        state.PauseTiming();
        floor.learn();
        if (!floor.run(figures))
            state.SkipWithError("gulvet kunne ikke måles");
        state.ResumeTiming();
    }
    state.counters["lines"] = double(bench.entry.webLines.size());
    figures.report(state, "import");
}
BENCHMARK(ImportWebOrderAgain)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
