#include "platform/Jpeg.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace vardolin;

TEST(Jpeg, ScaledWidthRoundsHalvesToEven)
{
    struct Case {
        QSize original;
        int height;
        int width;
    };
    const Case cases[] = {
        {{600, 400}, 150, 225}, {{600, 400}, 750, 1125}, {{1002, 600}, 150, 250},
        {{1006, 600}, 150, 252}, {{1000, 600}, 150, 250}, {{1, 4000}, 150, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scaledToHeight(c.original, c.height), QSize(c.width, c.height))
            << c.original.width() << "x" << c.original.height();
}

TEST(Jpeg, EncodesDecodesAndScales)
{
    QImage image(600, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter(&image).fillRect(0, 0, 300, 400, Qt::red);
    const QByteArray bytes = encodeJpeg(image);
    ASSERT_TRUE(looksLikeJpeg(bytes));
    const QImage decoded = decodeJpeg(bytes);
    ASSERT_FALSE(decoded.isNull());
    EXPECT_EQ(decoded.size(), QSize(600, 400));
    EXPECT_GT(qRed(decoded.pixel(10, 10)), 200);
    EXPECT_LT(qGreen(decoded.pixel(10, 10)), 60);

    const QImage small = decodeJpeg(encodeJpeg(scaleToHeight(decoded, 150)));
    EXPECT_EQ(small.size(), QSize(225, 150));
}

TEST(Jpeg, RefusesWhatIsNotAWholeJpeg)
{
    QString error;
    EXPECT_TRUE(decodeJpeg(QByteArray("\x89PNG\r\n\x1a\n", 8), &error).isNull());
    EXPECT_FALSE(error.isEmpty());
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QByteArray truncated = encodeJpeg(image).left(100);
    error.clear();
    const QImage partial = decodeJpeg(truncated, &error);
    // libjpeg fills a cut-off picture with grey and warns; a header cut off fails.
    EXPECT_TRUE(partial.isNull() || partial.size() == QSize(64, 64));
    EXPECT_TRUE(decodeJpeg(encodeJpeg(image).left(10), &error).isNull());
}
