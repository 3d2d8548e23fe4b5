/*
 * Builds the shop's administration around one connection, which shows a modal wait line with the
 * admin caption. Each part is then handed that same connection.
 */
#include "webshop/WebShopAdminModule.h"

#include "webshop/WebShopAdminScreens.h"
#include "webshop/WebShopAdminSupport.h"

namespace vardolin {

// Members are built in declaration order, and connection_ is declared first. So it exists before
// the parts that take it, and reordering the header would hand them an unbuilt object.
WebShopAdminModule::WebShopAdminModule(Database& main, Connections& connections, AppState& state,
                                       Prompter& prompter, const LanguageTexts& texts, ScreenHost& host,
                                       CommandRegistry& commands)
    : connection_(main, connections, state, prompter,
                  {.waitLine = QStringLiteral("Forbinder til WebServer vent..."),
                   .modalWait = true,
                   .caption = webShopAdminCaption})
    , categories_(main, connection_, state, prompter, texts, host, commands)
    , texts_(connection_, prompter, host, commands)
    , settings_(main, connection_, state, prompter, texts, host, commands)
    , itemUpdater_(connection_, state, prompter)
{
    // The wait window stands over the main window, as the screens do.
    connection_.makeWindow(categories_.screen(CategoryLevel::Main));
}

} // namespace vardolin
