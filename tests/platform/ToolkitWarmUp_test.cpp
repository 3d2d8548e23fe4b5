#include "platform/ToolkitWarmUp.h"

#include <QByteArray>
#include <QFile>
#include <QFontDatabase>
#include <QList>
#include <QStringList>

#include <gtest/gtest.h>

using namespace vardolin;

namespace {

// How many of the process's mappings are of a file whose path holds all of
// `parts`. What the warm-up reads stays mapped: fontconfig's caches once the
// toolkit's font list is built, the picture-format plugins once loaded.
int mappedFiles(const QList<QByteArray>& parts)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return -1;
    int count = 0;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        bool all = true;
        for (const QByteArray& part : parts)
            all = all && line.contains(part);
        count += all ? 1 : 0;
    }
    return count;
}

int fontCaches()
{
    return mappedFiles({"fontconfig/", ".cache-"});
}

int pictureFormatPlugins()
{
    return mappedFiles({"/imageformats/"});
}

// A start that ends before the toolkit is told it exists (a message and
// the end) must not wait for a reading that will never come.
TEST(ToolkitWarmUp, EndsAtOnceWhenTheToolkitWasNeverToldItStarted)
{
    ToolkitWarmUp warmUp;
    warmUp.finish();
    SUCCEED();
}

// The fonts are read on the warm-up's thread by the time it says so, and
// the picture-format plugins by its end: nothing on this thread asks for
// either before those checks.
TEST(ToolkitWarmUp, TheFontsAreReadByTheTimeItSaysSo)
{
    // Each test runs in a process of its own: nothing has read either yet.
    ASSERT_EQ(fontCaches(), 0);
    ASSERT_EQ(pictureFormatPlugins(), 0);

    ToolkitWarmUp warmUp;
    warmUp.toolkitStarted();
    warmUp.waitForFonts();
    EXPECT_GT(fontCaches(), 0);
    warmUp.finish();
    EXPECT_GT(pictureFormatPlugins(), 0);
    EXPECT_FALSE(QFontDatabase::families().isEmpty());
}

} // namespace
