/*
 * Wires the item screens into the main window. The constructor builds one ItemScreens, which this
 * module owns for its whole life, and binds the ribbon's item list, new item and new group
 * commands to it. Every setter and accessor then passes straight through to that one object.
 */
#include "masterdata/ItemsModule.h"

#include "masterdata/ItemScreens.h"
#include "shell/Commands.h"

namespace vardolin {

ItemsModule::ItemsModule(Database& db, AppState& state, Prompter& prompter, const LanguageTexts& texts,
                         ScreenHost& host, CommandRegistry& commands)
    : screens_(std::make_unique<ItemScreens>(db, state, prompter, texts, host))
{
    // The commands capture this, so they reach screens_ only while this module lives, and the
    // registry must not run them after it is destroyed.
    commands.set(Command::ItemGroupList, [this] { screens_->showGroups(); });
    commands.set(Command::NewItem, [this] { screens_->newItem(); });
    commands.set(Command::NewItemGroup, [this] { screens_->newGroupScreen(); });
}

// Defined here, where ItemScreens is a complete type, because the unique_ptr's deleter needs it
// and the header only declares it.
ItemsModule::~ItemsModule() = default;

void ItemsModule::setWebShopUpdateHandler(std::function<void(const ItemEditorValues&)> handler)
{
    screens_->setWebShopUpdateHandler(std::move(handler));
}

void ItemsModule::setWebShopConnection(std::function<Database*()> connection)
{
    screens_->setWebShopConnection(std::move(connection));
}

void ItemsModule::setWebCategories(const QList<WebCategoryChoice>& categories)
{
    screens_->setWebCategories(categories);
}

void ItemsModule::setWebCategorySource(std::function<std::optional<QList<WebCategoryChoice>>()> source)
{
    screens_->setWebCategorySource(std::move(source));
}

void ItemsModule::setShopWebAddress(std::function<QString()> address)
{
    screens_->setShopWebAddress(std::move(address));
}

void ItemsModule::setShellOpener(ShellOpener* opener)
{
    screens_->setShellOpener(opener);
}

ItemBrowserScreen* ItemsModule::browser() const
{
    return screens_->browser();
}

ItemGroupScreen* ItemsModule::groupScreen() const
{
    return screens_->groupScreen();
}

ItemEditorScreen* ItemsModule::itemEditor() const
{
    return screens_->editor();
}

} // namespace vardolin
