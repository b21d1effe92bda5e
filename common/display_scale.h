#pragma once
// The display scale a window is shown at, for what the suite places and draws in pixels
// (the arithmetic is core/dpi_scale.h).
#include <windows.h>

namespace common {

// The DPI of the monitor a window is on (of the system for none, or on a Windows that
// cannot tell per window: before Windows 10 1607); 96 when nothing answers.
int WindowDpi(HWND window);
// The DPI of a monitor now (it changes when the user changes that monitor's scale); the
// system's when Windows cannot tell per monitor (before Windows 8.1) or for no monitor.
int MonitorDpi(HMONITOR monitor);
// Whether the user chose a high-contrast scheme: what the suite draws itself then takes
// the scheme's system colours. Asked at each drawing, so a change shows at the next.
bool HighContrastOn();

}  // namespace common
