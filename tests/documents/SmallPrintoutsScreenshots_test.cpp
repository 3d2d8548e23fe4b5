// Renders the screen "Udskrifter og Lister", the stock-value dialog and the
// access-code dialog of the template download to PNG files for review
// without a display (scripts/screens sets VARDOLIN_SCREENSHOT_DIR).

#include "documents/PrintOrder.h"
#include "documents/SmallPrintoutsModule.h"
#include "documents/TemplateDownload.h"

#include "shell/AppState.h"
#include "shell/MainWindow.h"
#include "support/Fixtures.h"
#include "support/ScreenshotFolder.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QLineEdit>
#include <QTreeWidget>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// Builds a main window and the small-printouts module over four item groups, then saves pictures
// of the printouts screen, of the stock-value dialog with one group unticked, and of the
// access-code dialog with a code typed in. NoOutput stands in for the document output. It reports
// no printer problem and accepts every document it is given without writing anything, so nothing
// is printed or saved while the pictures are taken. The module takes the window's command set, so
// running Command::Printouts on the window reaches it.
class NoOutput final : public DocumentOutput {
public:
    QString printerProblem() override { return {}; }
    bool produce(const ProducedDocument&, QString*) override { return true; }
};

class SmallPrintoutsScreenshots : public DatabaseTest {};

TEST_F(SmallPrintoutsScreenshots, PrintoutsStockValueAndAccessCode)
{
    ScreenshotFolder pictures;
    ASSERT_TRUE(QDir().mkpath(pictures.folder()));
    addItemGroup(db(), QStringLiteral("10"), QStringLiteral("Borde"));
    addItemGroup(db(), QStringLiteral("20"), QStringLiteral("Stole"));
    addItemGroup(db(), QStringLiteral("30"), QStringLiteral("Glas"));
    addItemGroup(db(), QStringLiteral("40"), QStringLiteral("Porcelæn"));

    AppState state;
    state.startUpDone = true;
    ScriptedPrompter prompter;
    MainWindow window(state, prompter);
    NoOutput output;
    // The module is built on window.commands(), so runCommand on the window reaches it. A default
    // LocalSettings is enough for the pictures.
    SmallPrintoutsModule module(db(), state, prompter, window, window.commands(), LocalSettings{}, output, &window);
    window.resize(1200, 760);
    window.show();

    window.runCommand(Command::Printouts);
    pictures.shoot(&window, QStringLiteral("printouts"));

    module.stockValueDialog()->open();
    // Unticking the third listed group makes the picture show ticked and unticked rows side by
    // side.
    module.stockValueDialog()->list()->topLevelItem(2)->setCheckState(0, Qt::Unchecked);
    pictures.shoot(module.stockValueDialog(), QStringLiteral("stock-value-dialog"));
    module.stockValueDialog()->hide();

    // A typed code is filled in before showing, so the picture shows a filled field rather than an
    // empty one.
    module.accessCodeDialog()->codeField()->setText(QStringLiteral("hemmelig"));
    module.accessCodeDialog()->show();
    pictures.shoot(module.accessCodeDialog(), QStringLiteral("template-access-code"));
    module.accessCodeDialog()->hide();
}

} // namespace
