/*
 * Tests LanguageTexts, which loads number=text lines and serves texts by number. textById returns
 * the first entry of a number with "|" turned into a line break; a missing or empty text gives a
 * marker naming the number. translateCaption resolves "%n" captions, drops a "|default" and pads
 * to a dot leader when a trailing dot asks for one. translateStrings and translateList apply the
 * same rules to lists. Loading accepts Windows-1252 or UTF-8 with any line end and replaces
 * earlier texts. installToolkitTranslation installs Qt's own Danish translation into an
 * application.
 */
#include "shell/Texts.h"
#include "support/FileBytes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

using namespace vardolin;

namespace {

using test::writeBytes;

LanguageTexts sampleTexts()
{
    LanguageTexts texts;
    // The entries probe the parser: an empty text (7), a line with no '=', a second entry for 12
    // that must lose to the first, and a text containing '=' (20).
    texts.loadText(QStringLiteral("1=Ordre\n"
                                  "2=Kunde|liste\n"
                                  "3=Kunder\n"
                                  "7=\n"
                                  "12=Pris\n"
                                  "a line without an equals sign\n"
                                  "12=Second entry of the same number\n"
                                  "20=Tekst med = i\n"));
    return texts;
}

// Appends "  ." until the length reaches 80, so the result is 80 to 82 characters long. For
// example, "Ordre" (5) plus 25 groups is 80, and "Pris" (4) needs 26 groups, giving 82.
QString leader(QString text)
{
    while (text.size() < 80)
        text += QStringLiteral("  .");
    return text;
}

TEST(Texts, TextByIdLooksUpTheFirstEntryOfTheNumber)
{
    const LanguageTexts texts = sampleTexts();
    EXPECT_EQ(texts.textById(1), QStringLiteral("Ordre"));
    EXPECT_EQ(texts.textById(12), QStringLiteral("Pris"));
    // Only the first '=' separates the number from the text.
    EXPECT_EQ(texts.textById(20), QStringLiteral("Tekst med = i"));
    // "|" is a line break.
    EXPECT_EQ(texts.textById(2), QStringLiteral("Kunde\nliste"));
    EXPECT_EQ(texts.textById(2).split(u'\n').size(), 2);
}

TEST(Texts, MissingAndEmptyTextsGiveTheMarker)
{
    const LanguageTexts texts = sampleTexts();
    // A missing number and an empty text both give the marker followed by the number.
    EXPECT_EQ(texts.textById(99), QStringLiteral("** Missing text ** - 99"));
    EXPECT_EQ(texts.textById(7), QStringLiteral("** Missing text ** - 7"));
    EXPECT_EQ(LanguageTexts::missingText(4405), QStringLiteral("** Missing text ** - 4405"));

    QString text = QStringLiteral("old");
    // For the empty text, lookupText returns false and clears the output, overwriting "old".
    EXPECT_FALSE(texts.lookupText(7, &text));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_FALSE(texts.lookupText(99, &text));
    EXPECT_TRUE(texts.lookupText(2, &text));
    EXPECT_EQ(text, QStringLiteral("Kunde\nliste"));

    // Nothing is found before a file is loaded.
    const LanguageTexts none;
    EXPECT_EQ(none.textById(1), QStringLiteral("** Missing text ** - 1"));
    // Even with nothing loaded, "%1" resolves to the marker rather than staying as written.
    EXPECT_EQ(none.translateCaption(QStringLiteral("%1")), QStringLiteral("** Missing text ** - 1"));
}

TEST(Texts, TranslateCaptionCases)
{
    const LanguageTexts texts = sampleTexts();
    struct Case {
        const char* caption;
        QString expected;
    };
    // A caption is translated only when '%' is followed by decimal digits, then an optional '|'
    // default and an optional final '.'. A dot inside the cut-off default asks for no leader.
    // Anything else stays as written, including a leading space, letters after the digits and a
    // number too large to convert.
    const Case cases[] = {
        {"", QString()},
        {"Ordre", QStringLiteral("Ordre")},
        {" %1", QStringLiteral(" %1")},
        {"Rabat %1", QStringLiteral("Rabat %1")},
        {"%1", QStringLiteral("Ordre")},
        {"%01", QStringLiteral("Ordre")},
        {"%2", QStringLiteral("Kunde\nliste")},
        // The default after "|" is the designer's, never shown.
        {"%1|Standard", QStringLiteral("Ordre")},
        {"%1|", QStringLiteral("Ordre")},
        // A trailing "." asks for the dot leader: 80, 81 or 82 characters.
        {"%1.", leader(QStringLiteral("Ordre"))},
        {"%3.", leader(QStringLiteral("Kunder"))},
        {"%12.", leader(QStringLiteral("Pris"))},
        // ... unless it belongs to the cut-off default.
        {"%1|Standard.", QStringLiteral("Ordre")},
        {"%99", QStringLiteral("** Missing text ** - 99")},
        {"%99.", leader(QStringLiteral("** Missing text ** - 99"))},
        {"%7", QStringLiteral("** Missing text ** - 7")},
        // Not a decimal number: the caption stays as written.
        {"%", QStringLiteral("%")},
        {"%.", QStringLiteral("%.")},
        {"%abc", QStringLiteral("%abc")},
        {"%abc|Standard", QStringLiteral("%abc|Standard")},
        {"%|Standard", QStringLiteral("%|Standard")},
        {"%3.2f", QStringLiteral("%3.2f")},
        {"%1a", QStringLiteral("%1a")},
        {"% 1", QStringLiteral("% 1")},
        {"%99999999999", QStringLiteral("%99999999999")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(texts.translateCaption(QString::fromUtf8(c.caption)), c.expected) << c.caption;

    // The lengths follow leader's groups of three: 5 + 75 = 80, 6 + 75 = 81 and 4 + 78 = 82.
    EXPECT_EQ(texts.translateCaption(QStringLiteral("%1.")).size(), 80);
    EXPECT_EQ(texts.translateCaption(QStringLiteral("%3.")).size(), 81);
    EXPECT_EQ(texts.translateCaption(QStringLiteral("%12.")).size(), 82);
    EXPECT_TRUE(texts.translateCaption(QStringLiteral("%12.")).startsWith(QStringLiteral("Pris  .  .")));
    EXPECT_TRUE(texts.translateCaption(QStringLiteral("%12.")).endsWith(QStringLiteral(".  .")));
}

TEST(Texts, TranslateStringsAndLists)
{
    const LanguageTexts texts = sampleTexts();
    QStringList items{QStringLiteral("%1"), QStringLiteral("Fast"), QStringLiteral("%3|Kunder"),
                      QStringLiteral("%")};
    // translateStrings edits the list in place. "Fast" and "%" stay as they are, and "%3|Kunder"
    // loses its default.
    texts.translateStrings(items);
    EXPECT_EQ(items, (QStringList{QStringLiteral("Ordre"), QStringLiteral("Fast"),
                                  QStringLiteral("Kunder"), QStringLiteral("%")}));

    // Each ';'-separated part is translated on its own and the parts are joined with ';' again; a
    // single part or an empty string needs no separator.
    EXPECT_EQ(texts.translateList(QStringLiteral("%1;%3")), QStringLiteral("Ordre;Kunder"));
    EXPECT_EQ(texts.translateList(QStringLiteral("Ja;%1|Nej")), QStringLiteral("Ja;Ordre"));
    EXPECT_EQ(texts.translateList(QStringLiteral("%1")), QStringLiteral("Ordre"));
    EXPECT_EQ(texts.translateList(QString()), QString());
}

TEST(Texts, LoadsLanguageFilesInEitherEncodingAndLineEnd)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // Each form holds the same three entries, and some end without a final line end, so decoding
    // and line splitting must agree across all four.
    const Case cases[] = {
        {"windows-1252 crlf", QByteArray("1=\xC6rl\xF8se|\xE5" "bne\r\n6007=S\xF8ndag\r\n9=Kunde Nr.\r\n")},
        {"windows-1252 lf", QByteArray("1=\xC6rl\xF8se|\xE5" "bne\n6007=S\xF8ndag\n9=Kunde Nr.")},
        {"utf-8 lf", QByteArray("1=Ærløse|åbne\n6007=Søndag\n9=Kunde Nr.\n")},
        {"utf-8 bom crlf", QByteArray("\xEF\xBB\xBF" "1=Ærløse|åbne\r\n6007=Søndag\r\n9=Kunde Nr.\r\n")},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".lng"));
        writeBytes(path, c.bytes);
        LanguageTexts texts;
        QString error;
        ASSERT_TRUE(texts.load(path, &error)) << c.name << ": " << error.toStdString();
        // fileName reports the path as it was given to load.
        EXPECT_EQ(texts.fileName(), path);
        EXPECT_EQ(texts.count(), 3) << c.name;
        EXPECT_EQ(texts.textById(1), QStringLiteral("Ærløse\nåbne")) << c.name;
        EXPECT_EQ(texts.textById(6007), QStringLiteral("Søndag")) << c.name;
        EXPECT_EQ(texts.textById(9), QStringLiteral("Kunde Nr.")) << c.name;
    }
}

TEST(Texts, AMissingLanguageFileIsReported)
{
    QTemporaryDir dir;
    // "Ikke fundet" is the settings file's default when no file is named.
    for (const QString& name : {QStringLiteral("Ikke fundet"), QStringLiteral("Dansk.lng")}) {
        const QString path = dir.filePath(name);
        LanguageTexts texts;
        QString error;
        EXPECT_FALSE(texts.load(path, &error));
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("findes ikke"))) << error.toStdString();
        EXPECT_EQ(texts.count(), 0);
        EXPECT_EQ(texts.textById(1), QStringLiteral("** Missing text ** - 1"));
    }

    // A folder in its place cannot be read either.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sprog")));
    LanguageTexts texts;
    QString error;
    // A folder at the given path also fails to load and gives an error message.
    EXPECT_FALSE(texts.load(dir.filePath(QStringLiteral("sprog")), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(Texts, AReloadReplacesTheEarlierTexts)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.lng"));
    writeBytes(path, "1=Et\r\n2=To\r\n");
    LanguageTexts texts;
    ASSERT_TRUE(texts.load(path));
    writeBytes(path, "2=Andet\r\n");
    ASSERT_TRUE(texts.load(path));
    // A reload drops earlier entries: number 1 existed only in the first file and now gives the
    // marker.
    EXPECT_EQ(texts.textById(1), QStringLiteral("** Missing text ** - 1"));
    EXPECT_EQ(texts.textById(2), QStringLiteral("Andet"));
}

TEST(Texts, QtsOwnDanishTranslationIsInstalled)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // The test is skipped when Qt's Danish translation is absent from the system translations
    // folder.
    if (!QFile::exists(folder + QStringLiteral("/qtbase_da.qm")))
        GTEST_SKIP() << "qt6-translations-l10n is not installed";

    ASSERT_TRUE(installToolkitTranslation(QCoreApplication::instance()));
    // After installation, Qt's own strings come out in Danish.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Ja"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Annuller"));

    // The installed translators are found as children of the application; removing and deleting
    // them keeps the later tests in the process untranslated.
    for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
    // Given no application, nothing is installed and the call returns false.
    EXPECT_FALSE(installToolkitTranslation(nullptr));
}

} // namespace
