/*
 * Tests JPEG encoding, decoding and scaling: width rounding when scaling to a height, round trips
 * that keep colours, refusal of non-JPEG or truncated input, and a 40-megapixel limit read from
 * the header. It also covers decoder-side downscaling to the fraction in eighths that covers a
 * requested box, and peak memory while decoding large or progressive files. Expected refusals are
 * compared word for word with their Danish messages.
 */
#include "platform/Jpeg.h"
#include "platform/PictureFile.h"
#include "support/FileBytes.h"
#include "support/PictureMemory.h"

#include <QPainter>
#include <QTemporaryDir>

#include <limits>

#include <gtest/gtest.h>

using namespace vardolin;
using namespace vardolin::test;

TEST(Jpeg, ScaledWidthRoundsHalvesToEven)
{
    struct Case {
        QSize original;
        int height;
        int width;
    };
    // Width is the original width times height over the original height. So 600×150/400 = 225,
    // while 1002×150/600 = 250.5 rounds to 250 and 1006×150/600 = 251.5 rounds to 252. For 1×4000,
    // the width 1×150/4000 would be near zero, yet 1 is expected.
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
    // The left half is red, so pixel (10,10) must decode strongly red after lossy compression;
    // hence the thresholds rather than exact values.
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
    // Ten bytes leave no complete header, so this cut must fail whichever way the 100-byte cut
    // went.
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
    // The limit is 40,000,000 pixels. 8000×5000 is exactly that and passes, 8000×5001 = 40,008,000
    // is refused, and 6000×6000 = 36,000,000 passes.
    const Case cases[] = {{20000, 20000, true}, {8000, 5001, true}, {8000, 5000, false}, {6000, 6000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        QByteArray claimed = bytes;
        // Height and width are overwritten high byte first at offsets 5 to 8 after the first FF C0
        // pair, so only the header claims the new size while the 8×8 picture data stays.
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
    // From 1600×1200, one eighth is 200×150 and covers both 200×150 and 200×100. A 201×151 box
    // needs two eighths, 400×300. Boxes at least as large as the picture, and the empty box,
    // decode it whole.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.box.width() << "x" << c.box.height());
        const QImage decoded = decodeJpeg(bytes, nullptr, c.box);
        EXPECT_EQ(decoded.size(), c.decoded);
        EXPECT_GT(qRed(decoded.pixel(2, 2)), 200);
        EXPECT_LT(qGreen(decoded.pixel(2, 2)), 60);
    }
}

// Whatever a picture's header claims and whatever box it is decoded for, it
// takes less than 50 MB or is refused with a Danish message; a camera's
// photo is decoded for every box.
TEST(Jpeg, EveryDecodingStaysWithinItsMemoryOrIsRefused)
{
    QTemporaryDir dir;
    QString why;
    ASSERT_TRUE(writeLargePng(dir.filePath(QStringLiteral("stor.png")), 6000, 5000, &why)) << why.toStdString();
    writeBytes(dir.filePath(QStringLiteral("progressiv.jpg")), jpegClaiming(6300, 6300, true));
    writeBytes(dir.filePath(QStringLiteral("stor.jpg")), jpegClaiming(6300, 6300, false));
    writeBytes(dir.filePath(QStringLiteral("foto.jpg")), cameraPhoto(4000, 3000));
    writeBytes(dir.filePath(QStringLiteral("progressivtfoto.jpg")), cameraPhoto(4000, 3000, true));
    // An empty size asks for the whole picture, and the copy box limits only the height, to 750.
    const QSize thumbnail(200, 150), screen(1920, 1200), copy(std::numeric_limits<int>::max(), 750), whole;
    const QString tooLarge = QStringLiteral("Billedet er for stort: 6300 × 6300 punkter kan ikke læses med højst "
                                               "40 MB hukommelse");
    struct Case {
        const char* file;
        QSize box;
        QString result; // the size decoded, or the refusal
    };
    // The baseline 6300×6300 file decodes in eighths: the thumbnail takes one eighth, 787.5
    // rounded up to 788, and the screen takes two, 1575. The copy box also takes one, since 788
    // already covers a height of 750, and only the whole picture is refused. The progressive
    // version is refused for every box. The 4000×3000 photos scale to 500×375 or 1000×750, the
    // progressive one staying at 1000×750 even for the screen.
    const Case cases[] = {
        {"progressiv.jpg", thumbnail, tooLarge},
        {"progressiv.jpg", screen, tooLarge},
        {"stor.jpg", thumbnail, "788x788"},
        {"stor.jpg", screen, "1575x1575"},
        {"stor.jpg", copy, "788x788"},
        {"stor.jpg", whole, tooLarge},
        {"foto.jpg", thumbnail, "500x375"},
        {"foto.jpg", copy, "1000x750"},
        {"foto.jpg", whole, "4000x3000"},
        {"progressivtfoto.jpg", thumbnail, "500x375"},
        {"progressivtfoto.jpg", screen, "1000x750"}, // what its coefficients leave
        {"stor.png", screen,
         "Billedet " + dir.filePath(QStringLiteral("stor.png"))
             + " er for stort: 6000 × 5000 punkter kan ikke læses med højst 40 MB hukommelse"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " " << c.box.width() << "x" << c.box.height());
        const QString path = dir.filePath(QString::fromLatin1(c.file));
        const bool png = path.endsWith(QLatin1String(".png"));
        // The lambda returns a text, either the decoded size or the refusal, so one comparison
        // checks both the outcome and its message.
        const MeasuredRun run = measurePeakMemory([&] {
            const DecodedJpeg decoded = png ? decodePictureFile(path, c.box) : decodeJpegPicture(readBytes(path), c.box);
            return decoded.image.isNull() ? decoded.errorText.toUtf8()
                                          : QByteArray::number(decoded.image.width()) + 'x'
                                                + QByteArray::number(decoded.image.height());
        });
        ASSERT_TRUE(run.measured);
        // Each run must add less than 50 MB at its peak, a margin above the 40 MB the refusal
        // messages name.
        EXPECT_LT(run.addedBytes, 50 * megabyte) << run.addedBytes / megabyte << " MB";
        EXPECT_EQ(QString::fromUtf8(run.report), c.result);
    }
}
