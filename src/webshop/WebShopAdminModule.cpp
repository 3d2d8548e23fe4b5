#include "webshop/WebShopAdminModule.h"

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
#include "webshop/WebShopDatabase.h"
#include "webshop/WebShopImport.h"
#include "webshop/WebShopPictures.h"
#include "webshop/WebShopSettings.h"
#include "webshop/WebShopUploads.h"

#include <QApplication>
#include <QProgressDialog>

namespace vardolin {

namespace {

const QString caption = QStringLiteral("Webshop");

struct PageInfo {
    ShopPage page;
    Screen screen;
    Command command;
    const char* caption;
    const char* save;
};

const PageInfo pageInfos[] = {
    {ShopPage::FrontPage, Screen::WebShopFrontPage, Command::WebShopFrontPage, "Forside", "Gem"},
    {ShopPage::Links, Screen::WebShopLinks, Command::WebShopLinks, "Links ", "Gem"},
    {ShopPage::News, Screen::WebShopNews, Command::WebShopNews, "Nyheder", "Gem"},
    {ShopPage::Terms, Screen::WebShopTerms, Command::WebShopTerms, "Betingelser", "gem"},
    {ShopPage::About, Screen::WebShopAbout, Command::WebShopAbout, "Om os  (Kontakt)", "Gem"},
};

// The wait cursor while the window is blocked by work; back before any
// message shows.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

const PageInfo& pageInfo(ShopPage page)
{
    for (const PageInfo& info : pageInfos)
        if (info.page == page)
            return info;
    return pageInfos[0];
}

} // namespace

WebShopAdminModule::WebShopAdminModule(Database& main, Connections& connections, AppState& state,
                                       Prompter& prompter, const LanguageTexts& texts, ScreenHost& host,
                                       CommandRegistry& commands)
    : main_(main)
    , connections_(connections)
    , state_(state)
    , prompter_(prompter)
    , texts_(texts)
    , host_(host)
    , menu_(new WebShopCategoryScreen(CategoryLevel::Main))
    , groups_(new WebShopCategoryScreen(CategoryLevel::Sub))
    , mail_(new WebShopMailScreen)
    , settings_(new WebShopSettingsScreen)
    , sorting_(new WebShopSortingScreen)
    , connecting_(new ShopConnectingWindow(menu_))
    , connect_([](const SetupRow& setup) { return openWebShop(setup); })
    , addresses_([this] { return loadLocalSettings(settingsFilePath(state_.pathToFile)).addresses; })
{
    // The menu screen's caption is a numbered text, as the start-up sets it.
    QString shopText;
    if (texts.lookupText(337, &shopText))
        menu_->setCaption(ScreenPanel::centred(shopText + QStringLiteral(" Menu")));
    host.setScreenWidget(Screen::WebShopMenu, menu_);
    host.setScreenWidget(Screen::WebShopGroups, groups_);
    host.setScreenWidget(Screen::WebShopSettings, mail_);
    host.setScreenWidget(Screen::WebShopFtpSettings, settings_);
    host.setScreenWidget(Screen::WebShopSorting, sorting_);
    for (const PageInfo& info : pageInfos) {
        auto* screen = new WebShopPageScreen(info.page, QString::fromUtf8(info.caption), QString::fromUtf8(info.save));
        screen->setObjectName(QStringLiteral("WebShopPage") + screenName(info.screen));
        pages_[info.page] = screen;
        host.setScreenWidget(info.screen, screen);
        const ShopPage page = info.page;
        commands.set(info.command, [this, page] { openPage(page); });
        connect(screen, &WebShopPageScreen::saveClicked, this, [this, page] { savePage(page); });
    }

    commands.set(Command::WebShopMenu, [this] { openMenu(); });
    commands.set(Command::WebShopGroups, [this] { openGroups(); });
    commands.set(Command::WebShopMail, [this] { openMail(); });
    commands.set(Command::WebShopMisc, [this] { openSettings(); });
    commands.set(Command::WebShopSorting, [this] { openSorting(); });

    for (WebShopCategoryScreen* screen : {menu_, groups_}) {
        const CategoryLevel level = screen->level();
        connect(screen, &WebShopCategoryScreen::saveClicked, this, [this, level] { saveCategory(level); });
        connect(screen, &WebShopCategoryScreen::cancelClicked, this, [this, level] { cancelCategory(level); });
        connect(screen, &WebShopCategoryScreen::editClicked, this, [this, level] { editCategory(level); });
        connect(screen, &WebShopCategoryScreen::deleteClicked, this, [this, level] { deleteCategory(level); });
    }
    connect(groups_, &WebShopCategoryScreen::importClicked, this, &WebShopAdminModule::importStock);
    connect(mail_, &WebShopMailScreen::saveClicked, this, &WebShopAdminModule::saveMail);
    connect(settings_, &WebShopSettingsScreen::saveClicked, this, &WebShopAdminModule::saveSettings);
    connect(sorting_, &WebShopSortingScreen::saveClicked, this, &WebShopAdminModule::saveSorting);
    connect(sorting_, &WebShopSortingScreen::cancelClicked, this, &WebShopAdminModule::cancelSorting);
    connect(sorting_, &WebShopSortingScreen::categoryChosen, this, &WebShopAdminModule::showSortProducts);
    connect(sorting_, &WebShopSortingScreen::categorySortTyped, this, [this](qint64 id, const QString& text, bool* keep) {
        *keep = sortChanges_.setCategory(id, text);
        if (!*keep)
            prompter_.warning(caption, badSortNumberText(text));
    });
    connect(sorting_, &WebShopSortingScreen::productSortTyped, this, [this](qint64 id, const QString& text, bool* keep) {
        *keep = sortChanges_.setProduct(id, text);
        if (!*keep)
            prompter_.warning(caption, badSortNumberText(text));
    });
}

WebShopAdminModule::~WebShopAdminModule() = default;

WebShopCategoryScreen* WebShopAdminModule::categoryScreen(CategoryLevel level) const
{
    return level == CategoryLevel::Main ? menu_ : groups_;
}

WebShopPageScreen* WebShopAdminModule::pageScreen(ShopPage page) const
{
    return pages_.at(page);
}

Database* WebShopAdminModule::connectedShop(const QString& failureText)
{
    if (connections_.webShop && connections_.webShop->isOpen())
        return connections_.webShop.get();
    connecting_->showAndPaint();
    QString detail;
    runAction(prompter_, [&] {
        const SetupRow setup = SetupRow::read(main_);
        try {
            connections_.webShop = connect_(setup);
        } catch (const DbError& error) {
            connections_.webShop.reset();
            detail = error.userMessage();
        }
    });
    connecting_->close();
    if (!connections_.webShop) {
        prompter_.error(caption, detail.isEmpty() ? failureText : failureText + QStringLiteral("\n\n") + detail);
        return nullptr;
    }
    return connections_.webShop.get();
}

// ---- categories ----

void WebShopAdminModule::refillCategories(CategoryLevel level)
{
    Database* shop = connections_.webShop.get();
    if (!shop)
        return;
    QList<ShopCategory> categories;
    if (runAction(prompter_, [&] { categories = loadCategories(*shop, level); }))
        categoryScreen(level)->fill(categories);
}

void WebShopAdminModule::openMenu()
{
    host_.openScreen(Screen::WebShopMenu);
    // Whatever was loaded by "Ret" before: a new category is typed.
    editing_[int(CategoryLevel::Main)].reset();
    menu_->clearInputs();
    menu_->setEditing(false);
    menu_->fill({});
    if (connectedShop(webShopUnreachableText()))
        refillCategories(CategoryLevel::Main);
}

void WebShopAdminModule::openGroups()
{
    host_.openScreen(Screen::WebShopGroups);
    editing_[int(CategoryLevel::Sub)].reset();
    groups_->clearInputs();
    groups_->setEditing(false);
    groups_->fill({});
    Database* shop = connectedShop(webShopUnreachableText());
    if (!shop)
        return;
    QStringList names;
    if (runAction(prompter_, [&] { names = mainCategoryNames(*shop); }))
        groups_->setMenuNames(names);
    refillCategories(CategoryLevel::Sub);
}

void WebShopAdminModule::editCategory(CategoryLevel level)
{
    WebShopCategoryScreen* screen = categoryScreen(level);
    const std::optional<qint64> id = screen->selectedId();
    if (!id)
        return;
    Database* shop = connectedShop(webShopUnreachableText());
    if (!shop)
        return;
    std::optional<ShopCategory> category;
    QString menuName;
    if (!runAction(prompter_, [&] {
            category = loadCategory(*shop, *id);
            if (category && level == CategoryLevel::Sub)
                menuName = mainCategoryName(*shop, category->underGr);
        }))
        return;
    if (!category) {
        prompter_.warning(caption, QStringLiteral("Gruppen findes ikke længere i webshoppen."));
        refillCategories(level);
        return;
    }
    screen->load(*category, menuName);
    editing_[int(level)] = *id;
    screen->setEditing(true);
}

void WebShopAdminModule::saveCategory(CategoryLevel level)
{
    WebShopCategoryScreen* screen = categoryScreen(level);
    Database* shop = connectedShop(webShopUnreachableText());
    if (!shop)
        return;
    const CategoryInput input = screen->input();
    CategorySave result;
    if (!runAction(prompter_, [&] { result = vardolin::saveCategory(*shop, level, input, editing_[int(level)]); }))
        return;
    if (result.outcome == CategorySave::Outcome::Nothing)
        return;
    if (result.outcome == CategorySave::Outcome::Refused) {
        prompter_.warning(caption, result.message);
        return;
    }
    if (level == CategoryLevel::Sub && !input.picture.trimmed().isEmpty()) {
        if (const auto config = uploadConfig()) {
            QString billedsti;
            runAction(prompter_, [&] { billedsti = SetupRow::read(main_).text(QStringLiteral("billedsti")); });
            const PictureUpload upload = [&] {
                const WaitCursor wait;
                return uploadGroupPicture(*config, billedsti, state_.pathToFile, input.picture);
            }();
            for (const QString& message : upload.messages)
                prompter_.warning(caption, message);
            if (!upload.fatal.isEmpty())
                prompter_.error(caption, upload.fatal);
        }
    }
    refillCategories(level);
    cancelCategory(level);
}

void WebShopAdminModule::cancelCategory(CategoryLevel level)
{
    WebShopCategoryScreen* screen = categoryScreen(level);
    screen->clearInputs();
    editing_[int(level)].reset();
    screen->setEditing(false);
}

void WebShopAdminModule::deleteCategory(CategoryLevel level)
{
    WebShopCategoryScreen* screen = categoryScreen(level);
    const std::optional<qint64> id = screen->selectedId();
    if (!id)
        return;
    Database* shop = connectedShop(webShopUnreachableText());
    if (!shop)
        return;
    std::optional<ShopCategory> category;
    if (!runAction(prompter_, [&] { category = loadCategory(*shop, *id); }))
        return;
    if (!category) {
        refillCategories(level);
        return;
    }
    if (!prompter_.askYesNo(numberedText(&texts_, 154, QStringLiteral("Bekræft")),
                            numberedText(&texts_, 250, QStringLiteral("Vil du slette")) + QLatin1Char(' ')
                                + category->katnavn))
        return;
    if (!runAction(prompter_, [&] { vardolin::deleteCategory(*shop, *id); }))
        return;
    if (editing_[int(level)] == id)
        cancelCategory(level);
    refillCategories(level);
}

std::optional<ShopUploadConfig> WebShopAdminModule::uploadConfig()
{
    std::optional<ShopUploadConfig> config;
    const OutsideAddresses addresses = addresses_();
    runAction(prompter_, [&] { config = shopUploadConfig(SetupRow::read(main_), addresses, state_.firma); });
    return config;
}

void WebShopAdminModule::importStock()
{
    Database* shop = connectedShop(webShopUnreachableText());
    if (!shop)
        return;
    if (!prompter_.askYesNo(caption, stockImportQuestion()))
        return;
    std::optional<QString> refusal;
    const bool replaced = runAction(prompter_, [&] {
        const WaitCursor wait;
        try {
            replaceShopFromStock(main_, *shop);
        } catch (const StockImportRefused& refused) {
            refusal = refused.message();
        }
    });
    if (refusal)
        prompter_.warning(caption, *refusal);
    if (!replaced || refusal)
        return;
    refillCategories(CategoryLevel::Sub);

    const std::optional<ShopUploadConfig> config = uploadConfig();
    if (!config)
        return;
    QProgressDialog progress(QStringLiteral("Overfører billeder ..."), QString(), 0,
                             qMax(1, stockPictureCount(state_.pathToFile)), groups_);
    progress.setWindowTitle(QStringLiteral("Import fra lager"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setValue(0);
    const StockUpload upload = uploadStockPictures(*config, state_.pathToFile, [&](int done, const QString& name) {
        progress.setLabelText(QStringLiteral("Overfører %1 ...").arg(name));
        progress.setValue(done);
    });
    progress.close();
    for (const QString& message : upload.messages)
        prompter_.warning(caption, message);
    if (!upload.fatal.isEmpty()) {
        prompter_.error(caption, upload.fatal);
        return;
    }
    prompter_.information(caption, QStringLiteral("Filer overført"));
    refillCategories(CategoryLevel::Sub);
}

// ---- texts ----

void WebShopAdminModule::openMail()
{
    host_.openScreen(Screen::WebShopSettings);
    mail_->clearInputs();
    mailRow_.reset();
    Database* shop = connectedShop(webShopUnreachableText());
    if (!shop)
        return;
    std::optional<ShopMailTexts> texts;
    if (!runAction(prompter_, [&] { texts = loadMailTexts(*shop); }))
        return;
    if (texts) {
        mail_->load(*texts);
        mailRow_ = texts->rowId;
    }
}

void WebShopAdminModule::saveMail()
{
    Database* shop = connectedShop(webShopUnreachableText());
    if (!shop)
        return;
    if (!mailRow_) {
        prompter_.warning(caption, noShopSettingsRowText());
        return;
    }
    const ShopMailTexts texts = mail_->texts(*mailRow_);
    runAction(prompter_, [&] { saveMailTexts(*shop, texts); });
}

void WebShopAdminModule::openPage(ShopPage page)
{
    host_.openScreen(pageInfo(page).screen);
    WebShopPageScreen* screen = pages_.at(page);
    screen->setHtml(QString());
    pageRows_[page].reset();
    Database* shop = connectedShop(webShopUnreachableText());
    if (!shop)
        return;
    std::optional<ShopPageText> text;
    if (!runAction(prompter_, [&] { text = loadShopPage(*shop, page); }))
        return;
    if (text) {
        screen->setHtml(text->html);
        pageRows_[page] = text->rowId;
    }
}

void WebShopAdminModule::savePage(ShopPage page)
{
    Database* shop = connectedShop(webShopUnreachableText());
    if (!shop)
        return;
    const std::optional<qint64> row = pageRows_[page];
    if (!row) {
        prompter_.warning(caption, noShopSettingsRowText());
        return;
    }
    const QString html = pages_.at(page)->html();
    runAction(prompter_, [&] { saveShopPage(*shop, page, *row, html); });
}

// ---- connection settings ----

void WebShopAdminModule::openSettings()
{
    host_.openScreen(Screen::WebShopFtpSettings);
    settings_->setSaveCaption(numberedText(&texts_, 104, QStringLiteral("Gem")));
    // The settings screen is where a connection that fails is mended: it
    // shows without the shop (and without its products per page) too.
    if (!connections_.webShop || !connections_.webShop->isOpen()) {
        connecting_->showAndPaint();
        runAction(prompter_, [&] {
            try {
                connections_.webShop = connect_(SetupRow::read(main_));
            } catch (const DbError&) {
                connections_.webShop.reset();
            }
        });
        connecting_->close();
    }
    ShopSettings loaded;
    runAction(prompter_, [&] { loaded = loadShopSettings(main_, connections_.webShop.get()); });
    settings_->load(loaded);
}

void WebShopAdminModule::saveSettings()
{
    const ShopSettings s = settings_->settings();
    const QString problem = checkShopSettings(s);
    if (!problem.isEmpty()) {
        prompter_.warning(caption, problem);
        return;
    }
    if (!runAction(prompter_, [&] { saveShopSettings(main_, s); }))
        return;
    state_.pictureRoot = s.billedsti;
    const QString root = s.billedsti.trimmed();
    if (!root.isEmpty()) {
        if (isWindowsPath(root))
            prompter_.warning(caption, windowsPathText(root));
        else
            createShopPictureFolders(root);
    }
    if (s.shopRowId && connections_.webShop)
        runAction(prompter_, [&] { saveShopRowSettings(*connections_.webShop, s); });
}

// ---- sorting ----

void WebShopAdminModule::openSorting()
{
    host_.openScreen(Screen::WebShopSorting);
    sortChanges_.clear();
    sorting_->fillCategories({});
    sorting_->fillProducts({});
    Database* shop = connectedShop(webShopUnreachableText());
    if (!shop)
        return;
    QList<SortCategory> rows;
    if (runAction(prompter_, [&] { rows = loadSortCategories(*shop); }))
        sorting_->fillCategories(rows);
}

void WebShopAdminModule::showSortProducts(const QString& grId)
{
    Database* shop = connectedShop(webShopUnreachableText());
    if (!shop)
        return;
    QList<SortProduct> rows;
    if (runAction(prompter_, [&] { rows = loadSortProducts(*shop, grId); }))
        sorting_->fillProducts(sortChanges_.applied(rows));
}

void WebShopAdminModule::saveSorting()
{
    if (sortChanges_.isEmpty())
        return;
    Database* shop = connectedShop(webShopUnreachableText());
    if (!shop)
        return;
    if (!runAction(prompter_, [&] { sortChanges_.save(*shop); }))
        return;
    QList<SortCategory> rows;
    if (runAction(prompter_, [&] { rows = loadSortCategories(*shop); }))
        sorting_->fillCategories(rows);
    sorting_->fillProducts({});
}

void WebShopAdminModule::cancelSorting()
{
    sortChanges_.clear();
    Database* shop = connections_.webShop.get();
    if (!shop)
        return;
    QList<SortCategory> rows;
    if (runAction(prompter_, [&] { rows = loadSortCategories(*shop); }))
        sorting_->fillCategories(rows);
    sorting_->fillProducts({});
}

// ---- "Opdater Webshop" ----

void WebShopAdminModule::updateItem(const WebShopItemUpdate& update)
{
    const auto checked = checkItemUpdate(update);
    if (const QString* refusal = std::get_if<QString>(&checked)) {
        prompter_.warning(caption, *refusal);
        return;
    }
    const ProductRow& row = std::get<ProductRow>(checked);
    Database* shop = connectedShop(QStringLiteral("Kan ikke forbinde til WebServeren"));
    if (!shop)
        return;

    if (update.photoInShop) {
        const std::optional<ShopUploadConfig> config = uploadConfig();
        if (!config)
            return;
        const PictureUpload upload = [&] {
            const WaitCursor wait;
            return uploadItemPictures(*config, state_.pictureRoot, state_.pathToFile, update.pictureName.trimmed(),
                                      update.largePicture);
        }();
        for (const QString& message : upload.messages)
            prompter_.warning(caption, message);
        if (!upload.fatal.isEmpty()) {
            prompter_.error(caption, upload.fatal);
            return;
        }
    }
    if (runAction(prompter_, [&] { writeProductRow(*shop, row); }))
        prompter_.information(caption, itemUpdatedText());
}

} // namespace vardolin
