/*
 * Ties the "Diverse" settings screen and the "Sortering" screen into the shell. The constructor
 * registers both widgets with the screen host, binds the two commands that open them and connects
 * the screens' signals. The settings screen loads even without a working shop connection, and a
 * save writes the main settings row first and the shop's row after it. Sort edits are checked as
 * they are typed, kept in sortChanges_, shown over rows freshly loaded from the shop and written
 * only on save; cancel drops them and reloads the categories.
 */
#include "webshop/WebShopSettingsAdmin.h"

#include "shell/AppState.h"
#include "shell/Commands.h"
#include "shell/Database.h"
#include "shell/LabelledField.h"
#include "shell/Prompter.h"
#include "shell/Screens.h"
#include "shell/StartUp.h"
#include "shell/Texts.h"
#include "webshop/WebShopAdminScreens.h"
#include "webshop/WebShopAdminSupport.h"
#include "webshop/WebShopConnection.h"
#include "webshop/WebShopSettings.h"
#include "webshop/WebShopUploads.h"

namespace vardolin {

WebShopSettingsAdmin::WebShopSettingsAdmin(Database& main, WebShopConnection& shop, AppState& state,
                                           Prompter& prompter, const LanguageTexts& texts, ScreenHost& host,
                                           CommandRegistry& commands)
    : main_(main)
    , shop_(shop)
    , state_(state)
    , prompter_(prompter)
    , texts_(texts)
    , host_(host)
    , settings_(new WebShopSettingsScreen)
    , sorting_(new WebShopSortingScreen)
{
    host.setScreenWidget(Screen::WebShopFtpSettings, settings_);
    host.setScreenWidget(Screen::WebShopSorting, sorting_);

    commands.set(Command::WebShopMisc, [this] { openSettings(); });
    commands.set(Command::WebShopSorting, [this] { openSorting(); });

    connect(settings_, &WebShopSettingsScreen::saveClicked, this, &WebShopSettingsAdmin::saveSettings);
    connect(sorting_, &WebShopSortingScreen::saveClicked, this, &WebShopSettingsAdmin::saveSorting);
    connect(sorting_, &WebShopSortingScreen::cancelClicked, this, &WebShopSettingsAdmin::cancelSorting);
    connect(sorting_, &WebShopSortingScreen::categoryChosen, this, &WebShopSettingsAdmin::showSortProducts);
    // The keep flag tells the screen whether the typed text was accepted; refused text is not
    // stored, and the warning quotes it trimmed.
    connect(sorting_, &WebShopSortingScreen::categorySortTyped, this, [this](qint64 id, const QString& text, bool* keep) {
        *keep = sortChanges_.setCategory(id, text);
        if (!*keep)
            prompter_.warning(webShopAdminCaption(), badSortNumberText(text));
    });
    connect(sorting_, &WebShopSortingScreen::productSortTyped, this, [this](qint64 id, const QString& text, bool* keep) {
        *keep = sortChanges_.setProduct(id, text);
        if (!*keep)
            prompter_.warning(webShopAdminCaption(), badSortNumberText(text));
    });
}

WebShopSettingsAdmin::~WebShopSettingsAdmin() = default;

// ---- connection settings ----

void WebShopSettingsAdmin::openSettings()
{
    host_.openScreen(Screen::WebShopFtpSettings);
    // The save button's caption is looked up as language text 104, with "Gem" passed alongside.
    settings_->setSaveCaption(numberedText(&texts_, 104, QStringLiteral("Gem")));
    // The settings screen is where a connection that fails is mended: it
    // shows without the shop (and without its products per page) too.
    shop_.connectQuietly();
    // If loading fails, `loaded` keeps its default empty fields and the screen is still filled
    // with them.
    ShopSettings loaded;
    runAction(prompter_, [&] { loaded = loadShopSettings(main_, shop_.current()); });
    settings_->load(loaded);
}

void WebShopSettingsAdmin::saveSettings()
{
    const ShopSettings s = settings_->settings();
    // The check runs before anything is written, so a refused value leaves both rows unchanged.
    const QString problem = checkShopSettings(s);
    if (!problem.isEmpty()) {
        prompter_.warning(webShopAdminCaption(), problem);
        return;
    }
    // When the main row cannot be written, the picture root, the folders and the shop row are all
    // left as they were.
    if (!runAction(prompter_, [&] { saveShopSettings(main_, s); }))
        return;
    // The app state takes the picture path untrimmed, while the folders below are made from the
    // trimmed text.
    state_.pictureRoot = s.billedsti;
    const QString root = s.billedsti.trimmed();
    if (!root.isEmpty()) {
        // A Windows-style path only brings a warning and no folders are made; folders that cannot
        // be made bring no message here.
        if (isWindowsPath(root))
            prompter_.warning(webShopAdminCaption(), windowsPathText(root));
        else
            createShopPictureFolders(root);
    }
    // The shop row is written only if one was read when the screen opened and the shop is still
    // connected.
    if (s.shopRowId && shop_.current())
        runAction(prompter_, [&] { saveShopRowSettings(*shop_.current(), s); });
}

// ---- sorting ----

void WebShopSettingsAdmin::openSorting()
{
    host_.openScreen(Screen::WebShopSorting);
    // Pending edits and both lists are cleared before connecting, so a failed connection leaves an
    // empty screen with no old edits.
    sortChanges_.clear();
    sorting_->fillCategories({});
    sorting_->fillProducts({});
    Database* shop = shop_.connectedShop(webShopUnreachableText());
    if (!shop)
        return;
    QList<SortCategory> rows;
    if (runAction(prompter_, [&] { rows = loadSortCategories(*shop); }))
        sorting_->fillCategories(rows);
}

void WebShopSettingsAdmin::showSortProducts(const QString& grId)
{
    Database* shop = shop_.connectedShop(webShopUnreachableText());
    if (!shop)
        return;
    QList<SortProduct> rows;
    if (runAction(prompter_, [&] { rows = loadSortProducts(*shop, grId); }))
        sorting_->fillProducts(sortChanges_.applied(rows));
}

void WebShopSettingsAdmin::saveSorting()
{
    // With nothing changed, save neither connects nor writes.
    if (sortChanges_.isEmpty())
        return;
    Database* shop = shop_.connectedShop(webShopUnreachableText());
    if (!shop)
        return;
    // If writing fails, the screen keeps its lists and the edits stay pending.
    if (!runAction(prompter_, [&] { sortChanges_.save(*shop); }))
        return;
    QList<SortCategory> rows;
    // The categories are reloaded with their saved numbers, and the product list is emptied until
    // a category is chosen again.
    if (runAction(prompter_, [&] { rows = loadSortCategories(*shop); }))
        sorting_->fillCategories(rows);
    sorting_->fillProducts({});
}

void WebShopSettingsAdmin::cancelSorting()
{
    sortChanges_.clear();
    // Cancel uses the connection as it stands rather than connectedShop with its unreachable
    // message; without a shop, only the edits are dropped.
    Database* shop = shop_.current();
    if (!shop)
        return;
    QList<SortCategory> rows;
    if (runAction(prompter_, [&] { rows = loadSortCategories(*shop); }))
        sorting_->fillCategories(rows);
    sorting_->fillProducts({});
}

} // namespace vardolin
