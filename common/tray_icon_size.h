#pragma once
// Icons at the small-icon size of a display scale: in the notification area at the task
// bar's scale (16, 20, 24, 28, 32, 40 pixels at 100, 125, 150, 175, 200, 250 %), and in a
// window of ours at its monitor's.
#include <windows.h>

namespace common {

// The small-icon size at a DPI.
int SmallIconSizeAt(int dpi);
// The small-icon size of the task bar's monitor now: it follows a change of the scale
// while the program runs.
int TrayIconSize();
// The icon resource at that size, or null; the caller destroys it.
HICON LoadTrayIcon(HINSTANCE module, int iconId);

}  // namespace common
