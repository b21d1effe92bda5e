// The key banner: a small black window in the bottom-right corner of the screen that
// names the pressed key in white and goes away by itself after 1.5 s.
#include <string>

#include "actions.h"
#include "banner_text.h"
#include "engine_state.h"
#include "key_tables.h"
#include "language.h"
#include "language_table.h"
#include "office_keys.h"
#include "os_family.h"
#include "protocol.h"
#include "resource.h"
#include "volume.h"

namespace engine {

namespace {

constexpr UINT_PTR kTimerId = 0;
constexpr UINT kTimerMs = 1500;
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

struct BannerState {
    HWND window = nullptr;  // made at the first showing, hidden between showings
    int reshown = 0;
    bool timerRunning = false;
    int width = 0, height = 0;  // of the window, and of the memory bitmap
    int clientHeight = 0;
    std::string text;  // what the window's text was last set to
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
    } else if (slot == core::kSlotVolumeUp || slot == core::kSlotVolumeDown) {
        int64_t level;
        if (state == 1 && g_engine.osFamily == core::kOsVista) {
            // Windows changes the level by its own step, after this banner: show it as read.
            unsigned read = 0;
            level = MixerVolume(0, 1, &read) ? read : 0;
        } else if (state == 1) {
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
void CopyToWindow(HDC window, POINT clientOrigin = {}) {
    HDC memory = static_cast<HDC>(g_engine.memoryDc.get());
    if (!memory || !g_engine.bannerBitmap) return;
    HGDIOBJ old = SelectObject(memory, g_engine.bannerBitmap.get());
    BitBlt(window, 0, 0, g_banner.width, g_banner.height, memory, clientOrigin.x, clientOrigin.y, SRCCOPY);
    SelectObject(memory, old);
}

// Where the banner belongs now: the bottom-right corner, beside a visible task bar.
POINT PlaceNow(int width, int height) {
    core::TaskbarFacts bar;
    if (HWND taskbar = FindWindowA("Shell_TrayWnd", nullptr)) {
        RECT rect{};
        if (GetWindowRect(taskbar, &rect)) {
            bar.visible = (GetWindowLongA(taskbar, GWL_STYLE) & WS_VISIBLE) != 0;
            bar.left = rect.left;
            bar.top = rect.top;
            bar.width = rect.right - rect.left;
            bar.height = rect.bottom - rect.top;
        }
    }
    core::Point at = core::BannerPosition(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), width,
                                          height, bar);
    return {at.x, at.y};
}

// Moves the banner only when its place changed (moving a window costs far more than
// drawing it); shows it, topmost, when asked. Never activates it.
void Place(HWND banner, bool show) {
    RECT rect{};
    GetWindowRect(banner, &rect);
    POINT at = PlaceNow(rect.right - rect.left, rect.bottom - rect.top);
    bool moved = at.x != rect.left || at.y != rect.top;
    if (!moved && !show) return;
    UINT flags = SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
    if (show) flags |= SWP_SHOWWINDOW;
    if (!moved) flags |= SWP_NOMOVE;
    SetWindowPos(banner, HWND_TOPMOST, at.x, at.y, 0, 0, flags);
}

// The text is drawn into the memory copy and copied to the window in one piece, so the
// window and its repaints always agree.
void Draw(HWND banner, const std::string& text) {
    HDC memory = static_cast<HDC>(g_engine.memoryDc.get());
    HDC window = GetWindowDC(banner);
    if (!window) return;
    if (!g_engine.bannerBitmap) {
        g_engine.bannerBitmap.reset(CreateCompatibleBitmap(window, g_banner.width, g_banner.height));
    }
    if (memory && g_engine.bannerBitmap) {
        HGDIOBJ oldBitmap = SelectObject(memory, g_engine.bannerBitmap.get());
        SetBkColor(memory, kBlack);
        SetTextColor(memory, kWhite);
        HGDIOBJ oldBrush = SelectObject(memory, g_engine.bannerBrush.get());
        PatBlt(memory, 0, 0, g_banner.width, g_banner.height, PATCOPY);
        SelectObject(memory, oldBrush);
        HGDIOBJ oldFont = g_engine.bannerFont ? SelectObject(memory, g_engine.bannerFont.get()) : nullptr;
        SIZE extent{};
        GetTextExtentPoint32A(memory, text.c_str(), static_cast<int>(text.size()), &extent);
        TextOutA(memory, core::kBannerTextX, (g_banner.clientHeight - extent.cy) / 2, text.c_str(),
                 static_cast<int>(text.size()));
        if (oldFont) SelectObject(memory, oldFont);
        BitBlt(window, 0, 0, g_banner.width, g_banner.height, memory, 0, 0, SRCCOPY);
        SelectObject(memory, oldBitmap);
    }
    ReleaseDC(banner, window);
}

void Hide(HWND window) {
    if (g_banner.timerRunning) {
        KillTimer(window, kTimerId);
        g_banner.timerRunning = false;
    }
    g_banner.reshown = 0;
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER);
}

INT_PTR CALLBACK KeyBannerProc(HWND window, UINT message, WPARAM, LPARAM) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window, &paint);
        RECT frame{};
        GetWindowRect(window, &frame);
        POINT origin{0, 0};
        ClientToScreen(window, &origin);
        CopyToWindow(dc, {origin.x - frame.left, origin.y - frame.top});
        EndPaint(window, &paint);
        return 0;
    }
    case WM_TIMER:
        if (g_banner.reshown) {
            g_banner.reshown = 0;
            return 0;
        }
        Hide(window);
        return 0;
    case WM_MOUSEACTIVATE:
        // A click on the banner must not activate it either.
        SetWindowLongPtrA(window, DWLP_MSGRESULT, MA_NOACTIVATE);
        return TRUE;
    case WM_DISPLAYCHANGE:
    case WM_SETTINGCHANGE:
        // The screen or the task bar may have moved: a shown banner follows its corner.
        if (IsWindowVisible(window)) Place(window, false);
        return 0;
    default: return 0;
    }
}

// The banner window, made once and kept (hidden between showings) until shut-down. Its
// owner keeps it off the task bar, which a tool window alone does not do everywhere.
HWND BannerWindow() {
    if (IsWindow(g_banner.window)) return g_banner.window;
    HWND banner = reinterpret_cast<HWND>(
        common::LoadLanguageDialog(IDD_BANNER, LanguageId(), false, g_engine.host, KeyBannerProc, 0));
    if (!banner) return nullptr;
    SetWindowLongPtrA(banner, GWL_EXSTYLE, GetWindowLongPtrA(banner, GWL_EXSTYLE) | WS_EX_NOACTIVATE);
    RECT rect{}, client{};
    GetWindowRect(banner, &rect);
    GetClientRect(banner, &client);
    g_banner.window = banner;
    g_banner.width = rect.right - rect.left;
    g_banner.height = rect.bottom - rect.top;
    g_banner.clientHeight = client.bottom;
    g_banner.text.clear();
    g_banner.reshown = 0;
    g_banner.timerRunning = false;
    g_engine.bannerBitmap.reset();  // sized to this window
    return banner;
}

}  // namespace

void ShowKeyBanner(unsigned slot, LPARAM state) {
    DestroyLockStatusPopup();
    std::string text = ComposeText(slot, state);
    if (text.empty()) return;

    HWND banner = BannerWindow();
    if (!banner) return;
    bool up = IsWindowVisible(banner) != FALSE;
    g_banner.reshown = up ? 1 : 0;
    if (text != g_banner.text) {
        // Readers of the window (and tests) find the text it shows; no caption draws it.
        SetWindowTextA(banner, text.c_str());
        g_banner.text = text;
    }
    // While the banner is up a key press only redraws it; the foreground is never touched.
    if (!up) Place(banner, true);
    Draw(banner, text);
    SetTimer(banner, kTimerId, kTimerMs, nullptr);
    g_banner.timerRunning = true;
}

void DestroyBanner() {
    if (IsWindow(g_banner.window)) {
        if (g_banner.timerRunning) KillTimer(g_banner.window, kTimerId);
        DestroyWindow(g_banner.window);
    }
    g_banner = {};
}

}  // namespace engine
