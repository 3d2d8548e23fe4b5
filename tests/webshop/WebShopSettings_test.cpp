/*
 * Tests the web shop's admin settings against the main database's setup table and the shop
 * database's setup_shoppen and produkter tables. Settings are loaded into a ShopSettings value,
 * checked by checkShopSettings, whose empty result means no fault, and then written to each
 * database by its own save call. Other tests cover the picture folders, the mail texts and pages,
 * which are found through their row's id, and SortChanges, which holds sort numbers until save
 * writes them by id or clear drops them.
 */
#include "WebShopAdminTestSupport.h"

#include "shell/SetupRow.h"
#include "webshop/WebShopSettings.h"
#include "webshop/WebShopSorting.h"
#include "webshop/WebShopTexts.h"

using namespace vardolin;
using namespace vardolin::test;

namespace {

class ShopSettingsTest : public WebShopAdminTest {};

TEST_F(ShopSettingsTest, SavesItsOwnColumnsWhileAnotherWorkstationTakesInvoiceNumbers)
{
    // Starts from a known invoice number and shop database so that the later check on faknr can
    // tell a rewrite from a real step.
    db().exec("UPDATE setup SET faknr = 500, shopdb = 'vardolin_webshop'");
    ShopSettings s = loadShopSettings(db(), &shop());
    ASSERT_TRUE(s.shopRowId);
    EXPECT_EQ(s.paging, "20");

    // Another workstation invoices meanwhile.
    auto other = mainDb_.connect();
    // A second connection takes the next invoice number, moving faknr from 500 to 501 behind the
    // loaded settings.
    other->exec("UPDATE setup SET faknr = LAST_INSERT_ID(faknr) + 1");

    // The padding is expected to be trimmed away when the value is stored.
    s.shopserver = " shop.example.dk:3310 ";
    s.shopnavn = "butik";
    s.ftpserver = "ftp.example.dk";
    s.fraPostnr = "4000";
    s.tilPostnr = "4999";
    s.nywebshop = true;
    s.paging = "24";
    ASSERT_EQ(checkShopSettings(s), "");
    saveShopSettings(db(), s);
    saveShopRowSettings(shop(), s);

    const SetupRow setup = SetupRow::read(db());
    // Still 501, not 500, so saving wrote only its own columns and did not put back the faknr it
    // loaded.
    EXPECT_EQ(setup.integer("faknr"), 501);
    EXPECT_EQ(setup.text("shopserver"), "shop.example.dk:3310");
    // The true flag is stored as the text "1".
    EXPECT_EQ(setup.text("nywebshop"), "1");
    EXPECT_EQ(setup.text("fra_postnr"), "4000");
    // Only paging was changed; lev_tid, master_rabat and bonus_id are expected as 3, 0 and 0.
    EXPECT_EQ(shopText("SELECT CONCAT(paging, '|', lev_tid, '|', master_rabat, '|', bonus_id) FROM setup_shoppen"),
              "24|3|0|0");
}

TEST_F(ShopSettingsTest, RefusesWhatCannotBeStored)
{
    ShopSettings s = loadShopSettings(db(), &shop());
    // A shop database and a row id are given so that the count is what the check is about.
    s.shopdb = "x";
    s.shopRowId = 1;
    // A word instead of a number is refused.
    s.paging = "tyve";
    EXPECT_FALSE(checkShopSettings(s).isEmpty());
    // An emptied count is told, not kept or written as nothing.
    for (const char* emptied : {"", "   "}) {
        s.paging = emptied;
        EXPECT_EQ(checkShopSettings(s), "\"Antalvare pr side\" skal udfyldes med et helt tal.");
    }
    s.paging = "20";
    // A host name with a space is refused, while a bracketed IPv6 address with a port passes.
    s.shopserver = "shop server";
    EXPECT_FALSE(checkShopSettings(s).isEmpty());
    s.shopserver = "[::1]:3307";
    EXPECT_EQ(checkShopSettings(s), "");
}

TEST(ShopPictureFolders, CreatedWhereMissing)
{
    QTemporaryDir dir;
    // Only pic/vare exists beforehand, so the call must make the missing folders around it.
    ASSERT_TRUE(QDir().mkpath(dir.filePath("billeder/pic/vare")));
    // An empty result means no folder failed to be made.
    EXPECT_TRUE(createShopPictureFolders(dir.filePath("billeder")).isEmpty());
    for (const char* folder : {"pic", "pic/vare", "pic/menu", "pic/menubilleder", "pic/original", "pic/thumb"})
        EXPECT_TRUE(QDir(dir.filePath("billeder")).exists(folder)) << folder;
}

TEST_F(ShopSettingsTest, MailTextsAndPagesByTheRowsId)
{
    // Empty when setup_shoppen has no row, as the end of this test shows.
    auto mail = loadMailTexts(shop());
    ASSERT_TRUE(mail);
    mail->ordretekst = "Tak for din ordre\nVi vender tilbage";
    mail->mailSubject = "Ordre fra Festudlejning";
    saveMailTexts(shop(), *mail);
    EXPECT_EQ(loadMailTexts(shop())->ordretekst, "Tak for din ordre\nVi vender tilbage");
    EXPECT_EQ(loadMailTexts(shop())->mailSubject, "Ordre fra Festudlejning");

    const auto page = loadShopPage(shop(), ShopPage::Terms);
    ASSERT_TRUE(page);
    // The page is written to the row the load found, through its rowId; only the terms column
    // changes and omos stays empty.
    saveShopPage(shop(), ShopPage::Terms, page->rowId, "<p>Betingelser</p>");
    EXPECT_EQ(shopText("SELECT betingelser FROM setup_shoppen"), "<p>Betingelser</p>");
    EXPECT_EQ(shopText("SELECT omos FROM setup_shoppen"), "");

    // The body's attributes and the newlines just inside the body are cut away; text without a
    // body comes back unchanged.
    EXPECT_EQ(htmlBodyFragment("<!DOCTYPE HTML><html><head></head><body style=\"x\">\n<p>Hej</p>\n</body></html>"),
              "<p>Hej</p>");
    EXPECT_EQ(htmlBodyFragment("<p>kun</p>"), "<p>kun</p>");

    shop().exec("DELETE FROM setup_shoppen");
    EXPECT_FALSE(loadMailTexts(shop()));
    EXPECT_FALSE(loadShopPage(shop(), ShopPage::News));
}

TEST_F(ShopSettingsTest, SortNumbersWrittenByIdOnSaveDroppedOnCancel)
{
    const qint64 borde = addCategory("1", "Borde", 0);
    const qint64 stole = addCategory("2", "Stole", 0);
    // The "n" marks this category hidden, so only two categories are loaded for sorting.
    addCategory("3", "Skjult", 0, "n");
    const qint64 bord = insertRow(shop(), "produkter", {{"varenr", "60-100"}, {"kat", "1"}, {"sortnr", 2}});
    const qint64 bord2 = insertRow(shop(), "produkter", {{"varenr", "60-110"}, {"kat", "1"}, {"sortnr", 1}});
    insertRow(shop(), "produkter", {{"varenr", "50-100"}, {"kat", "2"}});

    ASSERT_EQ(loadSortCategories(shop()).size(), 2);
    const auto products = loadSortProducts(shop(), "1");
    ASSERT_EQ(products.size(), 2);
    // Products come in sort number order: bord2, numbered 1, before bord, numbered 2.
    EXPECT_EQ(products[0].id, bord2);

    SortChanges changes;
    // A decimal is refused as a sort number and not kept.
    EXPECT_FALSE(changes.setCategory(stole, "1,5"));
    EXPECT_TRUE(changes.setCategory(stole, "1"));
    EXPECT_TRUE(changes.setCategory(borde, "2"));
    EXPECT_TRUE(changes.setProduct(bord, "1"));
    // An empty number is kept as a change and later written as NULL.
    EXPECT_TRUE(changes.setProduct(bord2, ""));
    // Another category's products shown meanwhile: the changes stay.
    EXPECT_EQ(changes.applied(loadSortProducts(shop(), "1"))[1].sortnr.toInt(), 1);
    loadSortProducts(shop(), "2");
    changes.save(shop());
    // A successful save leaves no pending changes.
    EXPECT_TRUE(changes.isEmpty());
    const auto sorted = loadSortCategories(shop());
    // Stole, now numbered 1, sorts before Borde, now numbered 2.
    EXPECT_EQ(sorted[0].katnavn, "Stole");
    EXPECT_EQ(shopText("SELECT sortnr FROM produkter WHERE ID = ?", {bord}), "1");
    EXPECT_EQ(shopText("SELECT sortnr FROM produkter WHERE ID = ?", {bord2}), "NULL");

    changes.setCategory(stole, "9");
    // Dropping the change before saving means the save writes nothing and Stole keeps 1.
    changes.clear();
    changes.save(shop());
    EXPECT_EQ(shopText("SELECT sortnr FROM produktkategorier WHERE ID = ?", {stole}), "1");
}

} // namespace
