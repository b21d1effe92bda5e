#pragma once
// Texts of the suite's own controls, read whole: the length is measured first and the
// text read into room for all of it, so no fixed buffer cuts what a person typed.
// (Another program's windows are read through other_windows.h, with a time-out.)
#include <windows.h>

#include <string>

namespace common {

// The control's whole text in the process's code page (UTF-8 in the suite's programs).
std::string ControlText(HWND control);
std::string DialogItemText(HWND dialog, int id);

// A shortcut field's whole text as UTF-8 in upper case, whatever the process's code
// page, and the text written back the same way: the character stays the one typed.
std::string ShortcutFieldText(HWND field);
void SetShortcutFieldText(HWND field, const std::string& utf8);

}  // namespace common
