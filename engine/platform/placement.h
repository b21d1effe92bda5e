#pragma once
// Where the engine's small windows appear: on the monitor of the window in front (the
// one the user works on), whatever the number of monitors.
#include <windows.h>

#include "screen_place.h"

namespace engine {

// WM_DPICHANGED, which older headers lack: a window of ours is now on a monitor of
// another scale (wParam: the new DPI; lParam: the rectangle Windows suggests).
inline constexpr UINT kWmDpiChanged = 0x02E0;

// The monitor that holds most of the window in front; the primary one when there is
// none in front or it lies off every monitor.
HMONITOR MonitorInFront();
// Where a window of ours belongs on a monitor, at the corner or in the middle: its
// rectangle there, sized as that monitor's scale makes it (Windows scales it there).
core::ScreenRect PlaceFor(HWND window, HMONITOR monitor, core::PlaceKind kind);
// Moves a window of ours to the corner or the middle of a monitor, placed from the size
// it has at that monitor's scale (Windows scales it there), topmost, with the extra
// SetWindowPos flags given (showing, not activating).
void PlaceOnMonitor(HWND window, HMONITOR monitor, core::PlaceKind kind, UINT flags);
// WM_DPICHANGED in the dialog procedure of such a window: lets the dialog manager scale
// it (and its controls and font), takes the suggested size where nothing did (an older
// Windows, Wine), and places it again, from its new size, on the monitor it is on now.
// Returns the dialog procedure's result.
INT_PTR FollowDpiChange(HWND window, WPARAM dpi, LPARAM suggested, core::PlaceKind kind);

// A left click at a point of the desktop, on any monitor; the pointer stays there.
void ClickAt(POINT point);

}  // namespace engine
