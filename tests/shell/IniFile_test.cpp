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

    ini->setValue(QStringLiteral("post"), QStringLiteral("SMTP"), QStringLiteral("smtp.a=b;c,d"));
    ini->setValue(QStringLiteral("POST"), QStringLiteral("email"), QStringLiteral("s@x.dk"));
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
    EXPECT_EQ(again->value(QStringLiteral("Foreign"), QStringLiteral("note")),
              QStringLiteral("keep  spacing ; and this"));
    EXPECT_EQ(again->intValue(QStringLiteral("PLAS"), QStringLiteral("hoj"), 0), 800);
}

TEST(IniFile, MissingFileIsEmptyAndWritingCreatesIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("new.ini"));
    auto ini = IniFile::load(path);
    ASSERT_TRUE(ini.has_value());
    EXPECT_TRUE(ini->lines().isEmpty());
    ini->setValue(QStringLiteral("set"), QStringLiteral("afdeling"), QStringLiteral("Køkken\r\nx"));
    ASSERT_TRUE(ini->save(path));
    EXPECT_EQ(readBytes(path), QByteArray("[set]\r\nafdeling=K\xF8kken x\r\n"));
}

TEST(IniFile, ReadsUtf8WithLfAndCommentsAreNeverKeys)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("utf8.ini"));
    writeBytes(path, QByteArray("\xEF\xBB\xBF[POST]\n;navn=kommentar\nnavn=Åse\n"));
    const auto ini = IniFile::load(path);
    ASSERT_TRUE(ini.has_value());
    EXPECT_EQ(ini->value(QStringLiteral("POST"), QStringLiteral("navn")), QStringLiteral("Åse"));
}

TEST(IniFile, UnreadableFileGivesNothing)
{
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(IniFile::load(dir.path(), &error).has_value());
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
