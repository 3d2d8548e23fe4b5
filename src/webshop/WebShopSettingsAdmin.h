#pragma once

#include "webshop/WebShopSorting.h"

#include <QObject>

namespace vardolin {

class CommandRegistry;
class Database;
class LanguageTexts;
class Prompter;
class ScreenHost;
class WebShopConnection;
class WebShopSettingsScreen;
class WebShopSortingScreen;
struct AppState;

// The shop's settings and its sort order: "Diverse", the connection
// settings and the picture folder (the screen that shows without the shop,
// where a connection that fails is mended), and "Sortering", the sort
// numbers of the menu's categories and of their products, kept until "Gem".
class WebShopSettingsAdmin final : public QObject {
    Q_OBJECT
public:
    WebShopSettingsAdmin(Database& main, WebShopConnection& shop, AppState& state, Prompter& prompter,
                         const LanguageTexts& texts, ScreenHost& host, CommandRegistry& commands);
    ~WebShopSettingsAdmin() override;

    void openSettings();
    void saveSettings();

    void openSorting();
    void saveSorting();
    void cancelSorting();

    WebShopSettingsScreen* settingsScreen() const { return settings_; }
    WebShopSortingScreen* sortingScreen() const { return sorting_; }

private:
    void showSortProducts(const QString& grId);

    Database& main_;
    WebShopConnection& shop_;
    AppState& state_;
    Prompter& prompter_;
    const LanguageTexts& texts_;
    ScreenHost& host_;
    WebShopSettingsScreen* settings_;
    WebShopSortingScreen* sorting_;
    SortChanges sortChanges_;
};

} // namespace vardolin
