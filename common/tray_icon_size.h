#pragma once
// Icons in the notification area at the size the task bar shows them: the small-icon
// size of the system's display scale (16, 20, 24, 32 pixels at 100, 125, 150, 200 %).
#include <windows.h>

namespace common {

int TrayIconSize();
// The icon resource at that size, or null; the caller destroys it.
HICON LoadTrayIcon(HINSTANCE module, int iconId);

}  // namespace common
