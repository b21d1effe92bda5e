#pragma once
// Which browser family a window belongs to and which command drives it: what the engine
// and the keyboard hook library both decide for a browser key. No Windows calls.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace core {

enum class WindowFamily { InternetExplorer, ShellFolder, Netscape4, Mozilla, HtmlHelp, Other };

WindowFamily FamilyOfWindow(std::string_view windowClass, std::string_view windowText);
// Whether FamilyOfWindow looks at the window's text for this class; for every other
// class the text need not be read.
bool FamilyNeedsText(std::string_view windowClass);
// 0x60000 for Mozilla, 0x40007 for Netscape 4, 0 for everything else.
uint32_t BrowserFamilyValue(WindowFamily family);

struct BrowserAction {
    enum Kind { None, AppCommand, Command, OpenFavorites } kind;
    uint32_t value;  // WM_APPCOMMAND's lParam, or WM_COMMAND's wParam
};
// The command of a browser key (slots 0 search, 9 back, 10 forward, 11 favourites,
// 12 stop, 13 refresh) for a window family.
BrowserAction BrowserActionFor(WindowFamily family, uint64_t slot, int osFamily);

// Whether a key with this active function is carried out by a browser command alone
// (functions 22 to 26 on the slots BrowserActionFor knows): the hook library may then
// carry its press out itself, on the hook's thread, before the engine hears of it.
bool IsBrowserCommandKey(uint64_t slot, int32_t function);

}  // namespace core
