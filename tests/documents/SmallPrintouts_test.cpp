/*
 * Checks the small printouts that are built from the database and from grids. The stock-value
 * report works in three steps: loadStockValue reads a group's items into lines and a total,
 * layoutStockValue lays them out on pages, and StockValueDialog prints every ticked group to the
 * printer, the screen or a CSV file. Other tests cover the package sheet and the return list,
 * which is laid out with the grid printout. They also check the time sheet printed through the
 * module's command, and how gridAsShown copies a table as it is displayed. Laid-out pages are
 * inspected by the names and texts of their draw operations.
 */
#include "documents/PrintOrder.h"
#include "documents/PrintTestSupport.h"
#include "documents/SmallPrintouts.h"
#include "documents/SmallPrintoutsModule.h"

#include "shell/AppState.h"
#include "shell/Numbers.h"
#include "shell/MainWindow.h"
#include "shell/TextFile.h"
#include "support/Fixtures.h"
#include "support/ScriptedPrompter.h"

#include <QFontMetricsF>
#include "support/TestDatabase.h"

#include <QCheckBox>
#include <QTemporaryDir>
#include <QTableWidget>
#include <QTreeWidget>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// The texts of every page, page by page.
QList<QStringList> texts(const LaidOutDocument& document)
{
    QList<QStringList> pages;
    for (const LaidOutPage& page : document.pages)
        pages << pageTexts(page);
    return pages;
}

// The text of the named item on a page; "<none>" when the page has none.
QString itemText(const LaidOutPage& page, const QString& name)
{
    // Only the first operation with the name counts. For a name drawn once per line, such as
    // ppLabel4, this reads the first line only.
    for (const DrawOperation& op : page.operations) {
        if (op.name == name)
            return op.text;
    }
    return QStringLiteral("<none>");
}

TEST(StockValueLine, ValueOfStockTimesPurchasePrice)
{
    struct Case {
        const char* antal;
        const char* indpris;
        const char* value;
        double amount;
    };
    // The value is count times purchase price, written with two decimals and a decimal comma.
    // "1.234,5" reads the dot as a thousands mark, so 4 × 1234,5 = 4938,00. If either side is
    // empty or cannot be read, the line is worth 0,00, and a negative count gives a negative
    // value.
    const Case cases[] = {
        {"10", "3,50", "35,00", 35},   {"4", "1.234,5", "4938,00", 4938}, {"0", "12", "0,00", 0},
        {"7", "", "0,00", 0},          {"", "5", "0,00", 0},              {"5", "gratis", "0,00", 0},
        {"-2", "10", "-20,00", -20},
    };
    for (const Case& c : cases) {
        const StockValueLine line = stockValueLine(QStringLiteral("10-1"), QStringLiteral("Stol"),
                                                   QString::fromUtf8(c.antal), QString::fromUtf8(c.indpris));
        EXPECT_EQ(line.value, c.value) << c.antal << " " << c.indpris;
        EXPECT_DOUBLE_EQ(line.amount, c.amount) << c.antal << " " << c.indpris;
    }
}

class SmallPrintoutsTest : public DatabaseTest {};

TEST_F(SmallPrintoutsTest, AnEmptyGroupAndAnUnreadablePrice)
{
    const qint64 empty = addItemGroup(db(), QStringLiteral("20"), QStringLiteral("Tomme"));
    const qint64 chairs = addItemGroup(db(), QStringLiteral("10"), QStringLiteral("Stole"));
    addItem(db(), {.vnr = "10-1", .name = "Klapstol", .stock = 40});
    addItem(db(), {.vnr = "10-2", .name = "Barstol", .stock = 3});
    addItem(db(), {.vnr = "10-3", .name = "Lænestol", .stock = 2});
    // Only 10-1 has a readable price, so 40 × 12,50 = 500 is the whole group total. 10-2's price
    // cannot be read and 10-3 keeps whatever price the row was given, so neither adds to the 500.
    db().exec(QStringLiteral("UPDATE vare SET indpris = '12,50' WHERE vnr = '10-1'"));
    db().exec(QStringLiteral("UPDATE vare SET indpris = 'ukendt' WHERE vnr = '10-2'"));

    // A group with no items still loads as a report. Its layout is one page carrying the group
    // name and a zero total.
    const std::optional<StockValueReport> none = loadStockValue(db(), empty);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->lines.isEmpty());
    LaidOutDocument document = layoutStockValue(*none, QDate(2024, 5, 1));
    ASSERT_EQ(document.pages.size(), 1);
    EXPECT_EQ(itemText(document.pages[0], QStringLiteral("ppLabel11")), "Tomme");
    EXPECT_EQ(itemText(document.pages[0], QStringLiteral("ppLabel3")), "0,00");

    const std::optional<StockValueReport> stole = loadStockValue(db(), chairs);
    ASSERT_TRUE(stole);
    ASSERT_EQ(stole->lines.size(), 3);
    EXPECT_EQ(stole->lines[1].value, "0,00");
    EXPECT_DOUBLE_EQ(stole->total, 500);
    document = layoutStockValue(*stole, QDate(2024, 5, 1));
    const QStringList page = pageTexts(document.pages[0]);
    EXPECT_TRUE(page.contains(QStringLiteral("500,00")));
    // The unreadable price is printed as it stands, even though its line is worth 0,00.
    EXPECT_TRUE(page.contains(QStringLiteral("ukendt")));
    EXPECT_EQ(itemText(document.pages[0], QStringLiteral("ppLabel3")), "500,00");

    // An id that names no group gives no report at all.
    EXPECT_FALSE(loadStockValue(db(), 9999));
    const QList<StockValueGroup> groups = loadStockValueGroups(db());
    // Both groups are listed even though one is empty. Stole comes first although it was added
    // second.
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0].navn, "Stole");
}

TEST(StockValueLayout, EveryPageFootsTheTotalSoFar)
{
    StockValueReport report;
    report.groupName = QStringLiteral("Glas");
    // 120 lines of 1 × 2 run over at least three pages, and each line is drawn as one ppLabel4.
    for (int i = 0; i < 120; ++i) {
        report.lines << stockValueLine(QStringLiteral("30-%1").arg(i), QStringLiteral("Glas"), QStringLiteral("1"),
                                       QStringLiteral("2"));
        report.total += 2;
    }
    const LaidOutDocument document = layoutStockValue(report, QDate(2024, 5, 1));
    ASSERT_GE(document.pages.size(), 3);
    int lines = 0;
    for (const LaidOutPage& page : document.pages) {
        for (const DrawOperation& op : page.operations)
            lines += op.name == QLatin1String("ppLabel4") ? 1 : 0;
        // Each page's ppLabel3 carries the running total up to that page's last line. For example,
        // after 50 lines it reads 100,00, not just that page's own share.
        EXPECT_EQ(itemText(page, QStringLiteral("ppLabel3")), formatTwoDecimals(2.0 * lines));
    }
    EXPECT_EQ(lines, 120);
    EXPECT_EQ(itemText(document.pages.last(), QStringLiteral("ppLabel3")), "240,00");
}

TEST(StockValueLayout, ALargeTotalStandsWholeBesideItsCaption)
{
    StockValueReport report;
    report.groupName = QStringLiteral("Telte");
    for (int i = 0; i < 60; ++i) {
        report.lines << stockValueLine(QStringLiteral("40-%1").arg(i), QStringLiteral("Pagodetelt"),
                                       QStringLiteral("100000"), QStringLiteral("99999,99"));
        report.total += report.lines.last().amount;
    }
    const LaidOutDocument document = layoutStockValue(report, QDate(2024, 5, 1));
    ASSERT_GE(document.pages.size(), 2);
    for (const LaidOutPage& page : document.pages) {
        const DrawOperation* total = nullptr;
        const DrawOperation* caption = nullptr;
        for (const DrawOperation& op : page.operations) {
            if (op.name == QLatin1String("ppLabel3"))
                total = &op;
            if (op.text == QLatin1String("GruppeTotal"))
                caption = &op;
        }
        ASSERT_TRUE(total && caption);
        // U+2026 is the ellipsis. Its absence shows the total was not shortened to fit.
        EXPECT_FALSE(total->text.contains(QChar(0x2026))) << total->text.toStdString();
        const double width = QFontMetricsF(total->font).horizontalAdvance(total->text);
        EXPECT_LE(width, total->rect.width() + 0.5) << total->text.toStdString();
        const double captionWidth = QFontMetricsF(caption->font).horizontalAdvance(caption->text);
        // Both texts are taken to end at their boxes' right edges. The caption's text must then
        // start no further right than the total's text starts.
        EXPECT_LE(caption->rect.right() - captionWidth, total->rect.right() - width);
        // The caption box must end before the total's text begins, with half a point of slack, so
        // the two never overlap.
        EXPECT_LE(caption->rect.right(), total->rect.right() - width + 0.5) << total->text.toStdString();
    }
    EXPECT_EQ(itemText(document.pages.last(), QStringLiteral("ppLabel3")), formatTwoDecimals(report.total));
}

TEST(StockValueOutput, FileWinsOverScreen)
{
    EXPECT_EQ(stockValueOutput(true, false), StockValueOutput::Screen);
    EXPECT_EQ(stockValueOutput(false, true), StockValueOutput::File);
    EXPECT_EQ(stockValueOutput(true, true), StockValueOutput::File);
    // If neither box is ticked, the report goes to the printer.
    EXPECT_EQ(stockValueOutput(false, false), StockValueOutput::Printer);
}

TEST_F(SmallPrintoutsTest, EveryTickedGroupIsAReportOfItsOwn)
{
    addItemGroup(db(), QStringLiteral("100"), QStringLiteral("Telte"));
    addItemGroup(db(), QStringLiteral("20"), QStringLiteral("Glas"));
    // The numbers 100, 20 and 3 sort differently as text and as numbers. The titles expected
    // below, Borde, Glas and Telte, follow the numeric order.
    addItemGroup(db(), QStringLiteral("3"), QStringLiteral("Borde"));
    addItem(db(), {.vnr = "20-1", .name = "Vinglas", .stock = 10});
    // With every price set to 2,5, Vinglas gives 10 × 2,5 = 25,00 in the Glas report, the second
    // one produced. The other two groups have no items.
    db().exec(QStringLiteral("UPDATE vare SET indpris = '2,5'"));

    ScriptedPrompter prompter;
    DocumentRecorder output;
    QTemporaryDir log;
    // The CSV files are written into the folder given here, so the path ends in a slash.
    StockValueDialog dialog(db(), prompter, output, log.path() + QLatin1Char('/'));
    dialog.open();
    ASSERT_EQ(dialog.list()->topLevelItemCount(), 3);
    dialog.toScreenBox()->setChecked(true);
    dialog.print();
    ASSERT_EQ(output.produced.size(), 3);
    QStringList titles;
    for (const ProducedDocument& document : output.produced) {
        titles << document.title;
        EXPECT_EQ(document.device, OutputDevice::Screen);
    }
    EXPECT_EQ(titles, (QStringList{"Borde", "Glas", "Telte"}));
    EXPECT_EQ(itemText(output.produced[1].pages.pages[0], QStringLiteral("ppLabel3")), "25,00");

    // Unticked groups are left out; the file output writes one file per group.
    output.produced.clear();
    dialog.tickAll(false);
    dialog.list()->topLevelItem(1)->setCheckState(0, Qt::Checked);
    dialog.toFileBox()->setChecked(true);
    // The screen box is still ticked from the first run, but the file box wins. So nothing goes to
    // the recorder, and the one ticked group is written to lagerliste_20.csv, named by group
    // number 20.
    dialog.print();
    EXPECT_TRUE(output.produced.isEmpty());
    const std::optional<QStringList> lines = readTextLines(log.filePath(QStringLiteral("lagerliste_20.csv")));
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, (QStringList{"Vare Nr.;Vare Navn;Antal;Indkøbs Pris;Total", "20-1;Vinglas;10;2,5;25,00",
                                   ";GruppeTotal Glas;;;25,00"}));
    // Writing the file is followed by exactly one information message.
    EXPECT_EQ(prompter.count(ScriptedPrompter::Kind::Information), 1);
}

TEST(PackageSheet, HeaderFromTheEditorAndItsMembers)
{
    PackageSheet sheet;
    sheet.nr = QStringLiteral("7");
    sheet.navn = QStringLiteral("Festpakke");
    sheet.finans = QStringLiteral("1010");
    sheet.moms = QStringLiteral("25");
    sheet.erstat = QStringLiteral("500");
    // Five price slots, some left empty. The first goes to ppLabel84 and the fifth to ppLabel88.
    sheet.prices = {QStringLiteral("99,50"), QStringLiteral("89"), QString(), QString(), QStringLiteral("50")};
    sheet.group = QStringLiteral("Glas");
    sheet.text = QStringLiteral("Første linje\nAnden linje");
    sheet.lines = {{"30-1", "Ølglas", "3,00", "2", "6,00"}, {"40-1", "Tallerken", "10,00", "1", "10,00"}};
    const LaidOutDocument document = layoutPackageSheet(sheet, QDate(2024, 5, 1));
    ASSERT_EQ(document.pages.size(), 1);
    const LaidOutPage& page = document.pages[0];
    EXPECT_EQ(itemText(page, QStringLiteral("ppLabel79")), "7");
    EXPECT_EQ(itemText(page, QStringLiteral("ppLabel80")), "Festpakke");
    EXPECT_EQ(itemText(page, QStringLiteral("ppLabel84")), "99,50");
    EXPECT_EQ(itemText(page, QStringLiteral("ppLabel88")), "50");
    EXPECT_EQ(itemText(page, QStringLiteral("ppLabel89")), "Glas");
    // The memo keeps the line break inside the text rather than splitting it into separate items.
    EXPECT_EQ(itemText(page, QStringLiteral("ppMemo7")), "Første linje\nAnden linje");
    const QStringList shown = pageTexts(page);
    for (const char* text : {"30-1", "Ølglas", "6,00", "Tallerken", "10,00"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text;
}

TEST(ReturnListPrint, TitleAndGrid)
{
    // Both dates are written dd-MM-yyyy after the fixed caption.
    EXPECT_EQ(returnListTitle(QDate(2022, 5, 1), QDate(2022, 5, 31)), "ReturListe for : 01-05-2022 - 31-05-2022");
    GridPrint grid;
    grid.title = returnListTitle(QDate(2022, 5, 1), QDate(2022, 5, 31));
    grid.headers = {QStringLiteral("Ordre"), QStringLiteral("Kunde"), QStringLiteral("Retur")};
    grid.widths = {1, 3, 1};
    // Sixty rows run over at least two landscape pages. Each page starts with the title and
    // repeats the column headers.
    for (int i = 0; i < 60; ++i)
        grid.rows << QStringList{QString::number(1000 + i), QStringLiteral("Kunde %1").arg(i), QStringLiteral("31-05-2022")};
    const LaidOutDocument document = layoutGridPrint(grid, QDate(2022, 6, 1));
    EXPECT_TRUE(document.landscape);
    ASSERT_GE(document.pages.size(), 2);
    for (const QStringList& page : texts(document)) {
        EXPECT_EQ(page.first(), grid.title);
        EXPECT_TRUE(page.contains(QStringLiteral("Kunde")));
    }
    EXPECT_TRUE(pageTexts(document.pages[0]).contains(QStringLiteral("1000")));
    EXPECT_TRUE(pageTexts(document.pages.last()).contains(QStringLiteral("1059")));
}

TEST_F(SmallPrintoutsTest, TimeSheetOfTheShownEmployeeForThisMonth)
{
    // Only employee 7's May rows count, 7,5 + 3,0 = 10,50. The June and April rows and employee
    // 8's row are left out.
    for (const auto& [num, dato, timer] : {std::tuple{"7", QDate(2024, 5, 1), 7.5}, std::tuple{"7", QDate(2024, 5, 31), 3.0},
                                           std::tuple{"7", QDate(2024, 6, 1), 8.0}, std::tuple{"8", QDate(2024, 5, 2), 4.0},
                                           std::tuple{"7", QDate(2024, 4, 30), 2.0}})
        insertRow(db(), QStringLiteral("Timer"), {{"num", num}, {"dato", dato}, {"timer", timer}, {"tekst", "Lager"}});

    AppState state;
    state.companyName = QStringLiteral("Festudlejning ApS");
    ScriptedPrompter prompter;
    MainWindow window(state, prompter);
    DocumentRecorder output;
    SmallPrintoutsModule module(db(), state, prompter, window, window.commands(), LocalSettings{}, output, &window);
    // Fixing today at 20 May 2024 makes the sheet cover May 2024.
    module.setToday([] { return QDate(2024, 5, 20); });

    window.runCommand(Command::PrintTimeSheet);
    // With no employee shown, the command only warns and produces nothing.
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].text, "Du skal vælge en medarbejdre");
    EXPECT_TRUE(output.produced.isEmpty());

    module.setShownEmployee([] { return ShownEmployee{QStringLiteral("7"), QStringLiteral("Anne")}; });
    window.runCommand(Command::PrintTimeSheet);
    ASSERT_EQ(output.produced.size(), 1);
    EXPECT_EQ(output.produced[0].device, OutputDevice::Printer);
    const QStringList shown = pageTexts(output.produced[0].pages.pages[0]);
    for (const char* text : {"Festudlejning ApS", "7 Anne", "05-2024", "01-05-2024", "31-05-2024", "10,50"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text;
    EXPECT_FALSE(shown.contains(QStringLiteral("01-06-2024")));
    EXPECT_FALSE(shown.contains(QStringLiteral("30-04-2024")));
}

} // namespace

namespace {

TEST(GridAsShown, RowsAndColumnsAsTheGridShowsThem)
{
    QTableWidget grid(4, 3);
    grid.setHorizontalHeaderLabels({QStringLiteral("Ordre"), QStringLiteral("skjult"), QStringLiteral("Kunde")});
    for (int r = 0; r < 4; ++r) {
        grid.setItem(r, 0, new QTableWidgetItem(QString::number(1000 + r)));
        grid.setItem(r, 1, new QTableWidgetItem(QStringLiteral("x")));
        grid.setItem(r, 2, new QTableWidgetItem(QStringLiteral("Kunde %1").arg(3 - r)));
    }
    grid.setColumnHidden(1, true);
    // Sorting by the Kunde column reverses the rows, giving 1003/Kunde 0, 1002/Kunde 1, 1001/Kunde
    // 2 and 1000/Kunde 3. The rows are read in this displayed order.
    grid.sortItems(2, Qt::AscendingOrder);
    grid.setRowHidden(3, true); // "1000", last once sorted
    const GridPrint print = gridAsShown(grid, QStringLiteral("Liste"));
    // The hidden column is left out of both the headers and the rows.
    EXPECT_EQ(print.headers, (QStringList{"Ordre", "Kunde"}));
    ASSERT_EQ(print.rows.size(), 3);
    EXPECT_EQ(print.rows[0], (QStringList{"1003", "Kunde 0"}));
    EXPECT_EQ(print.rows[2], (QStringList{"1001", "Kunde 2"}));
}

} // namespace
