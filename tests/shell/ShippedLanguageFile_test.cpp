/*
 * Checks the Danish language file kept in the source tree against what the program needs from it.
 * The raw bytes are checked for encoding and line ends. The decoded lines are checked for the
 * number=text form and for unique numbers. A LanguageTexts load is checked for every number the
 * program asks for. Last, selected texts are compared with the exact wording that callers complete
 * by appending an ending or joining two texts.
 */
#include "shell/TextFile.h"
#include "shell/Texts.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

#include <gtest/gtest.h>

#include <vector>

using namespace vardolin;

namespace {

QString shippedPath()
{
    // The path is built from the test support's source directory, so the tests read the file as it
    // is kept there.
    return test::sourceDir() + QStringLiteral("/data/Dansk.lng");
}

// Every numbered text the program asks for: captions, column headings,
// document titles and printer job names, messages, the payment terms and
// the weekday names.
std::vector<int> numbersTheProgramUses()
{
    // Only numbers in this list are checked for presence by HoldsEveryNumberOnceWithAText.
    std::vector<int> numbers{
        2,    5,    7,    8,    9,    10,   11,   20,   22,   26,   28,   30,   31,   33,   45,
        46,   51,   54,   57,   58,   77,   91,   95,   100,  104,  120,  121,  123,  154,  175,
        176,  226,  250,  255,  260,  271,  273,  311,  312,  313,  319,  337,  340,  344,  345,
        348,  349,  350,  351,  352,  357,  358,  359,  360,  361,  362,  363,  403,  420,  421,
        422,  423,  426,  430,  451,  455,  456,  459,  543,  583,  592,  593,  597,  605,  623,
        700,  710,  786,  900,  901,  1010, 1090, 1091, 1092, 1093, 1099, 1111, 1112, 1121, 1122,
        1126, 1127, 1132, 1133, 1136, 1137, 1138, 1139, 1140, 1141, 1142, 1153, 1155, 1170, 1171,
        1177, 1180, 1181, 1196, 1197, 1198, 1199, 1202, 1203, 1317, 1650, 1651, 1652, 1653, 1654,
        2015, 2031, 2032, 2113, 3152, 3153, 3400, 3401, 4405,
    };
    // 1331 to 1346 adds 16 numbers, and 6001 to 6007 adds seven, one per weekday.
    for (int n = 1331; n <= 1346; ++n) // payment terms
        numbers.push_back(n);
    for (int n = 6001; n <= 6007; ++n) // Monday to Sunday
        numbers.push_back(n);
    return numbers;
}

QByteArray shippedBytes()
{
    QFile file(shippedPath());
    // EXPECT is used here because gtest's ASSERT macros cannot be used in a function returning a
    // value; if the file does not open, the callers get empty bytes.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << shippedPath().toStdString();
    return file.readAll();
}

TEST(ShippedLanguageFile, IsWindows1252WithCrLfLines)
{
    const QByteArray bytes = shippedBytes();
    ASSERT_FALSE(bytes.isEmpty());
    // No UTF-8 byte-order mark may open the file.
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(bytes.endsWith("\r\n"));

    // Danish letters are single Windows-1252 bytes, so the file is not UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Stateless decoding of the whole file records any invalid sequence, so hasError below proves
    // at least one byte is not valid UTF-8.
    const QString asUtf8 = utf8.decode(bytes);
    EXPECT_FALSE(asUtf8.isEmpty());
    EXPECT_TRUE(utf8.hasError());
    const QString text = decodeWindows1252(bytes);
    EXPECT_TRUE(text.contains(QStringLiteral("6007=Søndag\r\n")));

    // Dropping the final LF before splitting avoids an empty last piece. Every piece must then end
    // in CR and hold no other CR, so each line ends in exactly one CR LF.
    const QList<QByteArray> lines = bytes.chopped(1).split('\n');
    for (const QByteArray& line : lines) {
        EXPECT_TRUE(line.endsWith('\r')) << "line without CR LF: " << line.toStdString();
        EXPECT_FALSE(line.chopped(1).contains('\r')) << line.toStdString();
    }
}

TEST(ShippedLanguageFile, HoldsEveryNumberOnceWithAText)
{
    const QString text = decodeWindows1252(shippedBytes());
    // The pattern is anchored and needs digits, '=' and at least one character, so an empty text
    // or anything before the number fails the match.
    const QRegularExpression entry(QStringLiteral("^([0-9]+)=(.+)$"));
    QSet<int> numbers;
    for (const QString& line : splitLines(text)) {
        const auto match = entry.match(line);
        // ASSERT ends the test at the first line that is not an entry.
        ASSERT_TRUE(match.hasMatch()) << "not an entry: " << line.toStdString();
        const int number = match.captured(1).toInt();
        EXPECT_FALSE(numbers.contains(number)) << "number twice: " << number;
        numbers.insert(number);
        // The text may not start or end with whitespace.
        EXPECT_EQ(match.captured(2).trimmed(), match.captured(2)) << number;
    }

    LanguageTexts texts;
    QString error;
    ASSERT_TRUE(texts.load(shippedPath(), &error)) << error.toStdString();
    // The loader's count must equal the number of distinct numbers found in the lines.
    EXPECT_EQ(texts.count(), numbers.size());
    for (int number : numbersTheProgramUses()) {
        EXPECT_TRUE(numbers.contains(number)) << "missing: " << number;
        QString value;
        // lookupText must succeed as well, so each needed number is present after loading and not
        // only in the raw lines.
        EXPECT_TRUE(texts.lookupText(number, &value)) << number;
    }
}

TEST(ShippedLanguageFile, TextsOtherFilesAndRulesRelyOn)
{
    LanguageTexts texts;
    ASSERT_TRUE(texts.load(shippedPath()));

    // Mailed documents' PDF files are named after these two titles.
    EXPECT_EQ(texts.textById(311), QStringLiteral("ORDREBEKRÆFTELSE"));
    EXPECT_EQ(texts.textById(312), QStringLiteral("FAKTURA NR."));

    // The payment terms say what the due-date rule computes: the invoice
    // date plus days, or the end of its month plus days.
    const QStringList terms{
        QStringLiteral("Netto kontant"),          QStringLiteral("Netto 8 dage"),
        QStringLiteral("Netto 10 dage"),          QStringLiteral("Netto 14 dage"),
        QStringLiteral("Netto 20 dage"),          QStringLiteral("Netto 30 dage"),
        QStringLiteral("Løbende måned + 10 dage"), QStringLiteral("Løbende måned + 20 dage"),
        QStringLiteral("Løbende måned + 30 dage"), QStringLiteral("Løbende måned + 60 dage"),
        QStringLiteral("Løbende måned + 90 dage"), QStringLiteral("Løbende måned + 120 dage"),
    };
    // Code n is text 1331 + n; for example, code 6 is 1337, "Løbende måned + 10 dage". The 12
    // codes checked here cover only part of the 16 numbers listed above.
    for (int code = 0; code < terms.size(); ++code)
        EXPECT_EQ(texts.textById(1331 + code), terms[code]) << "code " << code;

    // Weekday names, Monday first.
    const QLocale danish(QLocale::Danish, QLocale::Denmark);
    // QLocale::dayName counts Monday as 1, so 6000 + day lines up text 6001 with Monday. Both
    // sides are lower-cased because the file capitalises the names, as in Søndag.
    for (int day = 1; day <= 7; ++day)
        EXPECT_EQ(texts.textById(6000 + day).toLower(), danish.dayName(day).toLower()) << day;

    // Texts that the program completes with an ending or a second text.
    struct Composed {
        int number;
        const char* ending; // UTF-8
        const char* reads;  // UTF-8
    };
    const Composed composed[] = {
        {1121, "n slettes", "Skal ordren slettes"},
        {1133, "et slettes", "Skal tilbuddet slettes"},
        {1140, "en slettes", "Skal kreditnotaen slettes"},
        {1137, "n slettes", "Skal fakturaen slettes"},
        {1136, "n slettes", "Skal webordren slettes"},
        {1170, "n slettes", "Skal kunden slettes"},
        {1090, "n slettes", "Skal varen slettes"},
        {1092, "n slettes", "Skal varegruppen slettes"},
        {1111, "n Festpakke slettes", "Skal pakken Festpakke slettes"},
        {250, " Service", "Er du sikker på, at du vil slette Service"},
        {337, " Menu", "Webshop Menu"},
        {3401, " Jens Hansen", "Tidligere ordrer for Jens Hansen"},
        {4405, " Fest & Telt ApS", "Firma: Fest & Telt ApS"},
        {786, " ordre.rtm", "Kan ikke indlæse skabelonen ordre.rtm"},
        {312, " 5000", "FAKTURA NR. 5000"},
        {319, " 17 KOPI", "KREDITNOTA NR. 17 KOPI"},
    };
    for (const Composed& c : composed) {
        // Both literals are decoded as UTF-8 before being compared with the loaded text.
        EXPECT_EQ(texts.textById(c.number) + QString::fromUtf8(c.ending), QString::fromUtf8(c.reads))
            << c.number;
    }
    // The package group screen's caption is two texts; an invoice credited
    // shows two statuses.
    EXPECT_EQ(texts.textById(543) + QLatin1Char(' ') + texts.textById(2113),
              QStringLiteral("Rediger pakkegrupper"));
    EXPECT_EQ(texts.textById(420) + QLatin1Char('/') + texts.textById(423),
              QStringLiteral("Faktureret/Krediteret"));
}

} // namespace
