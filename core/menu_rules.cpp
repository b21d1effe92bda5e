/*
 * Names menu items Item00 to Item99, bounds TotalItems, and converts a shortcut between code
 * point, stored value and UTF-8 for the item list and the set of used shortcuts.
 */
#include "menu_rules.h"

#include <cstring>

#include "text_cut.h"
#include "typed_text.h"

namespace core {

std::string MenuItemName(uint32_t item) {
    if (item >= kMaxMenuItems) return {};
    std::string name = "Item";
    // Tens digit then units digit, so item 7 gives Item07.
    name += static_cast<char>('0' + item / 10);
    name += static_cast<char>('0' + item % 10);
    return name;
}

uint32_t MenuCountFrom(bool found, uint32_t raw) { return found && raw < kMaxMenuItems ? raw : 0; }

bool IsShortcutCode(uint32_t code) {
    if (code >= 21 && code <= 126) return true;
    return code >= 0xA1 && code <= 0xFFFF && !(code >= 0xD800 && code <= 0xDFFF);
}

uint32_t ShortcutToStore(uint32_t codePoint) {
    if (!IsShortcutCode(codePoint)) return 0;
    // U+00E9 is stored as 0x110000 + 0xE9 = 0x1100E9, so it is never read back as an 8-bit byte.
    // ASCII codes and codes from U+0100 on are stored as they are.
    return codePoint >= 0x80 && codePoint <= 0xFF ? kWideShortcutBase + codePoint : codePoint;
}

bool IsLegacyShortcutByte(uint32_t stored) { return stored >= 0x80 && stored <= 0xFF; }

uint32_t ShortcutFromStored(uint32_t stored, uint32_t legacyCharacter) {
    uint32_t code = stored;
    if (IsLegacyShortcutByte(stored)) code = legacyCharacter;
    else if (stored >= kWideShortcutBase + 0x80 && stored <= kWideShortcutBase + 0xFF) code = stored - kWideShortcutBase;
    return IsShortcutCode(code) ? code : 0;
}

std::string ShortcutText(uint32_t code) { return IsShortcutCode(code) ? Utf8Of(code) : std::string(); }

void FormatMenuEntry(std::string_view name, uint32_t shortcut, char* out, size_t size) {
    if (out == nullptr || size == 0) return;
    std::string text(name);
    if (IsShortcutCode(shortcut)) {
        text += " (";
        text += ShortcutText(shortcut);
        text += ')';
    }
    // Only shown: a name too long for the list's buffer is cut between characters.
    CopyTextCut(out, size, text, kCodePageUtf8);
}

void AddShortcut(char* set, size_t size, uint32_t code) {
    if (set == nullptr || size == 0) return;
    const std::string c = ShortcutText(code);
    size_t length = 0;
    while (length < size - 1 && set[length] != 0) ++length;
    // An invalid code or a character that would not fit whole with the terminator leaves the set
    // unchanged.
    if (c.empty() || length + c.size() > size - 1) return;
    std::memcpy(set + length, c.data(), c.size());
    set[length + c.size()] = 0;
}

}  // namespace core
