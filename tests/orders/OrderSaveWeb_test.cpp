// Saving an imported web order: its lines come from the shop, and the shop's
// order is taken over once, whichever workstation saves it first.

#include "orders/OrderSave.h"

#include "OrderSaveSupport.h"
#include "OrderTestSupport.h"
#include "support/AtOnce.h"
#include "support/Fixtures.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <memory>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// Delivery and return dates are counted from this day. The imported order runs from day 10 to day
// 13 after it, and the fixture builds the forecast from it.
const QDateTime base(QDate(2024, 3, 1), QTime(0, 0));

// One workstation's order screen with its own connection.
struct Workstation {
    // Each workstation gets its own connection to the main database. The shop connection is passed
    // in and may be null, which the save meets as a shop it cannot reach.
    Workstation(const TestDatabase& main, const LanguageTexts& texts, const QString& id, Database* shop)
        : db(main.connect())
        , save(*db, state, prompter, texts, entry, [] { return std::optional<EmployeePick>({1, QStringLiteral("WW")}); })
    {
        state.workstationId = id;
        // The save fetches the shop through this callback each time it needs it. Running
        // beforeShop first lets a test change the shop between two of those uses. The callback
        // hands back the same pointer each time, null included.
        save.setWebShop([this, shop]() -> Database* {
            if (beforeShop)
                beforeShop();
            return shop;
        });
        // The follow-up records which list and which print the save asks for afterwards, so a test
        // can check that a save that ends otherwise asks for none.
        save.setFollowUp(&followUp);
    }

    // The imported web order 7 of the shop.
    void importWebOrder()
    {
        // A web order on screen with no edit mode is what sends the save down the web-order path.
        // After a save this flag is expected to be cleared; after a stop it is still set.
        state.webOrderOnScreen = true;
        state.orderEditMode = OrderEditMode::None;
        OrderHead& head = entry.head;
        head.webOrderNumber = QStringLiteral("7");
        head.customer.number = QStringLiteral("20456789");
        head.customer.name = QStringLiteral("Web Kunde");
        head.customer.delivers = false;
        head.useDate = QStringLiteral("12-03-2024");
        head.occasion = QStringLiteral("Webordre");
        head.total = QStringLiteral("395,00");
        entry.card.number = QStringLiteral("20456789");
        entry.card.name = QStringLiteral("Web Kunde");
        entry.dates.delivery = base.date().addDays(10);
        entry.dates.returnDate = base.date().addDays(13);
        // The first line, of type 10, is the shop's heading for group 10 and is not kept. The
        // plate line brings 12 at 3.5 and the napkin line brings 4 at 25, which the tests later
        // find as 38 plates free of 50 and 16 napkins left of 20.
        entry.webLines = {
            {.id = 1, .lineNo = 1, .itemNumber = QStringLiteral("10"), .name = QStringLiteral("Porcelæn"),
             .group = QStringLiteral("10"), .type = QStringLiteral("10")},
            {.id = 2, .lineNo = 2, .itemNumber = QStringLiteral("10-100"), .name = QStringLiteral("Tallerken"),
             .quantity = 12, .price = 3.5, .group = QStringLiteral("10"), .type = QStringLiteral("0")},
            {.id = 3, .lineNo = 3, .itemNumber = QStringLiteral("50-1"), .name = QStringLiteral("Servietter"),
             .quantity = 4, .price = 25, .group = QStringLiteral("50"), .type = QStringLiteral("0")},
        };
    }

    std::unique_ptr<Database> db;
    AppState state;
    ScriptedPrompter prompter;
    OrderEntry entry;
    RecordingFollowUp followUp;
    std::function<void()> beforeShop;
    // Declared last because its constructor is given db, state, prompter and entry. Members are
    // built in declaration order, so all of these must already exist when it is built.
    OrderSave save;
};

// Each test starts with the plate and napkin items, one customer and a forecast built from base in
// the main database. Order 7 sits in a separate shop database.
class OrderSaveWebTest : public DatabaseTest {
protected:
    OrderSaveWebTest()
    {
        texts.load(sourceDir() + QStringLiteral("/data/Dansk.lng"));
        addItemGroup(db(), QStringLiteral("10"), QStringLiteral("Porcelæn"));
        // The plate carries its own VAT 25 and discount flag 1, which its saved line must copy.
        // The napkins are of type 1 with stock 20, so saving 4 of them leaves 16.
        addItem(db(), {.vnr = QStringLiteral("10-100"), .name = QStringLiteral("Tallerken"), .stock = 50,
                       .moms = QStringLiteral("25"), .norabat = QStringLiteral("1")});
        addItem(db(), {.vnr = QStringLiteral("50-1"), .name = QStringLiteral("Servietter"), .stock = 20, .type = 1});
        addCustomer(db(), {.custnr = QStringLiteral("20456789"), .name = QStringLiteral("Web Kunde")});
        rebuildForecastTable(db(), base);
        // Order 7 starts with overfort 'n', so any workstation may take it over; a save that takes
        // it sets overfort to 'j'.
        shopDb().exec(QStringLiteral("INSERT INTO ordre (ordrenr, tlf, navn, levering, godkendt, overfort, slettet) "
                                     "VALUES (7, '20456789', 'Web Kunde', 'n', 'j', 'n', 'n')"));
    }

    Database& shopDb() { return shop_.db(); }
    // Joins overfort and besked with a bar, so one comparison checks both columns.
    QString overfort()
    {
        return shopDb().scalar(QStringLiteral("SELECT CONCAT(overfort, '|', besked) FROM ordre WHERE ordrenr = 7"))
            .toString();
    }
    int orders() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM mainordre")).toInt(); }
    double stock(const QString& vnr)
    {
        return db().scalar(QStringLiteral("SELECT antal FROM vare WHERE vnr = ?"), {vnr}).toDouble();
    }

    LanguageTexts texts;
    // A second database with the shop's schema. The race test opens one connection to it per
    // thread through connect; the other tests share this one.
    TestDatabase shop_{TestDatabase::Schema::WebShop};
};

TEST_F(OrderSaveWebTest, IsSavedAsANewOrderFromItsLinesAndMarkedTakenOver)
{
    Workstation a(testDb_, texts, QStringLiteral("A"), &shopDb());
    a.importWebOrder();
    // A work line left under A that belongs to no web order. The saved order must not pick it up,
    // and it must still be there afterwards.
    addSaveWorkLine(db(), QStringLiteral("A"), {.vnr = QStringLiteral("10-200")}); // not the web order's
    ASSERT_EQ(a.save.save(), OrderSaveOutcome::Saved);

    const QString number = a.state.documentNumberOnScreen;
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT CONCAT(weborder, status) FROM mainordre WHERE ordrenr = ?"),
                          {number})
                  .toString(),
              QStringLiteral("10"));
    // The heading lines, of type 10, are left out here and checked on their own below.
    QSqlQuery lines = db().exec(QStringLiteral("SELECT vnr, antal, Price1, Price2, moms, norabat, varetype, rt "
                                               "FROM ordre WHERE ordrenr = ? AND varetype <> '10' ORDER BY vnr"),
                                {number});
    // The fields are vnr, antal, Price1, Price2, moms, norabat, varetype and rt. Prices are
    // written with a decimal comma, and Price2 stays empty. The napkin line is sent as type 0 but
    // saved as type 1, the item's own kind.
    const QStringList expected{QStringLiteral("10-100|12|3,50||25|1|0|0"), QStringLiteral("50-1|4|25,00||25|0|1|0")};
    QStringList saved;
    while (lines.next()) {
        QStringList values;
        for (int i = 0; i < 8; ++i)
            values << lines.value(i).toString();
        saved << values.join(QLatin1Char('|'));
    }
    EXPECT_EQ(saved, expected);
    // The shop's heading line is not kept: the order gets its own headings.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT GROUP_CONCAT(vnr ORDER BY linienr) FROM ordre "
                                         "WHERE varetype = '10'"))
                  .toString(),
              QStringLiteral("10,50"));
    // The work lines stay; the web lines reserve and sell like any line.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM gemvare WHERE pcnr = 'A'")).toInt(), 1);
    // The plate's forecast entry at index 9 falls from the stock of 50 by the 12 ordered: 50 - 12
    // = 38.
    EXPECT_EQ(forecastRows(db()).value(QStringLiteral("10-100"))[9], 38);
    // 20 napkins less the 4 sold leaves 16 in the item's own stock.
    EXPECT_EQ(stock(QStringLiteral("50-1")), 16);
    EXPECT_EQ(forecastDifferences(forecastRows(db()), rebuiltRows(db())), QStringList());
    EXPECT_EQ(overfort(), QStringLiteral("j| "));
    // After a saved web order the save asks for the order list and then an order print, in that
    // order.
    EXPECT_EQ(a.followUp.calls, (QStringList{"order list", "print order"}));
    EXPECT_FALSE(a.state.webOrderOnScreen);
    EXPECT_TRUE(a.entry.webLines.isEmpty());
}

TEST_F(OrderSaveWebTest, SavedFromTwoWorkstationsItBecomesOneOrder)
{
    // Both press "Gem" at the same moment, each with its own connections to
    // the main database and the shop.
    OrderSaveOutcome outcomes[2] = {};
    QStringList messages[2];
    std::vector<Side> sides;
    for (int i = 0; i < 2; ++i)
        sides.push_back([&, i](const std::function<void()>& ready) {
            std::unique_ptr<Database> shop = shop_.connect();
            Workstation w(testDb_, texts, i == 0 ? QStringLiteral("A") : QStringLiteral("B"), shop.get());
            w.importWebOrder();
            ready();
            outcomes[i] = w.save.save();
            for (const auto& shown : w.prompter.shown())
                messages[i] << shown.text;
        });
    atOnce(sides);

    // One saves it. The other finds it taken before it writes, or while it
    // saves, and keeps nothing of it.
    const int saver = outcomes[0] == OrderSaveOutcome::Saved ? 0 : 1;
    ASSERT_EQ(outcomes[saver], OrderSaveOutcome::Saved);
    const int other = 1 - saver;
    EXPECT_TRUE(outcomes[other] == OrderSaveOutcome::Stopped
                || outcomes[other] == OrderSaveOutcome::WebOrderTakenElsewhere)
        << int(outcomes[other]);
    // The losing side is told exactly once, with one of the two texts below, whichever moment it
    // noticed.
    ASSERT_EQ(messages[other].size(), 1);
    EXPECT_TRUE(messages[other].front().startsWith(QStringLiteral("Weborderen er allerede overført af en anden "
                                                                  "arbejdsplads. Den gemmes ikke her."))
                || messages[other].front().startsWith(QStringLiteral("Weborderen blev overført af en anden "
                                                                     "arbejdsplads, mens den blev gemt her. Den er "
                                                                     "ikke gemt her.")))
        << messages[other].front().toStdString();

    EXPECT_EQ(orders(), 1);
    // The napkins are sold once: 20 less 4 is 16, even though both workstations tried to save the
    // same 4.
    EXPECT_EQ(stock(QStringLiteral("50-1")), 16);
    EXPECT_EQ(forecastDifferences(forecastRows(db()), rebuiltRows(db())), QStringList());
}

TEST_F(OrderSaveWebTest, TakenOverElsewhereWhileSavingItIsUndoneHere)
{
    Workstation b(testDb_, texts, QStringLiteral("B"), &shopDb());
    b.importWebOrder();
    // Between B's check and B's mark, another workstation takes the order.
    int shopUses = 0;
    b.beforeShop = [&] {
        // The first use passes the check with overfort still 'n'. The update lands on the second
        // use, so B only learns of it after its check has passed.
        if (++shopUses == 2)
            shopDb().exec(QStringLiteral("UPDATE ordre SET overfort = 'j' WHERE ordrenr = 7"));
    };
    EXPECT_EQ(b.save.save(), OrderSaveOutcome::WebOrderTakenElsewhere);

    // Everything B wrote is gone: no head and no lines, the napkin stock is back at 20, and the
    // plate's forecast entry is back at 50.
    EXPECT_EQ(orders(), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM ordre")).toInt(), 0);
    EXPECT_EQ(stock(QStringLiteral("50-1")), 20);
    EXPECT_EQ(forecastRows(db()).value(QStringLiteral("10-100"))[9], 50);
    ASSERT_EQ(b.prompter.shown().size(), 1);
    EXPECT_TRUE(b.prompter.shown().front().text.startsWith(
        QStringLiteral("Weborderen blev overført af en anden arbejdsplads")));
    EXPECT_TRUE(b.followUp.calls.isEmpty());
    // No saved order ID stays behind either, so nothing here points at the undone order.
    EXPECT_EQ(b.save.savedOrderId(), 0);
}

TEST_F(OrderSaveWebTest, AnUnreachableShopSavesNothing)
{
    // A null shop makes the save stop before anything is written, with one information message,
    // and the web order stays on screen.
    Workstation a(testDb_, texts, QStringLiteral("A"), nullptr);
    a.importWebOrder();
    EXPECT_EQ(a.save.save(), OrderSaveOutcome::Stopped);
    EXPECT_EQ(orders(), 0);
    EXPECT_EQ(a.prompter.count(ScriptedPrompter::Kind::Information), 1);
    EXPECT_TRUE(a.state.webOrderOnScreen);
}

TEST_F(OrderSaveWebTest, ALineWhoseItemIsMissingIsARentalWithTheStandardVat)
{
    Workstation a(testDb_, texts, QStringLiteral("A"), &shopDb());
    a.importWebOrder();
    // This item number is absent from the item table. Its line is saved as type 0 with VAT 25 and
    // no discount flag, and the forecast must still match a rebuild.
    a.entry.webLines.append({.id = 4, .lineNo = 4, .itemNumber = QStringLiteral("77-1"),
                             .name = QStringLiteral("Udgået vare"), .quantity = 2, .price = 100,
                             .group = QStringLiteral("77"), .type = QStringLiteral("0")});
    ASSERT_EQ(a.save.save(), OrderSaveOutcome::Saved);

    EXPECT_EQ(db().scalar(QStringLiteral("SELECT CONCAT_WS('|', varetype, moms, norabat) FROM ordre "
                                         "WHERE ordrenr = ? AND vnr = '77-1'"),
                          {a.state.documentNumberOnScreen})
                  .toString(),
              QStringLiteral("0|25|0"));
    // The known items keep their own kind, VAT and discount flag.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT CONCAT_WS('|', varetype, moms, norabat) FROM ordre "
                                         "WHERE ordrenr = ? AND vnr = '10-100'"),
                          {a.state.documentNumberOnScreen})
                  .toString(),
              QStringLiteral("0|25|1"));
    EXPECT_EQ(forecastDifferences(forecastRows(db()), rebuiltRows(db())), QStringList());
}

TEST_F(OrderSaveWebTest, AWebOrderNamingARenumberedItemsOldNumberGetsItsNewOne)
{
    Workstation a(testDb_, texts, QStringLiteral("A"), &shopDb());
    a.importWebOrder();
    // Another workstation renumbers the plate while the web order is on
    // screen here with the shop's number 10-100.
    std::unique_ptr<Database> other = testDb_.connect();
    // The ID is looked up through the other connection, so the renumber is another workstation's
    // act, done after the import set the line to 10-100.
    const qint64 plate = other->scalar(QStringLiteral("SELECT ID FROM vare WHERE vnr = '10-100'")).toLongLong();
    ASSERT_TRUE(renumberItem(*other, plate, QStringLiteral("10-150")));

    // A web order taken in later is told the new number at once.
    QList<WebOrderLine> later{{.id = 9, .lineNo = 1, .itemNumber = QStringLiteral("10-100"), .quantity = 1,
                               .type = QStringLiteral("0")}};
    // followItemRenumbers rewrites the line's item number in place, from 10-100 to 10-150.
    followItemRenumbers(db(), later);
    EXPECT_EQ(later.front().itemNumber, QStringLiteral("10-150"));

    ASSERT_EQ(a.save.save(), OrderSaveOutcome::Saved);
    // Only type 0 lines are read. That leaves out the napkins of type 1 and the heading lines of
    // type 10, so the plate alone shows 10-150 and no line keeps 10-100.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT GROUP_CONCAT(vnr ORDER BY vnr) FROM ordre "
                                         "WHERE ordrenr = ? AND varetype = '0'"),
                          {a.state.documentNumberOnScreen})
                  .toString(),
              QStringLiteral("10-150"));
    // Its 12 plates count against the plate: 50 less 12 on days 10 to 12.
    EXPECT_EQ(forecastRows(db()).value(QStringLiteral("10-150"))[9], 38);
    EXPECT_EQ(forecastDifferences(forecastRows(db()), rebuiltRows(db())), QStringList());
}

TEST_F(OrderSaveWebTest, TheMatchingCustomerKeepsWhatTheShopDidNotSend)
{
    // The stored customer gets values in fields that the import leaves empty on the card, to show
    // which fields the save overwrites and which it keeps.
    db().exec(QStringLiteral("UPDATE cust SET mobil = '40404040', fax = '33333333', email = 'gammel@kunde.dk', "
                             "adresse = 'Gammel Vej 1', postnr = '8000', postby = 'Aarhus C', betaling = '3', "
                             "rt = '-10%', Price1 = '2', info = 'Stamkunde' WHERE custnr = '20456789'"));
    Workstation a(testDb_, texts, QStringLiteral("A"), &shopDb());
    a.importWebOrder();
    // The shop sent a new address and no e-mail; the import left the card's
    // other fields empty.
    a.entry.card.address = QStringLiteral("Ny Vej 2");
    a.entry.card.postCode = QStringLiteral("8200");
    a.entry.card.town = QStringLiteral("Aarhus N");
    ASSERT_EQ(a.save.save(), OrderSaveOutcome::Saved);

    // Name, address, post code and town come from the card. E-mail, mobile, fax, betaling, rt,
    // Price1 and info keep their stored values because the card's were empty.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT CONCAT_WS('|', navn, adresse, postnr, postby, email, mobil, fax, "
                                         "betaling, rt, Price1, info) FROM cust WHERE custnr = '20456789'"))
                  .toString(),
              QStringLiteral("Web Kunde|Ny Vej 2|8200|Aarhus N|gammel@kunde.dk|40404040|33333333|3|-10%|2|Stamkunde"));
    // Matching on the customer number updates the one customer rather than adding a second.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM cust")).toInt(), 1);
}

} // namespace
