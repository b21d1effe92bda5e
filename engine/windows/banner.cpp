// The key banner: a small black window in the bottom-right corner of the screen that
// names the pressed key in white and goes away by itself after 1.5 s.
#include <string>
#include <utility>

#include "banner_text.h"
#include "code_pages.h"
#include "display_scale.h"
#include "dpi_scale.h"
#include "key_map.h"
#include "key_tables.h"
#include "language.h"
#include "language_table.h"
#include "office_keys.h"
#include "os_family.h"
#include "platform/mixer.h"
#include "platform/office_programs.h"
#include "platform/owned_windows.h"
#include "platform/placement.h"
#include "protocol.h"
#include "resource.h"
#include "state/engine_state.h"
#include "windows/banner.h"
#include "windows/lock_icons.h"

namespace engine {

namespace {

constexpr UINT_PTR kTimerId = 0;
constexpr UINT_PTR kLateLevelTimerId = 1;
constexpr UINT kLateLevelMs = 300;
constexpr UINT kTimerMs = 1500;
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

struct BannerState {
    HWND window = nullptr;  // made at the first showing, hidden between showings
    int reshown = 0;
    bool timerRunning = false;
    std::string text;               // what it shows (and its window text)
    int textY = -1;                 // where the text goes; -1: measure it at the next drawing
    DWORD lastShown = 0;            // tick count of the last press that showed it
    DWORD timerStart = 0;           // the press the running timer counts from
    UINT timerElapse = 0;
    unsigned lateLevelSlot = 0;     // a volume key whose change Windows makes
    bool lateLevelArmed = false;    // its timer runs (killing a timer is a server call)
    bool showTimerRunning = false;  // the timer that does a press's window work
};
BannerState g_banner;

// The banner of the last press, its window work (and mostly its text) still to do.
struct PendingBanner {
    bool armed = false;
    unsigned slot = 0;
    LPARAM state = 0;
    bool composed = false;  // the text was made before the action
    std::string text;
    // The window in front at the press, when the action asked for it: a banner not yet up
    // goes to its monitor.
    HWND front = nullptr;
};
PendingBanner g_pending;

WORD LanguageId() { return core::LanguageAt(g_engine.language).languageId; }
// The banner's texts are in the language's code page, for its font.
unsigned BannerCodePage() { return core::LanguageAt(g_engine.language).codePage; }

std::string LoadText(int id, size_t size) {
    char buffer[core::kBannerTextBytes] = {};
    if (size > sizeof buffer) size = sizeof buffer;
    common::LoadLanguageString(static_cast<UINT>(id), buffer, size, LanguageId(), 1);
    return buffer;
}

// Whether an Office key acts: false only for one, not switched off, whose program is not
// installed.
bool OfficeKeyCanAct(unsigned slot) {
    const core::OfficeProgram* program = core::OfficeProgramOf(slot);
    if (!program || core::OfficeKeySwitchedOff(slot, g_engine.options)) return true;
    return OfficeProgramInstalled(*program, false);
}

std::string ComposeText(unsigned slot, LPARAM state) {
    int nameId = core::SlotNameId(slot);
    if (nameId == 0) return {};
    std::string text = LoadText(nameId, core::kBannerTextBytes);
    if (text.empty()) return text;
    if (slot >= core::kSlotPowerPoint && slot <= core::kSlotExcel) {
        int replacement = core::OfficeBannerStringId(slot, OfficeKeyCanAct(slot), g_engine.options);
        if (replacement) text = LoadText(replacement, core::kBannerTextBytes);
    } else if (slot == core::kSlotMute) {
        // The state the key leaves: with state 1 the toggle is done elsewhere, otherwise
        // the engine's own toggle follows this banner at once.
        int muted = 0;
        if (!MixerMute(1, &muted, 1)) muted = 0;
        text = core::BannerWithWord(text, LoadText(muted ? core::kStringMuteOn : core::kStringMuteOff,
                                                   core::kBannerStateBytes),
                                    BannerCodePage());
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
        text = core::BannerWithLevel(text, level, BannerCodePage());
    }
    return text;
}

// Moves the banner only when its place changed (moving a window costs far more than
// drawing it); shows it, topmost, when asked. Never activates it. Its place is the
// bottom-right corner of the monitor the user works on (without a monitor, that of the
// window in front), beside its task bar, found from its size at that monitor's scale. A
// banner that is up stays where it is (a press then only rewrites it), so only a
// showing asks where the user works.
void Place(HWND banner, bool show, HMONITOR monitor = nullptr) {
    RECT rect{};
    GetWindowRect(banner, &rect);
    const core::ScreenRect at = PlaceFor(banner, monitor ? monitor : MonitorInFront(), core::PlaceKind::Corner);
    bool moved = at.left != rect.left || at.top != rect.top;
    if (!moved && !show) return;
    UINT flags = SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
    if (show) flags |= SWP_SHOWWINDOW;
    if (!moved) flags |= SWP_NOMOVE;
    SetWindowPos(banner, HWND_TOPMOST, at.left, at.top, 0, 0, flags);
}

// Fills the whole window black and writes the text in white (in a high-contrast scheme,
// its window colours). A repaint does the same from the kept text, so no copy of the
// window is needed. The text's height only depends on the font, so it is measured once
// per text.
void Draw(HWND banner, HDC dc) {
    // On a monitor of another scale than the font's, the font is made again for it.
    const int dpi = common::WindowDpi(banner);
    if (dpi != g_engine.bannerFontDpi) {
        CreateBannerResources(dpi);
        g_banner.textY = -1;
    }
    const bool contrast = common::HighContrastOn();
    SetBkColor(dc, contrast ? GetSysColor(COLOR_WINDOW) : kBlack);
    SetTextColor(dc, contrast ? GetSysColor(COLOR_WINDOWTEXT) : kWhite);
    // The whole window as it is now: Windows resizes it on a monitor of another scale.
    RECT window{};
    GetWindowRect(banner, &window);
    HGDIOBJ oldBrush = SelectObject(dc, contrast ? GetSysColorBrush(COLOR_WINDOW) : g_engine.bannerBrush.get());
    PatBlt(dc, 0, 0, window.right - window.left, window.bottom - window.top, PATCOPY);
    SelectObject(dc, oldBrush);
    HGDIOBJ oldFont = g_engine.bannerFont ? SelectObject(dc, g_engine.bannerFont.get()) : nullptr;
    const std::string& text = g_banner.text;
    if (g_banner.textY < 0) {
        SIZE extent{};
        GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        RECT client{};
        GetClientRect(banner, &client);
        g_banner.textY = (client.bottom - extent.cy) / 2;
    }
    TextOutA(dc, core::ScaleToDpi(core::kBannerTextX, dpi), g_banner.textY, text.c_str(), static_cast<int>(text.size()));
    if (oldFont) SelectObject(dc, oldFont);
}

void Redraw(HWND banner) {
    if (HDC dc = GetWindowDC(banner)) {
        Draw(banner, dc);
        ReleaseDC(banner, dc);
    }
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

void ArmTimer(HWND window, DWORD start, UINT elapse) {
    SetTimer(window, kTimerId, elapse, nullptr);
    g_banner.timerRunning = true;
    g_banner.timerStart = start;
    g_banner.timerElapse = elapse;
}

// The banner's life as if every press restarted its 1.5 s timer: a press while up only
// notes its time (restarting a timer costs more than the redraw itself), and the tick
// that finds a later press moves the next tick to 1.5 s after that press.
void OnTimer(HWND window) {
    DWORD now = GetTickCount();
    if (g_banner.lastShown != g_banner.timerStart) {
        DWORD due = g_banner.lastShown + kTimerMs;
        if (static_cast<LONG>(due - now) > 0) {
            ArmTimer(window, g_banner.lastShown, due - now);
            return;
        }
        g_banner.timerStart = g_banner.lastShown;  // this tick is already that one
    }
    if (g_banner.reshown) {
        g_banner.reshown = 0;
        if (g_banner.timerElapse != kTimerMs) ArmTimer(window, g_banner.timerStart, kTimerMs);
        return;
    }
    Hide(window);
}

void SetText(HWND banner, std::string text) {
    if (text == g_banner.text) return;
    // Readers of the window (and tests) find the text it shows; no caption draws it.
    // The text is in the language's code page, the window's in the process's (UTF-8 in
    // the suite): it goes over through UTF-16.
    std::string shown;
    common::FromWide(common::ToWide(text, BannerCodePage()), shown);
    SetWindowTextA(banner, shown.c_str());
    g_banner.text = std::move(text);
    g_banner.textY = -1;
}

// The level of a volume key Windows carried out, read again once Windows has set it.
void ShowLateLevel(HWND banner) {
    std::string text = ComposeText(g_banner.lateLevelSlot, core::kPressWindowsActed);
    if (text.empty()) return;
    SetText(banner, std::move(text));
    Redraw(banner);
}

INT_PTR CALLBACK KeyBannerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        Redraw(window);
        return 0;
    }
    case WM_TIMER:
        if (wParam == core::kBannerShowTimerId) {
            // It keeps ticking while the banner is up, so a press meanwhile sets no timer
            // of its own (setting and killing one costs more than the redraw); it stops
            // at the first tick that finds the banner gone and nothing to show.
            ShowPendingBanner();
            if (!IsWindowVisible(window) && !g_pending.armed) {
                KillTimer(window, core::kBannerShowTimerId);
                g_banner.showTimerRunning = false;
            }
        } else if (wParam == kLateLevelTimerId) {
            KillTimer(window, kLateLevelTimerId);
            g_banner.lateLevelArmed = false;
            ShowLateLevel(window);
        } else {
            OnTimer(window);
        }
        return 0;
    case WM_MOUSEACTIVATE:
        // A click on the banner must not activate it either.
        SetWindowLongPtrA(window, DWLP_MSGRESULT, MA_NOACTIVATE);
        return TRUE;
    case kWmDpiChanged: {
        // Onto a monitor of another scale: its new size, its corner there, and all of it
        // drawn again (the text's place too).
        const INT_PTR result = FollowDpiChange(window, wParam, lParam, core::PlaceKind::Corner);
        g_banner.textY = -1;
        if (IsWindowVisible(window)) Redraw(window);
        return result;
    }
    case WM_DISPLAYCHANGE:
    case WM_SETTINGCHANGE:
        // The screen or the task bar may have moved: a shown banner follows its corner.
        if (IsWindowVisible(window)) Place(window, false);
        [[fallthrough]];
    case WM_SYSCOLORCHANGE:
        // Another scheme (high contrast on or off): drawn again in its colours.
        if (IsWindowVisible(window)) Redraw(window);
        return 0;
    case WM_DESTROY:
        ForgetWindow(window);
        if (window == g_banner.window) g_banner = {};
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
    OwnWindow(banner);
    SetWindowLongPtrA(banner, GWL_EXSTYLE, GetWindowLongPtrA(banner, GWL_EXSTYLE) | WS_EX_NOACTIVATE);
    g_banner = {};
    g_banner.window = banner;
    return banner;
}

// The monitor of the window that was in front at the press; that of the window in front
// now when the press did not ask for it or it has gone meanwhile.
HMONITOR MonitorOfPress(HWND front) {
    HMONITOR monitor = front ? MonitorFromWindow(front, MONITOR_DEFAULTTONULL) : nullptr;
    return monitor ? monitor : MonitorInFront();
}

}  // namespace

bool PrepareKeyBanner(unsigned slot, LPARAM state) {
    DestroyLockStatusPopup();
    // A key without a banner leaves the banner another key has still to show.
    if (core::SlotNameId(slot) == 0) return false;
    g_pending.armed = false;
    g_pending.slot = slot;
    g_pending.state = state;
    g_pending.front = nullptr;
    // Only a text the action changes is made now: the mute state or level the key leaves is
    // foretold from the state before it. The rest waits for the window work.
    g_pending.composed = core::BannerTextBeforeAction(slot, static_cast<uint64_t>(state), g_engine.osFamily);
    if (g_pending.composed) {
        g_pending.text = ComposeText(slot, state);
        if (g_pending.text.empty()) return false;
    }
    g_pending.armed = true;
    return true;
}

void ShowPendingBanner() {
    if (!g_pending.armed) return;
    g_pending.armed = false;
    const unsigned slot = g_pending.slot;
    const LPARAM state = g_pending.state;
    std::string text = g_pending.composed ? std::move(g_pending.text) : ComposeText(slot, state);
    if (text.empty()) return;
    HWND banner = BannerWindow();
    if (!banner) return;
    bool up = IsWindowVisible(banner) != FALSE;
    SetText(banner, std::move(text));
    g_banner.lastShown = GetTickCount();
    // While the banner is up a key press only redraws it; the foreground is never touched.
    if (up) {
        g_banner.reshown = 1;
    } else {
        g_banner.reshown = 0;
        Place(banner, true, MonitorOfPress(g_pending.front));
        ArmTimer(banner, g_banner.lastShown, kTimerMs);
    }
    Redraw(banner);
    // Windows changes the level after the key reached us; where nothing here steps it
    // (no speakers record), the banner reads it again a moment later. Any other text
    // shown meanwhile cancels that.
    if (g_banner.lateLevelArmed) {
        KillTimer(banner, kLateLevelTimerId);
        g_banner.lateLevelArmed = false;
    }
    if (state == core::kPressWindowsActed && (slot == core::kSlotVolumeUp || slot == core::kSlotVolumeDown) &&
        g_speakers.volumeControl < 0) {
        g_banner.lateLevelSlot = slot;
        g_banner.lateLevelArmed = SetTimer(banner, kLateLevelTimerId, kLateLevelMs, nullptr) != 0;
    }
}

void ShowBannerAfterAction(HWND front) {
    if (!g_pending.armed) return;
    g_pending.front = front;
    HWND banner = BannerWindow();
    // The running timer's next tick shows it, unless its text reads the level Windows
    // sets after the key: that one waits the whole delay (setting the timer anew).
    const bool readsLevelLater = !g_pending.composed && (g_pending.slot == core::kSlotVolumeUp ||
                                                         g_pending.slot == core::kSlotVolumeDown);
    if (banner && g_banner.showTimerRunning && !readsLevelLater) return;
    // A timer that cannot be had leaves the banner to show at once.
    if (banner) {
        g_banner.showTimerRunning = SetTimer(banner, core::kBannerShowTimerId, core::kBannerShowDelayMs, nullptr) != 0;
        if (g_banner.showTimerRunning) return;
    }
    ShowPendingBanner();
}

void DestroyBanner() {
    g_pending.armed = false;
    if (IsWindow(g_banner.window)) {
        if (g_banner.timerRunning) KillTimer(g_banner.window, kTimerId);
        KillTimer(g_banner.window, kLateLevelTimerId);
        KillTimer(g_banner.window, core::kBannerShowTimerId);
        DestroyWindow(g_banner.window);
    }
    g_banner = {};
}

}  // namespace engine
