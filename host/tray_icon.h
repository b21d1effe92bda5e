#pragma once
// The host's icon in the notification area (id 200, callback 1126) and its menu 201.
#include <windows.h>

namespace host {

// Adds the icon with tip string 200; false when the icon is missing or the shell
// refused it.
bool AddTrayIcon(HINSTANCE instance, HWND window);
// Whether the shell reports the icon's events as version 4 (the event in the low word of
// the callback's lParam, the icon's anchor in its wParam).
bool TrayIconVersion4();
// After a change of the display's scale: gives the icon the picture of the task bar's
// new small-icon size when that size changed; false when nothing was changed.
bool FollowTrayScale(HINSTANCE instance, HWND window);
// Deletes the icon; `alternate` names the icon that is loaded first (179, else 128).
void RemoveTrayIcon(HINSTANCE instance, HWND window, bool alternate);
// Shows menu 201 at the point given (null: the cursor); the chosen command reaches
// `window` as WM_COMMAND.
void ShowTrayMenu(HINSTANCE instance, HWND window, const POINT* at = nullptr);

}  // namespace host
