#pragma once
// Display scale arithmetic: what the suite lays out and draws in pixels is given for a
// display of 96 dots per inch (100 %) and scaled to the DPI of the window's monitor.
#include "key_spots.h"

namespace core {

inline constexpr int kStandardDpi = 96;
// The scales the pictures are drawn at, in percent, smallest first.
inline constexpr int kPictureScales[] = {100, 150, 200};

// The DPI to lay out for: a failed query (0 or less) counts as 96; anything above 8
// times that (no display has it) is held there so no size overflows.
int UsableDpi(int dpi);

// A length or coordinate given at 96 DPI, at `dpi`, rounded to the nearest pixel
// (halves away from zero).
int ScaleToDpi(int value, int dpi);
// A length at `fromDpi` moved to `toDpi`, rounded the same way (a font height when the
// window moves to another monitor).
int RescaleDpi(int value, int fromDpi, int toDpi);

struct ScaledPoint {
    int x, y;
    bool operator==(const ScaledPoint&) const = default;
};
struct ScaledRect {
    int left, top, right, bottom;  // right and bottom excluded
    bool operator==(const ScaledRect&) const = default;
};
// Points and rectangles scale by their edges, so that rectangles which touch at 96 DPI
// touch at every DPI and none overlaps that did not.
ScaledPoint ScalePoint(ScaledPoint point, int dpi);
ScaledRect ScaleRect(ScaledRect rect, int dpi);

// A key spot (or the Save button) as it lies on the keyboard picture drawn for `dpi`:
// its outline's parts in client pixels, scaled, and its button placed at the box of
// the scaled outline. At 96 DPI its outline and button are the spot's own.
KeySpot ScaleSpot(const KeySpot& spot, int dpi);

// The scale (percent, one of kPictureScales) of the pictures to draw at `dpi`: the
// nearest one, the larger on a tie, since a picture shrunk stays sharper than one grown.
int PictureScaleFor(int dpi);
// A side of a picture drawn at `scale` percent, at `dpi`: the size the 100 % picture
// has there (pictures are drawn at each scale with their sides rounded to the pixel).
int PictureLengthAt(int drawnLength, int scale, int dpi);

}  // namespace core
