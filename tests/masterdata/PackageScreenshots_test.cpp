// Renders the package list and the package editor to PNG files for review
// without a display (scripts/screens sets VARDOLIN_SCREENSHOT_DIR).

#include "RegistersTestSupport.h"

#include "masterdata/PackageScreens.h"
#include "masterdata/Packages.h"
#include "support/ScreenshotFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QTableWidget>

using namespace vardolin;
using namespace vardolin::test;

namespace {

class PackageScreenshots : public RegistersTest {
protected:
    // Creates PackageScreens over the window's commands, shows the window at a fixed size, and
    // saves two packages through savePackage so the list and the editor have content.
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(pictures.folder()));
        screens = std::make_unique<PackageScreens>(db(), state, prompter, texts, *window, window->commands());
        window->resize(1200, 760);
        window->show();
        addItemGroup(db(), QStringLiteral("30"), QStringLiteral("Glas"));
        addItemGroup(db(), QStringLiteral("40"), QStringLiteral("Porcelæn"));
        addItemGroup(db(), QStringLiteral("50"), QStringLiteral("Bestik"));
        // Only group 30 gets items. These three are what the pick grid can offer.
        addItem(db(), {.vnr = "30-1", .name = "Ølglas 50 cl", .stock = 400, .prices = {"3,50", "3,00", "", "", ""}});
        addItem(db(), {.vnr = "30-2", .name = "Rødvinsglas", .stock = 600, .prices = {"3,75", "3,25", "", "", ""}});
        addItem(db(), {.vnr = "30-3", .name = "Champagneglas", .stock = 250, .prices = {"4,00", "3,50", "", "", ""}});
        PackageDraft package;
        package.nr = QStringLiteral("7");
        package.navn = QStringLiteral("Festpakke for 10 kuverter");
        package.group = QStringLiteral("30");
        package.prices = {QStringLiteral("249,00"), QStringLiteral("229,00"), QStringLiteral("219,00"),
                          QString(), QString()};
        package.moms = QStringLiteral("25");
        package.tekst = QStringLiteral("Glas, tallerkener og bestik til ti.\nLeveres vasket.");
        // Two of the four members name items in groups 40 and 50 that have no items. savePackage
        // stores members without them existing as items.
        for (const auto& [nr, navn, antal, pris] :
             {std::tuple{"30-1", "Ølglas 50 cl", "10", "3,50"}, std::tuple{"30-2", "Rødvinsglas", "10", "3,75"},
              std::tuple{"40-1", "Middagstallerken", "10", "4,00"}, std::tuple{"50-1", "Kniv", "10", "2,00"}})
            package.members.append({nr, navn, pris, antal, "25", {}, {}});
        // savePackage returns a value only when it refuses, so ASSERT_FALSE means the package was
        // stored.
        ASSERT_FALSE(savePackage(db(), package));
        PackageDraft small;
        small.nr = QStringLiteral("8");
        small.navn = QStringLiteral("Kaffepakke");
        // The second package has only a first price, with no members, group or text.
        small.prices[0] = QStringLiteral("89,00");
        ASSERT_FALSE(savePackage(db(), small));
    }

    ScreenshotFolder pictures;
    std::unique_ptr<PackageScreens> screens;
};

TEST_F(PackageScreenshots, ListAndEditor)
{
    window->runCommand(Command::PackageList);
    pictures.shoot(window.get(), QStringLiteral("package-list"));

    QTreeWidget* list = screens->list()->list();
    // Emits the double-click signal for the first line, which opens that package in the editor.
    Q_EMIT list->itemDoubleClicked(list->topLevelItem(0), 1);
    pictures.shoot(window.get(), QStringLiteral("package-editor"));

    // Return on the group grid opens the pick grid for the group it stands on, which the third
    // picture shows.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(screens->editor()->groupGrid(), &enter);
    pictures.shoot(window.get(), QStringLiteral("package-editor-items"));
}

} // namespace
