// Renders the order's line list and the line edit dialog to PNG files for
// review without a display. scripts/screens runs these with
// VARDOLIN_SCREENSHOT_DIR set; in the ordinary test run they render into a
// temporary folder and check that every picture was drawn.

#include "OrderTestSupport.h"

#include "orders/LineEditDialog.h"
#include "orders/LineListPanel.h"
#include "orders/OrderLines.h"
#include "support/ScreenshotFolder.h"

#include <QDir>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// Fixture on OrderEditorTest, whose db(), state, prompter, texts, editor and entry the test uses;
// it adds the picture folder and a helper that types work lines.
class LineScreenshots : public OrderEditorTest {
protected:
    void SetUp() override
    {
        // The picture folder and any missing parents are created first; if that fails the test
        // stops here instead of failing later inside shoot().
        ASSERT_TRUE(QDir().mkpath(pictures.folder()));
        state.orderEditMode = OrderEditMode::NewOrder;
        // The title becomes the start of the edit dialog's caption below.
        state.programTitle = QStringLiteral("Vardolin 2.19");
    }

    // Inserts one gemvare row for this workstation's pcnr and returns its new ID; quantities and
    // prices go in as text with a comma decimal, and every row is stored with otekstshow "1".
    qint64 addLine(const char* vnr, const char* name, const char* antal, const char* type, const char* price,
                   const char* rt = "0", const char* status = "0", const char* kuvert = "0")
    {
        return insertRow(db(), QStringLiteral("gemvare"),
                         {{"pcnr", state.workstationId}, {"vnr", vnr}, {"vnavn", QString::fromUtf8(name)},
                          {"antal", antal}, {"varetype", type}, {"price1", price}, {"rt", rt}, {"status", status},
                          {"kuvert", kuvert}, {"otekstshow", "1"}});
    }

    ScreenshotFolder pictures;
};

TEST_F(LineScreenshots, LineListAndEditDialog)
{
    // Lines of several types in screen order; only the chair line's ID is kept, to open that line
    // in the edit dialog afterwards.
    addLine("80-1", "Ekspeditionsgebyr", "1", "3", "75,00");
    addLine("10", "Stole", "0", "10", "");
    const qint64 chair = addLine("10-1", "Klapstol, hvid", "40", "0", "12,50", "-10%", "0", "1");
    addLine("10-1-a", "Med hvide betræk", "0", "30", "");
    addLine("20-3", "Bord 80 x 180 cm", "6", "0", "65,00", "-50");
    addLine("30-P*5", "Glaspakke (6 pers.)", "8", "8", "90,00");
    addLine("30-1", "Rødvinsglas", "48", "19", "");
    addLine("90-100", "Opvask", "46", "3", "1,50", "0", "1");

    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    // The covers field is hidden and kept out of the layout, so the picture holds only the list,
    // yet the panel still gets it.
    auto* list = new QTreeWidget(&host);
    auto* covers = new QLineEdit(&host);
    covers->hide();
    layout->addWidget(list);
    LineListPanel panel(db(), prompter, texts, editor, list, covers, &host);
    panel.fill();
    // Selecting the third top-level row puts a highlighted row into the picture.
    list->setCurrentItem(list->topLevelItem(2));
    host.resize(720, 300);
    host.show();
    pictures.shoot(&host, QStringLiteral("order-lines"));
    // Hidden again so only the dialog is on screen for the second picture.
    host.hide();

    OrderLines lines(db(), state, prompter, texts);
    std::optional<LineEditSession> session = lines.openLine(chair, entry);
    ASSERT_TRUE(session);
    // The forecast is set on the session's form before start() is called, so the dialog is started
    // with that value.
    session->form().forecast = QStringLiteral("120");
    LineEditDialog* dialog = panel.editDialog();
    dialog->start(*session, state.programTitle + QStringLiteral(": Ret vare"));
    dialog->show();
    pictures.shoot(dialog, QStringLiteral("line-edit"));
    dialog->hide();
}

} // namespace
