// GDI objects the key banner draws with, made once at start-up.
#include "actions.h"
#include "engine_state.h"

namespace engine {

namespace {
// The running language is always index 0: the 12-point "MS Sans Serif" face with the
// ANSI character set.
constexpr char kBannerFace[] = "MS Sans Serif";
constexpr int kBannerPointSize = 12;
constexpr int kBannerWeight = 700;
}  // namespace

void CreateBannerResources() {
    HWND desktop = GetDesktopWindow();
    common::WindowDc screen(desktop);
    int pixelsPerInch = screen.get() ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 96;
    int height = -MulDiv(kBannerPointSize, pixelsPerInch, 72);
    g_engine.bannerFont.reset(CreateFontA(height, 0, 0, 0, kBannerWeight, 0, 0, 0, ANSI_CHARSET,
                                          OUT_DEVICE_PRECIS, 0, 0, 0, kBannerFace));
    g_engine.memoryDc.reset(CreateCompatibleDC(screen.get()));
    g_engine.bannerBrush.reset(CreateSolidBrush(RGB(0, 0, 0)));
}

}  // namespace engine
