#pragma once
// The window region of a key spot (or the Save button), as the system rasterises its
// outline; the spot's button window is placed at this region's own box, so the two
// cannot disagree about where the key lies.
#include <windows.h>

#include "handles.h"
#include "key_spots.h"

namespace panel {

// The outline's region where its parts lie (client pixels of the panel); empty when a
// part cannot be made.
common::UniqueGdiObject SpotRegion(const core::KeySpot& spot);

}  // namespace panel
