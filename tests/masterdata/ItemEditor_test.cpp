/*
 * Exercises saving and loading items through saveItem, loadItemForEditor and the item editor
 * screen, with the forecast kept in step. It checks the column each field is written to, the kind
 * box, the checks that refuse a save with one message, duplicate and concurrent item numbers,
 * stock changes that shift every forecast day, and renumbering that carries open order lines,
 * package members and forecast rows to the new number. The fixture stores a base ten days before
 * today, so reserve() puts orders on days 20 to 24. rebuiltRow and rebuiltRows recount the
 * forecast from scratch, so the row kept by each save can be compared with a full rebuild. The
 * concurrency tests open a second connection from testDb_ to change the item between opening and
 * saving.
 */
#include "ItemsTestSupport.h"

#include "ForecastFixture.h"
#include "masterdata/ForecastBuild.h"
#include "masterdata/ItemEditor.h"
#include "masterdata/Items.h"
#include "support/ForecastCompare.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTextEdit>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace vardolin;
using namespace vardolin::test;

namespace {

class ItemEditorTest : public ItemsTest {
protected:
    // Groups 10 and 20 exist and the forecast base is stored in setup, so saved items get forecast
    // rows.
    void SetUp() override
    {
        addItemGroup(db(), QStringLiteral("10"), QStringLiteral("Porcelæn"));
        addItemGroup(db(), QStringLiteral("20"), QStringLiteral("Glas"));
        db().exec(QStringLiteral("UPDATE setup SET forcast = ?"), {base});
    }

    // A complete new item as a user fills it in.
    static ItemEditorValues newItem(const QString& number, const QString& stock)
    {
        ItemEditorValues v;
        v.itemNumber = number;
        v.name = QStringLiteral("Tallerken flad");
        v.group = QStringLiteral("10");
        v.kind = QStringLiteral("L - Leje");
        v.stock = stock;
        v.vat = QStringLiteral("25");
        v.prices[0] = QStringLiteral("3,50");
        return v;
    }

    // The item's forecast days starting at day 1, or empty when the item has no row.
    std::vector<double> forecastRow(const QString& number) { return forecastDays(db(), number); }

    // An order of `quantity` of the item over days 20 .. 24 of the forecast.
    void reserve(const QString& order, const QString& number, const QString& quantity)
    {
        addOrderHead(db(), {.ordrenr = order, .custnr = QStringLiteral("1"),
                            .delivery = base.addDays(20), .returned = base.addDays(25)});
        addOrderLine(db(), {.ordrenr = order, .vnr = number, .antal = quantity});
        reserveForecast(db(), {20, 24}, {{number, quantity.toDouble()}});
    }

    // Recounts the whole table for the same base, so a kept row that has drifted from a recount
    // shows as a difference.
    std::vector<double> rebuiltRow(const QString& number)
    {
        rebuildForecastTable(db(), base);
        return forecastRow(number);
    }

    // Midnight ten days ago, so day 20 lies ten days ahead and the reservations fall inside days 1
    // to 365.
    QDateTime base{QDate::currentDate().addDays(-10), QTime(0, 0)};
};

TEST_F(ItemEditorTest, EveryFieldIsWrittenToItsColumn)
{
    // The item number and the weight carry surrounding spaces that the save must trim.
    ItemEditorValues v = newItem(QStringLiteral(" 10-100 "), QStringLiteral("7"));
    v.kind = QStringLiteral("S - Salg");
    v.costPrice = QStringLiteral("1,25");
    v.prices = {QStringLiteral("3,50"), QStringLiteral("3"), QStringLiteral("2,75"), QStringLiteral("2.5"),
                QStringLiteral("1.234,50")};
    v.replacementPrice = QStringLiteral("40");
    v.referenceItem = QStringLiteral("10-999");
    v.location = QStringLiteral("Reol 4");
    v.supplier = QStringLiteral("Glas & Porcelæn ApS");
    v.supplierItemNumber = QStringLiteral("GP-17");
    v.weight = QStringLiteral(" 0,4 ");
    v.unit = QStringLiteral("Stk.");
    v.extraFreight = QStringLiteral("15");
    v.placeNumber = QStringLiteral("12");
    v.extraCleaning = QStringLiteral("2");
    v.boughtDate = QDate(2026, 3, 1);
    v.countedDate = QDate(2026, 11, 30);
    v.obtainable = 1;
    v.ledgerAccount = QStringLiteral("1010");
    v.dealerLink = QStringLiteral("www.gp.dk");
    v.deliveryNoteText = QStringLiteral("Pakkes i kasse");
    v.showDeliveryNoteText = true;
    v.orderText = QStringLiteral("Skal vaskes");
    v.showOrderText = false;
    v.noDiscount = true;
    v.description = QStringLiteral("<p>Hvid</p>");
    v.pictureName = QStringLiteral("tallerken.jpg");
    v.webQuantity = QStringLiteral("5");
    v.showInShop = true;
    v.photoInShop = true;
    v.largePicture = true;
    v.webCategory = QStringLiteral("7");

    // saveItem returns the new id and an optional refusal; with no refusal the item has been
    // written.
    const ItemSaveResult saved = saveItem(db(), v);
    ASSERT_FALSE(saved.refusal);
    struct Column {
        const char* name;
        QString value;
    };
    // The expected stored text per column. The kind S - Salg is stored as varetype 1, prices are
    // kept as typed in either decimal style, flags are stored as 1 or 0, the large-picture flag as
    // ja, and a new item as not deleted.
    const Column columns[] = {
        {"vnr", "10-100"}, {"vnavn", "Tallerken flad"}, {"gruppe", "10"}, {"varetype", "1"}, {"antal", "7"},
        {"indpris", "1,25"}, {"price1", "3,50"}, {"price2", "3"}, {"price3", "2,75"}, {"price4", "2.5"},
        {"price5", "1.234,50"}, {"erstat", "40"}, {"refnr1", "10-999"}, {"varelok", "Reol 4"}, {"moms", "25"},
        {"levnr", "Glas & Porcelæn ApS"}, {"levvarenr", "GP-17"}, {"vaegt", "0,4"}, {"unit", "Stk."},
        {"fragt", "15"}, {"plasnr", "12"}, {"ren", "2"}, {"kdato", "2026-03-01"}, {"lager_optalt", "2026-11-30"},
        {"skaf", "1"}, {"finansnr", "1010"}, {"forhandlerlink", "www.gp.dk"}, {"folgetekst", "Pakkes i kasse"},
        {"ftekstshow", "1"}, {"ordretekst", "Skal vaskes"}, {"otekstshow", "0"}, {"norabat", "1"},
        {"tekst", "<p>Hvid</p>"}, {"picnavn", "tallerken.jpg"}, {"webantal", "5"}, {"webvis", "1"}, {"foto", "1"},
        {"stort_billede", "ja"}, {"webkat", "7"}, {"slettet", "0"},
    };
    QSqlQuery query = db().exec(QStringLiteral("SELECT * FROM vare WHERE ID = ?"), {saved.id});
    ASSERT_TRUE(query.next());
    for (const Column& c : columns) {
        SCOPED_TRACE(c.name);
        const QVariant value = query.value(QString::fromLatin1(c.name));
        // Date columns come back as QDate and are compared in ISO form; every other column is
        // compared as text.
        const QString text = value.typeId() == QMetaType::QDate ? value.toDate().toString(Qt::ISODate) : value.toString();
        EXPECT_EQ(text, c.value);
    }

    // Read back, every field comes back as it was shown.
    std::optional<ItemEditorValues> loaded = loadItemForEditor(db(), saved.id);
    ASSERT_TRUE(loaded);
    // Loading gives back the saved values once the trims made by the save are applied to the
    // expectation.
    v.id = saved.id;
    v.itemNumber = QStringLiteral("10-100");
    v.weight = QStringLiteral("0,4");
    EXPECT_EQ(*loaded, v);

    // And through the screen's controls; the description as stored while
    // it is not edited.
    screens().openItem(saved.id);
    EXPECT_EQ(editor()->values(), v);
    QTextEdit* description = editor()->findChild<QTextEdit*>();
    ASSERT_NE(description, nullptr);
    // Editing the description replaces the stored fragment with the text edit's own HTML.
    description->setPlainText(QStringLiteral("Blå kant"));
    // An HTML fragment, the body's content: no document, head or style sheet.
    const QString edited = editor()->values().description;
    EXPECT_TRUE(edited.contains(QStringLiteral("Blå kant")));
    EXPECT_TRUE(edited.startsWith(QStringLiteral("<p"))) << edited.toStdString();
    for (const char* whole : {"<!DOCTYPE", "<html", "<head", "<style", "<body"})
        EXPECT_FALSE(edited.contains(QString::fromLatin1(whole), Qt::CaseInsensitive)) << whole;

    // A description stored whole by an earlier version is kept as its body's content.
    db().exec(QStringLiteral("UPDATE vare SET tekst = ? WHERE ID = ?"),
              {QStringLiteral("<!DOCTYPE HTML><html><head><style>p {}</style></head><body style=\"x\">\n<p>Hvid</p>\n"
                              "</body></html>"),
               saved.id});
    screens().openItem(saved.id);
    // Only the body's content of the full document is kept.
    EXPECT_EQ(editor()->values().description, QStringLiteral("<p>Hvid</p>"));
}

// The kind box shows the item's stored type: rental, sale, service or fee;
// an item of another type shows none.
TEST_F(ItemEditorTest, TheKindIsTheStoredType)
{
    const qint64 id = addItem(db(), {.vnr = QStringLiteral("10-100"), .name = QStringLiteral("Tallerken")});
    // Stored types 0 to 3 map to the four kinds. Any other value, negative included, leaves the
    // kind box empty.
    const struct {
        QVariant stored;
        const char* kind;
    } cases[] = {
        {0, "L - Leje"},
        {1, "S - Salg"},
        {2, "Y - Ydelse"},
        {3, "G - Gebyr"},
        {7, ""},
        {9, ""},
        {11, ""},
        {-1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        db().exec(QStringLiteral("UPDATE vare SET varetype = ? WHERE ID = ?"), {c.stored, id});
        const std::optional<ItemEditorValues> loaded = loadItemForEditor(db(), id);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->kind, QString::fromUtf8(c.kind));
    }
}

TEST_F(ItemEditorTest, SaveChecks)
{
    struct Case {
        const char* what;
        std::function<void(ItemEditorValues&)> change;
        QString message;
    };
    // Each case breaks one field of a valid item, and the save must fail with exactly that message
    // and write no row. Price messages number the price from 1, so prices[2] reports as price 3.
    // Minus zero is refused even with decimals and spaces, and amounts must stay between
    // -9,999,999.99 and 9,999,999.99.
    const Case cases[] = {
        {"no group", [](ItemEditorValues& v) { v.group.clear(); }, "Du skal vælge gruppe"},
        {"typed kind", [](ItemEditorValues& v) { v.kind = QStringLiteral("L"); }, "ugyldig valg"},
        {"no VAT", [](ItemEditorValues& v) { v.vat = QStringLiteral(" "); }, "Der skal være et moms beløb"},
        {"no number", [](ItemEditorValues& v) { v.itemNumber = QStringLiteral("  "); }, "Der skal være et varenr"},
        {"no name", [](ItemEditorValues& v) { v.name.clear(); }, "Der skal være et varenavn"},
        {"decimal stock", [](ItemEditorValues& v) { v.stock = QStringLiteral("2,5"); }, "Antal skal være et helt tal"},
        {"bad price", [](ItemEditorValues& v) { v.prices[2] = QStringLiteral("12kr"); },
         "Pris 3 skal være et tal, f.eks. 12,50"},
        {"minus zero price", [](ItemEditorValues& v) { v.prices[0] = QStringLiteral("-0"); },
         "\"Pris 1\" kan ikke være minus nul: skriv 0."},
        {"minus zero with decimals", [](ItemEditorValues& v) { v.prices[4] = QStringLiteral(" -0,00 "); },
         "\"Pris 5\" kan ikke være minus nul: skriv 0."},
        {"price beyond the range", [](ItemEditorValues& v) { v.prices[1] = QStringLiteral("99999999999999999999"); },
         "\"Pris 2\" skal være et beløb fra -9.999.999,99 til 9.999.999,99."},
        {"negative cost beyond the range", [](ItemEditorValues& v) { v.costPrice = QStringLiteral("-10000000"); },
         "\"Indkøbspris\" skal være et beløb fra -9.999.999,99 til 9.999.999,99."},
        {"bad weight", [](ItemEditorValues& v) { v.weight = QStringLiteral("tung"); },
         "Vægt skal være et tal, f.eks. 12,50"},
        {"bad place", [](ItemEditorValues& v) { v.placeNumber = QStringLiteral("1a"); },
         "Placering skal være et tal på højst 3 cifre"},
    };
    // One new-item screen serves all the cases; setValues replaces every field before each save.
    window->runCommand(Command::NewItem);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompter.clear();
        ItemEditorValues v = newItem(QStringLiteral("10-1"), QStringLiteral("3"));
        c.change(v);
        editor()->setValues(v);
        // The screen's save returns false when refused.
        EXPECT_FALSE(screens().saveItem());
        ASSERT_EQ(prompter.shown().size(), 1);
        EXPECT_EQ(prompter.shown().first().text, c.message);
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM vare")).toInt(), 0);
    }
    // An empty stock is saved as 0, with a row of 0 in the forecast.
    prompter.clear();
    // An empty stock passes the checks.
    editor()->setValues(newItem(QStringLiteral("10-1"), QString()));
    EXPECT_TRUE(screens().saveItem());
    EXPECT_TRUE(prompter.shown().isEmpty());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT antal FROM vare")).toInt(), 0);
    EXPECT_EQ(forecastRow(QStringLiteral("10-1")), std::vector<double>(ForecastDays, 0));
}

TEST_F(ItemEditorTest, DuplicateNumbers)
{
    // Two items saved directly, without the screen.
    const qint64 first = saveItem(db(), newItem(QStringLiteral("10-1"), QStringLiteral("3"))).id;
    const qint64 second = saveItem(db(), newItem(QStringLiteral("10-2"), QStringLiteral("3"))).id;
    // A new item whose number, trimmed, exists already.
    ItemSaveResult result = saveItem(db(), newItem(QStringLiteral(" 10-1 "), QStringLiteral("3")));
    // The trimmed number 10-1 already exists, so the new item is refused with NumberTaken and
    // nothing is written.
    ASSERT_TRUE(result.refusal);
    EXPECT_EQ(result.refusal->problem, ItemProblem::NumberTaken);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM vare")).toInt(), 2);
    // An opened item may keep its own number, not take another's.
    ItemEditorValues opened = *loadItemForEditor(db(), first);
    opened.name = QStringLiteral("Ny navn");
    // Saving an opened item under its own number does not clash with itself.
    EXPECT_FALSE(saveItem(db(), opened).refusal);
    opened.itemNumber = QStringLiteral("10-2 ");
    // Once its trailing space is trimmed, 10-2 is the second item's number: the save is refused
    // and both numbers stay as they were.
    result = saveItem(db(), opened);
    ASSERT_TRUE(result.refusal);
    EXPECT_EQ(result.refusal->problem, ItemProblem::NumberTaken);
    EXPECT_EQ(itemNumberById(db(), first), "10-1");
    EXPECT_EQ(itemNumberById(db(), second), "10-2");

    // The editor says it with numbered text 260 and saves nothing.
    window->runCommand(Command::NewItem);
    // A new item on the screen taking 10-2 is refused and the duplicate-number message is shown.
    editor()->setValues(newItem(QStringLiteral("10-2"), QStringLiteral("1")));
    EXPECT_FALSE(screens().saveItem());
    EXPECT_EQ(prompter.shown().last().text, "Varenummeret findes allerede");
}

TEST_F(ItemEditorTest, TwoWorkstationsCannotCreateOneNumber)
{
    // One workstation has checked and written the number, not yet committed.
    auto first = testDb_.connect();
    // The first connection keeps its transaction open after saving 10-5, holding whatever the save
    // locked.
    auto held = std::make_unique<Transaction>(*first);
    ASSERT_FALSE(saveItem(*first, newItem(QStringLiteral("10-5"), QStringLiteral("1"))).refusal);

    // The other's save waits for it, then finds the number taken.
    std::atomic<bool> done{false};
    ItemSaveResult second;
    QString failure;
    // The second save runs on its own connection in another thread. A DbError would land in
    // failure, which must stay empty.
    std::thread other([&] {
        try {
            Database db(testDb_.config());
            db.open();
            second = saveItem(db, newItem(QStringLiteral("10-5"), QStringLiteral("2")));
        } catch (const DbError& error) {
            failure = error.userMessage();
        }
        done = true;
    });
    // The second save must not finish within half a second, which shows it waits for the first
    // transaction rather than finding no row and inserting one.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_FALSE(done);
    // Committing releases the second save, which must then find 10-5 taken: one item and one
    // forecast row remain under the number.
    held->commit();
    held.reset();
    other.join();
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    ASSERT_TRUE(second.refusal);
    EXPECT_EQ(second.refusal->problem, ItemProblem::NumberTaken);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM vare WHERE vnr = '10-5'")).toInt(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM forcast WHERE vnr = '10-5'")).toInt(), 1);
}

TEST_F(ItemEditorTest, StockChangeMovesEveryDayLikeARebuild)
{
    // Stock 10 with 4 reserved on days 20 to 24 gives a row of 10 with 6 on those days.
    const qint64 id = saveItem(db(), newItem(QStringLiteral("10-1"), QStringLiteral("10"))).id;
    reserve(QStringLiteral("5001"), QStringLiteral("10-1"), QStringLiteral("4"));

    screens().openItem(id);
    ItemEditorValues v = editor()->values();
    v.stock = QStringLiteral("15");
    editor()->setValues(v);
    ASSERT_TRUE(screens().saveItem());
    // Raising the stock from 10 to 15 shifts every day by 5, giving 15 everywhere and 11 on days
    // 20 to 24, the same as a full rebuild.
    std::vector<double> expected(ForecastDays, 15);
    for (int day = 20; day <= 24; ++day)
        expected[day - 1] = 11;
    EXPECT_EQ(forecastRow(QStringLiteral("10-1")), expected);
    EXPECT_EQ(rebuiltRow(QStringLiteral("10-1")), expected);

    // Another workstation changes the stock between the opening and the save:
    // asked first, the stock and the row move by the user's change (15 to 20)
    // on top of the stock stored now (12).
    screens().openItem(id);
    v = editor()->values();
    EXPECT_EQ(v.stock, "15");
    // After the opening, another connection sets the stock to 12 and shifts the row by -3, leaving
    // 12 and 8.
    auto other = testDb_.connect();
    {
        Transaction t(*other);
        other->exec(QStringLiteral("UPDATE vare SET antal = 12 WHERE ID = ?"), {id});
        shiftForecastStock(*other, QStringLiteral("10-1"), -3);
        t.commit();
    }
    v.stock = QStringLiteral("20");
    editor()->setValues(v);
    // The save asks first. Yes applies the user's +5 (15 to 20) to the stored 12, giving stock 17,
    // and index 21 (day 22) goes from 8 to 13.
    prompter.answer({true});
    ASSERT_TRUE(screens().saveItem());
    const std::vector<double> now = forecastRow(QStringLiteral("10-1"));
    EXPECT_EQ(now.front(), 17);
    EXPECT_EQ(now[21], 13);
    EXPECT_EQ(rebuiltRow(QStringLiteral("10-1")), now);

    // Unchanged stock writes no forecast column.
    db().exec(QStringLiteral("UPDATE forcast SET a1 = 99 WHERE vnr = '10-1'"));
    screens().openItem(id);
    ASSERT_TRUE(screens().saveItem());
    // Saving with the stock unchanged leaves the marked 99.
    EXPECT_EQ(forecastRow(QStringLiteral("10-1")).front(), 99);
}

TEST_F(ItemEditorTest, RenumberingTakesTheOpenDocumentsAndTheirReservationsAlong)
{
    const qint64 id = saveItem(db(), newItem(QStringLiteral("10-1"), QStringLiteral("10"))).id;
    reserve(QStringLiteral("5001"), QStringLiteral("10-1"), QStringLiteral("4"));
    reserve(QStringLiteral("5002"), QStringLiteral("10-1"), QStringLiteral("1"));
    // Order 5002 gets status 5 and is still moved, so the question counts it as open.
    db().exec(QStringLiteral("UPDATE mainordre SET status = '5' WHERE ordrenr = '5002'"));
    // Invoiced and credited documents keep the number they were printed with.
    for (const auto& [order, status] : {std::pair{"5003", "3"}, std::pair{"5004", "8"}}) {
        addOrderHead(db(), {.ordrenr = order, .custnr = QStringLiteral("1"), .status = status,
                            .delivery = base.addDays(20), .returned = base.addDays(25)});
        addOrderLine(db(), {.ordrenr = order, .vnr = QStringLiteral("10-1"), .antal = QStringLiteral("2")});
    }

    screens().openItem(id);
    ItemEditorValues v = editor()->values();
    v.itemNumber = QStringLiteral("10-7");
    v.stock = QStringLiteral("12");
    editor()->setValues(v);
    // The question names the open documents that move: No keeps everything.
    prompter.answer({false});
    // Answered No, the save returns false after one question and the number stays 10-1.
    EXPECT_FALSE(screens().saveItem());
    EXPECT_EQ(prompter.count(ScriptedPrompter::Kind::Question), 1);
    EXPECT_EQ(prompter.shown().last().text,
              "Varenummeret 10-1 står på 2 åbne ordrer og tilbud: 5001, 5002.\n"
              "Deres linjer flytter med til det nye nummer 10-7; fakturerede ordrer og kreditnotaer beholder "
              "det gamle.\nVil du ændre varenummeret?");
    EXPECT_EQ(itemNumberById(db(), id), "10-1");

    // Answered Yes, the item is renumbered.
    prompter.answer({true});
    EXPECT_TRUE(screens().saveItem());
    EXPECT_EQ(itemNumberById(db(), id), "10-7");
    const auto lineNumbers = [&] {
        QStringList lines;
        QSqlQuery q = db().exec(QStringLiteral("SELECT ordrenr, vnr FROM ordre ORDER BY ordrenr"));
        while (q.next())
            lines << q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString();
        return lines;
    };
    // The lines of the open 5001 and 5002 move to 10-7, while the invoiced 5003 and the credited
    // 5004 keep 10-1.
    EXPECT_EQ(lineNumbers(), (QStringList{"5001 10-7", "5002 10-7", "5003 10-1", "5004 10-1"}));
    // The new row counts the 5 the open documents hold on days 20 to 24 and
    // the 2 the invoice holds under the old number (the credit note holds
    // nothing), as a rebuild does; the old number's row goes with the number.
    std::vector<double> expected(ForecastDays, 12);
    // 12 - 4 - 1 - 2 = 5 on days 20 to 24.
    for (int day = 20; day <= 24; ++day)
        expected[day - 1] = 5;
    EXPECT_EQ(forecastRow(QStringLiteral("10-7")), expected);
    // The row under 10-1 is gone.
    EXPECT_TRUE(forecastRow(QStringLiteral("10-1")).empty());
    EXPECT_EQ(rebuiltRow(QStringLiteral("10-7")), expected);
    // The browser shows the group after the save of an opened item.
    EXPECT_EQ(window->visibleScreen(), Screen::ItemList);
}

TEST_F(ItemEditorTest, AnInvoiceUnderTheOldNumberStillHoldsTheItemsUnits)
{
    // Stock 800, and an invoice under 10-1 holding 40 on days 20 to 24.
    const qint64 id = saveItem(db(), newItem(QStringLiteral("10-1"), QStringLiteral("800"))).id;
    // An invoiced rental ahead: 40 plates on days 20 to 24, invoiced before
    // the renumber and printed with the number 10-1.
    addOrderHead(db(), {.ordrenr = "6001", .custnr = "1", .status = "3", .delivery = base.addDays(20),
                        .returned = base.addDays(25), .faknr = "955"});
    addOrderLine(db(), {.ordrenr = "6001", .vnr = "10-1", .antal = "40"});
    reserveForecast(db(), {20, 24}, {{QStringLiteral("10-1"), 40}});

    const std::optional<ItemEditorValues> opened = loadItemForEditor(db(), id);
    ASSERT_TRUE(opened);
    ItemEditorValues renumbered = *opened;
    renumbered.itemNumber = QStringLiteral("10-7");
    // The values as opened go along as the third argument.
    ASSERT_FALSE(saveItem(db(), renumbered, &*opened).refusal);

    // The invoice is left as it was printed.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT vnr FROM ordre WHERE ordrenr = '6001'")).toString(), "10-1");
    // Counted by hand, by item: 800 less the 40 booked on days 20 to 24.
    std::vector<double> byItem(ForecastDays, 800);
    for (int day = 20; day <= 24; ++day)
        byItem[day - 1] = 760;
    EXPECT_EQ(forecastRow(QStringLiteral("10-7")), byItem);
    // forecastDifferences compares the kept rows with a full rebuild; an empty list means they
    // match.
    EXPECT_EQ(forecastDifferences(forecastRows(db()), rebuiltRows(db())), QStringList());

    // What the invoice gives back or takes later (its dates moved, or it
    // is deleted) moves the item's row under its number of today.
    giveBackForecast(db(), {20, 24}, {{QStringLiteral("10-1"), 40}});
    EXPECT_EQ(forecastRow(QStringLiteral("10-7")), std::vector<double>(ForecastDays, 800));
    reserveForecast(db(), {20, 24}, {{QStringLiteral("10-1"), 40}});
    EXPECT_EQ(forecastRow(QStringLiteral("10-7")), byItem);
    EXPECT_EQ(forecastDifferences(forecastRows(db()), rebuiltRows(db())), QStringList());

    // The old number stays the item's: no other item takes it, ...
    const ItemSaveResult another = saveItem(db(), newItem(QStringLiteral("10-1"), QStringLiteral("5")));
    ASSERT_TRUE(another.refusal);
    EXPECT_EQ(another.refusal->problem, ItemProblem::NumberTaken);
    // itemNumberTaken with id 0 asks about any item. With the item's own id, its old number is not
    // a clash.
    EXPECT_TRUE(itemNumberTaken(db(), QStringLiteral("10-1"), 0));
    EXPECT_FALSE(itemNumberTaken(db(), QStringLiteral("10-1"), id));

    // ... and a second renumber keeps both old numbers counting.
    const std::optional<ItemEditorValues> again = loadItemForEditor(db(), id);
    ItemEditorValues third = *again;
    third.itemNumber = QStringLiteral("10-9");
    ASSERT_FALSE(saveItem(db(), third, &*again).refusal);
    // A second invoice under 10-7 holds 5 on day 22 only, delivered on day 22 and returned on day
    // 23.
    addOrderHead(db(), {.ordrenr = "6002", .custnr = "1", .status = "3", .delivery = base.addDays(22),
                        .returned = base.addDays(23), .faknr = "956"});
    addOrderLine(db(), {.ordrenr = "6002", .vnr = "10-7", .antal = "5"});
    rebuildForecastTable(db(), base);
    // Day 22 is index 21: 760 - 5 = 755. The rebuild counts lines under both 10-1 and 10-7 for
    // 10-9.
    byItem[21] = 755;
    EXPECT_EQ(forecastRow(QStringLiteral("10-9")), byItem);
    EXPECT_TRUE(forecastRow(QStringLiteral("10-7")).empty());

    // Given its first number back, the item counts every line again.
    const std::optional<ItemEditorValues> last = loadItemForEditor(db(), id);
    ItemEditorValues back = *last;
    back.itemNumber = QStringLiteral("10-1");
    ASSERT_FALSE(saveItem(db(), back, &*last).refusal);
    // Back under 10-1, the row still counts the lines under 10-7 and matches a rebuild.
    EXPECT_EQ(forecastRow(QStringLiteral("10-1")), byItem);
    EXPECT_EQ(forecastDifferences(forecastRows(db()), rebuiltRows(db())), QStringList());
}

TEST_F(ItemEditorTest, ThePickListLeavesTheOpenedRow)
{
    const qint64 plate = saveItem(db(), newItem(QStringLiteral("10-1"), QStringLiteral("10"))).id;
    ItemEditorValues glass = newItem(QStringLiteral("20-1"), QStringLiteral("5"));
    glass.group = QStringLiteral("20");
    const qint64 glassId = saveItem(db(), glass).id;

    screens().openItem(plate);
    // The package editor fills its pick list from another group meanwhile.
    EXPECT_EQ(itemPickRowsByPriceList(db(), QStringLiteral("20"), 2).size(), 1);
    ItemEditorValues v = editor()->values();
    v.name = QStringLiteral("Tallerken dyb");
    editor()->setValues(v);
    ASSERT_TRUE(screens().saveItem());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT vnavn FROM vare WHERE ID = ?"), {plate}).toString(), "Tallerken dyb");
    // The glass item keeps newItem's default name; only the opened plate is renamed.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT vnavn FROM vare WHERE ID = ?"), {glassId}).toString(),
              "Tallerken flad");
}

TEST_F(ItemEditorTest, NewItemStaysOpenAndListsTheGroup)
{
    window->runCommand(Command::NewItem);
    EXPECT_EQ(editor()->caption(), "<P align=\"center\">Opret ny vare</P>");
    // An item added to group 10 from outside the editor.
    addItem(db(), {.vnr = QStringLiteral("10-5"), .name = QStringLiteral("Kop"), .plasnr = 4});
    editor()->setValues(newItem(QStringLiteral("10-6"), QStringLiteral("2")));
    // Leaving the group box refills the group's item list, which then shows 10-5.
    screens().groupLeft();
    EXPECT_EQ(editor()->groupItemList()->topLevelItemCount(), 1);
    ASSERT_TRUE(screens().saveItem());
    // After a new item's save, the editor stays with the number cleared and the group kept, and
    // the group list now shows two items.
    EXPECT_EQ(window->visibleScreen(), Screen::ItemEditor);
    EXPECT_EQ(editor()->values().itemNumber, "");
    EXPECT_EQ(editor()->values().group, "10"); // kept for the next item
    EXPECT_EQ(editor()->groupItemList()->topLevelItemCount(), 2);
    // The group box matches exactly: "1" is not "10".
    ItemEditorValues v = newItem(QStringLiteral("1-1"), QStringLiteral("1"));
    v.group = QStringLiteral("1");
    editor()->setValues(v);
    // No group 1 exists, and the box does not match 1 to 10 by prefix, so the group comes back
    // empty.
    EXPECT_EQ(editor()->values().group, "");
}

TEST_F(ItemEditorTest, CoverageCountsThisYearsLines)
{
    const int year = QDate::currentDate().year();
    struct Line {
        QDateTime dato;
        const char* antal;
    };
    // Lines at midnight on 1 January and at 23:30 on 31 December count. Lines at 23:59 on the last
    // day of the year before and at midnight on the next 1 January do not.
    const Line lines[] = {
        {QDateTime(QDate(year, 1, 1), QTime(0, 0)), "3"},
        {QDateTime(QDate(year, 12, 31), QTime(23, 30)), "2,5"},
        {QDateTime(QDate(year - 1, 12, 31), QTime(23, 59)), "100"},
        {QDateTime(QDate(year + 1, 1, 1), QTime(0, 0)), "100"},
    };
    // With no lines the result is a text rather than 0.
    EXPECT_EQ(itemCoverage(db(), QStringLiteral("10-1"), year), "Ingen");
    for (const Line& l : lines)
        insertRow(db(), QStringLiteral("ordre"), {{"vnr", "10-1"}, {"antal", QString::fromLatin1(l.antal)}, {"dato", l.dato}});
    // 3 + 2,5 = 5,5, summed from comma-decimal text and shown with a comma.
    EXPECT_EQ(itemCoverage(db(), QStringLiteral("10-1"), year), "5,5");
    EXPECT_EQ(itemCoverage(db(), QStringLiteral("10-2"), year), "Ingen");
}

TEST(ItemLinks, DealerLink)
{
    struct Case {
        const char* link;
        const char* url; // "" for refused
    };
    const Case cases[] = {
        {"www.gp.dk", "http://www.gp.dk"},
        {" https://gp.dk/vare?id=4 ", "https://gp.dk/vare?id=4"},
        {"HTTP://gp.dk", "http://gp.dk"},
        {"ftp://gp.dk", ""},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        const std::optional<QUrl> url = dealerLinkUrl(QString::fromLatin1(c.link));
        EXPECT_EQ(url ? url->toString() : QString(), QString::fromLatin1(c.url));
    }
    // The picture URL joins base, folder and name and percent-encodes the space; with no base
    // there is no URL.
    EXPECT_EQ(itemPictureUrl(QStringLiteral("http://shop.dk"), QStringLiteral("images/thumb/"), QStringLiteral("a b.jpg")),
              "http://shop.dk/images/thumb/a%20b.jpg");
    EXPECT_EQ(itemPictureUrl(QString(), QStringLiteral("images/thumb/"), QStringLiteral("a.jpg")), "");
}

TEST_F(ItemEditorTest, DealerLinkOpensOnlyWebAddresses)
{
    const qint64 id = saveItem(db(), newItem(QStringLiteral("10-1"), QStringLiteral("1"))).id;
    screens().openItem(id);
    ItemEditorValues v = editor()->values();
    v.dealerLink = QStringLiteral("gp.dk/tallerken");
    editor()->setValues(v);
    // A link without a scheme opens as http.
    screens().openDealerLink();
    ASSERT_EQ(opener.opened().size(), 1);
    EXPECT_EQ(opener.opened().first().toString(), "http://gp.dk/tallerken");
    v.dealerLink = QStringLiteral("file:///etc/passwd");
    editor()->setValues(v);
    // A file link opens nothing and shows one information prompt.
    screens().openDealerLink();
    EXPECT_EQ(opener.opened().size(), 1);
    EXPECT_EQ(prompter.count(ScriptedPrompter::Kind::Information), 1);
}

TEST_F(ItemEditorTest, WebControlsAndUpdateButton)
{
    const qint64 id = saveItem(db(), newItem(QStringLiteral("10-1"), QStringLiteral("1"))).id;
    module->setWebCategories({{QStringLiteral("3"), QStringLiteral("Borddækning")},
                              {QStringLiteral("7"), QStringLiteral("Glas")}});
    // A stored 07 selects category 7, so a leading zero does not stop the match.
    db().exec(QStringLiteral("UPDATE vare SET webkat = '07' WHERE ID = ?"), {id});
    state.webShopInUse = true;
    screens().openItem(id);
    EXPECT_EQ(editor()->values().webCategory, "7");
    // The update button stays disabled until a handler is set.
    EXPECT_FALSE(editor()->webShopUpdateButton()->isEnabled());
    ItemEditorValues handed;
    module->setWebShopUpdateHandler([&](const ItemEditorValues& v) { handed = v; });
    EXPECT_TRUE(editor()->webShopUpdateButton()->isEnabled());
    // Clicking hands the handler the editor's current values, id included.
    editor()->webShopUpdateButton()->click();
    EXPECT_EQ(handed.itemNumber, "10-1");
    EXPECT_EQ(handed.id, id);
    state.webShopInUse = false;
    screens().openItem(id);
    // With the shop not in use, the button is disabled again on the next open.
    EXPECT_FALSE(editor()->webShopUpdateButton()->isEnabled());
}

// Another workstation sells while the item is open here: the editor writes
// only what the user changed, the stock as the change the user made.
TEST_F(ItemEditorTest, AnOpenedItemWritesOnlyWhatWasChangedAndTheStockAsAChange)
{
    const qint64 id = saveItem(db(), newItem(QStringLiteral("40-200"), QStringLiteral("200"))).id;
    reserve(QStringLiteral("5001"), QStringLiteral("40-200"), QStringLiteral("4"));
    auto other = testDb_.connect();
    // Another workstation's sale. Under a shared lock on the forecast base, it lowers the stock,
    // renames the item and shifts the row, all committed at once.
    auto sell = [&](int units, const QString& name) {
        Transaction t(*other);
        loadForecastBase(*other, ForecastBaseLock::Share);
        other->exec(QStringLiteral("UPDATE vare SET antal = antal - ?, vnavn = ? WHERE ID = ?"), {units, name, id});
        shiftForecastStock(*other, QStringLiteral("40-200"), -units);
        t.commit();
    };
    auto stored = [&](const char* column) {
        return db().scalar(QStringLiteral("SELECT %1 FROM vare WHERE ID = ?").arg(QLatin1String(column)), {id});
    };

    // Only "Pris 2" changed here: the sale and the other's name stay.
    screens().openItem(id);
    // The sale comes after the opening here: 200 to 190, with a new name.
    sell(10, QStringLiteral("Tallerken dyb"));
    ItemEditorValues v = editor()->values();
    v.prices[1] = QStringLiteral("4,00");
    editor()->setValues(v);
    ASSERT_TRUE(screens().saveItem());
    // One information prompt reports the other workstation's stock change and says 190 stays.
    // Since only price 2 was changed here, the other workstation's name stays too.
    ASSERT_EQ(prompter.count(ScriptedPrompter::Kind::Information), 1);
    EXPECT_EQ(prompter.shown().last().text,
              "Antal på lager er ændret fra 200 til 190 på en anden arbejdsplads, siden varen blev åbnet.\n"
              "Antal 190 bliver stående.");
    EXPECT_EQ(stored("antal").toInt(), 190);
    EXPECT_EQ(stored("price2").toString(), "4,00");
    EXPECT_EQ(stored("vnavn").toString(), "Tallerken dyb");
    EXPECT_EQ(forecastRow(QStringLiteral("40-200")).front(), 190);
    EXPECT_EQ(forecastDifferences(forecastRows(db()), rebuiltRows(db())), QStringList());

    // A typed stock is the user's change on top of what is stored: asked
    // first, No writes nothing.
    prompter.clear();
    screens().openItem(id);
    sell(5, QStringLiteral("Tallerken dyb"));
    v = editor()->values();
    // The item was opened at 190 and then sold down to 185 elsewhere.
    EXPECT_EQ(v.stock, "190");
    v.stock = QStringLiteral("200");
    editor()->setValues(v);
    prompter.answer({false});
    // Typing 200 is a change of +10 on what was shown. The question offers 195, and No leaves 185.
    EXPECT_FALSE(screens().saveItem());
    EXPECT_EQ(prompter.shown().last().kind, ScriptedPrompter::Kind::Question);
    EXPECT_EQ(prompter.shown().last().text,
              "Antal på lager er ændret fra 190 til 185 på en anden arbejdsplads, siden varen blev åbnet.\n"
              "Din ændring på +10 lægges til, så antal bliver 195.\nVil du gemme?");
    EXPECT_EQ(stored("antal").toInt(), 185);
    prompter.answer({true});
    ASSERT_TRUE(screens().saveItem());
    // Yes writes 185 + 10 = 195, and day 22 moves to 191, which is 4 less for the reservation.
    EXPECT_EQ(stored("antal").toInt(), 195);
    const std::vector<double> row = forecastRow(QStringLiteral("40-200"));
    EXPECT_EQ(row.front(), 195);
    EXPECT_EQ(row[21], 191);
    EXPECT_EQ(forecastDifferences(forecastRows(db()), rebuiltRows(db())), QStringList());

    // Nothing moved elsewhere: nothing is said, and nothing changed writes nothing.
    prompter.clear();
    screens().openItem(id);
    // Only the name changes elsewhere and nothing is edited here, so no prompt appears and the
    // other workstation's name stays.
    other->exec(QStringLiteral("UPDATE vare SET vnavn = 'Tallerken flad' WHERE ID = ?"), {id});
    ASSERT_TRUE(screens().saveItem());
    EXPECT_TRUE(prompter.shown().isEmpty());
    EXPECT_EQ(stored("vnavn").toString(), "Tallerken flad");
    EXPECT_EQ(stored("antal").toInt(), 195);
}

TEST_F(ItemEditorTest, RenumberingAPackageMemberAsksAndTakesThePackagesAlong)
{
    // Two items, a reservation on 10-1, and package P1 holding both items.
    const qint64 id = saveItem(db(), newItem(QStringLiteral("10-1"), QStringLiteral("10"))).id;
    saveItem(db(), newItem(QStringLiteral("10-2"), QStringLiteral("5")));
    reserve(QStringLiteral("5001"), QStringLiteral("10-1"), QStringLiteral("4"));
    addPackage(db(), {.nr = QStringLiteral("P1"), .name = QStringLiteral("Festpakke"), .group = QStringLiteral("10")});
    addPackageMember(db(), QStringLiteral("P1"), QStringLiteral("10-1"), QStringLiteral("2"));
    addPackageMember(db(), QStringLiteral("P1"), QStringLiteral("10-2"), QStringLiteral("1"));

    // A number another item has is said before anything is asked.
    screens().openItem(id);
    ItemEditorValues v = editor()->values();
    v.itemNumber = QStringLiteral("10-2");
    editor()->setValues(v);
    // A clash with another item's number is reported alone, before any question is asked.
    EXPECT_FALSE(screens().saveItem());
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().first().text, "Varenummeret findes allerede");

    // The saved lines, then the packages; No to the packages keeps everything.
    prompter.clear();
    v.itemNumber = QStringLiteral("10-7");
    editor()->setValues(v);
    // Yes to the open-lines question and No to the package question: the number stays 10-1.
    prompter.answer({true, false});
    EXPECT_FALSE(screens().saveItem());
    ASSERT_EQ(prompter.count(ScriptedPrompter::Kind::Question), 2);
    EXPECT_EQ(prompter.shown().last().text,
              "Varenummeret 10-1 indgår i disse pakker:\nP1 Festpakke\n"
              "Pakkerne får varen med under det nye nummer 10-7.\nVil du ændre varenummeret?");
    EXPECT_EQ(itemNumberById(db(), id), "10-1");

    prompter.answer({true, true});
    // Yes to both moves the package member to 10-7, and the package still holds 10-2.
    ASSERT_TRUE(screens().saveItem());
    EXPECT_EQ(itemNumberById(db(), id), "10-7");
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT GROUP_CONCAT(nr ORDER BY nr) FROM pakkevare WHERE gruppe = 'P1'"))
                  .toString(),
              "10-2,10-7");
    EXPECT_TRUE(forecastRow(QStringLiteral("10-1")).empty());
    EXPECT_EQ(forecastDifferences(forecastRows(db()), rebuiltRows(db())), QStringList());
}

TEST_F(ItemEditorTest, WebCategoriesAreReadWhenTheEditorOpens)
{
    const qint64 id = saveItem(db(), newItem(QStringLiteral("10-1"), QStringLiteral("1"))).id;
    // The shop's categories, as another workstation changes them.
    db().exec(QStringLiteral("CREATE TABLE kategori_test (gr_id VARCHAR(10), katnavn VARCHAR(50))"));
    db().exec(QStringLiteral("INSERT INTO kategori_test VALUES ('3', 'Borddækning')"));
    auto shop = testDb_.connect();
    int reads = 0;
    // Counts each read, so the test can see when the source is asked.
    module->setWebCategorySource([&]() -> std::optional<QList<WebCategoryChoice>> {
        ++reads;
        QList<WebCategoryChoice> choices;
        QSqlQuery query = shop->exec(QStringLiteral("SELECT gr_id, katnavn FROM kategori_test ORDER BY gr_id"));
        while (query.next())
            choices.append({query.value(0).toString(), query.value(1).toString()});
        return choices;
    });
    module->setWebCategories({{QStringLiteral("3"), QStringLiteral("Borddækning")}});
    state.webShopInUse = true;
    // Each open reads the source, and the first read finds one category.
    screens().openItem(id);
    EXPECT_EQ(editor()->webCategoryBox()->count(), 1);

    shop->exec(QStringLiteral("INSERT INTO kategori_test VALUES ('9', 'Telte')"));
    db().exec(QStringLiteral("UPDATE vare SET webkat = '9' WHERE ID = ?"), {id});
    screens().openItem(id);
    // A category added after the first open shows on the next one, and the stored 9 is selected.
    EXPECT_EQ(editor()->webCategoryBox()->count(), 2);
    EXPECT_EQ(editor()->values().webCategory, "9");
    screens().newItem();
    // Two opens and one new item make three reads.
    EXPECT_EQ(reads, 3);

    // The shop cannot be read: the box keeps what it has.
    module->setWebCategorySource([] { return std::optional<QList<WebCategoryChoice>>(); });
    // A source that returns nothing leaves the box's two entries in place.
    screens().newItem();
    EXPECT_EQ(editor()->webCategoryBox()->count(), 2);
}

} // namespace
