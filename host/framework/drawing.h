#pragma once
// Drawing helpers of the framework: the program's pictures (PNG, decoded by Windows'
// imaging component) as DIB sections at a display's scale, and pictures drawn.
#include <windows.h>

#include "handles.h"

namespace fw {

// The program's picture `id` (RCDATA, a PNG file) as a 32-bit DIB section, as drawn;
// empty when it is missing or cannot be decoded.
common::UniqueGdiObject LoadPicture(HINSTANCE instance, UINT id);
// The picture for a display of `dpi`: the one drawn at the nearest scale (its id plus
// `scaleStep` for 150 %, twice that for 200 %), shrunk or grown smoothly to the size it
// has at that DPI when no picture was drawn for it (core::ScalePicture). An `opaque`
// picture blends all its colours; otherwise its white is its transparent background and
// stays pure white, blended with nothing.
common::UniqueGdiObject LoadPictureForDpi(HINSTANCE instance, UINT id, UINT scaleStep, int dpi, bool opaque);
// The size of a bitmap in pixels; 0 by 0 for none.
SIZE BitmapSize(HGDIOBJ bitmap);
// Copies the whole bitmap to (x, y) of the device context.
bool DrawBitmap(HDC dc, HGDIOBJ bitmap, int x, int y);

}  // namespace fw
