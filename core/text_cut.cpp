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
        // Back up over continuation bytes to the start of the character cut in two.
        size_t end = maxBytes;
        while (end > 0 && IsUtf8Continuation(static_cast<unsigned char>(text[end]))) --end;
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
