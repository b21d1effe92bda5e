#pragma once
// Cutting 8-bit text to a buffer without splitting a character: a UTF-8 sequence or a
// double-byte pair of the East Asian code pages stays whole or goes whole.
#include <cstddef>
#include <string_view>

namespace core {

inline constexpr unsigned kCodePageUtf8 = 65001;
// A path of MAX_PATH (260) UTF-16 units needs up to three bytes a unit in UTF-8 (a
// surrogate pair, two units, needs four): path buffers of 8-bit text are this large.
inline constexpr size_t kPathTextBytes = 260 * 3;

// The longest prefix of text, at most maxBytes long, that ends on a character boundary
// of the code page (65001, 932, 936, 949, 950; any other counts one byte a character).
size_t CharacterSafeLength(std::string_view text, size_t maxBytes, unsigned codePage);

// The length of text without a character cut short at its end (another program's text
// that filled a buffer may end in part of one).
size_t CompleteLength(std::string_view text, unsigned codePage);

// Copies as much of text as fits with its terminator into buffer (size bytes), cut on a
// character boundary, and zero-fills the rest; the number of bytes copied.
size_t CopyTextCut(char* buffer, size_t size, std::string_view text, unsigned codePage);

}  // namespace core
