#pragma once
// SHIFT with an Internet key: the page on screen becomes that key's web site.
#include <windows.h>

namespace engine {

// target: the browser window in front at the press; keySlot: the key (0 to 14) pressed
// with SHIFT, which gets the page's address as its own web site.
void CaptureWebPageToKey(HWND target, unsigned keySlot);

}  // namespace engine
