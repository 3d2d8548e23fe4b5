/*
 * Tests the text-file layer. Windows-1252 encoding maps each character to one byte or to a
 * nearest-letter fallback, and it reports through lossless whether nothing was replaced.
 * StagedFile stages appends and replacements until commit; a cancel, an uncommitted destruction or
 * a failed write leaves the target's bytes as they were and no temporary file behind. The line
 * readers detect Windows-1252, UTF-8 or UTF-8 with a byte-order mark and accept any line end. The
 * writers end every line in CR LF. The test support's FileSizeLimit simulates a full disk, and its
 * FileBytes helpers read and write raw bytes.
 */
#include "shell/TextFile.h"
#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vardolin;

namespace {

using test::FileSizeLimit;
using test::readBytes;
using test::writeBytes;

TEST(TextFile, Windows1252MapsDanishLettersAndTheEuroSign)
{
    const QString text = QStringLiteral("Ærø Åbo æøå € “citat” – ü");
    bool lossless = false;
    // lossless is set to true because every character has its own byte; this includes the euro
    // sign, the typographic quotes and the en dash, which Windows-1252 places outside Latin-1.
    const QByteArray bytes = encodeWindows1252(text, &lossless);
    EXPECT_TRUE(lossless);
    EXPECT_EQ(bytes, QByteArray("\xC6r\xF8 \xC5" "bo \xE6\xF8\xE5 \x80 \x93" "citat\x94 \x96 \xFC"));
    // Decoding the bytes gives back the original text, so the mapping is a round trip for these
    // characters.
    EXPECT_EQ(decodeWindows1252(bytes), text);
}

// Every byte reads as one character and that character writes as the byte
// again, alone or amid others; a character of no byte between them takes its
// nearest text and leaves its neighbours as they were.
TEST(TextFile, EveryWindows1252ByteWritesBackAsItself)
{
    QByteArray all;
    // Each byte value from 0 to 255 must decode to one character that encodes back to the same
    // single byte. This holds for the bytes the standard leaves unassigned as well.
    for (int b = 0; b < 256; ++b) {
        const QByteArray byte(1, char(b));
        bool lossless = false;
        EXPECT_EQ(encodeWindows1252(decodeWindows1252(byte), &lossless), byte) << b;
        EXPECT_TRUE(lossless) << b;
        all += byte;
    }
    const QString text = decodeWindows1252(all);
    bool lossless = false;
    EXPECT_EQ(encodeWindows1252(text, &lossless), all);
    EXPECT_TRUE(lossless);
    // U+0080 has no byte of its own because byte 0x80 decodes to the euro sign, so it becomes '?'.
    // Ő falls back to O, and the emoji, two UTF-16 units, becomes a single '?'. The full text on
    // either side comes out unchanged.
    EXPECT_EQ(encodeWindows1252(text + QStringLiteral("\u0080Ő\U0001F600") + text, &lossless),
              all + "?O?" + all);
    EXPECT_FALSE(lossless);
    // exportFileBytes ends every line in CR LF, the empty one included, and uses the same
    // encoding; Ő becomes O and € keeps its single byte.
    EXPECT_EQ(exportFileBytes({text, QString(), QStringLiteral("Ő€")}), all + "\r\n\r\nO\x80\r\n");
}

TEST(TextFile, UnmappableCharactersBecomeTheirNearestLetterOrAQuestionMark)
{
    struct Case {
        QString text;
        QByteArray bytes;
    };
    // Diacritics are dropped when no byte exists (Erdős to Erdos, Đ to D). Letters Windows-1252
    // has stay as they are, such as ó in Łódź. Ligatures and circled digits unfold to plain text,
    // and the minus sign becomes a hyphen. Each character with no nearer form becomes one '?',
    // such as the CJK character, Ω or the emoji.
    const Case cases[] = {
        {QStringLiteral("Erdős"), QByteArray("Erdos")},
        {QStringLiteral("Łódź"), QByteArray("L\xF3" "dz")},
        {QStringLiteral("Đorđe Čapek"), QByteArray("Dorde Capek")},
        {QStringLiteral("ﬁnt ①"), QByteArray("fint 1")},
        {QStringLiteral("a\u2212b"), QByteArray("a-b")},
        {QStringLiteral("a\u4E2Db"), QByteArray("a?b")},
        {QStringLiteral("Ω \U0001F600."), QByteArray("? ?.")},
    };
    for (const Case& c : cases) {
        // lossless starts true, so each case shows the encoder setting it to false.
        bool lossless = true;
        EXPECT_EQ(encodeWindows1252(c.text, &lossless), c.bytes) << c.text.toStdString();
        EXPECT_FALSE(lossless) << c.text.toStdString();
    }
}

TEST(TextFile, ExportFilesAreWindows1252WhateverTheyHold)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("FAKexport.csv"));
    // Export lines take the same fallbacks: ő becomes o and the CJK character '?', while Danish
    // letters keep single bytes.
    ASSERT_TRUE(writeExportLines(path, {QStringLiteral("\"Søren Erdős\","), QStringLiteral("中,Ærø")}));
    EXPECT_EQ(readBytes(path), QByteArray("\"S\xF8ren Erdos\",\r\n?,\xC6r\xF8\r\n"));
}

TEST(TextFile, AppendingLeavesTheBytesThereAndACancelTakesOnlyItsOwnBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("faktura.csv"));
    // Written by someone else, in another encoding and without a last line end.
    const QByteArray before("linje \xC3\xA6\xC3\xB8\xC3\xA5");
    writeBytes(path, before);

    ASSERT_TRUE(writeExportLines(path, {QStringLiteral("æøå Ω")}, nullptr, StagedFile::Mode::Append));
    // The new line follows the old bytes directly, with Ω replaced by '?'.
    EXPECT_EQ(readBytes(path), before + QByteArray("\xE6\xF8\xE5 ?\r\n"));

    {
        StagedFile file(path, StagedFile::Mode::Append);
        ASSERT_TRUE(file.write("mere\r\n"));
        // A cancel in append mode removes only the bytes this StagedFile wrote, leaving the
        // earlier content.
        file.cancel();
    }
    EXPECT_EQ(readBytes(path), before + QByteArray("\xE6\xF8\xE5 ?\r\n"));
    {
        // Not committed: the destructor takes it back as well.
        StagedFile file(path, StagedFile::Mode::Append);
        ASSERT_TRUE(file.write("mere\r\n"));
    }
    EXPECT_EQ(readBytes(path), before + QByteArray("\xE6\xF8\xE5 ?\r\n"));

    // A replaced file appears only at the commit.
    {
        StagedFile file(path, StagedFile::Mode::Replace);
        ASSERT_TRUE(file.write("ny\r\n"));
        // Before the commit the target still holds its old bytes.
        EXPECT_EQ(readBytes(path), before + QByteArray("\xE6\xF8\xE5 ?\r\n"));
        ASSERT_TRUE(file.commit());
    }
    EXPECT_EQ(readBytes(path), QByteArray("ny\r\n"));
    // Only the target remains in the folder, so no staging file is left after the replace.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("faktura.csv")});
}

TEST(TextFile, AFileReachedThroughALinkIsWrittenWhereItLies)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("rigtig.ini"));
    const QString link = dir.filePath(QStringLiteral("setings.ini"));
    writeBytes(target, "gammel\r\n");
    ASSERT_TRUE(QFile::link(target, link));
    // The write goes to the file the link points at and the link stays a link. A writer that
    // renamed a new file onto the link path would fail both checks.
    ASSERT_TRUE(writeTextLines(link, {QStringLiteral("ny")}));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readBytes(target), QByteArray("ny\r\n"));
}

TEST(TextFile, AFullDiskIsReportedAndLeavesEveryFileAsItWas)
{
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("setings.ini"));
    const QString export_ = dir.filePath(QStringLiteral("ordre.csv"));
    writeBytes(settings, "[POST]\r\nnavn=gammel\r\n");
    writeBytes(export_, "header\r\n");
    const QStringList longLines(200, QStringLiteral("navn=Søren Sørensen, Ærøskøbing"));

    QString settingsError;
    QString exportError;
    {
        // While this guard is in scope, writes past 64 bytes fail; 200 long lines are far beyond
        // that. active() must be true, or the test would prove nothing.
        FileSizeLimit full(64);
        ASSERT_TRUE(full.active());
        EXPECT_FALSE(writeTextLines(settings, longLines, &settingsError));
        // The append fails too, and the bytes it wrote are taken back.
        EXPECT_FALSE(writeExportLines(export_, longLines, &exportError, StagedFile::Mode::Append));
    }
    // Both writers report the same diskFullText message, and its wording is checked next.
    EXPECT_EQ(settingsError, diskFullText());
    EXPECT_EQ(exportError, diskFullText());
    EXPECT_TRUE(settingsError.contains(QStringLiteral("Disken er fuld")));
    EXPECT_EQ(readBytes(settings), QByteArray("[POST]\r\nnavn=gammel\r\n"));
    EXPECT_EQ(readBytes(export_), QByteArray("header\r\n"));
    // No temporary file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

TEST(TextFile, ReadsEitherEncodingAndAnyLineEnd)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // The same two lines come in four forms: Windows-1252 with CR LF, UTF-8 with LF, UTF-8 with a
    // byte-order mark and no final line end, and CR alone. Each must give the same two lines, with
    // no trailing empty line.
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

TEST(TextFile, TellsTheEncodingAFileWasReadIn)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        TextEncoding expected;
    };
    // ASCII-only and empty content count as Windows1252. A byte-order mark gives Utf8WithBom even
    // when the rest is ASCII.
    const Case cases[] = {
        {"windows-1252", QByteArray("navn=S\xF8ren\r\n"), TextEncoding::Windows1252},
        {"plain ascii", QByteArray("ip=127.0.0.1\r\n"), TextEncoding::Windows1252},
        {"empty", QByteArray(), TextEncoding::Windows1252},
        {"utf-8", QByteArray("navn=Søren\n"), TextEncoding::Utf8},
        {"utf-8 bom", QByteArray("\xEF\xBB\xBF" "navn=Søren\r\n"), TextEncoding::Utf8WithBom},
        {"utf-8 bom, ascii", QByteArray("\xEF\xBB\xBF" "ip=1\r\n"), TextEncoding::Utf8WithBom},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        writeBytes(path, c.bytes);
        TextEncoding encoding = TextEncoding::Utf8;
        ASSERT_TRUE(readTextLines(path, nullptr, &encoding).has_value()) << c.name;
        EXPECT_EQ(encoding, c.expected) << c.name;
        // detectEncoding on the raw bytes agrees with what readTextLines reported for the same
        // file.
        EXPECT_EQ(detectEncoding(c.bytes), c.expected) << c.name;
    }
}

TEST(TextFile, WritesInTheEncodingAskedForAndNeverAQuestionMark)
{
    struct Case {
        const char* what;
        TextEncoding asked;
        QString line;
        QByteArray bytes;
        TextEncoding written;
    };
    // Asking for Windows1252 is not binding. If any line holds a character without a Windows-1252
    // byte, the whole file is written as UTF-8 with a byte-order mark, and written reports that.
    const Case cases[] = {
        {"windows-1252 with the euro sign", TextEncoding::Windows1252,
         QStringLiteral("afdeling=Køge €"), QByteArray("[set]\r\nafdeling=K\xF8ge \x80\r\n"),
         TextEncoding::Windows1252},
        // Characters Windows-1252 has no byte for make the file UTF-8 with a
        // byte-order mark, the other lines included.
        {"omega", TextEncoding::Windows1252, QStringLiteral("afdeling=Ω Køge"),
         QByteArray("\xEF\xBB\xBF[set]\r\nafdeling=Ω Køge\r\n"), TextEncoding::Utf8WithBom},
        {"check mark", TextEncoding::Windows1252, QStringLiteral("afdeling=✓"),
         QByteArray("\xEF\xBB\xBF[set]\r\nafdeling=✓\r\n"), TextEncoding::Utf8WithBom},
        {"outside the basic plane", TextEncoding::Windows1252, QStringLiteral("afdeling=\U0001F600"),
         QByteArray("\xEF\xBB\xBF[set]\r\nafdeling=\xF0\x9F\x98\x80\r\n"),
         TextEncoding::Utf8WithBom},
        {"utf-8", TextEncoding::Utf8, QStringLiteral("afdeling=Køge €"),
         QByteArray("[set]\r\nafdeling=Køge €\r\n"), TextEncoding::Utf8},
        {"utf-8 with bom", TextEncoding::Utf8WithBom, QStringLiteral("afdeling=Køge"),
         QByteArray("\xEF\xBB\xBF[set]\r\nafdeling=Køge\r\n"), TextEncoding::Utf8WithBom},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ud.ini"));
    for (const Case& c : cases) {
        const QStringList lines{QStringLiteral("[set]"), c.line};
        // written starts at Windows1252, so the cases expecting UTF-8 show that writeTextLines
        // sets it.
        TextEncoding written = TextEncoding::Windows1252;
        ASSERT_TRUE(writeTextLines(path, lines, nullptr, c.asked, &written)) << c.what;
        EXPECT_EQ(written, c.written) << c.what;
        const QByteArray bytes = readBytes(path);
        EXPECT_EQ(bytes, c.bytes) << c.what;
        // Unlike exports, no character is replaced by a question mark.
        EXPECT_FALSE(bytes.contains('?')) << c.what;
        // Read back as it was written.
        TextEncoding read = TextEncoding::Windows1252;
        // Reading back gives the same lines and detects the encoding that was written.
        EXPECT_EQ(readTextLines(path, nullptr, &read), lines) << c.what;
        EXPECT_EQ(read, c.written) << c.what;
    }
}

TEST(TextFile, MissingFileIsReportedNotEmpty)
{
    QString error;
    // A missing file gives no value and a non-empty error, not an empty text.
    EXPECT_FALSE(readTextFile(QStringLiteral("/ingen/sådan/fil.txt"), &error).has_value());
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
