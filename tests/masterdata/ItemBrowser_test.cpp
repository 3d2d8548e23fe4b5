/*
 * Drives the item module's browser through the test window and screens. It covers the groups list,
 * a group's items in place or number order, the columns an item line shows, deletes by key and by
 * command, and the pick-list and stock-list queries. ItemsTest supplies the database, window,
 * module, scripted prompter and state. browserLines reads the list back as lines whose columns are
 * joined by a bar. The delete tests queue answers on the prompter before each delete. They then
 * check what goes with an item (the web shop product, its forecast row, its package member rows)
 * and what each question names.
 */
#include "ItemsTestSupport.h"

#include "masterdata/Items.h"

#include <QCoreApplication>
#include <QKeyEvent>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// Group 10 holds three items whose place numbers run opposite to their item numbers: 10-3 at place
// 1, 10-1 at place 3. Ordering by place and ordering by number therefore give different lists.
class ItemBrowserTest : public ItemsTest {
protected:
    void SetUp() override
    {
        const qint64 group = addItemGroup(db(), QStringLiteral("10"), QStringLiteral("Porcelæn"));
        addItemGroup(db(), QStringLiteral("2"), QStringLiteral("Glas"));
        addItem(db(), {.vnr = QStringLiteral("10-3"), .name = QStringLiteral("Kop"), .plasnr = 1});
        addItem(db(), {.vnr = QStringLiteral("10-1"), .name = QStringLiteral("Tallerken"), .plasnr = 3});
        const qint64 blank = addItem(db(), {.vnr = QStringLiteral("10-2"), .name = QStringLiteral("Skål"), .plasnr = 2});
        // The middle item gets a blank price, web visibility, the photo flag and a picture name,
        // which the column test reads.
        db().exec(QStringLiteral("UPDATE vare SET price1 = '', webvis = '1', foto = '1', picnavn = 'skaal.jpg' "
                                 "WHERE ID = ?"),
                  {blank});
        // The id of group 10, used both to open the group and to delete it.
        groupId = group;
    }
    qint64 groupId = 0;
};

TEST_F(ItemBrowserTest, ItemsByPlaceOrByNumber)
{
    struct Case {
        const char* useplasnr;
        QStringList order;
    };
    // useplasnr 1 orders a group's items by place, while 0 and an empty value both order them by
    // item number.
    const Case cases[] = {
        {"1", {"10-3", "10-2", "10-1"}},
        {"0", {"10-1", "10-2", "10-3"}},
        {"", {"10-1", "10-2", "10-3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.useplasnr);
        // Each case writes the setting before the lists are opened again, and the order shown
        // follows the setting current at that opening.
        db().exec(QStringLiteral("UPDATE setup SET useplasnr = ?"), {QString::fromLatin1(c.useplasnr)});
        window->runCommand(Command::ItemGroupList);
        EXPECT_EQ(module->browser()->mode(), ItemBrowserMode::Groups);
        // Group numbers sort as numbers: 2 comes before 10, where text order would put 10 first.
        EXPECT_EQ(browserLines(), (QStringList{"2|Glas", "10|Porcelæn"}));
        // Opening a group switches the browser from the groups mode to that group's items.
        screens().openGroup(groupId);
        EXPECT_EQ(module->browser()->mode(), ItemBrowserMode::Items);
        EXPECT_EQ(browserLines(1), c.order);
    }
}

TEST_F(ItemBrowserTest, ItemColumns)
{
    screens().openGroup(groupId);
    // browserLines(11) gives eleven columns per line. Sorting puts 10-1 at index 0 and 10-2 at
    // index 1, whatever the display order.
    QStringList lines = browserLines(11);
    lines.sort();
    // A blank price shows numbered text 57; the picture name only with "Foto på Shop".
    EXPECT_EQ(lines.at(1), "10-2|Skål|Ingen pris|0|25||Ja|skaal.jpg||2|");
    // With the photo flag off, the picture column shows a single space rather than a stored name,
    // and 10-1's price shows as 0,00.
    EXPECT_EQ(lines.at(0), "10-1|Tallerken|0,00|0|25||Nej| ||3|");
    EXPECT_EQ(module->browser()->list()->headerItem()->text(2), "Varenavn");
}

TEST_F(ItemBrowserTest, DeleteGroupFromBrowser)
{
    // The groups list opens with group 2 selected, as it sorts first.
    window->runCommand(Command::ItemGroupList);
    // The Delete key on the selected line (the first: group 2).
    prompter.answer({false});
    // A key other than Delete shows no prompt at all.
    QKeyEvent other(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
    QCoreApplication::sendEvent(module->browser()->list(), &other);
    EXPECT_TRUE(prompter.shown().isEmpty());
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(module->browser()->list(), &key);
    // Delete asks one confirmation; answered No, both groups stay.
    EXPECT_EQ(prompter.count(ScriptedPrompter::Kind::Confirmation), 1);
    EXPECT_EQ(browserLines().size(), 2);
    prompter.clear();
    prompter.answer({true});
    // Deleting group 10 from the browser, answered Yes, removes the group and refills the list,
    // while its three items stay in the item table.
    screens().deleteFromBrowser(groupId);
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().first().caption, "Slet varegruppe");
    EXPECT_EQ(prompter.shown().first().text, "Skal varegruppen slettes\n");
    EXPECT_EQ(browserLines(), (QStringList{"2|Glas"}));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM vare")).toInt(), 3);
}

// Deleting an item with the web shop in use: the shop's product goes first,
// by the trimmed item number; with the shop unreachable nothing is deleted.
class ItemDeleteTest : public ItemBrowserTest {
protected:
    // A second database with the web shop schema, handed to the module through the connection hook
    // in the tests.
    ItemDeleteTest() : shop(TestDatabase::Schema::WebShop) {}
    TestDatabase shop;
};

TEST_F(ItemDeleteTest, ShopUpAndDown)
{
    state.webShopInUse = true;
    // The item number is stored with surrounding spaces while the shop holds the trimmed 10-9, so
    // the delete must trim before it matches the product.
    const qint64 item = addItem(db(), {.vnr = QStringLiteral(" 10-9 "), .name = QStringLiteral("Karaffel")});
    shop.db().exec(QStringLiteral("INSERT INTO produkter (varenr, varenavn) VALUES ('10-9', 'Karaffel'), "
                                  "('10-1', 'Tallerken')"));
    // A forecast row under the same untrimmed number, to see it go with the item.
    addForecastRow(db(), QStringLiteral(" 10-9 "), 4);
    screens().openGroup(groupId);

    // Down: the hook has told the user; nothing goes.
    int asked = 0;
    // A hook that returns no connection stops the delete after the confirmation. The hook is asked
    // once, and the item and both shop products stay.
    module->setWebShopConnection([&]() -> Database* { ++asked; return nullptr; });
    prompter.answer({true});
    screens().deleteFromBrowser(item);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM vare WHERE ID = ?"), {item}).toInt(), 1);
    EXPECT_EQ(shop.db().scalar(QStringLiteral("SELECT COUNT(*) FROM produkter")).toInt(), 2);

    // Cancelled: the shop is not even asked.
    prompter.answer({false});
    // Answered No, the delete stops before the hook is called, so the count stays 1.
    screens().deleteFromBrowser(item);
    EXPECT_EQ(asked, 1);

    // Up.
    module->setWebShopConnection([&]() -> Database* { ++asked; return &shop.db(); });
    prompter.answer({true});
    // With a connection, the shop's 10-9 goes and 10-1 stays, and the item goes too.
    screens().deleteFromBrowser(item);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM vare WHERE ID = ?"), {item}).toInt(), 0);
    EXPECT_EQ(shop.db().scalar(QStringLiteral("SELECT varenr FROM produkter")).toString(), "10-1");
    EXPECT_EQ(shop.db().scalar(QStringLiteral("SELECT COUNT(*) FROM produkter")).toInt(), 1);
    // The forecast row goes with the item; the list is refilled.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM forcast")).toInt(), 0);
    // The refilled list shows the three set-up items again.
    EXPECT_EQ(browserLines(1).size(), 3);
    EXPECT_EQ(prompter.shown().last().caption, "Slet vare");
    EXPECT_EQ(prompter.shown().last().text, "Skal varen slettes\n");
}

// With the shop not in use, the hook is set but never reaches the shop: only the item is deleted
// and the shop's product stays.
TEST_F(ItemDeleteTest, WithoutTheShopOnlyTheItemGoes)
{
    state.webShopInUse = false;
    const qint64 item = addItem(db(), {.vnr = QStringLiteral("10-9"), .name = QStringLiteral("Karaffel")});
    shop.db().exec(QStringLiteral("INSERT INTO produkter (varenr) VALUES ('10-9')"));
    module->setWebShopConnection([&]() -> Database* { return &shop.db(); });
    screens().openGroup(groupId);
    prompter.answer({true});
    screens().deleteFromBrowser(item);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM vare WHERE ID = ?"), {item}).toInt(), 0);
    EXPECT_EQ(shop.db().scalar(QStringLiteral("SELECT COUNT(*) FROM produkter")).toInt(), 1);
}

// A deleted item leaves no forecast row; a package member is deleted only
// after the packages are named.
TEST_F(ItemBrowserTest, DeletingAnItemTakesItsForecastRowAndNamesItsPackages)
{
    // Two items with forecast rows, so the test can show that only the deleted item's row goes.
    const qint64 item = addItem(db(), {.vnr = QStringLiteral("10-9"), .name = QStringLiteral("Karaffel"), .stock = 6});
    addItem(db(), {.vnr = QStringLiteral("10-8"), .name = QStringLiteral("Kande"), .stock = 2});
    addForecastRow(db(), QStringLiteral("10-9"), 6);
    addForecastRow(db(), QStringLiteral("10-8"), 2);
    // The packages are added P2 first, yet the question lists P1 first, so packages are listed by
    // number.
    addPackage(db(), {.nr = QStringLiteral("P2"), .name = QStringLiteral("Vinpakke"), .group = QStringLiteral("10")});
    addPackage(db(), {.nr = QStringLiteral("P1"), .name = QStringLiteral("Kaffepakke"), .group = QStringLiteral("10")});
    addPackageMember(db(), QStringLiteral("P2"), QStringLiteral("10-9"), QStringLiteral("1"));
    addPackageMember(db(), QStringLiteral("P1"), QStringLiteral("10-9"), QStringLiteral("2"));
    screens().openGroup(groupId);

    // Answers are consumed in order: Yes to the confirmation, No to the package question. Two
    // prompts are shown and the item stays.
    prompter.answer({true, false});
    screens().deleteFromBrowser(item);
    ASSERT_EQ(prompter.shown().size(), 2);
    EXPECT_EQ(prompter.shown().last().kind, ScriptedPrompter::Kind::Question);
    EXPECT_EQ(prompter.shown().last().text,
              "Varen 10-9 indgår i disse pakker:\nP1 Kaffepakke\nP2 Vinpakke\n"
              "Pakkerne mangler varen, når den er slettet.\nVil du slette varen alligevel?");
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM vare WHERE ID = ?"), {item}).toInt(), 1);

    // Yes to both deletes the item and its forecast row, while 10-8's row stays.
    prompter.answer({true, true});
    screens().deleteFromBrowser(item);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM vare WHERE ID = ?"), {item}).toInt(), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT GROUP_CONCAT(vnr) FROM forcast")).toString(), "10-8");
    // The member rows go with the item.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM pakkevare WHERE nr = '10-9'")).toInt(), 0);
}

TEST_F(ItemBrowserTest, DeletingAnItemOnOpenDocumentsNamesThemFirst)
{
    const qint64 item = addItem(db(), {.vnr = QStringLiteral("10-9"), .name = QStringLiteral("Karaffel"), .stock = 6});
    addPackage(db(), {.nr = QStringLiteral("P1"), .name = QStringLiteral("Kaffepakke"), .group = QStringLiteral("10")});
    addPackageMember(db(), QStringLiteral("P1"), QStringLiteral("10-9"), QStringLiteral("2"));
    // Delivery is five days from today and the return one day later.
    const QDateTime day(QDate::currentDate().addDays(5), QTime(0, 0));
    // Statuses 0 and 2 count as open here and 3 as invoiced, since the question lists only orders
    // 9 and 12.
    for (const auto& [order, status] : {std::pair{"12", "0"}, std::pair{"9", "2"}, std::pair{"30", "3"}}) {
        addOrderHead(db(), {.ordrenr = order, .custnr = QStringLiteral("1"), .status = status, .delivery = day,
                            .returned = day.addDays(1)});
        addOrderLine(db(), {.ordrenr = order, .vnr = QStringLiteral("10-9"), .antal = QStringLiteral("1")});
    }
    screens().openGroup(groupId);

    // One question names the open order and quote (not the invoiced order)
    // and the package; No keeps everything.
    prompter.answer({true, false});
    screens().deleteFromBrowser(item);
    ASSERT_EQ(prompter.shown().size(), 2);
    // The open documents are listed in numeric order, 9 before 12, ahead of the package lines, all
    // in one question.
    EXPECT_EQ(prompter.shown().last().text,
              "Varen 10-9 står på 2 åbne ordrer og tilbud: 9, 12.\n"
              "Varen 10-9 indgår i disse pakker:\nP1 Kaffepakke\n"
              "Pakkerne mangler varen, når den er slettet.\nVil du slette varen alligevel?");
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM vare WHERE ID = ?"), {item}).toInt(), 1);
    // No keeps both the item and its package member row.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM pakkevare")).toInt(), 1);

    prompter.answer({true, true});
    screens().deleteFromBrowser(item);
    // Yes deletes the item and its member row.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM vare WHERE ID = ?"), {item}).toInt(), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM pakkevare")).toInt(), 0);
}

TEST_F(ItemBrowserTest, PickListFillsByPriceList)
{
    // Price list 3 gets 12,5 on 10-1 and a blank on 10-3.
    db().exec(QStringLiteral("UPDATE vare SET price3 = '12,5' WHERE vnr = '10-1'"));
    db().exec(QStringLiteral("UPDATE vare SET price3 = '' WHERE vnr = '10-3'"));
    // Rows of group 10 for price list 3. Prices are formatted with two decimals, so 12,5 becomes
    // 12,50 and a blank becomes 0,00, and the quantity starts at 0.
    const QList<ItemPickRow> rows = itemPickRowsByPriceList(db(), QStringLiteral("10"), 3);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].nr, "10-1");
    EXPECT_EQ(rows[0].pris, "12,50");
    EXPECT_EQ(rows[2].pris, "0,00"); // blank price
    EXPECT_EQ(rows[0].antal, "0");
    // A price-1 row and a price list number of 9 also yield 0,00 prices.
    EXPECT_EQ(itemPickRowsPrice1(db(), QStringLiteral("10"))[1].pris, "0,00");
    EXPECT_EQ(itemPickRowsByPriceList(db(), QStringLiteral("10"), 9)[0].pris, "0,00");
}

// The stock list is ordered by group, then by place within the group: 10-2 (place 2) before 10-1
// (place 5), then group 20. A webvis of '1' reads as true.
TEST(StockListRows, ByGroupThenPlace)
{
    // A bare test database without the browser fixture, since loadStockList needs only the tables.
    TestDatabase test;
    Database& db = test.db();
    addItem(db, {.vnr = QStringLiteral("20-1"), .name = QStringLiteral("B"), .group = QStringLiteral("20"), .plasnr = 1});
    addItem(db, {.vnr = QStringLiteral("10-2"), .name = QStringLiteral("A2"), .group = QStringLiteral("10"), .plasnr = 2});
    addItem(db, {.vnr = QStringLiteral("10-1"), .name = QStringLiteral("A1"), .group = QStringLiteral("10"), .plasnr = 5});
    db.exec(QStringLiteral("UPDATE vare SET webvis = '1' WHERE vnr = '20-1'"));
    const QList<StockListLine> rows = loadStockList(db);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].vnr, "10-2");
    EXPECT_EQ(rows[1].vnr, "10-1");
    EXPECT_EQ(rows[2].vnr, "20-1");
    EXPECT_TRUE(rows[2].webvis);
    EXPECT_FALSE(rows[0].webvis);
}

} // namespace
