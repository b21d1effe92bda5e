#include "tray_icon_size.h"

#include "tray_icons.h"

namespace common {

namespace {

// Windows 10 (1607) and later tell the DPI of the task bar's scale and the metrics at
// it; older ones only the screen's logical DPI.
using DpiForSystemFn = UINT(WINAPI*)();
using MetricsForDpiFn = int(WINAPI*)(int, UINT);

void* User32Entry(const char* name) {
    HMODULE user32 = GetModuleHandleA("user32.dll");
    return user32 ? reinterpret_cast<void*>(GetProcAddress(user32, name)) : nullptr;
}

UINT SystemDpi() {
    static const auto dpiForSystem = reinterpret_cast<DpiForSystemFn>(User32Entry("GetDpiForSystem"));
    if (dpiForSystem)
        if (UINT dpi = dpiForSystem()) return dpi;
    int dpi = 0;
    if (HDC screen = GetDC(nullptr)) {
        dpi = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
    }
    return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

}  // namespace

int TrayIconSize() {
    static const auto metricsForDpi = reinterpret_cast<MetricsForDpiFn>(User32Entry("GetSystemMetricsForDpi"));
    UINT dpi = SystemDpi();
    if (metricsForDpi)
        if (int size = metricsForDpi(SM_CXSMICON, dpi); size > 0) return size;
    return core::SmallIconSizeForDpi(dpi);
}

HICON LoadTrayIcon(HINSTANCE module, int iconId) {
    int size = TrayIconSize();
    return static_cast<HICON>(LoadImageA(module, MAKEINTRESOURCEA(iconId), IMAGE_ICON, size, size, 0));
}

}  // namespace common
