#include "support/ScreenshotFolder.h"

#include "shell/LocalSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QMainWindow>
#include <QWidget>

#include <gtest/gtest.h>

namespace vardolin::test {

ScreenshotFolder::ScreenshotFolder()
    : folder_(qEnvironmentVariable("VARDOLIN_SCREENSHOT_DIR"))
{
    if (folder_.isEmpty())
        folder_ = temporary_.path();
    keepsPictures_ = folder_ != temporary_.path();
}

void ScreenshotFolder::shoot(QWidget* widget, const QString& name, DanishLetters danish) const
{
    QCoreApplication::processEvents();
    const QImage image = widget->grab().toImage();
    ASSERT_FALSE(image.isNull()) << name.toStdString();
    const QString path = QDir(folder_).filePath(name + QStringLiteral(".png"));
    ASSERT_TRUE(image.save(path)) << path.toStdString();
    const QRgb first = image.pixel(0, 0);
    bool varied = false;
    for (int y = 0; y < image.height() && !varied; y += 3) {
        for (int x = 0; x < image.width() && !varied; x += 3)
            varied = image.pixel(x, y) != first;
    }
    EXPECT_TRUE(varied) << name.toStdString();
    expectScreenWhole(widget, name, danish);

    // The main window is checked on the screens it is made for as well:
    // every screen whole in the default window (section PLAS) and in a
    // 1024 x 700 and a 1280 x 800 window, scrolled where it needs more room
    // than a window smaller than the default has (a list with more columns
    // than the window is wide scrolls sideways). Its "Gem" is in sight
    // without scrolling in the default window and larger ones, and reached
    // by scrolling in a smaller one. scripts/screens keeps these pictures too.
    if (qobject_cast<QMainWindow*>(widget)) {
        const WindowPlacement placement;
        const QSize standard(placement.width, placement.height);
        const auto expectSaveInSight = [&](const QString& sized) {
            const bool small = widget->width() < standard.width() || widget->height() < standard.height();
            const QStringList hidden = saveButtonsOutOfSight(
                widget, small ? SaveButtonReach::ByScrolling : SaveButtonReach::WithoutScrolling);
            EXPECT_TRUE(hidden.isEmpty()) << sized.toStdString() << ":\n  "
                                          << hidden.join(QStringLiteral("\n  ")).toStdString();
        };
        expectSaveInSight(name);
        const QSize size = widget->size();
        for (const QSize screen : {standard, QSize(1024, 700), QSize(1280, 800)}) {
            if (screen == size)
                continue;
            const QString sized = QStringLiteral("%1-%2x%3").arg(name).arg(screen.width()).arg(screen.height());
            widget->resize(screen);
            QCoreApplication::processEvents();
            EXPECT_EQ(widget->size(), screen) << sized.toStdString();
            if (keepsPictures_) {
                EXPECT_TRUE(widget->grab().save(QDir(folder_).filePath(sized + QStringLiteral(".png"))));
            }
            expectScreenWhole(widget, sized, danish, WideLists::MayScroll);
            expectSaveInSight(sized);
        }
        widget->resize(size);
        QCoreApplication::processEvents();
    }
}

void ScreenshotFolder::shootShown(QWidget* widget, const QString& name, QSize size, DanishLetters danish) const
{
    if (size.isValid())
        widget->resize(size);
    widget->show();
    shoot(widget, name, danish);
    widget->hide();
}

} // namespace vardolin::test
