// The printouts of the driving list, the item information window and the
// planning calendar: what each page says, and where pages break.

#include "documents/ListReport.h"
#include "documents/LogisticsReports.h"
#include "documents/ReportOutput.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vardolin;

namespace {

// One fixed print time for every test, so the "Udskrevet 06-05-2024 14:05" header line can be
// checked exactly.
const QDateTime printed(QDate(2024, 5, 6), QTime(14, 5));

// Joins the texts of all pages in page order, so a test can count how often a string appears
// anywhere in the document.
QStringList allTexts(const LaidOutDocument& document)
{
    QStringList texts;
    for (const LaidOutPage& page : document.pages)
        texts += pageTexts(page);
    return texts;
}

TEST(LogisticsReports, DrivingListPrintsEveryRowOnLandscapePages)
{
    QList<DrivingListPrintRow> rows;
    // Eighty rows force at least two pages. Each row carries the amount "1.234,50", so a count of
    // 80 shows that no row was lost or doubled at a page break.
    for (int i = 0; i < 80; ++i)
        rows.append({QStringLiteral("2045%1-1").arg(i), QStringLiteral("Kunde %1").arg(i), "Skovvej 3", "8000",
                     "Aarhus C", "07-05-2024", "Nord", "1.234,50"});
    const LaidOutDocument document =
        layoutListReport(drivingListReport(rows, QDate(2024, 5, 6), QDate(2024, 5, 13), printed));
    EXPECT_TRUE(document.landscape);
    ASSERT_GE(document.pages.size(), 2);
    const QStringList first = pageTexts(document.pages.first());
    EXPECT_TRUE(first.contains("Køre Liste"));
    EXPECT_TRUE(first.contains("Levering fra 06-05-2024 til 13-05-2024"));
    EXPECT_TRUE(first.contains("Udskrevet 06-05-2024 14:05"));
    EXPECT_TRUE(first.contains("Post Nr"));
    // The page footer starts with "Side", and it is checked on the last page.
    EXPECT_TRUE(pageTexts(document.pages.last()).contains("Side"));
    const QStringList texts = allTexts(document);
    EXPECT_TRUE(texts.contains("Kunde 0"));
    EXPECT_TRUE(texts.contains("Kunde 79"));
    EXPECT_EQ(texts.count("1.234,50"), 80);
    // The heads repeat on every page.
    EXPECT_EQ(texts.count("Kunde Navn"), document.pages.size());
}

TEST(LogisticsReports, ItemInformationPrintsNamesDatesAndQuantities)
{
    const LaidOutDocument document = layoutListReport(
        itemInfoReport("VareInfo for 10-100  Kniv", {{"Hansen", "07-05-2024", "40"}, {"Jensen", "09-05-2024", "8"}},
                       printed));
    // Two rows fit on one page, so every expected text must be on that page.
    ASSERT_EQ(document.pages.size(), 1);
    const QStringList texts = pageTexts(document.pages.first());
    for (const char* text : {"VareInfo for 10-100  Kniv", "Navn", "Dato", "Antal", "Hansen", "09-05-2024", "8"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
}

TEST(LogisticsReports, CalendarWeekHasSixEmployeesPerPage)
{
    CalendarPrintWeek week;
    week.monday = QDate(2024, 5, 6);
    // Eight employees at six per page give two pages. Employees 0 to 5 go on the first page and 6
    // and 7 on the second.
    for (int i = 0; i < 8; ++i)
        week.employees.append(QStringLiteral("Medarbejder %1").arg(i));
    // The fields are employee index, start, end, title and place. A non-empty place shows in
    // parentheses after the title.
    week.events.append({0, QDateTime(QDate(2024, 5, 6), QTime(8, 0)), QDateTime(QDate(2024, 5, 6), QTime(10, 0)),
                        "Levering Hansen", "Lager"});
    // This event belongs to employee 7, so it prints on the second page. It runs from Wednesday to
    // Thursday, so it fills two day cells with open-ended times.
    week.events.append({7, QDateTime(QDate(2024, 5, 8), QTime(9, 0)), QDateTime(QDate(2024, 5, 9), QTime(12, 0)),
                        "Telt", QString()});
    // Index -1 is an event of nobody. It is expected once per column: 6 on the first page and 2 on
    // the second.
    week.events.append({-1, QDateTime(QDate(2024, 5, 10), QTime(7, 0)), QDateTime(QDate(2024, 5, 10), QTime(7, 30)),
                        "Møde", QString()});
    const LaidOutDocument document = layoutCalendarWeek(week, printed);
    ASSERT_EQ(document.pages.size(), 2);
    const QStringList first = pageTexts(document.pages[0]);
    const QStringList second = pageTexts(document.pages[1]);
    // The week of 6 May 2024 is week 19, and the range runs from Monday to the Sunday six days
    // later.
    EXPECT_TRUE(first.contains("Kalender uge 19: 06-05-2024 - 12-05-2024"));
    EXPECT_TRUE(first.contains("Medarbejder 5"));
    EXPECT_FALSE(first.contains("Medarbejder 6"));
    EXPECT_TRUE(first.contains("08:00-10:00 Levering Hansen (Lager)"));
    EXPECT_TRUE(second.contains("Medarbejder 7"));
    // Over two days: from its start, and to its end.
    EXPECT_TRUE(second.contains("09:00-… Telt"));
    EXPECT_TRUE(second.contains("…-12:00 Telt"));
    // An event of nobody stands in every column.
    EXPECT_EQ(first.count("07:00-07:30 Møde"), 6);
    EXPECT_EQ(second.count("07:00-07:30 Møde"), 2);
    EXPECT_TRUE(second.contains("Side 2 af 2"));

    // The pages as a PDF file say the same.
    QTemporaryDir folder;
    // The PDF lives in a temporary folder that is removed when the test ends.
    const QString path = folder.filePath("kalender.pdf");
    ASSERT_TRUE(writePdf(document, path, "Kalender"));
    QProcess text;
    // pdftotext must be on the path. The "-" argument sends the extracted text to standard output.
    text.start("pdftotext", {"-layout", path, "-"});
    // The test fails if pdftotext has not finished within 20 seconds.
    ASSERT_TRUE(text.waitForFinished(20000));
    const QString output = QString::fromUtf8(text.readAllStandardOutput());
    // On failure, the whole extracted text is printed to help diagnosis.
    EXPECT_TRUE(output.contains("Levering Hansen")) << output.toStdString();
    EXPECT_TRUE(output.contains("Medarbejder 7"));
}

} // namespace
