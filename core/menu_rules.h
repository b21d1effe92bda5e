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
// A character a shortcut can be: 21 to 126 as the suite always had them, and a letter
// of any script of the Basic Multilingual Plane from U+00A1 on (one UTF-16 unit, no
// surrogate): a menu's accelerator is one unit, so a character of two would share it.
// Only such a character is shown, reserved and made the menu item's accelerator.
bool IsShortcutCode(uint32_t code);
// The shortcut's character in UTF-8; empty when the code is not a shortcut.
std::string ShortcutText(uint32_t code);

// What "Shortcut" holds. An 8-bit version stored the character's byte in the system's
// ANSI code page (0x80 to 0xFF for a letter beyond ASCII), so a stored 0x80 to 0xFF is
// always read as such a byte. A character of U+0080 to U+00FF is therefore stored as
// kWideShortcutBase + its code point, past the last code point, where no byte and no
// character can be; ASCII and characters from U+0100 on are stored as their code point.
inline constexpr uint32_t kWideShortcutBase = 0x110000;
// The value to store for a character (0 for none or one that is no shortcut).
uint32_t ShortcutToStore(uint32_t codePoint);
// Whether a stored value is an 8-bit version's byte, to be read in the ANSI code page.
bool IsLegacyShortcutByte(uint32_t stored);
// The character a stored value means, 0 for none. For an 8-bit byte the caller gives
// the character the byte is in the system's ANSI code page (legacyCharacter).
uint32_t ShortcutFromStored(uint32_t stored, uint32_t legacyCharacter);
// The item list's entry: the name, and " (c)" when the shortcut is a valid one. The
// result fits size bytes with its terminator; a long name is cut before the suffix.
void FormatMenuEntry(std::string_view name, uint32_t shortcut, char* out, size_t size);
// Adds a shortcut's character (UTF-8) to a zero-terminated set of size bytes, whole or
// not at all.
void AddShortcut(char* set, size_t size, uint32_t code);

}  // namespace core
