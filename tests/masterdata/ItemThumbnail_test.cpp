/*
 * Drives the item editor's thumbnail and its large-picture window against a local HTTP peer that
 * serves files from a temporary folder. Each picture is checked to be shown, left empty or refused
 * with a Danish message. SetUp writes the pictures under images/thumb and images/vare, and
 * itemWithPicture adds an item whose picnavn names one of them. Each test sets or clears
 * shopAddress before opening such an item. The memory tests also require that the process's peak
 * resident size rises by less than 50 MB.
 */
#include "ItemsTestSupport.h"

#include "masterdata/ItemEditor.h"
#include "platform/Jpeg.h"
#include "support/LocalPeers.h"
#include "support/PictureMemory.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>

#include <sys/resource.h>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// The item editor fetches the thumbnail from the shop's web address:
// "images/thumb/" + the picture name.
class ItemThumbnailTest : public ItemsTest {
protected:
    void SetUp() override
    {
        addItemGroup(db(), QStringLiteral("10"), QStringLiteral("Porcelæn"));
        // Thumbnails are read from images/thumb and large pictures from images/vare, so a name
        // that should work in both needs a file in each folder.
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("images/thumb")));
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("images/vare")));
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        write(QStringLiteral("images/thumb/kop.jpg"), encodeJpeg(picture));
        // The large copy is 320 × 240, which FetchedOrLeftEmpty checks to tell it apart from the
        // 64 × 48 thumbnail.
        write(QStringLiteral("images/vare/kop.jpg"), encodeJpeg(picture.scaled(320, 240)));
        // Plain text under a .jpg name, for the case of a reply that is not a JPEG.
        write(QStringLiteral("images/thumb/tekst.jpg"), QByteArray("dette er ikke et billede"));
        // A few hundred bytes whose header claims 20000 × 20000 points.
        QImage small(8, 8, QImage::Format_RGB32);
        small.fill(Qt::gray);
        QByteArray huge = encodeJpeg(small);
        // 0xFF 0xC0 is the JPEG baseline start-of-frame marker. After it come two length bytes and
        // one precision byte, so the height sits at offsets 5–6 and the width at 7–8.
        const qsizetype frame = huge.indexOf(QByteArray("\xFF\xC0", 2));
        ASSERT_GT(frame, 0);
        for (int at : {5, 7}) { // height, then width, big-endian
            // 20000 >> 8 = 78 and 20000 & 0xFF = 32, and 78 × 256 + 32 = 20000. Both fields
            // therefore read 20000 while the file itself stays an 8 × 8 picture.
            huge[frame + at] = char(20000 >> 8);
            huge[frame + at + 1] = char(20000 & 0xFF);
        }
        // Keeping the file under 1000 bytes means any large memory rise can only come from
        // decoding the claimed size, not from downloading it.
        ASSERT_LT(huge.size(), 1000);
        write(QStringLiteral("images/thumb/kaempe.jpg"), huge);
        write(QStringLiteral("images/vare/kaempe.jpg"), huge);
    }

    void write(const QString& path, const QByteArray& bytes)
    {
        // An ASSERT in this void helper returns only from the helper, and the calling test goes
        // on.
        QFile file(root.filePath(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    qint64 itemWithPicture(const QString& number, const QString& picture)
    {
        const qint64 id = addItem(db(), {.vnr = number, .name = QStringLiteral("Kop")});
        // The picture name is set afterwards with an UPDATE. An empty name gives an item with no
        // picture.
        db().exec(QStringLiteral("UPDATE vare SET picnavn = ? WHERE ID = ?"), {picture, id});
        return id;
    }

    QTemporaryDir root;
};

TEST_F(ItemThumbnailTest, FetchedOrLeftEmpty)
{
    // The peer serves the files under root, and its base URL becomes the shop's address.
    HttpPeer http(root.path());
    ASSERT_TRUE(http.started()) << http.errorText().toStdString();
    shopAddress = http.url(QString());
    struct Case {
        const char* picture;
        bool shown;
    };
    const Case cases[] = {
        {"kop.jpg", true},     // 200 and a JPEG
        {"mangler.jpg", false}, // 404
        {"tekst.jpg", false},  // not a JPEG
        {"", false},           // no picture
    };
    int n = 0;
    // Each case gets its own item number (10-1, 10-2, …) from the pre-incremented n, so the
    // itemNumber check proves the editor opened that case's item.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        const qint64 id = itemWithPicture(QStringLiteral("10-%1").arg(++n), QString::fromLatin1(c.picture));
        screens().openItem(id);
        EXPECT_EQ(window->visibleScreen(), Screen::ItemEditor);
        EXPECT_EQ(editor()->values().itemNumber, QStringLiteral("10-%1").arg(n));
        EXPECT_EQ(editor()->hasThumbnail(), c.shown);
    }
    // None of the failing thumbnails reaches the prompter. The editor simply stays without a
    // picture.
    EXPECT_TRUE(prompter.shown().isEmpty());

    // The large picture from "images/vare/".
    screens().openItem(itemWithPicture(QStringLiteral("10-9"), QStringLiteral("kop.jpg")));
    // Opens the large picture of the item opened just before.
    screens().showLargePicture();
    EXPECT_EQ(screens().pictureWindow()->picture().width(), 320);
    EXPECT_EQ(screens().pictureWindow()->windowTitle(), "kop.jpg");
    screens().pictureWindow()->close();
    // A missing large picture, unlike a missing thumbnail, is reported through the prompter.
    screens().openItem(itemWithPicture(QStringLiteral("10-10"), QStringLiteral("mangler.jpg")));
    screens().showLargePicture();
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().first().text, "Billedet kunne ikke findes");
}

// The highest resident size this process has had, in bytes.
qint64 peakMemory()
{
    // getrusage reports ru_maxrss in kilobytes on Linux, hence the factor 1024. Because the value
    // is a high-water mark for the whole process, a difference counts only growth past the earlier
    // peak.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}

TEST_F(ItemThumbnailTest, AHugePictureIsRefusedBeforeItIsDecoded)
{
    HttpPeer http(root.path());
    ASSERT_TRUE(http.started()) << http.errorText().toStdString();
    shopAddress = http.url(QString());
    const qint64 before = peakMemory();
    screens().openItem(itemWithPicture(QStringLiteral("10-1"), QStringLiteral("kaempe.jpg")));
    const qint64 raised = peakMemory() - before;
    // 20000 × 20000 is 400 million points, far beyond 50 MB even at one byte each. Staying under
    // the limit shows the size was refused from the header alone.
    EXPECT_LT(raised, 50 * 1024 * 1024) << raised / (1024 * 1024) << " MB";
    EXPECT_EQ(window->visibleScreen(), Screen::ItemEditor);
    EXPECT_FALSE(editor()->hasThumbnail());
    const auto* place = editor()->findChild<QLabel*>(QStringLiteral("ItemThumbnail"));
    ASSERT_NE(place, nullptr);
    // 400 megapixels against the 40 megapixel limit. The thumbnail's refusal goes into the
    // ItemThumbnail label, not into a message box.
    EXPECT_EQ(place->text(), "Billedet er for stort: 20000 × 20000 punkter (højst 40 megapixel)");
    EXPECT_TRUE(prompter.shown().isEmpty());

    // The large picture is refused too, this time through the prompter, and again without the
    // memory rise.
    screens().showLargePicture();
    EXPECT_LT(peakMemory() - before, 50 * 1024 * 1024);
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().first().text, "Billedet er for stort: 20000 × 20000 punkter (højst 40 megapixel)");
}

TEST_F(ItemThumbnailTest, ASilentServerTimesOut)
{
    SilentPeer silent;
    ASSERT_TRUE(silent.started());
    // The silent peer only gives a port, so the address is built by hand on the loopback address,
    // ending in a slash like the HttpPeer URL.
    shopAddress = QStringLiteral("http://127.0.0.1:%1/").arg(silent.port());
    QElapsedTimer timer;
    timer.start();
    screens().openItem(itemWithPicture(QStringLiteral("10-1"), QStringLiteral("kop.jpg")));
    // Opening must come back within 15 seconds with the editor shown and no thumbnail, so the
    // fetch has to give up on its own without a message.
    EXPECT_LT(timer.elapsed(), 15000);
    EXPECT_EQ(window->visibleScreen(), Screen::ItemEditor);
    EXPECT_FALSE(editor()->hasThumbnail());
    EXPECT_TRUE(prompter.shown().isEmpty());
}

TEST_F(ItemThumbnailTest, NoAddressSaysSo)
{
    // With no address there is no thumbnail, and asking for the large picture gives a single
    // message containing "ikke sat op".
    shopAddress.clear();
    screens().openItem(itemWithPicture(QStringLiteral("10-1"), QStringLiteral("kop.jpg")));
    EXPECT_FALSE(editor()->hasThumbnail());
    screens().showLargePicture();
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_TRUE(prompter.shown().first().text.contains(QStringLiteral("ikke sat op")));
}

// The thumbnail and the large picture of pictures just under the size that
// is refused from the header: each stays within a picture's memory or is
// refused with a Danish message; a camera's photo is shown.
TEST_F(ItemThumbnailTest, EveryPictureStaysWithinItsMemoryOrIsRefused)
{
    // 6300 × 6300 = 39.69 million points, just under 40 million, so the header check lets these
    // through and the decoding itself must stay within memory. Of these, only the one written with
    // true is expected to be refused.
    write(QStringLiteral("images/thumb/progressiv.jpg"), jpegClaiming(6300, 6300, true));
    write(QStringLiteral("images/vare/progressiv.jpg"), jpegClaiming(6300, 6300, true));
    write(QStringLiteral("images/thumb/stor.jpg"), jpegClaiming(6300, 6300, false));
    write(QStringLiteral("images/vare/stor.jpg"), jpegClaiming(6300, 6300, false));
    // 4000 × 3000 = 12 million points, as from a camera, must be shown both as a thumbnail and as
    // a large picture, baseline or not.
    write(QStringLiteral("images/thumb/foto.jpg"), cameraPhoto(4000, 3000));
    write(QStringLiteral("images/vare/foto.jpg"), cameraPhoto(4000, 3000));
    write(QStringLiteral("images/thumb/progressivtfoto.jpg"), cameraPhoto(4000, 3000, true));
    write(QStringLiteral("images/vare/progressivtfoto.jpg"), cameraPhoto(4000, 3000, true));
    HttpPeer http(root.path());
    ASSERT_TRUE(http.started()) << http.errorText().toStdString();
    shopAddress = http.url(QString());
    const QString refused = QStringLiteral("Billedet er for stort: 6300 × 6300 punkter kan ikke læses med højst 40 MB "
                                           "hukommelse");
    struct Case {
        const char* picture;
        bool shown; // else refused with `refused`
    };
    const Case cases[] = {
        {"progressiv.jpg", false}, {"stor.jpg", true}, {"foto.jpg", true}, {"progressivtfoto.jpg", true}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        const qint64 id = itemWithPicture(QStringLiteral("10-%1").arg(++n), QString::fromLatin1(c.picture));
        const MeasuredRun thumbnail = measurePeakMemory([&] {
            screens().openItem(id);
            const auto* place = editor()->findChild<QLabel*>(QStringLiteral("ItemThumbnail"));
            // The run's outcome becomes "vist|" or "tomt|" followed by the label text. One
            // comparison then checks both the state and the refusal text, and a shown thumbnail
            // must leave the label empty.
            return QByteArray(editor()->hasThumbnail() ? "vist" : "tomt") + '|'
                   + (place ? place->text().toUtf8() : QByteArray());
        });
        ASSERT_TRUE(thumbnail.measured);
        EXPECT_LT(thumbnail.addedBytes, 50 * megabyte) << thumbnail.addedBytes / megabyte << " MB";
        EXPECT_EQ(QString::fromUtf8(thumbnail.report), c.shown ? QStringLiteral("vist|") : "tomt|" + refused);

        // Comparing with the prompter's count from before tells whether showLargePicture added a
        // refusal.
        const qsizetype told = prompter.shown().size();
        const MeasuredRun large = measurePeakMemory([&] {
            screens().showLargePicture();
            const QImage shown = screens().pictureWindow()->picture();
            return prompter.shown().size() == told
                       ? QByteArray::number(shown.width()) + 'x' + QByteArray::number(shown.height())
                       : prompter.shown().last().text.toUtf8();
        });
        screens().pictureWindow()->close();
        ASSERT_TRUE(large.measured);
        EXPECT_LT(large.addedBytes, 50 * megabyte) << large.addedBytes / megabyte << " MB";
        // A shown large picture is recognised by the x in its width-by-height report, and its
        // exact size is not checked. A refusal must match the thumbnail's refusal text word for
        // word.
        if (c.shown)
            EXPECT_TRUE(large.report.contains('x')) << large.report.toStdString();
        else
            EXPECT_EQ(QString::fromUtf8(large.report), refused);
    }
}

} // namespace
