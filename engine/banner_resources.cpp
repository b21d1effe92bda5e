// GDI objects the key banner draws with, made once at start-up.
#include "actions.h"
#include "engine_state.h"
#include "language_table.h"

namespace engine {

namespace {
// The weight GDI calls FW_BOLD.
constexpr int kBannerWeight = 700;
}  // namespace

void CreateBannerResources() {
    HWND desktop = GetDesktopWindow();
    common::WindowDc screen(desktop);
    // Without a screen DC the font is sized for 96 pixels per inch.
    int pixelsPerInch = screen.get() ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 96;
    const core::LanguageRow& language = core::LanguageAt(g_engine.language);
    // Negative, so GDI matches character height: 9 points at 96 pixels per inch gives -MulDiv(9,
    // 96, 72) = -12.
    int height = -MulDiv(language.pointSize, pixelsPerInch, 72);
    g_engine.bannerFont.reset(CreateFontA(height, 0, 0, 0, kBannerWeight, 0, 0, 0, core::CharSetForText(language),
                                          OUT_DEVICE_PRECIS, 0, 0, 0, language.faceName));
    g_engine.bannerBrush.reset(CreateSolidBrush(RGB(0, 0, 0)));
}

}  // namespace engine
