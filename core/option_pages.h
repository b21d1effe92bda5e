#pragma once
// What the option pages of the settings sheet show and store: the "Options" bits each
// page edits, the Sleep page's buttons, the candidate lists of the Play/Pause and Media
// pages and the battery line. No Windows calls; the pages apply these.
#include <cstdint>
#include <string>
#include <string_view>

#include "records.h"

namespace core {

// Option bit 8 has no behaviour; the Options page clears it on every Apply.
inline constexpr uint32_t kOptionUnused8 = 0x100;

// The Options page's four boxes: each checked box means its bit is clear.
struct OptionsPageChecks {
    bool trayIcon = false;   // 1008 "Show icon in the task bar", bit 0
    bool keyEffects = false; // 1007 "Show on-screen key effects", bit 1
    bool wordKey = false;    // 1041 "Activate the Word Key", bit 2
    bool excelKey = false;   // 1042 "Activate the Excel Key", bit 3
};
OptionsPageChecks OptionsPageChecksFrom(uint32_t options);
// Bits 0-3 from the boxes, bit 8 cleared, every other bit kept.
uint32_t OptionsAfterOptionsPage(uint32_t options, const OptionsPageChecks& checks);

// The Wireless page's three boxes: each checked box means its bit is set.
struct WirelessPageChecks {
    bool capsIcon = false;    // 1024, bit 4
    bool numIcon = false;     // 1025, bit 5
    bool scrollIcon = false;  // 1026, bit 6
};
WirelessPageChecks WirelessPageChecksFrom(uint32_t options);
// Bits 4-6 from the boxes, every other bit kept.
uint32_t OptionsAfterWirelessPage(uint32_t options, const WirelessPageChecks& checks);

// Sleep page (template 108): radio buttons 1003, 1004, 1005 for the sleep actions 0, 1, 2.
inline constexpr int kSleepActionByWindows = 4;
struct SleepPageView {
    int checkedButton = 0;        // 0: none, else 1003 + action
    bool propertiesEnabled = false;
};
SleepPageView SleepPageViewFor(int sleepAction);
// The action of the first checked button (position 0, 1 or 2), or -1 when none is checked.
int SleepActionFromChecks(bool screenSaver, bool logOff, bool shutDown);

// The Play/Pause page's list shows the player in use (the media selection record's)
// when it is installed, else what the page's own record settled on.
int32_t PlayerShownOnPage(const KeyRecord& pageRecord, int32_t playerInUse);

// The display text id of a Media page entry: the function's own name; 0 when the
// code is not a function.
int MediaEntryNameId(const FunctionTable& functions, int64_t functionCode);

// The battery line of the Wireless page, from GetSystemPowerStatus.
inline constexpr int kStringBatteryKnown = 56;
inline constexpr int kStringBatteryUnknown = 57;
inline constexpr int kBitmapBatteryKnown = 129;
inline constexpr int kBitmapBatteryUnknown = 132;
struct BatteryLine {
    int stringId = kStringBatteryUnknown;
    int bitmapId = kBitmapBatteryUnknown;
    int percent = -1;  // the charge to show, or -1
};
// statusRead: the call succeeded. batteryFlag and lifePercent as SYSTEM_POWER_STATUS
// reports them (flag 128 = no battery, 255 = unknown; percent 255 = unknown).
BatteryLine BatteryLineFor(bool statusRead, uint8_t batteryFlag, uint8_t lifePercent);
// The line's text: the sentence, and the charge on a line of its own when there is one.
std::string BatteryText(std::string_view sentence, int percent);

// The Options page's Language list: one entry per kLanguageChoices row. The entry that
// shows the running language index (5 to 7 run in English, so they show English).
int LanguageEntryFor(uint64_t languageIndex);
// What Apply stores as "Language": the chosen entry's language index, only when the
// person chose another entry than the page opened with (an untouched list keeps a
// missing value missing, so the suite goes on following Windows); nothing for an
// entry past the list.
struct LanguageChoiceToStore {
    bool store = false;
    uint32_t index = 0;
};
LanguageChoiceToStore LanguageToStore(int openedEntry, int64_t chosenEntry);

}  // namespace core
