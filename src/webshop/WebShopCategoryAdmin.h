#pragma once

#include "webshop/WebShopCategories.h"

#include <QObject>

#include <optional>

namespace vardolin {

class CommandRegistry;
class Database;
class LanguageTexts;
class Prompter;
class ScreenHost;
class WebShopCategoryScreen;
class WebShopConnection;
struct AppState;

// The shop's menu categories ("Webshop Menu") and sub-groups ("Grupper")
// on their two screens: "Ret", "Gem", "Annullere" and "Slet" on each, a
// sub-group's picture sent to the shop, and "Import fra lager", which
// replaces the shop's groups and products by the stock's and sends their
// pictures.
class WebShopCategoryAdmin final : public QObject {
    Q_OBJECT
public:
    WebShopCategoryAdmin(Database& main, WebShopConnection& shop, AppState& state, Prompter& prompter,
                         const LanguageTexts& texts, ScreenHost& host, CommandRegistry& commands);
    ~WebShopCategoryAdmin() override;

    // The screen commands.
    void openMenu();
    void openGroups();

    // The screens' buttons.
    void editCategory(CategoryLevel level);
    void saveCategory(CategoryLevel level);
    void cancelCategory(CategoryLevel level);
    void deleteCategory(CategoryLevel level);
    // "Import fra lager".
    void importStock();

    WebShopCategoryScreen* screen(CategoryLevel level) const;
    std::optional<qint64> editedCategory(CategoryLevel level) const { return editing_[int(level)]; }

private:
    void refill(CategoryLevel level);

    Database& main_;
    WebShopConnection& shop_;
    AppState& state_;
    Prompter& prompter_;
    const LanguageTexts& texts_;
    ScreenHost& host_;
    WebShopCategoryScreen* menu_;
    WebShopCategoryScreen* groups_;
    // The category each screen loaded by "Ret"; empty while a new one is typed.
    std::optional<qint64> editing_[2];
};

} // namespace vardolin
