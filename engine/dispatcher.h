#pragma once
#include <windows.h>

#include <string>

namespace engine {

// 0x60000 for a Mozilla window, 0x40007 for Netscape 4, else 0.
unsigned BrowserFamily(HWND window);
// Sends the browser key of a slot (0, 9 to 13) to the window; 1 when handled.
int BrowserCommand(HWND window, unsigned slot);
void OpenWebAddress(const std::string& address);
void OpenMyComputer();
void ShowKeyMenu(unsigned slot);
UINT TrackKeyMenu(HMENU menu);

}  // namespace engine
