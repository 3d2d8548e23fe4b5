/*
 * Checks how the order editor turns a typed use date into the order's delivery, use and return
 * dates and the forecast day range. It drives the editor through the same enter, edit and leave
 * calls the screen makes. The fixture puts each test in new-order mode with the forecast base at
 * midnight on 2024-03-01, so a date's forecast day is its distance from that base: 2024-03-15 is
 * day 14. orderForecastPeriod is checked alone first, and later tests read the range back from
 * state.forecastFromDay and forecastToDay. The dates dialog is reached through
 * editor.datesEditor(): tests call shown() before changing its dates, and cancelling returns to
 * the dates held at that point.
 */
#include "OrderTestSupport.h"

#include "orders/OrderForecast.h"

#include <functional>

using namespace vardolin;
using namespace vardolin::test;

namespace {

class OrderDatesTest : public OrderEditorTest {
protected:
    OrderDatesTest()
    {
        // In new-order mode, leaving a changed use date derives the default period.
        // EditingAnOrderAChangedUseDateOpensTheDialog shows edit mode sending the dates to the
        // dialog instead.
        state.orderEditMode = OrderEditMode::NewOrder;
        // Day 1 is 2024-03-02.
        setForecastBase(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    }

    // The user types into the use date and leaves it.
    void typeUseDate(const QString& text)
    {
        // Entering first lets leaving compare the text with what it held on entry.
        // AnUnchangedUseDateDerivesNothing relies on that comparison.
        editor.useDateEntered();
        entry.head.useDate = text;
        editor.useDateEdited();
        editor.useDateLeft();
    }
};

TEST_F(OrderDatesTest, TheOrdersForecastPeriodFollowsTheRentalPeriodRule)
{
    struct Case {
        QDate delivery;
        QDate returnDate;
        int from;
        int to;
    };
    // 2024-03-11 is day 10. The return day is not counted, so a return on 2024-03-15 (day 14) ends
    // the period at day 13, and a same-day or next-day return both give 10..10. A 2025 delivery
    // yields 365..366 without refusal, because the range check belongs to the caller.
    const Case cases[] = {
        {{2024, 3, 11}, {2024, 3, 11}, 10, 10}, // same day: that day
        {{2024, 3, 11}, {2024, 3, 12}, 10, 10}, // the return day is free
        {{2024, 3, 11}, {2024, 3, 15}, 10, 13},
        {{2025, 3, 1}, {2025, 3, 3}, 365, 366}, // past the window: the caller's check refuses it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delivery.toString(Qt::ISODate).toStdString());
        const auto [from, to] = orderForecastPeriod(db(), c.delivery, c.returnDate);
        EXPECT_EQ(from, c.from);
        EXPECT_EQ(to, c.to);
    }
}

TEST_F(OrderDatesTest, LeavingANewUseDateDerivesTheDefaultPeriodOnce)
{
    // "15,3" has no year, so it is completed with the current year and written as dd-MM-yyyy. For
    // this Friday the expected delivery is the day before and the return the following Monday. The
    // forecast days are 14 − 1 = 13 and, the return day being free, 17 − 1 = 16.
    typeUseDate(QStringLiteral("15,3"));
    EXPECT_EQ(entry.head.useDate, "15-03-2024");
    EXPECT_TRUE(entry.head.datesButtonEnabled);
    EXPECT_EQ(entry.dates.use, QDate(2024, 3, 15));
    EXPECT_EQ(entry.dates.useTill, QDate(2024, 3, 15));
    EXPECT_EQ(entry.dates.delivery, QDate(2024, 3, 14));
    EXPECT_EQ(entry.dates.returnDate, QDate(2024, 3, 18));
    EXPECT_EQ(entry.dates.deliveryWeekday, "Torsdag");
    EXPECT_EQ(entry.dates.useWeekday, "Fredag");
    EXPECT_EQ(entry.dates.returnWeekday, "Mandag");
    // Week 11 is the ISO week of Thursday 2024-03-14.
    EXPECT_EQ(entry.dates.deliveryWeek, 11);
    EXPECT_EQ(state.forecastFromDay, 13);
    EXPECT_EQ(state.forecastToDay, 16);
    EXPECT_TRUE(state.orderDatesChanged);
    EXPECT_EQ(state.lastOrderField, OrderField::UseDate);

    // Once derived, a new use date leaves delivery and return as they are.
    typeUseDate(QStringLiteral("20-3-24"));
    EXPECT_EQ(entry.head.useDate, "20-3-24");
    EXPECT_EQ(entry.dates.delivery, QDate(2024, 3, 14));
    EXPECT_EQ(entry.dates.returnDate, QDate(2024, 3, 18));
    // "D" then opens the dialog with the new use date.
    dialogs.onDatesDialog = [&] { EXPECT_EQ(entry.dates.use, QDate(2024, 3, 20)); };
    editor.datesButtonClicked(false);
    EXPECT_EQ(dialogs.datesDialogShown, 1);
}

TEST_F(OrderDatesTest, AnUnreadableUseDateIsRefusedAndEmptied)
{
    // 31-2 names no real day. The field is emptied after one prompt, and neither a date nor the
    // change flag is set.
    typeUseDate(QStringLiteral("31-2"));
    EXPECT_EQ(entry.head.useDate, "");
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().front().text, "Ikke gyldig Dato");
    EXPECT_FALSE(entry.dates.use.isValid());
    EXPECT_FALSE(state.orderDatesChanged);
}

TEST_F(OrderDatesTest, EnterInAnEmptyUseDateGivesToday)
{
    // Enter in an empty field fills it with today's date, here 2024-03-14; the true result says
    // the key was handled.
    editor.useDateEntered();
    EXPECT_TRUE(editor.useDateEnterPressed());
    EXPECT_EQ(entry.head.useDate, "14-03-2024");
    // Leaving then derives the period from that date, with delivery on the day before.
    editor.useDateLeft();
    EXPECT_EQ(entry.dates.delivery, QDate(2024, 3, 13));
    EXPECT_FALSE(editor.useDateEnterPressed()); // a filled field keeps its date
}

TEST_F(OrderDatesTest, AnUnchangedUseDateDerivesNothing)
{
    // The text is set before entering and never edited, so leaving sees no change.
    entry.head.useDate = QStringLiteral("15-03-2024");
    editor.useDateEntered();
    editor.useDateLeft();
    EXPECT_FALSE(entry.dates.delivery.isValid());
    EXPECT_FALSE(state.orderDatesChanged);
}

TEST_F(OrderDatesTest, EditingAnOrderAChangedUseDateOpensTheDialog)
{
    // In edit mode with the dates already changed, leaving a changed use date still completes the
    // text but opens the dialog instead of deriving dates.
    state.orderEditMode = OrderEditMode::EditOrder;
    state.orderDatesChanged = true;
    entry.head.useDate = QStringLiteral("15-03-2024");
    editor.useDateEntered();
    entry.head.useDate = QStringLiteral("16-3");
    editor.useDateEdited();
    editor.useDateLeft();
    EXPECT_EQ(entry.head.useDate, "16-03-2024");
    EXPECT_EQ(dialogs.datesDialogShown, 1);
}

TEST_F(OrderDatesTest, TheDialogRefusesAReturnBeforeTheUseOrTheDeliveryDate)
{
    // Before the dialog's checks the dates are: use 15 March, delivery 14 March, return 18 March,
    // all from the default period.
    typeUseDate(QStringLiteral("15-3-2024"));
    OrderDatesEditor& dates = editor.datesEditor();
    dates.shown();

    dates.setReturn(QDate(2024, 3, 14)); // before the use date
    // datesDialogOk returns the refusal text and leaves the dialog open; nullopt means the dates
    // were accepted.
    EXPECT_EQ(editor.datesDialogOk(), QStringLiteral("Returdato ligger før brugsdato"));

    dates.setUse(QDate(2024, 3, 12));
    dates.setDelivery(QDate(2024, 3, 15)); // the return now lies before the delivery
    // With use moved to the 12th, the return of the 14th passes the use-date check, so only the
    // delivery check refuses.
    EXPECT_EQ(editor.datesDialogOk(), QStringLiteral("Returdato ligger før leveringsdato"));
    EXPECT_FALSE(dates.closedByOk());
    EXPECT_EQ(prompter.count(ScriptedPrompter::Kind::Information), 2);

    dates.setDelivery(QDate(2024, 3, 11));
    EXPECT_EQ(editor.datesDialogOk(), std::nullopt);
    EXPECT_TRUE(dates.closedByOk());
    // Accepting writes the use date back to the head field and recomputes the range. Delivery on
    // 11 March is day 10; return on 14 March is day 13, which gives 12 once the free return day is
    // dropped.
    EXPECT_EQ(entry.head.useDate, "12-03-2024");
    EXPECT_EQ(state.forecastFromDay, 10);
    EXPECT_EQ(state.forecastToDay, 12);
}

TEST_F(OrderDatesTest, CancellingTheDialogRestoresItsDatesAndThePeriod)
{
    typeUseDate(QStringLiteral("15-3-2024"));
    OrderDatesEditor& dates = editor.datesEditor();
    dates.shown();
    // Each setter updates the range at once: delivery on 10 March gives day 9, and return on 20
    // March (day 19) gives 18. The weekday names follow as well.
    dates.setDelivery(QDate(2024, 3, 10));
    dates.setReturn(QDate(2024, 3, 20));
    dates.setUse(QDate(2024, 3, 16));
    EXPECT_EQ(state.forecastFromDay, 9);
    EXPECT_EQ(state.forecastToDay, 18);
    EXPECT_EQ(entry.dates.returnWeekday, "Onsdag");

    // Cancelling puts back the three dates, their weekdays and the range as they were when shown()
    // was called. The head text was never touched, because only OK writes it.
    dates.closedWithoutOk();
    EXPECT_EQ(entry.dates.delivery, QDate(2024, 3, 14));
    EXPECT_EQ(entry.dates.use, QDate(2024, 3, 15));
    EXPECT_EQ(entry.dates.returnDate, QDate(2024, 3, 18));
    EXPECT_EQ(entry.dates.returnWeekday, "Mandag");
    EXPECT_EQ(entry.dates.deliveryWeekday, "Torsdag");
    EXPECT_EQ(state.forecastFromDay, 13);
    EXPECT_EQ(state.forecastToDay, 16);
    EXPECT_EQ(entry.head.useDate, "15-03-2024"); // the screen keeps its date
}

TEST_F(OrderDatesTest, AUseDateChangedFromCodeShowsTheGroupsAgain)
{
    // Each way the use date's text changes without typing: the pick list
    // goes back to the groups, as when the user types.
    struct Case {
        const char* what;
        QString before;
        bool datesChanged; // derive the default period on leaving (false) or not (true)
        std::function<void()> act;
    };
    // Every case starts from the same three dates. The change flag picks whether leaving derives
    // the period or only accepts the text.
    const Case cases[] = {
        {"Enter in an empty field", "", true, [&] { editor.useDateEnterPressed(); }},
        {"commas become dashes on leaving", "15,3", true, [&] { editor.useDateLeft(); }},
        {"completed on leaving", "16", false, [&] { editor.useDateLeft(); }},
        {"refused on leaving", "31-2", false, [&] { editor.useDateLeft(); }},
        {"the dates dialog's OK", "15-03-2024", true,
         [&] {
             editor.datesEditor().setUse(QDate(2024, 3, 16));
             ASSERT_EQ(editor.datesDialogOk(), std::nullopt);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state.orderDatesChanged = c.datesChanged;
        entry.dates = OrderDates{{2024, 3, 14}, {2024, 3, 15}, {2024, 3, 18}};
        entry.head.useDate = c.before;
        editor.useDateEntered();
        editor.useDateEdited();
        // Cleared after entering and editing, so only the act can turn the group grid back on.
        entry.head.groupGridShown = false;
        const QString shown = entry.head.useDate;
        c.act();
        // The act must really alter the text, and showing the group grid is the reaction to that
        // change.
        EXPECT_NE(entry.head.useDate, shown);
        EXPECT_TRUE(entry.head.groupGridShown);
    }

    // An unchanged text leaves the item grid where it is.
    entry.head.useDate = QStringLiteral("15-03-2024");
    // When the text equals what it held on entry, leaving changes nothing and the grid flag stays
    // false.
    editor.useDateEntered();
    entry.head.groupGridShown = false;
    editor.useDateLeft();
    EXPECT_FALSE(entry.head.groupGridShown);
}

TEST_F(OrderDatesTest, TheCalendarButtonMendsTheTextItDropsDownWith)
{
    // A year-1 date is replaced by 01-01-2016. Commas become dashes with the digits kept as typed.
    entry.head.useDate = QStringLiteral("01-01-0001");
    EXPECT_EQ(editor.useDateCalendarText(), "01-01-2016");
    entry.head.useDate = QStringLiteral("12,3,2024");
    EXPECT_EQ(editor.useDateCalendarText(), "12-3-2024");
}

TEST_F(OrderDatesTest, ADateTypedIntoTheDialogIsADateHoweverFarBackAndAnEmptyFieldIsNone)
{
    struct Case {
        QString typed;
        std::optional<QDate> read; // nothing: refused
    };
    // An empty or blank entry clears the field to a null date and counts as accepted. Dates back
    // to 1990 are kept, a day and month take the year 2024, and the two-digit year 25 becomes
    // 2025. An impossible day or trailing text is refused.
    const Case cases[] = {
        {"", QDate()},
        {"  ", QDate()},
        {"15-06-1999", QDate(1999, 6, 15)},
        {"31-12-1999", QDate(1999, 12, 31)},
        {"1-1-1990", QDate(1990, 1, 1)},
        {"15-6", QDate(2024, 6, 15)},
        {"15,6,25", QDate(2025, 6, 15)},
        {"1e9", std::nullopt},
        {"32-01-2024", std::nullopt},
        {"15-06-1999x", std::nullopt},
    };
    // Every case runs on each of the three fields. The dates, the change flag and the prompts are
    // reset so that one case cannot leak into the next.
    for (const OrderDateField field : {OrderDateField::Delivery, OrderDateField::Use, OrderDateField::Return}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed.toStdString());
            entry.dates = OrderDates{{2024, 3, 14}, {2024, 3, 15}, {2024, 3, 18}};
            state.orderDatesChanged = false;
            prompter.clear();
            const QDate before = editor.datesEditor().date(field);
            EXPECT_EQ(editor.datesDialogDateTyped(field, c.typed), c.read.has_value());
            if (c.read) {
                EXPECT_EQ(editor.datesEditor().date(field), *c.read);
                EXPECT_EQ(editor.datesEditor().date(field).isNull(), c.typed.trimmed().isEmpty());
                EXPECT_TRUE(prompter.shown().isEmpty());
                EXPECT_TRUE(state.orderDatesChanged);
            } else {
                // A refused entry keeps the field's earlier date, shows one prompt and leaves the
                // change flag false.
                EXPECT_EQ(editor.datesEditor().date(field), before);
                ASSERT_EQ(prompter.shown().size(), 1);
                EXPECT_EQ(prompter.shown().front().text, "Datofejl");
                EXPECT_FALSE(state.orderDatesChanged);
            }
        }
    }
}

} // namespace
