/*
 * Checks the folder helpers against real files in a temporary folder. listFilesInFolder returns
 * the bare file names of one folder. findFileCaseInsensitive maps a relative name, in any letter
 * case, to the path of the file as it is spelled on disk. Each test builds its own folder, so the
 * tests share no state.
 */
#include "shell/Files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vardolin;

namespace {

// Writes one byte so the file exists and has content. If the open fails, ASSERT_TRUE leaves only
// this helper, not the calling test.
void touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

TEST(Files, ListsTheFilesOfAFolderSortedWithoutSubFolders)
{
    QTemporaryDir dir;
    touch(dir.filePath(QStringLiteral("vare2.jpg")));
    touch(dir.filePath(QStringLiteral("Vare10.jpg")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("thumb")));
    EXPECT_EQ(listFilesInFolder(dir.path() + QLatin1Char('/')),
              (QStringList{QStringLiteral("Vare10.jpg"), QStringLiteral("vare2.jpg")}));
    EXPECT_EQ(listFilesInFolder(dir.path()).size(), 2);

    touch(dir.filePath(QStringLiteral(".skjult")));
    touch(dir.filePath(QStringLiteral("a.png")));
    // The order ignores letter case and compares digits as text, giving ".skjult" < "a.png" <
    // "Vare10.jpg" < "vare2.jpg". A case-sensitive order would put "Vare10.jpg" before "a.png".
    EXPECT_EQ(listFilesInFolder(dir.path()),
              (QStringList{QStringLiteral(".skjult"), QStringLiteral("a.png"),
                           QStringLiteral("Vare10.jpg"), QStringLiteral("vare2.jpg")}));
}

TEST(Files, AFolderThatCannotBeReadGivesNothing)
{
    QTemporaryDir dir;
    EXPECT_TRUE(listFilesInFolder(dir.filePath(QStringLiteral("findes-ikke"))).isEmpty());
    touch(dir.filePath(QStringLiteral("fil.txt")));
    EXPECT_TRUE(listFilesInFolder(dir.filePath(QStringLiteral("fil.txt"))).isEmpty());
}

TEST(Files, FindsAFileSpelledInAnotherCase)
{
    QTemporaryDir dir;
    touch(dir.filePath(QStringLiteral("Dansk.lng")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("ordre")));
    touch(dir.filePath(QStringLiteral("ordre/Standard.RTM")));

    EXPECT_EQ(findFileCaseInsensitive(dir.path(), QStringLiteral("Dansk.lng")),
              dir.filePath(QStringLiteral("Dansk.lng")));
    // A trailing separator on the folder and an upper-case name still give the path in the file's
    // own spelling.
    EXPECT_EQ(findFileCaseInsensitive(dir.path() + QLatin1Char('/'), QStringLiteral("DANSK.LNG")),
              dir.filePath(QStringLiteral("Dansk.lng")));
    EXPECT_EQ(findFileCaseInsensitive(dir.path(), QStringLiteral("ordre/standard.rtm")),
              dir.filePath(QStringLiteral("ordre/Standard.RTM")));
    EXPECT_EQ(findFileCaseInsensitive(dir.path(), QStringLiteral("Ikke fundet")), QString());
    // A folder is not a file.
    EXPECT_EQ(findFileCaseInsensitive(dir.path(), QStringLiteral("ORDRE")), QString());
    EXPECT_EQ(findFileCaseInsensitive(dir.path(), QString()), QString());
}

} // namespace
