/*
 * Translates between the Options word and the check boxes of the Options and Wireless pages, and
 * works out what the Sleep, player, battery and language parts of the sheet show and store. Each
 * page reads its boxes with a ...From function and writes them back with the matching
 * OptionsAfter... function, which sets that page's bits from the boxes.
 */
#include "option_pages.h"

#include "language_table.h"
#include "protocol.h"
#include "sheet_rules.h"

namespace core {

namespace {

uint32_t SetBit(uint32_t value, uint32_t bit, bool on) { return on ? (value | bit) : (value & ~bit); }

}  // namespace

OptionsPageChecks OptionsPageChecksFrom(uint32_t options) {
    // A box on this page is checked when its "no" or "off" bit is clear, so checks and bits are
    // inverted.
    return {(options & kOptionNoTrayIcon) == 0, (options & kOptionNoBanner) == 0, (options & kOptionWordOff) == 0,
            (options & kOptionExcelOff) == 0};
}

uint32_t OptionsAfterOptionsPage(uint32_t options, const OptionsPageChecks& checks) {
    options = SetBit(options, kOptionNoTrayIcon, !checks.trayIcon);
    options = SetBit(options, kOptionNoBanner, !checks.keyEffects);
    options = SetBit(options, kOptionWordOff, !checks.wordKey);
    options = SetBit(options, kOptionExcelOff, !checks.excelKey);
    // kOptionUnused8 is also cleared on each save of this page.
    return options & ~kOptionUnused8;
}

WirelessPageChecks WirelessPageChecksFrom(uint32_t options) {
    return {(options & kOptionCapsIcon) != 0, (options & kOptionNumIcon) != 0, (options & kOptionScrollIcon) != 0};
}

uint32_t OptionsAfterWirelessPage(uint32_t options, const WirelessPageChecks& checks) {
    options = SetBit(options, kOptionCapsIcon, checks.capsIcon);
    options = SetBit(options, kOptionNumIcon, checks.numIcon);
    return SetBit(options, kOptionScrollIcon, checks.scrollIcon);
}

SleepPageView SleepPageViewFor(int sleepAction) {
    SleepPageView view;
    // Only the three choices have a button; anything else checks none.
    if (sleepAction >= 0 && sleepAction <= 2) view.checkedButton = 1003 + sleepAction;
    view.propertiesEnabled = sleepAction == 0;
    return view;
}

int SleepActionFromChecks(bool screenSaver, bool logOff, bool shutDown) {
    if (screenSaver) return 0;
    if (logOff) return 1;
    if (shutDown) return 2;
    return -1;
}

int32_t PlayerShownOnPage(const KeyRecord& pageRecord, int32_t playerInUse) {
    // The player in use is shown when it is one of the page record's candidates; otherwise the
    // record's active player is shown.
    return CandidateIndex(pageRecord, playerInUse) >= 0 ? playerInUse : pageRecord.active;
}

int MediaEntryNameId(const FunctionTable& functions, int64_t functionCode) {
    if (!IsFunctionCode(functionCode)) return 0;
    // A value that is not a function code gives 0 before the table is indexed.
    return functions.functions[functionCode].nameId;
}

BatteryLine BatteryLineFor(bool statusRead, uint8_t batteryFlag, uint8_t lifePercent) {
    constexpr uint8_t kNoBattery = 128, kUnknownFlag = 255, kUnknownPercent = 255;
    BatteryLine line;
    // An unread or unknown status leaves the line as constructed, for example flag 128 (no
    // battery) or percent 255. Only a known percent from 0 to 100 gets the known string and
    // bitmap.
    if (!statusRead || batteryFlag == kUnknownFlag || (batteryFlag & kNoBattery) || lifePercent == kUnknownPercent ||
        lifePercent > 100)
        return line;
    line.stringId = kStringBatteryKnown;
    line.bitmapId = kBitmapBatteryKnown;
    line.percent = lifePercent;
    return line;
}

std::string BatteryText(std::string_view sentence, int percent) {
    std::string text(sentence);
    // Percent 57 adds a line break and "57%". A percent outside 0 to 100 adds nothing.
    if (percent >= 0 && percent <= 100) text += "\r\n" + std::to_string(percent) + "%";
    return text;
}

int LanguageEntryFor(uint64_t languageIndex) {
    for (unsigned entry = 0; entry < kLanguageChoiceCount; ++entry)
        if (kLanguageChoices[entry].index == languageIndex) return static_cast<int>(entry);
    // An index that no choice has, such as 5, falls back to entry 0 (English).
    return 0;
}

LanguageChoiceToStore LanguageToStore(int openedEntry, int64_t chosenEntry) {
    // Nothing is stored when no valid entry is selected or the entry the page opened with is still
    // chosen.
    if (chosenEntry < 0 || chosenEntry >= static_cast<int64_t>(kLanguageChoiceCount) || chosenEntry == openedEntry)
        return {};
    return {true, kLanguageChoices[chosenEntry].index};
}

}  // namespace core
