/*
 * Checks the pure rules behind the option pages, the sleep and media pages, the battery line and
 * the lock-key tray icons. Each test feeds values into the core functions and compares the results
 * with a table of expected ones. Several tests pair a reading function with a writing one, such as
 * OptionsPageChecksFrom with OptionsAfterOptionsPage, and check that a value read and then written
 * back is unchanged. The lock-icon tests share the per-lock records returned by LockForVirtualKey
 * and LockForTrayId, and the refresh word passed through PlanLockIcon and LockStateChanged.
 */
#include "option_pages.h"

#include <gtest/gtest.h>

#include "language_table.h"
#include "lock_keys.h"
#include "protocol.h"

namespace {

using namespace core;

TEST(OptionsPage, BoxesShowClearBitsAndApplyWritesThemBack) {
    struct Case {
        uint32_t before;
        OptionsPageChecks checks;
        uint32_t after;
    };
    // A checked box stands for a clear bit. In the case 0x000F with the second and fourth boxes
    // unchecked, only bits 1 and 3 stay set, giving 0x000A. Bit 8 of 0x0105 is dropped whatever
    // the boxes say.
    const Case cases[] = {
        // All boxes checked: bits 0-3 clear; bit 8 always cleared; bits 4-7 and 15 kept.
        {0x81F0, {true, true, true, true}, 0x80F0},
        {0x0000, {false, true, true, true}, 0x0001},   // "Show icon in the task bar" unchecked
        {0x000F, {true, false, true, false}, 0x000A},
        {0x0105, {false, false, false, false}, 0x000F},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OptionsAfterOptionsPage(c.before, c.checks), c.after) << std::hex << c.before;
        // What the page shows for a value is what Apply keeps unchanged.
        uint32_t settled = c.after;
        EXPECT_EQ(OptionsAfterOptionsPage(settled, OptionsPageChecksFrom(settled)), settled);
    }
    // 0x5 has bits 0 and 2 set, so the first and third boxes show unchecked. This pins the field
    // order trayIcon, keyEffects, wordKey, excelKey to bits 0 to 3.
    OptionsPageChecks shown = OptionsPageChecksFrom(0x5);
    EXPECT_FALSE(shown.trayIcon);
    EXPECT_TRUE(shown.keyEffects);
    EXPECT_FALSE(shown.wordKey);
    EXPECT_TRUE(shown.excelKey);
}

TEST(OptionsPage, LanguageListShowsTheRunningLanguageAndApplyStoresOnlyAChange) {
    // Shown entry for a running index: English for 0 and for 5 to 7 (English with the
    // system face), each language its own entry, English past the table.
    const struct { uint64_t index; int entry; } shown[] = {
        {0, 0}, {1, 1}, {2, 2}, {4, 4}, {5, 0}, {7, 0}, {8, 5}, {9, 6}, {10, 7}, {11, 8}, {12, 0}, {UINT64_MAX, 0},
    };
    // Indices 5 to 7 fold onto entry 0, and indices from 8 on shift down by three, so index 11 is
    // entry 8. Both 12 and UINT64_MAX fall past the table and show entry 0.
    for (const auto& c : shown) EXPECT_EQ(LanguageEntryFor(c.index), c.entry) << c.index;

    // Stored on Apply: the chosen entry's index when it changed; never an entry past the list.
    const struct { int opened; int64_t chosen; bool store; uint32_t index; } stored[] = {
        {0, 2, true, 2},     // English -> Deutsch
        {2, 5, true, 8},     // Deutsch -> Japanese, index 8 (5 to 7 are no choices)
        {0, 8, true, 11},    // Chinese (PRC)
        {5, 0, true, 0},     // back to English is a choice too
        {2, 2, false, 0},    // untouched: a missing value stays missing
        {0, -1, false, 0},   // nothing selected
        {0, 9, false, 0},    // past the list
        {0, INT64_MAX, false, 0},
    };
    for (const auto& c : stored) {
        const LanguageChoiceToStore result = LanguageToStore(c.opened, c.chosen);
        EXPECT_EQ(result.store, c.store) << c.opened << " -> " << c.chosen;
        // result.index is compared only when a store is expected; for the other cases it is left
        // unchecked.
        if (c.store) {
            EXPECT_EQ(result.index, c.index) << c.opened << " -> " << c.chosen;
        }
    }
    // Every entry stores an index the suite runs in as that language.
    for (int entry = 0; entry < static_cast<int>(kLanguageChoiceCount); ++entry)
        EXPECT_EQ(LanguageEntryFor(LanguageToStore(entry == 0 ? 1 : 0, entry).index), entry);
}

// Unlike the options page, a checked box here sets its bit: caps is 0x10, num 0x20 and scroll
// 0x40, and every other bit, such as those of 0x800F, passes through. For example, 0x007F with
// only num checked loses 0x10 and 0x40 and gives 0x002F.
TEST(WirelessPage, BoxesAreBitsFourToSix) {
    EXPECT_EQ(OptionsAfterWirelessPage(0x800F, {true, false, false}), 0x801Fu);
    EXPECT_EQ(OptionsAfterWirelessPage(0x007F, {false, true, false}), 0x002Fu);
    EXPECT_EQ(OptionsAfterWirelessPage(0x0000, {true, true, true}), 0x0070u);
    WirelessPageChecks shown = WirelessPageChecksFrom(0x50);
    EXPECT_TRUE(shown.capsIcon);
    EXPECT_FALSE(shown.numIcon);
    EXPECT_TRUE(shown.scrollIcon);
}

// Action 0 checks button 1003 and is the only action that enables properties. Actions 1 and 2
// check 1004 and 1005. Every other value tried, 3 and 4 included, checks no button (0).
TEST(SleepPage, ButtonsFollowTheActionAndOutOfRangeChecksNone) {
    struct Case {
        int action;
        int button;
        bool properties;
    };
    const Case cases[] = {{0, 1003, true}, {1, 1004, false}, {2, 1005, false},
                          {4, 0, false},   {3, 0, false},    {-7, 0, false}, {100000, 0, false}};
    for (const Case& c : cases) {
        SleepPageView view = SleepPageViewFor(c.action);
        EXPECT_EQ(view.checkedButton, c.button) << c.action;
        EXPECT_EQ(view.propertiesEnabled, c.properties) << c.action;
    }
    // The three boxes are read in order, and the index of the first checked one is returned, or -1
    // when none is checked.
    EXPECT_EQ(SleepActionFromChecks(false, false, false), -1);
    EXPECT_EQ(SleepActionFromChecks(false, true, false), 1);
    EXPECT_EQ(SleepActionFromChecks(false, true, true), 1);  // the first checked counts
    EXPECT_EQ(SleepActionFromChecks(true, false, true), 0);
    EXPECT_EQ(SleepActionFromChecks(false, false, true), 2);
}

// The wanted player is shown only if it is among the first candidateCount candidates. Player 40
// sits at index 3, past the count of 3, so the active player 12 is shown instead.
TEST(PlayPausePage, ShowsThePlayerInUseWhenItIsInstalled) {
    KeyRecord record{};
    record.candidateCount = 3;
    record.candidates[0] = 21;
    record.candidates[1] = 12;
    record.candidates[2] = 13;
    record.candidates[3] = 40;  // beyond the count
    record.active = 12;
    EXPECT_EQ(PlayerShownOnPage(record, 13), 13);
    EXPECT_EQ(PlayerShownOnPage(record, 40), 12);
}

// The name id comes from the function table entry at the given index. Index 60 is left at zero by
// the value-initialised table, and both 60 and -1 give 0.
TEST(MediaPage, EntriesAreNamedByTheirFunction) {
    FunctionTable functions{};
    functions.functions[21].nameId = 12;
    functions.functions[12].nameId = 3;
    functions.functions[13].nameId = 2;
    EXPECT_EQ(MediaEntryNameId(functions, 21), 12);
    EXPECT_EQ(MediaEntryNameId(functions, 12), 3);
    EXPECT_EQ(MediaEntryNameId(functions, 13), 2);
    EXPECT_EQ(MediaEntryNameId(functions, 60), 0);
    EXPECT_EQ(MediaEntryNameId(functions, -1), 0);
}

TEST(BatteryLine, ChargeOnlyWhenABatteryReportsOne) {
    struct Case {
        bool read;
        uint8_t flag, percent;
        int string, bitmap, shown;
    };
    // In these cases a charge appears, with string 56 and bitmap 129, only when the call
    // succeeded, the flag is neither 128 nor 255 and the percent is 0 to 100. Otherwise string 57
    // and bitmap 132 are used, with percent -1.
    const Case cases[] = {
        {true, 1, 87, 56, 129, 87},     // high, 87%
        {true, 8 | 2, 12, 56, 129, 12}, // charging, low
        {true, 0, 0, 56, 129, 0},
        {true, 128, 255, 57, 132, -1},  // no system battery
        {true, 255, 255, 57, 132, -1},  // unknown state
        {true, 1, 255, 57, 132, -1},    // a battery without a reading
        {true, 1, 150, 57, 132, -1},    // a reading out of range
        {false, 1, 50, 57, 132, -1},    // the call failed
    };
    for (const Case& c : cases) {
        BatteryLine line = BatteryLineFor(c.read, c.flag, c.percent);
        EXPECT_EQ(line.stringId, c.string) << int(c.flag) << " " << int(c.percent);
        EXPECT_EQ(line.bitmapId, c.bitmap);
        EXPECT_EQ(line.percent, c.shown);
    }
    // BatteryText appends CRLF and the percent to the text; with -1 it returns the text alone.
    EXPECT_EQ(BatteryText("Level.", 87), "Level.\r\n87%");
    EXPECT_EQ(BatteryText("Level.", -1), "Level.");
}

// Each record ties a virtual key (20, 144, 145) to its tray id, callback message, option bit, on
// and off icons and tip string. For each of the three, the message is the tray id minus 5084, e.g.
// 7900 - 5084 = 2816.
TEST(LockIcons, EachLockHasItsIconsTipAndBits) {
    struct Case {
        uint32_t vk, tray, message, option;
        int on, off, tip;
    };
    const Case cases[] = {{20, 7900, 2816, 0x10, 144, 148, 73},
                          {144, 7901, 2817, 0x20, 146, 145, 71},
                          {145, 7902, 2818, 0x40, 143, 147, 72}};
    for (const Case& c : cases) {
        const LockKey* lock = LockForVirtualKey(c.vk);
        ASSERT_NE(lock, nullptr);
        EXPECT_EQ(lock, LockForTrayId(c.tray));
        EXPECT_EQ(lock->callbackMessage, c.message);
        EXPECT_EQ(lock->callbackMessage, lock->trayId - 5084);
        EXPECT_EQ(lock->optionBit, c.option);
        EXPECT_EQ(lock->iconOn, c.on);
        EXPECT_EQ(lock->iconOff, c.off);
        EXPECT_EQ(lock->tipStringId, c.tip);
    }
    EXPECT_EQ(LockForVirtualKey(21), nullptr);
    EXPECT_EQ(LockForVirtualKey(LockRefreshValue(20, 1)), nullptr);  // the whole value is no key
    EXPECT_EQ(LockForTrayId(7903), nullptr);
    // The second argument goes into the high 16 bits and the key into the low 16 bits. So 144 with
    // 0xFF81 gives 0xFF810090, and 20 with 1 gives 0x10014, which matches no key.
    EXPECT_EQ(LockRefreshValue(144, 0xFF81), 0xFF810090u);
}

// The word holds three bits per lock. For Caps Lock these are 0x2 for recorded on, 0x20 for
// recorded off and 0x200 once an Add is planned; for Scroll Lock they are 0x1, 0x10 and 0x100. The
// step is Add when the option bit is set and the added bit is not, Change when both are set, and
// Remove when the option bit is clear, which also drops the added bit. The on/off bits follow `on`
// in every case, and another lock's bits, like the 0x404 in the fourth case, stay as they are.
TEST(LockIcons, RefreshPlansAddChangeOrRemove) {
    const LockKey& caps = *LockForVirtualKey(kVkCapital);
    const LockKey& scroll = *LockForVirtualKey(kVkScroll);
    struct Case {
        const LockKey* lock;
        uint32_t word, options;
        bool on;
        uint32_t after;
        TrayStep step;
        int icon;
    };
    const Case cases[] = {
        {&caps, 0, 0x10, true, 0x202, TrayStep::Add, 144},              // first refresh: add, on
        {&caps, 0x202, 0x10, false, 0x220, TrayStep::Change, 148},      // added: change, off
        {&caps, 0x222, 0x00, true, 0x002, TrayStep::Remove, 0},         // switched off: remove
        {&scroll, 0x4 | 0x400, 0x40, true, 0x405 | 0x100, TrayStep::Add, 143},
        {&scroll, 0x110, 0x7F, false, 0x110, TrayStep::Change, 147},
    };
    for (const Case& c : cases) {
        LockIconPlan plan = PlanLockIcon(c.word, c.options, *c.lock, c.on);
        EXPECT_EQ(plan.word, c.after) << std::hex << c.word;
        EXPECT_EQ(plan.step, c.step);
        EXPECT_EQ(plan.iconId, c.icon);
    }
}

// With false, each lock icon maps to the id 20 higher. Ids that are not lock icons, including the
// raised ids 163 and 168 themselves, map to themselves.
TEST(LockIcons, EachPictureHasItsTwinForADarkTaskBar) {
    for (const LockKey& lock : kLockKeys)
        for (int icon : {lock.iconOn, lock.iconOff}) {
            EXPECT_EQ(LockIconForTaskbar(icon, true), icon);
            EXPECT_EQ(LockIconForTaskbar(icon, false), icon + 20);
        }
    for (int other : {0, 142, 149, 163, 168}) EXPECT_EQ(LockIconForTaskbar(other, false), other) << other;
}

TEST(LockIcons, StateChangesAndHideIcon) {
    const LockKey& num = *LockForVirtualKey(kVkNumLock);
    // Num Lock uses 0x4 for on and 0x40 for off. A change is reported when the bit for the new
    // state is not recorded, so word 0 reports one.
    EXPECT_TRUE(LockStateChanged(0, num, false));  // nothing recorded yet
    EXPECT_FALSE(LockStateChanged(0x4, num, true));
    EXPECT_TRUE(LockStateChanged(0x4, num, false));
    EXPECT_FALSE(LockStateChanged(0x40, num, false));
    EXPECT_TRUE(LockRecordedOn(0x4, kVkNumLock));
    EXPECT_FALSE(LockRecordedOn(0x40, kVkNumLock));
    EXPECT_FALSE(LockRecordedOn(0x4, 21));

    // Hiding clears the option bit of the lock that owns the tray id: 7901 is Num Lock, so 0x8071
    // loses 0x20. An unknown id such as 1234 changes nothing. AnyLockIconShown is false for
    // 0x800F, which has none of 0x10, 0x20 or 0x40 set.
    EXPECT_EQ(OptionsAfterHide(0x8071, 7901), 0x8051u);
    EXPECT_EQ(OptionsAfterHide(0x0070, 7900), 0x0060u);
    EXPECT_EQ(OptionsAfterHide(0x0070, 7902), 0x0030u);
    EXPECT_EQ(OptionsAfterHide(0x0070, 1234), 0x0070u);
    EXPECT_FALSE(AnyLockIconShown(0x800F));
    EXPECT_TRUE(AnyLockIconShown(0x40));
}

}  // namespace
