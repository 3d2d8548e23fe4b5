/*
 * Tests the stock import and picture upload. replaceShopFromStock replaces the shop's sub-groups
 * and products with the main database's web-visible items and groups, and keeps the main
 * categories. If it fails part-way, or refuses data the shop cannot take, the shop is left
 * unchanged. uploadStockPictures sends the program folder's pictures to a local FTP peer.
 * shopUploadConfig combines the setup row with OutsideAddresses overrides and defaults.
 */
#include "WebShopAdminTestSupport.h"

#include "shell/LocalSettings.h"
#include "shell/SetupRow.h"
#include "webshop/WebShopImport.h"

using namespace vardolin;
using namespace vardolin::test;

namespace {

class StockImport : public WebShopAdminTest {
protected:
    // The main database gets two item groups and four items. All are shown on the web except
    // 20-110, only 10-100 and 20-100 have a photo, and each text is a whole HTML document. The
    // shop gets main category 1, an old sub-group 99 and two old products.
    void SetUp() override
    {
        addItemGroup(db(), "10", "Porcelæn");
        addItemGroup(db(), "20", "Bestik");
        addItem(db(), {.vnr = "10-100", .name = "Tallerken", .prices = {"3,50", "", "", "", ""}});
        addItem(db(), {.vnr = "10-110", .name = "Kop", .prices = {"1.250,00", "", "", "", ""}});
        addItem(db(), {.vnr = "20-100", .name = "Kniv", .prices = {"", "", "", "", ""}});
        addItem(db(), {.vnr = "20-110", .name = "Gaffel (ikke på web)"});
        db().exec("UPDATE vare SET webvis = '1', foto = '0', picnavn = CONCAT(vnr, '.jpg'), tekst = '<!DOCTYPE HTML><html><head><style>p {}</style></head><body>\\n<p>x</p>\\n</body></html>'");
        db().exec("UPDATE vare SET foto = '1' WHERE vnr IN ('10-100', '20-100')");
        db().exec("UPDATE vare SET webvis = '0' WHERE vnr = '20-110'");

        // The shop as it was: a main category, an old sub-group, old products.
        addCategory("1", "Service", 0);
        addCategory("99", "Gammel gruppe", 99999999);
        insertRow(shop(), "produkter", {{"varenr", "A-1"}, {"varenavn", "Gammel vare"}});
        insertRow(shop(), "produkter", {{"varenr", "0"}, {"varenavn", "Shoppens egen"}});
    }

    QStringList products()
    {
        // An SQL NULL prints as "NULL" and a missing picture as "-", giving one space-joined line
        // per product in varenr order.
        QSqlQuery q = shop().exec("SELECT varenr, gruppe, kat, pris, COALESCE(billede, '-'), korttekst, "
                                  "varebeskrivelse, gram FROM produkter ORDER BY varenr");
        QStringList rows;
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < 8; ++i)
                row << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
            rows << row.join(' ');
        }
        return rows;
    }

    // The two seeded products as products() prints them, used to check that a failed or refused
    // import changed nothing.
    const QStringList before{"0 NULL NULL NULL - NULL NULL NULL", "A-1 NULL NULL NULL - NULL NULL NULL"};
};

TEST_F(StockImport, ReplacesSubGroupsAndProductsKeepsMainCategories)
{
    // Groups 10 and 20 become sub-groups, and three products come in because 20-110 is not shown
    // on the web. "3,50" becomes 3.5, "1.250,00" becomes 1250 and an empty price becomes NULL.
    // Only items with a photo get a picture name, and the description keeps only the body's
    // "<p>x</p>". Old product A-1 goes, but "0" stays.
    const StockImportCounts counts = replaceShopFromStock(db(), shop());
    EXPECT_EQ(counts.subGroups, 2);
    EXPECT_EQ(counts.products, 3);
    EXPECT_EQ(categories(), (QStringList{"1 Service 0 j", "10 Porcelæn 99999999 j", "20 Bestik 99999999 j"}));
    EXPECT_EQ(products(), (QStringList{
                              "0 NULL NULL NULL - NULL NULL NULL", // the shop's own item "0" stays
                              "10-100 10 10 3.5 10-100.jpg Tallerken <p>x</p> 0",
                              "10-110 10 10 1250 - Kop <p>x</p> 0",
                              "20-100 20 20 NULL 20-100.jpg Kniv <p>x</p> 0",
                          }));
}

TEST_F(StockImport, AFailureInTheMiddleLeavesTheShopAsItWas)
{
    // The server refuses the second product batch row: the import stops after
    // the deletes and the sub-groups.
    QSqlQuery trigger(shop().handle());
    // The trigger makes the server refuse item 10-110. The unchanged categories and products
    // afterwards show that the sub-groups and deletes already done are undone too.
    ASSERT_TRUE(trigger.exec("CREATE TRIGGER stop_import BEFORE INSERT ON produkter FOR EACH ROW "
                   "BEGIN IF NEW.varenr = '10-110' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'disk fuld'; "
                   "END IF; END"));
    EXPECT_THROW(replaceShopFromStock(db(), shop()), DbError);
    EXPECT_EQ(categories(), (QStringList{"1 Service 0 j", "99 Gammel gruppe 99999999 j"}));
    EXPECT_EQ(products(), before);
}

TEST_F(StockImport, DataTheShopCannotTakeIsRefusedBeforeAnythingChanges)
{
    // A price that cannot be read is refused with a message naming the item. Next, a group number
    // that is not whole is refused as well, since gr_id holds whole numbers. Neither attempt
    // touches the shop.
    db().exec("UPDATE vare SET price1 = 'ca. 5' WHERE vnr = '10-110'");
    try {
        replaceShopFromStock(db(), shop());
        FAIL() << "no refusal";
    } catch (const StockImportRefused& refused) {
        EXPECT_TRUE(refused.message().contains("10-110")) << refused.message().toStdString();
    }
    db().exec("UPDATE vare SET price1 = '5' WHERE vnr = '10-110'");
    addItemGroup(db(), "X1", "Diverse");
    EXPECT_THROW(replaceShopFromStock(db(), shop()), StockImportRefused);
    EXPECT_EQ(products(), before);
}

class StockUploadTest : public ::testing::Test {
protected:
    // The peer's root gets the two remote picture folders; the program folder gets two item
    // pictures and one menu picture.
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid() && program.isValid());
        ASSERT_TRUE(QDir().mkpath(root.filePath("shopdb/images/vare")));
        ASSERT_TRUE(QDir().mkpath(root.filePath("shopdb/images/menubilleder")));
        writeBytes(program.filePath("pic/vare/10-100.jpg"), "tallerken");
        writeBytes(program.filePath("pic/vare/20-100.jpg"), "kniv");
        writeBytes(program.filePath("pic/menubilleder/porcelaen.jpg"), "menu");
        config = uploadConfigFor(peer);
    }

    QTemporaryDir root;
    QTemporaryDir program;
    // The peer serves root with the same user and password that uploadConfigFor puts into config.
    FtpPeer peer{root.path(), "Festudlejning", "tesmuq2741"};
    ShopUploadConfig config;
};

TEST_F(StockUploadTest, SendsEveryPictureIntoItsFolder)
{
    ASSERT_TRUE(peer.started()) << peer.errorText().toStdString();
    QStringList order;
    // The callback records each file name in the order it is sent. The program path is given here
    // with a trailing "/" and in the next test without one.
    const StockUpload upload =
        uploadStockPictures(config, program.path() + "/", [&](int, const QString& name) { order << name; });
    EXPECT_TRUE(upload.fatal.isEmpty()) << upload.fatal.toStdString();
    EXPECT_TRUE(upload.messages.isEmpty());
    EXPECT_EQ(upload.sent, 3);
    EXPECT_EQ(order, (QStringList{"20-100.jpg", "10-100.jpg", "porcelaen.jpg"})); // last listed first
    EXPECT_EQ(filesIn(root.filePath("shopdb/images/vare")), (QStringList{"10-100.jpg", "20-100.jpg"}));
    EXPECT_EQ(filesIn(root.filePath("shopdb/images/menubilleder")), QStringList{"porcelaen.jpg"});
    // stockPictureCount counts the same three pictures in the program folder.
    EXPECT_EQ(stockPictureCount(program.path()), 3);
}

TEST_F(StockUploadTest, ARefusedLogInEndsWithTheClientsMessage)
{
    ASSERT_TRUE(peer.started()) << peer.errorText().toStdString();
    // With a wrong password the login fails: fatal holds the client's message and nothing is sent.
    config.password = "forkert";
    const StockUpload upload = uploadStockPictures(config, program.path());
    EXPECT_FALSE(upload.fatal.isEmpty());
    EXPECT_EQ(upload.sent, 0);
    EXPECT_TRUE(filesIn(root.filePath("shopdb/images/vare")).isEmpty());
}

TEST(ShopUploadConfig, SettingsFileValuesWithTheProgramsDefaults)
{
    TestDatabase main;
    // With default addresses, the fixed host and folder fall back to the setup's ftpserver and
    // shopdb, the user is the company name passed in, and the pause is 1000 ms. Setting the
    // addresses then overrides the fixed host, fixed folder, user and pause, while ftpServer keeps
    // the setup value.
    main.db().exec("UPDATE setup SET ftpserver = 'ftp.example.dk:2121', shopdb = 'butik'");
    const SetupRow setup = SetupRow::read(main.db());
    OutsideAddresses addresses;
    ShopUploadConfig config = shopUploadConfig(setup, addresses, "Festudlejning");
    EXPECT_EQ(config.ftpServer, "ftp.example.dk:2121");
    EXPECT_EQ(config.fixedHost, "ftp.example.dk:2121");
    EXPECT_EQ(config.shopdb, "butik");
    EXPECT_EQ(config.fixedFolder, "butik");
    EXPECT_EQ(config.user, "Festudlejning");
    EXPECT_EQ(config.password, "tesmuq2741");
    EXPECT_EQ(config.pauseMs, 1000);

    addresses.shopFtpHost = "ftp.shop.dk";
    addresses.shopFtpFolder = "fast";
    addresses.ftpUser = "bruger";
    addresses.ftpPauseMs = 0;
    config = shopUploadConfig(setup, addresses, "Festudlejning");
    EXPECT_EQ(config.fixedHost, "ftp.shop.dk");
    EXPECT_EQ(config.ftpServer, "ftp.example.dk:2121");
    EXPECT_EQ(config.fixedFolder, "fast");
    EXPECT_EQ(config.user, "bruger");
    EXPECT_EQ(config.pauseMs, 0);
}

} // namespace
