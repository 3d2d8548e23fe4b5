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

TEST(Jpeg, RefusesAPictureAboveFortyMegapixelsFromItsHeader)
{
    QImage small(8, 8, QImage::Format_RGB32);
    small.fill(Qt::gray);
    const QByteArray bytes = encodeJpeg(small);
    struct Case {
        int width;
        int height;
        bool refused;
    };
    const Case cases[] = {{20000, 20000, true}, {8000, 5001, true}, {8000, 5000, false}, {6000, 6000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        QByteArray claimed = bytes;
        const qsizetype frame = claimed.indexOf(QByteArray("\xFF\xC0", 2));
        ASSERT_GT(frame, 0);
        claimed[frame + 5] = char(c.height >> 8);
        claimed[frame + 6] = char(c.height & 0xFF);
        claimed[frame + 7] = char(c.width >> 8);
        claimed[frame + 8] = char(c.width & 0xFF);
        QString error;
        // A thumbnail is refused alike: its decoder still reads the whole picture.
        const QImage thumbnail = decodeJpeg(claimed, &error, QSize(200, 150));
        EXPECT_EQ(thumbnail.isNull(), c.refused);
        if (c.refused) {
            EXPECT_EQ(error, QStringLiteral("Billedet er for stort: %1 × %2 punkter (højst 40 megapixel)")
                                 .arg(c.width)
                                 .arg(c.height));
        }
    }
}

TEST(Jpeg, DecodesAThumbnailScaledDownByTheDecoder)
{
    QImage image(1600, 1200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter(&image).fillRect(0, 0, 800, 1200, Qt::red);
    const QByteArray bytes = encodeJpeg(image);
    struct Case {
        QSize box;
        QSize decoded;
    };
    // The smallest eighth of the picture that still covers what the box shows.
    const Case cases[] = {
        {{200, 150}, {200, 150}},   {{200, 100}, {200, 150}}, {{201, 151}, {400, 300}},
        {{1600, 1200}, {1600, 1200}}, {{4000, 4000}, {1600, 1200}}, {{}, {1600, 1200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.box.width() << "x" << c.box.height());
        const QImage decoded = decodeJpeg(bytes, nullptr, c.box);
        EXPECT_EQ(decoded.size(), c.decoded);
        EXPECT_GT(qRed(decoded.pixel(2, 2)), 200);
        EXPECT_LT(qGreen(decoded.pixel(2, 2)), 60);
    }
}
