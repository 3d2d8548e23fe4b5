// The stock views: the stock status by day, the item information window's
// lists and strip, the six-week view's weeks and peaks, and the chosen items
// of "ViewVare".

#include "masterdata/ItemInfo.h"
#include "masterdata/ItemInfoDialog.h"
#include "masterdata/SixWeekView.h"
#include "masterdata/SixWeekWindow.h"
#include "masterdata/StockStatus.h"
#include "masterdata/StockStatusScreen.h"
#include "masterdata/ViewVare.h"
#include "masterdata/ViewVareScreen.h"
#include "shell/AppState.h"
#include "shell/MainWindow.h"
#include "shell/Numbers.h"
#include "support/Fixtures.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <atomic>
#include <thread>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// Monday 1 January 2024 as the forecast's start; dayDate(n) is this date plus n days, and
// stockStatusDay maps that date back to day n.
const QDateTime base(QDate(2024, 1, 1), QTime(0, 0));

class StockViewsTest : public DatabaseTest {
protected:
    // Every test starts with the forecast begun at base, so the day numbers given to
    // addForecastRow line up with dayDate.
    StockViewsTest() { db().exec("UPDATE setup SET forcast = ?", {base}); }

    QDate dayDate(int day) const { return base.date().addDays(day); }

    // One order head with one line. The customer number is "20" + ordrenr and the name defaults to
    // "Kunde " + ordrenr. Delivery is at 9:00 on deliveryDay and return at 16:00 on returnDay; the
    // head's id is returned.
    qint64 addOrder(const QString& ordrenr, const QString& status, int deliveryDay, int returnDay,
                    const QString& vnr, const QString& antal, const QString& name = {})
    {
        const qint64 id = addOrderHead(db(), {.ordrenr = ordrenr, .custnr = "20" + ordrenr,
                                              .name = name.isEmpty() ? "Kunde " + ordrenr : name, .status = status,
                                              .delivery = QDateTime(dayDate(deliveryDay), QTime(9, 0)),
                                              .returned = QDateTime(dayDate(returnDay), QTime(16, 0))});
        addOrderLine(db(), {.ordrenr = ordrenr, .vnr = vnr, .antal = antal});
        return id;
    }
};

// ---------------------------------------------------------------------------
// Stock status

TEST_F(StockViewsTest, StockStatusShowsTheDayColumnOfTheGroupsItems)
{
    // Three items of group 10, one of them with no forecast row, and one item in group 20.
    addItem(db(), {.vnr = "10-200", .name = "Gaffel", .stock = 80, .group = "10"});
    addItem(db(), {.vnr = "10-100", .name = "Kniv", .stock = 50, .group = "10"});
    addItem(db(), {.vnr = "10-300", .name = "Ske uden forcast", .stock = 10, .group = "10"});
    addItem(db(), {.vnr = "20-100", .name = "Bord", .stock = 5, .group = "20"});
    addForecastRow(db(), "10-100", 50, {{40, 12}});
    addForecastRow(db(), "10-200", 80, {{40, -3}, {41, 7}});
    addForecastRow(db(), "20-100", 5);

    EXPECT_EQ(stockStatusDay(base, dayDate(40)), 40);
    // Listed by item number even though "10-100" was added after "10-200"; the item without a
    // forecast row is left out. The free count is day 40's, as text; day 41's 7 is not used.
    const QList<StockStatusItem> items = stockStatus(db(), "10", 40);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].number, "10-100");
    EXPECT_EQ(items[0].free, "12");
    EXPECT_EQ(items[1].number, "10-200");
    EXPECT_EQ(items[1].free, "-3");
    EXPECT_TRUE(stockStatus(db(), "30", 40).isEmpty());

    struct Case {
        int day;
        bool inside;
    };
    // Day 0, negative days and day 366 lie outside the forecast; days 1 to 365 lie inside.
    for (const Case c : {Case{0, false}, Case{1, true}, Case{365, true}, Case{366, false}, Case{-4, false}})
        EXPECT_EQ(stockStatusDay(base, dayDate(c.day)).has_value(), c.inside) << c.day;
}

// "Lager Status" opened on day 5 over one item of group 10, with 44 of its
// 50 free that day.
class StockStatusTest : public StockViewsTest {
protected:
    StockStatusTest()
    {
        addItemGroup(db(), "10", "Bestik");
        addItem(db(), {.vnr = "10-100", .name = "Kniv", .stock = 50, .group = "10"});
        addForecastRow(db(), "10-100", 50, {{5, 44}});
        // Replaces the current date, so the date field opens on day 5.
        module.setToday([this] { return dayDate(5); });
    }

    AppState state;
    ScriptedPrompter prompter;
    MainWindow window{state, prompter};
    StockStatusModule module{db(), prompter, window, window.commands()};
};

TEST_F(StockStatusTest, RefusesADateOutsideTheForecast)
{
    // The command must run and bring the stock status screen forward.
    ASSERT_TRUE(window.commands().run(Command::StockStatus));
    EXPECT_EQ(window.visibleScreen(), Screen::StockStatus);
    StockStatusScreen* screen = module.screen();
    EXPECT_EQ(screen->dateField()->text(), formatDate(dayDate(5)));

    screen->groupList()->selectRow(0);
    module.list();
    ASSERT_EQ(screen->itemList()->rowCount(), 1);
    // Column 2 holds the free count for the chosen day.
    EXPECT_EQ(screen->itemList()->item(0, 2)->text(), "44");

    // Day 400 is past day 365: the list is emptied and a single information message containing
    // "uden for" is shown.
    screen->dateField()->setText(formatDate(dayDate(400)));
    module.list();
    EXPECT_EQ(screen->itemList()->rowCount(), 0);
    ASSERT_EQ(prompter.count(ScriptedPrompter::Kind::Information), 1);
    EXPECT_TRUE(prompter.shown().last().text.contains("uden for"));

    // A blank date gives the message "Mangler dato".
    screen->dateField()->setText(" ");
    module.list();
    EXPECT_EQ(prompter.shown().last().text, "Mangler dato");
}

TEST_F(StockStatusTest, EmptiesTheListWhenTheDateIsRefused)
{
    ASSERT_TRUE(window.commands().run(Command::StockStatus));
    StockStatusScreen* screen = module.screen();
    screen->groupList()->selectRow(0);

    // No figures of another day stand under a date that was not read.
    for (const char* refused : {"", "31-02-2026", "i morgen"}) {
        // Each round first lists a readable date to get one row, so the emptying by the refused
        // date can be seen. The refused texts are empty, an impossible date and words; each one
        // adds exactly one message.
        screen->dateField()->setText(formatDate(dayDate(5)));
        module.list();
        ASSERT_EQ(screen->itemList()->rowCount(), 1) << refused;
        const qsizetype messages = prompter.shown().size();
        screen->dateField()->setText(QString::fromUtf8(refused));
        module.list();
        EXPECT_EQ(screen->itemList()->rowCount(), 0) << refused;
        EXPECT_EQ(prompter.shown().size(), messages + 1) << refused;
    }
}

// ---------------------------------------------------------------------------
// The item information window

TEST_F(StockViewsTest, StripAroundTheUseDate)
{
    struct Case {
        int useDay;
        int firstDay;
    };
    // The strip is 15 days, normally starting 7 before the use date: 100 gives 93 to 107. Use day
    // 3 (3 - 7 = -4) and use day 8 (8 - 7 = 1) both start at 1. Use day 362 runs from 355 to 369,
    // past day 365.
    for (const Case c : {Case{3, 1}, Case{8, 1}, Case{100, 93}, Case{362, 355}}) {
        const QList<int> days = itemStripDayNumbers(base, dayDate(c.useDay));
        ASSERT_EQ(days.size(), 15);
        EXPECT_EQ(days.first(), c.firstDay) << c.useDay;
        EXPECT_EQ(days.last(), c.firstDay + 14) << c.useDay;
    }
    // An invalid use date starts the strip at day 1.
    EXPECT_EQ(itemStripDayNumbers(base, QDate()).first(), 1);

    addItem(db(), {.vnr = "10-100", .name = "Kniv", .stock = 20});
    addForecastRow(db(), "10-100", 20, {{7, 4}, {100, 0}, {101, -2}, {365, 9}});
    // With the strip clamped to days 1 to 15, chosenColumn still is 6, which now holds day 7
    // rather than the day before the use date.
    const ItemStrip early = itemStrip(db(), base, "10-100", dayDate(3));
    EXPECT_EQ(early.chosenColumn, 6);
    EXPECT_EQ(early.days[6].day, 7);
    EXPECT_EQ(early.days[6].free, 4);

    // Unclamped, column 7 holds the use date itself.
    const ItemStrip middle = itemStrip(db(), base, "10-100", dayDate(100));
    EXPECT_EQ(middle.days[7].day, 100);
    EXPECT_EQ(middle.days[7].date, dayDate(100));
    EXPECT_EQ(middle.days[7].free, 0);
    EXPECT_EQ(middle.days[8].free, -2);

    // Strip 355 to 369: column 10 is day 365, and column 11 (day 366) has a date but no free
    // count.
    const ItemStrip late = itemStrip(db(), base, "10-100", dayDate(362));
    EXPECT_EQ(late.days[10].day, 365);
    EXPECT_EQ(late.days[10].free, 9);
    EXPECT_FALSE(late.days[11].free); // day 366
    EXPECT_EQ(late.days[11].date, dayDate(366));

    // An item with no forecast row gets no free counts.
    const ItemStrip none = itemStrip(db(), base, "99-999", dayDate(100));
    EXPECT_FALSE(none.days[7].free);
    // A row left by a deleted item is no item's availability.
    addForecastRow(db(), "40-1", -80);
    EXPECT_FALSE(itemStrip(db(), base, "40-1", dayDate(100)).days[7].free);

    // In the window a day with 0 or fewer free is red, the others black;
    // days past 365 stay empty.
    ScriptedPrompter prompter;
    // Built without a parent window.
    ItemInfoDialog dialog(db(), prompter);
    dialog.load(*itemInfoItemByNumber(db(), "10-100"), dayDate(100), QDate());
    QTableWidget* strip = dialog.strip();
    EXPECT_EQ(strip->item(0, 7)->text(), formatDate(dayDate(100)));
    // Column 6 is day 99, which has no entry of its own and shows black. Day 100 (0 free) and day
    // 101 (-2) show red.
    EXPECT_EQ(strip->item(1, 6)->foreground().color(), QColor(Qt::black));
    EXPECT_EQ(strip->item(1, 7)->text(), "0");
    EXPECT_EQ(strip->item(1, 7)->foreground().color(), QColor(Qt::red));
    EXPECT_EQ(strip->item(1, 8)->foreground().color(), QColor(Qt::red));
    // Reloading around day 362 refills the same strip; day 366 shows empty text.
    dialog.load(*itemInfoItemByNumber(db(), "10-100"), dayDate(362), QDate());
    EXPECT_EQ(strip->item(1, 10)->text(), "9");
    EXPECT_EQ(strip->item(1, 11)->text(), "");
}

TEST_F(StockViewsTest, InformationListsTheDocumentsThatOccupyTheItem)
{
    // Nine orders with different statuses and days, all but the last for "10-100".
    addOrder("1", "0", 10, 12, "10-100", "5", "Anna");
    addOrder("2", "2", 10, 11, "10-100", "7", "Bo");       // quote, returned on the day
    addOrder("3", "4", 11, 13, "10-100", "2", "Carl");     // confirmation by mail
    addOrder("4", "5", 9, 11, "10-100", "1", "Dorte");     // quote by mail
    addOrder("5", "6", 10, 12, "10-100", "3", "Erik");     // credit note
    addOrder("6", "8", 10, 12, "10-100", "3", "Finn");     // numbered credit note
    addOrder("7", "3", 8, 11, "10-100", "4", "Gitte");     // invoiced, returned on the day
    addOrder("8", "1", 12, 14, "10-100", "6", "Hans");     // out after the day
    addOrder("9", "0", 10, 12, "10-200", "9", "Ib");       // another item

    QStringList names;
    for (const ItemOrderRow& row : itemOrders(db(), "10-100", dayDate(0)))
        names.append(row.name);
    // Ordered by delivery day, from Gitte on day 8 to Hans on day 12. The credit notes (status "6"
    // and "8") and the other item's order are left out.
    EXPECT_EQ(names, (QStringList{"Gitte", "Dorte", "Anna", "Bo", "Carl", "Hans"}));
    // Delivered after day 10 began: Anna and Bo at 9:00 that day, Carl, Hans.
    EXPECT_EQ(itemOrders(db(), "10-100", dayDate(10)).size(), 4);
    // From day 11 on only Carl (day 11 at 9:00) and Hans (day 12) are delivered.
    EXPECT_EQ(itemOrders(db(), "10-100", dayDate(11)).size(), 2);

    QStringList day;
    // The orders out on day 11, from delivery to return: Gitte, Dorte, Anna, Bo and Carl; Hans is
    // delivered on day 12.
    for (const ItemOrderRow& row : itemOrdersOnDay(db(), "10-100", dayDate(11)))
        day.append(row.name + ":" + row.info);
    // Gitte is returned that day and shows "Returdato". Dorte and Bo are quotes and show "Tilbud";
    // Bo is also returned that day, but the quote text is what shows.
    EXPECT_EQ(day, (QStringList{"Gitte:Returdato", "Dorte:Tilbud", "Anna:", "Bo:Tilbud", "Carl:"}));
}

TEST_F(StockViewsTest, InformationIsAboutTheListLeftLast)
{
    // Each case gives the order field left last, the id picked there and the line's item number
    // text, with the item expected.
    const qint64 kniv = addItem(db(), {.vnr = "10-100", .name = "Kniv", .stock = 50});
    addItem(db(), {.vnr = "10-200", .name = "Gaffel", .stock = 50});
    struct Case {
        const char* name;
        OrderField field;
        std::optional<qint64> picked;
        const char* line;
        const char* expected; // empty: nothing happens
    };
    // A pick list uses the picked id rather than the line text and gives nothing without an id. A
    // line list uses the trimmed line text and gives nothing when it is empty. The other fields
    // give nothing.
    const Case cases[] = {
        {"PickList", OrderField::PickList, kniv, "10-200", "10-100"},
        {"PickListPackageRow", OrderField::PickList, std::nullopt, "10-200", ""},
        {"LineList", OrderField::LineList, kniv, " 10-200 ", "10-200"},
        {"LineListNoLine", OrderField::LineList, kniv, "", ""},
        {"CustomerNumber", OrderField::CustomerNumber, kniv, "10-200", ""},
        {"UseDate", OrderField::UseDate, kniv, "10-200", ""},
        {"Nothing", OrderField::None, kniv, "10-200", ""},
    };
    for (const Case& c : cases) {
        const std::optional<ItemInfoItem> item = itemInfoItemFor(db(), c.field, c.picked, c.line);
        EXPECT_EQ(item ? item->number : QString(), QString::fromLatin1(c.expected)) << c.name;
    }
}

TEST_F(StockViewsTest, InformationWindowSortsDatesAndQuantities)
{
    addItem(db(), {.vnr = "10-100", .name = "Kniv", .stock = 50});
    addForecastRow(db(), "10-100", 50);
    // Orders on days 30, 4 and 100 with quantities 12, 9 and 100.
    addOrder("1", "0", 30, 32, "10-100", "12");
    addOrder("2", "0", 4, 6, "10-100", "9");
    addOrder("3", "0", 100, 102, "10-100", "100");
    ScriptedPrompter prompter;
    ItemInfoDialog dialog(db(), prompter);
    // Today is fixed at day 1.
    dialog.setToday([this] { return dayDate(1); });
    const std::optional<ItemInfoItem> item = itemInfoItemByNumber(db(), "10-100");
    ASSERT_TRUE(item);
    dialog.load(*item, dayDate(31), QDate());
    EXPECT_EQ(dialog.windowTitle(), "Vardolin    VareInfo    10-100  Kniv");
    QTableWidget* orders = dialog.orderList();
    ASSERT_EQ(orders->rowCount(), 3);
    // Ascending gives 9 first and 100 last, so quantities sort as numbers; as text "100" would
    // come before "12" and "9".
    orders->sortItems(3, Qt::AscendingOrder);
    EXPECT_EQ(orders->item(0, 3)->text(), "9");
    EXPECT_EQ(orders->item(2, 3)->text(), "100");
    // Descending gives day 100 first and day 4 last, so dates sort by date.
    orders->sortItems(2, Qt::DescendingOrder);
    EXPECT_EQ(orders->item(0, 2)->text(), formatDate(dayDate(100)));
    EXPECT_EQ(orders->item(2, 2)->text(), formatDate(dayDate(4)));

    // The day before the use date is chosen; its day list shows order 1.
    EXPECT_EQ(dialog.strip()->currentColumn(), 6);
    // Use day 31 puts the strip at days 24 to 38; column 6 is day 30, inside order 1's days 30 to
    // 32.
    EXPECT_EQ(dialog.chosenDay(), dayDate(30));
    EXPECT_EQ(dialog.dayList()->rowCount(), 1);
    // Column 0 is day 24, when no order is out.
    dialog.chooseDay(0);
    EXPECT_EQ(dialog.dayList()->rowCount(), 0);
    // The printout lists all three orders.
    EXPECT_EQ(dialog.printout().title, "VareInfo for 10-100  Kniv");
    EXPECT_EQ(dialog.printout().rows.size(), 3);
}

// ---------------------------------------------------------------------------
// The six-week view

TEST(SixWeekRangesTest, FromTodayToSundayThenWholeWeeks)
{
    // Monday 1 January 2024 is day 0.
    const QDateTime start(QDate(2024, 1, 1), QTime(0, 0));
    // Sunday 14 January 2024 is day 13: its first week is that day alone.
    auto sunday = sixWeekRanges(start, QDate(2024, 1, 14));
    // The first range runs from the given day to the Sunday; the next five are Monday-to-Sunday
    // weeks: 14-20 up to 42-48.
    EXPECT_EQ(sunday[0], (SixWeekRange{13, 13}));
    EXPECT_EQ(sunday[1], (SixWeekRange{14, 20}));
    EXPECT_EQ(sunday[5], (SixWeekRange{42, 48}));
    // Monday 15 January: a whole week first.
    auto monday = sixWeekRanges(start, QDate(2024, 1, 15));
    // Monday 15 January is day 14, so six whole weeks run from 14-20 to 49-55.
    EXPECT_EQ(monday[0], (SixWeekRange{14, 20}));
    EXPECT_EQ(monday[5], (SixWeekRange{49, 55}));

}

TEST(SixWeekCaptionsTest, WeeksAreTheCalendarsOwnAcrossTheNewYear)
{
    // The expected captions: the two fixed headings, then "Uge n" for each week.
    const auto weeks = [](QStringList numbers) {
        for (QString& n : numbers)
            n.prepend(QStringLiteral("Uge "));
        return QStringList{"Vare Nr", "Vare Navn"} + numbers;
    };
    // 2024 has 52 ISO weeks, 2026 has 53; the weeks after are those of the next year.
    EXPECT_EQ(sixWeekCaptions(QDate(2024, 12, 18)), weeks({"51", "52", "1", "2", "3", "4"}));
    EXPECT_EQ(sixWeekCaptions(QDate(2026, 12, 13)), weeks({"50", "51", "52", "53", "1", "2"}));
    // A Sunday is the last day of its week; the next column is the week after.
    EXPECT_EQ(sixWeekCaptions(QDate(2027, 1, 3)), weeks({"53", "1", "2", "3", "4", "5"}));
    EXPECT_EQ(sixWeekCaptions(QDate(2026, 6, 10)), weeks({"24", "25", "26", "27", "28", "29"}));
}

TEST_F(StockViewsTest, SixWeekViewShowsTheWeeklyPeakOfTheChosenItems)
{
    addItem(db(), {.vnr = "10-100", .name = "Kniv", .stock = 50});
    addItem(db(), {.vnr = "20-100", .name = "Bord", .stock = 8});
    addItem(db(), {.vnr = "30-100", .name = "Uden forcast", .stock = 8});
    addForecastRow(db(), "10-100", 50, {{13, 45}, {14, 30}, {20, 20}, {30, 49}});
    addForecastRow(db(), "20-100", 8);
    // From day 13 (Sunday 14 January) the ranges are 13-13, 14-20, 21-27, 28-34 and so on.
    const auto ranges = sixWeekRanges(base, dayDate(13));

    // No chosen items: no rows.
    EXPECT_TRUE(sixWeekRows(db(), ranges).isEmpty());

    // The saved choice repeats "10-100" and includes "30-100", which has no forecast row. The rows
    // come out once per item, by item number, without "30-100".
    saveViewVare(db(), {{"20-100", "Bord"}, {"10-100", "Kniv"}, {"10-100", "Kniv"}, {"30-100", "Uden forcast"}});
    const QList<SixWeekRow> rows = sixWeekRows(db(), ranges);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].number, "10-100");
    EXPECT_EQ(rows[0].name, "Kniv");
    // out is stock less the lowest free count in the range: 50 - 45 = 5 here. Days with no entry
    // of their own give 0, as all of "20-100" does.
    EXPECT_EQ(rows[0].out[0], 5);  // day 13
    EXPECT_EQ(rows[0].out[1], 30); // days 14-20: lowest 20
    EXPECT_EQ(rows[0].out[2], 0);  // days 21-27
    EXPECT_EQ(rows[0].out[3], 1);  // days 28-34: 49
    EXPECT_EQ(rows[1].out[0], 0);
    EXPECT_EQ(sixWeekCellText(rows[0].out[1]), "30");

    // A row left by a deleted item among the chosen ones is not shown.
    addForecastRow(db(), "40-1", -80);
    // A choice holding a forecast row that belongs to no item.
    saveViewVare(db(), {{"40-1", "Slettet"}, {"10-100", "Kniv"}});
    ASSERT_EQ(sixWeekRows(db(), ranges).size(), 1);
    EXPECT_EQ(sixWeekRows(db(), ranges).first().number, "10-100");
    // Restores a choice of two real items for the late ranges below.
    saveViewVare(db(), {{"20-100", "Bord"}, {"10-100", "Kniv"}});

    // Weeks past the forecast's end are empty.
    const auto late = sixWeekRanges(base, dayDate(350));
    const QList<SixWeekRow> lateRows = sixWeekRows(db(), late);
    ASSERT_EQ(lateRows.size(), 2);
    EXPECT_TRUE(lateRows[0].out[0].has_value());
    EXPECT_FALSE(lateRows[0].out[5].has_value());
}

TEST_F(StockViewsTest, SixWeekWindowAndItemChoice)
{
    addItemGroup(db(), "10", "Bestik");
    addItem(db(), {.vnr = "10-200", .name = "Gaffel", .stock = 80, .group = "10"});
    addItem(db(), {.vnr = "10-100", .name = "Kniv", .stock = 50, .group = "10"});
    addForecastRow(db(), "10-100", 50);
    addForecastRow(db(), "10-200", 80, {{20, 70}});
    AppState state;
    ScriptedPrompter prompter;
    MainWindow window{state, prompter};
    SixWeekModule module(db(), prompter, window, window.commands(), &window);
    // Today is day 14, so column 2's heading is that day's week.
    module.setToday([this] { return dayDate(14); });

    ASSERT_TRUE(window.commands().run(Command::SixWeekView));
    EXPECT_TRUE(module.window()->isVisible());
    EXPECT_EQ(module.window()->grid()->rowCount(), 0);
    // Column 2 is the first week, after item number and name.
    EXPECT_EQ(module.window()->grid()->horizontalHeaderItem(2)->text(), QStringLiteral("Uge %1").arg(dayDate(14).weekNumber()));

    // The choose button switches the main window to the item view and hides the six-week window.
    module.window()->chooseButton()->click();
    EXPECT_EQ(window.visibleScreen(), Screen::ItemView);
    // The window does not cover the chooser while it is in use.
    EXPECT_FALSE(module.window()->isVisible());
    ViewVareScreen* screen = module.screen();
    ASSERT_EQ(screen->groupGrid()->rowCount(), 1);
    screen->groupGrid()->setCurrentCell(0, 0);
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    // Right arrow on the group row fills the item grid with that group's items, sorted by number.
    QApplication::sendEvent(screen->groupGrid(), &right);
    ASSERT_EQ(screen->itemGrid()->rowCount(), 2);
    EXPECT_EQ(screen->itemGrid()->item(0, 0)->text(), "10-100");
    // Picked as "10-200" then "10-100"; the chosen grid still lists "10-100" first.
    module.pickItem(1);
    module.pickItem(0);
    EXPECT_EQ(screen->chosenGrid()->item(0, 0)->text(), "10-100");
    // Saving stores both items and shows the window again. Row 1 is "10-200" in week 14-20: 80 -
    // 70 on day 20 = 10.
    module.save();
    ASSERT_EQ(loadViewVare(db()).size(), 2);
    // The window comes back with the saved choice.
    EXPECT_TRUE(module.window()->isVisible());
    ASSERT_EQ(module.window()->grid()->rowCount(), 2);
    EXPECT_EQ(module.window()->grid()->item(1, 2)->text(), "10");
}

// ---------------------------------------------------------------------------
// "ViewVare"

TEST_F(StockViewsTest, ViewVareIsReplacedAtOnceWhileAnotherConnectionReads)
{
    // Two and three rows, so every complete read counts 2 or 3; any other count means a read
    // caught the table in the middle of a replacement.
    const QList<ViewVareItem> first{{"10-100", "Kniv"}, {"10-200", "Gaffel"}};
    const QList<ViewVareItem> second{{"20-100", "Bord"}, {"20-200", "Stol"}, {"20-300", "Dug"}};
    saveViewVare(db(), first);

    // Only the second connection's config is used; the thread opens its own Database with it.
    std::unique_ptr<Database> reader = testDb_.connect();
    std::atomic<bool> stop{false};
    std::atomic<int> emptyReads{0}, reads{0};
    std::string readerError;
    std::thread watcher([&] {
        // A connection belongs to the thread that uses it: the reader's own.
        try {
            Database own(reader->config());
            own.open();
            // Reads until the main thread has made all its saves and set stop.
            while (!stop) {
                const int count = own.scalar("SELECT COUNT(*) FROM viewvare").toInt();
                if (count != 2 && count != 3)
                    ++emptyReads;
                ++reads;
            }
        } catch (const std::exception& e) {
            // The error is kept and checked after join, on the test's own thread.
            readerError = e.what();
        }
    });
    // Even rounds save the three rows and odd rounds the two; the last, i = 39, leaves two.
    for (int i = 0; i < 40; ++i)
        saveViewVare(db(), i % 2 ? first : second);
    stop = true;
    watcher.join();
    EXPECT_TRUE(readerError.empty()) << readerError;
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(emptyReads.load(), 0);
    EXPECT_EQ(loadViewVare(db()).size(), 2);

    QList<ViewVareItem> sorted;
    // "b-1" is inserted first but ends last, and "A-2" comes before "a-2".
    insertViewVareItem(sorted, {"b-1", "B"});
    insertViewVareItem(sorted, {"A-2", "A"});
    insertViewVareItem(sorted, {"a-2", "a"});
    EXPECT_EQ(sorted[0].name, "A");
    EXPECT_EQ(sorted[1].name, "a");
    EXPECT_EQ(sorted[2].name, "B");
}

} // namespace
