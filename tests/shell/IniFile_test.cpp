/*
 * Exercises IniFile, which reads settings by section and key and writes changes back without
 * disturbing the rest of the text. fromLines builds one from text lines for the reading tests.
 * load reads a file and detects its encoding; on failure it gives an empty optional and fills an
 * error string. setValue and setInt change or add lines in memory, and save writes every line back
 * with CR LF ends in the encoding the file needs. The round-trip tests load, set, save and load
 * again, so reading and writing must agree on quoting and blanks.
 */
#include "shell/IniFile.h"
#include "support/FileBytes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vardolin;

namespace {

using test::readBytes;
using test::writeBytes;

TEST(IniFile, ReadsValuesWithoutRegardToLetterCaseOrBlanks)
{
    // Section and key names match in any letter case. Blanks around keys and values are dropped,
    // and the line starting with a semicolon is not read as a key.
    const IniFile ini = IniFile::fromLines({
        QStringLiteral("; settings"),
        QStringLiteral("[IPAD]"),
        QStringLiteral("ip = 10.0.0.2 "),
        QStringLiteral("port=3310"),
        QStringLiteral("[Post]"),
        QStringLiteral("navn=Hans Ærø"),
        QStringLiteral("empty="),
    });
    EXPECT_EQ(ini.value(QStringLiteral("ipad"), QStringLiteral("IP")), QStringLiteral("10.0.0.2"));
    EXPECT_EQ(ini.intValue(QStringLiteral("IPAD"), QStringLiteral("Port"), 1), 3310);
    EXPECT_EQ(ini.value(QStringLiteral("POST"), QStringLiteral("navn")), QStringLiteral("Hans Ærø"));
    // A key that is present with an empty value counts as present and reads as empty text, not as
    // the default given.
    EXPECT_TRUE(ini.contains(QStringLiteral("POST"), QStringLiteral("empty")));
    EXPECT_EQ(ini.value(QStringLiteral("POST"), QStringLiteral("empty"), QStringLiteral("x")),
              QString());
    EXPECT_EQ(ini.value(QStringLiteral("POST"), QStringLiteral("missing"), QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_EQ(ini.value(QStringLiteral("NONE"), QStringLiteral("ip"), QStringLiteral("d")),
              QStringLiteral("d"));
    // A key of another section is not found in this one.
    EXPECT_FALSE(ini.contains(QStringLiteral("POST"), QStringLiteral("ip")));
}

TEST(IniFile, IntegerValuesFallBackToTheDefaultWhenNotAWholeNumber)
{
    struct Case {
        const char* text;
        int expected;
    };
    // Only an optional sign and decimal digits, with blanks around them, count as a whole number.
    // "99999999999" is rejected because it does not fit in an int, and decimals or hex give the
    // default 99.
    const Case cases[] = {
        {"750", 750}, {" 42 ", 42}, {"-12", -12}, {"+7", 7}, {"", 99},
        {"abc", 99},  {"12abc", 99}, {"1.5", 99}, {"0x10", 99}, {"99999999999", 99},
    };
    for (const Case& c : cases) {
        const IniFile ini = IniFile::fromLines(
            {QStringLiteral("[PLAS]"), QStringLiteral("hoj=") + QString::fromLatin1(c.text)});
        EXPECT_EQ(ini.intValue(QStringLiteral("PLAS"), QStringLiteral("hoj"), 99), c.expected)
            << c.text;
    }
}

TEST(IniFile, WritingKeepsEverythingElseVerbatim)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("setings.ini"));
    // The file holds a comment line, an unknown section, a value containing '=', ';' and ',', and
    // a key with blanks and an inline ';'. All of these must survive a rewrite byte for byte.
    writeBytes(path, QByteArray("; written by hand\r\n"
                                "[Foreign]\r\n"
                                "url=http://x.dk/?a=1;b=2,c\r\n"
                                "Note = keep  spacing ; and this\r\n"
                                "\r\n"
                                "[POST]\r\n"
                                "navn=S\xF8ren\r\n"
                                "smtp=mail.example.dk\r\n"
                                "\r\n"
                                "[Other]\r\n"
                                "x=1\r\n"));
    auto ini = IniFile::load(path);
    ASSERT_TRUE(ini.has_value());
    EXPECT_EQ(ini->value(QStringLiteral("Foreign"), QStringLiteral("url")),
              QStringLiteral("http://x.dk/?a=1;b=2,c"));
    EXPECT_EQ(ini->value(QStringLiteral("POST"), QStringLiteral("navn")), QStringLiteral("Søren"));

    // Section and key match in another case, so the existing smtp line is replaced and keeps its
    // own spelling of the key. The value is written as given, with its '=', ';' and ','.
    ini->setValue(QStringLiteral("post"), QStringLiteral("SMTP"), QStringLiteral("smtp.a=b;c,d"));
    // A key new to an existing section goes after that section's last entry, before the blank line
    // that separates it from [Other].
    ini->setValue(QStringLiteral("POST"), QStringLiteral("email"), QStringLiteral("s@x.dk"));
    // A section that is not in the file is added at the end, after one blank line.
    ini->setInt(QStringLiteral("PLAS"), QStringLiteral("hoj"), 800);
    ASSERT_TRUE(ini->save(path));

    EXPECT_EQ(readBytes(path), QByteArray("; written by hand\r\n"
                                          "[Foreign]\r\n"
                                          "url=http://x.dk/?a=1;b=2,c\r\n"
                                          "Note = keep  spacing ; and this\r\n"
                                          "\r\n"
                                          "[POST]\r\n"
                                          "navn=S\xF8ren\r\n"
                                          "smtp=smtp.a=b;c,d\r\n"
                                          "email=s@x.dk\r\n"
                                          "\r\n"
                                          "[Other]\r\n"
                                          "x=1\r\n"
                                          "\r\n"
                                          "[PLAS]\r\n"
                                          "hoj=800\r\n"));

    const auto again = IniFile::load(path);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->value(QStringLiteral("POST"), QStringLiteral("smtp")),
              QStringLiteral("smtp.a=b;c,d"));
    // An inline ';' after a value is part of the value, and inner double blanks are kept; only the
    // outer blanks are trimmed.
    EXPECT_EQ(again->value(QStringLiteral("Foreign"), QStringLiteral("note")),
              QStringLiteral("keep  spacing ; and this"));
    EXPECT_EQ(again->intValue(QStringLiteral("PLAS"), QStringLiteral("hoj"), 0), 800);
}

TEST(IniFile, QuotesAroundAWholeValueAreNotPartOfIt)
{
    struct Case {
        const char* line;
        const char* expected;
    };
    // One quote pair is removed only when the same quote character opens and closes the whole
    // trimmed value. Only one pair comes off, so two pairs around Dansk.lng read as Dansk.lng
    // inside one pair. Blanks inside the quotes stay.
    const Case cases[] = {
        {"fil=\"Dansk.lng\"", "Dansk.lng"},
        {"fil = \"Dansk.lng\" ", "Dansk.lng"},
        {"fil='Dansk.lng'", "Dansk.lng"},
        {"fil=\" Mit sprog.lng \"", " Mit sprog.lng "},
        {"fil=\"\"", ""},
        {"fil=\"\"Dansk.lng\"\"", "\"Dansk.lng\""},
        // Only a pair around the whole value.
        {"fil=\"Dansk.lng", "\"Dansk.lng"},
        {"fil=Dansk.lng\"", "Dansk.lng\""},
        {"fil=\"Dansk\".lng", "\"Dansk\".lng"},
        {"fil=\"Dansk.lng'", "\"Dansk.lng'"},
        {"fil=\"", "\""},
        {"fil=O'Brien", "O'Brien"},
    };
    for (const Case& c : cases) {
        const IniFile ini = IniFile::fromLines(
            {QStringLiteral("[SPROG]"), QString::fromUtf8(c.line), QStringLiteral("[PLAS]"),
             QStringLiteral("hoj=\"900\"")});
        EXPECT_EQ(ini.value(QStringLiteral("SPROG"), QStringLiteral("fil")), QString::fromUtf8(c.expected))
            << c.line;
        // The [PLAS] line checks that intValue also strips the quotes before parsing, so a quoted
        // 900 reads as 900.
        EXPECT_EQ(ini.intValue(QStringLiteral("PLAS"), QStringLiteral("hoj"), 0), 900);
    }
}

TEST(IniFile, QuotedValuesStayVerbatimAndWrittenValuesReadBackAsTheyWere)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("setings.ini"));
    writeBytes(path, QByteArray("[SPROG]\r\nfil=\"Dansk.lng\"  \r\n[set]\r\nafdeling=x\r\n"));
    auto ini = IniFile::load(path);
    ASSERT_TRUE(ini.has_value());
    // The blanks after the closing quote are trimmed first, so the quotes still enclose the whole
    // value and are stripped.
    EXPECT_EQ(ini->value(QStringLiteral("SPROG"), QStringLiteral("fil")), QStringLiteral("Dansk.lng"));

    // Values that would lose their quotes or blanks when read are written in quotes.
    const QString values[] = {QStringLiteral("Køkken"), QStringLiteral("\"Lager\""),
                              QStringLiteral(" Lager "), QStringLiteral("'a'"),
                              QStringLiteral("a \"b\""), QString()};
    // Each value is written over the same key and read back from disk. The loop ends with the
    // empty QString, which is written with nothing after the '='.
    for (const QString& value : values) {
        ini->setValue(QStringLiteral("set"), QStringLiteral("afdeling"), value);
        ASSERT_TRUE(ini->save(path));
        const auto again = IniFile::load(path);
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(again->value(QStringLiteral("set"), QStringLiteral("afdeling")), value)
            << value.toStdString();
        // The line the program did not change is kept as it stands.
        EXPECT_EQ(again->lines().at(1), QStringLiteral("fil=\"Dansk.lng\"  "));
    }
    EXPECT_EQ(readBytes(path), QByteArray("[SPROG]\r\nfil=\"Dansk.lng\"  \r\n[set]\r\nafdeling=\r\n"));
    ini->setValue(QStringLiteral("set"), QStringLiteral("afdeling"), QStringLiteral("\"Lager\""));
    ASSERT_TRUE(ini->save(path));
    // A value that is itself quoted gets one more pair of quotes on writing, and the reader strips
    // that pair again.
    EXPECT_EQ(readBytes(path),
              QByteArray("[SPROG]\r\nfil=\"Dansk.lng\"  \r\n[set]\r\nafdeling=\"\"Lager\"\"\r\n"));
}

TEST(IniFile, RewritingKeepsTheFilesOwnEncoding)
{
    struct Case {
        const char* what;
        QByteArray before;
        QString value; // written to [set] afdeling
        QByteArray after;
        TextEncoding encoding;
    };
    // Each case writes its starting bytes, checks the encoding load detected, adds [set] afdeling
    // and compares the saved bytes. A UTF-8 file with LF ends and no byte-order mark comes back
    // with CR LF ends and still no mark. Plain ASCII is classed as Windows-1252, so a later 'ø' is
    // written in one byte.
    const Case cases[] = {
        {"windows-1252 stays windows-1252", QByteArray("[POST]\r\nnavn=S\xF8ren\r\n"),
         QStringLiteral("Køge €"),
         QByteArray("[POST]\r\nnavn=S\xF8ren\r\n\r\n[set]\r\nafdeling=K\xF8ge \x80\r\n"),
         TextEncoding::Windows1252},
        {"utf-8 stays utf-8", QByteArray("[POST]\nnavn=Søren\n"), QStringLiteral("Køge €"),
         QByteArray("[POST]\r\nnavn=Søren\r\n\r\n[set]\r\nafdeling=Køge €\r\n"),
         TextEncoding::Utf8},
        {"utf-8 keeps its byte-order mark", QByteArray("\xEF\xBB\xBF[POST]\r\nnavn=Søren\r\n"),
         QStringLiteral("Køge"),
         QByteArray("\xEF\xBB\xBF[POST]\r\nnavn=Søren\r\n\r\n[set]\r\nafdeling=Køge\r\n"),
         TextEncoding::Utf8WithBom},
        {"utf-8 with a byte-order mark and no other letters",
         QByteArray("\xEF\xBB\xBF[IPAD]\r\nip=1\r\n"), QStringLiteral("Ω"),
         QByteArray("\xEF\xBB\xBF[IPAD]\r\nip=1\r\n\r\n[set]\r\nafdeling=Ω\r\n"),
         TextEncoding::Utf8WithBom},
        // A value Windows-1252 cannot hold makes the file UTF-8 with a
        // byte-order mark; the other values keep their text.
        {"windows-1252 that must hold omega", QByteArray("[POST]\r\nnavn=S\xF8ren\r\n"),
         QStringLiteral("Ω ✓"),
         QByteArray("\xEF\xBB\xBF[POST]\r\nnavn=Søren\r\n\r\n[set]\r\nafdeling=Ω ✓\r\n"),
         TextEncoding::Windows1252},
        {"plain ascii is written as windows-1252", QByteArray("[IPAD]\r\nip=1\r\n"),
         QStringLiteral("Køge"),
         QByteArray("[IPAD]\r\nip=1\r\n\r\n[set]\r\nafdeling=K\xF8ge\r\n"),
         TextEncoding::Windows1252},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("setings.ini"));
    for (const Case& c : cases) {
        writeBytes(path, c.before);
        auto ini = IniFile::load(path);
        ASSERT_TRUE(ini.has_value()) << c.what;
        // The encoding is checked before setValue. In the omega case it is Windows1252 at load,
        // yet save writes UTF-8 with a byte-order mark and re-encodes the untouched navn line.
        EXPECT_EQ(ini->encoding(), c.encoding) << c.what;
        ini->setValue(QStringLiteral("set"), QStringLiteral("afdeling"), c.value);
        ASSERT_TRUE(ini->save(path)) << c.what;
        EXPECT_EQ(readBytes(path), c.after) << c.what;
        const auto again = IniFile::load(path);
        ASSERT_TRUE(again.has_value()) << c.what;
        EXPECT_EQ(again->value(QStringLiteral("set"), QStringLiteral("afdeling")), c.value) << c.what;
        // The default "Søren" lets this check pass for the [IPAD] cases, which have no [POST]
        // section. Where the section exists, the stored name must read back unchanged.
        EXPECT_EQ(again->value(QStringLiteral("POST"), QStringLiteral("navn"), QStringLiteral("Søren")),
                  QStringLiteral("Søren"))
            << c.what;
    }
}

TEST(IniFile, MissingFileIsEmptyAndWritingCreatesIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("new.ini"));
    auto ini = IniFile::load(path);
    // A missing file is not a failure; it loads with no lines.
    ASSERT_TRUE(ini.has_value());
    EXPECT_TRUE(ini->lines().isEmpty());
    ini->setValue(QStringLiteral("set"), QStringLiteral("afdeling"), QStringLiteral("Køkken\r\nx"));
    ASSERT_TRUE(ini->save(path));
    // The new file starts with the section header and no leading blank line. The CR LF inside the
    // value becomes a single blank, so the value stays on one line.
    EXPECT_EQ(readBytes(path), QByteArray("[set]\r\nafdeling=K\xF8kken x\r\n"));
}

TEST(IniFile, ReadsUtf8WithLfAndCommentsAreNeverKeys)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("utf8.ini"));
    // The byte-order mark is dropped before the first header is read. ";navn=kommentar" stays a
    // comment even though it looks like a key.
    writeBytes(path, QByteArray("\xEF\xBB\xBF[POST]\n;navn=kommentar\nnavn=Åse\n"));
    const auto ini = IniFile::load(path);
    ASSERT_TRUE(ini.has_value());
    EXPECT_EQ(ini->value(QStringLiteral("POST"), QStringLiteral("navn")), QStringLiteral("Åse"));
}

TEST(IniFile, UnreadableFileGivesNothing)
{
    QTemporaryDir dir;
    QString error;
    // A folder cannot be read as a file, so load gives no value and fills the error text.
    EXPECT_FALSE(IniFile::load(dir.path(), &error).has_value());
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
