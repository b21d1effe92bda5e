/*
 * Stores each key slot's assignment under the user settings key. This is a "Type" DWORD, texts
 * under "Program\" or "WebSite\", and a "Menu\" subkey holding "TotalItems" and one subkey per
 * item with Name, Location, Type and Shortcut. KeySubkeyPath builds every path from the settings
 * key and the slot's subkey, and MenuPath adds the menu and item parts on top. MachineAvailability
 * answers core's questions about registry commands and files on this machine, so candidate
 * rebuilding sees what is installed. Shortcuts are kept in a form core defines; a byte stored by
 * an 8-bit version is decoded through a legacy code page.
 */
#include "key_assignments.h"

#include <cstring>
#include <string>

#include "candidates.h"
#include "handles.h"
#include "key_tables.h"
#include "menu_rules.h"
#include "settings_store.h"
#include "settings_values.h"
#include "typed_text.h"

namespace common {

namespace {

using core::kRegistryTextBytes;

class MachineAvailability : public core::Availability {
public:
    // A command counts only when the machine setting reads back as non-empty text.
    bool RegistryCommandExists(std::string_view key) const override {
        std::string name(key);
        char command[kRegistryTextBytes];
        return ReadMachineSetting(name.c_str(), nullptr, command, sizeof command, ValueKind::Text) &&
               command[0] != 0;
    }
    bool FileExists(std::string_view path) const override {
        std::string raw(path);
        char expanded[kRegistryTextBytes];
        // The return is the size needed including the terminator: 0 means failure, and more than
        // the buffer means the expansion did not fit, so both count as absent.
        DWORD needed = ExpandEnvironmentStringsA(raw.c_str(), expanded, sizeof expanded);
        if (needed == 0 || needed > sizeof expanded) return false;
        // Existence is tested by opening for reading; a file that exists but cannot be opened this
        // way counts as missing.
        HANDLE file = CreateFileA(expanded, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) return false;
        CloseHandle(file);
        return true;
    }
};

// item UINT32_MAX gives the menu's own "Menu\" subkey; any other number appends the item's name
// from core::MenuItemName. An empty result means the path did not fit.
std::string MenuPath(unsigned slot, uint32_t item) {
    char path[512];
    std::string further = "Menu\\";
    if (item != UINT32_MAX) further += core::MenuItemName(item) + "\\";
    if (!KeySubkeyPath(slot, further.c_str(), path, sizeof path)) return {};
    return path;
}

int WriteText(const std::string& path, const char* name, const char* text) {
    // Every text is written as a whole kRegistryTextBytes buffer, zero-filled after the text,
    // whatever the text's length.
    char padded[kRegistryTextBytes] = {};
    size_t length = text ? std::strlen(text) : 0;
    if (length >= sizeof padded) return 0;  // cut, it would be another program or address
    if (length) std::memcpy(padded, text, length);
    return WriteUserSetting(path.c_str(), name, padded, sizeof padded, REG_SZ);
}

int WriteDword(const std::string& path, const char* name, uint32_t value) {
    DWORD data = value;
    return WriteUserSetting(path.c_str(), name, &data, sizeof data, REG_DWORD);
}

bool ReadDword(const std::string& path, const char* name, uint32_t* value) {
    DWORD raw = 0;
    // A missing value leaves *value untouched and returns false.
    if (!ReadUserSetting(path.c_str(), name, &raw, sizeof raw, ValueKind::Dword)) return false;
    *value = raw;
    return true;
}

}  // namespace

bool FunctionInstalled(const core::FunctionRecord& function, int osFamily) {
    return core::FunctionAvailable(function, osFamily, MachineAvailability());
}

bool KeySubkeyPath(unsigned slot, const char* further, char* path, size_t size) {
    std::string_view subkey = core::SlotSubkey(slot);
    // path first receives the settings key and is then overwritten with the whole path; a whole
    // path that does not fit zeroes the buffer, so no partial path is left behind.
    if (subkey.empty() || !BuildSettingsKeyPath(path, size)) return false;
    std::string full = std::string(path) + std::string(subkey) + (further ? further : "");
    if (full.size() >= size) {
        std::memset(path, 0, size);
        return false;
    }
    std::memcpy(path, full.c_str(), full.size() + 1);
    return true;
}

void RebuildKeyCandidates(core::KeyTable& keys, unsigned slot, const core::OfferLists& offers,
                          const core::FunctionTable& functions, int osFamily) {
    // Slots at or past kSlotEmpty have no record to rebuild.
    if (slot >= core::kSlotEmpty) return;
    core::KeyRecord& record = keys.keys[slot];
    char path[512];
    if (KeySubkeyPath(slot, nullptr, path, sizeof path)) {
        // A key without the value reads as 0; with neither key the choice stays.
        uint32_t stored = 0;
        if (ReadDword(path, "Type", &stored)) record.active = static_cast<int32_t>(stored);
        else if (SettingsKeyExists(path)) record.active = 0;
    }
    // The rebuild runs even when no path could be built, using the choice the record already held.
    core::RebuildCandidates(record, offers.lists[slot], functions, osFamily, MachineAvailability());
}

int WriteKeyType(unsigned slot, int32_t function) {
    char path[512];
    if (!KeySubkeyPath(slot, nullptr, path, sizeof path)) return 0;
    return WriteDword(path, "Type", static_cast<uint32_t>(function));
}

int SaveKeyAssignment(core::KeyTable& keys, unsigned slot, const char* name, const char* location) {
    // Only assignable slots are saved; any other slot gives 0 and leaves the record alone.
    if (slot >= core::kAssignableSlots) return 0;
    core::KeyRecord& record = keys.keys[slot];
    const bool own = record.pending == core::kFnProgram || record.pending == core::kFnWebSite;
    // A text that cannot be stored whole stores nothing of the key, its function included.
    if (own && core::FirstTooLong({name ? name : "", location ? location : ""}) >= 0) return 0;
    // The record is made active before the registry write, so it stays active in memory even when
    // the write then fails.
    record.active = record.pending;
    if (!WriteKeyType(slot, record.active)) return 0;
    // Only Program and Web Site carry texts; any other function is finished once its Type is
    // written.
    const char* target = record.active == core::kFnProgram ? "Program\\"
                         : record.active == core::kFnWebSite ? "WebSite\\"
                                                              : nullptr;
    if (!target) return 1;
    char path[512];
    if (!KeySubkeyPath(slot, target, path, sizeof path)) return 0;
    // & rather than && writes Location even when the Name write fails.
    return WriteText(path, "Name", name) & WriteText(path, "Location", location);
}

int ReadKeyTarget(unsigned slot, const char* targetSubkey, const char* valueName, char* buffer, DWORD size) {
    char path[512];
    if (!KeySubkeyPath(slot, targetSubkey, path, sizeof path)) return 0;
    return ReadUserSetting(path, valueName, buffer, size, ValueKind::Text);
}

std::string ReadKeyText(unsigned slot, const char* targetSubkey, const char* valueName) {
    char path[512];
    std::string text;
    if (KeySubkeyPath(slot, targetSubkey, path, sizeof path)) ReadUserText(path, valueName, text);
    return text;
}

int WriteKeyTarget(unsigned slot, const char* targetSubkey, const char* valueName, const char* text) {
    char path[512];
    if (!KeySubkeyPath(slot, targetSubkey, path, sizeof path)) return 0;
    return WriteText(path, valueName, text);
}

uint32_t ReadMenuCount(unsigned slot) {
    std::string path = MenuPath(slot, UINT32_MAX);
    uint32_t raw = 0;
    // A missing path or value passes found as false, and core::MenuCountFrom decides the count
    // from that.
    bool found = !path.empty() && ReadDword(path, "TotalItems", &raw);
    return core::MenuCountFrom(found, raw);
}

int AddMenuItem(unsigned slot) {
    std::string path = MenuPath(slot, UINT32_MAX);
    if (path.empty()) return -1;
    // The current count is the new item's zero-based number: with 3 items stored, the new one is
    // item 3 and TotalItems becomes 4.
    uint32_t item = ReadMenuCount(slot);
    // One more would make the count read as no items at all.
    if (item + 1 >= core::kMaxMenuItems) return -1;
    // Only the count is written here; the item's own values come later through StoreMenuItem.
    if (!WriteDword(path, "TotalItems", item + 1)) return -1;
    return static_cast<int>(item);
}

int StoreMenuItem(unsigned slot, uint32_t item, const char* shortcutField, const char* name, const char* location,
                  uint32_t type) {
    std::string path = MenuPath(slot, item);
    if (item >= core::kMaxMenuItems || path.empty()) return 0;
    // Both texts are checked before anything is written, so a text that is too long leaves the
    // stored item as it was.
    if (core::FirstTooLong({name ? name : "", location ? location : ""}) >= 0) return 0;
    // The field's first character, whole, in the form that no 8-bit byte can be; 0 for none.
    const uint32_t shortcut =
        core::ShortcutToStore(shortcutField ? core::CodePointOf(core::FirstCharacter(shortcutField)) : 0);
    // Any type other than Program or Web Site is stored as Program.
    if (type != core::kFnProgram && type != core::kFnWebSite) type = core::kFnProgram;
    // & tries every write even after one has failed.
    return WriteDword(path, "Shortcut", shortcut) & WriteText(path, "Name", name) &
           WriteText(path, "Location", location) & WriteDword(path, "Type", type);
}

int RemoveMenuItem(unsigned slot, uint32_t item) {
    std::string menu = MenuPath(slot, UINT32_MAX);
    uint32_t count = 0;
    if (menu.empty() || !ReadDword(menu, "TotalItems", &count) || count == 0) return 0;
    // Removing an item that does not exist would delete the real last one.
    if (item >= count || item >= core::kMaxMenuItems) return 0;
    // The count is lowered before any item moves.
    if (!WriteDword(menu, "TotalItems", count - 1)) return 0;
    // Items beyond Item99 cannot exist, so a damaged count never walks past them.
    uint32_t last = count - 1 < core::kMaxMenuItems ? count - 1 : core::kMaxMenuItems - 1;
    // Each later item moves down by one: removing item 1 of 4 copies item 2 into 1 and item 3 into
    // 2, then deletes item 3's subkey.
    for (uint32_t i = item; i < last; ++i) {
        std::string from = MenuPath(slot, i + 1), to = MenuPath(slot, i);
        for (const char* name : {"Name", "Location"}) {
            // Moved whole, whatever its length: renumbering must not lose a text.
            std::string text;
            ReadUserText(from.c_str(), name, text);
            WriteUserSetting(to.c_str(), name, text.c_str(), static_cast<DWORD>(text.size()), REG_SZ);
        }
        for (const char* name : {"Type", "Shortcut"}) {
            uint32_t value = 0;
            // A value that is missing is copied as 0.
            ReadDword(from, name, &value);
            WriteDword(to, name, value);
        }
    }
    // When the removed item is the last one, the loop does nothing and this deletes its subkey
    // directly.
    DeleteUserKey(MenuPath(slot, last).c_str());
    return 1;
}

void CollectUsedShortcuts(unsigned slot, uint32_t editedItem, char* set, size_t size) {
    if (set == nullptr || size == 0) return;
    std::memset(set, 0, size);
    uint32_t count = ReadMenuCount(slot);
    for (uint32_t i = 0; i < count; ++i) {
        // editedItem is one-based, so i + 1 skips the item being edited, and 0 skips nothing.
        if (i + 1 == editedItem) continue;
        const uint32_t shortcut = ReadShortcut(MenuPath(slot, i).c_str());
        if (shortcut) core::AddShortcut(set, size, shortcut);
    }
}

int FormatMenuListEntry(unsigned slot, uint32_t item, char* out, size_t size) {
    std::string path = MenuPath(slot, item);
    if (out == nullptr || size == 0 || item >= core::kMaxMenuItems || path.empty()) return 0;
    std::string name;
    ReadUserText(path.c_str(), "Name", name);
    core::FormatMenuEntry(name, ReadShortcut(path.c_str()), out, size);
    return 1;
}

uint32_t ShortcutCharacter(uint32_t stored) {
    // A legacy byte is decoded in the system's legacy code page; core reads any other value
    // without one.
    return core::IsLegacyShortcutByte(stored) ? ShortcutCharacter(stored, LegacyCodePage())
                                              : core::ShortcutFromStored(stored, 0);
}

uint32_t ShortcutCharacter(uint32_t stored, UINT legacyCodePage) {
    uint32_t legacy = 0;
    if (core::IsLegacyShortcutByte(stored)) {
        const char byte = static_cast<char>(stored);
        wchar_t wide[2] = {};
        // Only a byte that decodes to exactly one UTF-16 unit is used; otherwise legacy stays 0
        // for ShortcutFromStored.
        if (MultiByteToWideChar(legacyCodePage, MB_ERR_INVALID_CHARS, &byte, 1, wide, 2) == 1) legacy = wide[0];
    }
    return core::ShortcutFromStored(stored, legacy);
}

uint32_t ReadShortcut(const char* itemPath) {
    uint32_t stored = 0;
    if (itemPath == nullptr || !ReadDword(itemPath, "Shortcut", &stored)) return 0;
    return ShortcutCharacter(stored);
}

bool ReadMenuItem(unsigned slot, uint32_t item, MenuItemState& state) {
    // state is cleared first, so a false return leaves it empty.
    state = MenuItemState{};
    // The count is checked first, so an item subkey left beyond TotalItems is never read.
    if (item >= ReadMenuCount(slot)) return false;
    const std::string path = MenuPath(slot, item);
    if (path.empty()) return false;
    ReadUserText(path.c_str(), "Name", state.name);
    ReadUserText(path.c_str(), "Location", state.location);
    state.shortcut = ReadShortcut(path.c_str());
    return true;
}

std::vector<MenuItemState> ReadMenuItems(unsigned slot) {
    std::vector<MenuItemState> items;
    const uint32_t count = ReadMenuCount(slot);
    for (uint32_t i = 0; i < count; ++i) {
        MenuItemState state;
        // Each item is pushed even when its read fails, so a vector index always matches the item
        // number.
        ReadMenuItem(slot, i, state);
        items.push_back(state);
    }
    return items;
}

bool MenuItemUnchanged(unsigned slot, uint32_t item, const MenuItemState& listed) {
    MenuItemState now;
    // An item that no longer exists counts as changed.
    return ReadMenuItem(slot, item, now) && now == listed;
}

bool ShortcutTaken(unsigned slot, uint32_t editedItem, uint32_t character) {
    // Having no shortcut never clashes with another item.
    if (character == 0) return false;
    const uint32_t count = ReadMenuCount(slot);
    for (uint32_t i = 0; i < count; ++i)
        if (i + 1 != editedItem && ReadShortcut(MenuPath(slot, i).c_str()) == character) return true;
    return false;
}

}  // namespace common
