// Version: the run-time version string matches the generated header's numbers.
#include <gtest/gtest.h>

#include <string>

#include <vardelo/version.h>

TEST(Version, RunTimeStringIsTheHeadersMajorMinorPatch) {
    const std::string joined = std::to_string(VARDELO_VERSION_MAJOR) + "." +
                               std::to_string(VARDELO_VERSION_MINOR) + "." +
                               std::to_string(VARDELO_VERSION_PATCH);
    EXPECT_EQ(joined, VARDELO_VERSION_STRING);
    // ASSERT rather than EXPECT, because building a std::string from a null pointer is undefined
    // and the next line does just that.
    ASSERT_NE(vardelo_version(), nullptr);
    EXPECT_EQ(std::string(vardelo_version()), VARDELO_VERSION_STRING);
}

TEST(Version, IsStaticStorageAndLeavesTheErrorCodeAlone) {
    // Planting an error first makes a call that resets the code visible.
    vardelo_errno = ELEMENT_NOT_FOUND;
    const char *first = vardelo_version();
    // Both sides are const char pointers, so this compares addresses, not text.
    EXPECT_EQ(vardelo_version(), first);
    EXPECT_EQ(vardelo_errno, ELEMENT_NOT_FOUND);
    vardelo_errno = NOT_EXCEPTION;
}
