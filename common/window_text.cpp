/*
 * Reads and writes the texts of the suite's own controls. The buffer is sized from the measured
 * length, so no fixed buffer cuts a text. ControlText reads through the ANSI calls and retries
 * with more room while a read fills its buffer, and DialogItemText goes through it. The
 * shortcut-field pair works on UTF-16 and converts to and from UTF-8.
 */
#include "window_text.h"

namespace common {

std::string ControlText(HWND control) {
    if (!control) return {};
    // A text may grow between the two calls (or be counted short in a multi-byte code
    // page): read again with more room while the read filled it.
    int room = GetWindowTextLengthA(control) + 1;
    // Each pass grows the room as room * 2 + 16, for example 6, then 28, then 72, then 160. After
    // four passes that each fill their buffer, the function gives up.
    for (int tries = 0; tries < 4; ++tries) {
        std::string text(static_cast<size_t>(room), '\0');
        const int got = GetWindowTextA(control, text.data(), room);
        // A read of room - 1 characters may have been cut, so only a shorter read is taken as
        // whole. For "Hello", room 6 reads 5 and tries again; room 28 reads 5 and returns. A
        // result of 0 or less covers an empty control and a failed read.
        if (got < room - 1 || got <= 0) {
            text.resize(got > 0 ? static_cast<size_t>(got) : 0);
            return text;
        }
        room = room * 2 + 16;
    }
    // A text still filling 160 or more bytes after four reads comes back empty rather than cut.
    return {};
}

std::string DialogItemText(HWND dialog, int id) { return ControlText(GetDlgItem(dialog, id)); }

std::string ShortcutFieldText(HWND field) {
    if (!field) return {};
    const int length = GetWindowTextLengthW(field);
    if (length <= 0) return {};
    std::wstring wide(static_cast<size_t>(length) + 1, L'\0');
    const int got = GetWindowTextW(field, wide.data(), length + 1);
    wide.resize(got > 0 ? static_cast<size_t>(got) : 0);
    if (wide.empty()) return {};
    // The case change runs on the UTF-16 text before conversion, so letters outside ASCII are
    // raised too.
    CharUpperBuffW(wide.data(), static_cast<DWORD>(wide.size()));
    // The first call only counts the UTF-8 bytes; the second writes exactly that many.
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr,
                                          nullptr);
    if (bytes <= 0) return {};
    std::string text(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), bytes, nullptr, nullptr);
    return text;
}

void SetShortcutFieldText(HWND field, const std::string& utf8) {
    if (!field) return;
    std::wstring wide;
    // An empty input counts 0 units, so the field is set to an empty text.
    const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    if (units > 0) {
        wide.resize(static_cast<size_t>(units));
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), units);
    }
    SetWindowTextW(field, wide.c_str());
}

}  // namespace common
