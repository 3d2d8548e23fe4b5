/*
 * Tests the report pipeline from template to printed result. Template bytes are parsed by
 * parseReportTemplate or loaded through ReportTemplateCache::loadDocument into a layout. A
 * DocumentInput is turned into a BoundDocument by bindDocument. layoutDocument or layoutCopies
 * lays the two out as pages of named DrawOperations, and writePdf writes those pages to a file
 * that pdfText reads back. The tests check each stage by the names, rectangles, fonts and texts of
 * the drawn operations, and a final test checks the Danish wording of print-system refusals.
 */
#include "documents/DocumentBinding.h"
#include "documents/DocumentRender.h"
#include "documents/DocumentTestSupport.h"
#include "documents/ReportLayout.h"
#include "documents/ReportOutput.h"
#include "documents/ReportTemplate.h"
#include "support/FileBytes.h"
#include "support/PictureMemory.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QTemporaryDir>
#include <QThread>

#include <cups/ipp.h>
#include <gtest/gtest.h>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// Points at standard.rtm under the source tree's data/<folder>. With no argument it gives the
// invoice template most tests use.
QString shippedTemplate(const QString& folder = QStringLiteral("faktura"))
{
    return sourceFolder() + QStringLiteral("/data/") + folder + QStringLiteral("/standard.rtm");
}

// Builds and binds an invoice of `count` lines named "Linje 1" to "Linje n". Each line adds 10,00
// to the total, so 60 lines give 600,00 and 150 lines give 1.500,00, as later tests expect.
BoundDocument invoiceWithLines(int count)
{
    DocumentInput input;
    input.kind = DocumentKind::Invoice;
    input.title = QStringLiteral("FAKTURA NR. 42");
    input.order.orderDiscount = QStringLiteral("0");
    input.order.paymentTerm = QStringLiteral("1");
    input.setup = DataRow{{QStringLiteral("hidevnr"), QStringLiteral("0")}};
    for (int i = 1; i <= count; ++i)
        input.order.lines.append(lineRow(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("10,00"), QStringLiteral("0"),
                                   QStringLiteral("0"), QStringLiteral("Linje %1").arg(i)));
    // Binding uses the Danish texts, so sums and labels come out in Danish number format, such as
    // 1.500,00.
    return bindDocument(input, danishTexts());
}

} // namespace

// Each of the five shipped templates must parse, and no required component may be missing from it.
TEST(ReportTemplate, ShippedLayoutsCarryTheWholeContract)
{
    for (const char* folder : {"ordre", "folge", "faktura", "kredit", "tilbud"}) {
        QString why;
        const auto layout = parseReportTemplate(readBytes(shippedTemplate(QString::fromLatin1(folder))),
                                                QStringLiteral("x"), &why);
        // A parse failure stops this folder's checks and prints the parser's reason from `why`.
        ASSERT_TRUE(layout) << folder << ": " << why.toStdString();
        EXPECT_EQ(missingDocumentComponents(*layout), QStringList()) << folder;
    }
}

// Four shipped templates still hold the same eight bracketed seller placeholders, and "folge"
// holds none. For all five, the filled copies under sellerProgramFolder hold none.
TEST(ReportTemplate, ShippedSellerBlocksWaitToBeFilledIn)
{
    const QStringList placeholders{QStringLiteral("[Firmanavn]"), QStringLiteral("[Adresse]"),
                                   QStringLiteral("[Postnr. og by]"), QStringLiteral("[CVR-nr.]"),
                                   QStringLiteral("[telefon]"), QStringLiteral("[e-mail]"),
                                   QStringLiteral("[reg.nr.]"), QStringLiteral("[kontonr.]")};
    struct Case {
        const char* folder;
        QStringList shipped; // what the shipped layout still holds
    } cases[] = {{"faktura", placeholders}, {"kredit", placeholders}, {"ordre", placeholders},
                 {"tilbud", placeholders}, {"folge", {}}};
    for (const Case& c : cases) {
        const QString folder = QString::fromLatin1(c.folder);
        const auto shipped = parseReportTemplate(readBytes(shippedTemplate(folder)), QStringLiteral("x"));
        ASSERT_TRUE(shipped) << c.folder;
        EXPECT_EQ(sellerPlaceholders(*shipped), c.shipped) << c.folder;
        // The filled templates live in the seller program's folder rather than the source tree,
        // and must report no placeholder left.
        const auto filled = parseReportTemplate(
            readBytes(sellerProgramFolder() + QStringLiteral("data/") + folder + QStringLiteral("/standard.rtm")),
            QStringLiteral("x"));
        ASSERT_TRUE(filled) << c.folder;
        EXPECT_EQ(sellerPlaceholders(*filled), QStringList()) << c.folder;
    }
    // Brackets elsewhere in a layout are the business's own text.
    QByteArray content = readBytes(shippedTemplate());
    // Renaming the seller memo makes its bracketed text ordinary memo text, which must no longer
    // be reported.
    content.replace("<memo name=\"SellerBlock\"", "<memo name=\"Noter\"");
    const auto withoutSeller = parseReportTemplate(content, QStringLiteral("x"));
    ASSERT_TRUE(withoutSeller);
    EXPECT_EQ(sellerPlaceholders(*withoutSeller), QStringList());
}

// With 60 lines every layout runs to at least two pages. Each seller line must then occur in the
// PDF text exactly as many times as there are pages, once per page foot.
TEST(ReportOutput, ConfirmationAndQuoteCarryTheSellerAsTheInvoiceDoes)
{
    ReportTemplateCache cache;
    QTemporaryDir dir;
    for (const char* folder : {"ordre", "tilbud", "faktura"}) {
        const auto layout = cache.loadDocument(sellerProgramFolder() + QStringLiteral("data/") + QLatin1String(folder)
                                                   + QStringLiteral("/standard.rtm"),
                                               danishTexts())
                                .layout;
        ASSERT_TRUE(layout) << folder;
        // The bound invoice is the same for each folder, so only the template varies between
        // iterations.
        const BoundDocument bound = invoiceWithLines(60);
        const QString path = dir.filePath(QLatin1String(folder) + QStringLiteral(".pdf"));
        const LaidOutDocument pages = layoutDocument(*layout, bound, bound.title, QDate(2024, 5, 6));
        ASSERT_GE(pages.pages.size(), 2) << folder;
        ASSERT_TRUE(writePdf(pages, path, bound.title));
        const QString text = pdfText(path);
        // At the foot of every page.
        EXPECT_EQ(text.count(QStringLiteral("Åens Udlejning ApS · Havnegade 1 · 8000 Aarhus C")), pages.pages.size())
            << folder;
        EXPECT_EQ(text.count(QStringLiteral("CVR-nr. 12 34 56 78")), pages.pages.size()) << folder;
    }
}

// Four unreadable files share one refusal: a binary file, XML with another root, truncated XML and
// an empty file. Each gives no layout and an error that begins with text 786, a space and the
// path.
TEST(ReportTemplate, OtherFormatsAreRefusedWithText786AndThePath)
{
    QTemporaryDir dir;
    ReportTemplateCache cache;
    struct Case {
        const char* name;
        // The first case passes its length explicitly because the literal holds a NUL byte, at
        // which a plain C string would end.
        QByteArray content;
    } cases[] = {
        {"binary.rtm", QByteArray("TPF0\x0bTppReport\x00\x01", 16)},
        {"other.rtm", "<?xml version=\"1.0\"?><report><band/></report>"},
        {"broken.rtm", "<vardolin-report><band type=\"detail\" height=\"5\">"},
        {"empty.rtm", ""},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
        file.close();
        const auto result = cache.loadDocument(path, danishTexts());
        EXPECT_FALSE(result.layout) << c.name;
        // Only the start is compared, because text may follow the path.
        EXPECT_TRUE(result.errorText.startsWith(danishTexts().textById(786) + QLatin1Char(' ') + path))
            << result.errorText.toStdString();
    }
    // A file that does not exist gives exactly text 786 and the path, with nothing after it.
    const auto missing = cache.loadDocument(dir.filePath(QStringLiteral("none.rtm")), danishTexts());
    EXPECT_EQ(missing.errorText, danishTexts().textById(786) + QLatin1Char(' ') + dir.filePath(QStringLiteral("none.rtm")));
}

TEST(ReportTemplate, MissingComponentsAreNamed)
{
    QTemporaryDir dir;
    // Three edits remove ppLabel37 by renaming it, and move the per-line field ppDBText5 out of
    // the detail band into the place where label ppLabel6 stood. ppLabel6 is gone as a result.
    QByteArray content = readBytes(shippedTemplate());
    content.replace("name=\"ppLabel37\"", "name=\"total\"");
    // A per-line component outside the detail band does not count.
    content.replace("<field name=\"ppDBText5\" field=\"antal\"", "<field name=\"x\" field=\"antal\"");
    content.replace("<label name=\"ppLabel6\"", "<field name=\"ppDBText5\" field=\"antal\"");
    const QString path = dir.filePath(QStringLiteral("mangler.rtm"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    ReportTemplateCache cache;
    const auto result = cache.loadDocument(path, danishTexts());
    EXPECT_FALSE(result.layout);
    // All three missing names are reported together, in the order shown, rather than only the
    // first.
    EXPECT_EQ(result.errorText, missingComponentsMessage(path, {QStringLiteral("ppLabel6"), QStringLiteral("ppDBText5"),
                                                                QStringLiteral("ppLabel37")}));
    // Pins the Danish wording, so a change to missingComponentsMessage must keep this exact
    // sentence.
    EXPECT_EQ(result.errorText,
              QStringLiteral("Skabelonen %1 mangler disse felter: ppLabel6, ppDBText5, ppLabel37").arg(path));
}

// While the file is unchanged, a second load must return the same layout object. After the file is
// rewritten, a new layout must be built from the new bytes.
TEST(ReportTemplate, CacheReadsAChangedFileAgain)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.rtm"));
    QFile::copy(shippedTemplate(), path);
    ReportTemplateCache cache;
    const auto first = cache.loadDocument(path, danishTexts());
    ASSERT_TRUE(first.layout);
    EXPECT_EQ(cache.loadDocument(path, danishTexts()).layout, first.layout);
    QByteArray content = readBytes(path);
    // Raises every 14-point font to 18, and ppLabel5 is checked below as one of them.
    content.replace("size=\"14\"", "size=\"18\"");
    // The short pause separates the rewrite in time from the first load.
    QThread::msleep(20);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();
    const auto second = cache.loadDocument(path, danishTexts());
    ASSERT_TRUE(second.layout);
    EXPECT_NE(second.layout, first.layout);
    EXPECT_DOUBLE_EQ(second.layout->item(QStringLiteral("ppLabel5"))->fontSize, 18);
}

// A template's picture is decoded within a picture's memory, no larger than
// its box needs, or the template is refused with a Danish message: from
// loading the template to the PDF.
TEST(ReportTemplate, APictureStaysWithinItsMemoryOrTheTemplateIsRefused)
{
    QTemporaryDir dir;
    QString why;
    // The PNG is 6000 × 5000 points yet under 1 MB on disk. The limit being tested therefore
    // concerns decoded size, not file size.
    ASSERT_TRUE(writeLargePng(dir.filePath(QStringLiteral("logo.png")), 6000, 5000, &why)) << why.toStdString();
    ASSERT_LT(QFileInfo(dir.filePath(QStringLiteral("logo.png"))).size(), 1024 * 1024);
    writeBytes(dir.filePath(QStringLiteral("progressiv.jpg")), jpegClaiming(6300, 6300, true));
    writeBytes(dir.filePath(QStringLiteral("foto.jpg")), cameraPhoto(4000, 3000));
    writeBytes(dir.filePath(QStringLiteral("progressivtfoto.jpg")), cameraPhoto(4000, 3000, true));
    struct Case {
        const char* picture;
        const char* refusal; // empty: printed, 40 × 15 mm at 300 dpi
    };
    const Case cases[] = {
        {"logo.png", "billedet logo.png er for stort (6000 × 5000 punkter) til at blive læst med højst 40 MB hukommelse"},
        {"progressiv.jpg",
         "billedet progressiv.jpg er for stort (6300 × 6300 punkter) til at blive læst med højst 40 MB hukommelse"},
        {"foto.jpg", ""},
        {"progressivtfoto.jpg", ""},
    };
    // Every case shares one three-line invoice, so only the picture differs between runs.
    const BoundDocument bound = invoiceWithLines(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        QByteArray content = readBytes(shippedTemplate());
        // The image tag is inserted right after the opening tag of the page header band. It is
        // placed at x 150 mm, y 0, in a box of 40 × 15 mm.
        const qsizetype header = content.indexOf("<band type=\"pageheader\"");
        ASSERT_GT(header, 0);
        content.insert(content.indexOf('>', header) + 1,
                       QByteArray("<image x=\"150\" y=\"0\" w=\"40\" h=\"15\" src=\"") + c.picture + "\"/>");
        const QString path = dir.filePath(QStringLiteral("med-billede.rtm"));
        writeBytes(path, content);
        // The lambda's returned bytes become run.report. They are the refusal text, a PDF failure,
        // the first page's first image size, or "intet billede" when no image was drawn.
        const MeasuredRun run = measurePeakMemory([&] {
            ReportTemplateCache cache;
            const auto loaded = cache.loadDocument(path, danishTexts());
            if (!loaded.layout)
                return loaded.errorText.toUtf8();
            const LaidOutDocument laidOut = layoutDocument(*loaded.layout, bound, bound.title, QDate(2024, 5, 6));
            QString failure;
            if (!writePdf(laidOut, dir.filePath(QStringLiteral("faktura.pdf")), bound.title, &failure))
                return failure.toUtf8();
            for (const DrawOperation& op : laidOut.pages.first().operations) {
                if (op.kind == DrawOperation::Kind::Image)
                    return QByteArray::number(op.image.width()) + 'x' + QByteArray::number(op.image.height());
            }
            return QByteArray("intet billede");
        });
        ASSERT_TRUE(run.measured);
        // The whole run, from loading to the written PDF, must add under 50 MB at its peak.
        EXPECT_LT(run.addedBytes, 50 * megabyte) << run.addedBytes / megabyte << " MB";
        const QString report = QString::fromUtf8(run.report);
        // A non-empty refusal expects a failure message. An empty one expects the picture to have
        // been printed.
        if (*c.refusal) {
            EXPECT_TRUE(report.startsWith(danishTexts().textById(786) + QLatin1Char(' ') + path)) << report.toStdString();
            EXPECT_TRUE(report.endsWith(QString::fromUtf8(c.refusal))) << report.toStdString();
        } else {
            // A 4000 × 3000 photo in a 40 × 15 mm box is limited by height. 15 mm at 300 dpi is
            // 15/25.4 × 300 ≈ 177.2 points, giving 178, and keeping 4:3 gives about 237 wide.
            EXPECT_EQ(report, "237x178");
        }
    }
}

TEST(ReportLayout, LongDocumentBreaksWithHeaderOnEveryPageAndSummaryOnce)
{
    ReportTemplateCache cache;
    const auto layout = cache.loadDocument(shippedTemplate(), danishTexts()).layout;
    ASSERT_TRUE(layout);
    // 150 lines are enough for at least three pages, so header, page numbers and summary are
    // tested across middle pages too.
    const BoundDocument bound = invoiceWithLines(150);
    const LaidOutDocument doc = layoutDocument(*layout, bound, bound.title, QDate(2024, 5, 6));
    ASSERT_GE(doc.pages.size(), 3);
    // The page's usable bottom, converted from millimetres to the units of the drawn rectangles,
    // plus half a unit of tolerance. No operation may reach below it.
    const double bottom = millimetresToReference(layout->pageSize.height() - layout->marginBottom) + 0.5;
    int lines = 0, totals = 0;
    QStringList seen;
    for (qsizetype i = 0; i < doc.pages.size(); ++i) {
        const LaidOutPage& page = doc.pages[i];
        int titles = 0;
        for (const DrawOperation& op : page.operations) {
            EXPECT_LE(op.rect.bottom(), bottom) << "page " << i + 1 << " " << op.name.toStdString();
            if (op.name == QLatin1String("ppLabel5") && op.text == bound.title)
                ++titles;
            if (op.name == QLatin1String("ppDBText4")) {
                ++lines;
                seen.append(op.text);
            }
            if (op.name == QLatin1String("ppLabel37"))
                ++totals;
        }
        // The title label must be drawn exactly once on every page.
        EXPECT_EQ(titles, 1) << "page " << i + 1;
        // Each page carries "i af n", counting pages from 1.
        EXPECT_TRUE(pageTexts(page).contains(QStringLiteral("%1 af %2").arg(i + 1).arg(doc.pages.size())));
    }
    // Every line is drawn once, with none lost or repeated at a page break, and the lines keep
    // their order.
    EXPECT_EQ(lines, 150);
    EXPECT_EQ(seen.first(), QStringLiteral("Linje 1"));
    EXPECT_EQ(seen.last(), QStringLiteral("Linje 150"));
    // The total label appears once in the whole document, and the last page carries the sum of 150
    // × 10,00.
    EXPECT_EQ(totals, 1);
    EXPECT_TRUE(pageTexts(doc.pages.last()).contains(QStringLiteral("1.500,00")));
}

TEST(ReportLayout, CopiesAreRenderedOneByOneWithKopi)
{
    ReportTemplateCache cache;
    const auto layout = cache.loadDocument(shippedTemplate(), danishTexts()).layout;
    ASSERT_TRUE(layout);
    const BoundDocument bound = invoiceWithLines(3);
    // Three copies of a one-page invoice give three pages. Copies after the first get " KOPI"
    // after the title.
    const LaidOutDocument doc = layoutCopies(*layout, bound, 3, QDate(2024, 5, 6));
    ASSERT_EQ(doc.pages.size(), 3);
    EXPECT_TRUE(pageTexts(doc.pages[0]).contains(QStringLiteral("FAKTURA NR. 42")));
    EXPECT_TRUE(pageTexts(doc.pages[1]).contains(QStringLiteral("FAKTURA NR. 42 KOPI")));
    EXPECT_TRUE(pageTexts(doc.pages[2]).contains(QStringLiteral("FAKTURA NR. 42 KOPI")));
    // Copies are numbered from 1, so the third page is copy 3.
    EXPECT_EQ(doc.pages[2].copy, 3);
}

TEST(ReportLayout, HiddenItemNumbersGiveTheNameColumnTheirPlace)
{
    ReportTemplateCache cache;
    const auto layout = cache.loadDocument(shippedTemplate(), danishTexts()).layout;
    ASSERT_TRUE(layout);
    BoundDocument bound = invoiceWithLines(1);
    // With the item number column hidden, neither its field ppDBText3 nor its heading ppLabel20
    // may be drawn.
    placeItemNumberColumn(bound, *layout, true);
    const LaidOutDocument doc = layoutDocument(*layout, bound, bound.title, QDate(2024, 5, 6));
    const double left = millimetresToReference(layout->marginLeft);
    bool name = false;
    for (const DrawOperation& op : doc.pages[0].operations) {
        EXPECT_NE(op.name, QStringLiteral("ppDBText3"));
        EXPECT_NE(op.name, QStringLiteral("ppLabel20"));
        if (op.name == QLatin1String("ppDBText4") || op.name == QLatin1String("ppLabel21")) {
            // The name field and its heading must start at the left margin, taking the freed
            // place.
            EXPECT_NEAR(op.rect.left(), left, 0.01);
            name = true;
        }
    }
    // Guards against a pass in which no name column was drawn at all.
    EXPECT_TRUE(name);
}

namespace {

// A one-band test layout with a 10 mm margin, so a box at band y lands at page y + 10 mm. It holds
// a stretching memo with boxes below and beside it, a row beside the box below, fixed boxes one
// and two lines high, a right-aligned box and a rule.
const char boxesLayout[] = R"(<vardolin-report version="1">
  <page size="A4" left="10" top="10" right="10" bottom="10"/>
  <font family="DejaVu Sans" size="9"/>
  <band type="pageheader" height="40">
    <memo name="Grows" x="0" y="0" w="60" h="5" stretch="1"/>
    <label name="Beside" x="100" y="2" w="40" h="4.5">Ved siden af</label>
    <label name="Below" x="0" y="10" w="60" h="4.5">Under</label>
    <label name="SameRow" x="100" y="10" w="40" h="4.5">Samme række</label>
    <label name="Cut" x="0" y="20" w="30" h="4.5"/>
    <label name="TwoLines" x="40" y="20" w="30" h="9"/>
    <label name="Right" x="150" y="20" w="25" h="4.5" align="right"/>
    <line name="Rule" x="0" y="30" w="190" h="0"/>
  </band>
</vardolin-report>)";

// Returns the first operation with the given name, or nullptr. The pointer stays valid only while
// the page lives.
const DrawOperation* drawn(const LaidOutPage& page, const QString& name)
{
    for (const DrawOperation& op : page.operations) {
        if (op.name == name)
            return &op;
    }
    return nullptr;
}

// The box a text operation's letters fill, by its font's metrics.
QRectF inkBox(const DrawOperation& op)
{
    // Width is the widest line's advance and height is the line count times the line height. The
    // top stays the rectangle's top whatever the vertical alignment.
    const QFontMetricsF metrics(op.font);
    const QStringList lines = op.text.split(QLatin1Char('\n'));
    double width = 0;
    for (const QString& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    const double height = lines.size() * metrics.height();
    double left = op.rect.left();
    // Right or centre alignment moves the ink's left edge. Otherwise it stays at the rectangle's
    // left.
    if (op.flags & Qt::AlignRight)
        left = op.rect.right() - width;
    else if (op.flags & Qt::AlignHCenter)
        left = op.rect.center().x() - width / 2;
    return QRectF(left, op.rect.top(), width, height);
}

} // namespace

TEST(ReportLayout, LongTextsWrapOrAreCutInTheirBoxesAndAGrowingBoxPushesWhatStandsBelow)
{
    const auto layout = parseReportTemplate(QByteArray(boxesLayout), QStringLiteral("bokse.rtm"));
    ASSERT_TRUE(layout);
    const QString memo = QStringLiteral("Husk stiger og forlængerledning til teltet, nøglen hentes hos viceværten i "
                                        "kælderen, og porten lukkes efter levering af hensyn til hunden");
    const QString cut = QStringLiteral("Rekvisitionsnummer 2024-ØSTJYLLAND-00042");
    const QString twoLines = QStringLiteral("Sølvbryllup i haven");
    BoundDocument bound;
    bound.components[QStringLiteral("Grows")].text = memo;
    bound.components[QStringLiteral("Cut")].text = cut;
    bound.components[QStringLiteral("TwoLines")].text = twoLines;
    bound.components[QStringLiteral("Right")].text = QStringLiteral("1.234.567,89");
    bound.summaryVisible = false;
    // An empty title, since this layout has no title label.
    const LaidOutDocument doc = layoutDocument(*layout, bound, QString(), QDate(2024, 5, 6));
    ASSERT_EQ(doc.pages.size(), 1);
    const LaidOutPage& page = doc.pages.first();
    const auto mm = [](double value) { return millimetresToReference(value); };

    // The stretching memo wraps at word boundaries, grows, and keeps every word.
    const DrawOperation* grows = drawn(page, QStringLiteral("Grows"));
    ASSERT_NE(grows, nullptr);
    // At least two line breaks means the memo wrapped to three or more lines.
    EXPECT_GE(grows->text.count(QLatin1Char('\n')), 2);
    // Putting spaces back in place of the breaks must give the memo again, so wrapping only
    // happened at spaces.
    EXPECT_EQ(QString(grows->text).replace(QLatin1Char('\n'), QLatin1Char(' ')), memo);
    // Growth is the drawn height minus the template's 5 mm, and must exceed another 5 mm.
    const double growth = grows->rect.height() - mm(5);
    EXPECT_GT(growth, mm(5));

    // What stands below it moves down by as much, and so does its row; what
    // stands beside it stays.
    const DrawOperation* below = drawn(page, QStringLiteral("Below"));
    const DrawOperation* sameRow = drawn(page, QStringLiteral("SameRow"));
    const DrawOperation* beside = drawn(page, QStringLiteral("Beside"));
    const DrawOperation* rule = drawn(page, QStringLiteral("Rule"));
    ASSERT_TRUE(below && sameRow && beside && rule);
    // Below sits at 10 mm margin + 10 mm band y = 20 mm, moved down by the growth with 1 unit of
    // tolerance.
    EXPECT_NEAR(below->rect.top(), mm(20) + growth, 1);
    EXPECT_NEAR(sameRow->rect.top(), below->rect.top(), 0.01);
    // Beside overlaps the memo's rows but not its column, so it stays at 10 + 2 = 12 mm.
    EXPECT_NEAR(beside->rect.top(), mm(12), 0.01);
    // The rule, at 10 + 30 = 40 mm, moves down by the same growth.
    EXPECT_NEAR(rule->rect.top(), mm(40) + growth, 1);

    // A fixed box one line high cuts its text with "…" inside its width; one
    // two lines high wraps; an amount fits and stays whole.
    const DrawOperation* cutOp = drawn(page, QStringLiteral("Cut"));
    ASSERT_NE(cutOp, nullptr);
    EXPECT_FALSE(cutOp->text.contains(QLatin1Char('\n')));
    EXPECT_TRUE(cutOp->text.endsWith(QChar(0x2026))) << cutOp->text.toStdString();
    // Apart from the final "…", the cut text must be a prefix of the original.
    EXPECT_TRUE(cut.startsWith(cutOp->text.chopped(1)));
    EXPECT_LE(inkBox(*cutOp).width(), cutOp->rect.width() + 0.5);
    const DrawOperation* two = drawn(page, QStringLiteral("TwoLines"));
    ASSERT_NE(two, nullptr);
    // A box 30 mm wide and 9 mm high gives two lines, so the text breaks at the last space that
    // fits.
    EXPECT_EQ(two->text, QStringLiteral("Sølvbryllup i\nhaven"));
    EXPECT_EQ(drawn(page, QStringLiteral("Right"))->text, QStringLiteral("1.234.567,89"));

    // No two texts of the page overprint one another.
    QList<const DrawOperation*> texts;
    for (const DrawOperation& op : page.operations) {
        if (op.kind == DrawOperation::Kind::Text)
            texts.append(&op);
    }
    // Each text must stay within its rectangle's right edge, and no two inks may intersect. Both
    // checks use half a unit of tolerance.
    for (qsizetype i = 0; i < texts.size(); ++i) {
        EXPECT_LE(inkBox(*texts[i]).right(), texts[i]->rect.right() + 0.5) << texts[i]->name.toStdString();
        for (qsizetype j = i + 1; j < texts.size(); ++j)
            EXPECT_FALSE(inkBox(*texts[i]).intersects(inkBox(*texts[j])))
                << texts[i]->name.toStdString() << " / " << texts[j]->name.toStdString();
    }
}

TEST(ReportLayout, AnAmountIsNeverCut)
{
    // The amount boxes are narrow: 18, 12 and 19 mm. Caption, from 100 to 120 mm, is the text
    // closest to the left of Right, which runs from 150 to 168 mm.
    const auto layout = parseReportTemplate(QByteArray(R"(<vardolin-report version="1">
  <page size="A4" left="10" top="10" right="10" bottom="10"/>
  <font family="DejaVu Sans" size="9"/>
  <band type="pageheader" height="30">
    <label name="Caption" x="100" y="0" w="20" h="4.5">I alt</label>
    <label name="Right" x="150" y="0" w="18" h="4.5" align="right"/>
    <label name="Left" x="0" y="10" w="12" h="4.5"/>
    <label name="Small" x="100" y="10" w="19" h="4.5" align="right"/>
  </band>
</vardolin-report>)"), QStringLiteral("beloeb.rtm"));
    ASSERT_TRUE(layout);
    struct Case {
        const char* name;
        QString amount;
    };
    // Right is too wide for its box at 9 points. Left is an unformatted negative amount in 12 mm.
    // Small fits as it is.
    const Case cases[] = {
        {"Right", QStringLiteral("152.779.692,00")},
        {"Left", QStringLiteral("-152407296,00")},
        {"Small", QStringLiteral("1.234,50")},
    };
    BoundDocument bound;
    for (const Case& c : cases)
        bound.components[QString::fromLatin1(c.name)].text = c.amount;
    bound.summaryVisible = false;
    const LaidOutDocument doc = layoutDocument(*layout, bound, QString(), QDate(2024, 5, 6));
    ASSERT_EQ(doc.pages.size(), 1);
    const LaidOutPage& page = doc.pages.first();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DrawOperation* op = drawn(page, QString::fromLatin1(c.name));
        ASSERT_NE(op, nullptr);
        // Whole, on one line, inside the box it is drawn in.
        EXPECT_EQ(op->text, c.amount);
        // The ink must fit the drawn rectangle on both sides, within half a unit.
        EXPECT_LE(inkBox(*op).width(), op->rect.width() + 0.5);
        EXPECT_GE(inkBox(*op).left(), op->rect.left() - 0.5);
    }
    // An amount that fits keeps its size; one that does not is set smaller
    // before it takes more room, and the caption beside it stays clear.
    EXPECT_EQ(drawn(page, QStringLiteral("Small"))->font.pixelSize(), drawn(page, QStringLiteral("Caption"))->font.pixelSize());
    EXPECT_LT(drawn(page, QStringLiteral("Right"))->font.pixelSize(), drawn(page, QStringLiteral("Caption"))->font.pixelSize());
    EXPECT_FALSE(inkBox(*drawn(page, QStringLiteral("Caption"))).intersects(inkBox(*drawn(page, QStringLiteral("Right")))));
}

TEST(ReportLayout, AWordWiderThanItsColumnBreaksInsideTheColumnAndTheLineGrows)
{
    ReportTemplateCache cache;
    const auto layout = cache.loadDocument(shippedTemplate(), danishTexts()).layout;
    ASSERT_TRUE(layout);
    DocumentInput input;
    input.kind = DocumentKind::Invoice;
    input.title = QStringLiteral("FAKTURA NR. 42");
    input.order.orderDiscount = QStringLiteral("0");
    input.setup = DataRow{{QStringLiteral("hidevnr"), QStringLiteral("0")}};
    // A 60-character item number without spaces, so it can only be broken inside the word.
    const QString number = QStringLiteral("TELTPAGODE5X5HVIDMEDSIDEROGGULVOGLYSDAEMPEROGBARDUNER2024ABC");
    // Guards the literal's length, which the check on breaks below relies on.
    ASSERT_EQ(number.size(), 60);
    SavedOrderLine first = lineRow(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("10,00"));
    first.itemNumber = number;
    input.order.lines << first << lineRow(QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("5,00"));
    const LaidOutDocument doc = layoutDocument(*layout, bindDocument(input, danishTexts()), input.title, QDate(2024, 5, 6));
    QList<const DrawOperation*> numbers, names;
    for (const DrawOperation& op : doc.pages.first().operations) {
        if (op.name == QLatin1String("ppDBText3"))
            numbers.append(&op);
        if (op.name == QLatin1String("ppDBText4"))
            names.append(&op);
    }
    ASSERT_EQ(numbers.size(), 2);
    ASSERT_EQ(names.size(), 2);
    // Removing the breaks must give the number back, so no character was lost or cut with "…".
    EXPECT_EQ(QString(numbers[0]->text).remove(QLatin1Char('\n')), number);
    EXPECT_GE(numbers[0]->text.count(QLatin1Char('\n')), 2);
    // The broken number's ink must stay left of the name column.
    EXPECT_LE(inkBox(*numbers[0]).right(), names[0]->rect.left());
    // The second line must start at or below the first number's ink, so the first line grew to
    // hold it.
    EXPECT_GE(numbers[1]->rect.top(), inkBox(*numbers[0]).bottom() - 0.5);
}

// printRefusalText maps an IPP status and the print system's text to a Danish sentence. The system
// text follows in parentheses on a new line.
TEST(ReportOutput, CommonRefusalsOfThePrintSystemAreSaidInDanish)
{
    const struct {
        ipp_status_t status;
        const char* systemText;
        const char* sentence;
    } cases[] = {
        {IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS, "Destination \"Kontor\" is not accepting jobs.",
         "printeren tager ikke imod udskrifter lige nu."},
        {IPP_STATUS_ERROR_NOT_POSSIBLE, "Quota limit reached.", "din kvote for udskrifter på printeren er brugt op."},
        {IPP_STATUS_ERROR_ACCOUNT_LIMIT_REACHED, "Account limit reached.",
         "din kvote for udskrifter på printeren er brugt op."},
        {IPP_STATUS_ERROR_NOT_POSSIBLE, "Printer \"Kontor\" is not shared.", "printeren kan ikke tage imod udskriften."},
        {IPP_STATUS_ERROR_NOT_FOUND, "The printer or class does not exist.", "printeren findes ikke."},
        {IPP_STATUS_ERROR_FORBIDDEN, "Forbidden", "du har ikke lov til at udskrive på printeren."},
        {IPP_STATUS_ERROR_NOT_AUTHORIZED, "Not authorized", "du har ikke lov til at udskrive på printeren."},
        {IPP_STATUS_ERROR_SERVICE_UNAVAILABLE, "Connection refused",
         "computerens udskriftssystem (CUPS) svarer ikke."},
        {IPP_STATUS_ERROR_BUSY, "Printer busy", "printeren har for travlt; prøv igen om lidt."},
        {IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED, "Unsupported document-format \"application/pdf\".",
         "printeren kan ikke udskrive PDF-filer."},
        {IPP_STATUS_ERROR_INTERNAL, "No such file or directory", "udskriftssystemet tog ikke imod udskriften."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(printRefusalText(c.status, QString::fromUtf8(c.systemText)),
                  QString::fromUtf8(c.sentence) + QStringLiteral("\n(Udskriftssystemets svar: ")
                      + QString::fromUtf8(c.systemText) + QLatin1Char(')'))
            << c.systemText;
    // With empty system text, the sentence stands alone, without the parenthetical.
    EXPECT_EQ(printRefusalText(IPP_STATUS_ERROR_BUSY, QString()), QStringLiteral("printeren har for travlt; prøv igen om lidt."));
}

TEST(ReportOutput, PdfIsWrittenWhole)
{
    ReportTemplateCache cache;
    const auto layout = cache.loadDocument(shippedTemplate(), danishTexts()).layout;
    ASSERT_TRUE(layout);
    // Sixty lines run past one page, so the whole multi-page document is checked in the PDF.
    const BoundDocument bound = invoiceWithLines(60);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("faktura.pdf"));
    QString why;
    ASSERT_TRUE(writePdf(layoutDocument(*layout, bound, bound.title, QDate(2024, 5, 6)), path, bound.title, &why))
        << why.toStdString();
    // After writing, faktura.pdf must be the only file in the folder, so nothing else is left
    // beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("faktura.pdf")});
    const QString text = pdfText(path);
    EXPECT_TRUE(text.contains(QStringLiteral("FAKTURA NR. 42")));
    EXPECT_TRUE(text.contains(QStringLiteral("Linje 60")));
    // The PDF text must hold the title, the last line and the total of 60 × 10,00.
    EXPECT_TRUE(text.contains(QStringLiteral("600,00")));
    // A path in a missing folder must fail and fill in the reason.
    EXPECT_FALSE(writePdf(LaidOutDocument{}, dir.filePath(QStringLiteral("ingen/mappe.pdf")), {}, &why));
    EXPECT_FALSE(why.isEmpty());
}
