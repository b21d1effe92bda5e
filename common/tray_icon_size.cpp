#include "tray_icon_size.h"

#include "display_scale.h"
#include "tray_icons.h"

namespace common {

int SmallIconSizeAt(int dpi) {
    // Windows 10 (1607) and later tell the metrics at any DPI; older ones only at the
    // system's, which the arithmetic matches.
    using MetricsForDpiFn = int(WINAPI*)(int, UINT);
    static const auto metricsForDpi = reinterpret_cast<MetricsForDpiFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "GetSystemMetricsForDpi")));
    if (metricsForDpi && dpi > 0)
        if (int size = metricsForDpi(SM_CXSMICON, static_cast<UINT>(dpi)); size > 0) return size;
    return core::SmallIconSizeForDpi(dpi > 0 ? static_cast<uint32_t>(dpi) : 0);
}

int TrayIconSize() {
    // The scale of the monitor that holds the task bar (the primary one without a shell).
    HWND taskbar = FindWindowA("Shell_TrayWnd", nullptr);
    HMONITOR monitor = taskbar ? MonitorFromWindow(taskbar, MONITOR_DEFAULTTOPRIMARY)
                               : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    return SmallIconSizeAt(MonitorDpi(monitor));
}

HICON LoadTrayIcon(HINSTANCE module, int iconId) {
    int size = TrayIconSize();
    return static_cast<HICON>(LoadImageA(module, MAKEINTRESOURCEA(iconId), IMAGE_ICON, size, size, 0));
}

}  // namespace common
