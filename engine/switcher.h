#pragma once
// Which windows the application switcher lists.
#include <windows.h>

namespace engine {

// A visible, titled, unowned window that is not a tool window.
int IsSwitchable(HWND window);
// The foreground window when switchable, else the first switchable one in Z order.
HWND FirstSwitchable();

}  // namespace engine
