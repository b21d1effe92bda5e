#pragma once
// Where the engine's small windows appear: on the monitor of the window in front (the
// one the user works on), whatever the number of monitors.
#include <windows.h>

namespace engine {

// The monitor that holds most of the window in front; the primary one when there is
// none in front or it lies off every monitor.
HMONITOR MonitorInFront();
// The bottom-right corner of a monitor, above its task bar, for a window of that size
// (the key banner, the lock status window).
POINT CornerOfMonitor(HMONITOR monitor, int width, int height);
// The middle of a monitor, inside its work area (the volume window).
POINT CentreOfMonitor(HMONITOR monitor, int width, int height);
// A left click at a point of the desktop, on any monitor; the pointer stays there.
void ClickAt(POINT point);

}  // namespace engine
