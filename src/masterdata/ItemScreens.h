#pragma once

#include "masterdata/ItemEditor.h"
#include "masterdata/ItemGroups.h"
#include "masterdata/ItemsModule.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace vardolin {

class Database;
class ItemBrowserScreen;
class ItemEditorScreen;
class ItemGroupScreen;
class ItemPictureWindow;
class LanguageTexts;
class Prompter;
class ScreenHost;
class ShellOpener;
struct AppState;

// What the item browser, the group screen and the item editor do, on the
// screens put into the screen stack.
class ItemScreens {
public:
    ItemScreens(Database& db, AppState& state, Prompter& prompter, const LanguageTexts& texts, ScreenHost& host);
    ~ItemScreens();

    // ---- The browser ("Liste") ----
    void showGroups();
    // A group of the browser opened: its items.
    void openGroup(qint64 groupId);
    // The items of the group opened last.
    void showGroupItems();
    // Double-click in the browser: a group's items or an item in the editor.
    void openFromBrowser(qint64 id);
    // Delete in the browser: the item (and its web product) or the group, after asking.
    void deleteFromBrowser(qint64 id);

    // ---- The group screen ("Ny Gruppe") ----
    void newGroupScreen();
    void saveGroup();
    void cancelGroup();
    void editGroup();
    void deleteGroup();

    // ---- The item editor ----
    // "Ny Vare": an empty editor for a new item.
    void newItem();
    // The item with this id in the editor.
    void openItem(qint64 id);
    // "Gem": true when the item was saved.
    bool saveItem();
    // The group box left in new-item mode: the group's items beside the form.
    void groupLeft();
    // The dealer link opened in the browser.
    void openDealerLink();
    // The large picture of the item shown.
    void showLargePicture();
    // Back to the browser as it was left.
    void backToBrowser();

    void setWebShopUpdateHandler(std::function<void(const ItemEditorValues&)> handler);
    void setWebShopConnection(std::function<Database*()> connection) { shopConnection_ = std::move(connection); }
    void setWebCategories(const QList<WebCategoryChoice>& categories);
    void setWebCategorySource(std::function<std::optional<QList<WebCategoryChoice>>()> source)
    {
        webCategorySource_ = std::move(source);
    }
    void setShopWebAddress(std::function<QString()> address) { shopAddress_ = std::move(address); }
    void setShellOpener(ShellOpener* opener);

    ItemBrowserScreen* browser() const { return browser_; }
    ItemGroupScreen* groupScreen() const { return groups_; }
    ItemEditorScreen* editor() const { return editor_; }
    ItemPictureWindow* pictureWindow() const { return picture_; }
    // The group number whose items the browser shows last.
    const QString& currentGroupNr() const { return currentGroupNr_; }
    // The id of the group the group screen's "Ret" loaded.
    std::optional<qint64> editedGroupId() const { return editedGroupId_; }

private:
    QString text(int number, const QString& fallback) const;
    void refillGroupScreen();
    // The group chosen in the group screen's list, read again.
    std::optional<ItemGroupRecord> selectedGroup();
    // The group screen's fields empty and open for a new group.
    void startNewGroup();
    void fillEditorChoices();
    void showGroupItemsInEditor(const QString& groupNr);
    void showThumbnail(const QString& pictureName);
    // The values as the save reads them: the weight trimmed, an empty stock 0.
    static ItemEditorValues normalisedForSave(ItemEditorValues values);
    // The questions before an opened item is saved: a number another item
    // has, saved lines and packages on a renumbering, a stock changed
    // elsewhere. False when the save stops.
    bool confirmOpenedItemSave(const ItemEditorValues& values, const ItemEditorValues* opened,
                               const QString& takenText);

    Database& db_;
    AppState& state_;
    Prompter& prompter_;
    const LanguageTexts& texts_;
    ScreenHost& host_;
    ItemBrowserScreen* browser_;
    ItemGroupScreen* groups_;
    ItemEditorScreen* editor_;
    ItemPictureWindow* picture_;
    std::unique_ptr<ShellOpener> ownOpener_;
    ShellOpener* opener_;
    std::function<Database*()> shopConnection_;
    std::function<QString()> shopAddress_;
    std::function<std::optional<QList<WebCategoryChoice>>()> webCategorySource_;
    QString currentGroupNr_;
    std::optional<qint64> editedGroupId_;
    // The opened item as the editor showed it: the save writes what differs.
    std::optional<ItemEditorValues> opened_;
    // The address of the opened item's large picture.
    QString largePictureUrl_;
};

} // namespace vardolin
