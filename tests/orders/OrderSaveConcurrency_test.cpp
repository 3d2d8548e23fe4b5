// Eight workstations, each with its own connection and thread, save new
// orders and edit their own saved ones (quantities, lines, dates), all of the
// same few items: the forecast ends equal to a rebuild on the same base, and
// no sale is lost from the stock.

#include "orders/OrderEditor.h"
#include "orders/OrderSave.h"

#include "OrderSaveSupport.h"
#include "OrderTestSupport.h"
#include "support/Fixtures.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <thread>
#include <vector>

using namespace vardolin;
using namespace vardolin::test;

namespace {

const QDateTime base(QDate(2024, 3, 1), QTime(0, 0));
const QStringList rentals{QStringLiteral("10-100"), QStringLiteral("10-200"), QStringLiteral("10-300"),
                          QStringLiteral("20-100"), QStringLiteral("20-200")};
const QString sale = QStringLiteral("50-1");
constexpr int workstations = 8;
constexpr int ordersEach = 6;

struct Result {
    int saved = 0;
    int failed = 0;
    QStringList messages;
};

void work(const TestDatabase& testDb, const QString& textsPath, int index, Result& result)
{
    auto db = testDb.connect();
    LanguageTexts texts;
    texts.load(textsPath);
    AppState state;
    state.workstationId = QStringLiteral("WS%1").arg(index);
    ScriptedPrompter prompter;
    OrderEntry entry;
    // "Ny Ordre", "Nyt Tilbud" and opening an order take the roads the
    // screens take; a deadlock they lose must be run again unseen.
    OrderEditor editor(*db, state, prompter, texts, entry);
    OrderSave save(*db, state, prompter, texts, entry,
                   [] { return std::optional<EmployeePick>({1, QStringLiteral("XX")}); });
    std::mt19937 random(1000 + index);
    auto pick = [&](int n) { return int(random() % unsigned(n)); };

    auto fillHead = [&](OrderEditMode mode) {
        state.orderEditMode = mode;
        entry.head.customer.number = QStringLiteral("20456789");
        entry.head.customer.delivers = pick(2) == 0;
        entry.head.useDate = QStringLiteral("12-03-2024");
        entry.head.occasion = QStringLiteral("Fest");
        entry.card.number = QStringLiteral("20456789");
        entry.card.name = QStringLiteral("Hansen");
        const int delivery = 1 + pick(40);
        entry.dates.delivery = base.date().addDays(delivery);
        entry.dates.returnDate = base.date().addDays(delivery + pick(4));
    };
    auto outcome = [&](OrderSaveOutcome o) {
        if (o == OrderSaveOutcome::Saved)
            ++result.saved;
        else
            ++result.failed;
        for (const auto& shown : prompter.shown())
            result.messages << shown.text;
        prompter.clear();
    };

    QStringList mine;
    for (int n = 0; n < ordersEach; ++n) {
        const bool quote = n % 3 == 2;
        editor.startNewDocument(quote ? NewDocumentKind::Quote : NewDocumentKind::Order);
        fillHead(quote ? OrderEditMode::NewQuote : OrderEditMode::NewOrder);
        int line = 0;
        QList<SaveWorkLine> lines;
        for (const QString& item : rentals) {
            if (pick(3) != 0)
                lines.append({.vnr = item, .antal = QString::number(1 + pick(5)), .gruppe = item.left(2),
                              .linienr = ++line});
        }
        lines.append({.vnr = sale, .antal = QString::number(1 + pick(3)), .varetype = QStringLiteral("1"),
                      .gruppe = QStringLiteral("50"), .linienr = ++line});
        // The lines as the add-item dialog writes them.
        runTransaction(*db, [&] {
            for (const SaveWorkLine& workLine : lines)
                addSaveWorkLine(*db, state.workstationId, workLine);
        });
        // The screen shows them, and their total.
        editor.updateTotal();
        outcome(save.save());
        mine << state.documentNumberOnScreen;

        // Edit one of this workstation's orders: other quantities, one line
        // fewer, maybe other dates.
        const QString number = mine.at(pick(int(mine.size())));
        const QString quantity = QString::number(1 + pick(6));
        const qint64 headId =
            db->scalar(QStringLiteral("SELECT ID FROM mainordre WHERE ordrenr = ?"), {number}).toLongLong();
        if (!editor.openSavedDocument(headId)) {
            outcome(OrderSaveOutcome::Failed);
            continue;
        }
        // The line edits as the line dialog writes them.
        runTransaction(*db, [&] {
            db->exec(QStringLiteral("UPDATE gemvare SET antal = ? WHERE pcnr = ? AND varetype IN ('0', '1')"),
                     {quantity, state.workstationId});
            db->exec(QStringLiteral("DELETE FROM gemvare WHERE pcnr = ? AND varetype = '0' ORDER BY vnr LIMIT 1"),
                     {state.workstationId});
        });
        editor.updateTotal();
        const OrderEditMode opened = state.orderEditMode;
        fillHead(opened);
        outcome(save.save());
    }
}

class OrderSaveConcurrency : public OrderEditorTest {};

TEST_F(OrderSaveConcurrency, EightWorkstationsLeaveTheForecastEqualToARebuild)
{
    for (const QString& item : rentals)
        addItem(db(), {.vnr = item, .name = item, .stock = 100});
    addItem(db(), {.vnr = sale, .name = QStringLiteral("Servietter"), .stock = 1000, .type = 1});
    addCustomer(db(), {.custnr = QStringLiteral("20456789"), .name = QStringLiteral("Hansen")});
    rebuildForecastTable(db(), base);

    std::vector<Result> results(workstations);
    std::vector<std::thread> threads;
    const QString textsPath = sourceDir() + QStringLiteral("/data/Dansk.lng");
    for (int i = 0; i < workstations; ++i)
        threads.emplace_back([&, i] {
            // A statement that fails for good fails the test, not the program.
            try {
                work(testDb_, textsPath, i, results[i]);
            } catch (const DbError& error) {
                ++results[i].failed;
                results[i].messages << error.userMessage();
            }
        });
    for (std::thread& thread : threads)
        thread.join();

    for (int i = 0; i < workstations; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(results[i].failed, 0) << results[i].messages.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(results[i].saved, 2 * ordersEach);
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM mainordre")).toInt(), workstations * ordersEach);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(DISTINCT ordrenr) FROM mainordre")).toInt(),
              workstations * ordersEach);
    // Every sale that is saved is missing from the stock, once.
    const double sold = db().scalar(QStringLiteral("SELECT SUM(antal) FROM ordre WHERE vnr = ? AND varetype = '1'"),
                                    {sale})
                            .toDouble();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT antal FROM vare WHERE vnr = ?"), {sale}).toDouble(), 1000 - sold);
    EXPECT_EQ(forecastDifferences(forecastRows(db()), rebuiltRows(db())), QStringList());
}

} // namespace
