// The driving list: which orders it holds for a range of days, their order
// by post code, and each order's own total; the screen's opening range and
// "Find".

#include "WidgetTestSupport.h"

#include "orders/DrivingList.h"
#include "orders/DrivingListRange.h"
#include "orders/DrivingListScreen.h"

#include <QStyle>
#include <QTableWidget>
#include "shell/AppState.h"
#include "shell/MainWindow.h"
#include "support/Fixtures.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"

#include <QLineEdit>
#include <QTableWidget>

using namespace vardolin;
using namespace vardolin::test;

namespace {

const QDate today{2024, 5, 6};

class DrivingListTest : public DatabaseTest {
protected:
    qint64 addOrder(const QString& ordrenr, const QString& status, const QDateTime& delivery,
                    const QString& postnr = QStringLiteral("8000"), const QString& rt = QStringLiteral("0"))
    {
        const qint64 id = addOrderHead(db(), {.ordrenr = ordrenr, .custnr = QStringLiteral("20") + ordrenr,
                                              .name = QStringLiteral("Kunde ") + ordrenr, .status = status,
                                              .delivery = delivery, .returned = delivery.addDays(2)});
        db().exec(QStringLiteral("UPDATE mainordre SET postnr = ?, postby = 'By', adresse = 'Vej 1', rt = ?, "
                                 "afdeling = 'Nord' WHERE ID = ?"),
                  {postnr, rt, id});
        return id;
    }

    QStringList numbers(const QDate& from, const QDate& to)
    {
        QStringList result;
        for (const DrivingListRow& row : drivingList(db(), from, to))
            result.append(row.orderNumber);
        return result;
    }
};

TEST_F(DrivingListTest, HoldsOrdersDeliveredInTheRangeButNeverQuotesOrCreditNotes)
{
    const DateRange range = drivingListOpeningRange(today);
    EXPECT_EQ(range.from, today);
    EXPECT_EQ(range.to, today.addDays(7));

    addOrder("1", "0", QDateTime(today.addDays(7), QTime(9, 0)));   // last day: in
    addOrder("2", "0", QDateTime(today.addDays(8), QTime(0, 0)));   // day after: out
    addOrder("3", "1", QDateTime(today.addDays(7), QTime(15, 0)));  // 15:00 on the last day: in
    addOrder("4", "3", QDateTime(today, QTime(0, 0)));              // invoiced, first day: in
    addOrder("5", "4", QDateTime(today.addDays(1), QTime(8, 0)));   // confirmed by mail: in
    addOrder("6", "2", QDateTime(today.addDays(1), QTime(8, 0)));   // quote
    addOrder("7", "5", QDateTime(today.addDays(1), QTime(8, 0)));   // quote mailed
    addOrder("8", "6", QDateTime(today.addDays(1), QTime(8, 0)));   // credit note
    addOrder("9", "8", QDateTime(today.addDays(1), QTime(8, 0)));   // numbered credit note
    addOrder("10", "0", QDateTime(today.addDays(-1), QTime(23, 59))); // the day before: out

    QStringList listed = numbers(range.from, range.to);
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"1", "3", "4", "5"}));
}

TEST_F(DrivingListTest, ListsByPostCode)
{
    addOrder("1", "0", QDateTime(today, QTime(9, 0)), "8000");
    addOrder("2", "0", QDateTime(today, QTime(9, 0)), "2100");
    addOrder("3", "0", QDateTime(today, QTime(9, 0)), "5000");
    EXPECT_EQ(numbers(today, today), (QStringList{"2", "3", "1"}));
}

TEST_F(DrivingListTest, EachTotalIsTheOrdersOwnWithDiscountsAndDrivingLine)
{
    // 10 × 20,00 less 10 % = 180,00; 2 × 50,00 less 20,00 = 80,00, its
    // 100,00 kept out of the order discount's base; order discount -10 % of
    // 260,00 - 100,00 = -16,00; driving line 250,00: 260 - 16 + 250 = 494,00.
    addOrder("1", "0", QDateTime(today, QTime(9, 0)), "8000", "-10%");
    addOrderLine(db(), {.ordrenr = "1", .linienr = 1, .vnr = "10-100", .antal = "10", .price1 = "20,00",
                        .rt = "-10%"});
    addOrderLine(db(), {.ordrenr = "1", .linienr = 2, .vnr = "10-200", .antal = "2", .price1 = "50,00",
                        .rt = "-20", .norabat = "1"});
    addOrderLine(db(), {.ordrenr = "1", .linienr = 900, .vnr = "99999999", .antal = "1", .price1 = "250,00",
                        .varetype = "9"});
    // A second order with its own discount, and an amount above 999,99.
    addOrder("2", "0", QDateTime(today, QTime(10, 0)), "8100", "-100");
    addOrderLine(db(), {.ordrenr = "2", .linienr = 1, .vnr = "10-100", .antal = "100", .price1 = "12,50"});

    // A work line this workstation had before stays as it was.
    addWorkLine(db(), {.pcnr = "WS1", .vnr = "10-100", .antal = "3"});

    const QList<DrivingListRow> rows = drivingList(db(), today, today);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].total, "494,00");
    EXPECT_EQ(rows[0].customer, "201-1");
    EXPECT_EQ(rows[0].address, "Vej 1");
    EXPECT_EQ(rows[0].department, "Nord");
    EXPECT_EQ(rows[1].total, "1.150,00");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM gemvare WHERE pcnr = 'WS1' AND antal = '3'").toInt(), 1);
}

class DrivingListScreenTest : public DrivingListTest {
protected:
    DrivingListScreenTest()
    {
        module.setToday([] { return today; });
    }
    AppState state;
    ScriptedPrompter prompter;
    MainWindow window{state, prompter};
    DrivingListModule module{db(), prompter, window, window.commands()};
};

TEST_F(DrivingListScreenTest, OpensOnTheComingWeekAndFindsOtherRanges)
{
    addOrder("1", "0", QDateTime(today.addDays(3), QTime(9, 0)));
    addOrder("2", "0", QDateTime(today.addDays(20), QTime(9, 0)));
    ASSERT_TRUE(window.commands().run(Command::DrivingList));
    EXPECT_EQ(window.visibleScreen(), Screen::DrivingList);
    EXPECT_EQ(module.screen()->rangeBar()->fromField()->text(), "06-05-2024");
    EXPECT_EQ(module.screen()->rangeBar()->toField()->text(), "13-05-2024");
    ASSERT_EQ(module.screen()->grid()->rowCount(), 1);
    EXPECT_EQ(module.screen()->grid()->item(0, 7)->text(), "0,00");

    module.screen()->rangeBar()->toField()->setText("31-05-2024");
    module.screen()->rangeBar()->findButton()->click();
    EXPECT_EQ(module.screen()->grid()->rowCount(), 2);
    // The department column is filled after "Find" too.
    EXPECT_EQ(module.screen()->grid()->item(1, 6)->text(), "Nord");

    // A date that can't be read is refused with a message; the list stays.
    module.screen()->rangeBar()->fromField()->setText("32-05-2024");
    module.find();
    EXPECT_EQ(prompter.count(ScriptedPrompter::Kind::Warning), 1);
    EXPECT_EQ(module.rows().size(), 2);
}

TEST_F(DrivingListScreenTest, ALargeTotalIsShownWhole)
{
    DrivingListRow row;
    row.total = QStringLiteral("152.779.692,00");
    module.screen()->showRows({row});
    QTableWidget* grid = module.screen()->grid();
    const QString shown = grid->item(0, 7)->text();
    ASSERT_EQ(shown, row.total);
    // The column is as wide as the amount needs, so nothing is cut with "…".
    const int needed = grid->fontMetrics().horizontalAdvance(shown);
    EXPECT_GE(grid->columnWidth(7), needed + 2 * grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin));
}

} // namespace
