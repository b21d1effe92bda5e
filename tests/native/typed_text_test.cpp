/*
 * Checks that typed text fits by its UTF-8 byte count (254 bytes fit, 255 do not), and that
 * FirstTooLong gives the index of the first over-long entry or -1. It also checks that
 * FirstCharacter takes a first character only when it is whole and valid UTF-8. CodePointOf and
 * Utf8Of must turn that character into its code point and back again.
 */
#include "typed_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace core;

// Builds texts of a known byte length from units of one to three bytes.
std::string Repeat(const char* unit, size_t times) {
    std::string out;
    for (size_t i = 0; i < times; ++i) out += unit;
    return out;
}

// The limit is the stored form's bytes, whatever a character takes.
TEST(TypedText, FitsByTheBytesOfTheStoredForm) {
    struct Case {
        std::string text;
        bool fits;
    } cases[] = {
        {"", true},
        {Repeat("a", 254), true},
        {Repeat("a", 255), false},
        {Repeat("\xD0\x96", 127), true},        // 127 Cyrillic letters, 254 bytes
        {Repeat("\xD0\x96", 128), false},       // 128, 256 bytes
        {Repeat("\xE3\x81\x82", 84) + "ab", true},  // 84 Japanese and two ASCII: 254
        {Repeat("\xE3\x81\x82", 85), false},    // 85 Japanese: 255 bytes
    };
    for (const auto& c : cases) EXPECT_EQ(TypedTextFits(c.text), c.fits) << c.text.size();
    // The first entry over the limit wins: 1, though entry 2 is too long as well.
    EXPECT_EQ(FirstTooLong({"name", Repeat("x", 300), Repeat("y", 300)}), 1);
    // 128 two-byte letters make 256 bytes, so the first entry is already too long.
    EXPECT_EQ(FirstTooLong({Repeat("\xD0\x96", 128), "loc"}), 0);
    EXPECT_EQ(FirstTooLong({"name", "loc"}), -1);
}

TEST(TypedText, FirstCharacterIsWholeAndValid) {
    struct Case {
        const char* text;
        const char* first;
        uint32_t code;
    } cases[] = {
        {"", "", 0},
        {"Mx", "M", 'M'},
        {"\xC3\x9C", "\xC3\x9C", 0xDC},
        {"\xD0\xB6z", "\xD0\xB6", 0x436},
        {"\xE3\x81\x82", "\xE3\x81\x82", 0x3042},
        {"\xF0\x9F\x98\x80!", "\xF0\x9F\x98\x80", 0x1F600},
        {"\xC3", "", 0},                 // cut short
        {"\x9C\xC3\x9C", "", 0},         // starts inside a character
        {"\xC0\xAF", "", 0},             // overlong
        {"\xED\xA0\x80", "", 0},         // a surrogate
        {"\xF4\x90\x80\x80", "", 0},     // past U+10FFFF
        {"\xEF\xBF\xBD", "\xEF\xBF\xBD", 0xFFFD},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FirstCharacter(c.text), c.first) << c.text;
        EXPECT_EQ(CodePointOf(FirstCharacter(c.text)), c.code) << c.text;
        // Code 0 marks rejected input, so the way back is checked only for valid characters.
        if (c.code) {
            EXPECT_EQ(Utf8Of(c.code), c.first);
        }
    }
    // A surrogate and a value past U+10FFFF give no bytes, as FirstCharacter rejects them.
    EXPECT_EQ(Utf8Of(0xD800), "");
    EXPECT_EQ(Utf8Of(0x110000), "");
    EXPECT_EQ(CodePointOf("ab"), 0u);  // not one character
}

}  // namespace
