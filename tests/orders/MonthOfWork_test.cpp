// A month of work at three workstations on one database, day after day:
// orders typed with both kinds of discount, web orders taken in and edited
// afterwards, orders held open on one screen while another workstation
// renumbers an item on them or invoices them. At the end no customer row
// holds another person's data, every booked unit counts against its item
// (counted here by item, whatever number a line carries), and every
// discount on a document is one somebody typed.

#include "orders/OrderEditor.h"
#include "orders/OrderSave.h"

#include "OrderSaveSupport.h"
#include "OrderScreenOnConnection.h"
#include "OrderTestSupport.h"
#include "support/Fixtures.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <vector>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// Every date in the test is a day offset from this start, and the month runs 30 days.
const QDateTime base(QDate(2024, 3, 1), QTime(0, 0));
constexpr int days = 30;

struct Customer {
    QString number, name, address, postCode, town, phone, email;
};

// Each customer's number doubles as its phone number; these values are what the final check
// expects each cust row to still hold.
const Customer customers[] = {
    {"20456789", "Hansen", "Søndergade 4", "8000", "Aarhus C", "20456789", "hansen@example.dk"},
    {"30111222", "Jensen", "Vestergade 17", "5000", "Odense C", "30111222", "jensen@example.dk"},
    {"40999888", "Olsen", "Nørregade 2", "9000", "Aalborg", "40999888", "olsen@example.dk"},
};

// One workstation: its own connection, state, order screen and save.
struct Workstation : OrderScreenOnConnection {
    // Each workstation gets its own database connection, and the screen is given the last two
    // characters of the id. The web shop is passed as a lambda that returns the shop's Database,
    // so the shop must outlive the workstation.
    Workstation(const TestDatabase& testDb, const LanguageTexts& texts, const QString& id, Database* shop)
        : OrderScreenOnConnection(testDb.connect(), texts, id.right(2))
    {
        state.workstationId = id;
        save.setWebShop([shop] { return shop; });
    }

    // The saved order this screen has open, if any.
    QString held;
};

// What a user typed on one document: the order's "R/T. " and each line's
// discount, by the item's row (whatever its number became).
struct Typed {
    // "0" also stands for no discount: the final check accepts an empty stored rt for it.
    QString orderDiscount = QStringLiteral("0");
    // Keyed by item row ID rather than number, so a renumbering between typing and checking still
    // finds the entry.
    std::map<qint64, QString> lineDiscounts;
};

class MonthOfWork : public DatabaseTest {
protected:
    // Creates two item groups, three items with stock 50, 80 and 30, and three customers,
    // recording each item's ID, first number and stock. The forecast table is built from base only
    // after all of them exist.
    MonthOfWork()
    {
        texts.load(sourceDir() + QStringLiteral("/data/Dansk.lng"));
        addItemGroup(db(), QStringLiteral("10"), QStringLiteral("Porcelæn"));
        addItemGroup(db(), QStringLiteral("20"), QStringLiteral("Møbler"));
        for (const auto& [number, stock] :
             {std::pair {"10-100", 50}, std::pair {"10-200", 80}, std::pair {"20-100", 30}}) {
            const qint64 id = addItem(
                db(), {.vnr = QString::fromLatin1(number), .name = QString::fromLatin1(number), .stock = stock});
            items.push_back(id);
            numbersEver[id] << QString::fromLatin1(number);
            stocks[id] = stock;
        }
        for (const Customer& c : customers)
            addCustomer(db(),
                        {.custnr = c.number,
                         .name = c.name,
                         .address = c.address,
                         .postnr = c.postCode,
                         .town = c.town,
                         .phone = c.phone,
                         .email = c.email});
        rebuildForecastTable(db(), base);
    }

    // Reads the number the item carries now, each time it is called, so it reflects any
    // renumbering done on itemDesk.
    QString currentNumber(qint64 item)
    {
        return db().scalar(QStringLiteral("SELECT vnr FROM vare WHERE ID = ?"), {item}).toString();
    }

    // The item a line's number names, by every number each item has had.
    qint64 itemOfNumber(const QString& number) const
    {
        for (const auto& [id, numbers] : numbersEver) {
            if (numbers.contains(number.trimmed(), Qt::CaseInsensitive))
                return id;
        }
        return 0;
    }

    // The customer number is set and customerNumberLeft() runs before the other fields, so the
    // delivery flag set afterwards is the one saved. The use date is dd-MM-yyyy text; delivery is
    // `delivery` days after base and return is `length` days after that.
    static void fillHead(Workstation& w, const Customer& c, int delivery, int length)
    {
        OrderHead& head = w.entry.head;
        head.customer.number = c.number;
        w.editor.customerNumberLeft();
        head.customer.delivers = false;
        head.useDate = base.date().addDays(delivery).toString(QStringLiteral("dd-MM-yyyy"));
        head.occasion = QStringLiteral("Fest");
        w.entry.dates.delivery = base.date().addDays(delivery);
        w.entry.dates.returnDate = base.date().addDays(delivery + length);
    }

    // "Gem"; when an amount discount takes off more than the lines come to,
    // the user is told and types a percentage instead (`discount` then holds
    // it), and saves again.
    static OrderSaveOutcome saveMendingTheDiscount(Workstation& w, QString& discount)
    {
        w.prompter.clear();
        OrderSaveOutcome outcome = w.save.save();
        if (outcome == OrderSaveOutcome::Stopped
            && w.prompter.shown().value(0).text.contains(QStringLiteral("er større end ordrens beløb"))) {
            discount = QStringLiteral("-5%");
            w.entry.head.customer.discount = discount;
            w.prompter.clear();
            outcome = w.save.save();
        }
        return outcome;
    }

    // The ID is looked up on the workstation's own connection; an unknown number gives ID 0 and no
    // open is tried.
    bool openOrder(Workstation& w, const QString& number)
    {
        const qint64 id
            = w.db->scalar(QStringLiteral("SELECT ID FROM mainordre WHERE ordrenr = ?"), {number}).toLongLong();
        return id != 0 && w.editor.openSavedDocument(id);
    }

    LanguageTexts texts;
    // A separate database with the web shop's schema, shared by all three workstations.
    TestDatabase shop_ {TestDatabase::Schema::WebShop};
    std::vector<qint64> items;
    // Every number each item has carried, with the setup number first.
    std::map<qint64, QStringList> numbersEver;
    std::map<qint64, int> stocks;
    std::map<QString, Typed> typed; // by order number
};

TEST_F(MonthOfWork, CustomersItemsAndDiscountsStayTrue)
{
    Workstation ws[] = {{testDb_, texts, QStringLiteral("00000001192.168.1.21"), &shop_.db()},
                        {testDb_, texts, QStringLiteral("00000002192.168.1.22"), &shop_.db()},
                        {testDb_, texts, QStringLiteral("00000003192.168.1.23"), &shop_.db()}};
    // Renumbering goes through a connection that no workstation uses.
    std::unique_ptr<Database> itemDesk = testDb_.connect();
    // The fixed seed makes every run take the same choices; pick(n) yields 0 to n-1.
    std::mt19937 random(20240301);
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    const QString lineDiscounts[] = {QStringLiteral("0"), QStringLiteral("-10%"), QStringLiteral("-25")};
    const QString orderDiscounts[] = {QStringLiteral("0"), QStringLiteral("-5%"), QStringLiteral("-100")};
    QStringList openOrders;
    QStringList webOrders;
    QStringList refused;
    int renumbers = 0;
    int webOrderNumber = 100;
    auto heldAnywhere = [&ws](const QString& number) {
        return std::any_of(std::begin(ws), std::end(ws), [&](const Workstation& w) { return w.held == number; });
    };

    for (int day = 0; day < days; ++day) {
        SCOPED_TRACE(day);
        // The roles rotate: on day 4 the typist is ws[1], the holder is ws[2], and the web taker
        // or editor is ws[0].
        Workstation& w = ws[day % 3];
        Workstation& holder = ws[(day + 1) % 3];

        // An order typed in, with discounts on some lines and on the order.
        if (w.held.isEmpty()) {
            w.editor.startNewDocument(NewDocumentKind::Order);
            const Customer& c = customers[pick(3)];
            // Delivery falls 5 to 44 days after base, and return 1 to 4 days after delivery.
            fillHead(w, c, 5 + pick(40), 1 + pick(4));
            Typed t;
            t.orderDiscount = orderDiscounts[pick(3)];
            w.entry.head.customer.discount = t.orderDiscount;
            int line = 0;
            // All lines of one order are written in one transaction on the typist's connection.
            runTransaction(*w.db, [&] {
                for (const qint64 item : items) {
                    // The first item is never skipped, so every typed order has at least one line.
                    // pick(2) still draws for every item, which keeps the random sequence fixed.
                    if (pick(2) == 0 && line > 0)
                        continue;
                    // Lines carry the item's current number, which differs after a renumbering
                    // from the number the web shop uses.
                    const QString number = currentNumber(item);
                    t.lineDiscounts[item] = lineDiscounts[pick(3)];
                    addSaveWorkLine(*w.db, w.state.workstationId,
                                    {.vnr = number,
                                     .antal = QString::number(1 + pick(4)),
                                     .gruppe = number.left(2),
                                     .linienr = ++line});
                    // The typed discount is written onto the line just added, found by workstation
                    // and line number.
                    w.db->exec(QStringLiteral("UPDATE gemvare SET rt = ? WHERE pcnr = ? AND linienr = ?"),
                               {t.lineDiscounts[item], w.state.workstationId, line});
                }
            });
            w.editor.updateTotal();
            // When the amount discount is mended, t.orderDiscount already holds the percentage, so
            // the recorded value is the one finally typed.
            if (saveMendingTheDiscount(w, t.orderDiscount) == OrderSaveOutcome::Saved) {
                typed[w.state.documentNumberOnScreen] = t;
                openOrders << w.state.documentNumberOnScreen;
            } else {
                refused << w.prompter.shown().value(0).text;
            }
        }

        // A screen opens one of the orders and keeps it on screen.
        if (holder.held.isEmpty() && !openOrders.isEmpty() && day % 2 == 0) {
            const QString number = openOrders.at(pick(int(openOrders.size())));
            if (!heldAnywhere(number) && openOrder(holder, number))
                holder.held = number;
        }

        // Another workstation renumbers an item that an order held open
        // somewhere names.
        if (day % 5 == 4) {
            for (Workstation& screen : ws) {
                if (screen.held.isEmpty())
                    continue;
                const QString onIt = db().scalar(QStringLiteral("SELECT vnr FROM ordre WHERE ordrenr = "
                                                                "? AND varetype = '0' "
                                                                "ORDER BY linienr LIMIT 1"),
                                                 {screen.held})
                                         .toString();
                const qint64 item = itemOfNumber(onIt);
                ASSERT_NE(item, 0) << onIt.toStdString();
                const QString number = QStringLiteral("%1-%2").arg(onIt.left(2)).arg(500 + day);
                ASSERT_TRUE(renumberItem(*itemDesk, item, number));
                numbersEver[item] << number;
                ++renumbers;
                break;
            }
        }

        // Another workstation invoices an open order now and then.
        if (day % 3 == 2 && !openOrders.isEmpty()) {
            // Removing the order from openOrders stops any screen from opening it later, though a
            // screen may already hold it.
            const QString number = openOrders.takeAt(pick(int(openOrders.size())));
            runTransaction(db(), [&] {
                // LAST_INSERT_ID(expr) keeps the new value per connection, so the SELECT reads
                // back exactly what this update wrote whatever other connections do. A null faknr
                // gives 2, and 7 gives 8.
                db().exec(QStringLiteral("UPDATE setup SET faknr = LAST_INSERT_ID(COALESCE(faknr, 1)) + 1"));
                const QString faknr = db().scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toString();
                // Only orders with status 0, 1 or 4 become invoiced; any other status is left as
                // it is.
                db().exec(QStringLiteral("UPDATE mainordre SET status = '3', faknr = ?, fakdate = ? "
                                         "WHERE ordrenr = ? AND status IN ('0', '1', '4')"),
                          {faknr, base.date().addDays(day), number});
            });
        }

        // The held orders get another quantity and are saved; refused only
        // when another workstation invoiced one meanwhile.
        if (day % 2 == 1) {
            // On odd days the first type "0" work line of each held order gets a quantity from 1
            // to 5 and the order is saved. The screen is released whatever the outcome.
            for (Workstation& screen : ws) {
                if (screen.held.isEmpty())
                    continue;
                screen.db->exec(QStringLiteral("UPDATE gemvare SET antal = ? WHERE pcnr = ? AND "
                                               "varetype = '0' "
                                               "ORDER BY linienr LIMIT 1"),
                                {QString::number(1 + pick(5)), screen.state.workstationId});
                screen.editor.updateTotal();
                // The discount is passed by reference into typed, so a mended discount is the one
                // recorded for the final check.
                const OrderSaveOutcome outcome = saveMendingTheDiscount(screen, typed[screen.held].orderDiscount);
                // The status is read on the main connection after the save; "3" is what the
                // invoicing step sets.
                const bool invoiced
                    = db().scalar(QStringLiteral("SELECT status FROM mainordre WHERE ordrenr = ?"), {screen.held})
                          .toString()
                    == QLatin1String("3");
                // A new quantity touches the invoiced amount: that refusal
                // comes first; an unchanged amount is told of the invoice.
                if (invoiced)
                    EXPECT_TRUE(outcome == OrderSaveOutcome::AmountLocked
                                || outcome == OrderSaveOutcome::ChangedElsewhere)
                        << int(outcome);
                else
                    EXPECT_EQ(outcome, OrderSaveOutcome::Saved) << screen.prompter.shown().value(0).text.toStdString();
                screen.held.clear();
            }
        }

        // A web order, naming the items as the shop knows them: by the
        // number each had when the shop was last updated.
        if (day % 4 == 1) {
            // Web orders are taken only on days 1, 5, 9, …, by the workstation two places ahead,
            // and only when it holds nothing.
            Workstation& taker = ws[(day + 2) % 3];
            if (taker.held.isEmpty()) {
                const Customer& c = customers[pick(3)];
                ++webOrderNumber;
                // The shop gets its own order row with this number, and the head then carries that
                // number as webOrderNumber.
                shop_.db().exec(QStringLiteral("INSERT INTO ordre (ordrenr, tlf, navn, levering, "
                                               "godkendt, overfort, "
                                               "slettet) VALUES (?, ?, ?, 'n', 'j', 'n', 'n')"),
                                {webOrderNumber, c.phone, c.name});
                taker.editor.startNewDocument(NewDocumentKind::Order);
                // The screen is marked as holding a web order with edit mode None, and head and
                // card are filled by hand instead of through customerNumberLeft().
                taker.state.webOrderOnScreen = true;
                taker.state.orderEditMode = OrderEditMode::None;
                OrderHead& head = taker.entry.head;
                head.webOrderNumber = QString::number(webOrderNumber);
                head.customer.number = c.number;
                head.customer.name = c.name;
                head.customer.delivers = false;
                const int delivery = 5 + pick(40);
                head.useDate = base.date().addDays(delivery).toString(QStringLiteral("dd-MM-yyyy"));
                head.occasion = QStringLiteral("Webordre");
                taker.entry.card.number = c.number;
                taker.entry.card.name = c.name;
                taker.entry.card.address = c.address;
                taker.entry.card.postCode = c.postCode;
                taker.entry.card.town = c.town;
                taker.entry.card.phone = c.phone;
                taker.entry.card.email = c.email;
                taker.entry.dates.delivery = base.date().addDays(delivery);
                taker.entry.dates.returnDate = base.date().addDays(delivery + 2);
                Typed t;
                int line = 0;
                for (const qint64 item : items) {
                    // Unlike typed orders, any item may be skipped here, so a web order can end up
                    // with no lines.
                    if (pick(2) == 0)
                        continue;
                    // front() is the number recorded at setup; the shop is never updated during
                    // the month, so web lines keep naming that number after a renumbering.
                    const QString shopNumber = numbersEver[item].front();
                    // ID and line number both count from 1 within the order, and every line is
                    // type "0" at price 10.
                    taker.entry.webLines.append({.id = ++line,
                                                 .lineNo = line,
                                                 .itemNumber = shopNumber,
                                                 .name = shopNumber,
                                                 .quantity = 1 + pick(3),
                                                 .price = 10,
                                                 .group = shopNumber.left(2),
                                                 .type = QStringLiteral("0")});
                    // Web lines carry no discount, so each one is recorded as "0".
                    t.lineDiscounts[item] = QStringLiteral("0");
                }
                taker.prompter.clear();
                if (taker.save.save() == OrderSaveOutcome::Saved) {
                    typed[taker.state.documentNumberOnScreen] = t;
                    webOrders << taker.state.documentNumberOnScreen;
                    // Web orders also join openOrders, so they can be held, have an item
                    // renumbered under them, or be invoiced like typed orders.
                    openOrders << taker.state.documentNumberOnScreen;
                } else {
                    refused << taker.prompter.shown().value(0).text;
                }
            }
        }

        // A web order taken in earlier is edited: one more of its first line.
        if (day % 4 == 3 && !webOrders.isEmpty()) {
            Workstation& editorWs = ws[(day + 2) % 3];
            const QString number = webOrders.at(pick(int(webOrders.size())));
            if (editorWs.held.isEmpty() && openOrders.contains(number) && !heldAnywhere(number)
                && openOrder(editorWs, number)) {
                editorWs.db->exec(QStringLiteral("UPDATE gemvare SET antal = CAST(antal AS UNSIGNED) "
                                                 "+ 1 WHERE pcnr = ? "
                                                 "AND varetype = '0' ORDER BY linienr LIMIT 1"),
                                  {editorWs.state.workstationId});
                editorWs.editor.updateTotal();
                editorWs.prompter.clear();
                EXPECT_EQ(editorWs.save.save(), OrderSaveOutcome::Saved)
                    << editorWs.prompter.shown().value(0).text.toStdString();
            }
        }
    }
    // Six renumber days pass, and at least three of them must find a held order.
    EXPECT_GE(renumbers, 3);
    // No save made by typing or web taking may have been refused, even after mending.
    EXPECT_TRUE(refused.isEmpty()) << refused.join(QLatin1Char('\n')).toStdString();

    // No customer row holds another person's data.
    for (const Customer& c : customers) {
        // Each customer must have exactly one cust row, with the name, address, post code, town,
        // phone and email it had at setup.
        QSqlQuery row = db().exec(QStringLiteral("SELECT navn, adresse, postnr, postby, tlf, email FROM cust "
                                                 "WHERE custnr = ?"),
                                  {c.number});
        int rows = 0;
        while (row.next()) {
            ++rows;
            EXPECT_EQ(row.value(0).toString(), c.name) << c.number.toStdString();
            EXPECT_EQ(row.value(1).toString(), c.address) << c.number.toStdString();
            EXPECT_EQ(row.value(2).toString(), c.postCode) << c.number.toStdString();
            EXPECT_EQ(row.value(3).toString(), c.town) << c.number.toStdString();
            EXPECT_EQ(row.value(4).toString(), c.phone) << c.number.toStdString();
            EXPECT_EQ(row.value(5).toString(), c.email) << c.number.toStdString();
        }
        EXPECT_EQ(rows, 1) << c.number.toStdString();
    }

    // Every booked unit counts against its item: counted here by item, over
    // every number the item has had, and compared with the forecast.
    std::map<qint64, std::vector<double>> byItem;
    for (const qint64 item : items)
        byItem[item] = std::vector<double>(ForecastDays, stocks[item]);
    // Only type "0" lines of orders with status 0 to 5 count, whether a line names an old or a new
    // item number.
    QSqlQuery lines
        = db().exec(QStringLiteral("SELECT o.vnr, o.antal, m.DeliveryDate, m.ReturnDate FROM ordre o "
                                   "JOIN mainordre m ON m.ordrenr = o.ordrenr "
                                   "WHERE o.varetype = '0' AND m.status IN ('0', '1', '2', '3', '4', '5')"));
    int counted = 0;
    while (lines.next()) {
        const qint64 item = itemOfNumber(lines.value(0).toString());
        ASSERT_NE(item, 0) << lines.value(0).toString().toStdString();
        // A line out from offset first until the day before return lowers slots first-1 through
        // last-1; delivered on offset 10 and returned on 12, it lowers slots 9 and 10.
        const int first = int(base.date().daysTo(lines.value(2).toDate()));
        const int last = int(base.date().daysTo(lines.value(3).toDate())) - 1;
        for (int day = first; day <= last; ++day)
            byItem[item][size_t(day - 1)] -= lines.value(1).toDouble();
        ++counted;
    }
    EXPECT_GT(counted, 0);
    // The stored forecast is keyed by current item number, and it must also equal the rows rebuilt
    // from scratch.
    const QMap<QString, std::vector<double>> forecast = forecastRows(db());
    for (const qint64 item : items)
        EXPECT_EQ(forecast.value(currentNumber(item)), byItem[item]) << currentNumber(item).toStdString();
    EXPECT_EQ(forecastDifferences(forecast, rebuiltRows(db())), QStringList());

    // Every discount on a document is one somebody typed.
    for (const auto& [number, t] : typed) {
        SCOPED_TRACE(number.toStdString());
        // The head discount must be the one recorded, or empty where "0" was recorded.
        const QString head
            = db().scalar(QStringLiteral("SELECT rt FROM mainordre WHERE ordrenr = ?"), {number}).toString().trimmed();
        EXPECT_TRUE(head == t.orderDiscount || (t.orderDiscount == QLatin1String("0") && head.isEmpty()))
            << head.toStdString();
        QSqlQuery saved
            = db().exec(QStringLiteral("SELECT vnr, rt FROM ordre WHERE ordrenr = ? AND varetype = '0'"), {number});
        while (saved.next()) {
            const qint64 item = itemOfNumber(saved.value(0).toString());
            // Every saved type "0" line must map to an item recorded for that order and carry the
            // discount typed for it, with an empty value counting as "0".
            const auto it = t.lineDiscounts.find(item);
            ASSERT_NE(it, t.lineDiscounts.end()) << saved.value(0).toString().toStdString();
            const QString rt = saved.value(1).toString().trimmed();
            EXPECT_TRUE(rt == it->second || (it->second == QLatin1String("0") && rt.isEmpty())) << rt.toStdString();
        }
    }
}

} // namespace
