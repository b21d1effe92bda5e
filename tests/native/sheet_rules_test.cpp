#include "sheet_rules.h"

#include <gtest/gtest.h>

#include <memory>

#include "os_family.h"

namespace {

using namespace core;

TEST(SheetRules, SleepPageTemplateByFamily) {
    struct Case {
        int family;
        int expected;
    } cases[] = {{kOsWin95, 108}, {kOsNt4, 108}, {2, 110}, {4, 110}, {16, 110}, {32, 110}, {128, 110}, {0, 110}};
    for (const auto& c : cases) EXPECT_EQ(PageTemplate(7, c.family), c.expected) << c.family;
    EXPECT_EQ(PageTemplate(0, kOsWin95), 101);
    EXPECT_EQ(PageTemplate(10, 128), 0) << "no page past the table";
}

TEST(SheetRules, PageTableOrderAndIcons) {
    const int titles[] = {6, 9, 10, 11, 12, 7, 8, 13, 14, 15};
    const int slots[] = {0, 3, 4, 15, 5, 1, 2, -1, -1, -1};
    const int icons[] = {125, 126, 123, 0, 121, 124, 122, 128, 0, 0};
    for (size_t i = 0; i < kSheetPages; ++i) {
        EXPECT_EQ(kSheetPageTable[i].titleId, titles[i]) << i;
        EXPECT_EQ(kSheetPageTable[i].slot, slots[i]) << i;
        EXPECT_EQ(kSheetPageTable[i].iconId, icons[i]) << i;
    }
}

TEST(SheetRules, TemplateLanguageFallsBackToEnglish) {
    EXPECT_EQ(SheetLanguage(2, true), 1031);
    EXPECT_EQ(SheetLanguage(2, false), 1033) << "a language without templates must still open the sheet";
    EXPECT_EQ(SheetLanguage(11, true), 2052);
    EXPECT_EQ(SheetLanguage(12, true), 1033) << "an index past the table takes row 0";
    EXPECT_EQ(StartPage(9), 9u);
    EXPECT_EQ(StartPage(10), 0u);
    EXPECT_EQ(StartPage(UINT64_MAX), 0u);
}

KeyRecord Record(std::initializer_list<int32_t> candidates, uint32_t count) {
    KeyRecord r{};
    size_t i = 0;
    for (int32_t c : candidates) r.candidates[i++] = c;
    r.candidateCount = count;
    return r;
}

TEST(SheetRules, SelectionAmongCandidates) {
    KeyRecord r = Record({1, 12, 13, 14}, 4);
    EXPECT_EQ(CandidateIndex(r, 13), 2);
    EXPECT_EQ(CandidateIndex(r, 6), -1);
    EXPECT_EQ(CandidateAt(r, 3), 14);
    EXPECT_EQ(CandidateAt(r, 4), -1);
    EXPECT_EQ(CandidateAt(r, -1), -1);
    // A damaged record from the host: a count past the list, a code past the table.
    KeyRecord damaged = Record({1, 99}, 1000);
    EXPECT_EQ(CandidateAt(damaged, 1), -1);
    EXPECT_EQ(CandidateAt(damaged, 19), -1);
    EXPECT_EQ(CandidateIndex(damaged, 0), 2) << "only the 19 entries of the list are searched";
}

TEST(SheetRules, MenuModeAndAddLimit) {
    KeyRecord r{};
    r.pending = kFnMenu;
    EXPECT_TRUE(StartsInMenuMode(r));
    r.pending = kFnProgram;
    EXPECT_FALSE(StartsInMenuMode(r));
    EXPECT_TRUE(MenuAddAllowed(0));
    EXPECT_TRUE(MenuAddAllowed(90));
    EXPECT_FALSE(MenuAddAllowed(91));
}

TEST(SheetRules, MenuItemOk) {
    EXPECT_EQ(CheckMenuItemOk("", ""), MenuItemOk::AskForLocation);
    EXPECT_EQ(CheckMenuItemOk("", "Mail"), MenuItemOk::AskForLocation);
    EXPECT_EQ(CheckMenuItemOk("C:\\mail.exe", ""), MenuItemOk::AskForName);
    EXPECT_EQ(CheckMenuItemOk("C:\\mail.exe", "Mail"), MenuItemOk::Store);
}

// The host saved while the sheet is open: every page's key takes the stored function and
// keeps the page's own choice and candidates, and every page is asked to show afresh what
// its user has not changed; the Play/Pause page keeps its player rows; keys without a
// page take the host's record.
TEST(SheetRules, HostTableGivesPagesTheStoredFunctionAndKeepsTheirChoice) {
    auto before = std::make_unique<KeyTable>();
    auto received = std::make_unique<KeyTable>();
    for (size_t slot = 0; slot < kSlotCount; ++slot) {
        before->keys[slot].active = 1;
        before->keys[slot].pending = 2;  // a choice shown on a page, not applied
        before->keys[slot].candidates[0] = 40;
        received->keys[slot].active = 1;
        received->keys[slot].pending = 1;
    }
    received->keys[3].active = 13;   // Web/Home page: the host saved another function
    before->keys[4].pending = 1;     // Mail page: no choice of its own
    received->keys[4].active = 7;
    received->keys[15].active = 33;  // Play/Pause: the host holds a function code there
    received->keys[9].active = 26;   // no page
    const uint64_t refresh = KeepSheetChoices(*received, *before);
    uint64_t pages = 0;
    for (int slot : {0, 1, 2, 3, 4, 5, 15}) pages |= uint64_t{1} << slot;
    EXPECT_EQ(refresh, pages);
    EXPECT_EQ(received->keys[3].active, 13);
    EXPECT_EQ(received->keys[15].active, 1) << "the page's player row";
    for (int slot : {0, 1, 2, 3, 4, 5, 15}) {
        EXPECT_EQ(received->keys[slot].pending, slot == 4 ? 7 : 2) << slot;
        EXPECT_EQ(received->keys[slot].candidates[0], 40) << slot;
    }
    for (int slot : {0, 1, 2, 5}) EXPECT_EQ(received->keys[slot].active, 1) << slot;
    EXPECT_EQ(received->keys[4].active, 7);
    EXPECT_EQ(received->keys[9].active, 26);
    EXPECT_EQ(received->keys[9].pending, 1);
    EXPECT_EQ(received->keys[9].candidates[0], 0);

    // What travels between the windows is the stored state: no unapplied choice.
    SettleToStored(*before);
    for (const KeyRecord& record : before->keys) EXPECT_EQ(record.pending, record.active);
}

TEST(SheetRules, ShortcutField) {
    struct Case {
        const char* typed;
        const char* used;
        const char* text;
        bool refused, changed;
    } cases[] = {
        {"", "M", "", false, false},
        {"A", "M", "A", false, false},
        {"AB", "M", "A", false, true},
        {"M", "M", "", true, true},
        {"MX", "XM", "", true, true},
        {"Q", "", "Q", false, false},
        // Any script: the first character whole, never its first byte alone.
        {"\xC3\x9C", "M", "\xC3\x9C", false, false},                  // Ü
        {"\xC3\x89X", "M", "\xC3\x89", false, true},                  // ÉX
        {"\xD0\x96", "\xD0\x96", "", true, true},                     // Ж taken
        {"\xE3\x81\x82\xE3\x81\x84", "M\xD0\x96", "\xE3\x81\x82", false, true},  // あい
        // Past the Basic Multilingual Plane a menu's one-unit accelerator cannot hold it:
        // refused as a control character is.
        {"\xF0\x9F\x98\x80", "", "", false, true},  // an emoji
        {"\xF0\x9F\x98\x81X", "", "", false, true},
        // Not a character, or none a shortcut can be: the field is emptied.
        {"\xC3", "", "", false, true},
        {"\x9C", "", "", false, true},
        {"\x7F", "", "", false, true},
        {"\xC2\x85", "", "", false, true},
        // Another item's Ü is not reserved by a byte it shares with É (C3).
        {"\xC3\x89", "\xC3\x9C", "\xC3\x89", false, false},
    };
    for (const auto& c : cases) {
        ShortcutField f = CheckShortcutField(c.typed, c.used);
        EXPECT_STREQ(f.text, c.text) << c.typed;
        EXPECT_EQ(f.refused, c.refused) << c.typed;
        EXPECT_EQ(f.changed, c.changed) << c.typed;
        // What is written back reads back unchanged: no further round.
        if (f.changed) {
            ShortcutField again = CheckShortcutField(f.text, c.used);
            EXPECT_FALSE(again.changed) << c.typed;
            EXPECT_STREQ(again.text, f.text) << c.typed;
        }
    }
}

}  // namespace
