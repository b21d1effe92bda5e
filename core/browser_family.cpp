/*
 * Sorts a window into a browser family by its class name, and for one class by its text. It then
 * maps a browser key's slot to a column of that family's row of commands. A command is either a
 * WM_APPCOMMAND value, a WM_COMMAND id, or an instruction to open favourites. Classes are compared
 * without regard to ASCII case, except the Netscape class test, which is an exact substring
 * search.
 */
#include "browser_family.h"

#include "ascii_text.h"

namespace core {

namespace {

// Only the first 500 characters of the window text are searched for "Netscape".
constexpr size_t kNetscapeTextChars = 500;

// The app command goes into the high word of lParam: App(5) gives 0x50000.
BrowserAction App(uint32_t n) { return {BrowserAction::AppCommand, n << 16}; }
BrowserAction Cmd(uint32_t n) { return {BrowserAction::Command, n}; }
constexpr BrowserAction kNone{BrowserAction::None, 0};
constexpr BrowserAction kFavorites{BrowserAction::OpenFavorites, 0};

}  // namespace

bool FamilyNeedsText(std::string_view windowClass) {
    // The marker may sit anywhere in the class name, and its case must match.
    return windowClass.find("Afx:400000:b") != std::string_view::npos;
}

// The tests run in order and the first match wins. A window whose class holds the Afx marker but
// whose text lacks "Netscape" is still tested against the later classes.
WindowFamily FamilyOfWindow(std::string_view windowClass, std::string_view windowText) {
    if (EqualsNoCase(windowClass, "IEFrame")) return WindowFamily::InternetExplorer;
    if (EqualsNoCase(windowClass, "ExploreWClass") || EqualsNoCase(windowClass, "CabinetWClass"))
        return WindowFamily::ShellFolder;
    if (FamilyNeedsText(windowClass) &&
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

bool IsBrowserCommandKey(uint64_t slot, int32_t function) {
    constexpr int32_t kFirst = 22, kLast = 26;
    // For example, slot 11 with function 22 qualifies, while slot 5 with function 22 or slot 11
    // with function 27 does not.
    return function >= kFirst && function <= kLast && (slot == 0 || (slot >= 9 && slot <= 13));
}

BrowserAction BrowserActionFor(WindowFamily family, uint64_t slot, int osFamily) {
    // Columns: search, back, forward, favourites, stop, refresh.
    int column;
    // Slots other than 0 and 9 to 13 get no action, whatever the family.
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
        // The favourites column is not a message here: the caller opens the favourites itself.
        const BrowserAction row[] = {Cmd(32910), Cmd(32780), Cmd(32781), kFavorites, Cmd(32795), Cmd(32782)};
        return row[column];
    }
    case WindowFamily::HtmlHelp: {
        // HTML Help has no search command, so search does nothing there.
        const BrowserAction row[] = {kNone, Cmd(204), Cmd(209), kFavorites, Cmd(202), Cmd(203)};
        return row[column];
    }
    // Mozilla and unknown windows share the plain app-command row, again without search.
    case WindowFamily::Mozilla:
    case WindowFamily::Other: {
        const BrowserAction row[] = {kNone, App(1), App(2), kFavorites, App(4), App(3)};
        return row[column];
    }
    }
    // Reached only for a family value outside the enumeration.
    return kNone;
}

}  // namespace core
