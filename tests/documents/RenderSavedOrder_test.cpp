/*
 * Renders saved orders through renderSavedOrder and reads the text back out of the PDFs it writes,
 * checking what each document kind shows and hides. The RenderSavedOrder fixture builds order 1001
 * with a customer, a stored order text and packing-slip note in QTextEdit HTML, and seven lines of
 * different varetype. Its helpers go from render to writeReviewedPdf to pdfText. Further tests
 * cover placement on the packing slip, wrapping and number formats, how many statements a render
 * sends, Danish error texts, the separate vardolin-render program, and numbered invoices with
 * their credit copies. RenderSampleOrder repeats the read-back with the sample data and the
 * longest texts a user types.
 */
#include "documents/DocumentRender.h"
#include "documents/DocumentTestSupport.h"
#include "documents/OrderNumbering.h"
#include "documents/ReportOutput.h"
#include "documents/ReportTemplate.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextEdit>

#include <gtest/gtest.h>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// Writes the rendered pages to `path`, and keeps a copy for review beside the
// screens' pictures when scripts/screens runs.
void writeReviewedPdf(const RenderResult& result, const QString& path)
{
    // On failure, why receives writePdf's reason, which is printed beside the failed expectation.
    QString why;
    EXPECT_TRUE(writePdf(result.pages, path, result.title, &why)) << why.toStdString();
    // When the variable is unset or empty nothing is copied, so a normal run only writes inside
    // the test's temporary folder.
    const QString review = qEnvironmentVariable("VARDOLIN_SCREENSHOT_DIR");
    if (!review.isEmpty()) {
        const QString copy = review + QLatin1Char('/') + QFileInfo(path).fileName();
        // QFile::copy does not overwrite an existing file, so the previous review copy is removed
        // first.
        QFile::remove(copy);
        QFile::copy(path, copy);
    }
}

class RenderSavedOrder : public DatabaseTest {
protected:
    void SetUp() override
    {
        addCustomer(db(), {.custnr = "20456789", .name = "Åge Ærø", .address = "Søndergade 5", .postnr = "8000",
                           .town = "Aarhus C", .ean = "5790000123456"});
        db().exec(QStringLiteral("UPDATE cust SET co = 'Festudvalget' WHERE custnr = '20456789'"));
        // Status "0" is the status the preview test later expects to find unchanged. The
        // confirmation expects "20456789-3", which is the customer number joined with this unr 3.
        addOrderHead(db(), {.ordrenr = "1001", .custnr = "20456789", .name = "Åge Ærø", .status = "0",
                            .delivery = QDateTime(QDate(2024, 6, 14), QTime(8, 0)),
                            .returned = QDateTime(QDate(2024, 6, 17), QTime(8, 0)), .unr = 3});
        // These head fields each appear in the expectations below. "-10%" becomes "Rabat -10%",
        // betaling '1' is expected as "Netto 8 dage", Orek shows as "R-9" and anledning as
        // "Sølvbryllup".
        db().exec(QStringLiteral("UPDATE mainordre SET att = ?, atttlf = ?, rt = ?, betaling = ?, levering = '1', "
                                 "navn2 = ?, adresse = ?, postnr = '8200', postby = ?, anledning = ?, Orek = 'R-9' "
                                 "WHERE ordrenr = '1001'"),
                  {QStringLiteral("Bjørn"), QStringLiteral("22334455"), QStringLiteral("-10%"), QStringLiteral("1"),
                   QStringLiteral("Teltpladsen"), QStringLiteral("Engvej 2"), QStringLiteral("Aarhus N"),
                   QStringLiteral("Sølvbryllup")});
        // The order text and the packing-slip note as earlier versions stored them: the editor's whole document.
        QTextEdit editor;
        // toHtml stores the whole editor document, DOCTYPE and styles included. The render has to
        // reduce it to its text, which the DOCTYPE and font-family checks confirm.
        editor.setPlainText(QStringLiteral("Husk stiger og forlængerledning til teltet\nRing til Bjørn før levering"));
        const QString orderText = editor.toHtml();
        editor.setPlainText(QStringLiteral("Nøglen hentes hos viceværten, porten lukkes efter levering af hensyn til "
                                           "hunden, og teltet rejses på plænen mod syd"));
        db().exec(QStringLiteral("UPDATE mainordre SET webordertekst = ?, folge = ? WHERE ordrenr = '1001'"),
                  {orderText, editor.toHtml()});
        // The lines are numbered 1 to 7 in the order they are added. Worked total: 100 × 10,00 =
        // 1.000,00 plus the tent's 200,00 plus the driving line's 300,00 gives 1.500,00. The -10%
        // discount yields -100,00, so it falls on the 1.000,00 alone, and the total is 1.400,00.
        int n = 0;
        addOrderLine(db(), {.ordrenr = "1001", .linienr = ++n, .name = "Service", .antal = "1", .price1 = "", .varetype = "10"});
        addOrderLine(db(), {.ordrenr = "1001", .linienr = ++n, .vnr = "10-100", .name = "Tallerken flad", .antal = "100",
                            .price1 = "10,00"});
        addOrderLine(db(), {.ordrenr = "1001", .linienr = ++n, .vnr = "20-5", .name = "Telt 6x12", .antal = "1",
                            .price1 = "200,00", .norabat = "1"});
        // Each document is expected to show or hide a varetype. Varetype 30 shows on the
        // confirmation and the packing slip but not on the delivery note. Varetype 31 shows only
        // on the delivery note. Varetype 19 appears only on the packing slip, and varetype 9
        // everywhere except the packing slip.
        addOrderLine(db(), {.ordrenr = "1001", .linienr = ++n, .name = "Husk bagindgangen", .antal = "", .price1 = "",
                            .varetype = "30"});
        addOrderLine(db(), {.ordrenr = "1001", .linienr = ++n, .name = "Ring før levering", .antal = "", .price1 = "",
                            .varetype = "31"});
        addOrderLine(db(), {.ordrenr = "1001", .linienr = ++n, .vnr = "10-101", .name = "Skjult medlem", .antal = "4",
                            .price1 = "0,00", .varetype = "19"});
        addOrderLine(db(), {.ordrenr = "1001", .linienr = ++n, .name = "Kørsel", .antal = "1", .price1 = "300,00",
                            .varetype = "9"});
    }

    // The fixed date keeps the printed dates independent of the day the test runs. The Screen
    // device is the default, and it is the one that reports no printed confirmation.
    RenderResult render(RenderedKind kind, OutputDevice device = OutputDevice::Screen)
    {
        RenderRequest request;
        request.ordrenr = QStringLiteral("1001");
        request.kind = kind;
        request.dataFolder = sourceFolder() + QStringLiteral("/data/");
        request.device = device;
        request.today = QDate(2024, 6, 10);
        // cache_ lives as long as the fixture, so every render within one test shares it.
        return renderSavedOrder(db(), danishTexts(), cache_, request);
    }

    // The same name gives the same path, so reusing a name overwrites the earlier PDF.
    QString toPdfText(const RenderResult& result, const QString& name)
    {
        const QString path = dir_.filePath(name);
        writeReviewedPdf(result, path);
        return pdfText(path);
    }

    QString statusNow()
    {
        return db().scalar(QStringLiteral("SELECT status FROM mainordre WHERE ordrenr = '1001'")).toString();
    }

    ReportTemplateCache cache_;
    QTemporaryDir dir_;
};

// name serves both as the PDF file name and as the trace label. present and absent are substrings
// checked against the whitespace-simplified text.
struct PdfCase {
    const char* name;
    RenderedKind kind;
    QStringList present;
    QStringList absent;
};

} // namespace

TEST_F(RenderSavedOrder, FiveDocumentsAndThePackingSlipReadBackFromPdf)
{
    const QStringList customer{QStringLiteral("Åge Ærø"), QStringLiteral("C/o. Festudvalget"),
                               QStringLiteral("Søndergade 5"), QStringLiteral("Att. Bjørn 22334455")};
    const PdfCase cases[] = {
        {"ordre", RenderedKind::Confirmation,
         {"ORDREBEKRÆFTELSE", "Teltpladsen", "Leveres til", "Husk bagindgangen", "Tallerken flad", "1.400,00",
          "Rabat -10%", "-100,00", "Heraf moms", "280,00", "Netto 8 dage", "R-9", "Sølvbryllup", "14-06-2024 Fredag",
          "20456789-3"},
         {"Ring før levering", "Skjult medlem"}},
        {"folge", RenderedKind::DeliveryNote,
         {"FØLGESEDDEL", "Ring før levering", "Tallerken flad", "Kørsel"},
         {"Husk bagindgangen", "Heraf moms", "1.400,00", "R-9"}},
        {"faktura", RenderedKind::Invoice, {"FAKTURA NR.xxxx KOPI", "1.400,00", "280,00"}, {"Ring før levering"}},
        {"kredit", RenderedKind::CreditNote, {"KREDITNOTA NR. 1 KOPI", "1.400,00"}, {}},
        {"tilbud", RenderedKind::Quote, {"Tilbud 1001", "1.400,00"}, {}},
    };
    for (const PdfCase& c : cases) {
        SCOPED_TRACE(c.name);
        const RenderResult result = render(c.kind);
        ASSERT_TRUE(result.errorText.isEmpty()) << result.errorText.toStdString();
        // simplified() folds line breaks and runs of spaces into single spaces, so a phrase
        // wrapped across lines in the PDF still matches as one string.
        const QString text = toPdfText(result, QString::fromLatin1(c.name) + QStringLiteral(".pdf"))
                                 .simplified();
        expectReadablePages(dir_.filePath(QString::fromLatin1(c.name) + QStringLiteral(".pdf")));
        // The first line of the stored order text must reach all five documents.
        EXPECT_TRUE(text.contains(QStringLiteral("Husk stiger og forlængerledning til teltet")));
        EXPECT_FALSE(text.contains(QStringLiteral("DOCTYPE")));
        for (const QString& expected : customer + c.present)
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
        for (const QString& unexpected : c.absent)
            EXPECT_FALSE(text.contains(unexpected)) << unexpected.toStdString();
    }
    // The packing slip is checked on its own because it carries both the note and the order text
    // and lists the hidden varetype 19 line, while it leaves out the driving line.
    const QString slip = toPdfText(render(RenderedKind::PackingSlip), QStringLiteral("pak.pdf")).simplified();
    expectReadablePages(dir_.filePath(QStringLiteral("pak.pdf")));
    EXPECT_FALSE(slip.contains(QStringLiteral("DOCTYPE")));
    // font-family would come from the styles in the stored editor HTML.
    EXPECT_FALSE(slip.contains(QStringLiteral("font-family")));
    for (const char* expected : {"PAKKESEDDEL", "Tallerken flad", "Skjult medlem", "Husk bagindgangen", "Sølvbryllup",
                                 "Husk stiger og forlængerledning til teltet", "Ring til Bjørn før levering",
                                 "Nøglen hentes hos viceværten"})
        EXPECT_TRUE(slip.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_FALSE(slip.contains(QStringLiteral("Kørsel")));
}

TEST_F(RenderSavedOrder, ThePackingSlipsNoteIsImportantAndItsLocationIsWhole)
{
    const QString location = QStringLiteral("Lager Nord, reol 17, hylde 4, bag pallerne");
    db().exec(QStringLiteral("UPDATE mainordre SET folge = 'Nøglen hos viceværten', webordertekst = 'Telt på plænen' "
                             "WHERE ordrenr = '1001'"));
    // printlok is set to '0' for this test, and the long location is put on the plate line's vnr.
    db().exec(QStringLiteral("UPDATE setup SET printlok = '0'"));
    db().exec(QStringLiteral("UPDATE ordre SET varelok = ? WHERE vnr = '10-100'"), {location});
    const RenderResult result = render(RenderedKind::PackingSlip);
    ASSERT_TRUE(result.errorText.isEmpty()) << result.errorText.toStdString();
    ASSERT_FALSE(result.pages.pages.isEmpty());
    const QList<DrawOperation>& operations = result.pages.pages[0].operations;
    // find returns the first operation on page one whose simplified text equals the given text
    // exactly, or null if there is none.
    const auto find = [&](const QString& text) -> const DrawOperation* {
        for (const DrawOperation& op : operations)
            if (op.text.simplified() == text)
                return &op;
        return nullptr;
    };
    // The note typed behind "Pakke seddel vigtigt" stands under "Vigtigt",
    // the order text under "Aftaler".
    const DrawOperation* important = find(QStringLiteral("Vigtigt"));
    const DrawOperation* agreed = find(QStringLiteral("Aftaler"));
    const DrawOperation* note = find(QStringLiteral("Nøglen hos viceværten"));
    const DrawOperation* orderText = find(QStringLiteral("Telt på plænen"));
    ASSERT_TRUE(important && agreed && note && orderText);
    // A tolerance of one unit allows for rounding. The note must also sit lower on the page than
    // its "Vigtigt" heading.
    EXPECT_NEAR(note->rect.left(), important->rect.left(), 1);
    EXPECT_NEAR(orderText->rect.left(), agreed->rect.left(), 1);
    EXPECT_GT(note->rect.top(), important->rect.top());
    // The warehouse location is printed whole, however long.
    const QString slip = toPdfText(result, QStringLiteral("lokation.pdf")).simplified();
    EXPECT_TRUE(slip.contains(location)) << slip.toStdString();
    // A horizontal ellipsis (U+2026) would mean the location had been shortened.
    EXPECT_FALSE(slip.contains(QChar(0x2026)));
}

// An item number as long as the item editor takes it (30 characters) fits
// its column word by word: set smaller rather than broken inside a word.
TEST_F(RenderSavedOrder, ALongItemNumberIsBrokenOnlyBetweenItsWords)
{
    // Thirty characters is the length the item editor takes, and the assertion keeps the literal
    // at that length.
    const QString itemNumber = QStringLiteral("VARENUMMER-STOR-PAGODE-8X12-HV");
    ASSERT_EQ(itemNumber.size(), 30);
    db().exec(QStringLiteral("UPDATE ordre SET vnr = ? WHERE vnr = '10-100'"), {itemNumber});
    for (const RenderedKind kind : {RenderedKind::Confirmation, RenderedKind::Invoice, RenderedKind::DeliveryNote}) {
        SCOPED_TRACE(static_cast<int>(kind));
        // Each kind reuses varenummer.pdf, so every render overwrites the previous one before it
        // is read.
        const QString text = toPdfText(render(kind), QStringLiteral("varenummer.pdf"));
        QStringList lines;
        // Lines are kept apart here rather than simplified as one text, so a word split across two
        // lines would be found missing.
        for (const QString& line : text.split(QLatin1Char('\n')))
            lines << line.simplified();
        // Every hyphen-ended piece must appear unbroken on a single line. Only these three pieces
        // are checked this way.
        for (const char* word : {"VARENUMMER-", "STOR-", "PAGODE-"}) {
            const auto whole = std::find_if(lines.begin(), lines.end(), [&](const QString& line) {
                return line.contains(QString::fromLatin1(word));
            });
            EXPECT_NE(whole, lines.end()) << word << "\n" << text.toStdString();
        }
        // With all whitespace removed, the pieces wrapped onto separate lines must join back into
        // the full 30-character number.
        EXPECT_TRUE(pdfTextWithoutSpaces(dir_.filePath(QStringLiteral("varenummer.pdf"))).contains(itemNumber));
    }
}

// The order's discount is an amount like the others: "." before each group
// of three digits, negative as it is.
TEST_F(RenderSavedOrder, TheDiscountLineHasThousandsSeparators)
{
    // rt holds an amount here instead of a percentage: -1250 must print as "-1.250,00".
    db().exec(QStringLiteral("UPDATE mainordre SET rt = '-1250' WHERE ordrenr = '1001'"));
    db().exec(QStringLiteral("UPDATE ordre SET antal = '-150' WHERE vnr = '10-100'"));
    for (const RenderedKind kind : {RenderedKind::Confirmation, RenderedKind::Invoice, RenderedKind::Quote}) {
        SCOPED_TRACE(static_cast<int>(kind));
        const QString text = toPdfText(render(kind), QStringLiteral("rabat.pdf")).simplified();
        EXPECT_TRUE(text.contains(QStringLiteral("-1.250,00"))) << text.toStdString();
        // A negative line: -150 x 10,00.
        EXPECT_TRUE(text.contains(QStringLiteral("-1.500,00"))) << text.toStdString();
        // The ungrouped form must not appear anywhere, so the check rules out a mix of both
        // formats.
        EXPECT_FALSE(text.contains(QStringLiteral("-1250,00"))) << text.toStdString();
    }
}

// The flag is only a result handed back to the caller. The render itself writes nothing, which is
// why the status is still "0" after the Pdf render. At status 3, even a printed confirmation does
// not set the flag.
TEST_F(RenderSavedOrder, APreviewWritesNothingAndAPrintedConfirmationAsksForStatus1)
{
    EXPECT_FALSE(render(RenderedKind::Confirmation).bound.effects.confirmationPrinted);
    EXPECT_TRUE(render(RenderedKind::Confirmation, OutputDevice::Pdf).bound.effects.confirmationPrinted);
    EXPECT_EQ(statusNow(), QStringLiteral("0"));
    db().exec(QStringLiteral("UPDATE mainordre SET status = '3' WHERE ordrenr = '1001'"));
    EXPECT_FALSE(render(RenderedKind::Confirmation, OutputDevice::Printer).bound.effects.confirmationPrinted);
}

TEST_F(RenderSavedOrder, ReadsTheOrderItsCustomerLinesAndSetupInThreeStatements)
{
    // The statements a render sends, as the server counts this connection's.
    const auto selects = [&] {
        // If no row comes back the counter reads -1, and the difference check then fails.
        QSqlQuery query = db().exec(QStringLiteral("SHOW SESSION STATUS LIKE 'Com_select'"));
        return query.next() ? query.value(1).toInt() : -1;
    };
    for (RenderedKind kind : {RenderedKind::Confirmation, RenderedKind::PackingSlip}) {
        SCOPED_TRACE(int(kind));
        const int before = selects();
        ASSERT_TRUE(render(kind).errorText.isEmpty());
        // The count is the difference on this connection's Com_select between before and after a
        // single render.
        EXPECT_EQ(selects() - before, 3);
    }
    // With departments the order's department's pick-up text is one more.
    db().exec(QStringLiteral("UPDATE setup SET afdeling = 1"));
    const int before = selects();
    ASSERT_TRUE(render(RenderedKind::Confirmation).errorText.isEmpty());
    EXPECT_EQ(selects() - before, 4);
}

TEST_F(RenderSavedOrder, MissingOrderOrLayoutIsToldInDanish)
{
    RenderRequest request;
    request.ordrenr = QStringLiteral("9999");
    request.dataFolder = sourceFolder() + QStringLiteral("/data/");
    // The missing order is reported before any template is looked at. The second request fails on
    // the layout file instead.
    EXPECT_EQ(renderSavedOrder(db(), danishTexts(), cache_, request).errorText, QStringLiteral("Ordre 9999 findes ikke"));
    request.ordrenr = QStringLiteral("1001");
    request.templatePath = dir_.filePath(QStringLiteral("findes-ikke.rtm"));
    // The expected text is the language file's text 786, a single space, and then the missing
    // path.
    EXPECT_EQ(renderSavedOrder(db(), danishTexts(), cache_, request).errorText,
              danishTexts().textById(786) + QLatin1Char(' ') + request.templatePath);
}

TEST_F(RenderSavedOrder, RenderProgramReadsTheSettingsDatabaseAndWritesThePdf)
{
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../app/vardolin-render");
    if (!QFileInfo(program).isExecutable())
        GTEST_SKIP() << "vardolin-render is not built beside the tests";
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("data"));
    ASSERT_TRUE(QFile::copy(sourceFolder() + QStringLiteral("/data/Dansk.lng"), home.filePath(QStringLiteral("data/Dansk.lng"))));
    // The program finds the test database through this file: [IPAD] holds host, port and database
    // name, and [SPROG] names the language file. Lines end in CRLF, and the file name is used as
    // spelled.
    QFile settings(home.filePath(QStringLiteral("data/setings.ini")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(QStringLiteral("[IPAD]\r\nip=%1\r\nport=%2\r\nserver=%3\r\n[SPROG]\r\nfil=Dansk.lng\r\n")
                       .arg(testDb_.config().host)
                       .arg(testDb_.config().port)
                       .arg(testDb_.name())
                       .toLatin1());
    settings.close();
    QDir(home.path()).mkpath(QStringLiteral("data/ordre"));
    // The program needs its own copy of the standard template, because it reads everything from
    // the temporary home.
    QFile::copy(sourceFolder() + QStringLiteral("/data/ordre/standard.rtm"), home.filePath(QStringLiteral("data/ordre/standard.rtm")));

    auto run = [&](const QStringList& arguments) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // VARDOLIN_HOME points the program at the temporary home, trailing slash included.
        environment.insert(QStringLiteral("VARDOLIN_HOME"), home.path() + QLatin1Char('/'));
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        // The wait is at most 60 seconds. The exit code and standard error are returned together.
        process.waitForFinished(60000);
        return std::make_pair(process.exitCode(), QString::fromUtf8(process.readAllStandardError()));
    };
    const QString out = dir_.filePath(QStringLiteral("ud.pdf"));
    // The arguments are the order number, the document name, the output path, and an optional
    // template path as a fourth.
    auto [code, error] = run({QStringLiteral("1001"), QStringLiteral("ordre"), out});
    EXPECT_EQ(code, 0) << error.toStdString();
    EXPECT_TRUE(pdfText(out).contains(QStringLiteral("ORDREBEKRÆFTELSE")));
    // Writing the confirmation through the program leaves the order's status at "0".
    EXPECT_EQ(statusNow(), QStringLiteral("0"));

    std::tie(code, error) = run({QStringLiteral("4242"), QStringLiteral("ordre"), out});
    // Failures end with exit code 1 and the Danish message on standard error.
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(error.contains(QStringLiteral("Ordre 4242 findes ikke")));
    std::tie(code, error) = run({QStringLiteral("1001"), QStringLiteral("faktura"), out, dir_.filePath(QStringLiteral("x.rtm"))});
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(error.contains(danishTexts().textById(786)));
}

TEST_F(RenderSavedOrder, ANumberedInvoiceShowsItsNumberAndItsCreditCopyHasItsAmount)
{
    // Before numbering, the invoice printed "NR.xxxx" and the credit note "NR. 1". With the setup
    // counters at 11 and 7, those numbers appear in the titles.
    db().exec(QStringLiteral("UPDATE setup SET faknr = 11, kreditnr = 7, ordrenr = 2000"));
    const qint64 id = db().scalar(QStringLiteral("SELECT ID FROM mainordre WHERE ordrenr = '1001'")).toLongLong();
    invoiceOrder(db(), id, QDate(2024, 6, 20), QStringLiteral("AB"), QStringLiteral("v"));
    const RenderResult invoice = render(RenderedKind::Invoice);
    EXPECT_EQ(invoice.title, QStringLiteral("FAKTURA NR. 11 KOPI"));

    // Discount, a line outside the discount and a driving line: the credit
    // copy, read back as it is stored, comes to the invoice's amount.
    const CreditCopy copy = makeCreditCopy(db(), id, QDate(2024, 6, 21));
    RenderRequest request;
    request.ordrenr = copy.orderNumber;
    request.kind = RenderedKind::CreditNote;
    request.dataFolder = sourceFolder() + QStringLiteral("/data/");
    request.today = QDate(2024, 6, 21);
    const RenderResult credit = renderSavedOrder(db(), danishTexts(), cache_, request);
    ASSERT_TRUE(credit.errorText.isEmpty()) << credit.errorText.toStdString();
    EXPECT_EQ(credit.title, QStringLiteral("KREDITNOTA NR. 7 KOPI"));
    EXPECT_NEAR(invoice.bound.total, 1400.0, 0.001);
    EXPECT_NEAR(credit.bound.total, invoice.bound.total, 0.001);
    // The stored total of the copy must also match the invoice's 1.400,00, not just its rendered
    // total.
    EXPECT_NEAR(db().scalar(QStringLiteral("SELECT total FROM mainordre WHERE ID = ?"), {copy.orderId}).toDouble(),
                invoice.bound.total, 0.001);
}

namespace {

// An order of the sample firm's business customer with the longest texts a
// user types: a 300-character order text (as an earlier version stored it,
// the editor's whole document), a 60-character item number, a long
// requisition number, customer name and packing-slip note.
class RenderSampleOrder : public DatabaseTest {
protected:
    void SetUp() override
    {
        // sample.sql supplies the business customer 31425364 that the order below uses.
        testDb_.loadSqlFile(sourceFolder() + QStringLiteral("/sql/sample.sql"));
        // hidevnr is set to '0' before the item numbers are expected in the text.
        db().exec(QStringLiteral("UPDATE setup SET hidevnr = '0'"));
        // Only the start of this long name is expected below.
        db().exec(QStringLiteral("UPDATE cust SET navn = ? WHERE custnr = '31425364'"),
                  {QStringLiteral("Gourmet Catering Silkeborg ApS, afdelingen for bryllupper, jubilæer og store "
                                  "firmafester i hele Midtjylland")});
        addOrderHead(db(), {.ordrenr = "2001", .custnr = "31425364", .name = "Gourmet Catering Silkeborg ApS",
                            .delivery = QDateTime(QDate(2024, 6, 14), QTime(8, 0)),
                            .returned = QDateTime(QDate(2024, 6, 17), QTime(8, 0)), .unr = 2});
        QTextEdit editor;
        editor.setPlainText(orderText());
        db().exec(QStringLiteral("UPDATE mainordre SET att = ?, atttlf = ?, betaling = '5', levering = '1', navn2 = ?, "
                                 "adresse = ?, postnr = '8600', postby = 'Silkeborg', mobil = '22 33 44 55', "
                                 "anledning = ?, Orek = ?, webordertekst = ?, folge = ? WHERE ordrenr = '2001'"),
                  {QStringLiteral("Anders Mølgaard"), QStringLiteral("22 33 44 55"),
                   QStringLiteral("Hotel Julsø, festsalen i stueetagen, indgang fra gårdsiden ved køkkenet"),
                   QStringLiteral("Søvejen 118, bagindgangen ved varemodtagelsen"),
                   QStringLiteral("Guldbryllup for 180 gæster med middag, dans og natmad i teltet"), requisition(),
                   editor.toHtml(), note()});
        int n = 0;
        addOrderLine(db(), {.ordrenr = "2001", .linienr = ++n, .vnr = itemNumber(),
                            .name = QStringLiteral("Pagodetelt 5 x 5 m hvidt med fire sider, gulv og lysdæmper"),
                            .antal = "2", .price1 = "2.900,00"});
        addOrderLine(db(), {.ordrenr = "2001", .linienr = ++n, .vnr = "10-100", .name = "Middagstallerken Ø27 cm",
                            .antal = "180", .price1 = "3,50"});
        addOrderLine(db(), {.ordrenr = "2001", .linienr = ++n, .vnr = "50-100", .name = "Klapstol hvid",
                            .antal = "180", .price1 = "6,00"});
    }

    static QString orderText()
    {
        const QString text = QStringLiteral(
            "Husk stiger og forlængerledninger, teltet sættes op på græsplænen bag hotellet, nøglen til porten hentes "
            "i receptionen, og der må ikke køres på fliserne ved søen. Ring til Anders en time før levering. Borde "
            "stilles i to lange rækker, stolene stables ved siden af teltet, og opvasken hentes mandag morgen ved "
            "køkkenet, tak.");
        // left(300) trims the text to exactly 300 characters, which the test asserts before
        // relying on it.
        return text.left(300);
    }
    // This item number is exactly 60 characters, which the test asserts.
    static QString itemNumber() { return QStringLiteral("TELT-PAGODE-5X5-HVID-MED-SIDER-GULV-OG-LYSDAEMPER-2024-MODEL"); }
    static QString requisition() { return QStringLiteral("INDKØB-2024-GULDBRYLLUP-HOTEL-JULSØ-FESTSAL-00042"); }
    static QString note()
    {
        return QStringLiteral("Bagindgangen ved varemodtagelsen: ring på klokken og spørg efter køkkenchefen.\n"
                              "Teltet skal stå på græsplænen mod søen, mindst tre meter fra træerne, og pløkkene må "
                              "ikke slås i der, hvor vandingsslangerne ligger.\n"
                              "Stolene stables i festsalen, dugene lægges på bordene i kælderen.\n"
                              "Opvask afhentes mandag kl. 7 ved køkkenet.");
    }

    QString renderToPdf(RenderedKind kind, const QString& name)
    {
        RenderRequest request;
        request.ordrenr = QStringLiteral("2001");
        request.kind = kind;
        request.dataFolder = sourceFolder() + QStringLiteral("/data/");
        request.today = QDate(2024, 6, 10);
        const RenderResult result = renderSavedOrder(db(), danishTexts(), cache_, request);
        EXPECT_TRUE(result.errorText.isEmpty()) << result.errorText.toStdString();
        const QString path = dir_.filePath(name);
        writeReviewedPdf(result, path);
        return path;
    }

    ReportTemplateCache cache_;
    QTemporaryDir dir_;
};

// Removing every whitespace character makes the comparison ignore wrapping and spacing. It is
// compared against pdfTextWithoutSpaces.
QString withoutSpaces(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

} // namespace

TEST_F(RenderSampleOrder, LongTypedTextsReadAsTypedAndNothingOverprints)
{
    ASSERT_EQ(orderText().size(), 300);
    ASSERT_EQ(itemNumber().size(), 60);
    struct Case {
        const char* file;
        RenderedKind kind;
        QStringList typed;
    };
    const QStringList header{orderText(), QStringLiteral("Gourmet Catering Silkeborg ApS, afdelingen for bryllupper"),
                             QStringLiteral("Hotel Julsø, festsalen i stueetagen")};
    // The priced documents add the item number and requisition. The delivery note expects only the
    // item number, the invoice also "Forfaldsdato:", and the packing slip the item number, note
    // and order text.
    const QStringList priced = header + QStringList{itemNumber(), requisition()};
    const Case cases[] = {
        {"lang-ordre.pdf", RenderedKind::Confirmation, priced},
        {"lang-folge.pdf", RenderedKind::DeliveryNote, header + QStringList{itemNumber()}},
        {"lang-faktura.pdf", RenderedKind::Invoice, priced + QStringList{QStringLiteral("Forfaldsdato:")}},
        {"lang-kredit.pdf", RenderedKind::CreditNote, priced},
        {"lang-tilbud.pdf", RenderedKind::Quote, priced},
        {"lang-pakseddel.pdf", RenderedKind::PackingSlip, {itemNumber(), note(), orderText()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = renderToPdf(c.kind, QString::fromLatin1(c.file));
        expectReadablePages(path);
        const QString text = pdfTextWithoutSpaces(path);
        EXPECT_FALSE(text.contains(QStringLiteral("DOCTYPE")));
        // An ellipsis anywhere in the text would mean a typed text was shortened to fit.
        EXPECT_FALSE(text.contains(QChar(0x2026))) << "a typed text was cut";
        for (const QString& typed : c.typed)
            EXPECT_TRUE(text.contains(withoutSpaces(typed))) << typed.toStdString() << "\n" << text.toStdString();
    }
}
