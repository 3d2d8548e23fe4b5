#pragma once

#include "masterdata/ItemEditor.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace vardolin {

class CommandRegistry;
class Database;
class ItemBrowserScreen;
class ItemEditorScreen;
class ItemGroupScreen;
class ItemScreens;
class LanguageTexts;
class Prompter;
class ScreenHost;
class ShellOpener;
struct AppState;

// A category of the web shop's menu as the item editor's "WebGruppe" offers
// it: the category's `gr_id` and its name.
struct WebCategoryChoice {
    QString grId;
    QString name;
};

// The items and item groups as the main window uses them: the item browser
// "Vare liste", the group screen "vare gruppe" and the item editor "Opret ny
// vare" in the screen stack, with the ribbon's "Liste", "Ny Vare" and "Ny
// Gruppe" of the stock tab. Made once by the program's start (app/main.cpp)
// and kept for the whole run. What the items need of the web shop comes in
// through the setters below.
class ItemsModule {
public:
    ItemsModule(Database& db, AppState& state, Prompter& prompter, const LanguageTexts& texts, ScreenHost& host,
                CommandRegistry& commands);
    ~ItemsModule();

    // "Opdater Webshop" of the item editor: handed the editor's values as
    // shown. The button stays disabled until a handler is set.
    void setWebShopUpdateHandler(std::function<void(const ItemEditorValues&)> handler);
    // The web shop's connection when an item is deleted: opened on demand;
    // nullptr when it cannot be reached (the user has been told then), and
    // nothing is deleted.
    void setWebShopConnection(std::function<Database*()> connection);
    // The shop's menu categories for "WebGruppe" (read by the start-up).
    void setWebCategories(const QList<WebCategoryChoice>& categories);
    // Where the editor reads the shop's menu categories each time it opens
    // (another workstation may have changed them): nothing when the shop
    // cannot be read now, and the box keeps the categories it has.
    void setWebCategorySource(std::function<std::optional<QList<WebCategoryChoice>>()> source);
    // The shop's web address, below which the item pictures lie; read when
    // an item is opened. By default from the settings file's outside addresses.
    void setShopWebAddress(std::function<QString()> address);
    // Where the dealer link is opened; the desktop's "open" by default.
    void setShellOpener(ShellOpener* opener);

    ItemScreens& screens() { return *screens_; }
    // Owned by the screen stack.
    ItemBrowserScreen* browser() const;
    ItemGroupScreen* groupScreen() const;
    ItemEditorScreen* itemEditor() const;

private:
    std::unique_ptr<ItemScreens> screens_;
};

} // namespace vardolin
