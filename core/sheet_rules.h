#pragma once
// Decisions of the engine's settings sheet and its key assignment pages that need no
// Windows call: the page table, the template language, the Sleep template, the key
// page's mode and selection, and the menu item dialog's checks.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "records.h"

namespace core {

inline constexpr size_t kSheetPages = 10;

struct SheetPage {
    int titleId;     // string of the tab title
    int templateId;  // dialog template; the Sleep page's is chosen by SleepTemplate
    int iconId;      // tab icon, 0 for none
    int slot;        // key record the page edits, -1 for none
};

extern const SheetPage kSheetPageTable[kSheetPages];

inline constexpr int kKeyPageTemplate = 101;
inline constexpr int kMenuModeId = 114;  // the key pages' message 2049 parameter for menu mode
inline constexpr int kSleepTemplateChoice = 108;
inline constexpr int kSleepTemplatePower = 110;
inline constexpr int kSheetIcon = 106;
inline constexpr int kSheetCaptionId = 55;
inline constexpr uint32_t kMenuItemsForAdd = 90;  // "Add..." while the list holds this many or fewer

// Sleep page template: the choice of screen saver, log off or shut down on Windows 95
// and NT 4.0, where the Sleep key does it itself; the power text elsewhere.
int SleepTemplate(int osFamily);

// The page's template: its table entry, the Sleep page's by the OS family.
int PageTemplate(size_t page, int osFamily);

// Language of the sheet's texts and the templates it looks for first: the language of
// the index (indexes past the table take row 0) when the module has any page template
// in it, else US English. A page the language lacks comes in English.
uint16_t SheetLanguage(uint64_t languageIndex, bool languageHasTemplates);

// A start page past the table opens the first page.
size_t StartPage(uint64_t requested);

// The combo box entry for a function among the record's candidates, or -1.
int CandidateIndex(const KeyRecord& record, int32_t function);

// The function at a combo box entry, or -1 when the entry is not a valid candidate.
int32_t CandidateAt(const KeyRecord& record, int64_t entry);

// A key page starts in menu mode when its pending function is Menu.
bool StartsInMenuMode(const KeyRecord& record);

// "Add..." is offered while the menu holds kMenuItemsForAdd items or fewer.
bool MenuAddAllowed(uint32_t count);

// The menu item dialog's OK: a request for what is missing (the location first), else
// the item is stored.
enum class MenuItemOk { AskForLocation, AskForName, Store };
MenuItemOk CheckMenuItemOk(std::string_view location, std::string_view name);

// The host's key table arrived while the sheet is open (its panel saved, or changed a
// menu). It carries the stored state: each page's key takes the stored function as its
// active one and keeps the page's own record otherwise (its candidates and the choice
// it shows), and every page must show afresh what its user has not changed: the
// returned bits (1 << slot) are the pages' slots. The Play/Pause page's record holds
// the page's player rows, which the host's table does not know: it stays as it is.
uint64_t KeepSheetChoices(KeyTable& received, const KeyTable& before);
// A key table as stored: every key's pending function is its active one, so a window's
// unapplied choice never travels to the other window.
void SettleToStored(KeyTable& table);
// The parameter of PSM_QUERYSIBLINGS that asks the pages to show the slots of its lParam
// afresh.
inline constexpr uint64_t kRefreshPagesQuery = 0x4B50;  // "PK"

// The shortcut field after an edit: what it should hold, and whether the character was
// refused because another item of the key uses it. The field keeps only its first
// character, whole (up to four UTF-8 bytes), and nothing that is no shortcut; typed is
// the field's whole text in UTF-8, used the zero-terminated set of the key's other
// items' shortcuts (UTF-8). The field is written back only when it must change, so the
// write cannot start another round of change notifications.
struct ShortcutField {
    char text[5];
    bool refused;
    bool changed;  // the field must be written back
};
ShortcutField CheckShortcutField(std::string_view typed, std::string_view used);

}  // namespace core
