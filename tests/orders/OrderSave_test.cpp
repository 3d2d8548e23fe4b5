/*
 * Tests OrderSave::save through a fixture that seeds item groups, items, a rebuilt forecast table,
 * one customer and one post code, then fills an OrderEntry and work lines in `gemvare` as the
 * order screen would. Each test calls save() and checks the outcome, the prompts the scripted
 * prompter recorded, the follow-up calls and prints, and the rows left in `mainordre`, `ordre`,
 * `cust`, `vare`, `postnr` and the forecast. An edit is tested by saving, reopening the saved
 * number so its stored lines become work lines again, changing the entry or work rows, and saving
 * again. Parameterised suites cover the order of the checks, the modes, reservation periods,
 * headings, postage questions and changes to issued documents.
 */
#include "orders/OrderSave.h"

#include "OrderSaveSupport.h"
#include "OrderTestSupport.h"
#include "masterdata/Forecast.h"
#include "masterdata/ItemEditor.h"
#include "masterdata/Items.h"
#include "orders/OrderArchive.h"
#include "orders/GroupHeadings.h"
#include "orders/OrderHolding.h"
#include "orders/OrderList.h"
#include "ordermodel/OrderStatus.h"
#include "support/Fixtures.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace vardolin;
using namespace vardolin::test;

namespace {

using Kind = ScriptedPrompter::Kind;

// The day the forecast table is rebuilt from. day(i) counts whole days from it, so day(10) is ten
// days after the base and day(0) is the base itself. The reservation cases show that a delivery on
// day 0 or earlier reserves nothing.
const QDateTime base(QDate(2024, 3, 1), QTime(0, 0));

QDate day(int index)
{
    return base.date().addDays(index);
}

class OrderSaveTest : public OrderEditorTest {
protected:
    // Every rental item starts with stock 50 and the sale item 50-1 with 20. The customer's
    // counter starts at 4, so the first save of a document writes 5. The fixture then wires in the
    // follow-up recorder and the clock, and fills a new order, so a test that only adds lines
    // already has a complete document.
    OrderSaveTest()
    {
        addItemGroup(db(), QStringLiteral("10"), QStringLiteral("Porcelæn"));
        addItemGroup(db(), QStringLiteral("20"), QStringLiteral("Glas"));
        addItemGroup(db(), QStringLiteral("100"), QStringLiteral("Telte"));
        for (const char* number : {"10-100", "10-200", "10-300", "20-100", "20-200", "100-1"})
            addItem(db(), {.vnr = QString::fromLatin1(number), .name = QString::fromLatin1(number), .stock = 50});
        // Type 1 is the line type the sale tests use: the tests expect saving such a line to lower
        // the item's stock and every forecast day alike.
        addItem(db(), {.vnr = QStringLiteral("50-1"), .name = QStringLiteral("Servietter"), .stock = 20, .type = 1});
        // The rebuild runs after the items exist, so each row starts at the item's stock on every
        // day: 50 for rentals and 20 for 50-1. Many tests later compare the rows with rebuiltRows
        // to show that the save kept them equal to a fresh rebuild.
        rebuildForecastTable(db(), base);

        customerId = addCustomer(db(), {.custnr = QStringLiteral("20456789"), .name = QStringLiteral("Hansen"),
                                        .postnr = QStringLiteral("4000"), .town = QStringLiteral("Roskilde"),
                                        .orderCounter = 4});
        // Priced 350, the same as the driving charge that fill writes. With that, no test asks the
        // postage question unless it changes the charge or the post code.
        addPostCode(db(), QStringLiteral("4000"), QStringLiteral("Roskilde"), 350);

        save.setFollowUp(&followUp);
        // The clock returns the member `now` at the time of each call, so a test that moves `now`
        // between saves changes the date that the next save writes.
        save.setClock([this] { return now; });
        fill(OrderEditMode::NewOrder);
    }

    // A complete new document for the customer, delivered on day 10 and
    // returned on day 13.
    void fill(OrderEditMode mode)
    {
        // Only the fields listed here are set. The discount, the separate-address flag, the
        // delivery address, the screen's document number and the work lines keep whatever an
        // earlier step left. That is why reopen followed by fill still saves over the reopened
        // number.
        state.orderEditMode = mode;
        OrderHead& head = entry.head;
        head.customer.number = QStringLiteral("20456789");
        head.customer.name = QStringLiteral("Hansen");
        head.customer.rowId = QString::number(customerId);
        // With delivers true and a charge set, the save writes a driving line (varetype 9).
        // SavedTwiceTheOrderHasOneDrivingLine checks its fields.
        head.customer.drivingCharge = QStringLiteral("350");
        head.customer.delivers = true;
        head.useDate = QStringLiteral("12-03-2024");
        head.occasion = QStringLiteral("Bryllup");
        head.total = QStringLiteral("1.234,50");
        entry.card.number = QStringLiteral("20456789");
        entry.card.name = QStringLiteral("Hansen");
        entry.card.postCode = QStringLiteral("4000");
        entry.card.town = QStringLiteral("Roskilde");
        // The customer-row test shows loadedId choosing the `cust` row when rowId is empty, as
        // long as the card number still matches that row.
        entry.card.loadedId = customerId;
        setDates(10, 13);
    }

    // Use and use-till both fall on the day after delivery. setDates(10, 13) gives delivery on day
    // 10, use on day 11 and return on day 13. The reservation cases expect that to lower the
    // forecast on days 10 to 12.
    void setDates(int delivery, int returned)
    {
        entry.dates.delivery = day(delivery);
        entry.dates.returnDate = day(returned);
        entry.dates.use = day(delivery + 1);
        entry.dates.useTill = day(delivery + 1);
    }

    void addLine(const QString& vnr, const QString& antal, const QString& type = QStringLiteral("0"),
                 QString group = {})
    {
        // A null group is taken from the item number up to its first '-', so "10-100" goes into
        // group "10". An empty but non-null group such as "" is kept as it is; the blank-group
        // heading cases rely on that difference.
        if (group.isNull())
            group = vnr.section(QLatin1Char('-'), 0, 0);
        // lineNo is never reset, so work-line numbers keep rising across every document in one
        // test. The saved lines get their own numbers, as the heading cases show.
        addSaveWorkLine(db(), state.workstationId,
                        {.vnr = vnr, .antal = antal, .varetype = type, .gruppe = group, .linienr = ++lineNo});
    }

    // Opens the saved order again for editing, its lines as work lines.
    void reopen(const QString& number, OrderEditMode mode = OrderEditMode::EditOrder)
    {
        // Besides the item lines, this brings back the saved driving line as a work line:
        // SavedTwiceTheOrderHasOneDrivingLine counts exactly one varetype 9 work line after a
        // reopen.
        reopenAsWorkLines(db(), state.workstationId, number);
        state.orderEditMode = mode;
        state.documentNumberOnScreen = number;
        state.workLinesByLineNumber = true;
    }

    QVariant head(const QString& column, const QString& number)
    {
        // The column name is spliced into the SQL by arg() while the number is bound. Every caller
        // here passes a literal column name.
        return db().scalar(QStringLiteral("SELECT %1 FROM mainordre WHERE ordrenr = ?").arg(column), {number});
    }
    qint64 headId(const QString& number)
    {
        return head(QStringLiteral("ID"), number).toLongLong();
    }
    int count(const QString& sql, const QVariantList& values = {})
    {
        // Reads the first column of the first row as an int, which suits the COUNT(*) queries the
        // tests pass.
        return db().scalar(sql, values).toInt();
    }
    double stock(const QString& vnr)
    {
        // Stock is read from `vare`.`antal` as a double, so an expected value such as 17 compares
        // directly.
        return db().scalar(QStringLiteral("SELECT antal FROM vare WHERE vnr = ?"), {vnr}).toDouble();
    }
    // Per-day forecast values for one item number; day d sits at index d - 1, as the loops below
    // index it.
    std::vector<double> row(const QString& vnr) { return forecastRows(db()).value(vnr); }
    // The last number handed out. A stopped or failed save leaves it unchanged (1041 in the check
    // and failure tests), which shows that no number was drawn.
    QString setupNumber() { return db().scalar(QStringLiteral("SELECT ordrenr FROM setup")).toString(); }

    qint64 customerId = 0;
    int lineNo = 0;
    // Counts calls to the employee-pick callback, so a test can tell whether a save asked for the
    // employee before a check stopped it.
    int picks = 0;
    // Read each time the callback runs. Changing it before a later save changes the initials that
    // save receives, as the edit test does with "CD".
    QString initials = QStringLiteral("AB");
    // Makes the callback return nullopt, as if the employee pick had been closed without a choice.
    bool pickCancelled = false;
    // Fixed clock value; the head's `dato` is compared against it.
    QDateTime now{QDate(2024, 3, 14), QTime(9, 30)};
    RecordingFollowUp followUp;
    // Declared after `picks`, `initials`, `pickCancelled`, `now` and `followUp`, so all of them
    // exist when save is constructed. The callback always answers employee 7 with the current
    // initials unless the pick is cancelled.
    OrderSave save{db(), state, prompter, texts, entry, [this]() -> std::optional<EmployeePick> {
                       ++picks;
                       if (pickCancelled)
                           return std::nullopt;
                       return EmployeePick{7, initials};
                   }};
};

// ---- Checks -------------------------------------------------------------

struct CheckCase {
    const char* name;
    // Written to `setup`.`afdeling` as 1 or 0 before the entry is filled. With 1, a blank
    // department is the first thing the save refuses.
    bool departments;
    std::function<void(OrderEntry&)> change;
    OrderEditMode mode;
    QString message; // empty: numbered text `text`
    // Id of the text looked up through texts.textById when `message` is empty.
    int text;
    bool picked;     // the employee was asked for before the check failed
};

class OrderSaveChecks : public OrderSaveTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(OrderSaveChecks, StopsWithItsMessageAndWritesNothing)
{
    const CheckCase& c = GetParam();
    // Number 1041 is set so the later check that `setup` still holds 1041 proves that no document
    // number was drawn.
    db().exec(QStringLiteral("UPDATE setup SET afdeling = ?, ordrenr = 1041"), {c.departments ? 1 : 0});
    fill(c.mode);
    // As the order screen read it when it took up the document.
    editor.refreshDepartments();
    addLine(QStringLiteral("10-100"), QStringLiteral("2"));
    c.change(entry);

    // A failing check stops the save before any row is written.
    EXPECT_EQ(save.save(), OrderSaveOutcome::Stopped);

    // Exactly one prompt: the first failing check ends the save, so later checks never add a
    // second message.
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().front().text, c.message.isEmpty() ? texts.textById(c.text) : c.message);
    EXPECT_EQ(picks, c.picked ? 1 : 0);
    // The setup number is unchanged, no head exists, the single work line is still in `gemvare`
    // for correction, and the mode is kept so the user can go on editing.
    EXPECT_EQ(setupNumber(), QStringLiteral("1041"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM mainordre")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM gemvare")), 1);
    EXPECT_EQ(state.orderEditMode, c.mode);
}

// Blanks every field the checks read, so the first check in order decides the message. With
// departments on, the department message wins; with them off, the use-date message wins.
const auto blankEverything = [](OrderEntry& e) {
    e.head.department.clear();
    e.head.useDate.clear();
    e.head.customer.number.clear();
    e.head.occasion.clear();
    e.card.number.clear();
    e.card.name.clear();
};

// The cases fix this order: department, use date, customer number, occasion and discount range are
// checked before the employee pick; the card number and name are checked after it.
INSTANTIATE_TEST_SUITE_P(
    InOrder, OrderSaveChecks,
    ::testing::Values(
        CheckCase{"DepartmentFirst", true, blankEverything, OrderEditMode::NewOrder,
                  QStringLiteral("Der SKAL vælges en Afdeling!"), 0, false},
        CheckCase{"DepartmentOfBlanks", true, [](OrderEntry& e) { e.head.department = QStringLiteral("  "); },
                  OrderEditMode::EditOrder, QStringLiteral("Der SKAL vælges en Afdeling!"), 0, false},
        CheckCase{"UseDateWithoutDepartments", false, blankEverything, OrderEditMode::NewOrder,
                  QStringLiteral("mangler dato"), 0, false},
        CheckCase{"CustomerNumber", false,
                  [](OrderEntry& e) {
                      // A single space counts as blank. Although the occasion is cleared too, text
                      // 271 is shown, so the customer number is checked before the occasion.
                      e.head.customer.number = QStringLiteral(" ");
                      e.head.occasion.clear();
                  },
                  OrderEditMode::NewQuote, {}, 271, false},
        CheckCase{"Occasion", false, [](OrderEntry& e) { e.head.occasion = QStringLiteral("  "); },
                  OrderEditMode::EditOrder, QStringLiteral("Der SKAL indtastes en anledning"), 0, false},
        CheckCase{"CardNumberAfterThePick", false,
                  [](OrderEntry& e) {
                      // Both `picked` values below are true: the pick was made before the card's
                      // blank number and name stopped the save.
                      e.card.number.clear();
                      e.card.name.clear();
                  },
                  OrderEditMode::NewOrder, {}, 271, true},
        CheckCase{"CardNameAfterThePickOfACreditNote", false, [](OrderEntry& e) { e.card.name.clear(); },
                  OrderEditMode::NewCredit, {}, 226, true},
        CheckCase{"OrderDiscountOutOfRange", false,
                  [](OrderEntry& e) { e.head.customer.discount = QStringLiteral("-200%"); }, OrderEditMode::EditOrder,
                  QStringLiteral("\"R/T.\" skal være en procent fra -100 til 100: \"-200%\" kan ikke bruges."), 0,
                  false},
        CheckCase{"OrderDiscountBeyondTheAmountFields", false,
                  [](OrderEntry& e) { e.head.customer.discount = QStringLiteral("9999999999"); },
                  OrderEditMode::NewOrder,
                  QStringLiteral("\"R/T.\" skal være et beløb fra -9.999.999,99 til 9.999.999,99: \"9999999999\" kan "
                                 "ikke bruges."),
                  0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A cancelled pick stops the save with no message at all, writes nothing and leaves the mode at
// NewOrder, so the document stays on screen.
TEST_F(OrderSaveTest, AClosedEmployeePickSavesNothingAndSaysNothing)
{
    addLine(QStringLiteral("10-100"), QStringLiteral("2"));
    pickCancelled = true;
    EXPECT_EQ(save.save(), OrderSaveOutcome::Stopped);
    EXPECT_TRUE(prompter.shown().isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM mainordre")), 0);
    EXPECT_EQ(state.orderEditMode, OrderEditMode::NewOrder);
}

TEST_F(OrderSaveTest, NoDocumentBeingEnteredSavesNothingAndPrintsNothing)
{
    // With no document mode, or a package mode, save returns NothingToSave without asking for the
    // employee, calling a follow-up, showing a prompt or writing a head.
    for (OrderEditMode mode : {OrderEditMode::None, OrderEditMode::NewPackage, OrderEditMode::EditPackage}) {
        state.orderEditMode = mode;
        EXPECT_EQ(save.save(), OrderSaveOutcome::NothingToSave);
    }
    EXPECT_EQ(picks, 0);
    EXPECT_TRUE(followUp.calls.isEmpty());
    EXPECT_TRUE(prompter.shown().isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM mainordre")), 0);
}

// ---- Numbers, modes and the head ------------------------------------------

TEST_F(OrderSaveTest, NumbersFollowTheSeriesAcrossOrdersAndCreditNotes)
{
    // With 1041 as the last number, the first save takes 1042, writes it back to `setup` and shows
    // it on screen.
    db().exec(QStringLiteral("UPDATE setup SET ordrenr = 1041"));
    addLine(QStringLiteral("10-100"), QStringLiteral("2"));
    ASSERT_EQ(save.save(), OrderSaveOutcome::Saved);
    EXPECT_EQ(state.documentNumberOnScreen, QStringLiteral("1042"));
    EXPECT_EQ(setupNumber(), QStringLiteral("1042"));
    EXPECT_EQ(save.savedOrderId(), headId(QStringLiteral("1042")));
    // The print receives the ID of the head that was just written.
    EXPECT_EQ(followUp.printed, QList<qint64>{headId(QStringLiteral("1042"))});

    // The credit note draws from the same series as the order and gets 1043. The credit mode
    // stores status "6".
    fill(OrderEditMode::NewCredit);
    addLine(QStringLiteral("10-100"), QStringLiteral("2"));
    ASSERT_EQ(save.save(), OrderSaveOutcome::Saved);
    EXPECT_EQ(state.documentNumberOnScreen, QStringLiteral("1043"));
    EXPECT_EQ(head(QStringLiteral("status"), QStringLiteral("1043")).toString(), QStringLiteral("6"));
    // The customer's counter grew by one with each.
    EXPECT_EQ(head(QStringLiteral("unr"), QStringLiteral("1042")).toInt(), 5);
    EXPECT_EQ(head(QStringLiteral("unr"), QStringLiteral("1043")).toInt(), 6);
}

// One row per new-document mode, with the status and `weborder` the save stores and the follow-up
// calls it makes, in order.
struct ModeCase {
    const char* name;
    OrderEditMode mode;
    bool web;
    const char* status;
    const char* weborder;
    QStringList followUp;
};

class OrderSaveModes : public OrderSaveTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(OrderSaveModes, DecideStatusWebFlagAndWhatFollows)
{
    const ModeCase& c = GetParam();
    fill(c.mode);
    // Set for every case. The order and quote modes then call "quote list" before their print; the
    // credit note makes only its print call.
    state.orderListKind = OrderListKind::Quotes;
    addLine(QStringLiteral("10-100"), QStringLiteral("2"));
    // The note and the changed-dates flag are set so the test can see that the save stores the
    // note in `folge`, then clears both.
    entry.packingSlipNote = QStringLiteral("Ring først");
    state.orderDatesChanged = true;
    ASSERT_EQ(save.save(), OrderSaveOutcome::Saved);

    const QString number = state.documentNumberOnScreen;
    EXPECT_EQ(head(QStringLiteral("status"), number).toString(), QString::fromLatin1(c.status));
    EXPECT_EQ(head(QStringLiteral("weborder"), number).toString(), QString::fromLatin1(c.weborder));
    EXPECT_EQ(head(QStringLiteral("folge"), number).toString(), QStringLiteral("Ring først"));
    EXPECT_EQ(followUp.calls, c.followUp);
    // The print is handed the saved document's ID.
    EXPECT_GT(save.savedOrderId(), 0);
    EXPECT_EQ(save.savedOrderId(), headId(number));
    EXPECT_EQ(followUp.printed, QList<qint64>{save.savedOrderId()});
    // A successful new document leaves the screen with no document in progress.
    EXPECT_EQ(state.orderEditMode, OrderEditMode::None);
    EXPECT_FALSE(state.orderDatesChanged);
    EXPECT_TRUE(entry.packingSlipNote.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    EachNewDocument, OrderSaveModes,
    ::testing::Values(
        ModeCase{"Order", OrderEditMode::NewOrder, false, "0", "0", {"quote list", "print order"}},
        ModeCase{"Copy", OrderEditMode::CopyOrder, false, "0", "0", {"quote list", "print order"}},
        ModeCase{"Quote", OrderEditMode::NewQuote, false, "2", "0", {"quote list", "print quote"}},
        ModeCase{"QuoteCopy", OrderEditMode::CopyQuote, false, "2", "0", {"quote list", "print quote"}},
        ModeCase{"CreditNote", OrderEditMode::NewCredit, false, "6", "0", {"print credit note"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OrderSaveTest, TheHeadCarriesTheScreenWithTheTotalAsANumberAndTheDateOfACopy)
{
    fill(OrderEditMode::CopyOrder);
    // A discount of "0" is stored as an empty `rt`. A driving charge of "0" still gives a driving
    // line, but with an empty Price1, as the end of this test checks.
    entry.head.customer.discount = QStringLiteral("0");
    entry.head.customer.drivingCharge = QStringLiteral("0");
    // With a separate address, `navn2` and `postnr` come from the delivery address. Its town,
    // trimmed, names the driving line: " Viby Sj. " becomes "Kørsel til og fra Viby Sj.".
    entry.head.separateAddress = true;
    entry.deliveryAddress.postCode = QStringLiteral("4130");
    entry.deliveryAddress.town = QStringLiteral(" Viby Sj. ");
    entry.deliveryAddress.name = QStringLiteral("Festsalen");
    addLine(QStringLiteral("10-100"), QStringLiteral("2"));
    ASSERT_EQ(save.save(), OrderSaveOutcome::Saved);

    QSqlQuery row = db().exec(QStringLiteral("SELECT total, dato, medarb, rt, navn2, postnr, DeliveryDate, "
                                             "ReturnDate, UsefromDate, pcnr, levering FROM mainordre"));
    ASSERT_TRUE(row.next());
    // The total of what was saved (2 × 10,00), not the text "Total" held.
    EXPECT_EQ(row.value(0).toDouble(), 20.0);
    // Even a copy is dated with the clock at save time, not with the date of the document it was
    // copied from.
    EXPECT_EQ(row.value(1).toDateTime(), now);
    EXPECT_EQ(row.value(2).toString(), QStringLiteral("AB"));
    EXPECT_EQ(row.value(3).toString(), QString());
    EXPECT_EQ(row.value(4).toString(), QStringLiteral("Festsalen"));
    EXPECT_EQ(row.value(5).toString(), QStringLiteral("4130"));
    EXPECT_EQ(row.value(6).toDateTime(), QDateTime(day(10), QTime(0, 0)));
    EXPECT_EQ(row.value(7).toDateTime(), QDateTime(day(13), QTime(0, 0)));
    EXPECT_EQ(row.value(8).toDate(), QDate(2024, 3, 12));
    EXPECT_EQ(row.value(9).toString(), state.workstationId);
    // "1" because the customer delivers, as fill sets.
    EXPECT_EQ(row.value(10).toString(), QStringLiteral("1"));
    // The emptied driving charge; the town of the delivery address.
    QSqlQuery driving = db().exec(QStringLiteral("SELECT Price1, vnavn FROM ordre WHERE varetype = '9'"));
    ASSERT_TRUE(driving.next());
    EXPECT_EQ(driving.value(0).toString(), QString());
    EXPECT_EQ(driving.value(1).toString(), QStringLiteral("Kørsel til og fra Viby Sj."));
}

TEST_F(OrderSaveTest, AnEditKeepsStatusEmployeeAndCounterAndNamesTheEditor)
{
    fill(OrderEditMode::NewQuote);
    addLine(QStringLiteral("10-100"), QStringLiteral("2"));
    ASSERT_EQ(save.save(), OrderSaveOutcome::Saved);
    const QString number = state.documentNumberOnScreen;
    // Status 5 is set directly in the database, so the edit below shows that the save keeps the
    // stored status rather than taking one from the edit mode.
    db().exec(QStringLiteral("UPDATE mainordre SET status = '5'"));

    reopen(number, OrderEditMode::EditQuote);
    // The editor differs from the first saver, and the clock moves one day, so the test can tell
    // which head fields an edit overwrites.
    initials = QStringLiteral("CD");
    now = now.addDays(1);
    entry.head.occasion = QStringLiteral("Sølvbryllup");
    followUp.calls.clear();
    ASSERT_EQ(save.save(), OrderSaveOutcome::Saved);

    EXPECT_EQ(head(QStringLiteral("status"), number).toString(), QStringLiteral("5"));
    // `medarb` keeps the first saver, "AB", and `handellast` receives the editor, "CD". The head's
    // and the customer's counters both stay at 5: an edit draws no new counter. `dato` moves to
    // the new clock value.
    EXPECT_EQ(head(QStringLiteral("medarb"), number).toString(), QStringLiteral("AB"));
    EXPECT_EQ(head(QStringLiteral("handellast"), number).toString(), QStringLiteral("CD"));
    EXPECT_EQ(head(QStringLiteral("unr"), number).toInt(), 5);
    EXPECT_EQ(head(QStringLiteral("anledning"), number).toString(), QStringLiteral("Sølvbryllup"));
    EXPECT_EQ(head(QStringLiteral("dato"), number).toDateTime(), now);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT unr FROM cust WHERE id = ?"), {customerId}).toInt(), 5);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM mainordre")), 1);
    EXPECT_EQ(state.documentNumberOnScreen, number);
    EXPECT_EQ(followUp.calls, (QStringList{"order list", "print quote"}));
}

// The print after a save is handed the ID of the head the save wrote: for
// an edit the edited head's, not the newest order's.
TEST_F(OrderSaveTest, TheSaveHandsTheSavedHeadsIdToThePrint)
{
    // Two new orders, so the second has the higher ID and is the newest head when the first is
    // edited.
    addLine(QStringLiteral("10-100"), QStringLiteral("2"));
    ASSERT_EQ(save.save(), OrderSaveOutcome::Saved);
    const QString number = state.documentNumberOnScreen;
    const qint64 first = headId(number);
    fill(OrderEditMode::NewOrder);
    addLine(QStringLiteral("10-100"), QStringLiteral("1"));
    ASSERT_EQ(save.save(), OrderSaveOutcome::Saved);
    const qint64 second = headId(state.documentNumberOnScreen);
    ASSERT_GT(second, first);
    ASSERT_EQ(followUp.printed, (QList<qint64>{first, second}));

    // The first order is reopened: its head is updated in place, and the print receives its ID,
    // not the newer second one.
    reopen(number);
    entry.head.occasion = QStringLiteral("Sølvbryllup");
    followUp.printed.clear();
    ASSERT_EQ(save.save(), OrderSaveOutcome::Saved);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT anledning FROM mainordre WHERE ID = ?"), {first}).toString(),
              QStringLiteral("Sølvbryllup"));
    EXPECT_EQ(save.savedOrderId(), first);
    EXPECT_EQ(followUp.printed, QList<qint64>{first});
}

TEST_F(OrderSaveTest, AReSavedInvoiceKeepsItsDateAndExportFlag)
{
    addLine(QStringLiteral("10-100"), QStringLiteral("2"));
    ASSERT_EQ(save.save(), OrderSaveOutcome::Saved);
    const QString number = state.documentNumberOnScreen;
    const QDateTime invoiced = now;
    // Invoiced, and taken by the bookkeeping export.
    db().exec(QStringLiteral("UPDATE mainordre SET status = '3', faknr = '17', export = '1' WHERE ordrenr = ?"),
              {number});

    reopen(number);
    // Twenty days later the re-save still keeps the invoiced time in `dato`, unlike the status-5
    // quote above, whose date moved. The occasion change is still saved.
    now = now.addDays(20);
    entry.head.occasion = QStringLiteral("Sølvbryllup");
    ASSERT_EQ(save.save(), OrderSaveOutcome::Saved);

    EXPECT_EQ(head(QStringLiteral("export"), number).toString(), QStringLiteral("1"));
    EXPECT_EQ(head(QStringLiteral("dato"), number).toDateTime(), invoiced);
    EXPECT_EQ(head(QStringLiteral("anledning"), number).toString(), QStringLiteral("Sølvbryllup"));

    // Not yet exported: the flag stays as it is too, and the date with it.
    db().exec(QStringLiteral("UPDATE mainordre SET export = '0' WHERE ordrenr = ?"), {number});
    reopen(number);
    now = now.addDays(1);
    ASSERT_EQ(save.save(), OrderSaveOutcome::Saved);
    EXPECT_EQ(head(QStringLiteral("export"), number).toString(), QStringLiteral("0"));
    EXPECT_EQ(head(QStringLiteral("dato"), number).toDateTime(), invoiced);
}

TEST_F(OrderSaveTest, TheCustomerRowIsTheOneTheOrderWasFilledFrom)
{
    // Two customers share the number; the order was filled from the second.
    const qint64 second = addCustomer(db(), {.custnr = QStringLiteral("20456789"), .name = QStringLiteral("Jensen"),
                                             .orderCounter = 9});
    // `rowId` is the row held in the head and `loadedId` the row the card was filled from. The
    // save is expected to use one of them only while the card's number matches.
    struct Case {
        const char* name;
        QString rowId;
        std::optional<qint64> loadedId;
        QString number;
        qint64 expected; // 0: a new row
        // The card is written to the row: the screen was filled from it.
        // A row found again by the number gives its counter alone.
        bool written = true;
    };
    // In order: rowId wins over a different loadedId; loadedId is used when rowId is empty; with
    // neither, the first row with the number gets its counter but not the card; with a different
    // card number, both ids are ignored and a new row is added.
    const Case cases[] = {
        {"row of the order", QString::number(second), customerId, QStringLiteral("20456789"), second},
        {"row of the card", QString(), second, QStringLiteral("20456789"), second},
        {"first with the number", QString(), std::nullopt, QStringLiteral("20456789"), customerId, false},
        {"row of another number", QString::number(second), second, QStringLiteral("30111222"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fill(OrderEditMode::NewOrder);
        entry.head.customer.rowId = c.rowId;
        entry.card.loadedId = c.loadedId;
        entry.card.number = c.number;
        entry.card.name = QStringLiteral("Navn %1").arg(c.name);
        addLine(QStringLiteral("10-100"), QStringLiteral("1"));
        const int customers = count(QStringLiteral("SELECT COUNT(*) FROM cust"));
        // For the new-row case this looks up id 0, finds nothing and gives an empty name. That
        // value isn't used, because that case writes the card.
        const QString nameBefore =
            db().scalar(QStringLiteral("SELECT navn FROM cust WHERE id = ?"), {c.expected}).toString();
        ASSERT_EQ(save.save(), OrderSaveOutcome::Saved);
        // The new row is taken to be the highest id, the one the save just inserted.
        const qint64 id = c.expected
            ? c.expected
            : db().scalar(QStringLiteral("SELECT MAX(id) FROM cust")).toLongLong();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM cust")), customers + (c.expected ? 0 : 1));
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT navn FROM cust WHERE id = ?"), {id}).toString(),
                  c.written ? entry.card.name : nameBefore);
        // The counter the save stored in the head is the chosen row's counter after the save, so
        // the two always match.
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT unr FROM cust WHERE id = ?"), {id}).toInt(),
                  head(QStringLiteral("unr"), state.documentNumberOnScreen).toInt());
    }
    // The second row started at 9; the first two cases each drew one from it, giving 11. The first
    // row started at 4, and only the third case drew from it, giving 5. The fourth case drew from
    // its new row.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT unr FROM cust WHERE id = ?"), {second}).toInt(), 11);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT unr FROM cust WHERE id = ?"), {customerId}).toInt(), 5);
}

// The customer keeps its discount as a number and its kind apart (`procent`
// 1 a percentage): a discount typed on the order is saved with its kind, so
// an amount never comes back as a percentage, nor a percentage as an amount.
TEST_F(OrderSaveTest, TheCustomersDiscountIsSavedWithItsKind)
{
    struct Case {
        const char* typed;
        int storedPercent; // the customer's kind before the save
        const char* rt;
        int percent;
    };
    // "-216" on a customer stored as a percentage is saved as the amount "-216" with `procent` 0.
    // "-10%" is saved as "-10" with `procent` 1. An empty discount stores "" with 0. The comma in
    // "-216,50" is kept.
    const Case cases[] = {
        {"-216", 1, "-216", 0},
        {"-216,50", 1, "-216,50", 0},
        {"-10%", 0, "-10", 1},
        {"5%", 1, "5", 1},
        {"", 1, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case starts from `rt` -10 with the case's stored kind, so a case only passes if the
        // save writes the kind of what was typed.
        db().exec(QStringLiteral("UPDATE cust SET rt = '-10', procent = ? WHERE id = ?"),
                  {c.storedPercent, customerId});
        fill(OrderEditMode::NewOrder);
        entry.head.customer.discount = QString::fromUtf8(c.typed);
        // The look-up below showed the screen without work lines.
        state.shownWorkLineIds.reset();
        // 300,00 of lines: every amount discount here takes off less.
        addLine(QStringLiteral("10-100"), QStringLiteral("30"));
        ASSERT_EQ(save.save(), OrderSaveOutcome::Saved);

        QSqlQuery row = db().exec(QStringLiteral("SELECT rt, procent FROM cust WHERE id = ?"), {customerId});
        ASSERT_TRUE(row.next());
        EXPECT_EQ(row.value(0).toString(), QString::fromUtf8(c.rt));
        EXPECT_EQ(row.value(1).toInt(), c.percent);
        // The customer's next order opens with the discount as it was typed.
        entry.head.customer.rowId.clear();
        entry.head.customer.contact.clear();
        entry.head.customer.number = QStringLiteral("20456789");
        editor.customerNumberLeft();
        EXPECT_EQ(entry.head.customer.discount, QString::fromUtf8(c.typed));
    }
}

// An amount discount larger than the lines it is taken from would make the
// order's total negative; the screen refuses it where it is typed, and the
// save refuses it however it came on the order: filled in from the
// customer, or the lines lowered after it was typed.
TEST_F(OrderSaveTest, AnAmountDiscountLargerThanTheLinesIsNeverSaved)
{
    // An amount discount of 500 against 20,00 of lines. Filled in from the customer, it never
    // passes through the screen's own check, so only the save can refuse it.
    db().exec(QStringLiteral("UPDATE cust SET rt = '-500', procent = 0 WHERE id = ?"), {customerId});
    fill(OrderEditMode::NewOrder);
    entry.head.customer.rowId.clear();
    editor.customerNumberLeft();
    ASSERT_EQ(entry.head.customer.discount, QStringLiteral("-500"));
    state.shownWorkLineIds.reset();
    // 2 × 10,00.
    addLine(QStringLiteral("10-100"), QStringLiteral("2"));
    const QString numberBefore = setupNumber();
    prompter.clear();
    // Refused with one message giving both amounts. No head is written, the work line stays, and
    // no number is drawn.
    EXPECT_EQ(save.save(), OrderSaveOutcome::Stopped);
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().front().text,
              QStringLiteral("\"R/T.\": en rabat på 500,00 er større end ordrens beløb, 20,00.\nOrdren er ikke gemt."));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM mainordre")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM gemvare")), 1);
    EXPECT_EQ(setupNumber(), numberBefore);

    // Typed within the lines, saved; the lines lowered below it on an edit,
    // refused, and the saved order stays as it was.
    entry.head.customer.discount = QStringLiteral("-15");
    prompter.clear();
    ASSERT_EQ(save.save(), OrderSaveOutcome::Saved);
    const QString number = state.documentNumberOnScreen;
    // fill leaves the screen's number alone, so the edit still targets the order just reopened.
    // The discount is set again for the edit.
    reopen(number);
    fill(OrderEditMode::EditOrder);
    entry.head.customer.discount = QStringLiteral("-15");
    // One unit leaves 10,00 of lines under the 15,00 discount, so the edit is refused. The stored
    // line keeps quantity 2, and the forecast still equals a rebuild, so nothing was half applied.
    db().exec(QStringLiteral("UPDATE gemvare SET antal = '1' WHERE pcnr = ? AND vnr = '10-100'"),
              {state.workstationId});
    state.shownWorkLineIds.reset();
    prompter.clear();
    EXPECT_EQ(save.save(), OrderSaveOutcome::Stopped);
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().front().text,
              QStringLiteral("\"R/T.\": en rabat på 15,00 er større end ordrens beløb, 10,00.\nOrdren er ikke gemt."));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT antal FROM ordre WHERE ordrenr = ? AND vnr = '10-100'"), {number})
                  .toString(),
              QStringLiteral("2"));
    EXPECT_EQ(forecastDifferences(forecastRows(db()), rebuiltRows(db())), QStringList());
}

// ---- One transaction ------------------------------------------------------

TEST_F(OrderSaveTest, AFailureAfterTheHeadLeavesNothingAndIsToldInDanish)
{
    struct Case {
        const char* name;
        QString constraint;
        QString vnr;
        QString antal;
        QString type;
    };
    // The first case is refused by a CHECK on `ordre` when the 10-300 line is written. The second
    // sells 25 of 50-1 from a stock of 20, which would leave -5, and is refused by a CHECK on
    // `vare`.
    const Case cases[] = {
        {"a line the table refuses", QStringLiteral("ALTER TABLE ordre ADD CONSTRAINT no_test CHECK (vnr <> '10-300')"),
         QStringLiteral("10-300"), QStringLiteral("1"), QStringLiteral("0")},
        {"the stock, written last", QStringLiteral("ALTER TABLE vare ADD CONSTRAINT no_test CHECK (antal >= 0)"),
         QStringLiteral("50-1"), QStringLiteral("25"), QStringLiteral("1")},
    };
    db().exec(QStringLiteral("UPDATE setup SET ordrenr = 1041"));
    // Snapshot of the forecast before any attempt; each failed save must leave it exactly as it
    // was.
    const auto forecastBefore = forecastRows(db());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.clear();
        db().exec(c.constraint);
        // All work lines are removed before each case, so each case holds exactly its own two
        // lines, which the count of 2 below checks.
        db().exec(QStringLiteral("DELETE FROM gemvare"));
        addLine(QStringLiteral("10-100"), QStringLiteral("2"));
        addLine(c.vnr, c.antal, c.type);

        // Everything written after the head is rolled back. There is one error prompt captioned
        // "Databasefejl", no number is drawn, no head or line is left, the counter stays 4, the
        // stock stays 20, the mode and the work lines are kept, and nothing is printed.
        EXPECT_EQ(save.save(), OrderSaveOutcome::Failed);

        ASSERT_EQ(prompter.count(Kind::Error), 1);
        EXPECT_EQ(prompter.shown().back().caption, QStringLiteral("Databasefejl"));
        EXPECT_EQ(setupNumber(), QStringLiteral("1041"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM mainordre")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ordre")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM gemvare WHERE pcnr = ?"), {state.workstationId}), 2);
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT unr FROM cust WHERE id = ?"), {customerId}).toInt(), 4);
        EXPECT_EQ(stock(QStringLiteral("50-1")), 20);
        EXPECT_TRUE(forecastDifferences(forecastRows(db()), forecastBefore).isEmpty());
        EXPECT_EQ(state.orderEditMode, OrderEditMode::NewOrder);
        EXPECT_EQ(save.savedOrderId(), 0);
        EXPECT_TRUE(followUp.printed.isEmpty());
        // The constraint is dropped from the table it was added to: the sale case, type "1", added
        // it to `vare`, the other to `ordre`.
        db().exec(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT no_test")
                      .arg(c.type == QLatin1String("1") ? QStringLiteral("vare") : QStringLiteral("ordre")));
    }
}

// ---- Forecast and stock ---------------------------------------------------

struct ReservationCase {
    const char* name;
    int delivery;
    int returned;
    // First and last day of the expected lowered range, both counted from the base.
    int firstLowered; // 0: nothing reserved
    int lastLowered;
};

class OrderSaveReservation : public OrderSaveTest, public ::testing::WithParamInterface<ReservationCase> {};

TEST_P(OrderSaveReservation, LowersThePeriodOfTheDatesWrittenIntoTheHead)
{
    const ReservationCase& c = GetParam();
    fill(OrderEditMode::NewOrder);
    setDates(c.delivery, c.returned);
    // The screen's range may belong to an older base: the save doesn't use it.
    state.forecastFromDay = 1;
    state.forecastToDay = 300;
    addLine(QStringLiteral("10-100"), QStringLiteral("5"));
    // Saved as a line (the count of 3 below includes it), but the expected 45 on the lowered days
    // comes from the 5 of 10-100 alone.
    addLine(QStringLiteral("10-100-a"), QStringLiteral("1"), QStringLiteral("30"));
    addLine(QStringLiteral("90-1"), QStringLiteral("4")); // no forecast row: skipped
    ASSERT_EQ(save.save(), OrderSaveOutcome::Saved);

    const std::vector<double> days = row(QStringLiteral("10-100"));
    // Inside the range, 10-100 is lowered by its quantity of 5, from 50 to 45. Outside it, the row
    // stays 50.
    for (int d = 1; d <= ForecastDays; ++d) {
        const bool lowered = c.firstLowered > 0 && d >= c.firstLowered && d <= c.lastLowered;
        ASSERT_EQ(days[d - 1], lowered ? 45 : 50) << "a" << d;
    }
    // The line for an item without a forecast row is still written but doesn't create a row.
    EXPECT_FALSE(forecastRows(db()).contains(QStringLiteral("90-1")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ordre WHERE varetype <> '10' AND varetype <> '9'")), 3);
    EXPECT_TRUE(forecastDifferences(forecastRows(db()), rebuiltRows(db())).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Periods, OrderSaveReservation,
    ::testing::Values(ReservationCase{"Days10To13", 10, 13, 10, 12}, ReservationCase{"SameDay", 20, 20, 20, 20},
                      ReservationCase{"LastDay365", 360, 366, 360, 365},
                      ReservationCase{"LastDay366", 361, 367, 0, 0},
                      ReservationCase{"BeforeTheBase", -2, 3, 0, 0},
                      ReservationCase{"OnTheBase", 0, 3, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OrderSaveTest, QuotesReserveAndCreditNotesNeitherReserveNorTakeStock)
{
    struct Case {
        OrderEditMode mode;
        double rented;
        double sold;
    };
    // Both cases expect the same numbers because state carries over between them: the quote lowers
    // day 10 from 50 to 48 and stock from 20 to 17, and the credit note leaves both where they
    // are.
    for (const Case& c : {Case{OrderEditMode::NewQuote, 48, 17}, Case{OrderEditMode::NewCredit, 48, 17}}) {
        fill(c.mode);
        addLine(QStringLiteral("10-100"), QStringLiteral("2"));
        addLine(QStringLiteral("50-1"), QStringLiteral("3"), QStringLiteral("1"));
        ASSERT_EQ(save.save(), OrderSaveOutcome::Saved);
        EXPECT_EQ(row(QStringLiteral("10-100"))[10 - 1], c.rented);
        EXPECT_EQ(stock(QStringLiteral("50-1")), c.sold);
    }
}

TEST_F(OrderSaveTest, ASaleTakesFromStockAndEveryDayAndTheEditOnlyTheDifference)
{
    // The rebuild counts a sale by the stock alone once the forecast rules
    // say so; until then only the row's own movement is checked.
    const bool rebuildAgrees = !lineTypeOccupiesForecast(LineType::Sale);
    auto expectRow = [&](double value) {
        const std::vector<double> days = row(QStringLiteral("50-1"));
        for (int d = 1; d <= ForecastDays; ++d)
            ASSERT_EQ(days[d - 1], value) << "a" << d;
        if (rebuildAgrees) {
            EXPECT_EQ(forecastDifferences(forecastRows(db()), rebuiltRows(db())), QStringList());
        }
    };

    // A sale of 3 takes 20 down to 17 in stock and on every forecast day.
    addLine(QStringLiteral("50-1"), QStringLiteral("3"), QStringLiteral("1"));
    addLine(QStringLiteral("10-100"), QStringLiteral("2"));
    ASSERT_EQ(save.save(), OrderSaveOutcome::Saved);
    const QString number = state.documentNumberOnScreen;
    EXPECT_EQ(stock(QStringLiteral("50-1")), 17);
    expectRow(17);

    reopen(number);
    db().exec(QStringLiteral("UPDATE gemvare SET antal = '5' WHERE vnr = '50-1'"));
    setDates(30, 32); // the rental moves, the sale stays
    ASSERT_EQ(save.save(), OrderSaveOutcome::Saved);
    // Raising the sale to 5 moves only the difference of 2, from 17 to 15. The rental moves from
    // day 10 to day 30: day 10 is back at 50 and day 30 is at 48.
    EXPECT_EQ(stock(QStringLiteral("50-1")), 15);
    expectRow(15);
    EXPECT_EQ(row(QStringLiteral("10-100"))[10 - 1], 50);
    EXPECT_EQ(row(QStringLiteral("10-100"))[30 - 1], 48);

    reopen(number); // saved again unchanged: nothing moves
    ASSERT_EQ(save.save(), OrderSaveOutcome::Saved);
    EXPECT_EQ(stock(QStringLiteral("50-1")), 15);
    expectRow(15);

    // Deleting the order gives everything back.
    {
        // releaseSavedOrder gives back the stock and reservations while the order's rows still
        // exist, and only then are the rows deleted, all in one committed transaction.
        Transaction transaction(db());
        ASSERT_TRUE(releaseSavedOrder(db(), number));
        db().exec(QStringLiteral("DELETE FROM ordre WHERE ordrenr = ?"), {number});
        db().exec(QStringLiteral("DELETE FROM mainordre WHERE ordrenr = ?"), {number});
        transaction.commit();
    }
    EXPECT_EQ(stock(QStringLiteral("50-1")), 20);
    expectRow(20);
    EXPECT_EQ(row(QStringLiteral("10-100"))[30 - 1], 50);
    // With the rows gone there is nothing left to release for that number, so a second call
    // reports false.
    EXPECT_FALSE(releaseSavedOrder(db(), number));
}

TEST_F(OrderSaveTest, APartUnitOnASaleLineMovesStockAndForecastByTheSameWholeUnits)
{
    // A sale line with a part unit, as lines written before the dialogs
    // refused one may hold.
    addLine(QStringLiteral("50-1"), QStringLiteral("2,5"), QStringLiteral("1"));
    ASSERT_EQ(save.save(), OrderSaveOutcome::Saved);
    const QString number = state.documentNumberOnScreen;
    EXPECT_EQ(stock(QStringLiteral("50-1")), 17);
    EXPECT_EQ(row(QStringLiteral("50-1")), std::vector<double>(ForecastDays, 17));
    EXPECT_EQ(forecastDifferences(forecastRows(db()), rebuiltRows(db())), QStringList());

    // Edited to a whole number: the difference moves both alike.
    reopen(number);
    // Editing to 4 moves only the difference from the 3 already taken: 17 becomes 16.
    db().exec(QStringLiteral("UPDATE gemvare SET antal = '4' WHERE vnr = '50-1'"));
    ASSERT_EQ(save.save(), OrderSaveOutcome::Saved);
    EXPECT_EQ(stock(QStringLiteral("50-1")), 16);
    EXPECT_EQ(row(QStringLiteral("50-1")), std::vector<double>(ForecastDays, 16));

    // A stored "3,5" counts as the 4 it took: deleting gives back 4, not 3.
    db().exec(QStringLiteral("UPDATE ordre SET antal = '3,5' WHERE vnr = '50-1'"));
    {
        Transaction transaction(db());
        ASSERT_TRUE(releaseSavedOrder(db(), number));
        db().exec(QStringLiteral("DELETE FROM ordre WHERE ordrenr = ?"), {number});
        db().exec(QStringLiteral("DELETE FROM mainordre WHERE ordrenr = ?"), {number});
        transaction.commit();
    }
    EXPECT_EQ(stock(QStringLiteral("50-1")), 20);
    EXPECT_EQ(row(QStringLiteral("50-1")), std::vector<double>(ForecastDays, 20));
    EXPECT_EQ(forecastDifferences(forecastRows(db()), rebuiltRows(db())), QStringList());
}

// Orders, their edits, quotes and deletes around item edits, renumbers and
// deletes: after each step every forecast row equals a rebuild.
TEST_F(OrderSaveTest, ItemEditsRenumbersAndDeletesKeepTheForecastEqualToARebuild)
{
    auto equalsRebuild = [&](const char* step) {
        EXPECT_EQ(forecastDifferences(forecastRows(db()), rebuiltRows(db())), QStringList()) << step;
    };
    auto itemId = [&](const char* number) {
        return db().scalar(QStringLiteral("SELECT ID FROM vare WHERE vnr = ?"), {QString::fromLatin1(number)})
            .toLongLong();
    };
    // A package with 10-200 as a member in group 10, so the renumber below touches a reserved
    // package member.
    addPackage(db(), {.nr = QStringLiteral("7"), .name = QStringLiteral("Kaffe"), .group = QStringLiteral("10")});
    addPackageMember(db(), QStringLiteral("7"), QStringLiteral("10-200"), QStringLiteral("2"));

    addLine(QStringLiteral("10-100"), QStringLiteral("4"));
    addLine(QStringLiteral("10-200"), QStringLiteral("2"));
    addLine(QStringLiteral("20-100"), QStringLiteral("3"));
    addLine(QStringLiteral("50-1"), QStringLiteral("2"), QStringLiteral("1"));
    ASSERT_EQ(save.save(), OrderSaveOutcome::Saved);
    const QString order = state.documentNumberOnScreen;
    equalsRebuild("new order");

    // The stock of a reserved item and of the sold item changed in the editor.
    for (const char* number : {"10-100", "50-1"}) {
        // The stock of 10-100 and 50-1 is raised by 7 through the item editor's load and save
        // while both are reserved or sold.
        ItemEditorValues values = *loadItemForEditor(db(), itemId(number));
        values.stock = QString::number(values.stock.toInt() + 7);
        ASSERT_FALSE(saveItem(db(), values).refusal);
    }
    equalsRebuild("stock edits");

    // A reserved package member renumbered: the saved line keeps the old number.
    ItemEditorValues renumbered = *loadItemForEditor(db(), itemId("10-200"));
    renumbered.itemNumber = QStringLiteral("10-201");
    ASSERT_TRUE(saveItem(db(), renumbered).renumbered);
    equalsRebuild("renumber");

    fill(OrderEditMode::NewQuote);
    addLine(QStringLiteral("10-201"), QStringLiteral("5"));
    addLine(QStringLiteral("20-100"), QStringLiteral("1"));
    ASSERT_EQ(save.save(), OrderSaveOutcome::Saved);
    const QString quote = state.documentNumberOnScreen;
    equalsRebuild("quote");

    // A reserved item deleted, then the order edited and deleted.
    deleteItem(db(), itemId("20-100"), nullptr);
    equalsRebuild("item delete");
    reopen(order);
    db().exec(QStringLiteral("UPDATE gemvare SET antal = '6' WHERE vnr = '10-100'"));
    db().exec(QStringLiteral("UPDATE gemvare SET antal = '1' WHERE vnr = '20-100'"));
    setDates(20, 25);
    ASSERT_EQ(save.save(), OrderSaveOutcome::Saved);
    equalsRebuild("order edit");
    for (const QString& number : {order, quote}) {
        const qint64 id = head(QStringLiteral("ID"), number).toLongLong();
        ASSERT_EQ(archiveAndDeleteDocument(db(), id), ArchiveOutcome::Deleted);
        equalsRebuild("delete");
    }
    // 50-1 started at 20, the sale took 2 and the editor added 7, giving 25. Deleting the order
    // gave back the 2, giving 27.
    EXPECT_EQ(stock(QStringLiteral("50-1")), 27);
    EXPECT_EQ(row(QStringLiteral("10-201")), std::vector<double>(ForecastDays, 50));
}

// One workstation has the sold item open in the item editor while another
// saves a sale of it: the editor's save of another field keeps the sale.
TEST_F(OrderSaveTest, AnItemOpenedBeforeASaleIsSavedWithoutUndoingIt)
{
    // A second connection stands for the other workstation, with the item loaded before the sale.
    auto editorStation = testDb_.connect();
    const qint64 id = db().scalar(QStringLiteral("SELECT ID FROM vare WHERE vnr = '50-1'")).toLongLong();
    // `opened` holds the stock of 20 seen before the sale.
    const ItemEditorValues opened = *loadItemForEditor(*editorStation, id);

    addLine(QStringLiteral("50-1"), QStringLiteral("10"), QStringLiteral("1"));
    ASSERT_EQ(save.save(), OrderSaveOutcome::Saved);
    EXPECT_EQ(stock(QStringLiteral("50-1")), 10);

    ItemEditorValues changed = opened;
    changed.prices[1] = QStringLiteral("4,00");
    // Given the values it started from, the editor writes only its own change: a price-only change
    // leaves the sold stock at 10.
    ASSERT_FALSE(saveItem(*editorStation, changed, &opened).refusal);
    EXPECT_EQ(stock(QStringLiteral("50-1")), 10);
    EXPECT_EQ(row(QStringLiteral("50-1")), std::vector<double>(ForecastDays, 10));
    EXPECT_EQ(forecastDifferences(forecastRows(db()), rebuiltRows(db())), QStringList());

    // A stock the editor changes is its change on top of the sale.
    changed.stock = QStringLiteral("25");
    ASSERT_FALSE(saveItem(*editorStation, changed, &opened).refusal);
    // The editor raised 20 to 25, a change of +5, and that lands on the 10 left after the sale,
    // giving 15.
    EXPECT_EQ(stock(QStringLiteral("50-1")), 15);
    EXPECT_EQ(row(QStringLiteral("50-1")), std::vector<double>(ForecastDays, 15));
    EXPECT_EQ(forecastDifferences(forecastRows(db()), rebuiltRows(db())), QStringList());
}

TEST_F(OrderSaveTest, AnEditGivesBackWhatTheStoredLinesHoldNotWhatTheScreenRemembers)
{
    // The save lowers days 10 to 12 of 10-100 to 46 and of 10-200 to 49.
    addLine(QStringLiteral("10-100"), QStringLiteral("4"));
    addLine(QStringLiteral("10-200"), QStringLiteral("1"));
    ASSERT_EQ(save.save(), OrderSaveOutcome::Saved);
    const QString number = state.documentNumberOnScreen;
    reopen(number);
    // Meanwhile another workstation saved the order with other lines.
    db().exec(QStringLiteral("UPDATE ordre SET antal = '6' WHERE vnr = '10-100'"));
    // The other workstation's save is simulated: the stored line becomes 6 and its reservation
    // takes 2 more, leaving 44.
    db().exec(QStringLiteral("UPDATE forcast SET a10 = a10 - 2, a11 = a11 - 2, a12 = a12 - 2 WHERE vnr = '10-100'"));
    db().exec(QStringLiteral("UPDATE gemvare SET antal = '3', chang = '-1' WHERE vnr = '10-100'"));
    db().exec(QStringLiteral("DELETE FROM gemvare WHERE vnr = '10-200'"));
    // The save gives back the stored 6 and reserves the 3 on screen: 44 + 6 - 3 = 47. 10-200 gets
    // back its 1, giving 50.
    ASSERT_EQ(save.save(), OrderSaveOutcome::Saved);
    EXPECT_EQ(row(QStringLiteral("10-100"))[10 - 1], 47);
    EXPECT_EQ(row(QStringLiteral("10-200"))[10 - 1], 50);
    EXPECT_EQ(forecastDifferences(forecastRows(db()), rebuiltRows(db())), QStringList());
}

// ---- Lines, driving line and headings -----------------------------------

TEST_F(OrderSaveTest, SavedTwiceTheOrderHasOneDrivingLine)
{
    addLine(QStringLiteral("10-100"), QStringLiteral("2"));
    ASSERT_EQ(save.save(), OrderSaveOutcome::Saved);
    const QString number = state.documentNumberOnScreen;
    reopen(number);
    // The reopened driving line comes back as one work line, and the second save must not add
    // another to it.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM gemvare WHERE varetype = '9'")), 1);
    ASSERT_EQ(save.save(), OrderSaveOutcome::Saved);

    QSqlQuery driving = db().exec(
        QStringLiteral("SELECT linienr, vnr, vnavn, antal, Price1, gruppe, moms, norabat FROM ordre "
                       "WHERE ordrenr = ? AND varetype = '9'"),
        {number});
    ASSERT_TRUE(driving.next());
    // The driving line's line number, item number, group, quantity, VAT and no-discount flag are
    // fixed values. Its name holds the card's town and its price the charge.
    EXPECT_EQ(driving.value(0).toInt(), 900);
    EXPECT_EQ(driving.value(1).toString(), QStringLiteral("99999999"));
    EXPECT_EQ(driving.value(2).toString(), QStringLiteral("Kørsel til og fra Roskilde"));
    EXPECT_EQ(driving.value(3).toString(), QStringLiteral("1"));
    EXPECT_EQ(driving.value(4).toString(), QStringLiteral("350"));
    EXPECT_EQ(driving.value(5).toString(), QStringLiteral("99999999"));
    EXPECT_EQ(driving.value(6).toString(), QStringLiteral("25"));
    EXPECT_EQ(driving.value(7).toString(), QStringLiteral("1"));
    EXPECT_FALSE(driving.next());
    // A successful save removes the work lines.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM gemvare")), 0);

    // Collected by the customer: no driving line.
    reopen(number);
    // A customer who collects gets no driving line, and the one saved before is gone.
    entry.head.customer.delivers = false;
    ASSERT_EQ(save.save(), OrderSaveOutcome::Saved);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ordre WHERE varetype = '9'")), 0);
}

TEST_F(OrderSaveTest, CreditNoteLinesCarryNoDatesAndOrderLinesDo)
{
    for (OrderEditMode mode : {OrderEditMode::NewOrder, OrderEditMode::NewCredit}) {
        fill(mode);
        addLine(QStringLiteral("10-100"), QStringLiteral("2"));
        ASSERT_EQ(save.save(), OrderSaveOutcome::Saved);
        const QVariant delivered = db().scalar(
            QStringLiteral("SELECT DeliveryD FROM ordre WHERE ordrenr = ? AND vnr = '10-100'"), {state.documentNumberOnScreen});
        // Order lines carry the delivery day. Credit-note lines carry a null date.
        EXPECT_EQ(delivered.toDate(), mode == OrderEditMode::NewCredit ? QDate() : day(10));
    }
}

struct HeadingCase {
    const char* name;
    QList<QPair<QString, QString>> lines; // item number, group
    // Per line, in line-number order: line number, item number.
    QList<QPair<int, QString>> expected;
};

class OrderSaveHeadings : public OrderSaveTest, public ::testing::WithParamInterface<HeadingCase> {};

TEST_P(OrderSaveHeadings, NumberTheGroupsAndStayTheSameWhenSavedAgain)
{
    const HeadingCase& c = GetParam();
    // Each line has quantity 1 and type "0", with the case's group passed as given, so "" stays
    // blank instead of being derived.
    for (const auto& [vnr, group] : c.lines)
        addLine(vnr, QStringLiteral("1"), QStringLiteral("0"), group);
    ASSERT_EQ(save.save(), OrderSaveOutcome::Saved);
    const QString number = state.documentNumberOnScreen;

    // The same numbering is checked after the first save and after a reopen and re-save; the last
    // save in the loop is only checked by the heading-name query below.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "saved" : "saved again");
        QList<QPair<int, QString>> lines;
        QSqlQuery query = db().exec(QStringLiteral("SELECT linienr, vnr, varetype, vnavn FROM ordre "
                                                   "WHERE ordrenr = ? AND varetype <> '9' ORDER BY linienr, vnr"),
                                    {number});
        while (query.next())
            lines.append({query.value(0).toInt(), query.value(1).toString()});
        EXPECT_EQ(lines, c.expected);
        reopen(number);
        ASSERT_EQ(save.save(), OrderSaveOutcome::Saved);
    }
    // Each heading is named after its group; a group without a row, nothing.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM ordre o LEFT JOIN gruppe g ON g.nr = o.vnr "
                                         "WHERE o.varetype = '10' AND o.vnavn <> COALESCE(g.navn, '')"))
                  .toInt(),
              0);
}

INSTANTIATE_TEST_SUITE_P(
    Groups, OrderSaveHeadings,
    ::testing::Values(
        HeadingCase{"TenAndTwenty",
                    {{"20-200", "20"}, {"10-300", "10"}, {"10-100", "10"}, {"20-100", "20"}, {"10-200", "10"}},
                    {{2, "10"}, {3, "10-100"}, {4, "10-200"}, {5, "10-300"}, {7, "20"}, {8, "20-100"}, {9, "20-200"}}},
        HeadingCase{"TextOrder",
                    {{"20-100", "20"}, {"100-1", "100"}},
                    {{2, "100"}, {3, "100-1"}, {5, "20"}, {6, "20-100"}}},
        HeadingCase{"BlankGroupNone",
                    {{"10-200", ""}, {"10-100", "10"}},
                    {{1, "10-200"}, {2, "10"}, {3, "10-100"}}},
        HeadingCase{"GroupWithoutName", {{"77-1", "77"}}, {{2, "77"}, {3, "77-1"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The lines a save numbers as it writes them are the lines the full
// numbering gives, new and edited, with items twice, groups in either case,
// blank groups and a sale line among them.
TEST_F(OrderSaveTest, LinesNumberedAsWrittenEqualTheFullNumbering)
{
    // Item 10-100 appears twice, "a" and "A" are groups differing only in case, and "" and " " are
    // blank groups.
    const QList<QPair<QString, QString>> lines{
        {"20-200", "20"}, {"10-300", "10"}, {"10-100", "10"}, {"30-1", ""},  {"20-100", "20"},
        {"10-100", "10"}, {"a-1", "a"},     {"A-2", "A"},     {"30-2", " "}, {"10-200", "10"}};
    int n = 0;
    for (const auto& [vnr, group] : lines)
        addLine(vnr, QStringLiteral("1"), ++n % 4 == 0 ? QStringLiteral("1") : QStringLiteral("0"), group);
    ASSERT_EQ(save.save(), OrderSaveOutcome::Saved);
    const QString number = state.documentNumberOnScreen;

    // Rows are ordered by line number, item number and ID, so two numberings with the same content
    // compare equal.
    const auto snapshot = [&] {
        QList<QStringList> rows;
        QSqlQuery query = db().exec(QStringLiteral("SELECT linienr, varetype, vnr, gruppe, vnavn FROM ordre "
                                                   "WHERE ordrenr = ? ORDER BY linienr, vnr, ID"),
                                    {number});
        while (query.next())
            rows.append({query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                         query.value(3).toString(), query.value(4).toString()});
        return rows;
    };
    // The full numbering runs inside a transaction that is never committed, so its result is only
    // read, and the saved rows are left for the next pass.
    const auto renumbered = [&] {
        Transaction transaction(db());
        insertGroupHeaderLines(db(), number);
        const QList<QStringList> rows = snapshot();
        return rows; // rolled back
    };
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "new" : "edited");
        const QList<QStringList> saved = snapshot();
        EXPECT_EQ(saved, renumbered());
        // Both passes expect three heading lines.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ordre WHERE ordrenr = ? AND varetype = '10'"),
                        {number}),
                  3);
        reopen(number);
        ASSERT_EQ(save.save(), OrderSaveOutcome::Saved);
    }
}

// ---- Driving charge against postage price --------------------------------

struct PostageCase {
    const char* name;
    QString charge;
    QString cardPostCode;
    QString deliveryPostCode;
    bool answer;
    bool asked;
    double storedPrice; // of 4000 afterwards
};

class OrderSavePostage : public OrderSaveTest, public ::testing::WithParamInterface<PostageCase> {};

TEST_P(OrderSavePostage, AsksWhenTheChargeDiffersFromThePostCodesPrice)
{
    const PostageCase& c = GetParam();
    // Post code 40 is a prefix of 4000 and 400. Its price must stay 100, so a lookup that matched
    // by prefix would show.
    addPostCode(db(), QStringLiteral("40"), QStringLiteral("Et andet sted"), 100);
    entry.head.customer.drivingCharge = c.charge;
    entry.card.postCode = c.cardPostCode;
    entry.deliveryAddress.postCode = c.deliveryPostCode;
    addLine(QStringLiteral("10-100"), QStringLiteral("1"));
    // The answer is queued before the save, which reads it when it asks.
    if (c.asked)
        prompter.answer({c.answer});
    ASSERT_EQ(save.save(), OrderSaveOutcome::Saved);

    EXPECT_EQ(prompter.count(Kind::Question), c.asked ? 1 : 0);
    if (c.asked) {
        EXPECT_EQ(prompter.shown().front().caption, QStringLiteral("Kørselpris er forskellig fra postpris"));
        EXPECT_EQ(prompter.shown().front().text,
                  QStringLiteral("Kørselpris er forskellig fra postpris!\nSkal den nye pris gemmes i postpris?"
                                 "\n\nPriser\nPostpris = 350\nKørselpris = ")
                      + c.charge);
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT pris FROM postnr WHERE postnr = '4000'")).toDouble(), c.storedPrice);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT pris FROM postnr WHERE postnr = '40'")).toDouble(), 100);
}

INSTANTIATE_TEST_SUITE_P(
    Charges, OrderSavePostage,
    ::testing::Values(PostageCase{"YesStores", "400", "4000", "", true, true, 400},
                      PostageCase{"NoLeaves", "400", "4000", "", false, true, 350},
                      PostageCase{"DeliveryAddressFirst", "412,5", "9999", " 4000 ", true, true, 412.5},
                      PostageCase{"SameAmountWrittenOtherwise", "350,00", "4000", "", false, false, 350},
                      PostageCase{"NoCharge", "", "4000", "", false, false, 350},
                      PostageCase{"BlankPostCode", "400", " ", "", false, false, 350},
                      PostageCase{"OnlyAPrefixOfACode", "400", "400", "", false, false, 350}),
    [](const auto& info) { return std::string(info.param.name); });


// ---- The total stored ------------------------------------------------------

// A credit note entered with "Ny  Kredit Nota" and saved shows its amount in
// the credit-note list: the save stores the total of what it saved, whatever
// the screen's "Total" last showed.
TEST_F(OrderSaveTest, ACreditNoteEnteredAndSavedShowsItsAmountInTheCreditNoteList)
{
    // A new credit note started from the screen, so `shown` is the total text the screen put up
    // for it.
    editor.startNewDocument(NewDocumentKind::CreditNote);
    const QString shown = entry.head.total;
    fill(OrderEditMode::NewCredit);
    // fill writes "1.234,50" into the total, so the screen's text is put back, and the save is
    // shown to ignore it.
    entry.head.total = shown;
    entry.head.customer.discount = QStringLiteral("-10%");
    // The lines as the add-item dialog writes them, 2 × 10,00 and 1 × 10,00,
    // and listed.
    addLine(QStringLiteral("10-100"), QStringLiteral("2"));
    addLine(QStringLiteral("20-100"), QStringLiteral("1"));
    // Lists the work lines on screen, as the screen does before a save.
    editor.workLines();
    ASSERT_EQ(save.save(), OrderSaveOutcome::Saved);

    OrderLists lists(db(), prompter, texts);
    const QList<OrderListRow> rows = lists.creditNoteList();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].id, save.savedOrderId());
    // 30,00 less 10 % and the driving charge of 350.
    EXPECT_EQ(rows[0].total, QStringLiteral("377,00"));
}

// ---- An issued document's amount ---------------------------------------------

struct IssuedChange {
    const char* name;
    OrderStatus issued;
    // What the user changed on the opened document.
    std::function<void(Database&, OrderEntry&, const QString& workstation)> change;
    // True when the change alters what sets the amount, so the whole save must be refused.
    bool refused;
    // The driving charge differs from the post code's price: the save asks
    // whether to keep it there, and is told no.
    bool askedAboutPostage = false;
};

// Lets GoogleTest print a case by its name, since the struct holds a std::function.
void PrintTo(const IssuedChange& change, std::ostream* os)
{
    *os << change.name;
}

class OrderSaveIssued : public OrderSaveTest, public ::testing::WithParamInterface<IssuedChange> {
protected:
    // A saved order (or credit note) of 2 × 10-100 and 1 × 20-100 at 10,00,
    // -10 % and a driving charge of 350, given its number.
    qint64 issue(OrderStatus status)
    {
        // An invoiced status starts from a new order and any other from a new credit note; each
        // document has 30,00 of lines less 10 %, plus 350 for driving, 377 in all.
        fill(status == OrderStatus::Invoiced ? OrderEditMode::NewOrder : OrderEditMode::NewCredit);
        entry.head.customer.discount = QStringLiteral("-10%");
        addLine(QStringLiteral("10-100"), QStringLiteral("2"));
        addLine(QStringLiteral("20-100"), QStringLiteral("1"));
        EXPECT_EQ(save.save(), OrderSaveOutcome::Saved);
        const qint64 id = save.savedOrderId();
        // The issued state is written directly: invoice number 2, plus credit number 70 for a
        // credit note.
        db().exec(QStringLiteral("UPDATE mainordre SET status = ?, faknr = '2', kreditnr = ? WHERE ID = ?"),
                  {storedText(status), status == OrderStatus::Invoiced ? QString() : QStringLiteral("70"), id});
        return id;
    }
    // Each stored line as "vnr|antal|Price1|rt" in line order, so a refused save can be shown to
    // leave every line exactly as it was.
    QStringList storedLines(qint64 id)
    {
        QStringList lines;
        QSqlQuery query = db().exec(QStringLiteral("SELECT o.vnr, o.antal, o.Price1, o.rt FROM ordre o "
                                                   "JOIN mainordre m ON m.ordrenr = o.ordrenr "
                                                   "WHERE m.ID = ? ORDER BY o.linienr, o.ID"),
                                    {id});
        while (query.next())
            lines << QStringList{query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                                 query.value(3).toString()}
                         .join(QLatin1Char('|'));
        return lines;
    }
};

TEST_P(OrderSaveIssued, WhatSetsTheAmountIsRefusedAndTheRestIsSaved)
{
    const IssuedChange& c = GetParam();
    const qint64 id = issue(c.issued);
    const double total = db().scalar(QStringLiteral("SELECT total FROM mainordre WHERE ID = ?"), {id}).toDouble();
    ASSERT_EQ(total, 377.0);
    const QStringList lines = storedLines(id);

    // Opening an issued document marks its amount as locked on screen.
    ASSERT_TRUE(editor.openSavedDocument(id));
    EXPECT_TRUE(entry.head.amountLocked);
    // The occasion is changed in every case. In a refused case it must still read "Bryllup"
    // afterwards, which shows that the whole save is refused, not only the change to the amount.
    entry.head.occasion = QStringLiteral("Sølvbryllup");
    c.change(db(), entry, state.workstationId);
    // The line list shows the lines as they now are.
    editor.workLines();
    prompter.clear();
    // The driving-charge case also differs from the post code's price, so the postage question
    // comes first and is answered no.
    if (c.askedAboutPostage)
        prompter.answer({false});
    const OrderSaveOutcome outcome = save.save();

    if (c.refused) {
        // Refused: one warning naming the invoice or credit note and suggesting a credit note. The
        // document stays on screen with its work lines, and the discount and lines are unchanged.
        EXPECT_EQ(outcome, OrderSaveOutcome::AmountLocked);
        ASSERT_EQ(prompter.count(Kind::Warning), 1);
        const QString told = prompter.shown().back().text;
        EXPECT_TRUE(told.startsWith(c.issued == OrderStatus::Invoiced ? QStringLiteral("Faktura 2 (ordre ")
                                                                       : QStringLiteral("Kreditnota 70 (ordre ")))
            << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("lav en"))) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("kreditnota. Intet er gemt."))) << told.toStdString();
        // Nothing was written; the document stays on screen.
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT anledning FROM mainordre WHERE ID = ?"), {id}).toString(),
                  QStringLiteral("Bryllup"));
        EXPECT_NE(state.orderEditMode, OrderEditMode::None);
        EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM gemvare WHERE pcnr = ?"), {state.workstationId}), 0);
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT rt FROM mainordre WHERE ID = ?"), {id}).toString(),
                  QStringLiteral("-10%"));
        EXPECT_EQ(storedLines(id), lines);
    } else {
        // Allowed: saved without a prompt, with the new occasion and the same number of lines.
        EXPECT_EQ(outcome, OrderSaveOutcome::Saved);
        EXPECT_EQ(prompter.shown().size(), 0);
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT anledning FROM mainordre WHERE ID = ?"), {id}).toString(),
                  QStringLiteral("Sølvbryllup"));
        EXPECT_EQ(storedLines(id).size(), lines.size());
    }
    // In every case, the stored total and status stay as they were when issued.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT total FROM mainordre WHERE ID = ?"), {id}).toDouble(), total);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT status FROM mainordre WHERE ID = ?"), {id}).toString(),
              storedText(c.issued));
}

void setWork(Database& db, const QString& workstation, const QString& assignment, const QString& vnr)
{
    // The assignment is spliced into the SQL and the workstation and item number are bound. The
    // cases pass only literal assignments.
    db.exec(QStringLiteral("UPDATE gemvare SET %1 WHERE pcnr = ? AND vnr = ?").arg(assignment), {workstation, vnr});
}

INSTANTIATE_TEST_SUITE_P(
    Changes, OrderSaveIssued,
    ::testing::Values(
        IssuedChange{"OrderDiscount", OrderStatus::Invoiced,
                     [](Database&, OrderEntry& e, const QString&) { e.head.customer.discount = QStringLiteral("-15%"); },
                     true},
        IssuedChange{"Quantity", OrderStatus::Invoiced,
                     [](Database& db, OrderEntry&, const QString& ws) { setWork(db, ws, "antal = '3'", "10-100"); },
                     true},
        IssuedChange{"Price", OrderStatus::Invoiced,
                     [](Database& db, OrderEntry&, const QString& ws) { setWork(db, ws, "price1 = '12,00'", "10-100"); },
                     true},
        IssuedChange{"LineDiscount", OrderStatus::Invoiced,
                     [](Database& db, OrderEntry&, const QString& ws) { setWork(db, ws, "rt = '-10%'", "20-100"); },
                     true},
        IssuedChange{"NoDiscountFlag", OrderStatus::Invoiced,
                     [](Database& db, OrderEntry&, const QString& ws) { setWork(db, ws, "norabat = '1'", "20-100"); },
                     true},
        IssuedChange{"LineAdded", OrderStatus::Invoiced,
                     [](Database& db, OrderEntry&, const QString& ws) {
                         addSaveWorkLine(db, ws, {.vnr = QStringLiteral("10-200"), .gruppe = QStringLiteral("10"),
                                                  .linienr = 9});
                     },
                     true},
        IssuedChange{"LineDeleted", OrderStatus::Invoiced,
                     [](Database& db, OrderEntry&, const QString& ws) {
                         db.exec(QStringLiteral("DELETE FROM gemvare WHERE pcnr = ? AND vnr = '20-100'"), {ws});
                     },
                     true},
        IssuedChange{"DrivingCharge", OrderStatus::Invoiced,
                     [](Database&, OrderEntry& e, const QString&) { e.head.customer.drivingCharge = QStringLiteral("400"); },
                     true, true},
        IssuedChange{"CollectedInstead", OrderStatus::Invoiced,
                     [](Database&, OrderEntry& e, const QString&) {
                         e.head.customer.delivers = false;
                         e.head.customer.drivingCharge.clear();
                     },
                     true},
        IssuedChange{"CreditNoteQuantity", OrderStatus::CreditNoteNumbered,
                     [](Database& db, OrderEntry&, const QString& ws) { setWork(db, ws, "antal = '1'", "10-100"); },
                     true},
        IssuedChange{"TextsDatesAndDelivery", OrderStatus::Invoiced,
                     [](Database&, OrderEntry& e, const QString&) {
                         e.head.orderText = QStringLiteral("Bag ved huset");
                         e.packingSlipNote = QStringLiteral("Ring først");
                         e.dates.delivery = e.dates.delivery.addDays(1);
                         e.dates.returnDate = e.dates.returnDate.addDays(1);
                         e.head.separateAddress = true;
                         e.deliveryAddress.name = QStringLiteral("Festsalen");
                         e.deliveryAddress.postCode = QStringLiteral("4000");
                         e.deliveryAddress.town = QStringLiteral("Roskilde");
                     },
                     false},
        IssuedChange{"SameNumbersOtherWords", OrderStatus::Invoiced,
                     [](Database& db, OrderEntry& e, const QString& ws) {
                         setWork(db, ws, "antal = '2,00', price1 = '10'", "10-100");
                         e.head.customer.discount = QStringLiteral("-10,0%");
                     },
                     false},
        IssuedChange{"CreditNoteTexts", OrderStatus::CreditNoteNumbered,
                     [](Database&, OrderEntry& e, const QString&) { e.head.orderText = QStringLiteral("Retur"); },
                     false}),
    [](const auto& info) { return std::string(info.param.name); });

// Another workstation invoices the order while it is open here, on a screen
// that still shows an order: the save finds the invoice under its lock and
// refuses the new discount.
TEST_F(OrderSaveTest, AStaleScreenCannotChangeAnInvoiceAnotherWorkstationIssued)
{
    entry.head.customer.discount = QStringLiteral("-10%");
    addLine(QStringLiteral("10-100"), QStringLiteral("2"));
    ASSERT_EQ(save.save(), OrderSaveOutcome::Saved);
    const qint64 id = save.savedOrderId();
    // Opened while still an order, so the screen doesn't mark the amount as locked.
    ASSERT_TRUE(editor.openSavedDocument(id));
    EXPECT_FALSE(entry.head.amountLocked);

    // A second connection invoices the order after the screen opened it.
    auto other = testDb_.connect();
    other->exec(QStringLiteral("UPDATE mainordre SET status = '3', faknr = '2' WHERE ID = ?"), {id});
    const QVariant invoicedTotal = other->scalar(QStringLiteral("SELECT total FROM mainordre WHERE ID = ?"), {id});

    entry.head.customer.discount = QStringLiteral("-15%");
    prompter.clear();
    // The save reads the stored status itself and refuses with one warning, leaving the invoiced
    // total and the -10% discount.
    EXPECT_EQ(save.save(), OrderSaveOutcome::AmountLocked);
    EXPECT_EQ(prompter.count(Kind::Warning), 1);
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT total FROM mainordre WHERE ID = ?"), {id}), invoicedTotal);
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT rt FROM mainordre WHERE ID = ?"), {id}).toString(),
              QStringLiteral("-10%"));

    // An order still an order takes the change.
    other->exec(QStringLiteral("UPDATE mainordre SET status = '0', faknr = NULL WHERE ID = ?"), {id});
    EXPECT_EQ(save.save(), OrderSaveOutcome::Saved);
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT rt FROM mainordre WHERE ID = ?"), {id}).toString(),
              QStringLiteral("-15%"));
}

} // namespace
