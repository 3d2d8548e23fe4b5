#pragma once

#include "webshop/WebShopCategoryAdmin.h"
#include "webshop/WebShopConnection.h"
#include "webshop/WebShopItemUpdater.h"
#include "webshop/WebShopSettingsAdmin.h"
#include "webshop/WebShopTextAdmin.h"

namespace vardolin {

class CommandRegistry;
class Database;
class LanguageTexts;
class Prompter;
class ScreenHost;
struct AppState;
struct Connections;

// The web shop's administration as the main window uses it: the screens of
// the ribbon group "Webshop Menu" and "Opdater Webshop" of the item editor,
// each job a part of its own over one connection to the shop. Made once by
// the program's start (app/main.cpp); each part puts its screens in place
// and takes its commands.
class WebShopAdminModule final {
public:
    WebShopAdminModule(Database& main, Connections& connections, AppState& state, Prompter& prompter,
                       const LanguageTexts& texts, ScreenHost& host, CommandRegistry& commands);

    // The shop's connection, also the item editor's when it deletes an item.
    WebShopConnection& connection() { return connection_; }
    // Menu categories and sub-groups, with "Import fra lager".
    WebShopCategoryAdmin& categories() { return categories_; }
    // The mail texts and the five pages.
    WebShopTextAdmin& shopTexts() { return texts_; }
    // "Diverse" and "Sortering".
    WebShopSettingsAdmin& settings() { return settings_; }
    // "Opdater Webshop".
    WebShopItemUpdater& itemUpdater() { return itemUpdater_; }

private:
    WebShopConnection connection_;
    WebShopCategoryAdmin categories_;
    WebShopTextAdmin texts_;
    WebShopSettingsAdmin settings_;
    WebShopItemUpdater itemUpdater_;
};

} // namespace vardolin
