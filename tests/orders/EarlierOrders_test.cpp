// "se gamle ordre": the customer's earlier documents, the preview of one of
// them, which leaves the order on screen alone, and "Flyt", which takes its
// lines over.

#include "OrderTestSupport.h"
#include "WidgetTestSupport.h"

#include "orders/EarlierOrders.h"
#include "orders/EarlierOrdersDialog.h"
#include "orders/OrderEditorModule.h"
#include "orders/OrderListModule.h"
#include "orders/OrderScreen.h"
#include "shell/MainWindow.h"
#include "support/Fixtures.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>
#include <QTreeWidget>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// Workstation id for the work lines that make up the order on screen. Rows under any other pcnr
// belong to another workstation and must come through a take-over unchanged.
const QString workstation = QStringLiteral("1A2B3C4D192.168.1.20");

// Connects EarlierOrdersService to the test database, a scripted prompter and the Danish texts.
// Each test adds its own documents and work lines.
class EarlierOrdersTest : public DatabaseTest {
protected:
    EarlierOrdersTest()
    {
        // The Danish language file supplies the exact messages and captions the tests compare
        // against, such as "Der er ikke valgt nogen kunde".
        texts.load(sourceDir() + QStringLiteral("/data/Dansk.lng"));
        state.workstationId = workstation;
        state.programTitle = QStringLiteral("Vardolin 2.19");
        state.startUpDone = true;
    }

    // An earlier order of customer 20456789: a washing fee that follows the
    // tally (reference item 90-1), two rentals that count towards it, a
    // driving line and a sale.
    qint64 addEarlierOrder()
    {
        // The invoice number, invoice date and credit number on this head produce the expected row
        // texts "Faktureret/Krediteret" and "5003 - 10-05-2024". The unr of 3 appears as the "-3"
        // suffix in "20456789-3".
        const qint64 id = addOrderHead(db(), {.ordrenr = "1001", .custnr = "20456789", .name = "Hansen Fest",
                                              .status = "3", .delivery = QDateTime(QDate(2024, 5, 3), QTime(8, 0)),
                                              .returned = QDateTime(QDate(2024, 5, 5), QTime(0, 0)),
                                              .useFrom = QDateTime(QDate(2024, 5, 4), QTime(0, 0)),
                                              .made = QDateTime(QDate(2024, 4, 1), QTime(9, 0)), .unr = 3,
                                              .faknr = "5003", .fakdate = QDate(2024, 5, 10), .kreditnr = "12"});
        // Sets the columns only the preview reads. medarb and handellast become the history text,
        // att the contact, anledning the occasion, rt the discount, CoverNo the covers, betaling
        // the payment term and webordertekst the order text.
        db().exec(QStringLiteral("UPDATE mainordre SET medarb = 'KJ', handellast = 'LP', handel = 'XX', "
                                 "anledning = 'Bryllup', att = 'Jens', rt = '-5%', CoverNo = '40', "
                                 "betaling = '3', Price1 = '2', webordertekst = 'Bagindgang' WHERE ID = ?"),
                  {id});
        addOrderLine(db(), {.ordrenr = "1001", .linienr = 1, .vnr = "10-1", .name = "Tallerken", .antal = "40",
                            .price1 = "3,50", .refnr1 = "90-1"});
        addOrderLine(db(), {.ordrenr = "1001", .linienr = 2, .vnr = "10-2", .name = "Glas", .antal = "60",
                            .price1 = "2,00", .refnr1 = "90-1"});
        // The washing fee line is stored with quantity 1, but the preview and a take-over both
        // show it as the tally of 100.
        addOrderLine(db(), {.ordrenr = "1001", .linienr = 3, .vnr = "90-1", .name = "Opvask", .antal = "1",
                            .price1 = "1,00", .varetype = "3", .norabat = "1"});
        // This varetype 9 line becomes the preview's drivingCharge of "350,00" and is left out of
        // the listed rows. A take-over still copies it as a work line.
        addOrderLine(db(), {.ordrenr = "1001", .linienr = 4, .vnr = "kørsel", .name = "Kørsel", .antal = "1",
                            .price1 = "350,00", .varetype = "9"});
        addOrderLine(db(), {.ordrenr = "1001", .linienr = 5, .vnr = "30-1", .name = "Servietter", .antal = "3",
                            .price1 = "20,00", .varetype = "1"});
        return id;
    }

    // The order on screen: two work lines of this workstation, one of
    // another's.
    void addWorkLinesOnScreen()
    {
        addWorkLine(db(), {.pcnr = workstation, .linienr = 1, .vnr = "50-1", .name = "Telt", .antal = "1"});
        addWorkLine(db(), {.pcnr = workstation, .linienr = 2, .vnr = "50-2", .name = "Gulv", .antal = "2"});
        addWorkLine(db(), {.pcnr = "ANDEN", .linienr = 1, .vnr = "60-1", .name = "Stol", .antal = "9"});
        // Before any take-over the tally holds a different item, 90-9 with 7, so each test can
        // tell whether it was replaced.
        state.referenceTally = {{QStringLiteral("90-9"), 7}};
    }

    // Returns the work lines of one workstation as "vnr=antal", in line order with ID breaking
    // ties. It defaults to this test's workstation.
    QStringList workLines(const QString& pcnr = workstation)
    {
        QSqlQuery query = db().exec(QStringLiteral("SELECT vnr, antal FROM gemvare WHERE pcnr = ? ORDER BY linienr, ID"),
                                    {pcnr});
        QStringList lines;
        while (query.next())
            lines << query.value(0).toString() + QLatin1Char('=') + query.value(1).toString();
        return lines;
    }

    AppState state;
    LanguageTexts texts;
    ScriptedPrompter prompter;
    // Declared after state, prompter and texts because members are built in declaration order, and
    // the service takes references to all three.
    EarlierOrdersService service{db(), state, prompter, texts};
};

TEST_F(EarlierOrdersTest, WithoutACustomerNumberItSaysSoAndListsNothing)
{
    // A customer number that is only spaces counts as no customer: there is no list and exactly
    // one information message.
    EXPECT_FALSE(service.listFor(QStringLiteral("   ")).has_value());

    ASSERT_EQ(prompter.count(ScriptedPrompter::Kind::Information), 1);
    EXPECT_EQ(prompter.shown().first().text, "Der er ikke valgt nogen kunde");
}

TEST_F(EarlierOrdersTest, TheListHoldsTheCustomersDocumentsUnderTheLastName)
{
    const qint64 first = addEarlierOrder();
    addOrderHead(db(), {.ordrenr = "1002", .custnr = "20456789", .name = "Hansen Fest ApS", .status = "0",
                        .made = QDateTime(QDate(2024, 6, 1), QTime(9, 0)), .unr = 4, .weborder = "1"});
    // Customer 30's document must not appear in the list for 20456789.
    addOrderHead(db(), {.ordrenr = "1003", .custnr = "30", .name = "Jensen", .status = "0"});

    // The spaces around the number are trimmed before the lookup.
    const std::optional<EarlierOrders> list = service.listFor(QStringLiteral(" 20456789 "));

    ASSERT_TRUE(list.has_value());
    // The caption uses the name "Hansen Fest ApS" from document 1002, not the name on the first
    // row.
    EXPECT_EQ(list->caption, "Tidligere ordrer for Hansen Fest ApS");
    ASSERT_EQ(list->rows.size(), 2);
    const EarlierOrderRow& row = list->rows.first();
    EXPECT_EQ(row.id, first);
    EXPECT_EQ(row.customer, "20456789-3");
    EXPECT_EQ(row.name, "Hansen Fest");
    EXPECT_EQ(row.useFrom, QDate(2024, 5, 4));
    EXPECT_EQ(row.made, QDate(2024, 4, 1));
    EXPECT_EQ(row.status, "Faktureret/Krediteret");
    EXPECT_EQ(row.invoice, "5003 - 10-05-2024");
    // The web order with status 0 shows "Web", and having no invoice number leaves its invoice
    // text empty.
    EXPECT_EQ(list->rows.last().status, "Web");
    EXPECT_EQ(list->rows.last().invoice, "");
}

TEST_F(EarlierOrdersTest, ThePreviewReadsTheDocumentAndLeavesTheWorkLinesAlone)
{
    const qint64 id = addEarlierOrder();
    addWorkLinesOnScreen();

    const std::optional<OrderPreview> preview = service.preview(id);

    ASSERT_TRUE(preview.has_value());
    EXPECT_EQ(preview->orderNumber, "1001");
    // The history joins the creator (medarb KJ) and the last editor (handellast LP).
    EXPECT_EQ(preview->history, "Oprettet af: KJ - Rettet sidst af: LP");
    EXPECT_EQ(preview->orderText, "Bagindgang");
    EXPECT_EQ(preview->customerNumber, "20456789");
    EXPECT_EQ(preview->customerName, "Hansen Fest");
    EXPECT_EQ(preview->contact, "Jens");
    EXPECT_EQ(preview->occasion, "Bryllup");
    EXPECT_EQ(preview->priceList, "2");
    EXPECT_EQ(preview->paymentTerm, 3);
    EXPECT_EQ(preview->useDate, "04-05-2024");
    EXPECT_EQ(preview->discount, "-5%");
    EXPECT_EQ(preview->covers, "40");
    EXPECT_TRUE(preview->delivers);
    EXPECT_EQ(preview->drivingCharge, "350,00");
    // The washing fee shows the tally of the lines that name it.
    ASSERT_EQ(preview->tally.size(), 1);
    EXPECT_EQ(preview->tally.first().itemNumber, "90-1");
    // The tally for 90-1 is 40 plates + 60 glasses = 100.
    EXPECT_EQ(preview->tally.first().quantity, 100);
    QStringList shown;
    for (const LineListRow& row : preview->rows)
        shown << row.number + QLatin1Char('=') + row.quantity;
    // The 90-1 row shows the tally of 100 instead of its stored 1. The driving line is missing,
    // and the sale 30-1 keeps its 3.
    EXPECT_EQ(shown, (QStringList{"10-1=40", "10-2=60", "90-1=100", "30-1=3"}));

    // A preview must not touch this workstation's work lines or the tally still holding 90-9.
    EXPECT_EQ(workLines(), (QStringList{"50-1=1", "50-2=2"}));
    EXPECT_EQ(state.referenceTally.size(), 1);
}

// betaling is the text to store, where nullptr stores NULL; term is the payment term the preview
// should report for it.
struct PaymentCase {
    const char* betaling;
    std::optional<int> term;
};

class PreviewPayment : public EarlierOrdersTest, public ::testing::WithParamInterface<PaymentCase> {};

TEST_P(PreviewPayment, APaymentTermThatIsNoTermIsLeftOut)
{
    const qint64 id = addEarlierOrder();
    db().exec(QStringLiteral("UPDATE mainordre SET betaling = ? WHERE ID = ?"),
              {GetParam().betaling ? QVariant(QString::fromLatin1(GetParam().betaling)) : QVariant(), id});

    const std::optional<OrderPreview> preview = service.preview(id);

    ASSERT_TRUE(preview.has_value());
    EXPECT_EQ(preview->paymentTerm, GetParam().term);
    // However the term turns out, all four listed lines are still read.
    EXPECT_EQ(preview->rows.size(), 4);
}

// 0 and 15 are kept as terms. 16, a word, an empty string and NULL all give no term.
INSTANTIATE_TEST_SUITE_P(Terms, PreviewPayment,
                         ::testing::Values(PaymentCase{"0", 0}, PaymentCase{"15", 15}, PaymentCase{"16", std::nullopt},
                                           PaymentCase{"netto", std::nullopt}, PaymentCase{"", std::nullopt},
                                           PaymentCase{nullptr, std::nullopt}));

TEST_F(EarlierOrdersTest, ACollectedOrderHasNoDrivingCharge)
{
    const qint64 id = addEarlierOrder();
    // levering '0' makes the document a collected one. The preview then reports no delivery and an
    // empty driving charge, although the driving line is still there.
    db().exec(QStringLiteral("UPDATE mainordre SET levering = '0' WHERE ID = ?"), {id});

    const std::optional<OrderPreview> preview = service.preview(id);

    ASSERT_TRUE(preview.has_value());
    EXPECT_FALSE(preview->delivers);
    EXPECT_TRUE(preview->drivingCharge.isEmpty());
}

TEST_F(EarlierOrdersTest, TakeOverReplacesOnlyThisWorkstationsLinesAndTheTally)
{
    const qint64 id = addEarlierOrder();
    addWorkLinesOnScreen();
    // A forecast row for 10-1 is used to show that a take-over leaves forecasts alone.
    addForecastRow(db(), "10-1", 100);
    const std::optional<OrderPreview> preview = service.preview(id);
    ASSERT_TRUE(preview.has_value());

    service.takeOver(*preview);

    // This workstation's two lines are replaced by all five document lines, driving line included.
    // 90-1 is written with its tally of 100, not the stored 1.
    EXPECT_EQ(workLines(), (QStringList{"10-1=40", "10-2=60", "90-1=100", "kørsel=1", "30-1=3"}));
    // The other workstation's line survives the take-over.
    EXPECT_EQ(workLines("ANDEN"), (QStringList{"60-1=9"}));
    ASSERT_EQ(state.referenceTally.size(), 1);
    EXPECT_EQ(state.referenceTally.first().itemNumber, "90-1");
    EXPECT_EQ(state.referenceTally.first().quantity, 100);
    // New lines of the document on screen: nothing to reserve or release
    // yet, and no saved line they stand for.
    QSqlQuery line = db().exec(QStringLiteral("SELECT chang, idid, ordrenr, norabat, price1, rt, gruppe, varetype "
                                              "FROM gemvare WHERE pcnr = ? AND vnr = '90-1'"),
                               {workstation});
    ASSERT_TRUE(line.next());
    // chang "0" and a NULL idid mark the line as new. ordrenr, norabat, price1 and varetype are
    // copied from the document line.
    EXPECT_EQ(line.value(0).toString(), "0");
    EXPECT_TRUE(line.value(1).isNull());
    EXPECT_EQ(line.value(2).toString(), "1001");
    EXPECT_EQ(line.value(3).toString(), "1");
    EXPECT_EQ(line.value(4).toString(), "1,00");
    EXPECT_EQ(line.value(7).toString(), "3");
    // The forecast is the save's business.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT a1 FROM forcast WHERE vnr = '10-1'")).toDouble(), 100);
}

TEST_F(EarlierOrdersTest, ATakeOverThatFailsLeavesTheWorkLinesAndTheTally)
{
    const qint64 id = addEarlierOrder();
    addWorkLinesOnScreen();
    const std::optional<OrderPreview> preview = service.preview(id);
    ASSERT_TRUE(preview.has_value());
    // A trigger that raises SQLSTATE 45000 on every insert into gemvare, so the take-over fails
    // while writing lines.
    db().exec(QStringLiteral("CREATE TRIGGER gemvare_full BEFORE INSERT ON gemvare FOR EACH ROW\n"
                             "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'ingen plads'"));

    // The DbError reaches the caller. The checks below require that removing the old lines is
    // undone and the tally is not replaced.
    EXPECT_THROW(service.takeOver(*preview), DbError);

    EXPECT_EQ(workLines(), (QStringList{"50-1=1", "50-2=2"}));
    ASSERT_EQ(state.referenceTally.size(), 1);
    EXPECT_EQ(state.referenceTally.first().itemNumber, "90-9");
}

// ---------------------------------------------------------------------------
// On the order screen

class EarlierOrdersScreenTest : public EarlierOrdersTest {
protected:
    // Every screen test starts from a new order.
    EarlierOrdersScreenTest() { window.runCommand(Command::NewOrder); }

    void showEarlierOrdersOf(const QString& customerNumber)
    {
        // The customer number is set on the entry itself, then the button is clicked the way a
        // user would.
        orders.entry().head.customer.number = customerNumber;
        orders.screen()->earlierOrdersButton()->click();
    }

    MainWindow window{state, prompter};
    OrderEditorModule orders{db(), state, prompter, texts, window, window.commands()};
    // The list module is given the editor module, so orders must be declared, and therefore built,
    // before it.
    OrderListModule module{db(), state, prompter, texts, window, window.commands(), orders};
};

TEST_F(EarlierOrdersScreenTest, TheButtonSitsOnTheOrderScreen)
{
    QToolButton* button = orders.screen()->earlierOrdersButton();
    // The button is found by its object name "se gamle ordre".
    EXPECT_EQ(byName<QToolButton>(orders.screen(), QStringLiteral("se gamle ordre")), button);
    EXPECT_FALSE(button->isHidden());
}

TEST_F(EarlierOrdersScreenTest, WithoutACustomerNothingOpens)
{
    showEarlierOrdersOf(QString());

    EXPECT_EQ(prompter.count(ScriptedPrompter::Kind::Information), 1);
    EXPECT_FALSE(module.earlierOrdersDialog()->isVisible());
}

TEST_F(EarlierOrdersScreenTest, PreviewAndLukKeepTheOrdersLines)
{
    const qint64 id = addEarlierOrder();
    addWorkLinesOnScreen();
    // Refreshes the screen's line list from the work lines and keeps its row count, so it can be
    // compared after the dialogs close.
    orders.editor().refreshLinesView();
    const int listed = orders.screen()->lineList()->topLevelItemCount();

    showEarlierOrdersOf(QStringLiteral("20456789"));
    ASSERT_TRUE(module.earlierOrdersDialog()->isVisible());
    EXPECT_EQ(module.earlierOrdersDialog()->windowTitle(), "Tidligere ordrer for Hansen Fest");
    // The preview is opened by emitting the dialog's signal directly, with the document's id.
    Q_EMIT module.earlierOrdersDialog()->previewRequested(id);
    OrderPreviewDialog* preview = module.previewDialog();
    ASSERT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->lineList()->topLevelItemCount(), 4);
    EXPECT_EQ(preview->customerNumberField()->text(), "20456789");

    // "Luk" closes only the preview; the list of earlier orders stays open.
    preview->closeButton()->click();

    EXPECT_FALSE(preview->isVisible());
    EXPECT_TRUE(module.earlierOrdersDialog()->isVisible());
    EXPECT_EQ(workLines(), (QStringList{"50-1=1", "50-2=2"}));
    EXPECT_EQ(state.referenceTally.first().itemNumber, "90-9");
    EXPECT_EQ(orders.screen()->lineList()->topLevelItemCount(), listed);
}

TEST_F(EarlierOrdersScreenTest, FlytPutsTheLinesOnTheOrderAndClosesBoth)
{
    const qint64 id = addEarlierOrder();
    addWorkLinesOnScreen();
    showEarlierOrdersOf(QStringLiteral("20456789"));
    Q_EMIT module.earlierOrdersDialog()->previewRequested(id);

    // "Flyt" takes the previewed lines over.
    module.previewDialog()->takeOverButton()->click();

    EXPECT_FALSE(module.previewDialog()->isVisible());
    EXPECT_FALSE(module.earlierOrdersDialog()->isVisible());
    EXPECT_EQ(workLines().size(), 5);
    // The order screen lists them (not the driving line) and totals them.
    EXPECT_EQ(orders.screen()->lineList()->topLevelItemCount(), 4);
    EXPECT_FALSE(orders.entry().head.total.isEmpty());
    EXPECT_EQ(state.referenceTally.first().itemNumber, "90-1");
}

TEST_F(EarlierOrdersScreenTest, ABadPaymentTermLeavesThePaymentBoxAsItWas)
{
    const qint64 id = addEarlierOrder();
    // A second document of the same customer, with the unreadable term 'netto' and a single line.
    const qint64 bad = addOrderHead(db(), {.ordrenr = "1002", .custnr = "20456789", .name = "Hansen Fest",
                                           .status = "0"});
    db().exec(QStringLiteral("UPDATE mainordre SET betaling = 'netto' WHERE ID = ?"), {bad});
    addOrderLine(db(), {.ordrenr = "1002", .vnr = "10-1", .antal = "5"});
    showEarlierOrdersOf(QStringLiteral("20456789"));

    Q_EMIT module.earlierOrdersDialog()->previewRequested(id);
    Q_EMIT module.earlierOrdersDialog()->previewRequested(bad);

    // The first preview, with betaling '3', left the box at index 3. Previewing the 'netto'
    // document keeps that index, replaces the listed lines with its one line and shows no error.
    EXPECT_EQ(module.previewDialog()->paymentBox()->currentIndex(), 3);
    EXPECT_EQ(module.previewDialog()->lineList()->topLevelItemCount(), 1);
    EXPECT_EQ(prompter.count(ScriptedPrompter::Kind::Error), 0);
}

} // namespace
