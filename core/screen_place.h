#pragma once
// Where the engine's small windows go on a desktop of one or more monitors: the key
// banner and the lock status window in the bottom-right corner of the monitor the user
// works on, the volume window in its middle, and the mouse's absolute coordinates for a
// point anywhere on the desktop. The engine gathers the rectangles; nothing here calls
// Windows.
#include <cstdint>

namespace core {

struct ScreenRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const ScreenRect&) const = default;
};

struct ScreenPoint {
    int x = 0, y = 0;
    bool operator==(const ScreenPoint&) const = default;
};

// The main task bar ("Shell_TrayWnd") as its window reports it.
struct TaskbarRect {
    bool visible = false;
    ScreenRect rect;
};

// The top-left corner for a width x height window in the bottom-right corner of a
// monitor (its whole rectangle and its work area), above or beside the task bar: the
// work area's corner, moved further in by a visible task bar that lies on this monitor
// docked at its bottom (its top below the monitor's) or right (its left right of the
// monitor's) when the work area does not leave room for it already. A window larger
// than the work area keeps its top-left corner inside it.
ScreenPoint CornerPlace(const ScreenRect& monitor, const ScreenRect& work, const TaskbarRect& taskbar, int width,
                        int height);

// The top-left corner for a width x height window in the middle of a monitor, kept
// inside its work area.
ScreenPoint CentrePlace(const ScreenRect& monitor, const ScreenRect& work, int width, int height);

// Where an engine window goes on a monitor: its bottom-right corner (the key banner, the
// lock status window) or its middle (the volume window, the switcher).
enum class PlaceKind { Corner, Centre };

// The rectangle a window of width x height pixels at `fromDpi` takes on a monitor of
// `toDpi`: Windows scales a window of ours that moves onto a monitor of another scale,
// so its place there comes from its size at that scale (the size before the move would
// let it run past the work area of a monitor of a higher scale).
ScreenRect PlaceAtScale(PlaceKind kind, const ScreenRect& monitor, const ScreenRect& work, const TaskbarRect& taskbar,
                        int width, int height, int fromDpi, int toDpi);

// A point of the desktop in the 0..65535 coordinates of an absolute mouse event over the
// whole virtual desktop (MOUSEEVENTF_VIRTUALDESK), such that Windows puts the pointer on
// exactly that pixel. Points left of or above the desktop give 0, an empty desktop 0.
ScreenPoint AbsoluteMousePoint(ScreenPoint point, const ScreenRect& desktop);

}  // namespace core
