// Deleting a document from a list: the archive copy, what is given back to
// the forecast and the stock, and that nothing changes when the delete is
// cancelled, fails half-way or meets a document another workstation deleted.

#include "orders/OrderArchive.h"
#include "shell/Texts.h"
#include "support/AtOnce.h"
#include "support/Fixtures.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <iterator>
#include <vector>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// Day 0 of the forecast; the order below is delivered on day 10 and
// returned on day 13, so it holds a10, a11 and a12.
const QDateTime base(QDate(2024, 3, 1), QTime(0, 0));
const QDateTime delivery = base.addDays(10);
const QDateTime returned = base.addDays(13);

// Loads the Danish texts used by the delete prompts. It sets setup.forcast to base, so forecast
// column aN stands for base plus N days.
class OrderArchiveTest : public DatabaseTest {
protected:
    OrderArchiveTest()
    {
        texts.load(sourceDir() + QStringLiteral("/data/Dansk.lng"));
        db().exec(QStringLiteral("UPDATE setup SET forcast = ?"), {base});
    }

    // An order with a rental line of 4 tables, a package member line of 2
    // chairs under a package head, a sale of 3 napkin packs, a driving line
    // and an order text. The rows hold what the save took: 4 tables and 2
    // chairs on days 10 to 12, the 3 napkins off the stock on every day.
    qint64 addOrder(const QString& status, const QDateTime& from = delivery, const QDateTime& to = returned)
    {
        // Tables and chairs are rental items. The napkins (type 1) are the sale whose quantity
        // returns to vare.antal.
        addItem(db(), {.vnr = "10-1", .name = "Bord", .stock = 10});
        addItem(db(), {.vnr = "20-1", .name = "Stol", .stock = 50});
        addItem(db(), {.vnr = "30-1", .name = "Servietter", .stock = 5, .type = 1});
        // The forecast rows as the save left them: 10 − 4 = 6 tables and 50 − 2 = 48 chairs on
        // days 10 to 12, and the full value on every other day.
        addForecastRow(db(), "10-1", 10, {{10, 6}, {11, 6}, {12, 6}});
        addForecastRow(db(), "20-1", 50, {{10, 48}, {11, 48}, {12, 48}});
        // The napkin row holds 5 on every day, the same as the stock.
        addForecastRow(db(), "30-1", 5);
        const qint64 id = addOrderHead(db(), {.ordrenr = "1001", .custnr = "20456789", .name = "Hansen Fest",
                                              .status = status, .delivery = from, .returned = to});
        addOrderLine(db(), {.ordrenr = "1001", .linienr = 1, .vnr = "10-1", .antal = "4"});
        addOrderLine(db(), {.ordrenr = "1001", .linienr = 2, .vnr = "20-P*7", .antal = "1", .varetype = "8"});
        addOrderLine(db(), {.ordrenr = "1001", .linienr = 3, .vnr = "20-1", .antal = "2", .varetype = "19"});
        addOrderLine(db(), {.ordrenr = "1001", .linienr = 4, .vnr = "30-1", .antal = "3", .varetype = "1"});
        addOrderLine(db(), {.ordrenr = "1001", .linienr = 5, .vnr = "kørsel", .antal = "1", .varetype = "9"});
        // A sixth line at quantity 0. It counts towards the six lines archived and checked by
        // expectUntouched.
        addOrderLine(db(), {.ordrenr = "1001", .linienr = 6, .vnr = "10-1-a", .antal = "0", .varetype = "30"});
        return id;
    }

    // Reads columns a1 to a365 by name into positions 0 to 364. It returns an empty vector when
    // the item has no row, which then fails any comparison with everyDay.
    std::vector<double> forecastRow(const QString& vnr)
    {
        QSqlQuery query = db().exec(QStringLiteral("SELECT * FROM forcast WHERE vnr = ?"), {vnr});
        std::vector<double> days;
        if (!query.next())
            return days;
        for (int day = 1; day <= 365; ++day)
            days.push_back(query.value(query.record().indexOf(QStringLiteral("a%1").arg(day))).toDouble());
        return days;
    }

    // Builds a 365-day row of one value with overrides at 1-based days. For example, everyDay(10,
    // {{10, 6}}) sets row[9] to 6 and leaves the rest at 10.
    static std::vector<double> everyDay(double value, std::initializer_list<std::pair<int, double>> days = {})
    {
        std::vector<double> row(365, value);
        for (const auto& [day, v] : days)
            row[day - 1] = v;
        return row;
    }

    int stockOf(const QString& vnr)
    {
        return db().scalar(QStringLiteral("SELECT antal FROM vare WHERE vnr = ?"), {vnr}).toInt();
    }

    int count(const QString& table)
    {
        // The table name is formatted into the SQL text, so it is only ever given literal table
        // names from this file.
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
    }

    // Nothing of the order was touched.
    void expectUntouched()
    {
        EXPECT_EQ(count("mainordre"), 1);
        EXPECT_EQ(count("ordre"), 6);
        EXPECT_EQ(count("akivmain"), 0);
        EXPECT_EQ(count("akivordre"), 0);
        EXPECT_EQ(forecastRow("10-1"), everyDay(10, {{10, 6}, {11, 6}, {12, 6}}));
        EXPECT_EQ(forecastRow("20-1"), everyDay(50, {{10, 48}, {11, 48}, {12, 48}}));
        EXPECT_EQ(forecastRow("30-1"), everyDay(5));
        EXPECT_EQ(stockOf("30-1"), 5);
    }

    AppState state;
    LanguageTexts texts;
    // Replays the yes/no answers given with answer() and records each prompt shown.
    ScriptedPrompter prompter;
};

TEST_F(OrderArchiveTest, AnOrderIsArchivedWithItsLinesAndGivesBackItsPeriodAndItsSales)
{
    const qint64 id = addOrder(QStringLiteral("0"));

    // Calls the delete directly, without the confirmation that deleteListedDocument asks for.
    EXPECT_EQ(archiveAndDeleteDocument(db(), id), ArchiveOutcome::Deleted);

    EXPECT_EQ(count("mainordre"), 0);
    EXPECT_EQ(count("ordre"), 0);
    QSqlQuery head = db().exec(QStringLiteral("SELECT ordrenr, navn, custnr, status, DeliveryDate, slettet "
                                              "FROM akivmain"));
    ASSERT_TRUE(head.next());
    EXPECT_EQ(head.value(0).toString(), "1001");
    EXPECT_EQ(head.value(1).toString(), "Hansen Fest");
    EXPECT_EQ(head.value(2).toString(), "20456789");
    EXPECT_EQ(head.value(3).toString(), "0");
    // 2024-03-11 is base plus 10 days, the delivery day.
    EXPECT_TRUE(head.value(4).toString().startsWith("2024-03-11"));
    // Both the archived head and all six archived lines carry slettet '1'.
    EXPECT_EQ(head.value(5).toString(), "1");
    EXPECT_FALSE(head.next());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM akivordre WHERE ordrenr = '1001' AND slettet = '1'"))
                  .toInt(),
              6);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT antal FROM akivordre WHERE vnr = '10-1'")).toString(), "4");

    // a10 to a12 only: a9 and a13 were never taken.
    EXPECT_EQ(forecastRow("10-1"), everyDay(10));
    EXPECT_EQ(forecastRow("20-1"), everyDay(50));
    // The sale goes back to the stock, and the row moves with the stock.
    EXPECT_EQ(stockOf("30-1"), 8);
    // The napkin row follows the stock: 5 + 3 = 8 on every day, not only in the order's period.
    EXPECT_EQ(forecastRow("30-1"), everyDay(8));
}

// A status as stored on the head, and whether the delete should give back the forecast and the
// stock.
struct StatusCase {
    const char* status;
    bool givesBack;
};

class OrderArchiveByStatus : public OrderArchiveTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(OrderArchiveByStatus, CreditNotesGiveNothingBackEverythingElseDoes)
{
    const qint64 id = addOrder(QString::fromLatin1(GetParam().status));

    EXPECT_EQ(archiveAndDeleteDocument(db(), id), ArchiveOutcome::Deleted);

    EXPECT_EQ(count("akivmain"), 1);
    if (GetParam().givesBack) {
        EXPECT_EQ(forecastRow("10-1"), everyDay(10));
        EXPECT_EQ(stockOf("30-1"), 8);
    } else {
        EXPECT_EQ(forecastRow("10-1"), everyDay(10, {{10, 6}, {11, 6}, {12, 6}}));
        EXPECT_EQ(stockOf("30-1"), 5);
        EXPECT_EQ(forecastRow("30-1"), everyDay(5));
    }
}

// Statuses 0 to 5 give back and 6 and 8 do not. Each instance is named Status plus the status
// text.
INSTANTIATE_TEST_SUITE_P(Statuses, OrderArchiveByStatus,
                         ::testing::Values(StatusCase{"0", true}, StatusCase{"1", true}, StatusCase{"2", true},
                                           StatusCase{"3", true}, StatusCase{"4", true}, StatusCase{"5", true},
                                           StatusCase{"6", false}, StatusCase{"8", false}),
                         [](const auto& info) { return std::string("Status") + info.param.status; });

struct PeriodCase {
    const char* name;
    QDateTime from;
    QDateTime to;
};

class OrderArchiveOutsideWindow : public OrderArchiveTest, public ::testing::WithParamInterface<PeriodCase> {};

// The rental period falls outside days 1 to 365 or has no dates, so the forecast rows stay as
// saved. The napkin sale still returns 3 to the stock.
TEST_P(OrderArchiveOutsideWindow, APeriodOutsideTheForecastGivesNothingBackButTheSaleStill)
{
    const qint64 id = addOrder(QStringLiteral("0"), GetParam().from, GetParam().to);

    EXPECT_EQ(archiveAndDeleteDocument(db(), id), ArchiveOutcome::Deleted);

    EXPECT_EQ(forecastRow("10-1"), everyDay(10, {{10, 6}, {11, 6}, {12, 6}}));
    EXPECT_EQ(stockOf("30-1"), 8);
}

// Day 0 itself, a start before the base, a return past day 365, and null dates.
INSTANTIATE_TEST_SUITE_P(Periods, OrderArchiveOutsideWindow,
                         ::testing::Values(PeriodCase{"DeliveredOnTheBaseDate", base, base.addDays(3)},
                                           PeriodCase{"DeliveredBeforeTheBase", base.addDays(-2), base.addDays(2)},
                                           PeriodCase{"ReturnedAfterDay365", base.addDays(360), base.addDays(370)},
                                           PeriodCase{"WithoutDates", QDateTime(), QDateTime()}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OrderArchiveTest, WithoutAForecastOnlyTheStockComesBack)
{
    const qint64 id = addOrder(QStringLiteral("0"));
    // With no forecast base, no day can be worked out.
    db().exec(QStringLiteral("UPDATE setup SET forcast = NULL"));

    EXPECT_EQ(archiveAndDeleteDocument(db(), id), ArchiveOutcome::Deleted);

    EXPECT_EQ(forecastRow("10-1"), everyDay(10, {{10, 6}, {11, 6}, {12, 6}}));
    EXPECT_EQ(stockOf("30-1"), 8);
}

TEST_F(OrderArchiveTest, CancelChangesNothing)
{
    const qint64 id = addOrder(QStringLiteral("0"));
    // The confirmation is answered no.
    prompter.answer({false});

    EXPECT_EQ(deleteListedDocument(db(), state, prompter, texts, OrderListKind::Orders, id),
              ArchiveOutcome::Cancelled);

    // Exactly one confirmation was shown and nothing else followed.
    ASSERT_EQ(prompter.count(ScriptedPrompter::Kind::Confirmation), 1);
    expectUntouched();
}

TEST_F(OrderArchiveTest, AFailureOnALaterLineUndoesTheWholeDelete)
{
    const qint64 id = addOrder(QStringLiteral("0"));
    // The sale's stock is changed after the archive rows are written.
    db().exec(QStringLiteral("CREATE TRIGGER vare_refuses BEFORE UPDATE ON vare FOR EACH ROW\n"
                             "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'lageret er spaerret'"));
    // The confirmation is answered yes, so the delete runs until the trigger stops it.
    prompter.answer({true});

    // runAction returns false when the action throws. It shows the database's message once as an
    // error prompt.
    EXPECT_FALSE(runAction(prompter, [&] {
        deleteListedDocument(db(), state, prompter, texts, OrderListKind::Orders, id);
    }));

    ASSERT_EQ(prompter.count(ScriptedPrompter::Kind::Error), 1);
    EXPECT_TRUE(prompter.shown().last().text.contains("lageret er spaerret"));
    // The archive rows written before the failing stock update were rolled back with everything
    // else.
    expectUntouched();
}

TEST_F(OrderArchiveTest, TwoWorkstationsDeletingTheSameDocumentArchiveItOnce)
{
    const qint64 id = addOrder(QStringLiteral("0"));
    // Both press "Slet" at the same moment, each on its connection.
    ArchiveOutcome outcomes[2] = {};
    std::vector<Side> sides;
    for (int i = 0; i < 2; ++i)
        sides.push_back([&, i](const std::function<void()>& ready) {
            std::unique_ptr<Database> connection = testDb_.connect();
            ready();
            outcomes[i] = archiveAndDeleteDocument(*connection, id);
        });
    atOnce(sides);

    EXPECT_EQ(std::count(std::begin(outcomes), std::end(outcomes), ArchiveOutcome::Deleted), 1);
    EXPECT_EQ(std::count(std::begin(outcomes), std::end(outcomes), ArchiveOutcome::Gone), 1);

    EXPECT_EQ(count("akivmain"), 1);
    EXPECT_EQ(count("akivordre"), 6);
    // The forecast was given back once: 6 + 4 = 10. Twice would give 14.
    EXPECT_EQ(forecastRow("10-1"), everyDay(10));
    EXPECT_EQ(stockOf("30-1"), 8);
}

TEST_F(OrderArchiveTest, TheSecondDeleteWaitsForTheFirstAndThenFindsNothing)
{
    const qint64 id = addOrder(QStringLiteral("0"));
    std::unique_ptr<Database> other = testDb_.connect();
    // The first workstation holds the head (its delete has begun).
    Transaction first(*other);
    other->exec(QStringLiteral("SELECT ID FROM mainordre WHERE ID = ? FOR UPDATE"), {id});
    other->exec(QStringLiteral("DELETE FROM ordre WHERE ordrenr = '1001'"));
    other->exec(QStringLiteral("DELETE FROM mainordre WHERE ID = ?"), {id});

    // The second one's lock wait ends with the server's error while the
    // first has not committed ...
    db().exec(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"));
    EXPECT_THROW(archiveAndDeleteDocument(db(), id), DbError);
    first.commit();
    // ... and after the commit it finds no document.
    EXPECT_EQ(archiveAndDeleteDocument(db(), id), ArchiveOutcome::Gone);
    // The other connection deleted without archiving, so the archive stays empty.
    EXPECT_EQ(count("akivmain"), 0);
}

TEST_F(OrderArchiveTest, AnOccasionLongerThanTheArchiveKeepsIsCutNotRefused)
{
    const qint64 id = addOrder(QStringLiteral("0"));
    // 250 characters go in, and the archive copy must hold the first 150 instead of the insert
    // failing.
    db().exec(QStringLiteral("UPDATE mainordre SET anledning = ? WHERE ID = ?"), {QString(250, QLatin1Char('x')), id});

    EXPECT_EQ(archiveAndDeleteDocument(db(), id), ArchiveOutcome::Deleted);

    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Anledning FROM akivmain")).toString(), QString(150, QLatin1Char('x')));
}

struct QuestionCase {
    OrderListKind kind;
    const char* caption;
    const char* firstLine;
};

class DeleteQuestionTest : public OrderArchiveTest, public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(DeleteQuestionTest, TheListAsksInItsOwnWords)
{
    const qint64 id = addOrder(QStringLiteral("0"));
    // The answer is no, so only the question's wording is checked.
    prompter.answer({false});

    deleteListedDocument(db(), state, prompter, texts, GetParam().kind, id);

    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().first().caption, QString::fromUtf8(GetParam().caption));
    // The prompt text is the list's first line followed by a newline.
    EXPECT_EQ(prompter.shown().first().text, QString::fromUtf8(GetParam().firstLine) + QLatin1Char('\n'));
}

INSTANTIATE_TEST_SUITE_P(
    Lists, DeleteQuestionTest,
    ::testing::Values(QuestionCase{OrderListKind::Orders, "Slet ordre", "Skal ordren slettes"},
                      QuestionCase{OrderListKind::Quotes, "Slet tilbud", "Skal tilbuddet slettes"},
                      QuestionCase{OrderListKind::CreditNotes, "Slet kreditnota", "Skal kreditnotaen slettes"},
                      QuestionCase{OrderListKind::Invoices, "Slet faktura", "Skal fakturaen slettes"}),
    [](const auto& info) { return std::string(info.param.caption).substr(5); });

} // namespace
