/*
 * Drives the web shop administration module through its commands and screens against a real shop
 * database, with a scripted prompter that answers questions and records every message.
 * CategoryScreens edits, adds and deletes main categories and sub-groups, and checks how the
 * module reports a shop it cannot reach. ImportScreen replaces the shop's stock and uploads
 * pictures to a local FTP peer. UpdateItem writes one product and its pictures, and TextScreens
 * saves mail texts, pages, settings and sort order. Each test opens a screen with commands.run,
 * sets widgets directly, and checks the shop's tables through categories() and shopText().
 */
#include "WebShopAdminTestSupport.h"

#include "shell/SetupRow.h"
#include "webshop/WebShopAdminScreens.h"
#include "webshop/WebShopImport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>

using namespace vardolin;
using namespace vardolin::test;

namespace {

using Kind = ScriptedPrompter::Kind;

// Two main categories (parent 0) and one sub-group, Glas, under category 2. The returned ids let
// select() find rows regardless of list order.
class CategoryScreens : public WebShopModuleTest {
protected:
    void SetUp() override
    {
        borde = addCategory("1", "Borde", 0);
        stole = addCategory("2", "Stole", 0);
        glas = addCategory("30", "Glas", 2);
    }
    void select(WebShopCategoryScreen* screen, qint64 id)
    {
        // Rows carry the category id in column 0's UserRole data. A failed ASSERT here only leaves
        // the helper, not the calling test.
        for (int row = 0; row < screen->list()->rowCount(); ++row)
            if (screen->list()->item(row, 0)->data(Qt::UserRole).toLongLong() == id)
                screen->selectRow(row);
        ASSERT_EQ(screen->selectedId(), id);
    }
    void type(WebShopCategoryScreen* screen, const QString& number, const QString& name)
    {
        screen->numberField()->setText(number);
        screen->nameField()->setText(name);
    }
    qint64 borde = 0, stole = 0, glas = 0;
};

TEST_F(CategoryScreens, RetThenGemChangesTheLoadedRowAnullereThenGemAdds)
{
    ASSERT_TRUE(commands.run(Command::WebShopMenu));
    EXPECT_EQ(host.shown, Screen::WebShopMenu);
    WebShopCategoryScreen* screen = module->categories().screen(CategoryLevel::Main);
    // Glas has a parent, so the main screen leaves it out; column 4 shows visibility as "Ja".
    ASSERT_EQ(screen->list()->rowCount(), 2); // the main categories only
    EXPECT_EQ(screen->list()->item(1, 4)->text(), "Ja");

    select(screen, stole);
    screen->editButton()->click();
    EXPECT_FALSE(screen->editButton()->isEnabled());
    EXPECT_EQ(screen->nameField()->text(), "Stole");
    type(screen, "2", "Stole og bænke");
    screen->visibleBox()->setChecked(false);
    screen->saveButton()->click();
    // categories() rows read "number name parent visible". After Ret, Gem updates the loaded row
    // instead of adding one, then clears the form and re-checks the visible box.
    EXPECT_EQ(categories(), (QStringList{"1 Borde 0 j", "2 Stole og bænke 0 n", "30 Glas 2 j"}));
    EXPECT_TRUE(screen->editButton()->isEnabled());
    EXPECT_TRUE(screen->nameField()->text().isEmpty());
    EXPECT_TRUE(screen->visibleBox()->isChecked());

    select(screen, borde);
    screen->editButton()->click();
    // Annuller after Ret forgets the loaded row, so the next Gem inserts "3 Telte" and Borde is
    // untouched.
    screen->cancelButton()->click();
    EXPECT_TRUE(screen->editButton()->isEnabled());
    type(screen, "3", "Telte");
    screen->saveButton()->click();
    EXPECT_EQ(categories(), (QStringList{"1 Borde 0 j", "2 Stole og bænke 0 n", "30 Glas 2 j", "3 Telte 0 j"}));
    EXPECT_EQ(screen->list()->rowCount(), 3);
    EXPECT_TRUE(prompter.shown().isEmpty());
}

TEST_F(CategoryScreens, ReopenedAfterRetTheScreenAddsAndLeavesTheLoadedRowAlone)
{
    commands.run(Command::WebShopMenu);
    WebShopCategoryScreen* screen = module->categories().screen(CategoryLevel::Main);
    select(screen, stole);
    screen->editButton()->click();
    ASSERT_EQ(module->categories().editedCategory(CategoryLevel::Main), stole);

    // Opening another screen and coming back drops the row loaded by Ret. The next Gem therefore
    // adds "4 Duge" and leaves Stole as it was.
    commands.run(Command::WebShopGroups);
    commands.run(Command::WebShopMenu);
    EXPECT_FALSE(module->categories().editedCategory(CategoryLevel::Main));
    EXPECT_TRUE(screen->editButton()->isEnabled());
    EXPECT_TRUE(screen->nameField()->text().isEmpty());
    type(screen, "4", "Duge");
    screen->saveButton()->click();
    EXPECT_EQ(categories(), (QStringList{"1 Borde 0 j", "2 Stole 0 j", "30 Glas 2 j", "4 Duge 0 j"}));
}

TEST_F(CategoryScreens, SubGroupsWithTheirMenuAndDeletesOnEachLevel)
{
    commands.run(Command::WebShopGroups);
    WebShopCategoryScreen* groups = module->categories().screen(CategoryLevel::Sub);
    ASSERT_EQ(groups->list()->rowCount(), 1);
    // The menu combo offers the two main categories as parents.
    ASSERT_EQ(groups->menuField()->count(), 2);

    select(groups, glas);
    groups->editButton()->click();
    EXPECT_EQ(groups->menuField()->currentText(), "Stole");
    // A menu name that matches no main category gives one warning and keeps the form in edit mode;
    // "Borde" then sets the parent to 1.
    groups->menuField()->setEditText("Ukendt");
    groups->saveButton()->click();
    EXPECT_EQ(shownTexts(Kind::Warning).size(), 1);
    EXPECT_FALSE(groups->editButton()->isEnabled()); // still editing
    groups->menuField()->setEditText("Borde");
    groups->saveButton()->click();
    EXPECT_EQ(categories(), (QStringList{"1 Borde 0 j", "2 Stole 0 j", "30 Glas 1 j"}));

    type(groups, "40", "Duge");
    groups->saveButton()->click();
    // A new sub-group saved without choosing a menu gets parent 99999999.
    EXPECT_EQ(categories().last(), "40 Duge 99999999 j");

    // Slet on the sub-groups: the main categories stay.
    select(groups, glas);
    // The queued reply answers the delete question, whose text ends with the category's name.
    prompter.answer({true});
    groups->deleteButton()->click();
    ASSERT_EQ(prompter.shown().last().kind, Kind::Question);
    EXPECT_TRUE(prompter.shown().last().text.endsWith(" Glas"));
    EXPECT_EQ(categories(), (QStringList{"1 Borde 0 j", "2 Stole 0 j", "40 Duge 99999999 j"}));

    // Slet on the menu: the sub-groups stay; No deletes nothing.
    commands.run(Command::WebShopMenu);
    WebShopCategoryScreen* menu = module->categories().screen(CategoryLevel::Main);
    select(menu, borde);
    prompter.answer({false});
    menu->deleteButton()->click();
    // Answering No leaves all three rows. Yes removes only Borde, and Duge stays although it is a
    // sub-group.
    EXPECT_EQ(categories().size(), 3);
    prompter.answer({true});
    menu->deleteButton()->click();
    EXPECT_EQ(categories(), (QStringList{"2 Stole 0 j", "40 Duge 99999999 j"}));
    EXPECT_EQ(menu->list()->rowCount(), 1);
}

TEST_F(CategoryScreens, WithoutTheShopTheUserIsTold)
{
    // With the shared connection dropped and a connector that throws, each command must connect
    // afresh and fail.
    connections.webShop.reset();
    module->connection().setConnector([](const SetupRow&) -> std::unique_ptr<Database> {
        throw DbError(DbError::Kind::Connect, "ingen forbindelse", {}, 0);
    });
    for (Command command : {Command::WebShopMenu, Command::WebShopSorting}) {
        prompter.clear();
        commands.run(command);
        // Exactly one error per command, even though the prompter is cleared between runs. The
        // wait window must be hidden again after the failure.
        ASSERT_EQ(shownTexts(Kind::Error).size(), 1);
        EXPECT_TRUE(shownTexts(Kind::Error)[0].startsWith("Kan ikke forbinde til webserveren"));
        // The server's own text follows, under the administration's caption.
        EXPECT_TRUE(shownTexts(Kind::Error)[0].endsWith("ingen forbindelse"));
        EXPECT_EQ(prompter.shown().last().caption, QStringLiteral("Webshop"));
        EXPECT_FALSE(module->connection().window()->isVisible());
    }
}

TEST_F(CategoryScreens, TheWaitWindowIsModalAndNamesTheWebServer)
{
    // The window exists before any command has connected.
    const WebShopConnectingWindow* window = module->connection().window();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Forbinder..."));
    ASSERT_TRUE(window->findChild<QLabel*>());
    EXPECT_EQ(window->findChild<QLabel*>()->text(), QStringLiteral("Forbinder til WebServer vent..."));
    EXPECT_TRUE(window->isModal());
}

// Deleting an item connects over the administration's connection, under the
// item list's own line; the administration's screens keep theirs.
TEST_F(CategoryScreens, AnotherPlaceConnectsUnderItsOwnWaitLine)
{
    connections.webShop.reset();
    QStringList linesWhileConnecting;
    module->connection().setConnector([&](const SetupRow&) -> std::unique_ptr<Database> {
        linesWhileConnecting << module->connection().window()->findChild<QLabel*>()->text();
        throw DbError(DbError::Kind::Connect, "ingen forbindelse", {}, 0);
    });
    // connectedShop takes the error text and the wait line, and returns null when the connector
    // throws. The connector records the label while it is shown: first the caller's line, then the
    // default line for the menu command.
    EXPECT_EQ(module->connection().connectedShop(QStringLiteral("Kan ikke forbinde til webserveren"),
                                                 QStringLiteral("Forbinder til server vent...")),
              nullptr);
    commands.run(Command::WebShopMenu);
    EXPECT_EQ(linesWhileConnecting,
              (QStringList{QStringLiteral("Forbinder til server vent..."), QStringLiteral("Forbinder til WebServer vent...")}));
}

TEST_F(CategoryScreens, ASaveAfterTheConnectionWasDroppedConnectsAgain)
{
    commands.run(Command::WebShopMenu);
    WebShopCategoryScreen* screen = module->categories().screen(CategoryLevel::Main);
    // The menu was loaded over the old connection. Gem must connect again through the new
    // connector and save without any prompt.
    connections.webShop.reset(); // the web-order list connects afresh and fails, say
    module->connection().setConnector([this](const SetupRow&) { return shopDb_.connect(); });
    type(screen, "5", "Lys");
    screen->saveButton()->click();
    EXPECT_EQ(categories().last(), "5 Lys 0 j");
    EXPECT_TRUE(prompter.shown().isEmpty());
}

class ImportScreen : public WebShopModuleTest {
protected:
    void SetUp() override
    {
        // The FTP root mirrors the shopdb/images folders the import uploads into, and setup points
        // ftpserver at the local peer. The main database has one web-shown item with a photo. The
        // shop starts with a different product, A-1, so its replacement is visible.
        ASSERT_TRUE(QDir().mkpath(ftpRoot.filePath("shopdb/images/vare")));
        ASSERT_TRUE(QDir().mkpath(ftpRoot.filePath("shopdb/images/menubilleder")));
        db().exec("UPDATE setup SET ftpserver = ?, shopdb = 'shopdb'", {peer.host()});
        addItemGroup(db(), "10", "Porcelæn");
        addItem(db(), {.vnr = "10-100", .name = "Tallerken"});
        db().exec("UPDATE vare SET webvis = '1', foto = '1', picnavn = 'tallerken.jpg'");
        addCategory("1", "Service", 0);
        insertRow(shop(), "produkter", {{"varenr", "A-1"}});
        writeBytes(program.filePath("pic/vare/tallerken.jpg"), "t");
        writeBytes(program.filePath("pic/menubilleder/porcelaen.jpg"), "p");
    }
    QTemporaryDir ftpRoot;
    FtpPeer peer{ftpRoot.path(), "Festudlejning", "tesmuq2741"};
};

TEST_F(ImportScreen, ReplacesTheShopThenUploads)
{
    // Without a running peer the upload checks are meaningless, so the test stops and prints why.
    ASSERT_TRUE(peer.started()) << peer.errorText().toStdString();
    commands.run(Command::WebShopGroups);
    prompter.answer({true});
    module->categories().screen(CategoryLevel::Sub)->importButton()->click();
    EXPECT_EQ(shownTexts(Kind::Information), QStringList{"Filer overført"});
    // A-1 is gone and only item 10-100 remains. The item group becomes sub-group 10 with parent
    // 99999999, and main category Service is kept. Both pictures are uploaded, and the one
    // information message reports the transfer.
    EXPECT_EQ(categories(), (QStringList{"1 Service 0 j", "10 Porcelæn 99999999 j"}));
    EXPECT_EQ(shopText("SELECT GROUP_CONCAT(varenr) FROM produkter"), "10-100");
    EXPECT_EQ(filesIn(ftpRoot.filePath("shopdb/images/vare")), QStringList{"tallerken.jpg"});
    EXPECT_EQ(filesIn(ftpRoot.filePath("shopdb/images/menubilleder")), QStringList{"porcelaen.jpg"});
    EXPECT_EQ(module->categories().screen(CategoryLevel::Sub)->list()->rowCount(), 1);
}

TEST_F(ImportScreen, ARefusedLogInIsShownAfterTheShopWasReplaced)
{
    ASSERT_TRUE(peer.started()) << peer.errorText().toStdString();
    // A wrong FTP password fails only the upload: products were already replaced, so 10-100 is
    // there, but no files arrive and only an error is shown.
    addresses.ftpPassword = "forkert";
    commands.run(Command::WebShopGroups);
    prompter.answer({true});
    module->categories().importStock();
    ASSERT_EQ(shownTexts(Kind::Error).size(), 1);
    EXPECT_TRUE(shownTexts(Kind::Information).isEmpty());
    EXPECT_EQ(shopText("SELECT GROUP_CONCAT(varenr) FROM produkter"), "10-100");
    EXPECT_TRUE(filesIn(ftpRoot.filePath("shopdb/images/vare")).isEmpty());
}

TEST_F(ImportScreen, NoChangesWithoutYes)
{
    commands.run(Command::WebShopGroups);
    prompter.answer({false});
    module->categories().importStock();
    // On No, the stock question is shown and the shop's products stay A-1.
    EXPECT_EQ(prompter.shown().last().text, stockImportQuestion());
    EXPECT_EQ(shopText("SELECT GROUP_CONCAT(varenr) FROM produkter"), "A-1");
}

class UpdateItem : public WebShopModuleTest {
protected:
    // A valid update that each test alters; price1 uses a decimal comma.
    WebShopItemUpdate item()
    {
        WebShopItemUpdate u;
        u.itemNumber = "10-100";
        u.name = "Tallerken";
        u.group = "10";
        u.kind = "L - Leje";
        u.price1 = "3,50";
        u.webCategory = "7";
        u.showInShop = true;
        return u;
    }
};

TEST_F(UpdateItem, WritesTheProductAndSendsItsPictures)
{
    QTemporaryDir ftpRoot, pictures;
    ASSERT_TRUE(QDir().mkpath(ftpRoot.filePath("fast/images/thumb")));
    ASSERT_TRUE(QDir().mkpath(ftpRoot.filePath("fast/images/vare")));
    FtpPeer peer(ftpRoot.path(), "Festudlejning", "tesmuq2741");
    ASSERT_TRUE(peer.started()) << peer.errorText().toStdString();
    db().exec("UPDATE setup SET ftpserver = ?, shopdb = 'shopdb'", {peer.host()});
    // The expected files land under "fast", not under the setup's shopdb folder.
    addresses.shopFtpFolder = "fast";
    state.pictureRoot = pictures.path();
    // A 1002×600 original. Both expected sizes keep that ratio: 250 wide gives 149.7, so 150 high;
    // 750 high gives 1252.5, so 1252 wide.
    writeJpeg(pictures.filePath("pic/original/bord.jpg"), 1002, 600);

    WebShopItemUpdate u = item();
    u.photoInShop = true;
    u.pictureName = "bord.jpg";
    u.largePicture = true;
    module->itemUpdater().updateItem(u);
    EXPECT_EQ(shownTexts(Kind::Information), QStringList{itemUpdatedText()});
    EXPECT_TRUE(shownTexts(Kind::Warning).isEmpty()) << shownTexts(Kind::Warning).join('\n').toStdString();
    EXPECT_EQ(shopText("SELECT CONCAT(varenr, ' ', billede, ' ', stort_billede) FROM produkter"),
              "10-100 bord.jpg ja");
    EXPECT_EQ(decodeJpegFile(ftpRoot.filePath("fast/images/thumb/bord.jpg")).size(), QSize(250, 150));
    EXPECT_EQ(decodeJpegFile(ftpRoot.filePath("fast/images/vare/bord.jpg")).size(), QSize(1252, 750));
}

TEST_F(UpdateItem, RefusedInputOrNoShopWritesNothing)
{
    WebShopItemUpdate u = item();
    // Kind "G - Gebyr" is refused with a warning before anything is written.
    u.kind = "G - Gebyr";
    module->itemUpdater().updateItem(u);
    EXPECT_EQ(shownTexts(Kind::Warning), QStringList{"ugyldig varetype valg"});

    prompter.clear();
    connections.webShop.reset();
    module->connection().setConnector([](const SetupRow&) -> std::unique_ptr<Database> {
        throw DbError(DbError::Kind::Connect, "ingen forbindelse", {}, 0);
    });
    module->itemUpdater().updateItem(item());
    // This caller's connect error spells "WebServeren", unlike the administration screens' text.
    // No product row may be written.
    ASSERT_EQ(shownTexts(Kind::Error).size(), 1);
    EXPECT_TRUE(shownTexts(Kind::Error)[0].startsWith("Kan ikke forbinde til WebServeren"));
    EXPECT_FALSE(module->connection().window()->isVisible());
    EXPECT_EQ(shopText("SELECT COUNT(*) FROM produkter"), "0");
}

class TextScreens : public WebShopModuleTest {};

TEST_F(TextScreens, MailTextsAndPagesSavedIntoTheShopsRow)
{
    commands.run(Command::WebShopMail);
    // The mail command shows the WebShopSettings screen.
    EXPECT_EQ(host.shown, Screen::WebShopSettings);
    WebShopMailScreen* mail = module->shopTexts().mailScreen();
    EXPECT_EQ(mail->subject()->text(), "Ordre fra webshoppen");
    mail->orderText()->setPlainText("Tak for ordren\nHilsen os");
    mail->approvedText()->setText("Godkendt");
    mail->saveButton()->click();
    EXPECT_EQ(shopText("SELECT ordretekst FROM setup_shoppen"), "Tak for ordren\nHilsen os");
    EXPECT_EQ(shopText("SELECT godkendt_tekst FROM setup_shoppen"), "Godkendt");

    shop().exec("UPDATE setup_shoppen SET omos = '<p>Vi er <b>her</b></p>'");
    commands.run(Command::WebShopAbout);
    EXPECT_EQ(host.shown, Screen::WebShopAbout);
    WebShopPageScreen* page = module->shopTexts().pageScreen(ShopPage::About);
    // The page loads the stored HTML and shows it as plain text. Saving stores a fragment without
    // html/body wrappers, keeps the bold as a font-weight style, and leaves the other page column,
    // nyheder, empty.
    EXPECT_EQ(page->editor()->toPlainText(), "Vi er her");
    page->editor()->append("Ring gerne");
    page->saveButton()->click();
    const QString stored = shopText("SELECT omos FROM setup_shoppen");
    EXPECT_FALSE(stored.contains("<body")) << stored.toStdString();
    EXPECT_FALSE(stored.contains("<html")) << stored.toStdString();
    EXPECT_TRUE(stored.contains("Ring gerne")) << stored.toStdString();
    EXPECT_TRUE(stored.contains("font-weight")) << stored.toStdString();
    EXPECT_EQ(shopText("SELECT nyheder FROM setup_shoppen"), "");
    EXPECT_TRUE(prompter.shown().isEmpty());
}

TEST_F(TextScreens, SettingsSaveUpdatesThePictureFolder)
{
    QTemporaryDir pictures;
    db().exec("UPDATE setup SET shopdb = 'butik', faknr = 77");
    commands.run(Command::WebShopMisc);
    // The misc command shows the WebShopFtpSettings screen; field() finds a line edit by its label
    // text.
    EXPECT_EQ(host.shown, Screen::WebShopFtpSettings);
    WebShopSettingsScreen* screen = module->settings().settingsScreen();
    EXPECT_EQ(screen->saveButton()->text(), "Gem");
    QLineEdit* paging = screen->field("Antalvare pr side");
    ASSERT_TRUE(paging);
    EXPECT_EQ(paging->text(), "20");
    // Non-numeric paging gives one warning and the later checks show that nothing was stored.
    paging->setText("mange");
    screen->saveButton()->click();
    EXPECT_EQ(shownTexts(Kind::Warning).size(), 1);

    paging->setText("12");
    screen->field("Webshop Billied sti")->setText(pictures.filePath("web"));
    screen->field("FTP - Server")->setText("ftp.example.dk");
    screen->newShopBox()->setChecked(true);
    screen->saveButton()->click();
    // Saving moves state.pictureRoot and creates pic/original below it. The setup write keeps
    // columns the screen doesn't show, such as faknr 77.
    EXPECT_EQ(state.pictureRoot, pictures.filePath("web"));
    EXPECT_TRUE(QDir(pictures.filePath("web/pic/original")).exists());
    const SetupRow setup = SetupRow::read(db());
    EXPECT_EQ(setup.text("ftpserver"), "ftp.example.dk");
    EXPECT_EQ(setup.text("nywebshop"), "1");
    EXPECT_EQ(setup.integer("faknr"), 77);
    EXPECT_EQ(shopText("SELECT paging FROM setup_shoppen"), "12");
}

TEST_F(TextScreens, SortingRefusesBadNumbersAndSavesByRow)
{
    const qint64 borde = addCategory("1", "Borde", 0);
    addCategory("2", "Stole", 0);
    const qint64 bord = insertRow(shop(), "produkter", {{"varenr", "60-100"}, {"kat", "1"}});
    commands.run(Command::WebShopSorting);
    WebShopSortingScreen* screen = module->settings().sortingScreen();
    ASSERT_EQ(screen->categories()->rowCount(), 2);
    // A bad sort number is warned about as soon as it is typed, and the cell is cleared.
    screen->categories()->item(0, 2)->setText("x");
    EXPECT_EQ(shownTexts(Kind::Warning).size(), 1);
    EXPECT_EQ(screen->categories()->item(0, 2)->text(), "");
    screen->categories()->item(0, 2)->setText("5");
    // categoryChosen fills the products table for that category. Edits made there survive
    // switching to another category and back, and Gem saves both tables by row id.
    Q_EMIT screen->categoryChosen("1");
    ASSERT_EQ(screen->products()->rowCount(), 1);
    screen->products()->item(0, 3)->setText("3");
    Q_EMIT screen->categoryChosen("2");
    Q_EMIT screen->categoryChosen("1");
    EXPECT_EQ(screen->products()->item(0, 3)->text(), "3"); // kept while another category was shown
    screen->saveButton()->click();
    EXPECT_EQ(shopText("SELECT sortnr FROM produktkategorier WHERE ID = ?", {borde}), "5");
    EXPECT_EQ(shopText("SELECT sortnr FROM produkter WHERE ID = ?", {bord}), "3");

    screen->categories()->item(0, 2)->setText("9");
    // Annuller throws away the unsaved 9, so 5 stays stored.
    screen->cancelButton()->click();
    EXPECT_EQ(shopText("SELECT sortnr FROM produktkategorier WHERE ID = ?", {borde}), "5");
}

} // namespace
