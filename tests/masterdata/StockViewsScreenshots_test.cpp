// Renders the stock status, the item information window, the six-week view
// and the "ViewVare" screen to PNG files for review without a display
// (scripts/screens); in the ordinary test run they render into a temporary
// folder. Each picture is checked as a reviewer would: nothing cut, the
// Danish letters shown.

#include "masterdata/ItemInfoDialog.h"
#include "masterdata/SixWeekWindow.h"
#include "masterdata/StockStatusScreen.h"
#include "masterdata/ViewVare.h"
#include "masterdata/ViewVareScreen.h"
#include "shell/AppState.h"
#include "shell/LocalSettings.h"
#include "shell/MainWindow.h"
#include "support/Fixtures.h"
#include "support/ScreenshotFolder.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QKeyEvent>
#include <QTableWidget>

using namespace vardolin;
using namespace vardolin::test;

namespace {

class StockViewsScreenshots : public DatabaseTest {
protected:
    void SetUp() override
    {
        // ASSERT in SetUp stops the test before any picture is drawn when the folder cannot be
        // made.
        ASSERT_TRUE(QDir().mkpath(pictures.folder()));
        // The forecast starts ten days before today, so today is forecast day 10 and the forecast
        // days 12, 13 and 20 used below fall just after it.
        db().exec("UPDATE setup SET forcast = ?", {QDateTime(today.addDays(-10), QTime(0, 0))});
        addItemGroup(db(), "10", "Porcelæn");
        addItemGroup(db(), "20", "Borde og stole");
        // Names with Danish letters, so the pictures that expect them have some to show.
        const struct {
            const char* vnr;
            const char* name;
            int stock;
        } items[] = {{"10-100", "Middagstallerken", 400}, {"10-110", "Dyb tallerken", 250},
                     {"10-200", "Kaffekop med underkop", 300}, {"20-100", "Klapbord 180 cm", 40},
                     {"20-200", "Klapstol hvid", 200}};
        for (const auto& item : items) {
            addItem(db(), {.vnr = item.vnr, .name = QString::fromUtf8(item.name), .stock = item.stock});
            // Each pair is a forecast day and the count free that day; for "Klapbord 180 cm"
            // (stock 40) day 12 gets 40 - 120 = -80 and day 13 gets -120, so negative counts
            // appear.
            addForecastRow(db(), item.vnr, item.stock, {{12, item.stock - 120}, {13, item.stock - 160}, {20, -4}});
        }
        // Four orders, 2000 to 2003, for customers 20450 to 20453. They are delivered 1 to 4 days
        // and returned 4 to 7 days after today, and each rents 40, 80, 120 or 160 of "10-100".
        // Order 2002 has status "2", the others "1".
        for (int i = 0; i < 4; ++i) {
            const QString nr = QString::number(2000 + i);
            addOrderHead(db(), {.ordrenr = nr, .custnr = QStringLiteral("2045%1").arg(i),
                                .name = QStringList{"Hansen Fest ApS", "Jensens Telte", "Grethe Sørensen",
                                                    "Ålborg Golfklub"}[i],
                                .status = i == 2 ? "2" : "1", .delivery = QDateTime(today.addDays(1 + i), QTime(9, 0)),
                                .returned = QDateTime(today.addDays(4 + i), QTime(14, 0))});
            addOrderLine(db(), {.ordrenr = nr, .vnr = "10-100", .antal = QString::number(40 * (i + 1))});
        }
        // The default WindowPlacement is the size the window takes when the settings file names
        // none.
        window.resize(WindowPlacement{}.width, WindowPlacement{}.height);
        window.show();
    }

    const QDate today = QDate::currentDate();
    AppState state;
    ScriptedPrompter prompter;
    MainWindow window{state, prompter};
    ScreenshotFolder pictures;
};

TEST_F(StockViewsScreenshots, StockStatusAndItemInformation)
{
    // Opens the screen, picks the first group row and lists it, so the picture shows a filled item
    // list.
    StockStatusModule stock(db(), prompter, window, window.commands());
    stock.open();
    stock.screen()->groupList()->selectRow(0);
    stock.list();
    pictures.shoot(&window, QStringLiteral("lagerstatus"), DanishLetters::Expected);

    ItemInfoDialog dialog(db(), prompter, &window);
    // An empty print handler, so nothing is printed while the dialog is shown.
    dialog.setPrintHandler([](const ItemInfoPrint&) {});
    // The item must exist, since the result is dereferenced; the use date is three days after
    // today.
    dialog.load(*itemInfoItemByNumber(db(), "10-100"), today.addDays(3), today.addDays(2));
    dialog.show();
    pictures.shoot(&dialog, QStringLiteral("vareinfo"));
    dialog.hide();
}

TEST_F(StockViewsScreenshots, SixWeekViewAndItemChoice)
{
    SixWeekModule module(db(), prompter, window, window.commands(), &window);
    // Before any item is chosen: the headings stand whole over no rows.
    module.showSixWeekView();
    // No "ViewVare" choice has been saved yet, so the grid is empty; ASSERT keeps the picture from
    // being taken otherwise.
    ASSERT_EQ(module.window()->grid()->rowCount(), 0);
    pictures.shoot(module.window(), QStringLiteral("uge-forcast-tom"), DanishLetters::Expected);
    module.window()->hide();

    // Choosing three items gives the next six-week view rows to show.
    saveViewVare(db(), {{"10-100", "Middagstallerken"}, {"10-200", "Kaffekop med underkop"},
                        {"20-100", "Klapbord 180 cm"}});
    module.showSixWeekView();
    pictures.shoot(module.window(), QStringLiteral("uge-forcast"), DanishLetters::Expected);
    module.window()->hide();

    // The chooser is drawn on the main window with the items of group 10 listed.
    module.openItemChoice();
    module.pickGroup(QStringLiteral("10"));
    pictures.shoot(&window, QStringLiteral("viewvare"));
}

} // namespace
