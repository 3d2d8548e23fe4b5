// Two workstations (or two program windows) on one database, each with its
// own connection: what one of them saved or set is never lost or ignored
// unseen by the other.

#include "orders/OrderEditor.h"
#include "orders/OrderSave.h"
#include "orders/OrderScreen.h"
#include "orders/WorkLines.h"

#include "OrderSaveSupport.h"
#include "OrderTestSupport.h"
#include "support/Fixtures.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include <memory>

using namespace vardolin;
using namespace vardolin::test;

namespace {

const QDateTime base(QDate(2024, 3, 1), QTime(0, 0));

// One workstation: its connection, program state, order screen and save.
struct Workstation {
    Workstation(const TestDatabase& testDb, const LanguageTexts& texts, const QString& id, const QString& initials)
        : db(testDb.connect())
        , editor(*db, state, prompter, texts, entry)
        , save(*db, state, prompter, texts, entry,
               [initials]() -> std::optional<EmployeePick> { return EmployeePick{1, initials}; })
    {
        state.workstationId = id;
        editor.setDialogs(&dialogs);
    }

    // A new order for the customer with these lines, delivered on day 10
    // and returned on day 13; its number (empty when the save refused).
    QString saveNewOrder(const QList<SaveWorkLine>& lines)
    {
        editor.startNewDocument(NewDocumentKind::Order);
        return saveAsNew(lines);
    }

    // The same for the new document already on screen.
    QString saveAsNew(const QList<SaveWorkLine>& lines)
    {
        runTransaction(*db, [&] {
            for (const SaveWorkLine& line : lines)
                addSaveWorkLine(*db, state.workstationId, line);
        });
        // The screen shows them, and their total.
        if (!lines.isEmpty())
            editor.updateTotal();
        OrderHead& head = entry.head;
        head.customer.number = QStringLiteral("20456789");
        head.customer.delivers = false;
        head.useDate = QStringLiteral("12-03-2024");
        head.occasion = QStringLiteral("Bryllup");
        entry.card.number = QStringLiteral("20456789");
        entry.card.name = QStringLiteral("Hansen");
        entry.dates.delivery = base.date().addDays(10);
        entry.dates.returnDate = base.date().addDays(13);
        state.documentNumberOnScreen.clear();
        lastOutcome = save.save();
        return lastOutcome == OrderSaveOutcome::Saved ? state.documentNumberOnScreen : QString();
    }

    bool open(const QString& orderNumber)
    {
        const qint64 id =
            db->scalar(QStringLiteral("SELECT ID FROM mainordre WHERE ordrenr = ?"), {orderNumber}).toLongLong();
        return editor.openSavedDocument(id);
    }

    // What the line dialog writes for a new quantity of an item's line.
    void changeQuantity(const QString& itemNumber, const QString& quantity)
    {
        db->exec(QStringLiteral("UPDATE gemvare SET antal = ? WHERE pcnr = ? AND vnr = ?"),
                 {quantity, state.workstationId, itemNumber});
    }

    std::unique_ptr<Database> db;
    AppState state;
    ScriptedPrompter prompter;
    OrderEntry entry;
    FakeOrderDialogs dialogs;
    OrderEditor editor;
    OrderSave save;
    OrderSaveOutcome lastOutcome = OrderSaveOutcome::NothingToSave;
};

class TwoWorkstations : public DatabaseTest {
protected:
    TwoWorkstations()
    {
        texts.load(sourceDir() + QStringLiteral("/data/Dansk.lng"));
        addItemGroup(db(), QStringLiteral("10"), QStringLiteral("Porcelæn"));
        for (const char* number : {"10-100", "10-200"})
            addItem(db(), {.vnr = QString::fromLatin1(number), .name = QString::fromLatin1(number), .stock = 50});
        addCustomer(db(), {.custnr = QStringLiteral("20456789"), .name = QStringLiteral("Hansen")});
        rebuildForecastTable(db(), base);
    }

    QString quantities(const QString& orderNumber)
    {
        return db().scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(vnr, '=', antal) ORDER BY vnr) FROM ordre "
                                          "WHERE ordrenr = ? AND varetype = '0'"),
                           {orderNumber})
            .toString();
    }

    LanguageTexts texts;
    Workstation first{testDb_, texts, QStringLiteral("00000001192.168.1.21"), QStringLiteral("AA")};
    Workstation second{testDb_, texts, QStringLiteral("00000002192.168.1.22"), QStringLiteral("BB")};
};

const QList<SaveWorkLine> twoLines{
    {.vnr = QStringLiteral("10-100"), .antal = QStringLiteral("4"), .gruppe = QStringLiteral("10"), .linienr = 1},
    {.vnr = QStringLiteral("10-200"), .antal = QStringLiteral("2"), .gruppe = QStringLiteral("10"), .linienr = 2}};

TEST_F(TwoWorkstations, TheSecondSaveOfAnOrderBothOpenedIsRefusedAndNamesWhoChangedIt)
{
    const QString number = first.saveNewOrder(twoLines);
    ASSERT_TRUE(first.open(number));
    ASSERT_TRUE(second.open(number));

    second.changeQuantity(QStringLiteral("10-100"), QStringLiteral("9"));
    ASSERT_EQ(second.save.save(), OrderSaveOutcome::Saved);

    first.changeQuantity(QStringLiteral("10-200"), QStringLiteral("7"));
    first.prompter.clear();
    EXPECT_EQ(first.save.save(), OrderSaveOutcome::ChangedElsewhere);
    ASSERT_EQ(first.prompter.shown().size(), 1);
    const QString message = first.prompter.shown().front().text;
    EXPECT_TRUE(message.startsWith(QStringLiteral("Ordre %1 er ændret af BB den ").arg(number)))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("Intet er gemt"))) << message.toStdString();
    // The second workstation's save stands, whole, and the forecast with it.
    EXPECT_EQ(quantities(number), QStringLiteral("10-100=9,10-200=2"));
    EXPECT_EQ(forecastDifferences(forecastRows(db()), rebuiltRows(db())), QStringList());

    // Nothing is saved from the old screen until the order is opened again.
    first.prompter.clear();
    EXPECT_EQ(first.save.save(), OrderSaveOutcome::ChangedElsewhere);
    EXPECT_EQ(quantities(number), QStringLiteral("10-100=9,10-200=2"));

    ASSERT_TRUE(first.open(number));
    first.changeQuantity(QStringLiteral("10-200"), QStringLiteral("7"));
    EXPECT_EQ(first.save.save(), OrderSaveOutcome::Saved);
    EXPECT_EQ(quantities(number), QStringLiteral("10-100=9,10-200=7"));
    EXPECT_EQ(forecastDifferences(forecastRows(db()), rebuiltRows(db())), QStringList());
}

TEST_F(TwoWorkstations, ARenumberElsewhereTakesTheLinesOfOpenScreensAlong)
{
    const QString number = first.saveNewOrder(twoLines);
    ASSERT_FALSE(number.isEmpty());
    // The first has the order open; the second is entering a new one.
    ASSERT_TRUE(first.open(number));
    second.editor.startNewDocument(NewDocumentKind::Order);
    runTransaction(*second.db, [&] {
        addSaveWorkLine(*second.db, second.state.workstationId,
                        {.vnr = QStringLiteral("10-100"), .antal = QStringLiteral("3"), .gruppe = QStringLiteral("10")});
    });
    second.editor.updateTotal();

    // A third workstation renumbers the plates meanwhile.
    std::unique_ptr<Database> third = testDb_.connect();
    const qint64 plate = third->scalar(QStringLiteral("SELECT ID FROM vare WHERE vnr = '10-100'")).toLongLong();
    ASSERT_TRUE(renumberItem(*third, plate, QStringLiteral("10-150")));

    // Both screens save: their plates go under the plate's number of today.
    first.changeQuantity(QStringLiteral("10-200"), QStringLiteral("5"));
    first.prompter.clear();
    ASSERT_EQ(first.save.save(), OrderSaveOutcome::Saved);
    EXPECT_EQ(quantities(number), QStringLiteral("10-150=4,10-200=5"));
    const QString other = second.saveAsNew({});
    ASSERT_FALSE(other.isEmpty());
    EXPECT_EQ(quantities(other), QStringLiteral("10-150=3"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM ordre WHERE vnr = '10-100'")).toInt(), 0);

    // Counted by item: of 50 plates, 4 + 3 are booked on days 10 to 12.
    const std::vector<double> plates = forecastRows(db()).value(QStringLiteral("10-150"));
    ASSERT_EQ(plates.size(), size_t(ForecastDays));
    for (int day = 10; day <= 12; ++day)
        EXPECT_EQ(plates[day - 1], 43) << day;
    EXPECT_EQ(plates[12], 50);
    EXPECT_EQ(forecastDifferences(forecastRows(db()), rebuiltRows(db())), QStringList());
}

TEST_F(TwoWorkstations, AStaleScreenIsToldOfAnInvoiceIssuedElsewhere)
{
    const QString number = first.saveNewOrder(twoLines);
    ASSERT_FALSE(number.isEmpty());
    ASSERT_TRUE(first.open(number));
    // The second workstation invoices the order while the first has it open.
    second.db->exec(QStringLiteral("UPDATE mainordre SET status = '3', faknr = '4', fakdate = CURDATE() "
                                   "WHERE ordrenr = ?"),
                    {number});

    // A change that leaves the amount as it is.
    first.entry.head.occasion = QStringLiteral("Sølvbryllup");
    first.prompter.clear();
    EXPECT_EQ(first.save.save(), OrderSaveOutcome::ChangedElsewhere);
    ASSERT_EQ(first.prompter.shown().size(), 1);
    EXPECT_EQ(first.prompter.shown().front().text,
              QStringLiteral("Ordre %1 er faktureret fra en anden arbejdsplads (faktura 4), efter du åbnede den.\n"
                             "Intet er gemt. Luk ordren, og åbn den igen fra listen for at se ændringerne, "
                             "før du retter den.")
                  .arg(number));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT anledning FROM mainordre WHERE ordrenr = ?"), {number}).toString(),
              QStringLiteral("Bryllup"));
    EXPECT_EQ(forecastDifferences(forecastRows(db()), rebuiltRows(db())), QStringList());
}

TEST_F(TwoWorkstations, ClearingItsWorkLinesHoldsUpNoOtherWorkstationsNewLines)
{
    addSaveWorkLine(*first.db, first.state.workstationId, {.vnr = QStringLiteral("10-100")});
    // The first starts a new document: its old lines go, in the action's
    // transaction, which is still open while the second adds its lines.
    Transaction action(*first.db);
    deleteWorkLines(*first.db, first.state.workstationId);
    second.db->exec(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"));
    EXPECT_NO_THROW(addSaveWorkLine(*second.db, second.state.workstationId, {.vnr = QStringLiteral("10-200")}));
    action.commit();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT GROUP_CONCAT(vnr) FROM gemvare")).toString(),
              QStringLiteral("10-200"));
}

TEST_F(TwoWorkstations, ASaveMovesOnlyTheWorkLinesItsScreenShows)
{
    // Two program windows under one workstation id (as before each took an
    // id of its own at start): each has its own connection and screen.
    Workstation window{testDb_, texts, first.state.workstationId, QStringLiteral("CC")};
    first.editor.startNewDocument(NewDocumentKind::Order);
    runTransaction(*first.db, [&] {
        for (const SaveWorkLine& line : twoLines)
            addSaveWorkLine(*first.db, first.state.workstationId, line);
    });
    first.editor.updateTotal();

    // The other window's "Ny Ordre" empties the lines the first one shows.
    window.editor.startNewDocument(NewDocumentKind::Order);
    const QString setupNumber = db().scalar(QStringLiteral("SELECT ordrenr FROM setup")).toString();
    EXPECT_TRUE(first.saveAsNew({}).isEmpty());
    EXPECT_EQ(first.lastOutcome, OrderSaveOutcome::WorkLinesChanged);
    ASSERT_EQ(first.prompter.shown().size(), 1);
    EXPECT_TRUE(first.prompter.shown().front().text.startsWith(
        QStringLiteral("Ordrens linjer er ændret i et andet vindue på denne arbejdsplads")))
        << first.prompter.shown().front().text.toStdString();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM mainordre")).toInt(), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT ordrenr FROM setup")).toString(), setupNumber);

    // A line the other window added is not taken along unseen either.
    first.editor.updateTotal();
    runTransaction(*window.db, [&] { addSaveWorkLine(*window.db, window.state.workstationId, twoLines.front()); });
    first.prompter.clear();
    EXPECT_TRUE(first.saveAsNew({}).isEmpty());
    EXPECT_EQ(first.lastOutcome, OrderSaveOutcome::WorkLinesChanged);

    // Shown again, the lines are saved as they are on screen.
    first.editor.updateTotal();
    first.prompter.clear();
    const QString number = first.saveAsNew({});
    ASSERT_FALSE(number.isEmpty());
    EXPECT_EQ(quantities(number), QStringLiteral("10-100=4"));
    EXPECT_EQ(forecastDifferences(forecastRows(db()), rebuiltRows(db())), QStringList());
}

TEST_F(TwoWorkstations, DepartmentsSwitchedAtAnotherWorkstationReachTheNextDocumentAndItsSave)
{
    db().exec(QStringLiteral("INSERT INTO afdelinger (afdeling) VALUES ('Nord'), ('Syd')"));
    db().exec(QStringLiteral("UPDATE setup SET afdeling = 0"));
    // The first workstation's order screen is made while departments are off.
    OrderScreen screen(*first.db, first.prompter, texts, first.editor);
    auto* box = [&]() -> QComboBox* {
        for (QComboBox* combo : screen.findChildren<QComboBox*>())
            if (combo->accessibleName() == QLatin1String("Afdeling"))
                return combo;
        return nullptr;
    }();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isVisibleTo(&screen));

    // Switched on at the second workstation: the next new document shows the
    // box with the departments, and the save asks for one only then.
    second.db->exec(QStringLiteral("UPDATE setup SET afdeling = 1"));
    screen.startNewDocument(NewDocumentKind::Order);
    EXPECT_TRUE(box->isVisibleTo(&screen));
    EXPECT_EQ(box->count(), 2);
    EXPECT_TRUE(first.saveAsNew(twoLines).isEmpty());
    ASSERT_EQ(first.prompter.shown().size(), 1);
    EXPECT_EQ(first.prompter.shown().front().text, QStringLiteral("Der SKAL vælges en Afdeling!"));
    first.entry.head.department = QStringLiteral("Syd");
    first.prompter.clear();
    const QString number = first.saveAsNew({});
    ASSERT_FALSE(number.isEmpty()) << first.prompter.shown().size();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT afdeling FROM mainordre WHERE ordrenr = ?"), {number}).toString(),
              QStringLiteral("Syd"));

    // A department chosen while they were on is kept, though the second
    // workstation switched them off before the save.
    screen.startNewDocument(NewDocumentKind::Order);
    first.entry.head.department = QStringLiteral("Nord");
    second.db->exec(QStringLiteral("UPDATE setup SET afdeling = 0"));
    const QString kept = first.saveAsNew(twoLines);
    ASSERT_FALSE(kept.isEmpty());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT afdeling FROM mainordre WHERE ordrenr = ?"), {kept}).toString(),
              QStringLiteral("Nord"));

    // Opening a document reads the setting again: off now, no box, no question.
    ASSERT_TRUE(first.open(number));
    EXPECT_FALSE(box->isVisibleTo(&screen));
    first.entry.head.department.clear();
    first.prompter.clear();
    EXPECT_EQ(first.save.save(), OrderSaveOutcome::Saved);
}

} // namespace

namespace {

// An order opened on one workstation while another changes its customer:
// the order's save writes to the customer only what was changed on its
// screen, and never rolls back what the other workstation stored.
TEST_F(TwoWorkstations, AnOrdersSaveWritesToItsCustomerOnlyWhatWasChangedOnItsScreen)
{
    const QString number = first.saveNewOrder(twoLines);
    ASSERT_FALSE(number.isEmpty());
    const auto customer = [this] {
        return db().scalar(QStringLiteral("SELECT CONCAT_WS('|', navn, adresse, email, fakmail, rt, procent, Price1, "
                                          "info) FROM cust WHERE custnr = '20456789'"))
            .toString();
    };

    ASSERT_TRUE(first.open(number));
    second.db->exec(QStringLiteral("UPDATE cust SET adresse = 'Ny Vej 9', email = 'ny@hansen.dk', "
                                   "fakmail = 'bogholderi@hansen.dk', rt = '-5', procent = 0, Price1 = '3', "
                                   "info = 'Ring før levering' WHERE custnr = '20456789'"));
    first.entry.head.occasion = QStringLiteral("Sølvbryllup");
    ASSERT_EQ(first.save.save(), OrderSaveOutcome::Saved);
    EXPECT_EQ(customer(),
              QStringLiteral("Hansen|Ny Vej 9|ny@hansen.dk|bogholderi@hansen.dk|-5|0|3|Ring før levering"));

    // What the user changes on the order is the customer's too.
    ASSERT_TRUE(first.open(number));
    first.entry.card.address = QStringLiteral("Tredje Vej 1");
    first.entry.head.customer.discount = QStringLiteral("-10%");
    ASSERT_EQ(first.save.save(), OrderSaveOutcome::Saved);
    EXPECT_EQ(customer(), QStringLiteral("Hansen|Tredje Vej 1|ny@hansen.dk|bogholderi@hansen.dk|-10|1|3|"
                                         "Ring før levering"));
}

} // namespace

namespace {

// A program that ended with a document on screen unsaved (killed, crashed,
// switched off), started again on the same workstation id: its screen takes
// the lines up again and says so, and a save of them reserves and books as
// one save would have.
class RestartedProgram : public TwoWorkstations {
protected:
    // The same workstation id, a new program.
    Workstation restarted{testDb_, texts, first.state.workstationId, QStringLiteral("AA")};

    QString message() const
    {
        return restarted.prompter.shown().size() == 1 ? restarted.prompter.shown().front().text : QString();
    }
};

TEST_F(RestartedProgram, ANewOrderComesBackAsANewOrderWithItsLines)
{
    first.editor.startNewDocument(NewDocumentKind::Order);
    runTransaction(*first.db, [&] {
        for (const SaveWorkLine& line : twoLines)
            addSaveWorkLine(*first.db, first.state.workstationId, line);
    });

    restarted.editor.resumeUnsavedWork();
    EXPECT_EQ(restarted.state.orderEditMode, OrderEditMode::NewOrder);
    EXPECT_TRUE(message().contains(QStringLiteral("Dens 2 linjer vises igen som en ny ordre"))) << message().toStdString();
    EXPECT_EQ(restarted.editor.workLines().size(), 2);

    const QString number = restarted.saveAsNew({});
    ASSERT_FALSE(number.isEmpty());
    EXPECT_EQ(quantities(number), QStringLiteral("10-100=4,10-200=2"));
    EXPECT_EQ(forecastDifferences(forecastRows(db()), rebuiltRows(db())), QStringList());
}

TEST_F(RestartedProgram, AnOpenedOrderIsOpenedAgainWithTheEditsNotSaved)
{
    const QString number = first.saveNewOrder(twoLines);
    ASSERT_FALSE(number.isEmpty());
    ASSERT_TRUE(first.open(number));
    first.changeQuantity(QStringLiteral("10-200"), QStringLiteral("7"));

    restarted.editor.resumeUnsavedWork();
    EXPECT_EQ(restarted.state.orderEditMode, OrderEditMode::EditOrder);
    EXPECT_EQ(restarted.state.documentNumberOnScreen, number);
    EXPECT_TRUE(message().startsWith(
        QStringLiteral("Programmet sluttede sidst, før rettelserne i ordre %1 var gemt. Ordren er åbnet igen med "
                       "de 2 linjer, der ikke blev gemt")
            .arg(number)))
        << message().toStdString();

    restarted.prompter.clear();
    ASSERT_EQ(restarted.save.save(), OrderSaveOutcome::Saved);
    EXPECT_EQ(quantities(number), QStringLiteral("10-100=4,10-200=7"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM mainordre")).toInt(), 1);
    EXPECT_EQ(forecastDifferences(forecastRows(db()), rebuiltRows(db())), QStringList());
}

TEST_F(RestartedProgram, EditsOfAnOrderSavedElsewhereSinceAreShownButNotSavedOverIt)
{
    const QString number = first.saveNewOrder(twoLines);
    ASSERT_TRUE(first.open(number));
    first.changeQuantity(QStringLiteral("10-200"), QStringLiteral("7"));
    // Meanwhile another workstation changes the order.
    ASSERT_TRUE(second.open(number));
    second.changeQuantity(QStringLiteral("10-100"), QStringLiteral("9"));
    ASSERT_EQ(second.save.save(), OrderSaveOutcome::Saved);

    restarted.editor.resumeUnsavedWork();
    EXPECT_EQ(restarted.state.orderEditMode, OrderEditMode::EditOrder);
    EXPECT_TRUE(message().contains(QStringLiteral("Ordren er siden gemt fra en anden arbejdsplads")))
        << message().toStdString();

    restarted.prompter.clear();
    EXPECT_EQ(restarted.save.save(), OrderSaveOutcome::ChangedElsewhere);
    EXPECT_EQ(quantities(number), QStringLiteral("10-100=9,10-200=2"));
    EXPECT_EQ(forecastDifferences(forecastRows(db()), rebuiltRows(db())), QStringList());
}

TEST_F(RestartedProgram, ACopyComesBackAsANewOrderAndLeavesItsSourceAlone)
{
    const QString source = first.saveNewOrder(twoLines);
    const qint64 sourceId =
        db().scalar(QStringLiteral("SELECT ID FROM mainordre WHERE ordrenr = ?"), {source}).toLongLong();
    ASSERT_TRUE(first.editor.copyOrder(sourceId));
    first.changeQuantity(QStringLiteral("10-100"), QStringLiteral("6"));

    restarted.editor.resumeUnsavedWork();
    EXPECT_EQ(restarted.state.orderEditMode, OrderEditMode::NewOrder);
    const QString copy = restarted.saveAsNew({});
    ASSERT_FALSE(copy.isEmpty());
    EXPECT_NE(copy, source);
    EXPECT_EQ(quantities(source), QStringLiteral("10-100=4,10-200=2"));
    EXPECT_EQ(quantities(copy), QStringLiteral("10-100=6,10-200=2"));
    EXPECT_EQ(forecastDifferences(forecastRows(db()), rebuiltRows(db())), QStringList());
}

TEST_F(RestartedProgram, NothingLeftShowsNothing)
{
    ASSERT_FALSE(first.saveNewOrder(twoLines).isEmpty());

    restarted.editor.resumeUnsavedWork();
    EXPECT_EQ(restarted.state.orderEditMode, OrderEditMode::None);
    EXPECT_TRUE(restarted.prompter.shown().isEmpty());
}

} // namespace
