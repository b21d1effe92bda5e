#pragma once
// Rules of a key's popup menu items: numbering, limits and shortcut characters.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace core {

inline constexpr uint32_t kMaxMenuItems = 100;     // Item00 to Item99
// Used shortcuts: up to 100 characters of up to four UTF-8 bytes each, zero-terminated.
inline constexpr size_t kShortcutSetBytes = 100 * 4 + 1;

// "Item" and the zero-based number in two digits; empty for numbers above 99.
std::string MenuItemName(uint32_t item);
// "TotalItems": missing or above 99 counts as 0.
uint32_t MenuCountFrom(bool found, uint32_t raw);
// "Shortcut" holds the character's code point: 21 to 126 as the suite always stored
// them, and a letter of any script above 126 (from U+00A1 on, no surrogate). Only such
// a code is shown, reserved and made the menu item's accelerator.
bool IsShortcutCode(uint32_t code);
// The shortcut's character in UTF-8; empty when the code is not a shortcut.
std::string ShortcutText(uint32_t code);
// The item list's entry: the name, and " (c)" when the shortcut is a valid one. The
// result fits size bytes with its terminator; a long name is cut before the suffix.
void FormatMenuEntry(std::string_view name, uint32_t shortcut, char* out, size_t size);
// Adds a shortcut's character (UTF-8) to a zero-terminated set of size bytes, whole or
// not at all.
void AddShortcut(char* set, size_t size, uint32_t code);

}  // namespace core
