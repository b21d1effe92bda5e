#include "text_cut.h"

#include <cstring>

namespace core {

namespace {

bool IsDoubleByteLead(unsigned codePage, unsigned char byte) {
    switch (codePage) {
    case 932: return (byte >= 0x81 && byte <= 0x9f) || (byte >= 0xe0 && byte <= 0xfc);
    case 936:
    case 949:
    case 950: return byte >= 0x81 && byte <= 0xfe;
    default: return false;
    }
}

bool IsUtf8Continuation(unsigned char byte) { return (byte & 0xc0) == 0x80; }

}  // namespace

size_t CharacterSafeLength(std::string_view text, size_t maxBytes, unsigned codePage) {
    if (text.size() <= maxBytes) return text.size();
    if (codePage == kCodePageUtf8) {
        // Drop what is left of the character cut in two, and of any broken one before it.
        size_t end = maxBytes;
        for (size_t shorter; (shorter = CompleteLength(text.substr(0, end), codePage)) != end;) end = shorter;
        return end;
    }
    if (codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950) {
        // Trail bytes look like single bytes, so walk from the start.
        size_t at = 0;
        while (at < text.size()) {
            size_t width = IsDoubleByteLead(codePage, static_cast<unsigned char>(text[at])) ? 2 : 1;
            if (at + width > maxBytes) break;
            at += width;
        }
        return at;
    }
    return maxBytes;
}

size_t CompleteLength(std::string_view text, unsigned codePage) {
    if (codePage == kCodePageUtf8) {
        // The last character's first byte, and how many bytes it announces.
        size_t start = text.size();
        for (size_t back = 0; back < 4 && start > 0; ++back) {
            --start;
            if (!IsUtf8Continuation(static_cast<unsigned char>(text[start]))) break;
        }
        if (start == text.size()) return text.size();
        const unsigned char lead = static_cast<unsigned char>(text[start]);
        const size_t width = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 1;
        return start + width > text.size() ? start : text.size();
    }
    if (codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950) {
        // A lead byte whose trail byte is missing ends it.
        size_t at = 0;
        while (at < text.size()) {
            const size_t width = IsDoubleByteLead(codePage, static_cast<unsigned char>(text[at])) ? 2 : 1;
            if (at + width > text.size()) return at;
            at += width;
        }
    }
    return text.size();
}

size_t CopyTextCut(char* buffer, size_t size, std::string_view text, unsigned codePage) {
    if (buffer == nullptr || size == 0) return 0;
    std::memset(buffer, 0, size);
    // A zero inside the text ends it, as it would in the buffer.
    text = text.substr(0, text.find('\0'));
    size_t length = CharacterSafeLength(text, size - 1, codePage);
    std::memcpy(buffer, text.data(), length);
    return length;
}

}  // namespace core
