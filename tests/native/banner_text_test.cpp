/*
 * These tests pin down the banner shown when a key acts and the facts it is built from. Banner
 * text is a name, two blanks and a state word or a percent level, cut to fixed byte limits without
 * splitting a double-byte character of code page 932. The other tests cover the level a volume key
 * expects, the string that replaces an office key's name, whether the text must be built before
 * the action, and where the banner sits beside a visible taskbar. Each test runs a table of cases
 * through one function and compares every result.
 */
#include "banner_text.h"

#include <gtest/gtest.h>

#include "key_map.h"
#include "office_keys.h"
#include "os_family.h"
#include "protocol.h"

namespace {

using namespace core;

// Levels are held within 0 to 100 before they are printed, so 101 shows as 100% and -1 as 0%.
TEST(BannerText, StateWordsAndLevels) {
    EXPECT_EQ(BannerWithWord("Mute", "On"), "Mute  On");
    EXPECT_EQ(BannerWithWord("Mute", "Off"), "Mute  Off");
    struct Case { int64_t level; const char* text; };
    const Case cases[] = {{0, "Volume Up  0%"}, {42, "Volume Up  42%"}, {100, "Volume Up  100%"},
                          {101, "Volume Up  100%"}, {-1, "Volume Up  0%"}};
    for (const Case& c : cases) EXPECT_EQ(BannerWithLevel("Volume Up", c.level), c.text);
}

TEST(BannerText, StaysWithinTheBuffer) {
    std::string longName(80, 'x');
    // An 80-character name fills the banner, so the result is always one byte short of
    // kBannerTextBytes, whichever form builds it.
    EXPECT_EQ(BannerWithWord(longName, "Off").size(), kBannerTextBytes - 1);
    EXPECT_EQ(BannerWithLevel(longName, 100).size(), kBannerTextBytes - 1);
    // The state word has its own limit: thirty letters keep kBannerStateBytes - 1 of them even
    // though the short name leaves room.
    EXPECT_EQ(BannerWithWord("Mute", std::string(30, 'y')), "Mute  " + std::string(kBannerStateBytes - 1, 'y'));
    // Shift-JIS pairs are never cut in two: of 26 pairs of "ボ" 24 fit, then a blank.
    std::string japanese;
    for (int i = 0; i < 26; ++i) japanese += "\x83\x7b";
    EXPECT_EQ(BannerWithLevel(japanese, 5, 932), japanese.substr(0, 48) + " ");
    // The ten-byte state word keeps only its first four pairs, so no lead byte of code page 932
    // ends up without its second byte.
    EXPECT_EQ(BannerWithWord("\x83\x7b", "\x83\x49\x83\x93\x83\x49\x83\x74\x83\x74", 932),
              "\x83\x7b  \x83\x49\x83\x93\x83\x49\x83\x74");
}

// The read level is stepped by one in the key's direction and held within 0 to 100: up from 42
// gives 43, up from 100 stays 100, down from 0 stays 0, and a failed read ignores the 77 it
// carries.
TEST(BannerText, ExpectedLevelOfAVolumeKey) {
    struct Case { bool up, readOk; uint32_t read; int64_t level; };
    const Case cases[] = {
        {true, true, 42, 43}, {false, true, 42, 41}, {true, true, 100, 100}, {false, true, 0, 0},
        {true, false, 77, 1}, {false, false, 77, 0},  // a failed read counts as 0
    };
    for (const Case& c : cases) EXPECT_EQ(ExpectedVolumeLevel(c.up, c.readOk, c.read), c.level);
}

// Slots 5 and 9 give 0 with any flags. An unavailable program gives kStringNotInstalled, and that
// wins over a set activation bit. Bit 0x4 marks slot 7 as not activated and 0x8 marks slot 8; each
// bit has no effect on the other slot.
TEST(BannerText, OfficeKeyAmendments) {
    struct Case { uint64_t slot; bool available; uint32_t options; int id; };
    const Case cases[] = {
        {7, true, 0, 0},    {7, false, 0, kStringNotInstalled}, {7, true, 0x4, kStringNotActivated},
        {8, true, 0x8, kStringNotActivated}, {8, true, 0x4, 0}, {8, false, 0x8, kStringNotInstalled},
        {6, true, kOptionPowerPointOff, 0},  // a switched-off PowerPoint key keeps its name
        {6, false, 0, kStringNotInstalled},  {5, false, 0xff, 0}, {9, false, 0xff, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OfficeBannerStringId(c.slot, c.available, c.options), c.id) << "slot " << c.slot;
}

// Only the volume slots pressed with kPressWindowsActed on kOsVista wait for the action. The same
// press on kOsWin98 and the mute slot build their text before it.
TEST(BannerText, OnlyTextsTheActionChangesAreMadeBeforeIt) {
    struct Case { uint64_t slot, state; int os; bool before; };
    const Case cases[] = {
        {kSlotPowerPoint, 0, kOsVista, true}, {kSlotExcel, 0, kOsVista, true},  // the program may start
        {kSlotMute, kPressWindowsActed, kOsVista, true}, {kSlotMute, 0, kOsWinXp, true},
        {kSlotVolumeUp, 0, kOsVista, true}, {kSlotVolumeDown, 0, kOsWinXp, true},  // the engine sets the level
        {kSlotVolumeUp, kPressWindowsActed, kOsWin98, true},                       // the speakers record steps
        {kSlotVolumeUp, kPressWindowsActed, kOsVista, false},  // Windows sets it: read after the press
        {kSlotVolumeDown, kPressWindowsActed, kOsVista, false},
        {9, 0, kOsVista, false}, {kSlotSleep, 0, kOsVista, false}, {kSlotMediaStop, 0, kOsWinXp, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BannerTextBeforeAction(c.slot, c.state, c.os), c.before) << "slot " << c.slot << " state " << c.state;
}

// A 200 by 24 banner on a 1024 by 768 screen goes to the lower right corner, at 824, 744. A
// visible bottom taskbar 30 high lifts it to 768 - 24 - 30 = 714, and a visible right taskbar 60
// wide moves it to 764. A top or left taskbar, or a hidden one, leaves the corner unchanged.
TEST(BannerText, PlacementAboveAVisibleTaskbar) {
    struct Case { TaskbarFacts bar; int x, y; };
    const Case cases[] = {
        {{true, 0, 738, 1024, 30}, 1024 - 200 - 0, 768 - 24 - 30},  // at the bottom
        {{true, 964, 0, 60, 768}, 1024 - 200 - 60, 768 - 24 - 0},   // at the right
        {{true, 0, 0, 1024, 30}, 824, 744},                         // at the top: no offset
        {{true, 0, 0, 60, 768}, 824, 744},                          // at the left: no offset
        {{false, 0, 738, 1024, 30}, 824, 744},                      // hidden: the very corner
    };
    for (const Case& c : cases) {
        Point p = BannerPosition(1024, 768, 200, 24, c.bar);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
    }
}

// Only slots 6 to 8 have an office program entry with window classes and App Paths keys. Each slot
// is switched off by its own option bit, 0x80 for slot 6 here. A slot outside the range is never
// off, even with every bit set.
TEST(OfficeKeys, TableAndSwitches) {
    ASSERT_EQ(OfficeProgramOf(5), nullptr);
    ASSERT_EQ(OfficeProgramOf(9), nullptr);
    EXPECT_EQ(OfficeProgramOf(6)->classes[2], "PP12FrameClass");
    EXPECT_EQ(OfficeProgramOf(7)->classes[0], "OpusApp");
    EXPECT_EQ(OfficeProgramOf(8)->appPaths[1],
              "Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Excel.exe");
    EXPECT_TRUE(OfficeKeySwitchedOff(6, 0x80));
    EXPECT_TRUE(OfficeKeySwitchedOff(7, kOptionWordOff));
    EXPECT_TRUE(OfficeKeySwitchedOff(8, kOptionExcelOff));
    EXPECT_FALSE(OfficeKeySwitchedOff(7, kOptionExcelOff | 0x80));
    EXPECT_FALSE(OfficeKeySwitchedOff(3, 0xffffffffu));
}

}  // namespace
