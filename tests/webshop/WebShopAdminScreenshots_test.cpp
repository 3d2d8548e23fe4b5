// Renders the web shop's administration screens to PNG files for review
// without a display. scripts/screens runs these with VARDOLIN_SCREENSHOT_DIR
// set; in the ordinary test run they render into a temporary folder and
// check that every picture was drawn.

#include "WebShopAdminTestSupport.h"

#include "support/ScreenshotFolder.h"
#include "webshop/WebShopAdminScreens.h"

#include <QTableWidget>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// SetUp gives every screen content: three main categories, one of them hidden ("n"), three
// sub-groups with parents, two sorted products in category 1, shop texts including an HTML front
// page, and setup values for the settings screen.
class WebShopAdminScreenshots : public WebShopModuleTest {
protected:
    void SetUp() override
    {
        // The folder must exist before any shot is written into it.
        ASSERT_TRUE(QDir().mkpath(pictures.folder()));
        addCategory("1", "Borde og stole", 0);
        addCategory("2", "Service", 0);
        addCategory("3", "Telte", 0, "n");
        addCategory("10", "Porcelæn", 2);
        addCategory("20", "Bestik", 2);
        addCategory("60", "Banketborde", 1);
        shop().exec("UPDATE produktkategorier SET gruppe_tekst = 'Til fest og hverdag' WHERE gr_id = 10");
        insertRow(shop(), "produkter", {{"varenr", "60-100"}, {"varenavn", "Banketbord 80x180 cm"}, {"kat", "1"}, {"sortnr", 1}});
        insertRow(shop(), "produkter", {{"varenr", "60-110"}, {"varenavn", "Rundt bord Ø150 cm"}, {"kat", "1"}, {"sortnr", 2}});
        shop().exec("UPDATE setup_shoppen SET ordretekst = 'Tak for din bestilling.\nVi bekræfter ordren hurtigst muligt.', "
                    "ordreb_bund = 'Med venlig hilsen', godkendt_tekst = 'Din ordre er godkendt', "
                    "bundtekst = 'Festudlejning · Havnegade 3 · 4000 Roskilde', "
                    "forside_tekst = '<h2>Velkommen</h2><p>Lej <b>alt</b> til festen hos os.</p>'");
        db().exec("UPDATE setup SET shopdb = 'vardolin_webshop', shopnavn = 'kvix', ftpserver = 'ftp.example.dk', "
                  "ftpnavn = 'Festudlejning', billedsti = '/srv/billeder', fra_postnr = '4000', til_postnr = '4999'");
    }

    // Every shown screen is drawn at the same 1000×560 size so the pictures compare.
    void shoot(QWidget* widget, const QString& name) { pictures.shootShown(widget, name, QSize(1000, 560)); }

    ScreenshotFolder pictures;
};

TEST_F(WebShopAdminScreenshots, EveryScreen)
{
    commands.run(Command::WebShopMenu);
    shoot(module->categories().screen(CategoryLevel::Main), "webshop-menu");

    commands.run(Command::WebShopGroups);
    WebShopCategoryScreen* groups = module->categories().screen(CategoryLevel::Sub);
    // Selecting a row and calling editCategory captures the form in edit mode with a loaded
    // sub-group.
    groups->selectRow(0);
    module->categories().editCategory(CategoryLevel::Sub);
    shoot(groups, "webshop-groups-edit");

    commands.run(Command::WebShopMail);
    shoot(module->shopTexts().mailScreen(), "webshop-mail");

    commands.run(Command::WebShopFrontPage);
    shoot(module->shopTexts().pageScreen(ShopPage::FrontPage), "webshop-frontpage");
    commands.run(Command::WebShopTerms);
    shoot(module->shopTexts().pageScreen(ShopPage::Terms), "webshop-terms");

    commands.run(Command::WebShopMisc);
    shoot(module->settings().settingsScreen(), "webshop-settings");

    commands.run(Command::WebShopSorting);
    WebShopSortingScreen* sorting = module->settings().sortingScreen();
    // The products table stays empty until categoryChosen is emitted with the first category's
    // number from column 1.
    sorting->categories()->setCurrentCell(0, 0);
    Q_EMIT sorting->categoryChosen(sorting->categories()->item(0, 1)->text());
    shoot(sorting, "webshop-sorting");

    // The wait window is visible only while connecting, so it is shown just for its shot and
    // hidden right after, at its own size.
    module->connection().window()->show();
    pictures.shoot(module->connection().window(), "webshop-connecting");
    module->connection().window()->hide();
    // The tour must pass without any question or message.
    EXPECT_TRUE(prompter.shown().isEmpty());
}

} // namespace
