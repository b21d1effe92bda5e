#pragma once
// The pages of the settings sheet. Each page lives in a file of its own; the sheet
// (sheet.cpp) puts the ten of them together.
#include <windows.h>

namespace engine::settings {

// Dialog procedures of the option pages. WM_INITDIALOG's lParam is the page's
// PROPSHEETPAGEA, whose lParam is the live core::KeyRecord the page edits (Play/Pause:
// slot 15's, Media: slot 5's) or 0 (Sleep, Options, Wireless).
INT_PTR CALLBACK PlayPausePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);  // template 103
INT_PTR CALLBACK MediaPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);      // template 112
INT_PTR CALLBACK SleepPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);      // templates 108, 110
INT_PTR CALLBACK OptionsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);    // template 109
INT_PTR CALLBACK WirelessPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);   // template 111

}  // namespace engine::settings
