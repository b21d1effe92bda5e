#pragma once
// Decisions of the key dispatcher that need no window: menu captions, the menu's
// anchor, the key name put into texts, web and mail addresses; with the browser family
// of a window and its command (browser_family.h).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "browser_family.h"

namespace core {

// A key menu item's caption: the name, and " (&c)" when the shortcut is a character.
std::string MenuCaption(std::string_view name, uint32_t shortcut);

struct Point {
    long x, y;
};
struct MenuPlacement {
    Point anchor;
    bool moveCursor;
    bool rightAlign, bottomAlign;
    Point clickOffset;
};
// Where the key menu opens for a cursor position on a screen of the given size.
MenuPlacement PlaceKeyMenu(Point cursor, long screenWidth, long screenHeight, int osFamily);

// Copies the template into the zero-filled output, putting name in place of each
// "%KEYNAME%": any percent sign appends the name and skips nine characters of the
// template. The output never grows past size - 1 bytes, and a cut keeps whole
// characters of the code page.
void ReplaceKeyName(const char* templateText, char* output, size_t size, std::string_view name,
                    unsigned codePage = 1252);

// Whether an address is a web address the suite may store and open: scheme http, https
// or ftp in any case, then "://" and something after it, and no blank, double quote or
// control character anywhere, so it stays one argument of a command line and one
// address for the shell. Anything else (a file, a program, a script, another program's
// scheme) is refused.
bool IsWebAddress(std::string_view address);

// Whether an address is a mail address for the mail route: "mailto:" in any case and
// something after it, with the same characters refused as for a web address.
bool IsMailAddress(std::string_view address);

// An address as one argument of a command line: in double quotes, with the backslashes
// that end it doubled so the closing quote stays a quote. Empty for an address that
// holds a double quote (IsWebAddress never passes one).
std::string QuotedArgument(std::string_view address);

}  // namespace core
