/*
 * Tests the single-item "Opdater Webshop" path. checkItemUpdate either turns a WebShopItemUpdate
 * into a ProductRow or returns the first refusal message. writeProductRow inserts or updates the
 * shop row for that item, and webShopItemUpdate builds the update from the item editor's values.
 * The picture tests cover scaled JPEG copies kept within a memory bound, the large and jpg file
 * names, and uploads of item and group pictures to a local FTP peer.
 */
#include "WebShopAdminTestSupport.h"

#include "masterdata/ItemEditor.h"
#include "webshop/WebShopItemUpdate.h"
#include "support/PictureMemory.h"
#include "webshop/WebShopPictures.h"

using namespace vardolin;
using namespace vardolin::test;

namespace {

// An update that passes every check; each test changes a field or two. The spaces around the item
// number and the weight show that these are trimmed, since the stored row has "10-100" and 1.5.
WebShopItemUpdate plainUpdate()
{
    WebShopItemUpdate u;
    u.newItem = true;
    u.itemNumber = " 10-100 ";
    u.name = "Tallerken";
    u.group = "10";
    u.kind = "L - Leje";
    u.price1 = "3,50";
    u.weight = " 1,5 ";
    u.obtainable = 1;
    u.webCategory = "7";
    u.webStock = "";
    u.largePicture = true;
    u.unit = "Stk.";
    // As an earlier version stored it: the editor's whole document; the shop gets its body.
    u.descriptionHtml = "<!DOCTYPE HTML><html><head><style>p { margin: 0 }</style></head><body style=\"x\">\n"
                        "<p>Hvid</p>\n</body></html>";
    u.placeNumber = "4";
    u.photoInShop = true;
    u.pictureName = "bord.JPG";
    u.showInShop = true;
    u.referenceItem = "90-100";
    return u;
}

TEST(ItemUpdateChecks, RefusesWithTheFirstMessage)
{
    struct Case {
        const char* what;
        void (*change)(WebShopItemUpdate&);
        const char* message; // "" passes
    };
    // Each case changes one thing in the passing update. The "picture checked before the group"
    // case breaks both fields and expects the picture message, so checks run in a fixed order and
    // the first failure wins.
    const Case cases[] = {
        {"all well, .JPG passes", [](WebShopItemUpdate&) {}, ""},
        {"fee kind", [](WebShopItemUpdate& u) { u.kind = "G - Gebyr"; }, "ugyldig varetype valg"},
        {"typed kind", [](WebShopItemUpdate& u) { u.kind = "L"; }, "ugyldig varetype valg"},
        {"no group", [](WebShopItemUpdate& u) { u.group = " "; }, "Du skal vælge gruppe"},
        {"no price", [](WebShopItemUpdate& u) { u.price1 = "  "; }, "Der skal være en pris"},
        {"no item number", [](WebShopItemUpdate& u) { u.itemNumber = " "; }, "Der skal være et varenr"},
        {"no name", [](WebShopItemUpdate& u) { u.name = ""; }, "Der skal være et varenavn"},
        {"no WebGruppe", [](WebShopItemUpdate& u) { u.webCategory = ""; },
         "Du skal vælge en WebGruppe, før varen kan komme på webshoppen"},
        {"PNG picture", [](WebShopItemUpdate& u) { u.pictureName = "bord.png"; },
         "Der kan KUN bruges Jpeg billeder, billednavn er forkert"},
        {"no extension", [](WebShopItemUpdate& u) { u.pictureName = "bord"; },
         "Der kan KUN bruges Jpeg billeder, billednavn er forkert"},
        {"PNG without a shop photo passes", [](WebShopItemUpdate& u) { u.pictureName = "bord.png"; u.photoInShop = false; },
         ""},
        {"name too short for the large name", [](WebShopItemUpdate& u) { u.pictureName = ".jpg"; },
         "Billednavnet \".jpg\" kan ikke bruges: skriv filens navn, fx bord.jpg"},
        {"picture name with a folder", [](WebShopItemUpdate& u) { u.pictureName = "../bord.jpg"; },
         "Billednavnet \"../bord.jpg\" kan ikke bruges: skriv filens navn, fx bord.jpg"},
        {"picture checked before the group", [](WebShopItemUpdate& u) { u.pictureName = "x.gif"; u.group = ""; },
         "Der kan KUN bruges Jpeg billeder, billednavn er forkert"},
        {"unreadable price", [](WebShopItemUpdate& u) { u.price1 = "tre"; }, "Prisen \"tre\" kan ikke læses som et beløb"},
        {"unreadable weight", [](WebShopItemUpdate& u) { u.weight = "1,5 kg"; },
         "Vægten \"1,5 kg\" kan ikke læses som et tal"},
        {"web stock not whole", [](WebShopItemUpdate& u) { u.webStock = "2,5"; },
         "Antal på web \"2,5\" skal være et helt tal"},
        {"placement not whole", [](WebShopItemUpdate& u) { u.placeNumber = "a"; },
         "\"Placering\" skal være et helt tal: \"a\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WebShopItemUpdate u = plainUpdate();
        c.change(u);
        const auto checked = checkItemUpdate(u);
        // An empty expected message means the check must give a ProductRow; otherwise it must give
        // exactly that text.
        if (QString(c.message).isEmpty())
            EXPECT_TRUE(std::holds_alternative<ProductRow>(checked)) << std::get<QString>(checked).toStdString();
        else {
            ASSERT_TRUE(std::holds_alternative<QString>(checked));
            EXPECT_EQ(std::get<QString>(checked), QString(c.message));
        }
    }
}

class ProductRowTest : public WebShopAdminTest {
protected:
    // varenr gram lager stort_billede billede refnr1 sortnr pris skaf kat vis_vare korttekst subkat1
    QString row(const QString& varenr)
    {
        // Returns "none" when there is no row; otherwise it joins all sixteen columns with "|",
        // printing NULL as "NULL".
        QSqlQuery q = shop().exec("SELECT varenr, gram, lager, stort_billede, billede, refnr1, sortnr, pris, skaf, "
                                  "kat, vis_vare, korttekst, subkat1, enhed, varebeskrivelse, gruppe "
                                  "FROM produkter WHERE varenr = ?",
                                  {varenr});
        if (!q.next())
            return "none";
        QStringList values;
        for (int i = 0; i < 16; ++i)
            values << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
        return values.join('|');
    }
    int count() { return shop().scalar("SELECT COUNT(*) FROM produkter").toInt(); }
};

TEST_F(ProductRowTest, MapsTheEditorOntoANewOrExistingRow)
{
    // A new row.
    auto checked = checkItemUpdate(plainUpdate());
    ASSERT_TRUE(std::holds_alternative<ProductRow>(checked));
    // true means a new row was inserted. The row shows " 1,5 " as 1.5, an empty web stock as 0,
    // large picture as "ja", obtainable 1 as skaf 2, "3,50" as 3.5, and a description reduced to
    // the body's "<p>Hvid</p>".
    EXPECT_TRUE(writeProductRow(shop(), std::get<ProductRow>(checked)));
    EXPECT_EQ(row("10-100"), "10-100|1.5|0|ja|bord.JPG|opvask|4|3.5|2|7|j|Tallerken|0|Stk.|<p>Hvid</p>|10");

    // The item opened again and changed: the same row, found by the opened
    // item's number; without a shop photo the picture stays, without a
    // reference item refnr1 stays.
    WebShopItemUpdate u = plainUpdate();
    u.newItem = false;
    u.currentItemNr = "10-100 ";
    u.itemNumber = "10-101";
    u.photoInShop = false;
    u.pictureName = "";
    u.referenceItem = " ";
    u.weight = "";
    u.webStock = " 12 ";
    u.placeNumber = "";
    u.largePicture = false;
    u.showInShop = false;
    u.obtainable = -1;
    u.price1 = "1.250,00";
    checked = checkItemUpdate(u);
    ASSERT_TRUE(std::holds_alternative<ProductRow>(checked));
    // false means an existing row was updated: it is found by currentItemNr "10-100 " after
    // trimming and renamed to 10-101, so the count stays 1. An empty weight gives 0, " 12 " gives
    // lager 12, an empty placement gives NULL, obtainable -1 gives skaf 0, and "1.250,00" gives
    // 1250.
    EXPECT_FALSE(writeProductRow(shop(), std::get<ProductRow>(checked)));
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(row("10-101"), "10-101|0|12|nej|bord.JPG|opvask|NULL|1250|0|7|n|Tallerken|0|Stk.|<p>Hvid</p>|10");
}

// The item editor's values as "Opdater Webshop" takes them: an item opened
// from the list is found by the number it is stored under, even when the
// editor's number has been changed since.
TEST_F(ProductRowTest, TheEditorsValuesFindAnOpenedItemByItsStoredNumber)
{
    // The stored item that the editor values refer to through their id, kept under "10-100" while
    // the editor shows "10-101".
    const qint64 id = insertRow(db(), "vare", {{"vnr", "10-100"}, {"vnavn", "Tallerken"}});
    ItemEditorValues values;
    values.id = id;
    values.itemNumber = "10-101";
    values.name = "Tallerken, hvid";
    values.group = "10";
    values.kind = "L - Leje";
    values.prices = {"3,50", "4,00", "", "", ""};
    values.weight = "1,5";
    values.obtainable = 2;
    values.webCategory = "7";
    values.webQuantity = "12";
    values.largePicture = true;
    values.unit = "Stk.";
    values.description = "<p>Hvid</p>";
    values.placeNumber = "4";
    values.photoInShop = true;
    values.pictureName = "bord.jpg";
    values.showInShop = true;
    values.referenceItem = "90-100";
    ScriptedPrompter prompter;

    // A stored id makes the update an edit whose currentItemNr is the stored "10-100", not the
    // typed number. price1 comes from the first of the five prices, and webQuantity becomes
    // webStock.
    const WebShopItemUpdate opened = webShopItemUpdate(values, db(), prompter);
    EXPECT_FALSE(opened.newItem);
    EXPECT_EQ(opened.currentItemNr, "10-100");
    EXPECT_EQ(opened.itemNumber, "10-101");
    EXPECT_EQ(opened.name, "Tallerken, hvid");
    EXPECT_EQ(opened.group, "10");
    EXPECT_EQ(opened.kind, "L - Leje");
    EXPECT_EQ(opened.price1, "3,50");
    EXPECT_EQ(opened.weight, "1,5");
    EXPECT_EQ(opened.obtainable, 2);
    EXPECT_EQ(opened.webCategory, "7");
    EXPECT_EQ(opened.webStock, "12");
    EXPECT_TRUE(opened.largePicture);
    EXPECT_EQ(opened.unit, "Stk.");
    EXPECT_EQ(opened.descriptionHtml, "<p>Hvid</p>");
    EXPECT_EQ(opened.placeNumber, "4");
    EXPECT_TRUE(opened.photoInShop);
    EXPECT_EQ(opened.pictureName, "bord.jpg");
    EXPECT_TRUE(opened.showInShop);
    EXPECT_EQ(opened.referenceItem, "90-100");

    // A new item, and an opened one no longer stored: the number as typed.
    values.id = 0;
    const WebShopItemUpdate fresh = webShopItemUpdate(values, db(), prompter);
    EXPECT_TRUE(fresh.newItem);
    EXPECT_EQ(fresh.currentItemNr, "10-101");
    values.id = id + 1000;
    const WebShopItemUpdate gone = webShopItemUpdate(values, db(), prompter);
    EXPECT_FALSE(gone.newItem);
    EXPECT_EQ(gone.currentItemNr, "10-101");
    EXPECT_TRUE(prompter.shown().isEmpty());
}

TEST_F(ProductRowTest, ItemNumbersAreTextNotNumbers)
{
    insertRow(shop(), "produkter", {{"varenr", "A-1"}, {"varenavn", "Andet"}});
    insertRow(shop(), "produkter", {{"varenr", "0"}, {"varenavn", "Nul"}});
    WebShopItemUpdate u = plainUpdate();
    // "00" would equal "0" if compared as a number. A third row appears and "0" keeps its name, so
    // item numbers are compared as text.
    u.itemNumber = "00";
    const auto checked = checkItemUpdate(u);
    ASSERT_TRUE(std::holds_alternative<ProductRow>(checked));
    EXPECT_TRUE(writeProductRow(shop(), std::get<ProductRow>(checked)));
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(shopText("SELECT varenavn FROM produkter WHERE varenr = '0'"), "Nul");
}

TEST(PictureScaling, HeightsAndWidthsRoundedHalfToEven)
{
    QTemporaryDir dir;
    struct Case {
        int width, height, targetHeight;
        QSize expected;
    };
    // The width is scaled by targetHeight/height and rounded half to even. 600×400 to 150 gives
    // 225, and to 750 gives 1125. 1002×600 gives 250.5, which rounds to 250; 1006×600 gives 251.5,
    // which rounds to 252.
    const Case cases[] = {
        {600, 400, 150, {225, 150}},  {600, 400, 750, {1125, 750}}, {1002, 600, 150, {250, 150}},
        {1006, 600, 150, {252, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2 -> %3").arg(c.width).arg(c.height).arg(c.targetHeight).toStdString());
        const QString source = dir.filePath(QStringLiteral("o%1x%2.jpg").arg(c.width).arg(c.height));
        writeJpeg(source, c.width, c.height);
        // The copy/ folder does not exist beforehand, so the call must create it.
        const QString target = dir.filePath("copy/out.jpg");
        QString error;
        ASSERT_TRUE(writeScaledCopy(source, target, c.targetHeight, &error)) << error.toStdString();
        const QImage copy = decodeJpegFile(target, &error);
        EXPECT_EQ(copy.size(), c.expected) << error.toStdString();
    }
    QString error;
    // Bytes that are not a JPEG make the call return false and fill in the error.
    writeBytes(dir.filePath("ikke.jpg"), "PNG\r\n");
    EXPECT_FALSE(writeScaledCopy(dir.filePath("ikke.jpg"), dir.filePath("x.jpg"), 150, &error));
    EXPECT_FALSE(error.isEmpty());
}

// The shop's copies of pictures just under the size refused from the header
// stay within a picture's memory or are refused with a Danish message; a
// camera's photo gives both copies.
TEST(PictureScaling, EveryCopyStaysWithinItsMemoryOrIsRefused)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QByteArray bytes;
        QSize small, large; // empty: refused
    };
    // jpegClaiming gives a file whose header claims 6300×6300; the progressive one is refused,
    // while the baseline one is scaled. The camera photos, 4000×3000, scale to 200×150 and
    // 1000×750.
    const Case cases[] = {
        {"progressiv.jpg", jpegClaiming(6300, 6300, true), {}, {}},
        {"stor.jpg", jpegClaiming(6300, 6300, false), {150, 150}, {750, 750}},
        {"foto.jpg", cameraPhoto(4000, 3000), {200, 150}, {1000, 750}},
        {"progressivtfoto.jpg", cameraPhoto(4000, 3000, true), {200, 150}, {1000, 750}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString source = dir.filePath(QString::fromLatin1(c.name));
        writeBytes(source, c.bytes);
        for (const int height : {150, 750}) {
            const QString target = dir.filePath(QStringLiteral("%1/%2").arg(height).arg(QString::fromLatin1(c.name)));
            // The measured function returns an empty report on success or the error text on
            // failure; the peak extra memory must stay under 50 MB.
            const MeasuredRun run = measurePeakMemory([&] {
                QString error;
                return writeScaledCopy(source, target, height, &error) ? QByteArray() : error.toUtf8();
            });
            ASSERT_TRUE(run.measured);
            EXPECT_LT(run.addedBytes, 50 * megabyte) << height << ": " << run.addedBytes / megabyte << " MB";
            const QSize expected = height == 150 ? c.small : c.large;
            // A refused copy gives the Danish message and leaves no target file behind.
            if (expected.isEmpty()) {
                EXPECT_EQ(QString::fromUtf8(run.report),
                          "Billedet er for stort: 6300 × 6300 punkter kan ikke læses med højst 40 MB hukommelse");
                EXPECT_FALSE(QFile::exists(target));
            } else {
                EXPECT_TRUE(run.report.isEmpty()) << run.report.toStdString();
                EXPECT_EQ(decodeJpegFile(target).size(), expected);
            }
        }
    }
}

TEST(PictureNames, LargeNameAndJpgName)
{
    // The large name inserts "s" before the extension and writes the extension in lower case.
    // ".jpg" has no base name, so it gives none.
    EXPECT_EQ(largePictureName("bord.jpg"), QString("bords.jpg"));
    EXPECT_EQ(largePictureName("bord.JPG"), QString("bords.jpg"));
    EXPECT_FALSE(largePictureName(".jpg"));
    EXPECT_EQ(jpgFileName("bord.JPG"), "bord.jpg");
}

class ItemPictureUpload : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The remote thumbnail and item folders the uploads write into.
        ASSERT_TRUE(QDir().mkpath(ftpRoot.filePath("shopdb/images/thumb")));
        ASSERT_TRUE(QDir().mkpath(ftpRoot.filePath("shopdb/images/vare")));
        config = uploadConfigFor(peer);
    }
    QSize remoteSize(const QString& path)
    {
        return decodeJpegFile(ftpRoot.filePath(path)).size();
    }

    QTemporaryDir ftpRoot;
    QTemporaryDir pictures;
    QTemporaryDir program;
    FtpPeer peer{ftpRoot.path(), "Festudlejning", "tesmuq2741"};
    ShopUploadConfig config;
};

TEST_F(ItemPictureUpload, WithAPictureFolderScaledCopiesAreKeptAndSent)
{
    ASSERT_TRUE(peer.started()) << peer.errorText().toStdString();
    // The original is stored as "Bord.JPG" yet found for the name "bord.JPG". A 150-high copy goes
    // to thumb and a 750-high copy to vare, both sent under the given name and kept locally under
    // pic/thumb and pic/vare with a ".jpg" name.
    writeJpeg(pictures.filePath("pic/original/Bord.JPG"), 600, 400);
    const PictureUpload upload = uploadItemPictures(config, pictures.path(), program.path(), "bord.JPG", true);
    EXPECT_TRUE(upload.fatal.isEmpty()) << upload.fatal.toStdString();
    EXPECT_TRUE(upload.messages.isEmpty()) << upload.messages.join('\n').toStdString();
    EXPECT_EQ(upload.sent, 2);
    EXPECT_EQ(remoteSize("shopdb/images/thumb/bord.JPG"), QSize(225, 150));
    EXPECT_EQ(remoteSize("shopdb/images/vare/bord.JPG"), QSize(1125, 750));
    EXPECT_EQ(decodeJpegFile(pictures.filePath("pic/thumb/bord.jpg")).size(), QSize(225, 150));
    EXPECT_EQ(decodeJpegFile(pictures.filePath("pic/vare/bord.jpg")).size(), QSize(1125, 750));
}

TEST_F(ItemPictureUpload, MissingFilesAndWindowsFoldersAreReportedNotSent)
{
    ASSERT_TRUE(peer.started()) << peer.errorText().toStdString();
    // A picture folder with no original gives the network message. A "C:\" style folder is
    // reported as a Windows path, and an empty folder looks locally. Nothing is sent in any of
    // these.
    PictureUpload upload = uploadItemPictures(config, pictures.path(), program.path(), "bord.jpg", true);
    ASSERT_EQ(upload.messages.size(), 1);
    EXPECT_TRUE(upload.messages[0].startsWith("Kunne ikke finde billedfil, på netværket, "));

    upload = uploadItemPictures(config, "C:\\Billeder", program.path(), "bord.jpg", false);
    ASSERT_EQ(upload.messages.size(), 1);
    EXPECT_TRUE(upload.messages[0].contains("Windows-sti"));

    upload = uploadItemPictures(config, "", program.path(), "bord.jpg", false);
    ASSERT_EQ(upload.messages.size(), 1);
    EXPECT_TRUE(upload.messages[0].startsWith("Kunne ikke finde billedfil, lokalt "));
    EXPECT_EQ(upload.sent, 0);
    EXPECT_TRUE(filesIn(ftpRoot.filePath("shopdb/images/thumb")).isEmpty());
}

TEST_F(ItemPictureUpload, WithoutAPictureFolderTheFilesGoAsTheyAre)
{
    ASSERT_TRUE(peer.started()) << peer.errorText().toStdString();
    // With no picture folder, pic/vare/bord.jpg is sent unchanged. The large bords.jpg is missing
    // at first, which gives one message; once it is written, both files go.
    writeBytes(program.filePath("pic/vare/bord.jpg"), "lille");
    PictureUpload upload = uploadItemPictures(config, "", program.path(), "bord.jpg", true);
    EXPECT_EQ(upload.sent, 1);
    EXPECT_EQ(upload.messages, QStringList{"Kunne ikke overføre stort vare billede"});
    writeBytes(program.filePath("pic/vare/bords.jpg"), "stor");
    upload = uploadItemPictures(config, "", program.path(), "bord.jpg", true);
    EXPECT_EQ(upload.sent, 2);
    EXPECT_EQ(filesIn(ftpRoot.filePath("shopdb/images/vare")), (QStringList{"bord.jpg", "bords.jpg"}));
}

TEST_F(ItemPictureUpload, GroupPictureGoesToTheMenuPictures)
{
    ASSERT_TRUE(peer.started()) << peer.errorText().toStdString();
    // The group picture is taken from the picture folder's pic/menubilleder. With no picture
    // folder, the message names the program's pic/menubilleder, and a wrong password makes the
    // upload fatal.
    ASSERT_TRUE(QDir().mkpath(ftpRoot.filePath("shopdb/images/menubilleder")));
    writeBytes(pictures.filePath("pic/menubilleder/glas.jpg"), "glas");
    PictureUpload upload = uploadGroupPicture(config, pictures.path(), program.path(), "glas.jpg");
    EXPECT_EQ(upload.sent, 1);
    EXPECT_EQ(filesIn(ftpRoot.filePath("shopdb/images/menubilleder")), QStringList{"glas.jpg"});
    upload = uploadGroupPicture(config, "", program.path(), "glas.jpg");
    EXPECT_EQ(upload.messages,
              QStringList{QStringLiteral("Kunne ikke finde billedfil, lokalt (%1/pic/menubilleder/)").arg(program.path())});
    config.password = "forkert";
    upload = uploadGroupPicture(config, pictures.path(), program.path(), "glas.jpg");
    EXPECT_FALSE(upload.fatal.isEmpty());
}

} // namespace
