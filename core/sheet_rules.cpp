/*
 * Settings-sheet decisions worked out from data alone: the page table gives each tab its title,
 * icon, template and key slot, and PageTemplate overrides the Sleep row by OS family.
 * KeepSheetChoices merges a key table that arrives from the host with the sheet's own records,
 * page by page through the same table. CheckShortcutField builds on the UTF-8 helpers of
 * typed_text.
 */
#include "sheet_rules.h"

#include "language_table.h"
#include "menu_rules.h"
#include "typed_text.h"
#include "os_family.h"
#include "protocol.h"

namespace core {

// Row order is the tab order; PageTemplate treats index 7 as the Sleep row, so the Sleep entry
// must stay at that position. Rows with slot -1 are skipped by KeepSheetChoices.
const SheetPage kSheetPageTable[kSheetPages] = {
    {6, kKeyPageTemplate, 125, 0},   // Search
    {9, kKeyPageTemplate, 126, 3},   // Web/Home
    {10, kKeyPageTemplate, 123, 4},  // Mail
    {11, 103, 0, 15},                // Play/Pause
    {12, 112, 121, 5},               // Media
    {7, kKeyPageTemplate, 124, 1},   // My Computer
    {8, kKeyPageTemplate, 122, 2},   // Calculator
    {13, kSleepTemplatePower, 128, -1},  // Sleep
    {14, 109, 0, -1},                // Options
    {15, 111, 0, -1},                // Wireless
};

int SleepTemplate(int osFamily) {
    // Any other family, unknown ones included, gets the power template (110).
    return osFamily == kOsWin95 || osFamily == kOsNt4 ? kSleepTemplateChoice : kSleepTemplatePower;
}

int PageTemplate(size_t page, int osFamily) {
    // An index past the table gives 0, no template.
    if (page >= kSheetPages) return 0;
    // The Sleep row's own templateId is never read here.
    if (page == 7) return SleepTemplate(osFamily);
    return kSheetPageTable[page].templateId;
}

uint16_t SheetLanguage(uint64_t languageIndex, bool languageHasTemplates) {
    return languageHasTemplates ? LanguageAt(languageIndex).languageId : kEnglishUs;
}

// For example, 3 opens page 3 and 12 opens page 0.
size_t StartPage(uint64_t requested) { return requested < kSheetPages ? static_cast<size_t>(requested) : 0; }

int CandidateIndex(const KeyRecord& record, int32_t function) {
    size_t count = CandidateCount(record);
    // Linear search; a function listed twice gives its first entry.
    for (size_t i = 0; i < count; ++i)
        if (record.candidates[i] == function) return static_cast<int>(i);
    return -1;
}

int32_t CandidateAt(const KeyRecord& record, int64_t entry) {
    // The entry must lie within CandidateCount and name a function code; both failures give -1.
    if (entry < 0 || static_cast<uint64_t>(entry) >= CandidateCount(record)) return -1;
    int32_t function = record.candidates[entry];
    return IsFunctionCode(function) ? function : -1;
}

bool StartsInMenuMode(const KeyRecord& record) { return record.pending == kFnMenu; }

bool MenuAddAllowed(uint32_t count) { return count <= kMenuItemsForAdd; }

MenuItemOk CheckMenuItemOk(std::string_view location, std::string_view name) {
    if (location.empty()) return MenuItemOk::AskForLocation;
    if (name.empty()) return MenuItemOk::AskForName;
    return MenuItemOk::Store;
}

uint64_t KeepSheetChoices(KeyTable& received, const KeyTable& before) {
    uint64_t refresh = 0;
    for (const SheetPage& page : kSheetPageTable) {
        // Pages that edit no key, and any slot past kSlotCount, are skipped, so the shift below
        // stays under 64.
        if (page.slot < 0 || page.slot >= static_cast<int>(kSlotCount)) continue;
        const auto slot = static_cast<size_t>(page.slot);
        // Starting from the sheet's record keeps its candidates and the choice its page shows.
        KeyRecord kept = before.keys[slot];
        if (page.slot != static_cast<int>(kSlotPlayPause)) {
            kept.active = received.keys[slot].active;
            // A key whose page shows no choice of its own follows the store.
            if (before.keys[slot].pending == before.keys[slot].active) kept.pending = kept.active;
        }
        received.keys[slot] = kept;
        // A bit is set for each page with a valid slot, changed or not: Search sets bit 0, Mail
        // bit 4.
        refresh |= uint64_t{1} << slot;
    }
    return refresh;
}

void SettleToStored(KeyTable& table) {
    // Covers every key of the table, not only those with a page.
    for (KeyRecord& record : table.keys) record.pending = record.active;
}

ShortcutField CheckShortcutField(std::string_view typed, std::string_view used) {
    // Starts zero-filled, so the copied text is always zero-terminated.
    ShortcutField out{{0, 0, 0, 0, 0}, false, false};
    std::string_view first = FirstCharacter(typed);
    // An invalid first character, or one that is no shortcut, leaves the field empty.
    if (!IsShortcutCode(CodePointOf(first))) first = {};
    // A substring search over used; a character that another item already has is refused and
    // cleared.
    if (!first.empty() && used.find(first) != std::string_view::npos) {
        out.refused = true;
        first = {};
    }
    first.copy(out.text, sizeof out.text - 1);
    // For example, "ab" keeps "a" and must be written back; a lone unused "a" needs no write.
    out.changed = typed != first;
    return out;
}

}  // namespace core
