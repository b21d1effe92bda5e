#pragma once
// Class names and texts of other programs' windows, read into bounded buffers.
#include <windows.h>

#include <string>

namespace engine {

std::string WindowClass(HWND window, int maxChars = 255);
// GetWindowTextA: the caption only, never a message to the window.
std::string WindowCaption(HWND window);
// WM_GETTEXT, with a time-out so that a hung program cannot stop the key engine.
std::string WindowTextByMessage(HWND window, size_t bytes = 255);
// Walks GetParent while the window has WS_CHILD.
HWND TopLevelOf(HWND window);

}  // namespace engine
