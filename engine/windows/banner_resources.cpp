// GDI objects the key banner draws with, made once at start-up and again for another
// language or display scale; and the language the engine's texts come in.
#include <cstring>

#include "code_pages.h"
#include "language.h"
#include "language_table.h"
#include "state/engine_state.h"
#include "windows/banner.h"

namespace engine {

namespace {
constexpr int kBannerWeight = 700;
}  // namespace

void CreateBannerResources(int dpi) {
    int pixelsPerInch = dpi;
    if (pixelsPerInch <= 0) {
        HWND desktop = GetDesktopWindow();
        common::WindowDc screen(desktop);
        pixelsPerInch = screen.get() ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 96;
    }
    g_engine.bannerFontDpi = pixelsPerInch;
    const core::LanguageRow& language = core::LanguageAt(g_engine.language);
    int height = -MulDiv(language.pointSize, pixelsPerInch, 72);
    // The face name is stored in the language's own code page, which need not be the
    // process's (UTF-8 in the suite): it is read in that code page.
    std::wstring face = common::ToWide(
        std::string_view(language.faceName, strnlen(language.faceName, sizeof language.faceName)), language.codePage);
    if (face.size() >= LF_FACESIZE) face.clear();
    g_engine.bannerFont.reset(CreateFontW(height, 0, 0, 0, kBannerWeight, 0, 0, 0, core::CharSetForText(language),
                                          OUT_DEVICE_PRECIS, 0, 0, 0, face.c_str()));
    g_engine.bannerBrush.reset(CreateSolidBrush(RGB(0, 0, 0)));
}

void UseLanguage(unsigned index) {
    g_engine.language = index < core::kLanguageRows ? index : 0;
    common::SetCurrentLanguage(g_engine.language);
    // Made at start-up after this; a later choice replaces it with the language's font.
    if (g_engine.bannerFont) CreateBannerResources(g_engine.bannerFontDpi);
}

}  // namespace engine
