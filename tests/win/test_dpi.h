#pragma once
// The display scale the tests run at (Wine's "LogPixels", set by tools/wine-dpi.sh): the
// test program becomes DPI aware, as the suite's programs are, so that it sees the
// pixels they place and draw.
#include <windows.h>

inline int TestDpi() {
    static const int dpi = [] {
        SetProcessDPIAware();
        HDC screen = GetDC(nullptr);
        const int value = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
        return value > 0 ? value : 96;
    }();
    return dpi;
}
