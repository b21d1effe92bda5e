#pragma once
// The small "Volume" window with a slider and a Mute box that the volume keys show
// when bit 0x8000 of "Options" is set.
#include <windows.h>

namespace engine {

// After a mute or volume key (slot 19, 20, 21): shows or refreshes the window.
// windowsActed: Windows changes the level itself, so the window reads it again a
// moment later, after Windows' change.
void ShowVolumeWindow(unsigned slot, bool windowsActed = false);
INT_PTR CALLBACK VolumeWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The window while it is open, else null.
HWND VolumeWindow();

}  // namespace engine
