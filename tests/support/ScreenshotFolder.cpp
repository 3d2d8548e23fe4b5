#include "support/ScreenshotFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

namespace vardolin::test {

ScreenshotFolder::ScreenshotFolder()
    : folder_(qEnvironmentVariable("VARDOLIN_SCREENSHOT_DIR"))
{
    if (folder_.isEmpty())
        folder_ = temporary_.path();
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
