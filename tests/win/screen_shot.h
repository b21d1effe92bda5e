#pragma once
// Pictures of what the screen shows, for checks on drawn pixels and for a person to look at.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

struct Shot {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, top row first
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
// What the screen shows in the window's rectangle, frame included.
Shot Capture(HWND window);
// What the screen shows in the window's client area.
Shot CaptureClient(HWND window);
// A BMP file in the output folder (test-output) of the current folder.
void SaveBitmap(const Shot& shot, const std::string& name);
