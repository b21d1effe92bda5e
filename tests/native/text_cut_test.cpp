// Cutting text to a buffer never splits a character.
#include "text_cut.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// One input to a cut: maxBytes is the room for the text, codePage the code page it is encoded in
// (65001 UTF-8, 932 Shift-JIS, 1252 single-byte), and expected is the byte length the call should
// return.
struct CutCase {
    const char* text;
    size_t maxBytes;
    unsigned codePage;
    size_t expected;
};

TEST(TextCut, EndsOnACharacterBoundary) {
    // "日本" in UTF-8 (3 bytes each), "Жук" (2 bytes each), "😀" (4 bytes); Shift-JIS
    // "日本" is 93 fa 96 7b, whose trail byte 0x7b looks like "{".
    const CutCase cases[] = {
        {"abc", 10, 65001, 3},
        {"abc", 2, 65001, 2},
        {"\xe6\x97\xa5\xe6\x9c\xac", 5, 65001, 3},
        {"\xe6\x97\xa5\xe6\x9c\xac", 3, 65001, 3},
        {"\xe6\x97\xa5\xe6\x9c\xac", 2, 65001, 0},
        {"\xd0\x96\xd1\x83\xd0\xba", 3, 65001, 2},
        {"a\xf0\x9f\x98\x80", 4, 65001, 1},
        {"a\xf0\x9f\x98\x80", 5, 65001, 5},
        {"\x93\xfa\x96\x7b", 3, 932, 2},
        {"\x93\xfa\x96\x7b", 1, 932, 0},
        {"a\x96\x7b", 2, 932, 1},
        {"\xb1\xbc\xb8\xb2", 3, 949, 2},
        {"\xcb\xce\xcc\xe5", 3, 936, 2},
        {"\xb7\x73\xb2\xd3", 3, 950, 2},
        {"caf\xe9", 3, 1252, 3},
        {"\x96\x7b", 1, 1252, 1},  // a single-byte code page cuts anywhere
    };
    // Each cut keeps whole characters only: "日本" with 5 bytes keeps the first character (3 bytes)
    // because the second would end at byte 6. In Shift-JIS, 3 bytes of 93 fa 96 7b keep 2, since
    // 96 opens a two-byte character and its trail 7b is not read as "{".
    for (const CutCase& c : cases)
        EXPECT_EQ(core::CharacterSafeLength(c.text, c.maxBytes, c.codePage), c.expected)
            << c.text << " in " << c.maxBytes << " bytes of code page " << c.codePage;
}

TEST(TextCut, ACharacterCutShortAtTheEndIsDropped) {
    const CutCase cases[] = {
        {"abc", 0, 65001, 3},
        {"", 0, 65001, 0},
        {"a\xe6\x97\xa5", 0, 65001, 4},
        {"a\xe6\x97", 0, 65001, 1},
        {"a\xe6", 0, 65001, 1},
        {"\xd0\x96\xd0", 0, 65001, 2},
        {"a\xf0\x9f\x98", 0, 65001, 1},
        {"a\xf0\x9f\x98\x80", 0, 65001, 5},
        {"\x93\xfa\x96", 0, 932, 2},
        {"\x93\xfa\x96\x7b", 0, 932, 4},
        {"ab\xb1", 0, 949, 2},
        {"caf\xe9", 0, 1252, 4},
    };
    // CompleteLength takes no limit and drops only a last character cut short: "a\xe6\x97" gives 1
    // because e6 opens a three-byte character of which only two bytes are there.
    for (const CutCase& c : cases)
        EXPECT_EQ(core::CompleteLength(c.text, c.codePage), c.expected) << c.text << " in code page " << c.codePage;
}

TEST(TextCut, CopyTerminatesAndKeepsWholeCharacters) {
    char buffer[6];
    // The '#' fill shows any byte the copy leaves unterminated or untouched.
    std::memset(buffer, '#', sizeof buffer);
    // Six bytes leave five for text: the two-byte Cyrillic letters fit twice (4 bytes) and a third
    // would need bytes 5 and 6, so 4 is returned.
    EXPECT_EQ(core::CopyTextCut(buffer, sizeof buffer, "\xd0\x9c\xd1\x83\xd0\xb7\xd1\x8b\xd0\xba\xd0\xb0", 65001), 4u);
    EXPECT_EQ(std::string(buffer), "\xd0\x9c\xd1\x83");
    EXPECT_EQ(buffer[5], '\0');
    EXPECT_EQ(core::CopyTextCut(buffer, sizeof buffer, "Music", 65001), 5u);
    EXPECT_EQ(std::string(buffer), "Music");
    // A buffer of one byte holds only the terminator, so nothing is copied and 0 returned.
    EXPECT_EQ(core::CopyTextCut(buffer, 1, "Music", 65001), 0u);
    EXPECT_EQ(buffer[0], '\0');
    // A null buffer of size 0 is accepted and gives 0.
    EXPECT_EQ(core::CopyTextCut(nullptr, 0, "Music", 65001), 0u);
}

}  // namespace
