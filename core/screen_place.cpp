/*
 * Computes window positions and absolute mouse coordinates only from rectangles the caller
 * supplies. Both placements first clip the work area to the monitor, falling back to the whole
 * monitor when that leaves nothing. PlaceAtScale rescales the size to the target DPI, then picks
 * the corner or the centre placement.
 */
#include "screen_place.h"

#include <algorithm>

#include "dpi_scale.h"

namespace core {

namespace {

// Edges are exclusive, so rectangles that only touch do not overlap.
bool Overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// An empty or foreign work area (a failed query) counts as the whole monitor.
ScreenRect UsableWork(const ScreenRect& monitor, const ScreenRect& work) {
    ScreenRect area{std::max(work.left, monitor.left), std::max(work.top, monitor.top),
                    std::min(work.right, monitor.right), std::min(work.bottom, monitor.bottom)};
    if (area.Width() <= 0 || area.Height() <= 0) return monitor;
    return area;
}

// Windows takes an absolute coordinate c to pixel c * extent / 65536 (rounded down):
// the smallest c that lands on the pixel is the ceiling of offset * 65536 / extent.
int Scale(int64_t offset, int64_t extent) {
    if (extent <= 0 || offset <= 0) return 0;
    // This is a ceiling division. Offset 1 on a 1920-pixel desktop gives (65536 + 1919) / 1920 =
    // 35, and 35 * 1920 / 65536 = 1.02 rounds down to pixel 1; 34 would give 0.99, which is pixel
    // 0.
    int64_t value = (offset * 65536 + extent - 1) / extent;
    return static_cast<int>(std::min<int64_t>(value, 65535));
}

}  // namespace

ScreenPoint CornerPlace(const ScreenRect& monitor, const ScreenRect& work, const TaskbarRect& taskbar, int width,
                        int height) {
    ScreenRect area = UsableWork(monitor, work);
    const ScreenRect& bar = taskbar.rect;
    if (taskbar.visible && Overlap(bar, monitor)) {
        // A bar whose left edge lies inside the monitor is docked right. On a 0..1920 monitor with
        // a bar at 1860..1920, the usable right edge drops to at most 1860.
        if (bar.left > monitor.left) area.right = std::min(area.right, monitor.right - bar.Width());
        if (bar.top > monitor.top) area.bottom = std::min(area.bottom, monitor.bottom - bar.Height());
    }
    return {std::max(area.right - width, area.left), std::max(area.bottom - height, area.top)};
}

ScreenPoint CentrePlace(const ScreenRect& monitor, const ScreenRect& work, int width, int height) {
    ScreenRect area = UsableWork(monitor, work);
    int x = monitor.left + (monitor.Width() - width) / 2;
    int y = monitor.top + (monitor.Height() - height) / 2;
    // The upper clamp comes first, then the lower one, so a window wider than the area starts at
    // area.left.
    x = std::max(std::min(x, area.right - width), area.left);
    y = std::max(std::min(y, area.bottom - height), area.top);
    return {x, y};
}

ScreenRect PlaceAtScale(PlaceKind kind, const ScreenRect& monitor, const ScreenRect& work, const TaskbarRect& taskbar,
                        int width, int height, int fromDpi, int toDpi) {
    const int w = RescaleDpi(width, fromDpi, toDpi), h = RescaleDpi(height, fromDpi, toDpi);
    const ScreenPoint at =
        kind == PlaceKind::Corner ? CornerPlace(monitor, work, taskbar, w, h) : CentrePlace(monitor, work, w, h);
    return {at.x, at.y, at.x + w, at.y + h};
}

ScreenPoint AbsoluteMousePoint(ScreenPoint point, const ScreenRect& desktop) {
    return {Scale(static_cast<int64_t>(point.x) - desktop.left, desktop.Width()),
            Scale(static_cast<int64_t>(point.y) - desktop.top, desktop.Height())};
}

}  // namespace core
