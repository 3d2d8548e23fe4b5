#include "platform/ToolkitWarmUp.h"

#include <QFontDatabase>
#include <QStringList>

#include <gtest/gtest.h>

using namespace vardolin;

namespace {

// A start that ends before the toolkit is told it exists (a message and
// the end) must not wait for a reading that will never come.
TEST(ToolkitWarmUp, EndsAtOnceWhenTheToolkitWasNeverToldItStarted)
{
    ToolkitWarmUp warmUp;
    warmUp.finish();
    SUCCEED();
}

TEST(ToolkitWarmUp, TheFontsAreReadByTheTimeItSaysSo)
{
    ToolkitWarmUp warmUp;
    warmUp.toolkitStarted();
    warmUp.waitForFonts();
    EXPECT_FALSE(QFontDatabase::families().isEmpty());
    warmUp.finish();
}

} // namespace
