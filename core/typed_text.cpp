/*
 * Checks texts against the 254-byte store limit, and a strict UTF-8 decoder that FirstCharacter
 * and CodePointOf both use, so a character one gives is one the other converts. Utf8Of encodes in
 * the other direction, for valid code points only.
 */
#include "typed_text.h"

namespace core {

bool TypedTextFits(std::string_view text) { return text.size() <= kTypedTextLimit; }

// The result is the position in list order: {"a", 300 bytes, 400 bytes} gives 1.
int FirstTooLong(std::initializer_list<std::string_view> texts) {
    int index = 0;
    for (std::string_view text : texts) {
        if (!TypedTextFits(text)) return index;
        ++index;
    }
    return -1;
}

namespace {

// The length of the UTF-8 sequence that starts at text[0] with its code point, or 0 for
// a sequence that is cut, overlong, a surrogate or past U+10FFFF.
size_t Decode(std::string_view text, uint32_t* code) {
    if (text.empty()) return 0;
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    size_t length = 0;
    uint32_t value = 0, least = 0;
    if (lead < 0x80) {
        *code = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, least = 0x10000;
    } else {
        // A lone continuation byte (0x80-0xBF) or a byte from 0xF8 up cannot start a sequence.
        return 0;
    }
    // A sequence cut off by the end of the text is rejected, not shortened.
    if (text.size() < length) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        value = value << 6 | (byte(i) & 0x3F);
    }
    // Overlong forms fail the least check: C0 80 decodes to 0, which is below 0x80.
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    *code = value;
    return length;
}

}  // namespace

std::string_view FirstCharacter(std::string_view text) {
    uint32_t code = 0;
    // A rejected start makes Decode return 0, so the substring is empty.
    return text.substr(0, Decode(text, &code));
}

uint32_t CodePointOf(std::string_view character) {
    uint32_t code = 0;
    // The whole view must be exactly one character: "ab" gives 0, and so does a lone zero byte.
    return Decode(character, &code) == character.size() && !character.empty() ? code : 0;
}

std::string Utf8Of(uint32_t code) {
    std::string out;
    // Code 0 is refused as well, so a failed CodePointOf never turns into text.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return out;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        // For example, U+00E9 gives 0xC0|3 = C3, then 0x80|0x29 = A9.
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | code >> 18);
        out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

}  // namespace core
