// The preview window: the scale it shows the pages at, that it draws them,
// and that nothing of it is cut on a small screen. Printing from it runs
// against a real print system in PrintOrder_test.cpp. scripts/screens keeps
// the picture (VARDOLIN_SCREENSHOT_DIR).

#include "documents/PagePreview.h"
#include "support/ScreenshotFolder.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <cmath>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// Pages with a line of text and a frame, `landscape` on their side.
LaidOutDocument pagesWithText(int count, bool landscape = false)
{
    // Every page gets the same two operations, so pages differ only in their numbered text and the
    // document only in orientation.
    LaidOutDocument document;
    document.landscape = landscape;
    for (int i = 1; i <= count; ++i) {
        LaidOutPage page;
        DrawOperation text;
        text.kind = DrawOperation::Kind::Text;
        // The text box spans 20–140 mm across and 20–30 mm down, inside a frame at 15–165 mm and
        // 15–55 mm, so all ink lies in the page's upper left; the drawing test depends on this.
        text.rect = QRectF(millimetresToReference(20), millimetresToReference(20), millimetresToReference(120),
                           millimetresToReference(10));
        text.text = QStringLiteral("Side %1 med tekst på").arg(i);
        text.font = referenceFont(QString::fromLatin1(documentFontFamily), 14, true, false);
        text.flags = Qt::AlignLeft | Qt::AlignVCenter;
        page.operations.append(text);
        DrawOperation frame;
        frame.kind = DrawOperation::Kind::Rect;
        frame.rect = QRectF(millimetresToReference(15), millimetresToReference(15), millimetresToReference(150),
                            millimetresToReference(40));
        frame.penWidth = millimetresToReference(0.5);
        page.operations.append(frame);
        document.pages.append(page);
    }
    return document;
}

// The share of a picture's pixels that are not white.
double inkIn(const QImage& picture)
{
    // Converting to RGB32 lets every scan line be read as QRgb values whatever format the grab
    // returned.
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    qint64 ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            ink += qGray(line[x]) < 200 ? 1 : 0;
    }
    // The result is a fraction: a 100×100 picture with 50 dark pixels gives 0.005.
    return double(ink) / (qint64(image.width()) * image.height());
}

} // namespace

// For both orientations, PageWidth must fill the viewport's width less one gap on each side with
// no horizontal scrolling, WholePage must fit both ways, and both keep the A4 proportion; the
// 1-pixel tolerances absorb rounding.
TEST(PagePreview, FittedScalesFollowTheWindowAndAChosenOneStays)
{
    for (const bool landscape : {false, true}) {
        SCOPED_TRACE(landscape ? "liggende" : "stående");
        ScriptedPrompter prompter;
        PagePreview preview(pagesWithText(3, landscape), QStringLiteral("FAKTURA"), prompter);
        preview.resize(900, 700);
        preview.show();
        // The lambdas re-read the sizes, so each check sees the layout after the latest resize.
        const auto viewport = [&] { return preview.pageArea()->viewport()->size(); };
        const auto page = [&] { return preview.pageView()->pageRect(0); };
        const int gap = PageView::gap;
        EXPECT_EQ(preview.zoom(), PreviewZoom::PageWidth);

        for (const QSize size : {QSize(900, 700), QSize(640, 480), QSize(1000, 740)}) {
            preview.resize(size);
            // Processing events lets the resize reach the viewport before the zoom is set and the
            // fitted scale is worked out from it.
            QApplication::processEvents();
            preview.setZoom(PreviewZoom::PageWidth);
            EXPECT_NEAR(page().width() + 2 * gap, viewport().width(), 1) << size.width();
            EXPECT_EQ(preview.pageArea()->horizontalScrollBar()->maximum(), 0);
            preview.setZoom(PreviewZoom::WholePage);
            EXPECT_LE(page().height() + 2 * gap, viewport().height() + 1) << size.height();
            EXPECT_LE(page().width() + 2 * gap, viewport().width() + 1) << size.width();
            EXPECT_NEAR(double(page().width()) / page().height(),
                        landscape ? 297.0 / 210.0 : 210.0 / 297.0, 0.01);
        }

        preview.setZoom(PreviewZoom::Percent100);
        // At 100 % a page is drawn at real size: at 96 dpi a portrait page is lround(210 × 96 /
        // 25.4) = lround(793.7) = 794 pixels wide.
        const int wide = int(std::lround((landscape ? 297 : 210) * preview.logicalDpiX() / 25.4));
        EXPECT_EQ(page().width(), wide);
        preview.resize(640, 480);
        QApplication::processEvents();
        // A chosen percentage must not follow the window, so shrinking it makes the page overflow
        // and scroll.
        EXPECT_EQ(page().width(), wide);
        EXPECT_GT(preview.pageArea()->horizontalScrollBar()->maximum(), 0);
        // The pages stack vertically with a gap above each and one below the last: three pages of
        // height h need 3h + 4 gaps.
        EXPECT_EQ(preview.pageView()->height(), 3 * (page().height() + gap) + gap);
    }
}

TEST(PagePreview, EveryPageIsDrawnWhenItComesIntoSight)
{
    ScriptedPrompter prompter;
    PagePreview preview(pagesWithText(4), QStringLiteral("FAKTURA"), prompter);
    preview.resize(800, 600);
    preview.show();
    // Events are processed so that the shown pages are painted before they are grabbed.
    QApplication::processEvents();
    PageView* view = preview.pageView();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i + 1);
        const QRect page = view->pageRect(i);
        const double ink = inkIn(view->grab(page).toImage());
        // A page with a line of text and a frame carries some ink but stays mostly white.
        EXPECT_GT(ink, 0.001);
        EXPECT_LT(ink, 0.2);
        // The text stands in the page's top left part, nothing below it.
        EXPECT_GT(inkIn(view->grab(QRect(page.topLeft(), QSize(page.width() * 3 / 4, page.height() / 5))).toImage()),
                  ink);
        // The region from a third of the way down, half a page tall, must hold no ink at all.
        EXPECT_EQ(inkIn(view->grab(QRect(page.left(), page.top() + page.height() / 3, page.width(), page.height() / 2))
                            .toImage()),
                  0.0);
        // The ground between the pages is not paper.
        const QImage gap = view->grab(QRect(page.left(), page.bottom() + 4, page.width(), 4)).toImage();
        // The 4-pixel strip taken 4 pixels below a page's bottom edge must not be white, so pages
        // are visibly separated.
        EXPECT_NE(gap.pixel(gap.width() / 2, 1), qRgb(255, 255, 255));
    }
}

TEST(PagePreviewScreenshots, NothingIsCutOnTheSmallestScreen)
{
    ScreenshotFolder pictures;
    // The folder is created before shooting so the picture can be written.
    ASSERT_TRUE(QDir().mkpath(pictures.folder()));
    ScriptedPrompter prompter;
    PagePreview preview(pagesWithText(2), QStringLiteral("ORDREBEKRÆFTELSE"), prompter);
    // The room a 1100×750 screen leaves for it.
    pictures.shootShown(&preview, QStringLiteral("page-preview"), QSize(1060, 690), DanishLetters::Expected);
    // Showing the window at the small size must leave the zoom box on "Sidebredde".
    EXPECT_EQ(preview.zoomBox()->currentText(), QStringLiteral("Sidebredde"));
}
