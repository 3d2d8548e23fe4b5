// Renders the web-order list, its windows and an imported web order on the
// order screen to PNG files for review without a display. scripts/screens
// runs these with VARDOLIN_SCREENSHOT_DIR set; in the ordinary test run they
// render into a temporary folder and check that every picture was drawn.

#include "WebOrderTestSupport.h"

#include "orders/OrderEditorModule.h"
#include "orders/OrderScreen.h"
#include "shell/Commands.h"
#include "shell/LocalSettings.h"
#include "shell/MainWindow.h"
#include "shell/ConfirmDialog.h"
#include "shell/StartUp.h"
#include "shell/Texts.h"
#include "support/ScreenshotFolder.h"
#include "webshop/WebOrderListScreen.h"
#include "webshop/WebOrderModule.h"

#include <QDir>
#include <QLineEdit>
#include <QTableView>

using namespace vardolin;
using namespace vardolin::test;

namespace {

class WebOrderScreenshots : public WebOrderTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(pictures.folder()));
        state.programTitle = QStringLiteral("Vardolin 2.19");
        testDb_.loadSqlFile(sourceDir() + QStringLiteral("/sql/sample.sql"));
        shopDb_.loadSqlFile(sourceDir() + QStringLiteral("/sql/webshop-sample.sql"));
        pointSetupAtShop(false);
        setForecastBase(QDateTime(QDate::currentDate().addDays(-30), QTime(0, 0)));
        connections.webShop = shopDb_.connect();
        orders = std::make_unique<OrderEditorModule>(db(), state, prompter, texts, host, commands);
        module = std::make_unique<WebOrderModule>(db(), connections, state, prompter, texts, host, commands,
                                                  *orders);
        module->refill();
    }

    void shoot(QWidget* widget, const QString& name, QSize size = {}) { pictures.shootShown(widget, name, size); }

    ScreenshotFolder pictures;
    RecordingScreenHost host;
    CommandRegistry commands;
    Connections connections;
    std::unique_ptr<OrderEditorModule> orders;
    std::unique_ptr<WebOrderModule> module;
};

TEST_F(WebOrderScreenshots, ListWindowsAndImportedOrder)
{
    WebOrderListScreen* list = module->screen();
    ASSERT_EQ(list->view()->model()->rowCount(), 3);
    shoot(list, QStringLiteral("weborder-list"), QSize(1000, 420));

    list->filterField()->setText(QStringLiteral("Risskov"));
    ASSERT_EQ(list->view()->model()->rowCount(), 1);
    shoot(list, QStringLiteral("weborder-list-filtered"), QSize(1000, 420));
    list->filterField()->setText(QStringLiteral("ingen sådan kunde"));
    ASSERT_EQ(list->view()->model()->rowCount(), 0);
    shoot(list, QStringLiteral("weborder-list-empty"), QSize(1000, 420));
    list->filterField()->clear();

    shoot(module->connectingWindow(), QStringLiteral("weborder-connecting"));

    ConfirmDialog confirm;
    confirm.prepare(texts.textById(1138), texts.textById(1136) + QStringLiteral("n slettes"), QString(), false);
    shoot(&confirm, QStringLiteral("weborder-remove"));

    // Sofie's phone is Søren's customer number: his card stays.
    prompter.answer({false});
    ASSERT_TRUE(module->importOrder(1));
    shoot(orders->screen(), QStringLiteral("weborder-imported"), QSize(1200, 760));

    // As the user sees it: in the main window, at its default size.
    MainWindow window(state, prompter);
    window.setScreenWidget(Screen::OrderEditor, orders->screen());
    window.showScreen(Screen::OrderEditor);
    const WindowPlacement standard;
    EXPECT_EQ(window.size(), QSize(standard.width, standard.height));
    shoot(&window, QStringLiteral("weborder-imported-window"));
    // The screen is the module's: it outlives this window.
    orders->screen()->setParent(nullptr);
}

} // namespace
