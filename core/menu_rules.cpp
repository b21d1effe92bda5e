#include "menu_rules.h"

#include <cstring>

namespace core {

std::string MenuItemName(uint32_t item) {
    if (item >= kMaxMenuItems) return {};
    std::string name = "Item";
    name += static_cast<char>('0' + item / 10);
    name += static_cast<char>('0' + item % 10);
    return name;
}

uint32_t MenuCountFrom(bool found, uint32_t raw) { return found && raw < kMaxMenuItems ? raw : 0; }

bool IsShortcutCode(uint32_t code) { return code >= 21 && code <= 126; }

void FormatMenuEntry(std::string_view name, uint32_t shortcut, char* out, size_t size) {
    if (out == nullptr || size == 0) return;
    std::string text(name);
    if (IsShortcutCode(shortcut)) {
        text += " (";
        text += static_cast<char>(shortcut);
        text += ')';
    }
    size_t n = text.size() < size ? text.size() : size - 1;
    std::memcpy(out, text.data(), n);
    out[n] = 0;
}

void AddShortcut(char* set, size_t size, char c) {
    if (set == nullptr || size == 0) return;
    size_t length = 0;
    while (length < size - 1 && set[length] != 0) ++length;
    if (length >= size - 1) return;
    set[length] = c;
    set[length + 1] = 0;
}

}  // namespace core
