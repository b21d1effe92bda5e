/*
 * Checks how settings values are prepared: the settings key path is written into a caller's
 * buffer, stored values become a language index, a scroll line count and options to store, and
 * language rows are looked up by index. Each reader takes whether a value was present along with
 * the value, and falls back to a default when it was absent or out of range.
 */
#include "settings_values.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

constexpr char kPath[] = "Software\\Halvo\\Brimlow\\CurrentVersion\\";

TEST(SettingsKeyPath, ZeroFilledPathWithTrailingBackslash) {
    char buffer[80];
    std::memset(buffer, 'x', sizeof buffer);
    ASSERT_TRUE(core::ComposeSettingsKeyPath(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, kPath);
    // Every byte after the terminator is zero, not just the one that ends the string.
    for (size_t i = std::strlen(kPath); i < sizeof buffer; ++i) ASSERT_EQ(buffer[i], 0) << i;
}

TEST(SettingsKeyPath, BufferTooSmallLeavesItEmpty) {
    // sizeof kPath counts the terminator, so this is the smallest size that fits; one byte less
    // fails and zeroes the whole buffer.
    const size_t exact = sizeof kPath;  // with the terminator
    char buffer[sizeof kPath];
    EXPECT_TRUE(core::ComposeSettingsKeyPath(buffer, exact));
    EXPECT_STREQ(buffer, kPath);
    char small[sizeof kPath - 1];
    std::memset(small, 'x', sizeof small);
    EXPECT_FALSE(core::ComposeSettingsKeyPath(small, sizeof small));
    EXPECT_EQ(std::string(small, sizeof small), std::string(sizeof small, '\0'));
    EXPECT_FALSE(core::ComposeSettingsKeyPath(nullptr, 10));
}

TEST(StartupValues, LanguageScrollLinesAndStoredOptions) {
    EXPECT_EQ(core::LanguageIndexFrom(false, 5), 0u);
    EXPECT_EQ(core::LanguageIndexFrom(true, 11), 11u);
    EXPECT_EQ(core::LanguageIndexFrom(true, 12), 0u);
    EXPECT_EQ(core::LanguageIndexFrom(true, 0xffffffffu), 0u);

    EXPECT_EQ(core::ScrollLinesFrom(false, 7), 3);
    EXPECT_EQ(core::ScrollLinesFrom(true, 0), 3);
    EXPECT_EQ(core::ScrollLinesFrom(true, 7), 7);
    // A value with the top bit set falls back to 3, as an absent value and 0 do.
    EXPECT_EQ(core::ScrollLinesFrom(true, 0x80000000u), 3);

    // Bit 0x8000 is cleared before storing and every other bit passes through.
    EXPECT_EQ(core::OptionsForStorage(0x8001u), 0x1u);
    EXPECT_EQ(core::OptionsForStorage(0xffffffffu), 0xffff7fffu);
    EXPECT_EQ(core::OptionsForStorage(0x7fu), 0x7fu);
}

}  // namespace

#include "language_table.h"

namespace {

TEST(LanguageTable, RowsAndFaceBytes) {
    EXPECT_EQ(core::LanguageAt(0).languageId, 1033);
    EXPECT_STREQ(core::LanguageAt(0).faceName, "MS Sans Serif");
    EXPECT_EQ(core::LanguageAt(0).pointSize, 12);
    EXPECT_EQ(core::LanguageAt(0).charSet, 0);
    EXPECT_EQ(core::LanguageAt(1).charSet, 238);
    EXPECT_STREQ(core::LanguageAt(6).faceName, "");
    EXPECT_EQ(core::LanguageAt(6).pointSize, 8);
    const unsigned char gothic[] = {0x82, 0x6C, 0x82, 0x72, 0x20, 0x82, 0x6F, 0x83,
                                    0x53, 0x83, 0x56, 0x83, 0x62, 0x83, 0x4E, 0, 0, 0, 0, 0};
    // Row 8's face name is compared as 20 raw bytes, so its zero padding must match as well as the
    // name.
    EXPECT_EQ(std::memcmp(core::LanguageAt(8).faceName, gothic, 20), 0);
    EXPECT_EQ(core::LanguageAt(8).codePage, 932);
    EXPECT_EQ(core::LanguageAt(11).languageId, 2052);
    EXPECT_EQ(std::string(core::LanguageAt(11).faceName), "\xcb\xce\xcc\xe5");
    EXPECT_EQ(core::LanguageAt(12).languageId, 1033);
    // Index 12 and the largest index both fall back to row 0.
    EXPECT_EQ(core::LanguageAt(~0ull).languageId, 1033);
}

}  // namespace
