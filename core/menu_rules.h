#pragma once
// Rules of a key's popup menu items: numbering, limits and shortcut characters.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace core {

inline constexpr uint32_t kMaxMenuItems = 100;     // Item00 to Item99
inline constexpr size_t kShortcutSetBytes = 100;   // used shortcuts, zero-terminated

// "Item" and the zero-based number in two digits; empty for numbers above 99.
std::string MenuItemName(uint32_t item);
// "TotalItems": missing or above 99 counts as 0.
uint32_t MenuCountFrom(bool found, uint32_t raw);
// A shortcut character is shown and reserved only when its code is 21 to 126.
bool IsShortcutCode(uint32_t code);
// The item list's entry: the name, and " (c)" when the shortcut is a valid one. The
// result fits size bytes with its terminator; a long name is cut before the suffix.
void FormatMenuEntry(std::string_view name, uint32_t shortcut, char* out, size_t size);
// Adds a character to a zero-terminated set of at most size - 1 characters.
void AddShortcut(char* set, size_t size, char c);

}  // namespace core
