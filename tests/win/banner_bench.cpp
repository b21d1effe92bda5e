// Benchmark, not a test: the engine's time for one banner-only key event (the press of
// Sleep, whose action runs on the release), once while the banner is up and once while
// it is hidden, each beside the bare Win32 work of that kind on the same window in the
// same run, printed with the ratio. Samples alternate between the two, and medians are
// compared, so drift and the odd slow call touch both alike.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "banner_text.h"
#include "engine_windows.h"
#include "language_table.h"
#include "protocol.h"
#include "test_host.h"

namespace {

constexpr int kRounds = 300;
constexpr char kText[] = "Sleep";

LARGE_INTEGER g_frequency;

double Now() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) * 1e6 / static_cast<double>(g_frequency.QuadPart);
}

double Median(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples.empty() ? 0.0 : samples[samples.size() / 2];
}

// The least a banner needs to redraw itself: fill the window black, write the text.
void BareDraw(HWND window, HFONT font, HBRUSH brush) {
    RECT rect{};
    GetWindowRect(window, &rect);
    HDC dc = GetWindowDC(window);
    SetBkColor(dc, RGB(0, 0, 0));
    SetTextColor(dc, RGB(255, 255, 255));
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    PatBlt(dc, 0, 0, rect.right - rect.left, rect.bottom - rect.top, PATCOPY);
    SelectObject(dc, oldBrush);
    HGDIOBJ oldFont = SelectObject(dc, font);
    TextOutA(dc, 5, 2, kText, sizeof kText - 1);
    SelectObject(dc, oldFont);
    ReleaseDC(window, dc);
}

void BareShowAndDraw(HWND window, HFONT font, HBRUSH brush, POINT at) {
    SetWindowPos(window, HWND_TOPMOST, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    BareDraw(window, font, brush);
}

void BareHide(HWND window) {
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
}

// The banner's own end of life: its timer ticks (one more after a re-show), then the
// tick of its show timer that finds it gone and stops that timer, so the next press sets
// it afresh, as a press on a hidden banner does.
void EngineHide(HWND banner) {
    for (int tick = 0; tick < 3 && IsWindowVisible(banner); ++tick) SendMessageA(banner, WM_TIMER, 0, 0);
    SendMessageA(banner, WM_TIMER, core::kBannerShowTimerId, 0);
}

void Report(const char* what, double engine, const char* bare, double work, double goal) {
    std::printf("%-28s %8.1f us   bare work (%s) %8.1f us   ratio %.2f (goal <= %.1f)\n", what, engine, bare, work,
                work > 0 ? engine / work : 0.0, goal);
}

}  // namespace

int main() {
    if (!LoadHookDouble("hookdouble")) return 1;
    ClearSettings();
    TestHost host;
    if (!host.Loaded()) return 1;
    host.Init();
    host.Pump();
    QueryPerformanceFrequency(&g_frequency);

    // The key event, then its banner's window work at once (the engine does it a moment
    // later, on the banner's timer).
    HWND banner = nullptr;
    auto key = [&host, &banner] {
        host.Proc(core::kMsgKeyEvent, core::kSlotSleep, 0);
        SendMessageA(banner ? banner : FindBanner(), WM_TIMER, core::kBannerShowTimerId, 0);
    };
    key();  // the banner exists from here on
    banner = FindBanner();
    if (!banner) return 1;
    RECT rect{};
    GetWindowRect(banner, &rect);
    POINT at{rect.left, rect.top};
    const core::LanguageRow& language = core::LanguageAt(0);
    HDC screen = GetDC(nullptr);
    HFONT font = CreateFontA(-MulDiv(language.pointSize, GetDeviceCaps(screen, LOGPIXELSY), 72), 0, 0, 0, 700, 0, 0,
                             0, language.charSet, OUT_DEVICE_PRECIS, 0, 0, 0, language.faceName);
    ReleaseDC(nullptr, screen);
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 0));

    // While up: the key event against drawing into the shown window.
    std::vector<double> upKey, upBare, hiddenKey, hiddenBare;
    for (int i = 0; i < kRounds; ++i) {
        double start = Now();
        key();
        upKey.push_back(Now() - start);
        start = Now();
        BareDraw(banner, font, brush);
        upBare.push_back(Now() - start);
    }
    // While hidden: the key event against showing the window without activation and
    // drawing it. Hiding is not measured.
    for (int i = 0; i < kRounds; ++i) {
        EngineHide(banner);
        double start = Now();
        key();
        hiddenKey.push_back(Now() - start);
        BareHide(banner);
        start = Now();
        BareShowAndDraw(banner, font, brush, at);
        hiddenBare.push_back(Now() - start);
    }
    EngineHide(banner);

    std::printf("banner-only key event (Sleep), median of %d, same run:\n", kRounds);
    Report("while the banner is up", Median(upKey), "draw only", Median(upBare), 2.0);
    Report("while the banner is hidden", Median(hiddenKey), "show without activation and draw", Median(hiddenBare),
           1.5);
    DeleteObject(font);
    DeleteObject(brush);
    host.Pause();
    ClearSettings();
    return 0;
}
