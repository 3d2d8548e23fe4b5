// The order save ("Gem") on a database of its own on the bench server,
// "vardolin_bench_ordersave": 10,000 items (every 20th sold, not rented) in
// 100 groups, 5,000 customers, 20,000 saved orders of ten lines and their
// forecast, built by the rebuild. It is made once and reused; the saves of
// the benchmarks stay in it.
//
// - Save/200_lines: a new order of 200 lines, each another item (ten of them
//   sold), from the work lines into the order: the time of the save to its
//   commit and the statements it sends (the server's Questions count),
//   against its floor measured in the same run: the same result (number,
//   customer counter, head, lines, headings, driving line, stock and
//   forecast, work lines gone) by the fewest plain SQL statements sent as
//   text, checked against the save's own result in the first run.
// - SaveToList/200_lines: the same save as "Gem" runs it, until the order
//   list is back on screen (the real list module, filled before the order
//   was entered): the whole wait against the save alone, and the part
//   after the commit.
// - Edit/200_lines: the same order opened again, a quantity changed, the
//   period moved a day and saved, against its floor measured in the same
//   run: the same result (head and stored total, lines and headings, driving
//   line, stock and the forecast's difference, work lines gone) by plain SQL
//   sent as text in one transaction, on an order of its own saved alike,
//   checked against the edit's own result in the first run.
// - Workstations/8x50: eight workstations, a connection and thread each, save
//   50 new orders each (of 20 lines among the same 200 items) and edit every
//   fifth; the throughput, the saves lost (stock or forecast that differ from
//   what the saved orders hold: a rebuild on the same base) and the failures.

#include "masterdata/Forecast.h"
#include "masterdata/ForecastBuild.h"
#include "masterdata/NativeStatement.h"
#include "ordermodel/LineType.h"
#include "ordermodel/OrderColumns.h"
#include "ordermodel/OrderTotal.h"
#include "orders/OrderHolding.h"
#include "orders/WorkLines.h"
#include "shell/Numbers.h"
#include "orders/OrderEditorModule.h"
#include "orders/OrderListModule.h"
#include "orders/OrderListScreen.h"
#include "orders/OrderSave.h"
#include "documents/PrintDialog.h"
#include "documents/PrintOrder.h"
#include "shell/PrintLinks.h"
#include "shell/AppState.h"
#include "shell/MainWindow.h"
#include "shell/Database.h"
#include "shell/Texts.h"
#include "support/BenchDatabase.h"
#include "support/BenchPrompter.h"
#include "support/BenchMain.h"
#include "support/BenchShared.h"
#include "support/ClientFloor.h"
#include "support/FloorRatio.h"
#include "support/OrderFloors.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QElapsedTimer>
#include <QTableView>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <thread>
#include <vector>

using namespace vardolin;

namespace {

using bench::danishTexts;

const QString databaseName = QStringLiteral("vardolin_bench_ordersave");
const QDateTime base(QDate(2026, 1, 1), QTime(0, 0));
constexpr int items = 10'000;
constexpr int customers = 5'000;
constexpr int orders = 20'000;
constexpr int linesPerOrder = 10;

// Item n: "V" + five digits, group n mod 100; every 20th a sale item.
QString itemNumber(int n)
{
    return QStringLiteral("V%1").arg(n, 5, 10, QLatin1Char('0'));
}

void fill(Database& db)
{
    std::fprintf(stderr, "Filling %s: %d items, %d customers, %d orders ...\n", qPrintable(databaseName), items,
                 customers, orders);
    Database::LongJob longJob(db);
    db.exec(QStringLiteral("INSERT INTO gruppe (nr, navn) SELECT seq, CONCAT('Gruppe ', seq) FROM seq_0_to_99"));
    db.exec(QStringLiteral("INSERT INTO vare (vnr, vnavn, antal, gruppe, varetype, price1, moms, norabat) "
                           "SELECT CONCAT('V', LPAD(seq, 5, '0')), CONCAT('Vare ', seq), 500, seq MOD 100, "
                           "IF(seq MOD 20 = 0, 1, 0), '10,00', '25', '0' FROM seq_0_to_%1")
                .arg(items - 1));
    db.exec(QStringLiteral("INSERT INTO cust (custnr, navn, postnr, postby, unr) "
                           "SELECT 20000000 + seq, CONCAT('Kunde ', seq), '4000', 'Roskilde', 0 FROM seq_0_to_%1")
                .arg(customers - 1));
    db.exec(QStringLiteral("INSERT INTO postnr (postnr, Byen, pris) VALUES ('4000', 'Roskilde', 350)"));
    db.exec(QStringLiteral("INSERT INTO mainordre (ordrenr, status, custnr, navn, DeliveryDate, ReturnDate) "
                           "SELECT 1001 + seq, ELT(1 + seq MOD 5, '0', '1', '2', '3', '6'), 20000000 + seq MOD %2, "
                           "'Kunde', ? + INTERVAL (1 + seq MOD 300) DAY, ? + INTERVAL (3 + seq MOD 300) DAY "
                           "FROM seq_0_to_%1")
                .arg(orders - 1)
                .arg(customers),
            {base, base});
    // Rental items only (a number not divisible by 20).
    db.exec(QStringLiteral("INSERT INTO ordre (ordrenr, linienr, vnr, vnavn, antal, varetype, gruppe, Price1) "
                           "SELECT 1001 + o.seq, k.seq + 1, "
                           "CONCAT('V', LPAD(((o.seq * 37 + k.seq * 101) MOD %2) * 20 + 1 + "
                           "((o.seq + k.seq) MOD 19), 5, '0')), 'Linje', 1 + (o.seq + k.seq) MOD 4, '0', "
                           "(o.seq * 37 + k.seq * 101) MOD 100, '10,00' "
                           "FROM seq_0_to_%1 o, seq_0_to_%3 k")
                .arg(orders - 1)
                .arg(items / 20)
                .arg(linesPerOrder - 1));
    db.exec(QStringLiteral("UPDATE setup SET ordrenr = ?"), {1000 + orders});
    rebuildForecastTable(db, base);
}

const DbConfig& benchConfig()
{
    static const DbConfig config =
        bench::benchDatabaseMadeOnce(databaseName, QStringLiteral("sql/main.sql"), QStringLiteral("1"), fill);
    return config;
}

// One workstation's order screen on its own connection.
class Workstation {
public:
    explicit Workstation(const QString& id)
        : db_(bench::connectTo(benchConfig()))
        , save_(*db_, state_, prompter_, danishTexts(), entry_,
                [] { return std::optional<EmployeePick>({1, QStringLiteral("BB")}); })
    {
        state_.workstationId = id;
        db_->exec(QStringLiteral("DELETE FROM gemvare WHERE pcnr = ?"), {id}); // left by an earlier run
    }

    Database& db() { return *db_; }
    AppState& state() { return state_; }
    bench::BenchPrompter& prompter() { return prompter_; }

    // A new order for customer `customer` over `from` ... `from` + 3 days:
    // the head filled in, the lines put into the work lines.
    void newOrder(int customer, int from, const QStringList& lineItems, const QList<bool>& sold)
    {
        state_.orderEditMode = OrderEditMode::NewOrder;
        state_.workLinesByLineNumber = false;
        fillHead(customer, from);
        QStringList tuples;
        QVariantList values;
        for (qsizetype i = 0; i < lineItems.size(); ++i) {
            tuples << QStringLiteral("(?, ?, ?, 'Vare', ?, '0', '0', '1', '10,00', ?, ?, '', '25', '0', '0')");
            values << state_.workstationId << int(i + 1) << lineItems[i] << QString::number(1 + i % 3)
                   << (sold[i] ? QStringLiteral("1") : QStringLiteral("0")) << lineItems[i].mid(4, 2);
        }
        retried([&] {
            db_->exec(QStringLiteral("INSERT INTO gemvare (pcnr, linienr, vnr, vnavn, antal, rt, chang, status, "
                                     "price1, varetype, gruppe, refnr1, moms, norabat, kuvert) VALUES %1")
                          .arg(tuples.join(QStringLiteral(", "))),
                      values);
        });
    }

    // Opens saved order `number` again with one quantity changed, as the
    // order screen leaves it for its save.
    void editOrder(const QString& number, int customer, int from)
    {
        retried([&] { reopen(number); });
        state_.orderEditMode = OrderEditMode::EditOrder;
        state_.documentNumberOnScreen = number;
        state_.workLinesByLineNumber = true;
        fillHead(customer, from);
    }

    OrderSaveOutcome save() { return save_.save(); }
    OrderSave& saver() { return save_; }

private:
    // The statements that stand for the rest of the order screen may be
    // chosen as a deadlock's victim like any; they are run again.
    template <typename Statements>
    void retried(Statements statements)
    {
        for (int attempt = 1;; ++attempt) {
            try {
                statements();
                return;
            } catch (const DbError& error) {
                if (error.serverCode() != 1213 || attempt == 5)
                    throw;
            }
        }
    }

    void reopen(const QString& number)
    {
        Transaction transaction(*db_);
        db_->exec(QStringLiteral("INSERT INTO gemvare (pcnr, linienr, vnr, vnavn, antal, rt, chang, status, price1, "
                                 "varetype, gruppe, refnr1, moms, norabat, kuvert) "
                                 "SELECT ?, linienr, vnr, vnavn, antal, rt, '0', status, Price1, varetype, gruppe, "
                                 "refnr1, moms, norabat, kuvert FROM ordre WHERE ordrenr = ? ORDER BY linienr, ID"),
                  {state_.workstationId, number});
        db_->exec(QStringLiteral("UPDATE gemvare SET antal = antal + 1 WHERE pcnr = ? AND varetype = '0' "
                                 "ORDER BY linienr LIMIT 1"),
                  {state_.workstationId});
        transaction.commit();
    }

    void fillHead(int customer, int from)
    {
        const QString number = QString::number(20000000 + customer);
        OrderHead& head = entry_.head;
        head.customer.number = number;
        head.customer.name = QStringLiteral("Kunde %1").arg(customer);
        head.customer.rowId = QString::number(customer + 1);
        head.customer.drivingCharge = QStringLiteral("350");
        head.customer.delivers = true;
        head.useDate = base.date().addDays(from + 1).toString(QStringLiteral("dd-MM-yyyy"));
        head.occasion = QStringLiteral("Fest");
        head.total = QStringLiteral("2.000,00");
        entry_.card.number = number;
        entry_.card.name = head.customer.name;
        entry_.card.postCode = QStringLiteral("4000");
        entry_.card.town = QStringLiteral("Roskilde");
        entry_.card.loadedId = customer + 1;
        entry_.dates.delivery = base.date().addDays(from);
        entry_.dates.use = base.date().addDays(from + 1);
        entry_.dates.useTill = entry_.dates.use;
        entry_.dates.returnDate = base.date().addDays(from + 3);
    }

    std::unique_ptr<Database> db_;
    AppState state_;
    bench::BenchPrompter prompter_;
    OrderEntry entry_;
    OrderSave save_;
};

// 200 items, each another: 190 rented and ten sold.
QStringList twoHundredItems(QList<bool>& sold)
{
    QStringList list;
    sold.clear();
    for (int i = 0; i < 190; ++i) {
        list << itemNumber(2000 + (i / 19) * 20 + 1 + i % 19); // never a multiple of 20
        sold << false;
    }
    for (int i = 0; i < 10; ++i) {
        list << itemNumber(4000 + i * 20);
        sold << true;
    }
    return list;
}

// What a saved order left behind, to tell two saves apart: its head and
// lines but for their keys, numbers, save times and workstation, and the
// stock and forecast rows of its items.
struct SaveResult {
    QStringList head;
    QStringList lines;
    QString holdings;

    bool operator==(const SaveResult&) const = default;
};

SaveResult saveResult(Database& db, const QString& orderNumber, const QStringList& items)
{
    SaveResult result;
    bench::savedRows(db, orderNumber, result.head, result.lines);
    QStringList days;
    for (int day = 1; day <= ForecastDays; ++day)
        days << QStringLiteral("f.") + forecastDayColumn(day);
    QVariantList values;
    for (const QString& item : items)
        values << item;
    result.holdings = db.scalar(QStringLiteral("SELECT MD5(GROUP_CONCAT(CONCAT_WS(',', v.vnr, v.antal, %1) "
                                               "ORDER BY v.vnr SEPARATOR ';')) FROM vare v JOIN forcast f "
                                               "ON f.vnr = v.vnr WHERE v.vnr IN (%2)")
                                    .arg(days.join(QStringLiteral(", ")), placeholders(items.size())),
                                values)
                          .toString();
    return result;
}

// The order's total as a save stores it, reckoned from a workstation's
// work lines beforehand (untimed) as the screen reckons it: the lines it
// moves (no driving line, no heading) and the driving charge.
double reckonedTotal(Workstation& station)
{
    QList<TotalLine> lines;
    for (const WorkLine& line : loadWorkLines(station.db(), station.state().workstationId, false)) {
        if (isLineType(line.type, LineType::Driving) || isLineType(line.type, LineType::GroupHeading))
            continue;
        lines.append({line.type, line.quantity, line.prices[0], line.discount, line.noDiscount});
    }
    return parseAmount(calcOrderTotal(lines, QString(), QStringLiteral("350"))).value_or(0);
}

// The floor of a save: the same result by plain SQL sent as text through the
// client library, in one transaction: the order number and the customer's
// counter taken (each one UPDATE that hands it back), the customer's row
// written with the counter, the head inserted, the work lines copied into
// the order with their final numbers by one INSERT ... SELECT, the group
// headings by another, the driving line, the stock of the sold items and
// the forecast rows of the rented and the sold items changed by one UPDATE
// ... JOIN each, and the work lines deleted. It works on work lines of a
// workstation of its own, filled untimed as the save's are; the forecast
// base and the order's total (which the save reckons from the lines it
// stored) are known beforehand. Its order is taken back afterwards, untimed,
// with what it holds of stock and forecast.
class SaveFloor {
public:
    explicit SaveFloor(Workstation& station)
        : station_(station)
        , connection_(forecastdetail::nativeConnection(station.db()))
    {
    }

    struct Order {
        int customer = 0;
        int from = 0;
    };

    // The milliseconds it takes; its order number in `number`; 0 on an error.
    double run(const Order& order, qint64& number)
    {
        const QByteArray total = QByteArray::number(reckonedTotal(station_), 'f', 2);
        Database& db = station_.db();
        const std::optional<QDateTime> forecastBase = loadForecastBase(db);
        const QDate delivery = base.date().addDays(order.from);
        const QDate use = delivery.addDays(1);
        const QDate returnDate = delivery.addDays(3);
        const std::optional<ForecastPeriod> period =
            forecastBase ? reservedPeriod(*forecastBase, QDateTime(delivery, QTime(0, 0)),
                                          QDateTime(returnDate, QTime(0, 0)))
                         : std::nullopt;
        const auto literal = [&](const QString& text) { return bench::sqlLiteral(connection_, text); };
        const auto day = [](const QDate& date) {
            return date.toString(QStringLiteral("''yyyy-MM-dd 00:00:00''")).toUtf8();
        };
        const QByteArray pc = literal(station_.state().workstationId);
        const QByteArray customer = literal(QString::number(20000000 + order.customer));
        const QByteArray name = literal(QStringLiteral("Kunde %1").arg(order.customer));
        const QByteArray customerId = QByteArray::number(order.customer + 1);
        QByteArray periodDays;
        QByteArray yearDays;
        for (int d = 1; d <= ForecastDays; ++d) {
            const QByteArray column = "f." + forecastDayColumn(d).toUtf8();
            const QByteArray assignment = column + " = " + column + " - t.q";
            if (period && d >= period->first && d <= period->last)
                periodDays += (periodDays.isEmpty() ? "" : ", ") + assignment;
            yearDays += (yearDays.isEmpty() ? "" : ", ") + assignment;
        }

        QElapsedTimer timer;
        timer.start();
        bool ok = bench::runStatement(connection_, "START TRANSACTION")
            && mysql_real_query(connection_, takeNumber, qstrlen(takeNumber)) == 0;
        number = ok ? qint64(mysql_insert_id(connection_)) : 0;
        const QByteArray orderNumber = "'" + QByteArray::number(number) + "'";
        ok = ok
            && bench::runStatement(connection_, "UPDATE cust SET info = '', custnr = " + customer
                                                    + ", postnr = '4000', postby = 'Roskilde', navn = " + name
                                                    + ", fax = '', tlf = '', mobil = '', email = '', adresse = '', "
                                                      "ean = '', fakmail = '', co = '', betaling = '0', rt = '', "
                                                      "Price1 = '1', unr = LAST_INSERT_ID(COALESCE(unr, 0) + 1) "
                                                      "WHERE id = "
                                                    + customerId + " AND custnr = " + customer);
        const QByteArray counter = QByteArray::number(qint64(mysql_insert_id(connection_)));
        ok = ok
            && bench::runStatement(
                connection_,
                "INSERT INTO mainordre (ordrenr, custnr, medarb, rt, Price1, betaling, anledning, CoverNo, total, navn, "
                "Opostnr, Opostby, Otlf, Oadresse, Oean, Orek, Ofax, Omobil, Oemail, fakmail, pcnr, UsefromDate, "
                "UseTillDate, DeliveryDate, ReturnDate, folge, webordertekst, levering, att, attmail, atttlf, "
                "weborder, status, unr, postnr, postby, navn2, tlf, mobil, adresse, email, dato, export) VALUES ("
                    + orderNumber + ", " + customer + ", 'BB', '', '1', '0', 'Fest', '0', " + total + ", " + name
                    + ", '4000', 'Roskilde', '', '', '', '', '', '', '', '', " + pc + ", " + day(use) + ", "
                    + day(use) + ", " + day(delivery) + ", " + day(returnDate) + ", '', '', '1', '', '', '', '0', "
                    + "'0', " + counter + ", '4000', 'Roskilde', " + name + ", '', '', '', '', NOW(), '0')")
            && bench::runStatement(
                connection_,
                "INSERT INTO ordre (ordrenr, custnr, dato, UseTil, Usefrom, DeliveryD, ReturnD, export, linienr, "
                    + columnList(lineContentColumns).toUtf8() + ") SELECT " + orderNumber + ", " + customer
                    + ", NOW(), " + day(use) + ", " + day(use) + ", " + day(delivery) + ", " + day(returnDate)
                    + ", 0, ROW_NUMBER() OVER (ORDER BY gruppe, vnr, ID) + 2 * DENSE_RANK() OVER (ORDER BY gruppe), "
                    + columnList(lineContentColumns).toUtf8() + " FROM gemvare WHERE pcnr = " + pc
                    + " ORDER BY vnr, ID")
            && bench::runStatement(connection_, bench::headingsFromWorkLines(orderNumber, pc))
            && bench::runStatement(connection_,
                                   bench::drivingLine(connection_, orderNumber, customer,
                                                      QStringLiteral("Kørsel til og fra Roskilde"), QStringLiteral("350")))
            && bench::runStatement(connection_,
                                   "UPDATE vare v JOIN (SELECT vnr, SUM(ROUND(antal)) AS q FROM gemvare WHERE pcnr = "
                                       + pc + " AND varetype = '1' GROUP BY vnr) t ON v.vnr = t.vnr "
                                              "SET v.antal = v.antal - t.q")
            && (periodDays.isEmpty()
                || bench::runStatement(connection_,
                                       "UPDATE forcast f JOIN (SELECT vnr, SUM(antal) AS q FROM gemvare WHERE pcnr = "
                                           + pc + " AND varetype = '0' GROUP BY vnr) t ON f.vnr = t.vnr SET "
                                           + periodDays))
            && bench::runStatement(connection_,
                                   "UPDATE forcast f JOIN (SELECT vnr, SUM(ROUND(antal)) AS q FROM gemvare WHERE "
                                   "pcnr = "
                                       + pc + " AND varetype = '1' GROUP BY vnr) t ON f.vnr = t.vnr SET " + yearDays)
            && bench::runStatement(connection_, "DELETE FROM gemvare WHERE pcnr = " + pc);
        ok = bench::endTransaction(connection_, ok);
        const double ms = timer.nsecsElapsed() / 1e6;
        if (!ok)
            number = 0;
        return ms;
    }

    // Takes the floor's order back with what it holds.
    void undo(qint64 number)
    {
        Database& db = station_.db();
        const QString orderNumber = QString::number(number);
        Transaction transaction(db);
        releaseSavedOrder(db, orderNumber);
        db.exec(QStringLiteral("DELETE FROM ordre WHERE ordrenr = ?"), {orderNumber});
        db.exec(QStringLiteral("DELETE FROM mainordre WHERE ordrenr = ?"), {orderNumber});
        transaction.commit();
    }

private:
    static constexpr const char* takeNumber = "UPDATE setup SET ordrenr = LAST_INSERT_ID(COALESCE(ordrenr, 0) + 1)";

    Workstation& station_;
    MYSQL* connection_;
};

// The edit of order `number` (saved by the program over the period from
// `fromBefore`) to the period from `from`, as a floor makes it: what the
// screen holds, known beforehand (the forecast base, the former period and
// the total reckoned from the work lines among it).
bench::EditedOrder editedOrder(Workstation& station, const QString& number, int customer, int fromBefore, int from)
{
    Database& db = station.db();
    const std::optional<QDateTime> forecastBase = loadForecastBase(db);
    const auto periodFrom = [&](int first) -> std::optional<ForecastPeriod> {
        const QDate delivery = base.date().addDays(first);
        if (!forecastBase)
            return std::nullopt;
        return reservedPeriod(*forecastBase, QDateTime(delivery, QTime(0, 0)),
                              QDateTime(delivery.addDays(3), QTime(0, 0)));
    };
    const QString name = QStringLiteral("Kunde %1").arg(customer);
    const QString empty;
    bench::EditedOrder order;
    order.number = number;
    order.workstation = station.state().workstationId;
    order.customerId = customer + 1;
    order.customerNumber = QString::number(20000000 + customer);
    order.delivery = base.date().addDays(from);
    order.useFrom = order.delivery.addDays(1);
    order.useTill = order.useFrom;
    order.returnDate = order.delivery.addDays(3);
    order.before = periodFrom(fromBefore);
    order.after = periodFrom(from);
    order.delivers = true;
    order.drivingText = QStringLiteral("Kørsel til og fra Roskilde");
    order.drivingCharge = QStringLiteral("350");
    const QString town = QStringLiteral("Roskilde");
    const QString postCode = QStringLiteral("4000");
    order.customerColumns = {{"info", empty},    {"custnr", order.customerNumber}, {"postnr", postCode},
                             {"postby", town},   {"navn", name},   {"fax", empty},   {"tlf", empty},
                             {"mobil", empty},   {"email", empty}, {"adresse", empty}, {"ean", empty},
                             {"fakmail", empty}, {"co", empty},    {"betaling", QStringLiteral("0")},
                             {"rt", empty},      {"Price1", QStringLiteral("1")}};
    const auto midnight = [](const QDate& date) { return QVariant(QDateTime(date, QTime(0, 0))); };
    order.headColumns = {{"custnr", order.customerNumber},
                         {"handellast", QStringLiteral("BB")},
                         {"rt", empty},
                         {"Price1", QStringLiteral("1")},
                         {"betaling", QStringLiteral("0")},
                         {"anledning", QStringLiteral("Fest")},
                         {"CoverNo", QStringLiteral("0")},
                         {"navn", name},
                         {"Opostnr", postCode},
                         {"Opostby", town},
                         {"Otlf", empty},
                         {"Oadresse", empty},
                         {"Oean", empty},
                         {"Orek", empty},
                         {"fakmail", empty},
                         {"pcnr", order.workstation},
                         {"UsefromDate", midnight(order.useFrom)},
                         {"UseTillDate", midnight(order.useTill)},
                         {"DeliveryDate", midnight(order.delivery)},
                         {"ReturnDate", midnight(order.returnDate)},
                         {"folge", empty},
                         {"webordertekst", empty},
                         {"levering", QStringLiteral("1")},
                         {"att", empty},
                         {"attmail", empty},
                         {"atttlf", empty},
                         {"postnr", postCode},
                         {"postby", town},
                         {"navn2", name},
                         {"tlf", empty},
                         {"mobil", empty},
                         {"adresse", empty},
                         {"email", empty},
                         {"co", empty},
                         {"total", QString::number(reckonedTotal(station), 'f', 2)}};
    return order;
}

// The stock and forecast rows of some items, to compare what two saves moved.
std::map<QString, std::vector<double>> rowsOf(Database& db, const QStringList& numbers);

std::map<QString, std::vector<double>> holdingsOf(Database& db, const QStringList& numbers)
{
    std::map<QString, std::vector<double>> rows = rowsOf(db, numbers);
    QVariantList values;
    for (const QString& number : numbers)
        values << number;
    QSqlQuery stock = db.exec(
        QStringLiteral("SELECT vnr, antal FROM vare WHERE vnr IN (%1)").arg(placeholders(numbers.size())), values);
    while (stock.next())
        rows[stock.value(0).toString()].push_back(stock.value(1).toDouble());
    return rows;
}

// Whether `to` less `from` is `later` less `to`, row by row.
bool sameMove(const std::map<QString, std::vector<double>>& from, const std::map<QString, std::vector<double>>& to,
              const std::map<QString, std::vector<double>>& later)
{
    if (from.size() != to.size() || to.size() != later.size())
        return false;
    for (const auto& [number, values] : to) {
        const auto a = from.find(number);
        const auto c = later.find(number);
        if (a == from.end() || c == later.end() || a->second.size() != values.size()
            || c->second.size() != values.size())
            return false;
        for (size_t i = 0; i < values.size(); ++i) {
            if (std::abs((values[i] - a->second[i]) - (c->second[i] - values[i])) > 1e-9)
                return false;
        }
    }
    return true;
}

// What tells the save's result from the floor's; empty when nothing does.
QString difference(const SaveResult& saved, const SaveResult& floor)
{
    if (saved == floor)
        return {};
    return QStringLiteral("the floor's result differs from the save's: ")
        + (saved.head != floor.head ? QStringLiteral("head ") : QString())
        + (saved.lines != floor.lines ? QStringLiteral("lines ") : QString())
        + (saved.holdings != floor.holdings ? QStringLiteral("stock or forecast") : QString());
}

void BM_Save200Lines(benchmark::State& state)
{
    Workstation station(QStringLiteral("BENCH-SAVE"));
    Workstation floorStation(QStringLiteral("BENCH-SAVE-FLOOR"));
    SaveFloor floor(floorStation);
    bench::FloorRatio figures;
    QList<bool> sold;
    const QStringList lineItems = twoHundredItems(sold);
    qint64 statements = 0;
    int customer = 0;
    bool compared = false;
    for (auto _ : state) {
        state.PauseTiming();
        customer = (customer + 17) % customers;
        const int from = 30 + customer % 200;
        // The floor first, on the same customer, period and lines, then
        // taken back.
        floorStation.newOrder(customer, from, lineItems, sold);
        qint64 floorNumber = 0;
        figures.addFloor(floor.run({customer, from}, floorNumber));
        if (floorNumber == 0) {
            state.SkipWithError("the floor failed");
            break;
        }
        SaveResult floorResult;
        if (!compared)
            floorResult = saveResult(station.db(), QString::number(floorNumber), lineItems);
        floor.undo(floorNumber);
        station.newOrder(customer, from, lineItems, sold);
        const qint64 before = bench::questionsAsked(station.db());
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        const OrderSaveOutcome outcome = station.save();
        const double ms = timer.nsecsElapsed() / 1e6;
        state.PauseTiming();
        figures.addAction(ms);
        statements = bench::questionsAsked(station.db()) - before - 1; // the SHOW counts once
        if (outcome != OrderSaveOutcome::Saved) {
            state.SkipWithError(qPrintable(QStringLiteral("not saved: ") + station.prompter().firstMessage));
            break;
        }
        if (!compared) {
            compared = true;
            const SaveResult saved =
                saveResult(station.db(), station.state().documentNumberOnScreen, lineItems);
            if (const QString differs = difference(saved, floorResult); !differs.isEmpty()) {
                state.SkipWithError(qPrintable(differs));
                break;
            }
        }
        state.ResumeTiming();
    }
    state.counters["lines"] = lineItems.size();
    state.counters["statements"] = double(statements);
    figures.report(state, "save");
}

// What follows the save's commit: the list module, timed from the moment the
// save hands over to it.
class TimedFollowUp final : public OrderSaveFollowUp {
public:
    explicit TimedFollowUp(OrderSaveFollowUp& list) : list_(list) {}
    void showOrderList(bool quotes) override
    {
        timer.start();
        list_.showOrderList(quotes);
    }
    QElapsedTimer timer;

private:
    OrderSaveFollowUp& list_;
};

void BM_SaveToList(benchmark::State& state)
{
    Workstation station(QStringLiteral("BENCH-LIST"));
    Database& db = station.db();
    AppState& appState = station.state();
    appState.startUpDone = true;
    bench::BenchPrompter prompter;
    MainWindow window(appState, prompter);
    OrderEditorModule orders(db, appState, prompter, danishTexts(), window, window.commands());
    OrderListModule list(db, appState, prompter, danishTexts(), window, window.commands(), orders);
    TimedFollowUp followUp(list);
    station.saver().setFollowUp(&followUp);
    station.saver().setScreenHost(&window);
    window.resize(1200, 800);
    window.show();
    list.showOrderList();
    QApplication::processEvents();

    bench::FloorRatio figures;
    std::vector<double> afterCommit;
    QList<bool> sold;
    const QStringList lineItems = twoHundredItems(sold);
    int customer = 3;
    for (auto _ : state) {
        state.PauseTiming();
        // The order is entered on the order screen: the list is hidden.
        window.hideAllPanels();
        customer = (customer + 31) % customers;
        station.newOrder(customer, 30 + customer % 200, lineItems, sold);
        QApplication::processEvents();
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        const OrderSaveOutcome outcome = station.save();
        QApplication::processEvents(); // laid out and painted
        const double ms = timer.nsecsElapsed() / 1e6;
        state.PauseTiming();
        const double after = followUp.timer.nsecsElapsed() / 1e6;
        figures.addAction(ms);
        figures.addFloor(ms - after); // the save alone
        afterCommit.push_back(after);
        if (outcome != OrderSaveOutcome::Saved || window.visibleScreen() != Screen::OrderList) {
            state.SkipWithError(qPrintable(QStringLiteral("the list did not come back: ")
                                           + station.prompter().firstMessage + prompter.firstMessage));
            break;
        }
        state.ResumeTiming();
    }
    state.counters["listed_rows"] = list.screen()->model()->rowCount();
    state.counters["list_after_commit_ms"] = bench::FloorRatio::median(afterCommit);
    figures.report(state, "save_to_list");
}

// "Gem" as the program runs it, to the print dialog: the save's follow-up
// puts the saved row into the list on screen and starts the print, which
// reads what its dialog shows and shows it.
class GemFollowUp final : public OrderSaveFollowUp,
                          public OrderListLink,
                          public EmployeePickLink,
                          public PrintDialogsLink {
public:
    GemFollowUp(Database& db, AppState& state, Prompter& prompter, MainWindow& window, OrderListModule& list)
        : window_(window)
        , list_(list)
        , dialog_(db, state, prompter, &window)
        , print_(db, state, prompter, danishTexts(), state.programFolderPath,
                 PrintOrderAction::Links{this, this, this, &handOffs_, &output_, nullptr})
    {
        dialog_.installEventFilter(&painted_);
    }

    void showOrderList(bool quotes) override
    {
        listAt = painted_.clicked ? painted_.clicked->nsecsElapsed() / 1e6 : -1;
        list_.showOrderList(quotes);
    }
    void printOrder(qint64 orderId) override
    {
        printAt = painted_.clicked ? painted_.clicked->nsecsElapsed() / 1e6 : -1;
        print_.runForSaved(orderId);
    }
    // When the save handed over to the list and to the print, from the click.
    double listAt = -1;
    double printAt = -1;

    qint64 selectedDocumentId() override { return list_.selectedDocumentId(); }
    bool orderScreenShowing() override { return window_.visibleScreen() == Screen::OrderEditor; }
    // After the dialog the program fills the list again: not timed here.
    void refreshOrderList() override {}
    std::optional<PickedEmployee> pickEmployee() override { return std::nullopt; }
    void checkCustomer(qint64) override {}
    PrintDialogResult runPrintDialog(const PrintDialogSetup& setup) override { return dialog_.run(setup); }

    // The dialog's next showing is timed from `clicked`: paintedMs() is
    // the time until it was painted (then it is closed), negative while it
    // was not.
    void watchFrom(const QElapsedTimer& clicked)
    {
        painted_.clicked = &clicked;
        painted_.ms = -1;
    }
    double paintedMs() const { return painted_.ms; }
    QSize dialogSize() const { return dialog_.sizeHint(); }

private:
    // Takes the time when the dialog has been painted, then closes it.
    class PaintWatch final : public QObject {
    public:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && ms < 0 && clicked) {
                auto* dialog = static_cast<QDialog*>(watched);
                // After the whole window's paint, which this event begins.
                QTimer::singleShot(0, dialog, [this, dialog, from = clicked] {
                    ms = from->nsecsElapsed() / 1e6;
                    dialog->reject();
                });
                clicked = nullptr;
            }
            return false;
        }
        const QElapsedTimer* clicked = nullptr;
        double ms = -1;
    };

    MainWindow& window_;
    OrderListModule& list_;
    PrintDialog dialog_;
    PrintHandOffs handOffs_;
    // Nothing is produced: the dialog is closed without a choice.
    class NoOutput final : public DocumentOutput {
    public:
        QString printerProblem() override { return {}; }
        bool produce(const ProducedDocument&, QString*) override { return true; }
    } output_;
    PaintWatch painted_;
    PrintOrderAction print_;
};

// The floor of "Gem" to its dialog: the save's floor (Save/200_lines), then
// what the list row and the dialog show read by two plain statements (the
// head with its customer, the settings' counts and second printers), and a
// plain dialog of the print dialog's size with the customer's lines and the
// five documents' boxes, painted.
class GemFloor {
public:
    GemFloor(Workstation& station, QWidget* parent)
        : save_(station)
        , connection_(forecastdetail::nativeConnection(station.db()))
        , dialog_(parent)
        , customer_(new QPlainTextEdit(&dialog_))
    {
        auto* layout = new QVBoxLayout(&dialog_);
        layout->addWidget(customer_);
        for (const char* box : {"Ordrebekræftelse", "Følgeseddel", "Faktura", "Kreditnota", "Pakkeseddel"})
            layout->addWidget(new QCheckBox(QString::fromUtf8(box), &dialog_));
    }

    // The milliseconds it takes; its order number in `number`; 0 on an error.
    double run(const SaveFloor::Order& order, QSize dialogSize, qint64& number)
    {
        QElapsedTimer timer;
        timer.start();
        const double saved = save_.run(order, number);
        Q_UNUSED(saved);
        if (number == 0)
            return 0;
        QStringList lines;
        const bool read =
            bench::streamRows(connection_,
                              "SELECT m.ID, m.custnr, m.unr, m.navn, m.anledning, m.DeliveryDate, m.ReturnDate, "
                              "m.status, m.total, m.Oadresse, m.Opostnr, m.Opostby, m.Omobil, c.adresse FROM "
                              "mainordre m LEFT JOIN cust c ON c.custnr = m.custnr WHERE m.ordrenr = '"
                                  + QByteArray::number(number) + "'",
                              [&](MYSQL_ROW fields, const unsigned long* lengths, unsigned int) {
                                  const auto text = [&](int i) {
                                      return QString::fromUtf8(fields[i], qsizetype(lengths[i]));
                                  };
                                  lines << text(3) << text(9) << text(10) + QLatin1Char(' ') + text(11);
                              })
                == 1
            && bench::streamRows(connection_, "SELECT ordud, folud, fakud, kredud, folge2, pak2 FROM setup "
                                              "ORDER BY ID LIMIT 1")
                == 1;
        if (!read) {
            number = 0;
            return 0;
        }
        customer_->setPlainText(lines.join(QLatin1Char('\n')));
        dialog_.resize(dialogSize);
        dialog_.show();
        QApplication::processEvents(); // laid out and painted
        const double ms = timer.nsecsElapsed() / 1e6;
        dialog_.hide();
        return ms;
    }

    void undo(qint64 number) { save_.undo(number); }

private:
    SaveFloor save_;
    MYSQL* connection_;
    QDialog dialog_;
    QPlainTextEdit* customer_;
};

void BM_Gem(benchmark::State& state)
{
    Workstation station(QStringLiteral("BENCH-GEM"));
    Workstation floorStation(QStringLiteral("BENCH-GEM-FLOOR"));
    Database& db = station.db();
    AppState& appState = station.state();
    appState.startUpDone = true;
    appState.programFolderPath = QStringLiteral(VARDOLIN_SOURCE_DIR "/");
    bench::BenchPrompter prompter;
    MainWindow window(appState, prompter);
    OrderEditorModule orders(db, appState, prompter, danishTexts(), window, window.commands());
    OrderListModule list(db, appState, prompter, danishTexts(), window, window.commands(), orders);
    GemFollowUp followUp(db, appState, prompter, window, list);
    station.saver().setFollowUp(&followUp);
    station.saver().setScreenHost(&window);
    window.resize(1200, 800);
    window.show();
    list.showOrderList();
    QApplication::processEvents();
    GemFloor floor(floorStation, &window);

    bench::FloorRatio figures;
    QList<bool> sold;
    const QStringList lineItems = twoHundredItems(sold);
    const QSize dialogSize = followUp.dialogSize();
    // The action's parts: the save to its commit, the list, the print to its
    // dialog painted.
    std::vector<double> saving, listing, printing;
    qint64 statements = 0;
    int customer = 5;
    bool compared = false;
    for (auto _ : state) {
        state.PauseTiming();
        customer = (customer + 29) % customers;
        const int from = 30 + customer % 200;
        // The floor first, on the same customer, period and lines, then
        // taken back.
        floorStation.newOrder(customer, from, lineItems, sold);
        qint64 floorNumber = 0;
        const double floorMs = floor.run({customer, from}, dialogSize, floorNumber);
        if (floorNumber == 0) {
            state.SkipWithError("the floor failed");
            break;
        }
        figures.addFloor(floorMs);
        SaveResult floorResult;
        if (!compared)
            floorResult = saveResult(db, QString::number(floorNumber), lineItems);
        floor.undo(floorNumber);
        // The order is entered on the order screen: the list is hidden.
        window.hideAllPanels();
        station.newOrder(customer, from, lineItems, sold);
        QApplication::processEvents();
        const qint64 before = bench::questionsAsked(db);
        state.ResumeTiming();
        QElapsedTimer clicked;
        clicked.start();
        followUp.watchFrom(clicked);
        const OrderSaveOutcome outcome = station.save(); // returns once the dialog closed
        state.PauseTiming();
        statements = bench::questionsAsked(db) - before - 1;
        const double ms = followUp.paintedMs();
        if (outcome != OrderSaveOutcome::Saved || ms < 0 || window.visibleScreen() != Screen::OrderList) {
            state.SkipWithError(qPrintable(QStringLiteral("the print dialog did not come: ")
                                           + station.prompter().firstMessage + prompter.firstMessage));
            break;
        }
        figures.addAction(ms);
        saving.push_back(followUp.listAt);
        listing.push_back(followUp.printAt - followUp.listAt);
        printing.push_back(ms - followUp.printAt);
        if (!compared) {
            compared = true;
            const SaveResult saved = saveResult(db, appState.documentNumberOnScreen, lineItems);
            if (const QString differs = difference(saved, floorResult); !differs.isEmpty()) {
                state.SkipWithError(qPrintable(differs));
                break;
            }
        }
        state.ResumeTiming();
    }
    state.counters["lines"] = lineItems.size();
    state.counters["statements"] = double(statements);
    state.counters["listed_rows"] = list.screen()->model()->rowCount();
    state.counters["save_ms"] = bench::FloorRatio::median(saving);
    state.counters["list_ms"] = bench::FloorRatio::median(listing);
    state.counters["print_ms"] = bench::FloorRatio::median(printing);
    figures.report(state, "gem");
}

void BM_Edit200Lines(benchmark::State& state)
{
    Workstation station(QStringLiteral("BENCH-EDIT"));
    Workstation floorStation(QStringLiteral("BENCH-EDIT-FLOOR"));
    bench::EditFloor floor(floorStation.db());
    bench::FloorRatio figures;
    QList<bool> sold;
    const QStringList lineItems = twoHundredItems(sold);
    // The order the program edits and the floor's own, saved alike.
    station.newOrder(1, 40, lineItems, sold);
    floorStation.newOrder(1, 40, lineItems, sold);
    if (station.save() != OrderSaveOutcome::Saved || floorStation.save() != OrderSaveOutcome::Saved) {
        state.SkipWithError("the orders to edit were not saved");
        return;
    }
    const QString number = station.state().documentNumberOnScreen;
    const QString floorNumber = floorStation.state().documentNumberOnScreen;
    qint64 statements = 0;
    int from = 40;
    bool compared = false;
    for (auto _ : state) {
        state.PauseTiming();
        const int fromBefore = from;
        from = from == 40 ? 41 : 40; // the period moves too
        floorStation.editOrder(floorNumber, 1, from);
        std::map<QString, std::vector<double>> beforeFloor;
        if (!compared)
            beforeFloor = holdingsOf(station.db(), lineItems);
        const double floorMs = floor.run(editedOrder(floorStation, floorNumber, 1, fromBefore, from));
        if (floorMs < 0) {
            state.SkipWithError("the floor failed");
            break;
        }
        figures.addFloor(floorMs);
        SaveResult floorResult;
        std::map<QString, std::vector<double>> afterFloor;
        if (!compared) {
            floorResult = saveResult(station.db(), floorNumber, lineItems);
            afterFloor = holdingsOf(station.db(), lineItems);
        }
        station.editOrder(number, 1, from);
        const qint64 before = bench::questionsAsked(station.db());
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        const OrderSaveOutcome outcome = station.save();
        const double ms = timer.nsecsElapsed() / 1e6;
        state.PauseTiming();
        figures.addAction(ms);
        statements = bench::questionsAsked(station.db()) - before - 1;
        if (outcome != OrderSaveOutcome::Saved) {
            state.SkipWithError(qPrintable(QStringLiteral("not saved: ") + station.prompter().firstMessage));
            break;
        }
        if (!compared) {
            // The floor's order and the program's hold the same, and the
            // floor moved stock and forecast as the save did.
            compared = true;
            const SaveResult saved = saveResult(station.db(), number, lineItems);
            const bool sameHoldings = sameMove(beforeFloor, afterFloor, holdingsOf(station.db(), lineItems));
            if (saved.head != floorResult.head || saved.lines != floorResult.lines || !sameHoldings) {
                state.SkipWithError(qPrintable(
                    QStringLiteral("the floor's result differs from the edit's: ")
                    + (saved.head != floorResult.head ? QStringLiteral("head ") : QString())
                    + (saved.lines != floorResult.lines ? QStringLiteral("lines ") : QString())
                    + (!sameHoldings ? QStringLiteral("stock or forecast") : QString())));
                break;
            }
        }
        state.ResumeTiming();
    }
    state.counters["lines"] = lineItems.size();
    state.counters["statements"] = double(statements);
    state.counters["budget"] = double(lineItems.size() + 5);
    figures.report(state, "edit");
}

// Forecast rows of some items: day values a1 ... a365.
std::map<QString, std::vector<double>> rowsOf(Database& db, const QStringList& numbers)
{
    QStringList marks(numbers.size(), QStringLiteral("?"));
    QVariantList values;
    for (const QString& number : numbers)
        values << number;
    QSqlQuery query = db.exec(
        QStringLiteral("SELECT * FROM forcast WHERE vnr IN (%1)").arg(marks.join(QStringLiteral(", "))), values);
    const int first = query.record().indexOf(QStringLiteral("a1"));
    const int vnr = query.record().indexOf(QStringLiteral("vnr"));
    std::map<QString, std::vector<double>> rows;
    while (query.next()) {
        std::vector<double>& days = rows[query.value(vnr).toString()];
        for (int day = 0; day < ForecastDays; ++day)
            days.push_back(query.value(first + day).toDouble());
    }
    return rows;
}

void BM_Workstations(benchmark::State& state)
{
    constexpr int stations = 8;
    constexpr int ordersEach = 50;
    auto db = bench::connectTo(benchConfig());

    // The 200 items the workstations share: 190 rented, 10 sold.
    QList<bool> allSold;
    const QStringList shared = twoHundredItems(allSold);
    double savesPerSecond = 0;
    int failures = 0;
    int lost = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double soldBefore = db->scalar(QStringLiteral("SELECT SUM(antal) FROM vare WHERE varetype = 1"))
                                      .toDouble();
        const double linesSoldBefore =
            db->scalar(QStringLiteral("SELECT COALESCE(SUM(o.antal), 0) FROM ordre o JOIN mainordre m "
                                      "ON m.ordrenr = o.ordrenr WHERE o.varetype = '1' "
                                      "AND m.status NOT IN ('6', '8')"))
                .toDouble();
        std::vector<int> failed(stations, 0);
        std::vector<QString> firstFailure(stations);
        state.ResumeTiming();

        QElapsedTimer timer;
        timer.start();
        std::vector<std::thread> threads;
        for (int s = 0; s < stations; ++s) {
            threads.emplace_back([&, s] {
                Workstation station(QStringLiteral("BENCH-WS%1").arg(s));
                std::mt19937 random(s + 1);
                QStringList mine;
                for (int n = 0; n < ordersEach; ++n) {
                    QStringList lineItems;
                    QList<bool> sold;
                    for (int i = 0; i < 20; ++i) {
                        const int k = int(random() % unsigned(shared.size()));
                        if (lineItems.contains(shared[k]))
                            continue;
                        lineItems << shared[k];
                        sold << allSold[k];
                    }
                    const int customer = int(random() % customers);
                    const int from = 20 + int(random() % 60);
                    const bool edit = n % 5 == 4 && !mine.isEmpty();
                    if (edit)
                        station.editOrder(mine[int(random() % unsigned(mine.size()))], customer, from);
                    else
                        station.newOrder(customer, from, lineItems, sold);
                    if (station.save() != OrderSaveOutcome::Saved) {
                        ++failed[s];
                        if (firstFailure[s].isEmpty())
                            firstFailure[s] = station.prompter().firstMessage;
                    }
                    else if (!edit)
                        mine << station.state().documentNumberOnScreen;
                }
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        const double seconds = timer.nsecsElapsed() / 1e9;

        state.PauseTiming();
        savesPerSecond = stations * ordersEach / seconds;
        failures = 0;
        for (int f : failed)
            failures += f;
        for (const QString& text : firstFailure) {
            if (!text.isEmpty())
                state.SetLabel(text.toStdString());
        }
        // What the saved orders sold is missing from the stock, exactly.
        const double soldAfter = db->scalar(QStringLiteral("SELECT SUM(antal) FROM vare WHERE varetype = 1"))
                                     .toDouble();
        const double linesSoldAfter =
            db->scalar(QStringLiteral("SELECT COALESCE(SUM(o.antal), 0) FROM ordre o JOIN mainordre m "
                                      "ON m.ordrenr = o.ordrenr WHERE o.varetype = '1' "
                                      "AND m.status NOT IN ('6', '8')"))
                .toDouble();
        lost = std::abs((soldBefore - soldAfter) - (linesSoldAfter - linesSoldBefore)) > 1e-9 ? 1 : 0;
        // The shared items' rows against a rebuild on the same base (rolled back).
        const auto saved = rowsOf(*db, shared);
        std::map<QString, std::vector<double>> rebuilt;
        {
            Database::LongJob longJob(*db);
            Transaction keep(*db);
            rebuildForecastTable(*db, *loadForecastBase(*db));
            rebuilt = rowsOf(*db, shared);
        }
        for (const auto& [number, days] : rebuilt) {
            const auto it = saved.find(number);
            if (it == saved.end() || it->second.size() != days.size()) {
                ++lost;
                continue;
            }
            for (size_t d = 0; d < days.size(); ++d) {
                if (std::abs(it->second[d] - days[d]) > 1e-9) {
                    ++lost;
                    break;
                }
            }
        }
        state.ResumeTiming();
    }
    state.counters["saves_per_s"] = savesPerSecond;
    state.counters["failed"] = failures;
    state.counters["lost_or_differing"] = lost;
}

const bench::NeedsWidgets needsWidgets;

} // namespace

BENCHMARK(BM_Save200Lines)->Name("Save/200_lines")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_SaveToList)->Name("SaveToList/200_lines")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_Gem)->Name("Gem/200_lines")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_Edit200Lines)->Name("Edit/200_lines")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_Workstations)
    ->Name("Workstations/8x50")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
