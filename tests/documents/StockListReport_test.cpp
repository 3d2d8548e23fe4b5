/*
 * Checks the stock list layout: the heading and column captions, the page count shown on every
 * page, a ticked or empty box for the web flag of each line, and the PDF written from it. The line
 * helper makes numbered items with fixed prices, so the tests differ only in how many lines there
 * are and which lines are web items.
 */
#include "documents/StockListReport.h"

#include "DocumentTestSupport.h"
#include "documents/ReportOutput.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vardolin;

namespace {

StockListLine line(int n, bool web)
{
    // The item number is padded to three digits, so n = 1 gives "10-001". The name is "Vare n",
    // and n is also used as the count.
    return {QStringLiteral("10-%1").arg(n, 3, 10, QLatin1Char('0')), QStringLiteral("Vare %1").arg(n),
            QString::number(n), QStringLiteral("3,50"), QStringLiteral("1,10"), QStringLiteral("3,00"),
            QStringLiteral("40"), QStringLiteral("10-999"), QStringLiteral("0"), web};
}

TEST(StockListReport, HeadingColumnsAndLines)
{
    const LaidOutDocument document = layoutStockList({line(1, true), line(2, false)}, QDate(2026, 12, 12));
    ASSERT_EQ(document.pages.size(), 1);
    const QStringList texts = pageTexts(document.pages.first());
    for (const char* expected : {"Lager Liste", "Vare Nr.", "Varenavn", "Antal", "Pris1", "Ind.pris", "Pris2",
                                 "Erstat", "Tillæg", "Type", "Web", "1 af 1", "10-001", "Vare 2", "10-999"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
    // The date may be drawn alone or as part of a longer text.
    EXPECT_TRUE(texts.contains(QStringLiteral("12-12-2026")) || texts.join(' ').contains(QStringLiteral("12-12-2026")));
    // The web box ticked for the first item only, in line order.
    const qsizetype ticked = texts.indexOf(QStringLiteral("☑"));
    const qsizetype empty = texts.indexOf(QStringLiteral("☐"));
    ASSERT_GE(ticked, 0);
    ASSERT_GE(empty, 0);
    EXPECT_LT(ticked, empty);
}

TEST(StockListReport, ManyItemsRunOverPages)
{
    QList<StockListLine> lines;
    for (int n = 1; n <= 200; ++n)
        lines.append(line(n, n % 2 == 0));
    const LaidOutDocument document = layoutStockList(lines, QDate(2026, 12, 12));
    ASSERT_GE(document.pages.size(), 3);
    const int pages = int(document.pages.size());
    int items = 0;
    for (int p = 0; p < pages; ++p) {
        const QStringList texts = pageTexts(document.pages[p]);
        EXPECT_TRUE(texts.contains(QStringLiteral("Lager Liste")));
        EXPECT_TRUE(texts.contains(QStringLiteral("%1 af %2").arg(p + 1).arg(pages)));
        for (const QString& text : texts)
            items += text.startsWith(QStringLiteral("Vare ")) && text != QStringLiteral("Vare Nr.") ? 1 : 0;
    }
    EXPECT_EQ(items, 200);
}

TEST(StockListReport, AsPdf)
{
    QList<StockListLine> lines;
    for (int n = 1; n <= 60; ++n)
        lines.append(line(n, n % 3 == 0));
    lines[0].vnavn = QStringLiteral("Æbleskiveplade støbejern");
    // The widest values the columns hold, side by side.
    lines[1] = {QStringLiteral("TELT-PAGODE-5X5-HVID-MED-SIDER-OG-GULV-2024-MODEL-X"),
                QStringLiteral("Pagodetelt 5 x 5 m hvidt med fire sider, gulv, lysdæmper og ekstra barduner til blæsevejr"),
                QStringLiteral("-2147483648"), QStringLiteral("2.900,00"), QStringLiteral("9.999.999,99"),
                QStringLiteral("45.000,00"), QStringLiteral("1.234.567,89"), QStringLiteral("REF-PAGODE-5X5-HVID-OPVASK-OG-VASK-2024-MODEL-X"),
                QStringLiteral("3"), true};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lagerliste.pdf"));
    QString why;
    ASSERT_TRUE(writePdf(layoutStockList(lines, QDate(2026, 12, 12)), path, QStringLiteral("Lager Liste"), &why))
        << why.toStdString();
    // Kept for review beside the screens' pictures when scripts/screens runs.
    const QString review = qEnvironmentVariable("VARDOLIN_SCREENSHOT_DIR");
    // QFile::copy does not overwrite an existing file, so the old copy is removed first.
    if (!review.isEmpty()) {
        QFile::remove(review + QStringLiteral("/lagerliste.pdf"));
        QFile::copy(path, review + QStringLiteral("/lagerliste.pdf"));
    }
    test::expectReadablePages(path);
    const QString typed = test::pdfTextWithoutSpaces(path);
    // The long values are looked up in the text with spaces removed.
    for (const char* value : {"TELT-PAGODE-5X5-HVID-MED-SIDER-OG-GULV-2024-MODEL-X", "-2147483648", "2.900,00",
                              "9.999.999,99", "45.000,00", "1.234.567,89", "REF-PAGODE-5X5-HVID-OPVASK-OG-VASK-2024-MODEL-X"})
        EXPECT_TRUE(typed.contains(QString::fromLatin1(value))) << value;
    const QString text = test::pdfText(path);
    EXPECT_TRUE(text.contains(QStringLiteral("Lager Liste")));
    EXPECT_TRUE(text.contains(QStringLiteral("Æbleskiveplade støbejern")));
    EXPECT_TRUE(text.contains(QStringLiteral("Tillæg")));
    // Sixty lines fill exactly two pages.
    EXPECT_TRUE(text.contains(QStringLiteral("1 af 2")));
    EXPECT_TRUE(text.contains(QStringLiteral("☑")));
}

} // namespace
