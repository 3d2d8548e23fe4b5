/*
 * Wires the web-order list into the main window: the list command, the screen's import and remove
 * requests, and the shop connection that the order screen's save also reaches. Each shop action
 * first checks connections_.webShop, which showList drops and then connects again. A refill whose
 * runAction does not succeed leaves the list as it was.
 */
#include "webshop/WebOrderModule.h"

#include "orders/OrderEditorModule.h"
#include "shell/AppState.h"
#include "shell/Commands.h"
#include "shell/Database.h"
#include "shell/Prompter.h"
#include "shell/Screens.h"
#include "shell/SetupRow.h"
#include "shell/StartUp.h"
#include "shell/Texts.h"
#include "webshop/WebOrderListScreen.h"
#include "webshop/WebShopDatabase.h"

namespace vardolin {

// shop_ is built last, after screen_ exists, and it asks for its caption on each use, so a program
// title set later still shows.
WebOrderModule::WebOrderModule(Database& main, Connections& connections, AppState& state, Prompter& prompter,
                               const LanguageTexts& texts, ScreenHost& host, CommandRegistry& commands,
                               OrderEditorModule& orders)
    : main_(main)
    , connections_(connections)
    , state_(state)
    , prompter_(prompter)
    , texts_(texts)
    , host_(host)
    , import_(main, orders.editor(), prompter, &host)
    , screen_(new WebOrderListScreen(model_))
    , shop_(main, connections, state, prompter,
            {.waitLine = QStringLiteral("Forbinder til server vent..."),
             .modalWait = false,
             .caption = [this] { return caption(); }})
{
    shop_.makeWindow(screen_);
    host.setScreenWidget(Screen::WebOrderList, screen_);
    commands.set(Command::WebOrderList, [this] { showList(); });
    connect(screen_, &WebOrderListScreen::removeRequested, this, &WebOrderModule::removeOrder);
    connect(screen_, &WebOrderListScreen::importRequested, this, &WebOrderModule::importOrder);
    // The save of an imported web order marks it as taken over in the shop.
    orders.setWebShop([this] { return connections_.webShop.get(); });
}

WebOrderModule::~WebOrderModule() = default;

QString WebOrderModule::caption() const
{
    return state_.programTitle.isEmpty() ? QStringLiteral("WebOrdre") : state_.programTitle;
}

void WebOrderModule::showList()
{
    state_.orderEditMode = OrderEditMode::None;
    // The old connection is dropped before connecting again; if connecting fails, refill is not
    // called and the list stays cleared.
    connections_.webShop.reset();
    host_.openScreen(Screen::WebOrderList);
    model_.setOrders({});
    if (shop_.connectedShop(webShopUnreachableText()))
        refill();
}

void WebOrderModule::refill()
{
    // Without a connection the list is emptied rather than left showing orders that can no longer
    // be acted on.
    if (!connections_.webShop) {
        model_.setOrders({});
        return;
    }
    QList<WebOrder> orders;
    if (runAction(prompter_, [&] {
            // The filter is built from the settings row, read afresh on each refill.
            orders = waitingWebOrders(*connections_.webShop, webOrderFilter(SetupRow::read(main_)));
        }))
        model_.setOrders(orders);
}

void WebOrderModule::removeOrder(qint64 orderNumber)
{
    if (!connections_.webShop)
        return;
    // Nothing is removed unless the user confirms; which button is the default follows the
    // program's confirm setting.
    if (!prompter_.confirm(texts_.textById(1138), texts_.textById(1136) + QStringLiteral("n slettes"), QString(),
                           state_.confirmDefaultOk))
        return;
    if (runAction(prompter_, [&] { removeWebOrder(*connections_.webShop, orderNumber); }))
        refill();
}

bool WebOrderModule::importOrder(qint64 orderNumber)
{
    if (!connections_.webShop)
        return false;
    bool shopDates = false;
    if (!runAction(prompter_, [&] {
            // The setting "nywebshop" is compared as text: only exactly "1" selects the newer shop
            // with its own dates.
            shopDates = SetupRow::read(main_).text(QStringLiteral("nywebshop")) == QLatin1String("1");
        }))
        return false;
    const bool imported = import_.import(*connections_.webShop, orderNumber, shopDates);
    // Taken over or removed meanwhile: the list shows what still waits.
    if (!imported && host_.visibleScreen() == Screen::WebOrderList)
        refill();
    return imported;
}

} // namespace vardolin
