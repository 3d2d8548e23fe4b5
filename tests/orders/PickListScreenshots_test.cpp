// Renders the order screen with its item grid filled, and the add-item
// dialog, to PNG files for review without a display. scripts/screens runs
// these with VARDOLIN_SCREENSHOT_DIR set; in the ordinary test run they render
// into a temporary folder and check that every picture was drawn.

#include "OrderTestSupport.h"

#include "masterdata/ItemGroups.h"
#include "orders/AddItemDialog.h"
#include "orders/OrderScreen.h"
#include "orders/PickListPanel.h"
#include "support/Fixtures.h"
#include "support/ScreenshotFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QTableWidget>

using namespace vardolin;
using namespace vardolin::test;

namespace {

class PickListScreenshots : public OrderEditorTest {
protected:
    // The folder is created before any shot, and a failure stops the test before anything is
    // rendered.
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(pictures.folder())); }

    ScreenshotFolder pictures;
};

TEST_F(PickListScreenshots, ItemGridAndAddItemDialog)
{
    setForecastBase(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    addItemGroup(db(), QStringLiteral("10"), QStringLiteral("Porcelæn"));
    const struct {
        const char* vnr;
        const char* name;
        const char* price;
        double free;
    } items[] = {{"10-100", "Tallerken, flad", "3,50", 240}, {"10-110", "Tallerken, dyb", "3,50", 180},
                 {"10-200", "Kaffekop med underkop", "4,00", 96}, {"10-300", "Kagetallerken", "2,75", 120},
                 {"10-400", "Flødekande", "6,00", 14}, {"10-500", "Sukkerskål", "", 12}};
    for (const auto& item : items) {
        addItem(db(), {.vnr = QString::fromUtf8(item.vnr), .name = QString::fromUtf8(item.name), .stock = 300,
                       .prices = {QString::fromUtf8(item.price), "", "", "", ""}});
        addForecastRow(db(), QString::fromUtf8(item.vnr), item.free);
    }
    addPackage(db(), {.nr = "1", .name = "Kaffeselskab for 12", .group = "10", .prices = {"95", "", "", "", ""}});
    addPackageMember(db(), QStringLiteral("1"), QStringLiteral("10-200"), QStringLiteral("12"));
    addPackageMember(db(), QStringLiteral("1"), QStringLiteral("10-300"), QStringLiteral("12"));
    addPackageMember(db(), QStringLiteral("1"), QStringLiteral("10-400"), QStringLiteral("1"));
    // An order line of 40 for 10-100, so the grid shows that item's count with the order's share
    // taken off (240 less 40 gives 200).
    addWorkLine(db(), {.pcnr = state.workstationId, .vnr = QStringLiteral("10-100"), .antal = QStringLiteral("40")});

    state.programTitle = QStringLiteral("Vardolin 2.19");
    state.orderEditMode = OrderEditMode::NewOrder;
    state.forecastFromDay = 10;
    state.forecastToDay = 12;
    entry.dates.delivery = QDate(2024, 3, 11);
    entry.head.useDate = QStringLiteral("11-03-2024");
    entry.head.covers = QStringLiteral("40");
    entry.head.groups = loadItemGroups(db());

    OrderScreen screen(db(), prompter, texts, editor);
    screen.resize(1200, 700);
    screen.refresh();
    screen.show();
    // Row 0 is group 10, and the mouse path lists its items.
    screen.pickList()->pickGroupAt(0, PickPath::Mouse);
    // One package row and six items. The package can be made 8 times: cups 96 / 12 = 8, plates 120
    // / 12 = 10, jugs 14 / 1 = 14, and the lowest wins.
    ASSERT_EQ(screen.itemGrid()->rowCount(), 7);
    pictures.shoot(&screen, QStringLiteral("pick-list-items"));

    // pickRow returns the request the dialog would be opened with; its form is copied and given
    // extra texts before setRequest.
    const std::optional<AddItemRequest> picked = screen.pickList()->pickList().pickRow(3, RowGesture::DoubleClick);
    ASSERT_TRUE(picked);
    AddItemDialog* dialog = screen.pickList()->addItemDialog();
    AddItemForm form = picked->form;
    form.orderText = QStringLiteral("Leveres i kasser à 24 stk.");
    form.followText = QStringLiteral("Skylles før retur");
    form.description = QStringLiteral("<p><b>Kaffekop</b> i hvidt porcelæn med underkop, 18 cl.</p>");
    dialog->setRequest(form, picked->item);
    dialog->show();
    // Lets the shown dialog lay out and paint before it is captured.
    QCoreApplication::processEvents();
    pictures.shoot(dialog, QStringLiteral("add-item"));
    // Both windows are hidden so the test leaves nothing on screen.
    dialog->hide();
    screen.hide();
}

} // namespace
