#pragma once
// Comparisons of ASCII texts (class names, schemes) without regard to case. Inline: the
// hook library takes what it uses of core without the rest of an object.
#include <cstddef>
#include <string_view>

namespace core {

inline char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

}  // namespace core
