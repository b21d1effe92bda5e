#include "browser_rules.h"

#include "menu_rules.h"

#include <cstring>
#include <string>

#include "text_cut.h"

namespace core {

namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

constexpr size_t kNetscapeTextChars = 500;
constexpr size_t kKeyNameTagLength = 9;  // "%KEYNAME%"

BrowserAction App(uint32_t n) { return {BrowserAction::AppCommand, n << 16}; }
BrowserAction Cmd(uint32_t n) { return {BrowserAction::Command, n}; }
constexpr BrowserAction kNone{BrowserAction::None, 0};
constexpr BrowserAction kFavorites{BrowserAction::OpenFavorites, 0};

}  // namespace

WindowFamily FamilyOfWindow(std::string_view windowClass, std::string_view windowText) {
    if (EqualsNoCase(windowClass, "IEFrame")) return WindowFamily::InternetExplorer;
    if (EqualsNoCase(windowClass, "ExploreWClass") || EqualsNoCase(windowClass, "CabinetWClass"))
        return WindowFamily::ShellFolder;
    if (windowClass.find("Afx:400000:b") != std::string_view::npos &&
        windowText.substr(0, kNetscapeTextChars).find("Netscape") != std::string_view::npos)
        return WindowFamily::Netscape4;
    if (EqualsNoCase(windowClass, "MozillaWindowClass")) return WindowFamily::Mozilla;
    if (EqualsNoCase(windowClass, "HH Parent")) return WindowFamily::HtmlHelp;
    return WindowFamily::Other;
}

uint32_t BrowserFamilyValue(WindowFamily family) {
    if (family == WindowFamily::Mozilla) return 0x60000;
    if (family == WindowFamily::Netscape4) return 0x40007;
    return 0;
}

BrowserAction BrowserActionFor(WindowFamily family, uint64_t slot, int osFamily) {
    // Columns: search, back, forward, favourites, stop, refresh.
    int column;
    switch (slot) {
    case 0: column = 0; break;
    case 9: column = 1; break;
    case 10: column = 2; break;
    case 11: column = 3; break;
    case 12: column = 4; break;
    case 13: column = 5; break;
    default: return kNone;
    }
    switch (family) {
    case WindowFamily::InternetExplorer: {
        const BrowserAction row[] = {App(5), App(1), App(2), App(6), App(4), App(3)};
        return row[column];
    }
    case WindowFamily::ShellFolder: {
        const BrowserAction row[] = {Cmd(41521), Cmd(41249), Cmd(41250), Cmd(41522), Cmd(41498),
                                     Cmd(osFamily == 1 ? 41061 : 41504)};
        return row[column];
    }
    case WindowFamily::Netscape4: {
        const BrowserAction row[] = {Cmd(32910), Cmd(32780), Cmd(32781), kFavorites, Cmd(32795), Cmd(32782)};
        return row[column];
    }
    case WindowFamily::HtmlHelp: {
        const BrowserAction row[] = {kNone, Cmd(204), Cmd(209), kFavorites, Cmd(202), Cmd(203)};
        return row[column];
    }
    case WindowFamily::Mozilla:
    case WindowFamily::Other: {
        const BrowserAction row[] = {kNone, App(1), App(2), kFavorites, App(4), App(3)};
        return row[column];
    }
    }
    return kNone;
}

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
