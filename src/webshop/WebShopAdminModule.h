#pragma once

#include "shell/LocalSettings.h"
#include "webshop/WebShopCategories.h"
#include "webshop/WebShopItemUpdate.h"
#include "webshop/WebShopSorting.h"
#include "webshop/WebShopTexts.h"

#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace vardolin {

class CommandRegistry;
class Database;
class LanguageTexts;
class Prompter;
class ScreenHost;
class SetupRow;
class ShopConnectingWindow;
class WebShopCategoryScreen;
class WebShopMailScreen;
class WebShopPageScreen;
class WebShopSettingsScreen;
class WebShopSortingScreen;
struct AppState;
struct Connections;
struct ShopUploadConfig;

// The web shop's administration as the main window uses it: the screens of
// the ribbon group "Webshop Menu" (menu categories, sub-groups with "Import
// fra lager", mail texts, the five pages, the connection settings and the
// sort order) and "Opdater Webshop" of the item editor. Made once by the
// program's start (app/main.cpp).
class WebShopAdminModule final : public QObject {
    Q_OBJECT
public:
    WebShopAdminModule(Database& main, Connections& connections, AppState& state, Prompter& prompter,
                       const LanguageTexts& texts, ScreenHost& host, CommandRegistry& commands);
    ~WebShopAdminModule() override;

    // The screen commands.
    void openMenu();
    void openGroups();
    void openMail();
    void openPage(ShopPage page);
    void openSettings();
    void openSorting();

    // The category screens' buttons.
    void editCategory(CategoryLevel level);
    void saveCategory(CategoryLevel level);
    void cancelCategory(CategoryLevel level);
    void deleteCategory(CategoryLevel level);
    // "Import fra lager".
    void importStock();

    void saveMail();
    void savePage(ShopPage page);
    void saveSettings();
    void saveSorting();
    void cancelSorting();

    // "Opdater Webshop": the item written into the shop with its pictures.
    void updateItem(const WebShopItemUpdate& update);

    // The shop's connection, opened when it is not (with a wait window);
    // nullptr after telling the user `failureText` when it can't be.
    Database* connectedShop(const QString& failureText);

    // How the shop is connected and where the settings file's addresses come
    // from (tests point them elsewhere).
    void setConnector(std::function<std::unique_ptr<Database>(const SetupRow&)> connect)
    {
        connect_ = std::move(connect);
    }
    void setAddresses(std::function<OutsideAddresses()> addresses) { addresses_ = std::move(addresses); }

    WebShopCategoryScreen* categoryScreen(CategoryLevel level) const;
    WebShopMailScreen* mailScreen() const { return mail_; }
    WebShopPageScreen* pageScreen(ShopPage page) const;
    WebShopSettingsScreen* settingsScreen() const { return settings_; }
    WebShopSortingScreen* sortingScreen() const { return sorting_; }
    ShopConnectingWindow* connectingWindow() const { return connecting_; }
    std::optional<qint64> editedCategory(CategoryLevel level) const { return editing_[int(level)]; }

private:
    void refillCategories(CategoryLevel level);
    std::optional<ShopUploadConfig> uploadConfig();
    void showSortProducts(const QString& grId);

    Database& main_;
    Connections& connections_;
    AppState& state_;
    Prompter& prompter_;
    const LanguageTexts& texts_;
    ScreenHost& host_;
    WebShopCategoryScreen* menu_;
    WebShopCategoryScreen* groups_;
    WebShopMailScreen* mail_;
    std::map<ShopPage, WebShopPageScreen*> pages_;
    WebShopSettingsScreen* settings_;
    WebShopSortingScreen* sorting_;
    ShopConnectingWindow* connecting_;
    // The category each screen loaded by "Ret"; empty while a new one is typed.
    std::optional<qint64> editing_[2];
    // The settings row of the shop the mail and page screens loaded.
    std::optional<qint64> mailRow_;
    std::map<ShopPage, std::optional<qint64>> pageRows_;
    SortChanges sortChanges_;
    std::function<std::unique_ptr<Database>(const SetupRow&)> connect_;
    std::function<OutsideAddresses()> addresses_;
};

} // namespace vardolin
