// The key banner: a small black window in the bottom-right corner of the screen that
// names the pressed key in white and goes away by itself after 1.5 s.
#include <string>

#include "actions.h"
#include "banner_text.h"
#include "engine_state.h"
#include "key_map.h"
#include "key_tables.h"
#include "language.h"
#include "language_table.h"
#include "office_keys.h"
#include "owned_windows.h"
#include "os_family.h"
#include "protocol.h"
#include "resource.h"
#include "volume.h"

namespace engine {

namespace {

constexpr UINT_PTR kTimerId = 0;
constexpr UINT kTimerMs = 1500;
constexpr UINT_PTR kLateLevelTimerId = 1;
constexpr UINT kLateLevelMs = 300;
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

struct BannerState {
    HWND window = nullptr;  // may be stale after the banner destroyed itself
    int reshown = 0;
    bool timerRunning = false;
    int width = 0, height = 0;  // of the memory bitmap
    unsigned lateLevelSlot = 0;  // a volume key whose change Windows makes
};
BannerState g_banner;

WORD LanguageId() { return core::LanguageAt(g_engine.language).languageId; }

std::string LoadText(int id, size_t size) {
    char buffer[core::kBannerTextBytes] = {};
    if (size > sizeof buffer) size = sizeof buffer;
    common::LoadLanguageString(static_cast<UINT>(id), buffer, size, LanguageId(), 1);
    return buffer;
}

std::string ComposeText(unsigned slot, LPARAM state) {
    int nameId = core::SlotNameId(slot);
    if (nameId == 0) return {};
    std::string text = LoadText(nameId, core::kBannerTextBytes);
    if (text.empty()) return text;
    if (slot >= core::kSlotPowerPoint && slot <= core::kSlotExcel) {
        int replacement = core::OfficeBannerStringId(slot, OfficeKeyAction(slot, 0) != 0, g_engine.options);
        if (replacement) text = LoadText(replacement, core::kBannerTextBytes);
    } else if (slot == core::kSlotMute) {
        // The state the key leaves: with state 1 the toggle is done elsewhere, otherwise
        // the engine's own toggle follows this banner at once.
        int muted = 0;
        if (!MixerMute(1, &muted, 1)) muted = 0;
        text = core::BannerWithWord(text, LoadText(muted ? core::kStringMuteOn : core::kStringMuteOff,
                                                   core::kBannerStateBytes));
    } else if ((slot == core::kSlotVolumeUp || slot == core::kSlotVolumeDown) &&
               g_engine.osFamily != core::kOsVista) {
        int64_t level;
        if (state == 1) {
            int set = 0;
            SpeakerVolumeStep(slot, g_speakers, &set);
            level = set;
        } else {
            unsigned read = 0;
            bool ok = MixerVolume(0, 1, &read) != 0;
            level = core::ExpectedVolumeLevel(slot == core::kSlotVolumeUp, ok, read);
        }
        text = core::BannerWithLevel(text, level);
    }
    return text;
}

// The bitmap is selected into the memory DC only while it is drawn on, so it can be
// deleted at shut-down whatever the order the GDI objects go in.
// The copy holds the whole window; a repaint takes the client part from where the client
// area sits inside the window.
void CopyWithMemory(HDC window, bool toMemory, POINT clientOrigin = {}) {
    HDC memory = static_cast<HDC>(g_engine.memoryDc.get());
    if (!memory || !g_engine.bannerBitmap) return;
    HGDIOBJ old = SelectObject(memory, g_engine.bannerBitmap.get());
    if (toMemory) BitBlt(memory, 0, 0, g_banner.width, g_banner.height, window, 0, 0, SRCCOPY);
    else BitBlt(window, 0, 0, g_banner.width, g_banner.height, memory, clientOrigin.x, clientOrigin.y, SRCCOPY);
    SelectObject(memory, old);
}

void Place(HWND banner, int width, int height) {
    core::TaskbarFacts bar;
    if (HWND taskbar = FindWindowA("Shell_TrayWnd", nullptr)) {
        RECT rect{};
        GetWindowRect(taskbar, &rect);
        bar.visible = (GetWindowLongA(taskbar, GWL_STYLE) & WS_VISIBLE) != 0;
        bar.left = rect.left;
        bar.top = rect.top;
        bar.width = rect.right - rect.left;
        bar.height = rect.bottom - rect.top;
    }
    core::Point at = core::BannerPosition(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), width,
                                          height, bar);
    SetWindowPos(banner, HWND_TOPMOST, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
}

void Draw(HWND banner, HDC dc, const std::string& text, int width, int height) {
    SetBkColor(dc, kBlack);
    SetTextColor(dc, kWhite);
    HGDIOBJ oldBrush = SelectObject(dc, g_engine.bannerBrush.get());
    PatBlt(dc, 0, 0, width, height, PATCOPY);
    SelectObject(dc, oldBrush);
    HGDIOBJ oldFont = g_engine.bannerFont ? SelectObject(dc, g_engine.bannerFont.get()) : nullptr;
    SIZE extent{};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    RECT client{};
    GetClientRect(banner, &client);
    TextOutA(dc, core::kBannerTextX, (client.bottom - extent.cy) / 2, text.c_str(), static_cast<int>(text.size()));
    if (oldFont) SelectObject(dc, oldFont);
}

// The level of a volume key Windows carried out, read again once Windows has set it.
void ShowLateLevel(HWND banner) {
    std::string text = ComposeText(g_banner.lateLevelSlot, core::kPressWindowsActed);
    if (text.empty()) return;
    SetWindowTextA(banner, text.c_str());
    RECT rect{};
    GetWindowRect(banner, &rect);
    HDC dc = GetWindowDC(banner);
    if (!dc) return;
    Draw(banner, dc, text, rect.right - rect.left, rect.bottom - rect.top);
    CopyWithMemory(dc, true);
    ReleaseDC(banner, dc);
}

INT_PTR CALLBACK KeyBannerProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window, &paint);
        RECT frame{};
        GetWindowRect(window, &frame);
        POINT origin{0, 0};
        ClientToScreen(window, &origin);
        CopyWithMemory(dc, false, {origin.x - frame.left, origin.y - frame.top});
        EndPaint(window, &paint);
        return 0;
    }
    case WM_TIMER:
        if (wParam == kLateLevelTimerId) {
            KillTimer(window, kLateLevelTimerId);
            ShowLateLevel(window);
            return 0;
        }
        if (g_banner.reshown) {
            g_banner.reshown = 0;
            return 0;
        }
        if (g_banner.timerRunning) {
            KillTimer(window, kTimerId);
            g_banner.timerRunning = false;
        }
        DestroyWindow(window);
        return 0;
    case WM_DESTROY: ForgetWindow(window); return 0;
    default: return 0;
    }
}

}  // namespace

void ShowKeyBanner(unsigned slot, LPARAM state) {
    DestroyLockStatusPopup();
    std::string text = ComposeText(slot, state);
    if (text.empty()) return;

    HWND previous = GetForegroundWindow();
    HWND banner = g_banner.window;
    if (IsWindow(banner)) {
        g_banner.reshown = 1;
    } else {
        banner = reinterpret_cast<HWND>(
            common::LoadLanguageDialog(IDD_BANNER, LanguageId(), false, nullptr, KeyBannerProc, 0));
        if (!banner) return;
        OwnWindow(banner);
        g_banner.window = banner;
        g_banner.reshown = 0;
    }
    // Readers of the window (and tests) find the text it shows; no caption draws it.
    SetWindowTextA(banner, text.c_str());

    RECT rect{};
    GetWindowRect(banner, &rect);
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    Place(banner, width, height);

    HDC dc = GetWindowDC(banner);
    if (dc) Draw(banner, dc, text, width, height);
    SetTimer(banner, kTimerId, kTimerMs, nullptr);
    g_banner.timerRunning = true;
    // Windows changes the level after the key reached us; where nothing here steps it
    // (no speakers record), the banner reads it again a moment later. Any other text
    // shown meanwhile cancels that.
    KillTimer(banner, kLateLevelTimerId);
    if (state == core::kPressWindowsActed && (slot == core::kSlotVolumeUp || slot == core::kSlotVolumeDown) &&
        g_engine.osFamily != core::kOsVista && g_speakers.volumeControl < 0) {
        g_banner.lateLevelSlot = slot;
        SetTimer(banner, kLateLevelTimerId, kLateLevelMs, nullptr);
    }
    if (dc) {
        if (!g_engine.bannerBitmap) {
            g_engine.bannerBitmap.reset(CreateCompatibleBitmap(dc, width, height));
            g_banner.width = width;
            g_banner.height = height;
        }
        CopyWithMemory(dc, true);
        ReleaseDC(banner, dc);
    }
    if (previous && previous != banner) SetForegroundWindow(previous);
}

void DestroyBanner() {
    if (!IsWindow(g_banner.window)) return;
    if (g_banner.timerRunning) KillTimer(g_banner.window, kTimerId);
    g_banner.timerRunning = false;
    DestroyWindow(g_banner.window);
    g_banner.window = nullptr;
}

}  // namespace engine
