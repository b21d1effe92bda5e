/*
 * Pure arithmetic for notification-area icons: a DPI-to-pixel rounding and a rule for reading the
 * light-taskbar value.
 */
#include "tray_icons.h"

#include <algorithm>

namespace core {

int SmallIconSizeForDpi(uint32_t dpi) {
    if (dpi == 0) dpi = 96;
    dpi = std::min<uint32_t>(dpi, 96 * 16);
    return static_cast<int>((16 * dpi + 48) / 96);
}

bool TaskbarIsLight(bool foundDword, uint32_t value) { return foundDword && value != 0; }

}  // namespace core
