// The screen checks of the screenshot tests find what a reviewer would see:
// a cut caption, a squeezed or pushed-out column, a misread Danish letter.

#include "support/ScreenCheck.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace vardolin::test;

namespace {

// The widths are first set so that every caption, button text and heading fits; cutTexts must then
// report nothing.
TEST(ScreenCheck, FindsCutCaptionsAndColumnsAndLeavesWholeOnesAlone)
{
    QWidget screen;
    screen.resize(400, 300);
    auto* label = new QLabel(QStringLiteral("Måneder i fakturaliste"), &screen);
    auto* button = new QPushButton(QStringLiteral("Opdater Webshop"), &screen);
    auto* grid = new QTableWidget(0, 3, &screen);
    grid->setHorizontalHeaderLabels({QStringLiteral("Vare Nr"), QStringLiteral("Vare Navn"), QStringLiteral("Uge 52")});
    label->setGeometry(0, 0, 400, 30);
    button->setGeometry(0, 40, 200, 30);
    grid->setGeometry(0, 80, 400, 200);
    grid->horizontalHeader()->resizeSection(0, 80);
    grid->horizontalHeader()->resizeSection(1, 120);
    grid->horizontalHeader()->resizeSection(2, 80);
    screen.show();
    EXPECT_EQ(cutTexts(&screen), QStringList());

    // Now the 60 px label and the 50 px button are too narrow for their text, column 1 at 12 px
    // squeezes its heading, and column 2 ends at 80 + 12 + 400 = 492 px, past the 400 px grid, so
    // its heading is pushed out.
    label->setGeometry(0, 0, 60, 30);
    button->setGeometry(0, 40, 50, 30);
    grid->horizontalHeader()->resizeSection(1, 12);
    grid->horizontalHeader()->resizeSection(2, 400);
    const QString cut = cutTexts(&screen).join(QLatin1Char('\n'));
    EXPECT_TRUE(cut.contains(QStringLiteral("Måneder i fakturaliste"))) << cut.toStdString();
    EXPECT_TRUE(cut.contains(QStringLiteral("Opdater Webshop"))) << cut.toStdString();
    // These checks match parts of the messages cutTexts writes, with the heading quoted in
    // guillemets, so any change to that wording breaks them.
    EXPECT_TRUE(cut.contains(QStringLiteral("heading \u00abVare Navn\u00bb"))) << cut.toStdString();
    EXPECT_TRUE(cut.contains(QStringLiteral("\u00abUge 52\u00bb) lies"))) << cut.toStdString();

    // In a window smaller than the screen was made for, a column reached by
    // the list's sideways scroll bar is not cut; a squeezed heading still is.
    QCoreApplication::processEvents();
    // processEvents lets the grid lay itself out so that its sideways scroll bar gets a range;
    // without one the MayScroll checks below would prove nothing.
    ASSERT_GT(grid->horizontalScrollBar()->maximum(), 0);
    const QString scrolled = cutTexts(&screen, WideLists::MayScroll).join(QLatin1Char('\n'));
    EXPECT_FALSE(scrolled.contains(QStringLiteral("\u00abUge 52\u00bb) lies"))) << scrolled.toStdString();
    EXPECT_TRUE(scrolled.contains(QStringLiteral("heading \u00abVare Navn\u00bb"))) << scrolled.toStdString();
    // With the scroll bar turned off the pushed-out column can no longer be reached, so even
    // MayScroll must report it again.
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QCoreApplication::processEvents();
    EXPECT_TRUE(cutTexts(&screen, WideLists::MayScroll).join(QLatin1Char('\n')).contains(QStringLiteral("\u00abUge 52\u00bb) lies")));
}

TEST(ScreenCheck, FindsDanishLettersReadTheWrongWay)
{
    QWidget screen;
    auto* layout = new QHBoxLayout(&screen);
    layout->addWidget(new QLabel(QStringLiteral("Følgeseddel"), &screen));
    screen.show();
    // A correctly read letter gives no report, and shownTexts lists the label's text.
    EXPECT_EQ(badLetters(&screen), QStringList());
    EXPECT_TRUE(shownTexts(&screen).contains(QStringLiteral("Følgeseddel")));

    // fromLatin1 reads UTF-8 bytes as Latin-1 characters, which gives a wrongly read letter; the
    // one such label must give exactly one report.
    auto* misread = new QLabel(QString::fromLatin1("F\xc3\xb8lgeseddel"), &screen);
    layout->addWidget(misread);
    // A widget added to a window that is already shown stays hidden until it is shown itself, and
    // hidden labels would not be checked.
    misread->show();
    EXPECT_EQ(badLetters(&screen).size(), 1);
}

} // namespace
