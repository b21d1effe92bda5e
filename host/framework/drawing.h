#pragma once
// Drawing helpers of the framework: pictures loaded as DIB sections and drawn.
#include <windows.h>

#include "handles.h"

namespace fw {

// A picture of this program, packed by the build, as a DIB section; empty when it is
// missing or damaged.
common::UniqueGdiObject LoadDibSection(HINSTANCE instance, UINT id);
// The size of a bitmap in pixels; 0 by 0 for none.
SIZE BitmapSize(HGDIOBJ bitmap);
// Copies the whole bitmap to (x, y) of the device context.
bool DrawBitmap(HDC dc, HGDIOBJ bitmap, int x, int y);

}  // namespace fw
