#pragma once
// The key assignment pages (template 101): Search, Web/Home, Mail, My Computer and
// Calculator. Each page has two modes, each with its own dialog procedure: a function,
// program or web site of the key, or the key's popup menu.
#include <windows.h>

#include <cstdint>

#include "key_assignments.h"

namespace engine {

// The host's request to switch a key page between its modes (message 2049).
void SwitchKeyPageMode(HWND page, LPARAM mode);

}  // namespace engine

namespace engine::settings {

INT_PTR CALLBACK KeyPageWebProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK KeyPageMenuProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

// The key's own program (function 12): a file chosen by the user fills Location, and
// Name with the file's description; the key's own web site (13): the hint on how a web
// page is captured. owner holds the Name and Location fields.
void BrowseForKeyTarget(HWND owner, unsigned slot, int32_t function);

// Tells that a text is too long to be stored whole (a message box owned by owner);
// the field keeps the text so that it can be shortened.
void TellTooLong(HWND owner, UINT messageId);

// Tells the user a text of the sheet's language (a message box owned by owner).
void Tell(HWND owner, UINT messageId);

// The menu item dialog (template 118) for the key's item in edit; stores on OK, when the
// item is still the one listed (the other window may have changed it meanwhile). True
// when it stored the item.
bool RunMenuItemDialog(HWND page, unsigned slot, const common::MenuItemState* listed);

}  // namespace engine::settings
