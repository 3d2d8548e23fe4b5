#include "shell/TextFile.h"
#include "support/FileBytes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vardolin;

namespace {

using test::readBytes;
using test::writeBytes;

TEST(TextFile, Windows1252MapsDanishLettersAndTheEuroSign)
{
    const QString text = QStringLiteral("Ærø Åbo æøå € “citat” – ü");
    bool lossless = false;
    const QByteArray bytes = encodeWindows1252(text, &lossless);
    EXPECT_TRUE(lossless);
    EXPECT_EQ(bytes, QByteArray("\xC6r\xF8 \xC5" "bo \xE6\xF8\xE5 \x80 \x93" "citat\x94 \x96 \xFC"));
    EXPECT_EQ(decodeWindows1252(bytes), text);
}

TEST(TextFile, UnmappableCharactersBecomeQuestionMarks)
{
    bool lossless = true;
    EXPECT_EQ(encodeWindows1252(QStringLiteral("a\u4E2Db"), &lossless), QByteArray("a?b"));
    EXPECT_FALSE(lossless);
}

TEST(TextFile, ReadsEitherEncodingAndAnyLineEnd)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"windows-1252 crlf", QByteArray("1=K\xF8" "b\r\n2=\xC6ndr\r\n")},
        {"utf-8 lf", QByteArray("1=Køb\n2=Ændr\n")},
        {"utf-8 bom crlf", QByteArray("\xEF\xBB\xBF" "1=Køb\r\n2=Ændr")},
        {"cr only", QByteArray("1=K\xF8" "b\r2=\xC6ndr\r")},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        writeBytes(path, c.bytes);
        const auto lines = readTextLines(path);
        ASSERT_TRUE(lines.has_value()) << c.name;
        EXPECT_EQ(*lines, (QStringList{QStringLiteral("1=Køb"), QStringLiteral("2=Ændr")})) << c.name;
    }
}

TEST(TextFile, WritesWindows1252WithCrLf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ud.txt"));
    ASSERT_TRUE(writeTextLines(path, {QStringLiteral("[POST]"), QStringLiteral("navn=Søren")}));
    EXPECT_EQ(readBytes(path), QByteArray("[POST]\r\nnavn=S\xF8ren\r\n"));
}

TEST(TextFile, MissingFileIsReportedNotEmpty)
{
    QString error;
    EXPECT_FALSE(readTextFile(QStringLiteral("/ingen/sådan/fil.txt"), &error).has_value());
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
