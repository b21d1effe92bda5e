#pragma once
// A browser key's command posted to a window. Shared by the engine and the keyboard hook
// library, so a press the hook carries out on its own thread does exactly what the engine
// would.
#include <windows.h>

#include "browser_family.h"

namespace common {

// The window's browser family: its class, and its text only where the class leaves the
// family open (each read is a round trip to the window server). Never a message to it.
// byClass, when given: the class alone decided it, so it holds for the window's life.
core::WindowFamily BrowserFamilyOf(HWND window, bool* byClass = nullptr);
// Posts the action when it is a command (WM_APPCOMMAND or WM_COMMAND) and says so;
// false for any other kind, which is left to the caller.
bool PostBrowserAction(HWND window, const core::BrowserAction& action);

}  // namespace common
