// What the customer check, the package editor and "Vare Info" reach of the
// order screen through the program's links: the post codes, the driving
// charge with the total it moves, "Att.", the cover count, and the item of
// the pick list's row or of the selected order line.

#include "wiring/CustomerCheckLinks.h"
#include "wiring/LogisticsAndStockViews.h"
#include "wiring/PackageMemberLinks.h"

#include "masterdata/ItemInfoDialog.h"

#include "orders/OrderEditorModule.h"
#include "orders/OrderScreen.h"
#include "shell/AppState.h"
#include "shell/MainWindow.h"
#include "shell/Texts.h"

#include "support/Fixtures.h"
#include "support/MariaDb.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace vardolin;
using namespace vardolin::test;

namespace {

QLineEdit* field(QWidget* screen, const QString& name)
{
    for (QLineEdit* child : screen->findChildren<QLineEdit*>())
        if (child->accessibleName() == name)
            return child;
    return nullptr;
}

// The title of the item information window the next "Vare Info" shows; the
// window is closed at once. Empty when none showed.
QString itemInfoShownBy(const std::function<void()>& act)
{
    QString title;
    QTimer::singleShot(0, [&title] {
        if (auto* dialog = qobject_cast<ItemInfoDialog*>(QApplication::activeModalWidget())) {
            title = dialog->printout().title;
            dialog->reject();
        }
    });
    act();
    QApplication::processEvents();
    return title;
}

class OrderScreenLinksTest : public DatabaseTest {
protected:
    OrderScreenLinksTest()
    {
        state.workstationId = QStringLiteral("1A2B3C4D192.168.1.20");
        state.startUpDone = true;
        // The fee line every new order starts with.
        insertRow(db(), QStringLiteral("vare"),
                  {{"vnr", "80-1"}, {"vnavn", "Ekspeditionsgebyr"}, {"varetype", 3}, {"price1", "75,00"}});
        insertRow(db(), QStringLiteral("postnr"), {{"postnr", "5000"}, {"Byen", "Odense C"}, {"pris", 350.0}});
        insertRow(db(), QStringLiteral("postnr"), {{"postnr", "5200"}, {"Byen", "Odense V"}});
        window.show();
        window.runCommand(Command::NewOrder);
    }

    const LanguageTexts& loadedTexts()
    {
        texts.load(sourceDir() + QStringLiteral("/data/Dansk.lng"));
        return texts;
    }

    AppState state;
    LanguageTexts texts;
    ScriptedPrompter prompter;
    MainWindow window{state, prompter};
    std::unique_ptr<OrderEditorModule> orders{
        std::make_unique<OrderEditorModule>(db(), state, prompter, loadedTexts(), window, window.commands())};
};

TEST_F(OrderScreenLinksTest, TheCustomerCheckFindsPostCodesAndSetsTheOrderScreensFields)
{
    CustomerCheckLinks links(db(), prompter, texts, *orders, &window);
    OrderScreen* screen = orders->screen();

    struct Case {
        const char* typed;
        std::optional<PostCodeMatch> match;
    };
    const Case cases[] = {
        {"5000", PostCodeMatch{"Odense C", "350"}},
        {"52", PostCodeMatch{"Odense V", ""}}, // the first code beginning with the text, without a price
        {"9999", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::optional<PostCodeMatch> found = links.locatePostCode(QString::fromUtf8(c.typed));
        ASSERT_EQ(found.has_value(), c.match.has_value());
        if (found) {
            EXPECT_EQ(found->town, c.match->town);
            EXPECT_EQ(found->drivingCharge, c.match->drivingCharge);
        }
    }

    // The driving charge moves the total on screen at once; "Att." shows.
    EXPECT_EQ(field(screen, QStringLiteral("Total"))->text(), "75,00");
    links.setDrivingCharge(QStringLiteral("350"));
    EXPECT_EQ(field(screen, QStringLiteral("Pris for kørsel"))->text(), "350");
    EXPECT_EQ(field(screen, QStringLiteral("Total"))->text(), "425,00");
    EXPECT_EQ(orders->entry().head.total, "425,00");
    links.setContactName(QStringLiteral("Jens Hansen"));
    EXPECT_EQ(field(screen, QStringLiteral("Att."))->text(), "Jens Hansen");
    EXPECT_EQ(orders->entry().head.customer.contact, "Jens Hansen");
    EXPECT_TRUE(prompter.shown().isEmpty());
}

TEST_F(OrderScreenLinksTest, ABlankCoverCountIsWrittenBackAsNought)
{
    PackageMemberLinks links(*orders);
    QLineEdit* covers = field(orders->screen(), QStringLiteral("Kuverter"));
    ASSERT_NE(covers, nullptr);

    covers->setText(QStringLiteral("  "));
    EXPECT_EQ(links.takeCoverCount(), "0");
    EXPECT_EQ(orders->entry().head.covers, "0");
    EXPECT_EQ(covers->text(), "0");

    covers->setText(QStringLiteral("40"));
    EXPECT_EQ(links.takeCoverCount(), "40");
    EXPECT_EQ(covers->text(), "40");
}

TEST_F(OrderScreenLinksTest, ItemInfoIsAboutThePickListsRowOrTheSelectedLine)
{
    addItemGroup(db(), QStringLiteral("10"), QStringLiteral("Stole"));
    addItem(db(), {.vnr = QStringLiteral("10-1"), .name = QStringLiteral("Stol"), .stock = 20,
                   .prices = {"25", "", "", "", ""}});
    addItem(db(), {.vnr = QStringLiteral("10-2"), .name = QStringLiteral("Taburet"), .stock = 8,
                   .prices = {"15", "", "", "", ""}});
    addForecastRow(db(), QStringLiteral("10-1"), 20);
    addForecastRow(db(), QStringLiteral("10-2"), 8);
    db().exec(QStringLiteral("UPDATE setup SET forcast = ?"), {QDateTime(QDate(2030, 3, 1), QTime(0, 0))});
    ASSERT_TRUE(window.runCommand(Command::NewOrder));
    LogisticsAndStockViews views(db(), state, prompter, texts, window, *orders);
    OrderScreen* screen = orders->screen();
    // The order's dates, which the pick list needs.
    OrderEntry& entry = orders->entry();
    entry.head.useDate = QStringLiteral("11-03-2030");
    entry.dates.delivery = QDate(2030, 3, 11);
    entry.dates.returnDate = QDate(2030, 3, 12);
    state.forecastFromDay = 10;
    state.forecastToDay = 11;

    // The pick list: the group opened, its second item chosen.
    screen->groupGrid()->setCurrentCell(0, 0);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(screen->groupGrid(), &enter);
    ASSERT_EQ(screen->itemGrid()->rowCount(), 2);
    screen->itemGrid()->setCurrentCell(1, 0);
    state.lastOrderField = OrderField::PickList;
    EXPECT_EQ(itemInfoShownBy([&] { views.showItemInfo(); }), "VareInfo for 10-2  Taburet");

    // The line list: the fee line every new order starts with.
    ASSERT_GE(screen->lineList()->topLevelItemCount(), 1);
    screen->lineList()->setCurrentItem(screen->lineList()->topLevelItem(0));
    state.lastOrderField = OrderField::LineList;
    EXPECT_EQ(itemInfoShownBy([&] { views.showItemInfo(); }), "VareInfo for 80-1  Ekspeditionsgebyr");

    // After any other field: nothing.
    state.lastOrderField = OrderField::CustomerNumber;
    EXPECT_EQ(itemInfoShownBy([&] { views.showItemInfo(); }), "");
    EXPECT_TRUE(prompter.shown().isEmpty());
}

} // namespace
