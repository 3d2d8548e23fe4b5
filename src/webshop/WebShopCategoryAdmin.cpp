/*
 * Drives the two category screens from one object: each screen's buttons call the same handlers,
 * told apart by CategoryLevel, and per-screen edit state sits in editing_ at index int(level).
 * "Ret" loads the selected row and remembers its id, and "Gem" passes that id on, so the row is
 * updated rather than inserted. The id is cleared by "Annullere", a successful save, opening the
 * screen, or deleting the edited row. Every shop action first goes through connectedShop, and
 * database work goes through runAction; a false result from either ends the handler. After each
 * change the list is reloaded from the shop.
 */
#include "webshop/WebShopCategoryAdmin.h"

#include "shell/AppState.h"
#include "shell/Commands.h"
#include "shell/Database.h"
#include "shell/LabelledField.h"
#include "shell/Prompter.h"
#include "shell/Screens.h"
#include "shell/SetupRow.h"
#include "shell/StartUp.h"
#include "shell/Texts.h"
#include "webshop/WebShopAdminScreens.h"
#include "webshop/WebShopAdminSupport.h"
#include "webshop/WebShopConnection.h"
#include "webshop/WebShopImport.h"
#include "webshop/WebShopPictures.h"
#include "webshop/WebShopUploads.h"

#include <QProgressDialog>

namespace vardolin {

WebShopCategoryAdmin::WebShopCategoryAdmin(Database& main, WebShopConnection& shop, AppState& state,
                                           Prompter& prompter, const LanguageTexts& texts, ScreenHost& host,
                                           CommandRegistry& commands)
    : main_(main)
    , shop_(shop)
    , state_(state)
    , prompter_(prompter)
    , texts_(texts)
    , host_(host)
    , menu_(new WebShopCategoryScreen(CategoryLevel::Main))
    , groups_(new WebShopCategoryScreen(CategoryLevel::Sub))
{
    // The menu screen's caption is a numbered text, as the start-up sets it.
    QString shopText;
    // The caption is replaced only when text 337 exists; otherwise the menu screen keeps its own.
    if (texts.lookupText(337, &shopText))
        menu_->setCaption(ScreenPanel::centred(shopText + QStringLiteral(" Menu")));
    host.setScreenWidget(Screen::WebShopMenu, menu_);
    host.setScreenWidget(Screen::WebShopGroups, groups_);

    commands.set(Command::WebShopMenu, [this] { openMenu(); });
    commands.set(Command::WebShopGroups, [this] { openGroups(); });

    // Each lambda captures its screen's level by value, so a button acts on its own screen and
    // editing_ slot.
    for (WebShopCategoryScreen* screen : {menu_, groups_}) {
        const CategoryLevel level = screen->level();
        connect(screen, &WebShopCategoryScreen::saveClicked, this, [this, level] { saveCategory(level); });
        connect(screen, &WebShopCategoryScreen::cancelClicked, this, [this, level] { cancelCategory(level); });
        connect(screen, &WebShopCategoryScreen::editClicked, this, [this, level] { editCategory(level); });
        connect(screen, &WebShopCategoryScreen::deleteClicked, this, [this, level] { deleteCategory(level); });
    }
    // Only the sub-group screen is connected to the stock import.
    connect(groups_, &WebShopCategoryScreen::importClicked, this, &WebShopCategoryAdmin::importStock);
}

WebShopCategoryAdmin::~WebShopCategoryAdmin() = default;

WebShopCategoryScreen* WebShopCategoryAdmin::screen(CategoryLevel level) const
{
    return level == CategoryLevel::Main ? menu_ : groups_;
}

void WebShopCategoryAdmin::refill(CategoryLevel level)
{
    // refill never opens a connection. With none, or when loading fails, the list stays as it was.
    Database* shop = shop_.current();
    if (!shop)
        return;
    QList<ShopCategory> categories;
    if (runAction(prompter_, [&] { categories = loadCategories(*shop, level); }))
        screen(level)->fill(categories);
}

void WebShopCategoryAdmin::openMenu()
{
    host_.openScreen(Screen::WebShopMenu);
    // Whatever was loaded by "Ret" before: a new category is typed.
    cancelCategory(CategoryLevel::Main);
    // The list is emptied before connecting, so an unreachable shop leaves an empty list instead
    // of stale rows.
    menu_->fill({});
    if (shop_.connectedShop(webShopUnreachableText()))
        refill(CategoryLevel::Main);
}

void WebShopCategoryAdmin::openGroups()
{
    host_.openScreen(Screen::WebShopGroups);
    cancelCategory(CategoryLevel::Sub);
    groups_->fill({});
    Database* shop = shop_.connectedShop(webShopUnreachableText());
    if (!shop)
        return;
    QStringList names;
    // If the menu names fail to load, the old choices stay but the list is still refilled over the
    // connection just opened.
    if (runAction(prompter_, [&] { names = mainCategoryNames(*shop); }))
        groups_->setMenuNames(names);
    refill(CategoryLevel::Sub);
}

void WebShopCategoryAdmin::editCategory(CategoryLevel level)
{
    WebShopCategoryScreen* shown = screen(level);
    const std::optional<qint64> id = shown->selectedId();
    if (!id)
        return;
    Database* shop = shop_.connectedShop(webShopUnreachableText());
    if (!shop)
        return;
    std::optional<ShopCategory> category;
    QString menuName;
    // Both reads share one runAction; a failure in either leaves the inputs and editing_
    // untouched.
    if (!runAction(prompter_, [&] {
            category = loadCategory(*shop, *id);
            if (category && level == CategoryLevel::Sub)
                menuName = mainCategoryName(*shop, category->underGr);
        }))
        return;
    // The row was deleted meanwhile: the user is warned and the list is reloaded so the row
    // disappears.
    if (!category) {
        prompter_.warning(webShopAdminCaption(), QStringLiteral("Gruppen findes ikke længere i webshoppen."));
        refill(level);
        return;
    }
    shown->load(*category, menuName);
    // The id is remembered only after a successful load, so the next "Gem" updates exactly this
    // row.
    editing_[int(level)] = *id;
    shown->setEditing(true);
}

void WebShopCategoryAdmin::saveCategory(CategoryLevel level)
{
    WebShopCategoryScreen* shown = screen(level);
    Database* shop = shop_.connectedShop(webShopUnreachableText());
    if (!shop)
        return;
    const CategoryInput input = shown->input();
    CategorySave result;
    // An empty editing_ slot makes saveCategory insert a new row; a set slot updates that row.
    if (!runAction(prompter_, [&] { result = vardolin::saveCategory(*shop, level, input, editing_[int(level)]); }))
        return;
    if (result.outcome == CategorySave::Outcome::Nothing)
        return;
    if (result.outcome == CategorySave::Outcome::Refused) {
        prompter_.warning(webShopAdminCaption(), result.message);
        return;
    }
    // The picture is sent only for a sub-group with a picture name, after its row was saved.
    // Without an upload config nothing is sent and nothing is said. A failed billedsti read leaves
    // it empty, and the upload still runs.
    if (level == CategoryLevel::Sub && !input.picture.trimmed().isEmpty()) {
        if (const auto config = shop_.uploadConfig()) {
            QString billedsti;
            runAction(prompter_, [&] { billedsti = SetupRow::read(main_).text(QStringLiteral("billedsti")); });
            // The lambda, run at once, limits the wait cursor to the upload, so the cursor is back
            // before the warnings below.
            const PictureUpload upload = [&] {
                const WaitCursor wait;
                return uploadGroupPicture(*config, billedsti, state_.programFolderPath, input.picture);
            }();
            for (const QString& message : upload.messages)
                prompter_.warning(webShopAdminCaption(), message);
            if (!upload.fatal.isEmpty())
                prompter_.error(webShopAdminCaption(), upload.fatal);
        }
    }
    // The list is reloaded before the inputs are cleared. This happens even after upload errors,
    // because the row itself was saved.
    refill(level);
    cancelCategory(level);
}

void WebShopCategoryAdmin::cancelCategory(CategoryLevel level)
{
    WebShopCategoryScreen* shown = screen(level);
    shown->clearInputs();
    // Clearing the id makes the next "Gem" insert.
    editing_[int(level)].reset();
    shown->setEditing(false);
}

void WebShopCategoryAdmin::deleteCategory(CategoryLevel level)
{
    const std::optional<qint64> id = screen(level)->selectedId();
    if (!id)
        return;
    Database* shop = shop_.connectedShop(webShopUnreachableText());
    if (!shop)
        return;
    std::optional<ShopCategory> category;
    // The row is read again for its current name in the question; if it is gone, the list is just
    // reloaded without a message.
    if (!runAction(prompter_, [&] { category = loadCategory(*shop, *id); }))
        return;
    if (!category) {
        refill(level);
        return;
    }
    if (!prompter_.askYesNo(numberedText(&texts_, 154, QStringLiteral("Bekræft")),
                            numberedText(&texts_, 250, QStringLiteral("Vil du slette")) + QLatin1Char(' ')
                                + category->katnavn))
        return;
    if (!runAction(prompter_, [&] { vardolin::deleteCategory(*shop, *id); }))
        return;
    // If the deleted row was the one loaded by "Ret", the inputs are cleared, so a later "Gem"
    // cannot target the missing row.
    if (editing_[int(level)] == id)
        cancelCategory(level);
    refill(level);
}

void WebShopCategoryAdmin::importStock()
{
    Database* shop = shop_.connectedShop(webShopUnreachableText());
    if (!shop)
        return;
    if (!prompter_.askYesNo(webShopAdminCaption(), stockImportQuestion()))
        return;
    std::optional<QString> refusal;
    // A refusal is caught inside, so runAction still returns true. "Replaced" together with a set
    // refusal therefore means refused, and any other error makes runAction return false.
    const bool replaced = runAction(prompter_, [&] {
        const WaitCursor wait;
        try {
            replaceShopFromStock(main_, *shop);
        } catch (const StockImportRefused& refused) {
            refusal = refused.message();
        }
    });
    if (refusal)
        prompter_.warning(webShopAdminCaption(), *refusal);
    if (!replaced || refusal)
        return;
    // The groups are reloaded before the pictures are sent, so the new groups show even when no
    // upload config exists or the upload fails.
    refill(CategoryLevel::Sub);

    const std::optional<ShopUploadConfig> config = shop_.uploadConfig();
    if (!config)
        return;
    QProgressDialog progress(QStringLiteral("Overfører billeder ..."), QString(), 0,
                             qMax(1, stockPictureCount(state_.programFolderPath)), groups_);
    progress.setWindowTitle(QStringLiteral("Import fra lager"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setValue(0);
    // The callback receives the count done and the current file name; setValue on a window-modal
    // dialog lets Qt process events, so it repaints during the upload.
    const StockUpload upload = uploadStockPictures(*config, state_.programFolderPath, [&](int done, const QString& name) {
        progress.setLabelText(QStringLiteral("Overfører %1 ...").arg(name));
        progress.setValue(done);
    });
    progress.close();
    for (const QString& message : upload.messages)
        prompter_.warning(webShopAdminCaption(), message);
    // A fatal upload error stops before the success message and the second reload.
    if (!upload.fatal.isEmpty()) {
        prompter_.error(webShopAdminCaption(), upload.fatal);
        return;
    }
    prompter_.information(webShopAdminCaption(), QStringLiteral("Filer overført"));
    refill(CategoryLevel::Sub);
}

} // namespace vardolin
