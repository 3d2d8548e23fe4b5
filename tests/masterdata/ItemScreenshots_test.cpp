// Renders the item browser, the group screen and the item editor to PNG
// files for review without a display (scripts/screens); in the ordinary
// test run into a temporary folder, checking that each picture was drawn.

#include "ItemsTestSupport.h"

#include "masterdata/ItemEditor.h"
#include "support/ScreenshotFolder.h"

#include <QDir>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// Extends ItemsTest with a picture folder and the ids of the porcelain group and the plate item,
// which the test opens by id.
class ItemScreenshots : public ItemsTest {
protected:
    void SetUp() override
    {
        // mkpath also returns true when the folder already exists, so a rerun into the same folder
        // still passes.
        ASSERT_TRUE(QDir().mkpath(pictures.folder()));
        state.webShopInUse = true;
        // A fixed window size keeps every picture the same size from run to run.
        window->resize(1300, 800);
        window->show();
        porcelain = addItemGroup(db(), QStringLiteral("10"), QStringLiteral("Porcelæn"));
        addItemGroup(db(), QStringLiteral("20"), QStringLiteral("Glas"));
        addItemGroup(db(), QStringLiteral("30"), QStringLiteral("Borde og stole"));
        insertRow(db(), QStringLiteral("lev"), {{"levnr", "1002"}, {"navn", "Glas & Porcelæn ApS"}});
        plate = addItem(db(), {.vnr = QStringLiteral("10-100"), .name = QStringLiteral("Tallerken flad 27 cm"),
                               .stock = 480, .prices = {"3,50", "3,00", "2,75", "3,25", "2,50"}, .plasnr = 1});
        addItem(db(), {.vnr = QStringLiteral("10-110"), .name = QStringLiteral("Tallerken dyb 23 cm"), .stock = 300,
                       .prices = {"3,50", "3,00", "2,75", "3,25", "2,50"}, .plasnr = 2});
        const qint64 cup = addItem(db(), {.vnr = QStringLiteral("10-200"), .name = QStringLiteral("Kaffekop med underkop"),
                                          .stock = 250, .plasnr = 3});
        // The cup gets an empty first price, both flags set and a picture name, so the list and
        // editor pictures show these fields filled.
        db().exec(QStringLiteral("UPDATE vare SET price1 = '', webvis = '1', foto = '1', picnavn = 'kop.jpg' "
                                 "WHERE ID = ?"),
                  {cup});
        // levnr is given the supplier's name, not its number 1002, matching the navn of the
        // supplier row inserted above.
        db().exec(QStringLiteral("UPDATE vare SET levnr = 'Glas & Porcelæn ApS', indpris = '1,10', varelok = 'Reol 4', "
                                 "unit = 'Stk.', webvis = '1', tekst = '<p>Hvid porcelæn, tåler opvaskemaskine.</p>' "
                                 "WHERE ID = ?"),
                  {plate});
        // Each web category is a pair of number and name.
        module->setWebCategories({{QStringLiteral("3"), QStringLiteral("Borddækning")},
                                  {QStringLiteral("7"), QStringLiteral("Glas")}});
    }

    // Saves the whole main window, not a single screen, under the given file name.
    void shoot(const QString& name) { pictures.shoot(window.get(), name); }

    ScreenshotFolder pictures;
    qint64 porcelain = 0;
    qint64 plate = 0;
};

TEST_F(ItemScreenshots, BrowserGroupsAndEditor)
{
    // Each picture is taken of whatever the window shows after the step before it. The item list
    // is reached by opening the porcelain group by id, and the new-item editor comes last.
    window->runCommand(Command::ItemGroupList);
    shoot(QStringLiteral("item-groups"));
    screens().openGroup(porcelain);
    shoot(QStringLiteral("item-list"));
    window->runCommand(Command::NewItemGroup);
    shoot(QStringLiteral("item-group-editor"));
    screens().openItem(plate);
    shoot(QStringLiteral("item-editor"));
    window->runCommand(Command::NewItem);
    shoot(QStringLiteral("item-editor-new"));
}

} // namespace
