#include "browser_rules.h"

#include "menu_rules.h"

#include <cstring>
#include <string>

#include "ascii_text.h"
#include "text_cut.h"

namespace core {

namespace {

constexpr size_t kKeyNameTagLength = 9;  // "%KEYNAME%"

}  // namespace

std::string MenuCaption(std::string_view name, uint32_t shortcut) {
    std::string caption(name);
    // The accelerator is the character itself, in any script.
    const std::string c = ShortcutText(shortcut);
    if (!c.empty()) {
        caption += " (&";
        caption += c;
        caption += ')';
    }
    return caption;
}

MenuPlacement PlaceKeyMenu(Point cursor, long width, long height, int osFamily) {
    MenuPlacement placement{cursor, false, false, false, {0, 0}};
    if (osFamily == 2 || osFamily == 4) {
        // Windows 98 and Me cannot align the menu, so the anchor moves away from the edges.
        if (placement.anchor.x > width - 250) placement.anchor.x = width - 250;
        if (placement.anchor.y > height - 200) placement.anchor.y = height - 200;
        placement.moveCursor = true;
        return placement;
    }
    if (cursor.x >= width / 2) {
        placement.rightAlign = true;
        placement.clickOffset.x = -5;
    }
    if (cursor.y >= height / 2) {
        placement.bottomAlign = true;
        placement.clickOffset.y = -5;
    }
    return placement;
}

void ReplaceKeyName(const char* templateText, char* output, size_t size, std::string_view name,
                    unsigned codePage) {
    if (templateText == nullptr || output == nullptr || size == 0) return;
    size_t length = strnlen(output, size);
    if (length == size) {  // the caller's buffer was not zero-filled: start it afresh
        std::memset(output, 0, size);
        length = 0;
    }
    std::string text;
    for (const char* p = templateText; *p != 0;) {
        if (*p == '%') {
            text += name;
            // Skip the tag's nine characters, but never past the template's end.
            for (size_t i = 0; i < kKeyNameTagLength && *p != 0; ++i) ++p;
        } else {
            text += *p;
            ++p;
        }
    }
    // What does not fit is cut off whole characters at a time.
    CopyTextCut(output + length, size - length, text, codePage);
}

namespace {

// Blanks and quotes would split or extend a command line; control characters have no
// place in an address and can end or break one.
bool HasOnlyAddressCharacters(std::string_view address) {
    for (char c : address) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f || c == '"') return false;
    }
    return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace

bool IsWebAddress(std::string_view address) {
    static constexpr std::string_view kSchemes[] = {"http", "https", "ftp"};
    if (!HasOnlyAddressCharacters(address)) return false;
    const size_t colon = address.find(':');
    if (colon == std::string_view::npos) return false;
    const std::string_view scheme = address.substr(0, colon);
    bool known = false;
    for (std::string_view s : kSchemes) known = known || EqualsNoCase(scheme, s);
    const std::string_view rest = address.substr(colon + 1);
    return known && rest.size() > 2 && rest.substr(0, 2) == "//";
}

bool IsMailAddress(std::string_view address) {
    constexpr std::string_view kScheme = "mailto:";
    return HasOnlyAddressCharacters(address) && address.size() > kScheme.size() &&
           StartsWithNoCase(address, kScheme);
}

std::string QuotedArgument(std::string_view address) {
    if (address.find('"') != std::string_view::npos) return {};
    size_t trailing = 0;
    while (trailing < address.size() && address[address.size() - 1 - trailing] == '\\') ++trailing;
    std::string quoted = "\"";
    quoted += address;
    quoted.append(trailing, '\\');
    quoted += '"';
    return quoted;
}

}  // namespace core
