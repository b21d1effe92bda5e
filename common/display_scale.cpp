/*
 * Finds the DPI a window or monitor is shown at. It prefers the per-window call from user32 and
 * the per-monitor call from shcore, and falls back to the screen's system DPI when a call is
 * absent or gives nothing. Every answer passes through core::UsableDpi, so callers get the same
 * range whichever source answered.
 */
#include "display_scale.h"

#include "dpi_scale.h"

namespace common {

namespace {

int SystemDpi() {
    HDC screen = GetDC(nullptr);
    // Without a screen DC this hands 0 to UsableDpi to settle.
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    return core::UsableDpi(dpi);
}

}  // namespace

int WindowDpi(HWND window) {
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    // Looked up once per process; a user32 without the call leaves it null, which sends every
    // window to the system DPI.
    static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "GetDpiForWindow")));
    if (window && getDpiForWindow) {
        const UINT dpi = getDpiForWindow(window);
        // A zero from the call falls through to the system DPI.
        if (dpi > 0) return core::UsableDpi(static_cast<int>(dpi));
    }
    return SystemDpi();
}

int MonitorDpi(HMONITOR monitor) {
    // From System32 only, and looked up once: Windows before 8.1 has no such call.
    using DpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    static const auto dpiForMonitor = [] {
        HMODULE shcore = LoadLibraryExA("shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        return reinterpret_cast<DpiForMonitorFn>(
            shcore ? reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")) : nullptr);
    }();
    constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI
    UINT x = 0, y = 0;
    // Only the vertical DPI is used; a failed call or a zero leaves the system DPI.
    if (monitor && dpiForMonitor && SUCCEEDED(dpiForMonitor(monitor, kEffectiveDpi, &x, &y)) && y > 0)
        return core::UsableDpi(static_cast<int>(y));
    return SystemDpi();
}

bool HighContrastOn() {
    HIGHCONTRASTA contrast{};
    contrast.cbSize = sizeof contrast;
    return SystemParametersInfoA(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
           (contrast.dwFlags & HCF_HIGHCONTRASTON);
}

}  // namespace common
