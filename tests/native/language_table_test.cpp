// Which language the suite runs in, and the font set its banner text needs.
#include "language_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(LanguageChoice, StoredValueElseDisplayLanguageElseEnglish) {
    struct Case {
        bool stored;
        uint32_t raw;
        uint16_t display;
        unsigned expected;
    };
    const Case cases[] = {
        {true, 2, 1041, 2},      // the stored value wins over the display language
        {true, 0, 1031, 0},
        {true, 6, 1031, 6},      // 5 to 7 are English texts with the system face
        {true, 11, 1033, 11},
        {true, 12, 1031, 0},     // out of range: English, not the display language
        {true, 0xffffffffu, 1041, 0},
        {false, 0, 1033, 0},
        {false, 0, 2057, 0},     // English (United Kingdom)
        {false, 0, 1036, 1},
        {false, 0, 3084, 1},     // French (Canada)
        {false, 0, 1031, 2},
        {false, 0, 2055, 2},     // German (Switzerland)
        {false, 0, 1040, 3},
        {false, 0, 3082, 4},     // Spanish (modern sort)
        {false, 0, 1041, 8},
        {false, 0, 1028, 9},
        {false, 0, 3076, 9},     // Chinese (Hong Kong)
        {false, 0, 1042, 10},
        {false, 0, 2052, 11},
        {false, 0, 4100, 11},    // Chinese (Singapore)
        {false, 0, 1049, 0},     // Russian: not one of the nine
        {false, 0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::ChooseLanguageIndex(c.stored, c.raw, c.display), c.expected)
            << c.stored << " " << c.raw << " " << c.display;
}

TEST(LanguageChoice, TheNineChoicesNameDistinctRowsOfRealLanguages) {
    std::set<uint16_t> languages;
    for (const core::LanguageChoice& choice : core::kLanguageChoices) {
        ASSERT_LT(choice.index, core::kLanguageRows);
        EXPECT_FALSE(std::string(choice.nativeName).empty());
        languages.insert(core::LanguageAt(choice.index).languageId);
    }
    EXPECT_EQ(languages.size(), core::kLanguageChoiceCount);
    EXPECT_EQ(std::string(core::kLanguageChoices[5].nativeName), "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e");
}

TEST(LanguageChoice, BannerFontSetMatchesTheTextsCodePage) {
    // Rows 1 to 7 store the Central European set with code page 1252 texts: drawn so,
    // "à" and "ñ" would come out as other letters.
    for (unsigned index = 0; index < core::kLanguageRows; ++index) {
        const core::LanguageRow& row = core::LanguageAt(index);
        const uint8_t expected = row.codePage == 1252 ? 0 : row.charSet;
        EXPECT_EQ(core::CharSetForText(row), expected) << index;
    }
    EXPECT_EQ(core::CharSetForText(core::LanguageAt(8)), 128);
}

}  // namespace
