// The accounting's screens over a fresh database: what the buttons write and
// say, and their pictures for review.

#include "documents/ExportScreens.h"
#include "documents/ExportsModule.h"
#include "shell/AppState.h"
#include "shell/Commands.h"
#include "shell/Screens.h"
#include "support/FileBytes.h"
#include "support/Fixtures.h"
#include "support/ScreenshotFolder.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// Builds a timestamp at a whole hour, 08:00 unless told otherwise, so delivery and return times
// sit inside their day and never on a range's edge.
QDateTime at(int y, int m, int d, int h = 8)
{
    return QDateTime(QDate(y, m, d), QTime(h, 0));
}

// Two invoices in March 2024 with a line each, and the groups and items.
void addInvoices(Database& db)
{
    addItemGroup(db, QStringLiteral("10"), QStringLiteral("Porcelæn"));
    addItem(db, {.vnr = "10-100", .name = "Tallerken"});
    addItem(db, {.vnr = "10-200", .name = "Kop"});
    // Each head's invoice date follows its return by a day, and the two invoice dates are the
    // first and last day of the printout test's range, which is how that test shows both ends of a
    // range count.
    addOrderHead(db, {.ordrenr = "1001", .custnr = "20456789", .name = "Hansen Fest", .status = "3",
                      .delivery = at(2024, 3, 1), .returned = at(2024, 3, 2), .faknr = "17",
                      .fakdate = QDate(2024, 3, 3)});
    // Two at 100,00 makes 200 and the other order's five at 4,00 makes 20; these are the totals
    // the rentals test reads for the group's two items.
    addOrderLine(db, {.ordrenr = "1001", .linienr = 1, .vnr = "10-100", .name = "Tallerken", .antal = "2",
                      .price1 = "100,00"});
    addOrderHead(db, {.ordrenr = "1002", .custnr = "30405060", .name = "Jensen Bryllup", .status = "3",
                      .delivery = at(2024, 3, 10), .returned = at(2024, 3, 11), .faknr = "18",
                      .fakdate = QDate(2024, 3, 12)});
    addOrderLine(db, {.ordrenr = "1002", .linienr = 1, .vnr = "10-200", .name = "Kop", .antal = "5",
                      .price1 = "4,00"});
}

// A minimal screen host: the stack the main window keeps.
class TestHost final : public ScreenHost {
public:
    // Every override passes straight to the stack, so visibleScreen answers with whatever screen
    // the module's commands last showed.
    void hideAllPanels() override { stack.hideAll(); }
    void showScreen(Screen screen) override { stack.showScreen(screen); }
    std::optional<Screen> visibleScreen() const override { return stack.visibleScreen(); }
    QWidget* screenWidget(Screen screen) const override { return stack.screenWidget(screen); }
    void setScreenWidget(Screen screen, QWidget* widget) override { stack.setScreenWidget(screen, widget); }
    // The step is discarded, so only the stack's hideAll runs when panels are hidden.
    void addHideAllPanelsStep(std::function<void()>) override {}
    ScreenStack stack;
};

// Each test gets the fresh database with the two invoices, a temporary folder for the exported
// files, and a prompter that records each message and answers questions from the list given to
// answer.
class ExportScreensTest : public DatabaseTest {
protected:
    void SetUp() override { addInvoices(db()); }
    QTemporaryDir folder;
    ScriptedPrompter prompter;
};

} // namespace

TEST_F(ExportScreensTest, InvoiceExportWritesBothFilesOrSaysWhyNot)
{
    InvoiceExportScreen screen(db(), prompter);
    // prepare gets an empty folder path, so the first export has nowhere to write and must stop at
    // one warning without the success message.
    screen.prepare(QDate(2024, 3, 1), QString());
    screen.setRange(QDate(2024, 3, 1), QDate(2024, 3, 31));
    screen.exportInvoices();
    ASSERT_EQ(prompter.count(ScriptedPrompter::Kind::Warning), 1);
    EXPECT_EQ(prompter.count(ScriptedPrompter::Kind::Information), 0);

    // Clearing makes the next checks see this run's messages alone.
    prompter.clear();
    screen.setFolder(folder.path());
    screen.exportInvoices();
    // Success shows exactly one message, "Export færdig", and both files land in the chosen
    // folder.
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].text, QStringLiteral("Export færdig"));
    EXPECT_TRUE(readBytes(folder.filePath(QStringLiteral("FAKexport.csv"))).startsWith("\"RecId\",\"id\","));
    EXPECT_TRUE(readBytes(folder.filePath(QStringLiteral("FAKvare.csv"))).contains("\"1002\",\"5\",\"4,00\""));

    // A file that cannot be written: an error, and no "Export færdig".
    prompter.clear();
    // The written file is removed first so that a directory of the same name can be made there;
    // opening that path for writing then fails.
    QFile::remove(folder.filePath(QStringLiteral("FAKvare.csv")));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("FAKvare.csv")));
    screen.exportInvoices();
    EXPECT_EQ(prompter.count(ScriptedPrompter::Kind::Error), 1);
    EXPECT_EQ(prompter.count(ScriptedPrompter::Kind::Information), 0);
}

TEST_F(ExportScreensTest, RentalsPerGroupAndItemAndTheExportAsksBeforeReplacing)
{
    RentalsInPeriodScreen screen(db(), prompter);
    // The export folder is given to prepare here, not set afterwards as on the invoice screen.
    screen.prepare(folder.path());
    screen.setRange(QDate(2024, 3, 1), QDate(2024, 3, 31));
    // chooseGroup reports whether the choice took; asserting it keeps compute from running on a
    // choice that did not.
    ASSERT_TRUE(screen.chooseGroup(QStringLiteral("10")));
    screen.compute();
    ASSERT_EQ(screen.rows().size(), 2);
    // 200 is two plates at 100,00 and 20 is five cups at 4,00.
    EXPECT_EQ(screen.rows()[0].total, 200);
    EXPECT_EQ(screen.rows()[1].total, 20);

    // An item choice narrows the rows to that item alone; after clearGroup both rows are back, so
    // clearing the group drops the item choice as well.
    ASSERT_TRUE(screen.chooseItem(QStringLiteral("10-200")));
    screen.compute();
    ASSERT_EQ(screen.rows().size(), 1);
    EXPECT_EQ(screen.rows()[0].item, QStringLiteral("10-200"));
    screen.clearGroup();
    screen.compute();
    EXPECT_EQ(screen.rows().size(), 2);

    const QString path = folder.filePath(QStringLiteral("FAKexport.csv"));
    // With no file there yet, the export writes straight away and asks nothing.
    screen.exportRows();
    EXPECT_TRUE(prompter.shown().isEmpty());
    // The header holds the six column names, each quoted and followed by a comma, and ends in CR
    // LF.
    EXPECT_TRUE(readBytes(path).startsWith("\"RecId\",\"fraDato\",\"tilDato\",\"Varenr\",\"antal\",\"total\",\r\n"));

    // A file already present makes exportRows ask; a no answer must leave its bytes exactly as
    // they were.
    writeBytes(path, "fakturaer\r\n");
    prompter.answer({false});
    screen.exportRows();
    EXPECT_EQ(prompter.count(ScriptedPrompter::Kind::Question), 1);
    EXPECT_EQ(readBytes(path), QByteArray("fakturaer\r\n"));
    // A yes answer replaces the file: RecId 2 is the second row, the period is written
    // day-month-year and the total 20,00 with a decimal comma.
    prompter.answer({true});
    screen.exportRows();
    EXPECT_TRUE(readBytes(path).contains("\"2\",\"01-03-2024\",\"31-03-2024\",\"10-200\",\"5\",\"20,00\","));
}

TEST_F(ExportScreensTest, InvoicePrintoutShowsEveryInvoiceOnItsOwnPage)
{
    InvoicePrintoutScreen screen(db(), prompter);
    QList<QStringList> pages;
    // The preview receives the laid-out document; collecting each page's texts lets the test check
    // the pages one at a time.
    screen.setPreview([&](const LaidOutDocument& document, const QString&) {
        for (const LaidOutPage& page : document.pages)
            pages.append(pageTexts(page));
    });
    // The range ends on the second invoice's date and both invoices are printed, so its end day
    // counts.
    screen.setRange(QDate(2024, 3, 3), QDate(2024, 3, 12));
    screen.print();
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Hansen Fest")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("17")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Tallerken")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Jensen Bryllup")));
    // The first invoice's item is absent from the second page, so no line spills onto the next
    // invoice's page.
    EXPECT_FALSE(pages[1].contains(QStringLiteral("Tallerken")));
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].text, QStringLiteral("Export færdig"));

    // A period without invoices shows nothing and says so.
    pages.clear();
    prompter.clear();
    // A month without invoices: no page reaches the preview, and one information message says why.
    screen.setRange(QDate(2024, 4, 1), QDate(2024, 4, 30));
    screen.print();
    EXPECT_TRUE(pages.isEmpty());
    EXPECT_EQ(prompter.count(ScriptedPrompter::Kind::Information), 1);
}

TEST_F(ExportScreensTest, AccountingExportFromTheCommand)
{
    AppState state;
    // The path ends in a slash; the module's files are then looked for under data/log/ inside it.
    state.programFolderPath = folder.path() + QLatin1Char('/');
    TestHost host;
    CommandRegistry commands;
    ExportsModule module(db(), state, prompter, host, commands);
    db().exec(QStringLiteral("UPDATE mainordre SET dato = '2024-03-05 10:00:00'"));

    // The test registers nothing itself, so constructing the module filled the registry; running
    // the command shows its screen on the host's stack.
    ASSERT_TRUE(commands.run(Command::AccountingExport));
    EXPECT_EQ(host.visibleScreen(), Screen::AccountingExport);
    module.accountingExport()->setRange(QDate(2024, 3, 1), QDate(2024, 3, 31));
    module.accountingExport()->exportNow();
    EXPECT_TRUE(prompter.shown().isEmpty());
    const QString log = folder.filePath(QStringLiteral("data/log/"));
    EXPECT_TRUE(QFileInfo::exists(log + QStringLiteral("faktura.csv")));
    EXPECT_TRUE(
        readBytes(log + QStringLiteral("ordre.csv")).contains(",Tallerken,10-100,25,200.00,U25,17,Faktura\r\n"));
    // Both invoices are flagged exported once their lines are written.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM mainordre WHERE export = '1'")).toInt(), 2);

    module.accountingExport()->saveLayout();
    // saveLayout stores the screen's current settings, here the date format dd-mm-yyyy, in
    // eksportlayout.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT datof FROM eksportlayout")).toString(), QStringLiteral("dd-mm-yyyy"));

    // Each of the other three commands brings forward the screen that commandScreen names for it.
    for (Command command : {Command::InvoiceExport, Command::RentalsInPeriod, Command::InvoicePrintout}) {
        ASSERT_TRUE(commands.run(command));
        EXPECT_EQ(host.visibleScreen(), commandScreen(command));
    }
}

// A suite of its own lets gtest filters run or skip the pictures apart from the behaviour tests.
class ExportScreenshots : public ExportScreensTest {};

TEST_F(ExportScreenshots, AccountingScreens)
{
    ScreenshotFolder pictures;
    // mkpath makes the folder and any missing parents before the first picture is saved.
    ASSERT_TRUE(QDir().mkpath(pictures.folder()));
    InvoiceExportScreen invoiceExport(db(), prompter);
    // Nothing is exported from these screens, so the log paths only fill their fields and are
    // never written to.
    invoiceExport.prepare(QDate(2024, 3, 31), QStringLiteral("/home/kontor/vardolin/data/log/"));
    RentalsInPeriodScreen rentals(db(), prompter);
    rentals.prepare(QStringLiteral("/home/kontor/vardolin/data/log/"));
    rentals.setRange(QDate(2024, 3, 1), QDate(2024, 3, 31));
    rentals.chooseGroup(QStringLiteral("10"));
    rentals.compute();
    InvoicePrintoutScreen printout(db(), prompter);
    printout.prepare(QDate(2024, 3, 31));
    AccountingExportScreen accounting(db(), prompter);
    accounting.prepare(QDate(2024, 3, 31), folder.path());
    for (const auto& [widget, name] : {std::pair<QWidget*, const char*>{&invoiceExport, "InvoiceExportScreen"},
                                       {&rentals, "RentalsInPeriodScreen"},
                                       {&printout, "InvoicePrintoutScreen"},
                                       {&accounting, "AccountingExportScreen"}}) {
        // A fixed size gives pictures of the same dimensions on every run; showing, shooting and
        // hiding in turn keeps one screen up at a time.
        widget->resize(1000, 560);
        widget->show();
        pictures.shoot(widget, QString::fromLatin1(name));
        widget->hide();
    }
}
