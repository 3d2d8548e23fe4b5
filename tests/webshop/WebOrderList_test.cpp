/*
 * Tests the web-order list module against a test shop database: which waiting orders it lists, how
 * removal asks before marking an order, how the list command reconnects, how a shop that does not
 * answer is reported, how cells are formatted, and how an order is imported onto the order screen.
 * Each test seeds shop rows with addWebOrder, points the setup at the shop, then calls makeModule.
 * makeModule builds the order editor before the web-order module, which takes the editor by
 * reference, and then refills the list. The recording host and the scripted prompter capture which
 * screen was shown and which messages appeared.
 */
#include "WebOrderTestSupport.h"

#include "orders/OrderEditorModule.h"
#include "orders/OrderScreen.h"
#include "orders/WidgetTestSupport.h"
#include "shell/Commands.h"
#include "shell/StartUp.h"
#include "webshop/WebOrderListScreen.h"
#include "webshop/WebOrderModule.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTcpServer>
#include <QTreeWidget>

#include <cstdlib>
#include <ctime>

using namespace vardolin;
using namespace vardolin::test;

namespace {

class WebOrderList : public WebOrderTest {
protected:
    WebOrderList()
    {
        state.programTitle = QStringLiteral("Vardolin 2.19");
        connections.webShop = shopDb_.connect();
    }

    // Returns the order numbers in the model's row order, so comparisons check which orders are
    // listed and also the order they appear in.
    QList<qint64> listed() const
    {
        QList<qint64> numbers;
        for (const WebOrderListRow& row : module->model().rows())
            numbers << row.orderNumber;
        return numbers;
    }

    void makeModule()
    {
        // The order editor must exist first, because the web-order module is handed *orders and
        // keeps working with it.
        orders = std::make_unique<OrderEditorModule>(db(), state, prompter, texts, host, commands);
        module = std::make_unique<WebOrderModule>(db(), connections, state, prompter, texts, host, commands, *orders);
        // What the start-up lists once the screens are made.
        module->refill();
    }

    RecordingScreenHost host;
    CommandRegistry commands;
    Connections connections;
    std::unique_ptr<OrderEditorModule> orders;
    // Declared after orders, so it is destroyed first, while the order editor it refers to still
    // exists.
    std::unique_ptr<WebOrderModule> module;
};

TEST_F(WebOrderList, RemovingAnOrderKeepsThePostCodeRange)
{
    // With this setup the list holds orders 1, 3 and 4; order 2, with post code 5000, is left out,
    // and the removal below must not widen that.
    pointSetupAtShop(true);
    addWebOrder({.ordrenr = 1, .postnrLev = "4000"});
    addWebOrder({.ordrenr = 2, .postnrLev = "5000"});
    addWebOrder({.ordrenr = 3, .postnrLev = "4999"});
    addWebOrder({.ordrenr = 4, .postnrLev = "4100"});
    makeModule();
    ASSERT_EQ(listed(), (QList<qint64>{1, 3, 4}));

    // The answer is queued before the call, because removeOrder asks for confirmation
    // synchronously and takes the next scripted answer.
    prompter.answer({true});
    module->removeOrder(3);

    EXPECT_EQ(listed(), (QList<qint64>{1, 4}));
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].caption, QStringLiteral("Slet webordre"));
    EXPECT_EQ(prompter.shown()[0].text, QStringLiteral("Skal webordren slettes\n"));
    // Removal only marks the row with slettet = 'j'; the count of 4 below shows that no shop row
    // is deleted.
    EXPECT_EQ(shop().scalar(QStringLiteral("SELECT slettet FROM ordre WHERE ordrenr = 3")).toString(),
              QStringLiteral("j"));
    EXPECT_EQ(shop().scalar(QStringLiteral("SELECT COUNT(*) FROM ordre")).toInt(), 4);
}

TEST_F(WebOrderList, RemovalAnsweredAfbrydChangesNothing)
{
    pointSetupAtShop(false);
    addWebOrder({.ordrenr = 1});
    makeModule();

    // A false answer declines the confirmation, so the row keeps slettet = 'n' and stays listed.
    prompter.answer({false});
    module->removeOrder(1);

    EXPECT_EQ(listed(), QList<qint64>{1});
    EXPECT_EQ(shop().scalar(QStringLiteral("SELECT slettet FROM ordre WHERE ordrenr = 1")).toString(),
              QStringLiteral("n"));
}

TEST_F(WebOrderList, TheCommandConnectsAgainAndListsWhatWaits)
{
    pointSetupAtShop(false);
    addWebOrder({.ordrenr = 1});
    addWebOrder({.ordrenr = 2, .overfort = "j"});
    addWebOrder({.ordrenr = 3, .slettet = "j"});
    // Dropping the connection makes the command connect again before it can list anything.
    connections.webShop.reset();
    makeModule();
    // Set to a non-None mode so the test can see that the command clears it.
    state.orderEditMode = OrderEditMode::NewOrder;

    ASSERT_TRUE(commands.run(Command::WebOrderList));

    EXPECT_EQ(state.orderEditMode, OrderEditMode::None);
    EXPECT_EQ(host.shown, Screen::WebOrderList);
    ASSERT_TRUE(connections.webShop);
    // Order 2 (overfort = 'j') and order 3 (slettet = 'j') are both left out; only the untouched
    // order 1 waits.
    EXPECT_EQ(listed(), QList<qint64>{1});
    EXPECT_TRUE(prompter.shown().isEmpty());
    EXPECT_FALSE(module->connectingWindow()->isVisible());
}

TEST_F(WebOrderList, AShopThatDoesNotAnswerGivesUpWithTheMessage)
{
    pointSetupAtShop(false);
    addWebOrder({.ordrenr = 1});
    makeModule();
    // Listening on port 0 takes a free port, and the server closes when the block ends, so nothing
    // answers on that port when showList connects.
    int closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    db().exec(QStringLiteral("UPDATE setup SET shopserver = ?"), {QStringLiteral("127.0.0.1:%1").arg(closedPort)});
    QElapsedTimer timer;
    timer.start();

    module->showList();

    // Giving up must happen within the connect timeout plus one second of slack.
    EXPECT_LT(timer.elapsed(), (webShopConnectTimeoutSeconds + 1) * 1000);
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].caption, QStringLiteral("Vardolin 2.19"));
    // The server's own words follow, as for every database that fails.
    const QString text = prompter.shown()[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Kan ikke forbinde til webserveren\n\n"))) << text.toStdString();
    // More than ten characters beyond the fixed prefix means the database driver's error text was
    // appended.
    EXPECT_GT(text.size(), QStringLiteral("Kan ikke forbinde til webserveren\n\n").size() + 10) << text.toStdString();
    EXPECT_FALSE(module->connectingWindow()->isVisible());
    EXPECT_FALSE(connections.webShop);
    EXPECT_TRUE(listed().isEmpty());
}

TEST_F(WebOrderList, TheWaitWindowIsNotModalAndNamesTheServer)
{
    makeModule();
    const WebShopConnectingWindow* window = module->connectingWindow();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Forbinder..."));
    ASSERT_TRUE(window->findChild<QLabel*>());
    EXPECT_EQ(window->findChild<QLabel*>()->text(), QStringLiteral("Forbinder til server vent..."));
    EXPECT_FALSE(window->isModal());
}

TEST_F(WebOrderList, RowsShowTheShopsValuesTheDanishWay)
{
    // A fixed zone makes the conversion of the stored epoch second to local time the same on every
    // machine.
    qputenv("TZ", "Europe/Copenhagen");
    tzset();
    pointSetupAtShop(false);
    // 15-01-2024 23:30 UTC is the 16th in Copenhagen.
    addWebOrder({.ordrenr = 1, .brugsdato = QDate(2024, 2, 3), .dato = 1705361400, .samletpris = 12345.675});
    shop().exec(QStringLiteral("UPDATE ordre SET godkendt = 'n', besked = 'Levér bagdøren'"));
    makeModule();

    const WebOrderListModel& model = module->model();
    ASSERT_EQ(model.rowCount(), 1);
    const auto cell = [&](int column) { return model.index(0, column).data().toString(); };
    EXPECT_EQ(cell(WebOrderListModel::CustomerNumber), QStringLiteral("20456789"));
    EXPECT_EQ(cell(WebOrderListModel::Received), QStringLiteral("16-01-2024 00:30"));
    EXPECT_EQ(cell(WebOrderListModel::UseDate), QStringLiteral("03-02-2024"));
    // 12345.675 is shown with a dot between thousands and a comma before the decimals, rounded to
    // two places: 12.345,68.
    EXPECT_EQ(cell(WebOrderListModel::Price), QStringLiteral("12.345,68"));
    EXPECT_EQ(cell(WebOrderListModel::Message), QStringLiteral("Levér bagdøren"));
    EXPECT_EQ(cell(WebOrderListModel::Approved), QStringLiteral("Nej"));
}

TEST_F(WebOrderList, ImportShowsTheOrderScreenWithTheShopsLines)
{
    pointSetupAtShop(false);
    addWebOrder({.ordrenr = 7, .brugsdato = QDate(2024, 6, 14)});
    addWebLine({.ordrenr = 7, .linienr = 1, .varenr = "10-1", .varenavn = "Klapstol", .stk = 8, .varepris = 12.5,
                .gruppe = "10"});
    makeModule();

    // Order 7's one shop line appears as the second tree item (index 1); its total column is 8 ×
    // 12,50 = 100,00.
    ASSERT_TRUE(module->importOrder(7));

    EXPECT_EQ(host.shown, Screen::OrderEditor);
    EXPECT_TRUE(state.webOrderOnScreen);
    EXPECT_EQ(orders->entry().head.webOrderNumber, QStringLiteral("7"));
    // The web order number is kept in a field that exists on the order screen but is hidden from
    // the user.
    QLineEdit* hiddenNumber = byName<QLineEdit>(orders->screen(), QStringLiteral("Webordre nr."));
    ASSERT_TRUE(hiddenNumber);
    EXPECT_EQ(hiddenNumber->text(), QStringLiteral("7"));
    EXPECT_FALSE(hiddenNumber->isVisibleTo(orders->screen()));
    QTreeWidget* lines = orders->screen()->lineList();
    ASSERT_EQ(lines->topLevelItemCount(), 2);
    EXPECT_EQ(lines->topLevelItem(1)->text(1), QStringLiteral("10-1"));
    EXPECT_EQ(lines->topLevelItem(1)->text(3), QStringLiteral("8"));
    EXPECT_EQ(lines->topLevelItem(1)->text(4), QStringLiteral("12,50"));
    EXPECT_EQ(lines->topLevelItem(1)->text(6), QStringLiteral("100,00"));
}

} // namespace
