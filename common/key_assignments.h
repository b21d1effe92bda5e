#pragma once
// The user's key assignments in the registry: the chosen function of keys 0 to 14,
// their own program and web site, and their popup menu items. Engine and host share
// these routines.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "records.h"

namespace common {

// Reads a key's stored "Type" into its record (slots 0 to 14), then rebuilds its
// candidates from its offer list with the machine's registry and files.
void RebuildKeyCandidates(core::KeyTable& keys, unsigned slot, const core::OfferLists& offers,
                          const core::FunctionTable& functions, int osFamily);

// Whether a function's program or registry command exists on this machine.
bool FunctionInstalled(const core::FunctionRecord& function, int osFamily);

// Full registry path of a key's subkey (plus an optional further subkey) below the
// settings key; false for slots without a subkey or paths that do not fit.
bool KeySubkeyPath(unsigned slot, const char* further, char* path, size_t size);

// Makes the pending function active and stores it; for Program and Web Site also the
// name and location. A name or location too long to store whole (core/typed_text.h)
// changes nothing and gives 0; so does StoreMenuItem.
int SaveKeyAssignment(core::KeyTable& keys, unsigned slot, const char* name, const char* location);
// Writes a key's "Type" alone.
int WriteKeyType(unsigned slot, int32_t function);
// "Location" (or another value) of the key's "Program\" or "WebSite\" subkey.
int ReadKeyTarget(unsigned slot, const char* targetSubkey, const char* valueName, char* buffer, DWORD size);

// The same read whole, in UTF-8 (an 8-bit version's text included); empty when missing.
std::string ReadKeyText(unsigned slot, const char* targetSubkey, const char* valueName);

// Writes one text of the key's "Program\" or "WebSite\" subkey (255 padded bytes).
int WriteKeyTarget(unsigned slot, const char* targetSubkey, const char* valueName, const char* text);

// Popup menu items. Item numbers are zero-based unless noted.
uint32_t ReadMenuCount(unsigned slot);
// Reserves the next item number and stores the new count; -1 when the menu is full.
int AddMenuItem(unsigned slot);
// shortcutField is UTF-8; its first character is stored as "Shortcut".
int StoreMenuItem(unsigned slot, uint32_t item, const char* shortcutField, const char* name, const char* location,
                  uint32_t type);
int RemoveMenuItem(unsigned slot, uint32_t item);
// editedItem is one-based; 0 for a new item. The set is the items' shortcut characters
// in UTF-8 (core::kShortcutSetBytes holds all of them).
void CollectUsedShortcuts(unsigned slot, uint32_t editedItem, char* set, size_t size);
int FormatMenuListEntry(unsigned slot, uint32_t item, char* out, size_t size);

// The character a stored "Shortcut" value means (an 8-bit version's byte read in the
// system's ANSI code page), 0 for none.
uint32_t ShortcutCharacter(uint32_t stored);
// The same with the 8-bit code page given.
uint32_t ShortcutCharacter(uint32_t stored, UINT legacyCodePage);
// The shortcut character of an item's subkey (a full path), 0 for none.
uint32_t ReadShortcut(const char* itemPath);

// A menu item as a settings window lists it: what tells it from another.
struct MenuItemState {
    std::string name, location;
    uint32_t shortcut = 0;  // the character, 0 for none
    bool operator==(const MenuItemState&) const = default;
};
// The stored item (zero-based); false when the menu has no such item.
bool ReadMenuItem(unsigned slot, uint32_t item, MenuItemState& state);
// The key's items as stored now.
std::vector<MenuItemState> ReadMenuItems(unsigned slot);
// Whether item is, in the store at this moment, still the one a window listed.
bool MenuItemUnchanged(unsigned slot, uint32_t item, const MenuItemState& listed);
// Whether a shortcut character is another item's (editedItem one-based, 0 for a new one),
// asked of the store at this moment.
bool ShortcutTaken(unsigned slot, uint32_t editedItem, uint32_t character);

}  // namespace common
