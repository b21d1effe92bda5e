#pragma once
// The engine's windows (banner, volume window, switcher, and every later one) register
// here when they are made. Tear-down destroys them all before it reports the engine
// free: the host unloads the engine right after, and a window left behind would run
// unloaded code at its next message or timer tick.
#include <windows.h>

namespace engine {

void OwnWindow(HWND window);
// A window's procedure calls this when the window is destroyed.
void ForgetWindow(HWND window);
// Destroys every registered window, and with it its timers; true when none is left.
bool DestroyOwnedWindows();

}  // namespace engine
