/*
 * Checks that SharedLibrary opens a library by file name, looks functions up by name and reports
 * through isComplete and a Danish errorText when the library or a function is missing.
 */
#include "platform/SharedLibrary.h"

#include <zlib.h>

#include <gtest/gtest.h>

using namespace vardolin;

TEST(SharedLibrary, FunctionsAreTakenFromTheLibraryWhenOpened)
{
    SharedLibrary zlib("libz.so.1");
    const auto version = zlib.function<decltype(&::zlibVersion)>("zlibVersion");
    ASSERT_NE(version, nullptr);
    // Matching the header's ZLIB_VERSION shows the pointer really calls into the loaded zlib.
    EXPECT_STREQ(version(), ZLIB_VERSION);
    EXPECT_TRUE(zlib.isComplete());
    EXPECT_TRUE(zlib.errorText().isEmpty());
}

TEST(SharedLibrary, AMissingLibraryOrFunctionIsNamed)
{
    SharedLibrary missing("libvardolin-findes-ikke.so.1");
    EXPECT_EQ(missing.function<void (*)()>("noget"), nullptr);
    EXPECT_FALSE(missing.isComplete());
    EXPECT_TRUE(missing.errorText().startsWith(
        QStringLiteral("Biblioteket libvardolin-findes-ikke.so.1 kan ikke indlæses: ")))
        << missing.errorText().toStdString();

    SharedLibrary zlib("libz.so.1");
    EXPECT_EQ(zlib.function<void (*)()>("zlib_findes_ikke"), nullptr);
    // One missing function marks the library incomplete, even though it loaded.
    EXPECT_FALSE(zlib.isComplete());
    EXPECT_EQ(zlib.errorText(), QStringLiteral("Biblioteket libz.so.1 mangler zlib_findes_ikke"));
}
