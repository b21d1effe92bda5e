#pragma once
// The application switcher of the Task Switch key, and which windows it lists.
#include <windows.h>

namespace engine {

// The Task Switch key; target is the foreground window taken when the key arrived.
void TaskSwitchKey(HWND target);
void DestroySwitcherWindow();
// A visible, titled, unowned window that is not a tool window.
int IsSwitchable(HWND window);
// The foreground window when switchable, else the first switchable one in Z order.
HWND FirstSwitchable();

}  // namespace engine
