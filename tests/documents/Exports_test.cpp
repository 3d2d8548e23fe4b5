// The accounting's files: the invoice export, the rental statistics and the
// bookkeeping export, against a fresh database and temporary folders.

#include "documents/AccountingExport.h"
#include "documents/ExportFiles.h"
#include "shell/Numbers.h"
#include "documents/InvoiceExport.h"
#include "documents/PaymentTerms.h"
#include "documents/RentalStatistics.h"
#include "shell/Database.h"
#include "shell/TextFile.h"
#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// Minutes let the statistics fixture place a delivery at 10:15 on the range's last day or at
// exactly midnight after it, the two sides of the range's end.
QDateTime at(int y, int m, int d, int h = 8, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

// Sets columns of one head that the fixture leaves at their defaults.
void setHead(Database& db, qint64 id, std::initializer_list<std::pair<const char*, QVariant>> values)
{
    // Each pair becomes "column = ?" with its value bound in the same order, and the id is bound
    // last for the WHERE placeholder; column names go into the SQL text itself, so only names
    // written in the tests belong here. An empty QVariant binds NULL, which is how tests blank a
    // column.
    QStringList sets;
    QVariantList bound;
    for (const auto& [column, value] : values) {
        sets << QStringLiteral("%1 = ?").arg(QString::fromLatin1(column));
        bound << value;
    }
    bound << id;
    db.exec(QStringLiteral("UPDATE mainordre SET %1 WHERE ID = ?").arg(sets.join(QStringLiteral(", "))), bound);
}

// The file's bytes as Windows-1252 text lines ended by CR LF.
QByteArray crlfLines(const QStringList& lines)
{
    // toLatin1 gives the same byte as Windows-1252 for the Danish letters used, which lie above
    // 0x9F where the two agree; every line, the last included, ends in CR LF, so the expected
    // bytes end with a line end.
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toLatin1() + "\r\n";
    return bytes;
}

} // namespace

// ---------------------------------------------------------------------------
// Due dates

TEST(PaymentTerms, DueDateByCode)
{
    // Each case is a payment code, an invoice date and the due date expected. Code 1 moves the
    // 15th to the 23rd, eight days; code 5 lands thirty days on across February's 28; codes 0, 12,
    // 13 and the empty code give the invoice date back; code 11 is the one case that crosses a
    // year end.
    const struct {
        const char* code;
        QDate invoice;
        QDate due;
    } cases[] = {
        {"0", QDate(2023, 2, 15), QDate(2023, 2, 15)},
        {"1", QDate(2023, 2, 15), QDate(2023, 2, 23)},
        {"5", QDate(2023, 2, 15), QDate(2023, 3, 17)},
        {"6", QDate(2023, 2, 15), QDate(2023, 3, 10)},
        {"7", QDate(2024, 4, 10), QDate(2024, 5, 20)},
        {"11", QDate(2024, 12, 31), QDate(2025, 4, 30)},
        {"12", QDate(2024, 4, 10), QDate(2024, 4, 10)},
        {"13", QDate(2024, 4, 10), QDate(2024, 4, 10)},
        {"", QDate(2024, 4, 10), QDate(2024, 4, 10)},
    };
    // Streaming the code into the assertion names the failing case in gtest's output.
    for (const auto& c : cases)
        EXPECT_EQ(dueDate(QString::fromLatin1(c.code), c.invoice), c.due) << c.code;
    // The bookkeeping file leaves the due date of an unknown code empty.
    EXPECT_EQ(dueDateOfTerm(QStringLiteral("13"), QDate(2024, 4, 10)), std::nullopt);
    // Without a valid invoice date, even a known code gives no due date.
    EXPECT_EQ(dueDateOfTerm(QStringLiteral("7"), QDate()), std::nullopt);
}

TEST(ExportFiles, QuotingOfBothKinds)
{
    // quotedCsvLine quotes every field, doubles a quote inside one and puts a comma after each
    // field, the last too; an empty field still gives a pair of quotes.
    EXPECT_EQ(quotedCsvLine({QStringLiteral("a"), QStringLiteral("Søren \"Sol\""), QString()}),
              QStringLiteral("\"a\",\"Søren \"\"Sol\"\"\",\"\","));
    // A lone LF becomes CR LF inside the quotes, and so does a lone CR in the next case, while an
    // existing CR LF stays one pair.
    EXPECT_EQ(quotedCsvLine({QStringLiteral("to\nlinjer")}), QStringLiteral("\"to\r\nlinjer\","));
    EXPECT_EQ(quotedCsvLine({QStringLiteral("a\r\nb\rc\""), QStringLiteral("Ærø"), QStringLiteral("\"")}),
              QStringLiteral("\"a\r\nb\r\nc\"\"\",\"Ærø\",\"\"\"\","));
    // plainCsvLine quotes only a field holding a comma or a quote and adds no comma after the last
    // field: the final comma here belongs to the empty fourth field.
    EXPECT_EQ(plainCsvLine({QStringLiteral("a"), QStringLiteral("b,c"), QStringLiteral("d\"e"), QString()}),
              QStringLiteral("a,\"b,c\",\"d\"\"e\","));
    // The bookkeeping files are read one line one record: a line break in a
    // field is a blank, never a quoted line break.
    EXPECT_EQ(plainCsvLine({QStringLiteral("Fest\r\nFirma"), QStringLiteral("a\rb\nc"), QStringLiteral("x,\ny")}),
              QStringLiteral("Fest Firma,a b c,\"x, y\""));
    // pointDecimals always writes two decimals with a point, the form the bookkeeping files use.
    EXPECT_EQ(pointDecimals(1234.5), QStringLiteral("1234.50"));
    // integerText trims the blanks and drops the leading zeros; with anything but digits, as in
    // "8000 C", it gives an empty string rather than the leading number.
    EXPECT_EQ(integerText(QStringLiteral(" 0042 ")), QStringLiteral("42"));
    EXPECT_EQ(integerText(QStringLiteral("8000 C")), QString());

    // Written straight into a file's bytes, each field is the Windows-1252 of
    // its text in a line; a character without a byte its nearest letter.
    for (const QString& value : {QStringLiteral("a"), QString(), QStringLiteral("Søren \"Sol\""),
                                 QStringLiteral("a\r\nb\rc\""), QStringLiteral("x,\ny"), QStringLiteral("Ærø €"),
                                 QStringLiteral("Łódź 😀")}) {
        // SCOPED_TRACE prints the value beside any failure inside the loop.
        SCOPED_TRACE(value.toStdString());
        // Starting from "x" checks that the field is added after what is already there and does
        // not overwrite it.
        QByteArray quoted("x");
        appendQuotedCsvField(quoted, value);
        // The appender must give byte for byte what encoding the one-field line gives, so the byte
        // writer and the text writer agree; comparing against quotedCsvLine here and plainCsvField
        // below shows appendQuotedCsvField adds the trailing comma and appendPlainCsvField none.
        EXPECT_EQ(quoted, "x" + encodeWindows1252(quotedCsvLine({value})));
        QByteArray plain("x");
        appendPlainCsvField(plain, value);
        EXPECT_EQ(plain, "x" + encodeWindows1252(plainCsvField(value)));
    }
    // Numbers are appended as their decimal text, quoted the same way; zero, a negative and the
    // largest qint64 cover the sign and the widest value.
    for (const qint64 number : {qint64(0), qint64(-17), std::numeric_limits<qint64>::max()}) {
        QByteArray quoted;
        appendQuotedCsvField(quoted, number);
        EXPECT_EQ(quoted, encodeWindows1252(quotedCsvLine({QString::number(number)})));
    }
}

// ---------------------------------------------------------------------------
// Invoice export

class InvoiceExportTest : public DatabaseTest {
protected:
    // A fresh temporary folder per test; it starts empty, so any file seen afterwards was written
    // by the code under test.
    QTemporaryDir folder;
};

// The lines of an export file's bytes (Windows-1252, CR LF).
QStringList linesOf(const QByteArray& bytes)
{
    // Splitting at CR LF leaves an empty piece after a final CR LF; checking and taking it asserts
    // the bytes end with a line end and leaves just the lines. Bytes without a final CR LF fail
    // that check.
    QStringList lines = decodeWindows1252(bytes).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.takeLast(), QString());
    return lines;
}

TEST_F(InvoiceExportTest, FilesByteForByteNewestFirst)
{
    Database& d = db();
    // The quote in the name must come out doubled, and its Danish letters as one byte each.
    const qint64 a = addOrderHead(d, {.ordrenr = "1001", .custnr = "20456789", .name = "Søren \"Sol\" Ærø",
                                      .status = "3", .faknr = "17", .fakdate = QDate(2024, 3, 1)});
    setHead(d, a, {{"adresse", "Vej 1, 2. th"}, {"postnr", "8000"}, {"postby", "Århus C"}, {"tlf", "12345678"},
                   {"betaling", "3"}});
    const qint64 b = addOrderHead(d, {.ordrenr = "1002", .custnr = "30405060", .name = "Hansen Fest ApS",
                                      .status = "3", .faknr = "18", .fakdate = QDate(2024, 3, 5)});
    // The blanks around the postal code are dropped in the file, which writes 8200.
    setHead(d, b, {{"adresse", "Gade 2"}, {"postnr", " 8200 "}, {"postby", "Aarhus N"}, {"betaling", "6"},
                   {"rt", "-10%"}});
    // A credit note has a kreditnr and no faknr; its invoice date inside the range brings it into
    // the export.
    const qint64 c = addOrderHead(d, {.ordrenr = "1003", .custnr = "20456789", .name = "Kredit", .status = "8",
                                      .fakdate = QDate(2024, 3, 3), .kreditnr = "5"});
    // A NULL postal code is written as an empty field.
    setHead(d, c, {{"postnr", QVariant()}});
    // Outside the range, and not invoiced.
    addOrderHead(d, {.ordrenr = "1004", .status = "3", .faknr = "19", .fakdate = QDate(2024, 3, 6)});
    addOrderHead(d, {.ordrenr = "1005", .status = "0", .fakdate = QDate(2024, 3, 2)});

    const qint64 a1 = addOrderLine(d, {.ordrenr = "1001", .linienr = 1, .vnr = "10-100", .name = "Tallerken, flad",
                                       .antal = "2", .price1 = "100,00"});
    // Only this line gets a finansnr, which shows in its own column; every other line leaves that
    // column empty.
    d.exec(QStringLiteral("UPDATE ordre SET finansnr = '1010' WHERE ID = ?"), {a1});
    const qint64 b1 = addOrderLine(d, {.ordrenr = "1002", .linienr = 1, .vnr = "10-200", .antal = "3",
                                       .price1 = "50,00", .rt = "-10%"});
    // A line marked norabat keeps its full 250,00 when the order discount is applied.
    const qint64 b2 = addOrderLine(d, {.ordrenr = "1002", .linienr = 2, .vnr = "2", .name = "Kørsel", .antal = "1",
                                       .price1 = "250,00", .varetype = "9", .norabat = "1"});
    const qint64 c1 = addOrderLine(d, {.ordrenr = "1003", .linienr = 1, .vnr = "10-100", .antal = "-1",
                                       .price1 = "100,00"});
    addOrderLine(d, {.ordrenr = "1004", .linienr = 1, .vnr = "10-100", .antal = "1", .price1 = "1,00"});

    // Both ends of the range count: invoice dates on the 1st, 3rd and 5th are in, while 1004 on
    // the 6th is out. Three documents and their four lines are read here, nothing is written yet.
    const InvoiceExportFiles files = readInvoiceExport(d, QDate(2024, 3, 1), QDate(2024, 3, 5));
    EXPECT_EQ(files.invoiceCount, 3);
    EXPECT_EQ(files.lineCount, 4);
    QString error;
    // The error text is printed only if the write fails.
    ASSERT_TRUE(writeInvoiceExport(folder.path(), files, &error)) << error.toStdString();

    const QString id = QStringLiteral("%1");
    // Rows run newest invoice date first while RecId counts from the oldest, so the first row,
    // dated the 5th, has RecId 3. Its total: three at 50,00 less the line's 10 % is 135, plus
    // 250,00 makes 385, and the order's -10% takes 13,50 off the 135 alone: 371,50. VAT is a
    // fifth, 74,3, written without trailing zeros while the total keeps two decimals.
    const QByteArray invoices = crlfLines({
        QStringLiteral("\"RecId\",\"id\",\"ordrenr\",\"faknr\",\"kreditnr\",\"custnr\",\"fakdate\",\"navn\","
                       "\"adresse\",\"postnr\",\"postby\",\"tlf\",\"betaling\",\"betalingdate\",\"total\",\"moms\","
                       "\"status\","),
        QStringLiteral("\"3\",\"%1\",\"1002\",\"18\",\"\",\"30405060\",\"05-03-2024\",\"Hansen Fest ApS\","
                       "\"Gade 2\",\"8200\",\"Aarhus N\",\"\",\"6\",\"10-04-2024\",\"371,50\",\"74,3\",\"3\",")
            .arg(b),
        QStringLiteral("\"2\",\"%1\",\"1003\",\"\",\"5\",\"20456789\",\"03-03-2024\",\"Kredit\",\"\",\"\",\"\","
                       "\"\",\"0\",\"03-03-2024\",\"-100,00\",\"-20\",\"8\",")
            .arg(c),
        QStringLiteral("\"1\",\"%1\",\"1001\",\"17\",\"\",\"20456789\",\"01-03-2024\",\"Søren \"\"Sol\"\" Ærø\","
                       "\"Vej 1, 2. th\",\"8000\",\"Århus C\",\"12345678\",\"3\",\"15-03-2024\",\"200,00\","
                       "\"40\",\"3\",")
            .arg(a),
    });
    const QByteArray written = readBytes(folder.filePath(QStringLiteral("FAKexport.csv")));
    EXPECT_EQ(written, invoices);
    // Windows-1252: one byte for each Danish letter.
    EXPECT_TRUE(written.contains("S\xF8ren \"\"Sol\"\" \xC6r\xF8"));

    // Lines follow their invoices newest first, within an order the higher line number first, and
    // RecId counts up from the last row. A line with no discount writes rt as 0, moms is 25 unless
    // set, and a line given no name writes an empty vnavn.
    const QByteArray lines = crlfLines({
        QStringLiteral("\"RecId\",\"ordrenr\",\"antal\",\"price1\",\"moms\",\"linienr\",\"varetype\",\"norabat\","
                       "\"rt\",\"finansnr\",\"id\",\"vnavn\",\"vnr\","),
        // Each line names its item, so that it can be matched to it.
        QStringLiteral("\"4\",\"1002\",\"1\",\"250,00\",\"25\",\"2\",\"9\",\"1\",\"0\",\"\",\"%1\",\"Kørsel\",\"2\",")
            .arg(b2),
        QStringLiteral("\"3\",\"1002\",\"3\",\"50,00\",\"25\",\"1\",\"0\",\"0\",\"-10%\",\"\",\"%1\",\"\",\"10-200\",")
            .arg(b1),
        QStringLiteral("\"2\",\"1003\",\"-1\",\"100,00\",\"25\",\"1\",\"0\",\"0\",\"0\",\"\",\"%1\",\"\",\"10-100\",")
            .arg(c1),
        QStringLiteral("\"1\",\"1001\",\"2\",\"100,00\",\"25\",\"1\",\"0\",\"0\",\"0\",\"1010\",\"%1\","
                       "\"Tallerken, flad\",\"10-100\",")
            .arg(a1),
    });
    EXPECT_EQ(readBytes(folder.filePath(QStringLiteral("FAKvare.csv"))), lines);
    Q_UNUSED(id);
}

TEST_F(InvoiceExportTest, TotalsFromTheSavedLinesLeaveTheWorkLinesAlone)
{
    Database& d = db();
    // A line on this workstation's order screen, before the export.
    insertRow(d, QStringLiteral("gemvare"), {{QStringLiteral("pcnr"), QStringLiteral("PC1")},
                                             {QStringLiteral("vnr"), QStringLiteral("10-100")},
                                             {QStringLiteral("antal"), QStringLiteral("7")}});
    // The order's own discount is an amount, -50, not a percentage.
    const qint64 head = addOrderHead(d, {.ordrenr = "2001", .status = "3", .faknr = "1",
                                         .fakdate = QDate(2024, 5, 2)});
    setHead(d, head, {{"rt", "-50"}});
    addOrderLine(d, {.ordrenr = "2001", .linienr = 1, .vnr = "10-100", .antal = "4", .price1 = "25,00",
                     .rt = "-10%"});                                   // 90
    addOrderLine(d, {.ordrenr = "2001", .linienr = 2, .vnr = "10-200", .antal = "2", .price1 = "100,00",
                     .rt = "-20"});                                    // 180
    addOrderLine(d, {.ordrenr = "2001", .linienr = 3, .vnr = "10-300", .antal = "1", .price1 = "60,00",
                     .norabat = "1"});                                 // 60
    addOrderLine(d, {.ordrenr = "2001", .linienr = 4, .vnr = "2", .antal = "1", .price1 = "200,00",
                     .varetype = "9", .norabat = "1"});                // 200
    // A line with empty quantity and price adds nothing to the total and is not counted
    // unreadable.
    addOrderLine(d, {.ordrenr = "2001", .linienr = 5, .name = "Stel", .antal = "", .price1 = "",
                     .varetype = "10"});

    // A one-day range, from and to the same date, still reads the invoice dated on it.
    const InvoiceExportFiles files = readInvoiceExport(d, QDate(2024, 5, 2), QDate(2024, 5, 2));
    const QStringList invoices = linesOf(files.invoices);
    ASSERT_EQ(invoices.size(), 2);
    // 90 + 180 + 60 + 200 less the order's 50: 480; its VAT a fifth of that.
    EXPECT_TRUE(invoices[1].contains(QStringLiteral("\"480,00\",\"96\",\"3\","))) << invoices[1].toStdString();
    // The single gemvare row is still there with its quantity 7 and no rows were added: the totals
    // come from the saved order lines alone.
    EXPECT_EQ(d.scalar(QStringLiteral("SELECT COUNT(*) FROM gemvare WHERE pcnr = 'PC1' AND antal = '7'")).toInt(), 1);
    EXPECT_EQ(d.scalar(QStringLiteral("SELECT COUNT(*) FROM gemvare")).toInt(), 1);
}

TEST_F(InvoiceExportTest, VatIsEachLinesOwnWrittenAsANumberField)
{
    Database& d = db();
    addOrderHead(d, {.ordrenr = "3001", .status = "3", .faknr = "30", .fakdate = QDate(2024, 6, 3)});
    addOrderLine(d, {.ordrenr = "3001", .linienr = 1, .vnr = "10-100", .antal = "1", .price1 = "100,00"});
    // A deposit without VAT: a fifth of the total would be 30,00.
    addOrderLine(d, {.ordrenr = "3001", .linienr = 2, .vnr = "90-1", .antal = "1", .price1 = "50,00", .moms = "0"});
    // VAT is summed line by line: 100,00 gives 20, 1,55 gives 0,31 and the deposit none, 20,31 in
    // all. The VAT shows two decimals here because it has them.
    addOrderLine(d, {.ordrenr = "3001", .linienr = 3, .vnr = "10-200", .antal = "1", .price1 = "1,55"});
    const InvoiceExportFiles files = readInvoiceExport(d, QDate(2024, 6, 3), QDate(2024, 6, 3));
    const QStringList invoices = linesOf(files.invoices);
    ASSERT_EQ(invoices.size(), 2);
    EXPECT_TRUE(invoices[1].endsWith(QStringLiteral("\"151,55\",\"20,31\",\"3\","))) << invoices[1].toStdString();
}

TEST_F(InvoiceExportTest, AnUnreadableAmountNamesTheInvoicesAndWritesNothing)
{
    Database& d = db();
    addOrderHead(d, {.ordrenr = "4001", .status = "3", .faknr = "40", .fakdate = QDate(2024, 6, 3)});
    addOrderLine(d, {.ordrenr = "4001", .linienr = 1, .vnr = "10-100", .antal = "1", .price1 = "100,00"});
    addOrderHead(d, {.ordrenr = "4002", .status = "3", .faknr = "41", .fakdate = QDate(2024, 6, 3)});
    // A word in place of the quantity makes the amount of 4002 unreadable.
    addOrderLine(d, {.ordrenr = "4002", .linienr = 1, .vnr = "10-100", .antal = "to", .price1 = "100,00"});
    const qint64 credit = addOrderHead(d, {.ordrenr = "4003", .status = "8", .fakdate = QDate(2024, 6, 4),
                                           .kreditnr = "7"});
    // On the credit note the lines are readable but the order discount is not; that alone is
    // enough to name the document.
    setHead(d, credit, {{"rt", "-10 procent"}});
    addOrderLine(d, {.ordrenr = "4003", .linienr = 1, .vnr = "10-100", .antal = "-1", .price1 = "100,00"});
    // An earlier export sits in the folder and must survive a refused write unchanged.
    writeBytes(folder.filePath(QStringLiteral("FAKexport.csv")), "forrige\r\n");

    const InvoiceExportFiles files = readInvoiceExport(d, QDate(2024, 6, 1), QDate(2024, 6, 30));
    // Each unreadable document is named by its own number and its order number, an invoice as
    // faktura with its faknr, a credit note as kreditnota with its kreditnr; the readable 4001 is
    // not listed.
    EXPECT_EQ(files.unreadable, (QStringList{QStringLiteral("faktura 41 (ordre 4002)"),
                                             QStringLiteral("kreditnota 7 (ordre 4003)")}));
    QString error;
    EXPECT_FALSE(writeInvoiceExport(folder.path(), files, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("faktura 41 (ordre 4002)"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("kreditnota 7 (ordre 4003)"))) << error.toStdString();
    // Besides naming the documents, the error says that nothing was exported.
    EXPECT_TRUE(error.contains(QStringLiteral("Intet er eksporteret"))) << error.toStdString();
    EXPECT_FALSE(error.contains(QStringLiteral("4001")));
    EXPECT_EQ(readBytes(folder.filePath(QStringLiteral("FAKexport.csv"))), QByteArray("forrige\r\n"));
    // FAKvare.csv is not created at all: an unreadable amount stops the write before either file.
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("FAKvare.csv"))));
}

TEST_F(InvoiceExportTest, AFullDiskWritesNeitherFileAndSaysSo)
{
    Database& d = db();
    // Forty invoices of three lines make the line file larger than the invoice file, as the
    // assertion below checks; the size limit depends on that order of sizes.
    for (int n = 0; n < 40; ++n) {
        const QString ordrenr = QString::number(5000 + n);
        addOrderHead(d, {.ordrenr = ordrenr, .name = "Ærø Festudlejning", .status = "3", .faknr = ordrenr,
                         .fakdate = QDate(2024, 6, 3)});
        for (int line = 1; line <= 3; ++line)
            addOrderLine(d, {.ordrenr = ordrenr, .linienr = line, .vnr = "10-100", .antal = "2", .price1 = "12,50"});
    }
    // Both files hold an earlier export, so the test can see that neither is replaced.
    writeBytes(folder.filePath(QStringLiteral("FAKexport.csv")), "forrige\r\n");
    writeBytes(folder.filePath(QStringLiteral("FAKvare.csv")), "forrige\r\n");
    const InvoiceExportFiles files = readInvoiceExport(d, QDate(2024, 6, 3), QDate(2024, 6, 3));
    ASSERT_TRUE(files.unreadable.isEmpty());
    const qsizetype invoicesSize = files.invoices.size();
    ASSERT_LT(invoicesSize, files.lines.size());

    QString error;
    bool written = true;
    {
        // Room for the first file, not for the second.
        FileSizeLimit full(rlim_t(invoicesSize + 100));
        ASSERT_TRUE(full.active());
        // Under the limit FAKexport.csv would fit and FAKvare.csv would not; afterwards both keep
        // their old bytes, so a write replaces neither file unless both are complete.
        written = writeInvoiceExport(folder.path(), files, &error);
    }
    EXPECT_FALSE(written);
    // The message names the full disk and the file that did not fit.
    EXPECT_TRUE(error.contains(QStringLiteral("Disken er fuld"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("FAKvare.csv"))) << error.toStdString();
    EXPECT_EQ(readBytes(folder.filePath(QStringLiteral("FAKexport.csv"))), QByteArray("forrige\r\n"));
    EXPECT_EQ(readBytes(folder.filePath(QStringLiteral("FAKvare.csv"))), QByteArray("forrige\r\n"));
    // Still just two files: nothing half-written or temporary is left in the folder.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 2);
}

TEST_F(InvoiceExportTest, FolderRefusedWhenEmptyOrMissing)
{
    // A month without invoices still yields the header line, so linesOf returns exactly one line.
    const InvoiceExportFiles files = readInvoiceExport(db(), QDate(2024, 1, 1), QDate(2024, 1, 31));
    EXPECT_EQ(linesOf(files.invoices).size(), 1);
    QString error;
    // A folder of blanks only is refused with a message.
    EXPECT_FALSE(writeInvoiceExport(QStringLiteral("  "), files, &error));
    EXPECT_FALSE(error.isEmpty());
    // A folder that does not exist is refused and the message says it is missing.
    EXPECT_FALSE(writeInvoiceExport(folder.filePath(QStringLiteral("findes-ikke")), files, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("findes ikke"))) << error.toStdString();
    // A file that cannot be written is reported.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("FAKvare.csv")));
    EXPECT_FALSE(writeInvoiceExport(folder.path(), files, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("FAKvare.csv"))) << error.toStdString();
}

// ---------------------------------------------------------------------------
// Rental statistics

class RentalStatisticsTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        Database& d = db();
        // ONLY_FULL_GROUP_BY makes MySQL reject a grouped query that selects a column neither
        // grouped nor aggregated, so the statistics are read under that strict rule throughout
        // each test.
        d.exec(QStringLiteral("SET SESSION sql_mode = CONCAT(@@SESSION.sql_mode, ',ONLY_FULL_GROUP_BY')"));
        addItem(d, {.vnr = "10-100", .name = "Tallerken"});
        addItem(d, {.vnr = "10-200", .name = "Kop"});
        addItem(d, {.vnr = "20-100", .name = "Stol"});
        // Order 1 has three lines, 2 × 100,00, 1 × 50,00 and 4 × 10,00, each for an item in the
        // register.
        addOrderHead(d, {.ordrenr = "1", .status = "3", .delivery = at(2024, 3, 1), .returned = at(2024, 3, 2)});
        addOrderLine(d, {.ordrenr = "1", .linienr = 1, .vnr = "10-100", .antal = "2", .price1 = "100,00"});
        addOrderLine(d, {.ordrenr = "1", .linienr = 2, .vnr = "10-200", .antal = "1", .price1 = "50,00"});
        addOrderLine(d, {.ordrenr = "1", .linienr = 3, .vnr = "20-100", .antal = "4", .price1 = "10,00"});
        // Delivered at 10:15 on the last day: inside the range.
        addOrderHead(d, {.ordrenr = "2", .status = "3", .delivery = at(2024, 3, 31, 10, 15),
                         .returned = at(2024, 4, 1)});
        addOrderLine(d, {.ordrenr = "2", .linienr = 1, .vnr = "10-100", .antal = "3", .price1 = "90,00"});
        // 99-999 is not in the item register, which addItem filled only with 10-100, 10-200 and
        // 20-100.
        addOrderLine(d, {.ordrenr = "2", .linienr = 2, .vnr = "99-999", .antal = "5", .price1 = "1,00"});
        // Not invoiced, and delivered after the range.
        addOrderHead(d, {.ordrenr = "3", .status = "0", .delivery = at(2024, 3, 10), .returned = at(2024, 3, 11)});
        addOrderLine(d, {.ordrenr = "3", .linienr = 1, .vnr = "10-100", .antal = "100", .price1 = "1,00"});
        // Delivered at midnight starting the day after the range, so outside it: the range ends
        // with its last day and not a moment later.
        addOrderHead(d, {.ordrenr = "4", .status = "3", .delivery = at(2024, 4, 1, 0, 0), .returned = at(2024, 4, 2)});
        addOrderLine(d, {.ordrenr = "4", .linienr = 1, .vnr = "10-100", .antal = "100", .price1 = "1,00"});
    }

    // Every row must carry the queried range in from and to; the rest is reduced to item, quantity
    // and total so the tests compare plain tuples. The range is always the whole month.
    QList<std::tuple<QString, double, double>> rows(const StatisticsChoice& choice)
    {
        const RentalStatistics statistics =
            computeRentalStatistics(db(), QDate(2024, 3, 1), QDate(2024, 3, 31), choice);
        QList<std::tuple<QString, double, double>> result;
        for (const StatisticsRow& row : statistics.rows) {
            EXPECT_EQ(row.from, QDate(2024, 3, 1));
            EXPECT_EQ(row.to, QDate(2024, 3, 31));
            result.append({row.item, row.quantity, row.total});
        }
        return result;
    }
};

TEST_F(RentalStatisticsTest, ItemGroupOrEveryItemPerItem)
{
    using Row = std::tuple<QString, double, double>;
    // Each line at its own price: 2 × 100 + 3 × 90.
    EXPECT_EQ(rows({.itemNumber = "10-100"}), (QList<Row>{{"10-100", 5, 470}}));
    // Group 10 keeps 10-100 and 10-200 and leaves 20-100 out.
    EXPECT_EQ(rows({.groupNumber = "10"}), (QList<Row>{{"10-100", 5, 470}, {"10-200", 1, 50}}));
    // Every item of the register; 99-999 is none.
    EXPECT_EQ(rows({}), (QList<Row>{{"10-100", 5, 470}, {"10-200", 1, 50}, {"20-100", 4, 40}}));
    // An item never rented in the period gives no row.
    EXPECT_EQ(rows({.itemNumber = "30-100"}), QList<Row>{});
}

TEST_F(RentalStatisticsTest, InvoicedLinesUnderAnItemsOldNumberCountForTheItem)
{
    // 10-100 became 10-150 after March's invoices were printed (the item
    // save leaves the item so and notes the old number); an order after the
    // renumber names the new number.
    db().exec(QStringLiteral("UPDATE vare SET vnr = '10-150' WHERE vnr = '10-100'"));
    db().exec(QStringLiteral("INSERT INTO varenrskift (gammelnr, vareid, dato) "
                             "SELECT '10-100', ID, NOW() FROM vare WHERE vnr = '10-150'"));
    addOrderHead(db(), {.ordrenr = "7", .status = "3", .delivery = at(2024, 3, 20), .returned = at(2024, 3, 21)});
    addOrderLine(db(), {.ordrenr = "7", .linienr = 1, .vnr = "10-150", .antal = "1", .price1 = "80,00"});
    using Row = std::tuple<QString, double, double>;
    // 2 × 100 + 3 × 90 under the old number, 1 × 80 under the new.
    EXPECT_EQ(rows({.itemNumber = "10-150"}), (QList<Row>{{"10-150", 6, 550}}));
    EXPECT_EQ(rows({.groupNumber = "10"}), (QList<Row>{{"10-150", 6, 550}, {"10-200", 1, 50}}));
    EXPECT_EQ(rows({}), (QList<Row>{{"10-150", 6, 550}, {"10-200", 1, 50}, {"20-100", 4, 40}}));
}

TEST_F(RentalStatisticsTest, GroupHeadingsAndTextLinesAreNoItems)
{
    // The save's heading of group 10 carries the group's number as its item
    // number; text lines carry the item's number with a suffix.
    addOrderLine(db(), {.ordrenr = "1", .linienr = 0, .vnr = "10", .name = "Porcelæn", .antal = "0",
                        .price1 = "0", .varetype = "10", .group = "10"});
    addOrderLine(db(), {.ordrenr = "1", .linienr = 4, .vnr = "10-100T", .name = "Vaskes", .antal = "0",
                        .price1 = "", .varetype = "30", .group = "10"});
    addOrderLine(db(), {.ordrenr = "1", .linienr = 5, .vnr = "10-100F", .name = "Pakkes", .antal = "0",
                        .price1 = "", .varetype = "31", .group = "10"});
    using Row = std::tuple<QString, double, double>;
    // The same two rows and totals as without these lines.
    EXPECT_EQ(rows({.groupNumber = "10"}), (QList<Row>{{"10-100", 5, 470}, {"10-200", 1, 50}}));
}

TEST_F(RentalStatisticsTest, UnreadablePriceCountsNothingAndIsCounted)
{
    addOrderHead(db(), {.ordrenr = "5", .status = "3", .delivery = at(2024, 3, 5), .returned = at(2024, 3, 6)});
    // A price in words cannot be read.
    addOrderLine(db(), {.ordrenr = "5", .linienr = 1, .vnr = "20-100", .antal = "1", .price1 = "ti kroner"});
    // An empty price is taken as no amount and is not counted unreadable.
    addOrderLine(db(), {.ordrenr = "5", .linienr = 2, .vnr = "20-100", .antal = "2", .price1 = ""});
    const RentalStatistics statistics =
        computeRentalStatistics(db(), QDate(2024, 3, 1), QDate(2024, 3, 31), {.itemNumber = "20-100"});
    ASSERT_EQ(statistics.rows.size(), 1);
    // 7 is 4 + 1 + 2: both new lines still add their pieces, the total stays 40 as neither adds an
    // amount, and only the worded price counts as unreadable.
    EXPECT_EQ(statistics.rows[0].quantity, 7);
    EXPECT_EQ(statistics.rows[0].total, 40);
    EXPECT_EQ(statistics.unreadableLines, 1);
}

TEST_F(RentalStatisticsTest, AnItemOverManyOrdersIsOneRow)
{
    // Nine orders, so that their lines are read on every reading connection;
    // the item number in two spellings is still one item.
    for (int n = 0; n < 9; ++n) {
        const QString ordrenr = QString::number(100 + n);
        addOrderHead(db(), {.ordrenr = ordrenr, .status = "3", .delivery = at(2024, 3, 10), .returned = at(2024, 3, 11)});
        // Odd orders spell the item 40-a, even ones 40-A.
        addOrderLine(db(), {.ordrenr = ordrenr, .linienr = 1, .vnr = n % 2 ? "40-a" : "40-A", .antal = "2",
                            .price1 = "12,50"});
    }
    const RentalStatistics statistics =
        computeRentalStatistics(db(), QDate(2024, 3, 10), QDate(2024, 3, 10), {.itemNumber = "40-A"});
    ASSERT_EQ(statistics.rows.size(), 1);
    // The row may carry either spelling, so the check compares upper case.
    EXPECT_EQ(statistics.rows[0].item.toUpper(), QStringLiteral("40-A"));
    // 18 is nine orders × 2 and 225 is 18 × 12,50.
    EXPECT_EQ(statistics.rows[0].quantity, 18);
    EXPECT_EQ(statistics.rows[0].total, 225);
    EXPECT_EQ(statistics.unreadableLines, 0);
}

TEST(RentalStatisticsFile, HeaderAndRows)
{
    const QStringList lines =
        statisticsCsvLines({{QDate(2024, 3, 1), QDate(2024, 3, 31), QStringLiteral("10-100"), 5, 470},
                            {QDate(2024, 3, 1), QDate(2024, 3, 31), QStringLiteral("10-200"), 2.5, 1234.5}});
    // RecId counts from 1 in the order given; quantity shows a decimal only when it has one, 2,5,
    // while total always has two, 470,00 and 1234,50, with decimal commas and no thousands
    // separator.
    EXPECT_EQ(lines, (QStringList{
                         QStringLiteral("\"RecId\",\"fraDato\",\"tilDato\",\"Varenr\",\"antal\",\"total\","),
                         QStringLiteral("\"1\",\"01-03-2024\",\"31-03-2024\",\"10-100\",\"5\",\"470,00\","),
                         QStringLiteral("\"2\",\"01-03-2024\",\"31-03-2024\",\"10-200\",\"2,5\",\"1234,50\","),
                     }));
}

// ---------------------------------------------------------------------------
// Accounting export

class AccountingExportTest : public DatabaseTest {
protected:
    // Every invoice shares a customer and its delivery, return and invoice dates; only the order
    // number, the invoice number and the time it was made differ.
    qint64 invoice(const QString& ordrenr, const QString& faknr, const QDateTime& made)
    {
        const qint64 id = addOrderHead(db(), {.ordrenr = ordrenr, .custnr = "20456789", .name = "Kunde " + ordrenr,
                                              .status = "3", .delivery = at(2024, 4, 9), .returned = at(2024, 4, 11),
                                              .made = made, .faknr = faknr, .fakdate = QDate(2024, 4, 10)});
        return id;
    }

    AccountingExportResult run(bool overwrite = false)
    {
        // Runs over April with today fixed, so the date written first in each line is the same on
        // every run; overwrite false appends to existing files.
        return runAccountingExport(db(), {.folder = folder.path(), .from = QDate(2024, 4, 1),
                                          .to = QDate(2024, 4, 30), .overwrite = overwrite,
                                          .today = QDate(2024, 5, 1)});
    }

    QStringList fileLines(const char* name)
    {
        // Lines are read as Latin-1, and the empty piece after the last CR LF is checked and
        // dropped, as in linesOf.
        const QByteArray bytes = readBytes(folder.filePath(QString::fromLatin1(name)));
        QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
        EXPECT_EQ(lines.takeLast(), QString());
        return lines;
    }

    // setup.bilagsnr holds the next voucher number; each exported invoice uses one.
    qint64 voucherNumber() { return db().scalar(QStringLiteral("SELECT bilagsnr FROM setup")).toLongLong(); }

    QTemporaryDir folder;
};

TEST_F(AccountingExportTest, OneVoucherPerInvoiceFromOneBlock)
{
    db().exec(QStringLiteral("UPDATE setup SET bilagsnr = 17"));
    const qint64 first = invoice("1001", "42", at(2024, 4, 8));
    setHead(db(), first, {{"webordertekst", "Web, ordre"}, {"navn", "Ærø Fest"}, {"tlf", "11223344"},
                          {"Oadresse", "Havnen 3"}, {"Opostnr", "5970"}, {"Opostby", "Ærøskøbing"},
                          {"Oean", "5790000000000"}, {"Orek", "REK-1"}, {"adresse", "Skolevej 4"},
                          {"postnr", "5960"}, {"postby", "Marstal"}, {"betaling", "7"}});
    // Three lines of 2 × 100,00 make the 600.00 below; the heading line after them adds nothing.
    for (int line = 1; line <= 3; ++line)
        addOrderLine(db(), {.ordrenr = "1001", .linienr = line, .vnr = "10-100", .name = "Tallerken",
                            .antal = "2", .price1 = "100,00", .custnr = "20456789"});
    addOrderLine(db(), {.ordrenr = "1001", .linienr = 4, .name = "Porcelæn", .antal = "", .price1 = "",
                        .varetype = "10"});
    // Only a heading and texts: the amount 0.00.
    // An order text stored as HTML by an earlier version goes out as its text.
    setHead(db(), invoice("1002", "43", at(2024, 4, 30, 23, 59)), {{"webordertekst", "<p>Ved porten</p>"}});
    addOrderLine(db(), {.ordrenr = "1002", .linienr = 1, .name = "Stel", .varetype = "10"});
    addOrderLine(db(), {.ordrenr = "1002", .linienr = 2, .name = "Tekst", .antal = "1", .price1 = "5,00",
                        .varetype = "30"});
    addOrderLine(db(), {.ordrenr = "1002", .linienr = 3, .name = "Følge", .antal = "1", .price1 = "5,00",
                        .varetype = "31"});
    // A NULL export flag counts as not exported; no invoice date: empty fields.
    const qint64 third = invoice("1003", "44", at(2024, 4, 15));
    setHead(db(), third, {{"export", QVariant()}, {"fakdate", QVariant()}});
    // Exported before, invoiced after the range, not invoiced.
    setHead(db(), invoice("1004", "45", at(2024, 4, 15)), {{"export", "1"}});
    setHead(db(), invoice("1005", "46", at(2024, 4, 15)), {{"fakdate", QDate(2024, 5, 1)}});
    setHead(db(), invoice("1006", "", at(2024, 4, 15)), {{"status", "0"}});

    const AccountingExportResult result = run();
    ASSERT_TRUE(result.written) << result.errorText.toStdString();
    EXPECT_EQ(result.invoices, 3);
    // Three vouchers, numbered 17, 18 and 19 from one block, leave 20 as the next number.
    EXPECT_EQ(result.firstVoucher, 17);
    EXPECT_EQ(voucherNumber(), 20);

    const QStringList invoices = fileLines("faktura.csv");
    ASSERT_EQ(invoices.size(), 4);
    EXPECT_EQ(invoices[0], accountingInvoiceHeader());
    EXPECT_EQ(invoices[0].split(QLatin1Char(',')).size(), 25);
    // The order text holds a comma and is quoted; the rest of the line is plain. The amount 600.00
    // uses a point, and payment code 7 puts the due date 40 days after the invoice date.
    EXPECT_EQ(invoices[1],
              QStringLiteral("Finansbilag,01-05-2024,20456789,17,\"Web, ordre\",Ærø Fest,11223344,Havnen 3,,5970,"
                             "Ærøskøbing,,5790000000000,REK-1,,Skolevej 4,5960,,Marstal,,09-04-2024,11-04-2024,"
                             "600.00,DKK,600.00,U25,42,10-04-2024,20-05-2024,Faktura"));
    EXPECT_TRUE(invoices[2].startsWith(QStringLiteral("Finansbilag,01-05-2024,20456789,18,Ved porten,Kunde 1002,")));
    // Without a payment code, the due date equals the invoice date.
    EXPECT_TRUE(invoices[2].endsWith(QStringLiteral(",0.00,DKK,0.00,U25,43,10-04-2024,10-04-2024,Faktura")));
    // Without an invoice date, both the invoice date and the due date are empty.
    EXPECT_TRUE(invoices[3].endsWith(QStringLiteral(",0.00,DKK,0.00,U25,44,,,Faktura"))) << invoices[3].toStdString();
    EXPECT_EQ(invoices[3].split(QLatin1Char(',')).size(), 30);

    const QStringList lines = fileLines("ordre.csv");
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], accountingLinesHeader());
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(lines[i], QStringLiteral("01-05-2024,20456789,,100.00,2,Tallerken,10-100,25,200.00,U25,42,Faktura"));

    // Four are flagged: the three exported now and 1004 from before.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM mainordre WHERE export = '1'")).toInt(), 4);

    // A second run finds nothing new: the headers again, nothing else, no number.
    const AccountingExportResult again = run();
    ASSERT_TRUE(again.written);
    EXPECT_EQ(again.invoices, 0);
    EXPECT_EQ(voucherNumber(), 20);
    const QStringList appended = fileLines("faktura.csv");
    ASSERT_EQ(appended.size(), 5);
    // Each run appends a header even when it has nothing to add, so the file grows by one line.
    EXPECT_EQ(appended[4], accountingInvoiceHeader());
    EXPECT_EQ(fileLines("ordre.csv").size(), 5);

    // "Overskriv fil" starts the files anew.
    ASSERT_TRUE(run(true).written);
    EXPECT_EQ(fileLines("faktura.csv"), QStringList{accountingInvoiceHeader()});
}

TEST_F(AccountingExportTest, TheAmountIsTheInvoicesTotalAndTheTextOneLine)
{
    db().exec(QStringLiteral("UPDATE setup SET bilagsnr = 17"));
    const qint64 id = invoice("1001", "42", at(2024, 4, 8));
    // Line breaks in the order text and the customer's name become blanks.
    setHead(db(), id, {{"rt", "-5%"}, {"webordertekst", "Levering bagdør\r\nRing først\nKode 1234"},
                       {"navn", "Kunde\r\n1001"}});
    // 2,5 × 495,69 is 1239,225, written rounded to 1239.23.
    addOrderLine(db(), {.ordrenr = "1001", .linienr = 1, .vnr = "10-100", .name = "Tallerken", .antal = "2,5",
                        .price1 = "495,69", .custnr = "20456789"});
    addOrderLine(db(), {.ordrenr = "1001", .linienr = 2, .vnr = "10-200", .name = "Kop", .antal = "2",
                        .price1 = "100,00", .custnr = "20456789", .rt = "-10%"});
    addOrderLine(db(), {.ordrenr = "1001", .linienr = 3, .vnr = "2", .name = "Kørsel", .antal = "1",
                        .price1 = "350,00", .varetype = "9", .custnr = "20456789", .norabat = "1"});

    const AccountingExportResult result = run();
    ASSERT_TRUE(result.written) << result.errorText.toStdString();
    const QStringList invoices = fileLines("faktura.csv");
    ASSERT_EQ(invoices.size(), 2);
    // 1239,23 + 180,00 + 350,00, less 5 % of 1419,23 (70,96): as the invoice prints it.
    EXPECT_EQ(invoices[1],
              QStringLiteral("Finansbilag,01-05-2024,20456789,17,Levering bagdør Ring først Kode 1234,Kunde 1001,,,,,,,,"
                             ",,,,,,,09-04-2024,11-04-2024,1698.27,DKK,1698.27,U25,42,10-04-2024,10-04-2024,Faktura"));
    const QStringList lines = fileLines("ordre.csv");
    ASSERT_EQ(lines.size(), 5);
    // The quantity 2,5 holds a comma and is quoted; the price is written with a decimal point.
    EXPECT_EQ(lines[1],
              QStringLiteral("01-05-2024,20456789,,495.69,\"2,5\",Tallerken,10-100,25,1239.23,U25,42,Faktura"));
    // Two cups at 100,00 less the line's 10 %: 180.00.
    EXPECT_EQ(lines[2], QStringLiteral("01-05-2024,20456789,,100.00,2,Kop,10-200,25,180.00,U25,42,Faktura"));
    // The order discount is a line of its own, so that the lines add up to
    // the amount: 1239,23 + 180,00 + 350,00 - 70,96 = 1698,27.
    EXPECT_EQ(lines[4], QStringLiteral("01-05-2024,20456789,,-70.96,1,Rabat -5%,,25,-70.96,U25,42,Faktura"));
}

TEST_F(AccountingExportTest, AMonthsExportNetsWhatTheInvoiceExportNets)
{
    db().exec(QStringLiteral("UPDATE setup SET bilagsnr = 1"));
    // Ordered in March, invoiced in April (and edited since: `dato` moved).
    const qint64 march = invoice("1001", "42", at(2024, 3, 28));
    setHead(db(), march, {{"rt", "-10%"}, {"dato", at(2024, 5, 2)}});
    addOrderLine(db(), {.ordrenr = "1001", .linienr = 1, .vnr = "10-100", .name = "Tallerken", .antal = "10",
                        .price1 = "12,50", .custnr = "20456789"});
    // A line without VAT carries no VAT code.
    addOrderLine(db(), {.ordrenr = "1001", .linienr = 2, .vnr = "95-100", .name = "Gebyr", .antal = "1",
                        .price1 = "95,00", .varetype = "3", .custnr = "20456789", .moms = "0"});
    // A package: its head carries the price, its members none.
    addOrderLine(db(), {.ordrenr = "1001", .linienr = 3, .vnr = "P1", .name = "Kaffepakke", .antal = "2",
                        .price1 = "150,00", .varetype = "8", .custnr = "20456789"});
    addOrderLine(db(), {.ordrenr = "1001", .linienr = 4, .vnr = "20-1", .name = "Kop", .antal = "20",
                        .price1 = "3,00", .varetype = "19", .custnr = "20456789"});
    // An amount discount on the second invoice.
    setHead(db(), invoice("1002", "43", at(2024, 4, 3)), {{"rt", "-25"}});
    // "1.200,00" is read with a thousands point as 1200.
    addOrderLine(db(), {.ordrenr = "1002", .linienr = 1, .vnr = "30-1", .name = "Telt", .antal = "1",
                        .price1 = "1.200,00", .custnr = "20456789"});
    // A credit note of the month: against the books.
    const qint64 credit = addOrderHead(db(), {.ordrenr = "1003", .custnr = "20456789", .name = "Kunde 1003",
                                              .status = "8", .made = at(2024, 3, 1), .faknr = "42",
                                              .fakdate = QDate(2024, 4, 20), .kreditnr = "7"});
    setHead(db(), credit, {{"rt", "-10%"}});
    addOrderLine(db(), {.ordrenr = "1003", .linienr = 1, .vnr = "10-100", .name = "Tallerken", .antal = "10",
                        .price1 = "12,50", .custnr = "20456789"});

    const AccountingExportResult result = run();
    ASSERT_TRUE(result.written) << result.errorText.toStdString();
    EXPECT_EQ(result.invoices, 3);

    // Each voucher's lines sum to its amount.
    QHash<QString, double> amounts;
    // A voucher line splits into 30 fields; field 22 is the amount and field 26 the invoice or
    // credit note number.
    const QStringList invoices = fileLines("faktura.csv").mid(1);
    ASSERT_EQ(invoices.size(), 3);
    double netted = 0;
    for (const QString& line : invoices) {
        const QStringList fields = line.split(QLatin1Char(','));
        ASSERT_EQ(fields.size(), 30) << line.toStdString();
        amounts[fields[26]] = fields[22].toDouble();
        netted += fields[22].toDouble();
    }
    QHash<QString, double> sums;
    QStringList discountLines;
    for (const QString& line : fileLines("ordre.csv").mid(1)) {
        const QStringList fields = line.split(QLatin1Char(','));
        ASSERT_EQ(fields.size(), 12) << line.toStdString();
        // In ordre.csv, field 8 is the line amount, 10 the document number, 5 the text and 9 the
        // VAT code; summing by number alone works here because 42, 43 and 7 differ.
        sums[fields[10]] += fields[8].toDouble();
        if (fields[5].startsWith(QLatin1String("Rabat")))
            discountLines << line;
        if (fields[5] == QLatin1String("Gebyr"))
            EXPECT_EQ(fields[9], QString()) << "a line without VAT has no VAT code";
    }
    // 125 + 95 + 300 = 520, less 10 % of it: 468,00; 1200 - 25: 1175,00;
    // the credit note 125 - 12,50: -112,50.
    EXPECT_DOUBLE_EQ(amounts.value("42"), 468.0);
    EXPECT_DOUBLE_EQ(amounts.value("43"), 1175.0);
    EXPECT_DOUBLE_EQ(amounts.value("7"), -112.5);
    for (auto it = amounts.cbegin(); it != amounts.cend(); ++it)
        EXPECT_NEAR(sums.value(it.key()), it.value(), 0.001) << it.key().toStdString();
    // 10 % of 520: 42,50 of it from the lines with VAT, 9,50 from the fee without.
    EXPECT_EQ(discountLines, (QStringList{"01-05-2024,20456789,,-42.50,1,Rabat -10%,,25,-42.50,U25,42,Faktura",
                                          "01-05-2024,20456789,,-9.50,1,Rabat -10%,,0,-9.50,,42,Faktura",
                                          "01-05-2024,20456789,,-25.00,1,Rabat,,25,-25.00,U25,43,Faktura",
                                          "01-05-2024,20456789,,-12.50,-1,Rabat -10%,,25,12.50,U25,7,Kreditnota"}));

    // The invoice export of the same days nets the same: invoices less credit notes.
    const InvoiceExportFiles fak = readInvoiceExport(db(), QDate(2024, 4, 1), QDate(2024, 4, 30));
    double fakNetted = 0;
    for (const QString& line : linesOf(fak.invoices).mid(1)) {
        // Splitting at "," between quotes leaves the total clean at index 14 and keeps its own
        // decimal comma from splitting it; status is the last piece and keeps its closing quote
        // and comma, which startsWith ignores.
        QStringList fields = line.split(QStringLiteral("\",\""));
        const double total = parseAmount(fields[14]).value_or(0);
        // A status starting with 8 marks a credit note, whose total is subtracted.
        fakNetted += fields[16].startsWith(QLatin1Char('8')) ? -total : total;
    }
    EXPECT_NEAR(netted, fakNetted, 0.001);
    // 468 + 1175 - 112,50 = 1530,50 is the month's net in both files.
    EXPECT_NEAR(netted, 468.0 + 1175.0 - 112.5, 0.001);
}

// Each ordre.csv line by the rule it follows: an invoice and a credit note
// that share the number 7, each with a line with VAT, one without, and the
// order discount of 10 % split between them.
TEST_F(AccountingExportTest, EachOrderLineByItsRule)
{
    db().exec(QStringLiteral("UPDATE setup SET bilagsnr = 1"));
    // The invoice has number 7, and the credit note below uses 7 as its kreditnr, with a different
    // faknr.
    setHead(db(), invoice("1001", "7", at(2024, 4, 8)), {{"rt", "-10%"}});
    const qint64 credit = addOrderHead(db(), {.ordrenr = "1002", .custnr = "20456789", .name = "Kunde 1002",
                                              .status = "8", .made = at(2024, 4, 9), .faknr = "3",
                                              .fakdate = QDate(2024, 4, 20), .kreditnr = "7"});
    setHead(db(), credit, {{"rt", "-10%"}});
    for (const char* ordrenr : {"1001", "1002"}) {
        addOrderLine(db(), {.ordrenr = ordrenr, .linienr = 1, .vnr = "10-100", .name = "Tallerken", .antal = "10",
                            .price1 = "12,50", .custnr = "20456789"});
        addOrderLine(db(), {.ordrenr = ordrenr, .linienr = 2, .vnr = "95-100", .name = "Gebyr", .antal = "1",
                            .price1 = "95,00", .varetype = "3", .custnr = "20456789", .moms = "0"});
    }
    // The bookkeeping's accounts of the two items.
    db().exec(QStringLiteral("UPDATE ordre SET finansnr = IF(vnr = '10-100', '1010', '1020')"));

    const AccountingExportResult result = run();
    ASSERT_TRUE(result.written) << result.errorText.toStdString();
    const QStringList lines = fileLines("ordre.csv");
    const struct {
        const char* rule;
        const char* line;
    } cases[] = {
        {"an invoice's line with VAT: its amount under the VAT code",
         "01-05-2024,20456789,1010,12.50,10,Tallerken,10-100,25,125.00,U25,7,Faktura"},
        {"an invoice's line without VAT: no VAT code",
         "01-05-2024,20456789,1020,95.00,1,Gebyr,95-100,0,95.00,,7,Faktura"},
        {"the order discount's part from the lines with VAT, under the VAT code",
         "01-05-2024,20456789,,-12.50,1,Rabat -10%,,25,-12.50,U25,7,Faktura"},
        {"the order discount's part from the lines without VAT, without a code",
         "01-05-2024,20456789,,-9.50,1,Rabat -10%,,0,-9.50,,7,Faktura"},
        {"a credit note's line counts against the books and says it is a credit note",
         "01-05-2024,20456789,1010,12.50,-10,Tallerken,10-100,25,-125.00,U25,7,Kreditnota"},
        {"a credit note's line without VAT",
         "01-05-2024,20456789,1020,95.00,-1,Gebyr,95-100,0,-95.00,,7,Kreditnota"},
        {"a credit note's discount with VAT counts for the books",
         "01-05-2024,20456789,,-12.50,-1,Rabat -10%,,25,12.50,U25,7,Kreditnota"},
        {"a credit note's discount without VAT",
         "01-05-2024,20456789,,-9.50,-1,Rabat -10%,,0,9.50,,7,Kreditnota"},
    };
    // A header plus the eight lines of the cases, in that order: the invoice's lines and discount
    // parts before the credit note's.
    ASSERT_EQ(lines.size(), 1 + int(std::size(cases)));
    EXPECT_EQ(lines[0], accountingLinesHeader());
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_EQ(lines[1 + i], QString::fromUtf8(cases[i].line)) << cases[i].rule;

    // The vouchers too tell the two number 7s apart.
    const QStringList invoices = fileLines("faktura.csv");
    ASSERT_EQ(invoices.size(), 3);
    EXPECT_TRUE(invoices[0].endsWith(QStringLiteral(",forfaldsdato,dokumenttype")));
    // 125 + 95 = 220 less 10 % is 198.00; the credit note's voucher is the negative and carries
    // its own date.
    EXPECT_TRUE(invoices[1].endsWith(QStringLiteral(",198.00,DKK,198.00,U25,7,10-04-2024,10-04-2024,Faktura")))
        << invoices[1].toStdString();
    EXPECT_TRUE(invoices[2].endsWith(QStringLiteral(",-198.00,DKK,-198.00,U25,7,20-04-2024,20-04-2024,Kreditnota")))
        << invoices[2].toStdString();
}

// An invoice whose invoice date an older server stored as the zero date
// goes out by the day it was made, as one without that date.
TEST_F(AccountingExportTest, AZeroInvoiceDateGoesOutByTheDayItWasMade)
{
    db().exec(QStringLiteral("UPDATE setup SET bilagsnr = 17"));
    const qint64 id = invoice("1001", "42", at(2024, 4, 8));
    addOrderLine(db(), {.ordrenr = "1001", .linienr = 1, .vnr = "10-100", .antal = "1", .price1 = "10,00"});
    // Made after the range: not this export's.
    const qint64 later = invoice("1002", "43", at(2024, 5, 8));
    // The session's sql_mode is saved, emptied so MySQL accepts the zero date, and then restored
    // so the export runs under the usual mode.
    const QString mode = db().scalar(QStringLiteral("SELECT @@SESSION.sql_mode")).toString();
    db().exec(QStringLiteral("SET SESSION sql_mode = ''"));
    db().exec(QStringLiteral("UPDATE mainordre SET fakdate = '0000-00-00' WHERE ID IN (?, ?)"), {id, later});
    db().exec(QStringLiteral("SET SESSION sql_mode = '%1'").arg(mode));

    const AccountingExportResult result = run();
    ASSERT_TRUE(result.written) << result.errorText.toStdString();
    // 1002's zero date falls back on the day it was made, in May, so only 1001 is exported.
    EXPECT_EQ(result.invoices, 1);
    const QStringList invoices = fileLines("faktura.csv");
    ASSERT_EQ(invoices.size(), 2);
    // No invoice date, so no due date either.
    EXPECT_TRUE(invoices[1].endsWith(QStringLiteral(",10.00,DKK,10.00,U25,42,,,Faktura"))) << invoices[1].toStdString();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT export FROM mainordre WHERE ID = ?"), {id}).toString(),
              QStringLiteral("1"));
    // 1002 keeps its flag 0, so an export of its month can still take it.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT export FROM mainordre WHERE ID = ?"), {later}).toString(),
              QStringLiteral("0"));
}

TEST_F(AccountingExportTest, AnUnreadableAmountNamesTheInvoicesAndExportsNothing)
{
    db().exec(QStringLiteral("UPDATE setup SET bilagsnr = 17"));
    invoice("1001", "42", at(2024, 4, 8));
    addOrderLine(db(), {.ordrenr = "1001", .linienr = 1, .vnr = "10-100", .antal = "1", .price1 = "10,00"});
    invoice("1002", "43", at(2024, 4, 9));
    // A price in words makes 1002's amount unreadable; 1001 on its own would export.
    addOrderLine(db(), {.ordrenr = "1002", .linienr = 1, .vnr = "10-100", .antal = "1", .price1 = "ti kroner"});
    writeBytes(folder.filePath(QStringLiteral("faktura.csv")), "gammel\r\n");

    const AccountingExportResult result = run();
    EXPECT_FALSE(result.written);
    EXPECT_TRUE(result.errorText.contains(QStringLiteral("faktura 43 (ordre 1002)"))) << result.errorText.toStdString();
    EXPECT_FALSE(result.errorText.contains(QStringLiteral("1001")));
    // Nothing is committed: the voucher number, the export flags and faktura.csv are unchanged,
    // and ordre.csv is never created.
    EXPECT_EQ(voucherNumber(), 17);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM mainordre WHERE export = '1'")).toInt(), 0);
    EXPECT_EQ(readBytes(folder.filePath(QStringLiteral("faktura.csv"))), QByteArray("gammel\r\n"));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("ordre.csv"))));
}

TEST_F(AccountingExportTest, AppendingKeepsWhatWasHandedOverAndWritesWindows1252)
{
    // The file as the bookkeeping received it, in UTF-8 from another program.
    const QByteArray before("Finansbilag,S\xC3\xB8ren\r\n");
    writeBytes(folder.filePath(QStringLiteral("faktura.csv")), before);
    const qint64 id = invoice("1001", "42", at(2024, 4, 8));
    // ő and Ł have no Windows-1252 byte and become o and L; ó has one and keeps it.
    setHead(db(), id, {{"navn", "Erdős Łódź"}});

    ASSERT_TRUE(run().written);
    const QByteArray after = readBytes(folder.filePath(QStringLiteral("faktura.csv")));
    // The earlier UTF-8 bytes are kept exactly, not re-encoded.
    ASSERT_TRUE(after.startsWith(before));
    const QByteArray added = after.mid(before.size());
    EXPECT_TRUE(added.startsWith(accountingInvoiceHeader().toLatin1() + "\r\n"));
    EXPECT_TRUE(added.contains(",Erdos L\xF3" "dz,")) << added.toStdString();
    // No UTF-8 byte order mark is written in the appended part.
    EXPECT_FALSE(added.contains("\xEF\xBB\xBF"));
}

TEST_F(AccountingExportTest, AFullDiskMarksNothingUsesNoNumberAndCutsNothingShort)
{
    db().exec(QStringLiteral("UPDATE setup SET bilagsnr = 17"));
    // Twenty invoices of four lines each: 20 voucher lines and 80 order lines to write.
    for (int n = 0; n < 20; ++n) {
        const QString ordrenr = QString::number(2000 + n);
        invoice(ordrenr, QString::number(60 + n), at(2024, 4, 8));
        for (int line = 1; line <= 4; ++line)
            addOrderLine(db(), {.ordrenr = ordrenr, .linienr = line, .vnr = "10-100", .name = "Tallerken",
                                .antal = "2", .price1 = "100,00", .custnr = "20456789"});
    }
    writeBytes(folder.filePath(QStringLiteral("faktura.csv")), "gammel\r\n");
    writeBytes(folder.filePath(QStringLiteral("ordre.csv")), "gammel\r\n");

    AccountingExportResult result;
    {
        // faktura.csv fits, ordre.csv does not.
        FileSizeLimit full(4096);
        ASSERT_TRUE(full.active());
        result = run();
    }
    EXPECT_FALSE(result.written);
    EXPECT_TRUE(result.errorText.contains(QStringLiteral("Disken er fuld"))) << result.errorText.toStdString();
    EXPECT_TRUE(result.errorText.contains(QStringLiteral("ordre.csv"))) << result.errorText.toStdString();
    // Nothing is counted: the voucher number stays 17 and no invoice is flagged.
    EXPECT_EQ(voucherNumber(), 17);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM mainordre WHERE export = '1'")).toInt(), 0);
    EXPECT_EQ(readBytes(folder.filePath(QStringLiteral("faktura.csv"))), QByteArray("gammel\r\n"));
    EXPECT_EQ(readBytes(folder.filePath(QStringLiteral("ordre.csv"))), QByteArray("gammel\r\n"));

    // With room again, everything goes out once.
    ASSERT_TRUE(run().written);
    // 17 + 20 vouchers leave 37.
    EXPECT_EQ(voucherNumber(), 37);
    // 22 is the old line, one header and 20 vouchers; 82 is the old line, one header and 80 order
    // lines.
    EXPECT_EQ(fileLines("faktura.csv").size(), 22);
    EXPECT_EQ(fileLines("ordre.csv").size(), 82);
}

TEST_F(AccountingExportTest, UnwritableFileFlagsNothingAndUsesNoNumber)
{
    db().exec(QStringLiteral("UPDATE setup SET bilagsnr = 17"));
    invoice("1001", "42", at(2024, 4, 8));
    addOrderLine(db(), {.ordrenr = "1001", .linienr = 1, .vnr = "10-100", .antal = "1", .price1 = "10,00"});
    writeBytes(folder.filePath(QStringLiteral("faktura.csv")), "gammel\r\n");
    // ordre.csv cannot be written: a folder has its name.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("ordre.csv")));

    const AccountingExportResult result = run();
    EXPECT_FALSE(result.written);
    // The error names the file that could not be written.
    EXPECT_TRUE(result.errorText.contains(QStringLiteral("ordre.csv"))) << result.errorText.toStdString();
    // No voucher number is used and no invoice is flagged, and faktura.csv, though writable, keeps
    // its old bytes.
    EXPECT_EQ(voucherNumber(), 17);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM mainordre WHERE export = '1'")).toInt(), 0);
    EXPECT_EQ(readBytes(folder.filePath(QStringLiteral("faktura.csv"))), QByteArray("gammel\r\n"));

    // A missing folder is refused before anything is read.
    const AccountingExportResult missing = runAccountingExport(
        db(), {.folder = folder.filePath(QStringLiteral("ingen")), .from = QDate(2024, 4, 1), .to = QDate(2024, 4, 30)});
    EXPECT_FALSE(missing.written);
    EXPECT_FALSE(missing.errorText.isEmpty());
    EXPECT_EQ(voucherNumber(), 17);
}

TEST_F(AccountingExportTest, LayoutRowSavedAndTestLineAppended)
{
    // With no row stored, the layout reads with a comma separator.
    EXPECT_EQ(readExportLayout(db()).separator, QStringLiteral(","));
    saveExportLayout(db(), QStringLiteral(";"), QStringLiteral("yyyy-mm-dd"));
    saveExportLayout(db(), QStringLiteral(";"), QStringLiteral("dd/mm/yyyy"));
    // The second save updates the one row instead of adding another.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM eksportlayout")).toInt(), 1);
    // kol3 holds the separator itself, so it has to be quoted in the test line.
    db().exec(QStringLiteral("UPDATE eksportlayout SET kol1 = 'Finansbilag', kol2 = 'dato', kol3 = 'a;b'"));
    const ExportLayout layout = readExportLayout(db());
    EXPECT_EQ(layout.separator, QStringLiteral(";"));
    EXPECT_EQ(layout.dateFormat, QStringLiteral("dd/mm/yyyy"));
    writeBytes(folder.filePath(QStringLiteral("faktura.csv")), "linje\r\n");
    QString error;
    ASSERT_TRUE(appendExportLayoutTestLine(folder.path(), layout, &error)) << error.toStdString();
    EXPECT_EQ(readBytes(folder.filePath(QStringLiteral("faktura.csv"))),
              QByteArray("linje\r\nFinansbilag;dato;\"a;b\";;;;;;;;;;;;;;;\r\n"));
}
