#pragma once
// The one rule for a text a person gives the suite (a name, a location, a program path,
// a web address, an address taken from a browser): the store keeps 255 padded bytes,
// so the text's stored form (UTF-8 in the suite's programs) may be at most 254 bytes.
// A longer text is refused as a whole and the person is told; it is never cut.
// And the first character of a text, which a menu item's shortcut is.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "settings_values.h"

namespace core {

inline constexpr size_t kTypedTextLimit = kRegistryTextBytes - 1;  // 254 bytes

// Whether the text can be stored whole.
bool TypedTextFits(std::string_view text);

// The fields of a record that are checked together before any of it is written: the
// first one that does not fit, or -1 when all fit.
int FirstTooLong(std::initializer_list<std::string_view> texts);

// The UTF-8 sequence of the first character of text; empty when text is empty or does
// not start with a whole, valid UTF-8 character.
std::string_view FirstCharacter(std::string_view text);
// The code point of a whole UTF-8 character (as FirstCharacter gives it); 0 for none.
uint32_t CodePointOf(std::string_view character);
// The UTF-8 form of a code point; empty for one that is not a character.
std::string Utf8Of(uint32_t code);

}  // namespace core
