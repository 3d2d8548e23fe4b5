/*
 * Checks that both version texts come from programVersion(): the file version text adds release
 * and build to major and minor, and the short text has only major and minor.
 */
#include "platform/Version.h"

#include <gtest/gtest.h>

using namespace vardolin;

namespace {

TEST(Version, TextsComeFromTheOneProgramVersion)
{
    const ProgramVersion v = programVersion();
    // This program is version 2.19 of Vardolin.
    EXPECT_EQ(v.major, 2);
    EXPECT_EQ(v.minor, 19);
    EXPECT_GE(v.release, 0);
    EXPECT_GE(v.build, 0);
    EXPECT_EQ(fileVersionText(),
              QStringLiteral("2.19.%1.%2").arg(v.release).arg(v.build));
    EXPECT_EQ(majorMinorVersionText(), QStringLiteral("2.19"));
}

} // namespace
