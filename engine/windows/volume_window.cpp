// The volume window: a vertical slider (loud at the top) and a Mute box over the mixer's
// destination 0. It closes itself 1.5 to 3 s after the last key press or user action.
#include "windows/volume_window.h"

#include <windows.h>

#include <commctrl.h>

#include "display_scale.h"
#include "language.h"
#include "language_table.h"
#include "platform/mixer.h"
#include "platform/owned_windows.h"
#include "platform/placement.h"
#include "protocol.h"
#include "resource.h"
#include "state/engine_state.h"
#include "volume_math.h"

namespace engine {

namespace {

constexpr UINT kMsgRefresh = WM_USER + 1280;  // 2304, wParam = key slot
constexpr UINT_PTR kTimerId = 0;
constexpr UINT kTimerMs = 1500;
constexpr UINT_PTR kLateReadTimerId = 1;
constexpr UINT kLateReadMs = 300;
constexpr int kTickFrequency = 20;
constexpr int kClickOffset = 2;

struct VolumeWindowState {
    HWND window = nullptr;
    bool closeAtNextTick = false;
    unsigned lateReadSlot = 0;  // the key whose change Windows makes
};
VolumeWindowState g_volume;

constexpr int kMax = static_cast<int>(core::kVolumeLevelMax);

void SetLevel(HWND window, unsigned level) {
    HWND slider = GetDlgItem(window, IDC_VOLUME_SLIDER);
    EnableWindow(slider, TRUE);
    SendMessageA(slider, TBM_SETPOS, TRUE, kMax - static_cast<LPARAM>(level));
    SetWindowLongPtrA(window, GWLP_USERDATA, static_cast<LONG_PTR>(level));
}

void ReadLevel(HWND window) {
    unsigned level = 0;
    if (MixerVolume(0, 1, &level)) SetLevel(window, level);
    else EnableWindow(GetDlgItem(window, IDC_VOLUME_SLIDER), FALSE);
}

bool ReadMute(HWND window) {
    int muted = 0;
    HWND box = GetDlgItem(window, IDC_VOLUME_MUTE);
    if (!MixerMute(1, &muted, 0)) {
        EnableWindow(box, FALSE);
        return false;
    }
    EnableWindow(box, TRUE);
    SendMessageA(box, BM_SETCHECK, muted ? BST_CHECKED : BST_UNCHECKED, 0);
    return true;
}

void OnInitDialog(HWND window) {
    HWND slider = GetDlgItem(window, IDC_VOLUME_SLIDER);
    SendMessageA(slider, TBM_SETRANGE, TRUE, MAKELPARAM(0, kMax));
    SendMessageA(slider, TBM_SETTICFREQ, kTickFrequency, 0);
    ReadMute(window);
    ReadLevel(window);
}

void OnScroll(HWND window, WPARAM code) {
    g_volume.closeAtNextTick = false;
    if (LOWORD(code) == TB_THUMBTRACK) return;  // only the end of a drag counts
    int chosen = kMax - static_cast<int>(SendMessageA(GetDlgItem(window, IDC_VOLUME_SLIDER), TBM_GETPOS, 0, 0));
    int stored = static_cast<int>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (chosen == stored) return;
    MixerVolume(chosen - stored, 0, nullptr);
    SetWindowLongPtrA(window, GWLP_USERDATA, chosen);
}

void OnTimer(HWND window) {
    if (g_volume.closeAtNextTick) {
        KillTimer(window, kTimerId);
        DestroyWindow(window);
    } else {
        g_volume.closeAtNextTick = true;
    }
}

void OnRefresh(HWND window, WPARAM slot) {
    if (slot == core::kSlotMute && ReadMute(window)) return;
    ReadLevel(window);
}

// In a high-contrast scheme every text stands on the face it is drawn with (a dialog's
// own pairing takes the window's text colour); otherwise the dialog's own colours.
INT_PTR OnControlColour(WPARAM dc) {
    if (!common::HighContrastOn()) return FALSE;
    SetTextColor(reinterpret_cast<HDC>(dc), GetSysColor(COLOR_BTNTEXT));
    SetBkColor(reinterpret_cast<HDC>(dc), GetSysColor(COLOR_BTNFACE));
    return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
}

// A click just inside the window gives it the input focus, on whichever monitor it is.
void ClickInto(HWND window) {
    RECT rect{};
    if (!GetWindowRect(window, &rect)) return;
    ClickAt({rect.left + kClickOffset, rect.top + kClickOffset});
}

}  // namespace

HWND VolumeWindow() { return IsWindow(g_volume.window) ? g_volume.window : nullptr; }

INT_PTR CALLBACK VolumeWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: OnInitDialog(window); return 0;
    case WM_COMMAND:
        g_volume.closeAtNextTick = false;
        if (LOWORD(wParam) == IDC_VOLUME_MUTE) MixerMute(0, nullptr, 0);
        return 0;
    case WM_VSCROLL: OnScroll(window, wParam); return 0;
    case WM_TIMER:
        if (wParam == kLateReadTimerId) {
            KillTimer(window, kLateReadTimerId);
            OnRefresh(window, g_volume.lateReadSlot);
        } else {
            OnTimer(window);
        }
        return 0;
    case kMsgRefresh: OnRefresh(window, wParam); return 0;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: return OnControlColour(wParam);
    case WM_SYSCOLORCHANGE:
        // The slider keeps the colours it was made with until it is told.
        for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            SendMessageA(child, message, wParam, lParam);
        [[fallthrough]];
    case WM_SETTINGCHANGE:
        // Another scheme (high contrast on or off): all drawn again in its colours.
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        return 0;
    case kWmDpiChanged: return FollowDpiChange(window, wParam, lParam, core::PlaceKind::Centre);
    case WM_DESTROY: ForgetWindow(window); return 0;
    default: return 0;
    }
}

void ShowVolumeWindow(unsigned slot, bool windowsActed) {
    if (!(g_engine.options & core::kOptionVolumeWindow)) return;
    g_volume.lateReadSlot = slot;
    if (HWND open = VolumeWindow()) {
        g_volume.closeAtNextTick = false;
        PostMessageA(open, kMsgRefresh, slot, 0);
        if (windowsActed) SetTimer(open, kLateReadTimerId, kLateReadMs, nullptr);
        return;
    }
    if (HWND system = FindWindowA("Volume Control", nullptr)) {
        SetForegroundWindow(system);
        return;
    }
    // It goes to the monitor of the window in front, found before the host takes the front.
    HMONITOR front = MonitorInFront();
    SetForegroundWindow(g_engine.host);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    WORD language = core::LanguageAt(g_engine.language).languageId;
    HWND window = reinterpret_cast<HWND>(
        common::LoadLanguageDialog(IDD_VOLUME, language, false, nullptr, VolumeWindowProc, slot));
    if (!window) return;
    OwnWindow(window);
    g_volume.window = window;
    SetTimer(window, kTimerId, kTimerMs, nullptr);
    if (windowsActed) SetTimer(window, kLateReadTimerId, kLateReadMs, nullptr);
    g_volume.closeAtNextTick = true;
    PlaceOnMonitor(window, front, core::PlaceKind::Centre, SWP_SHOWWINDOW);
    ClickInto(window);
}

}  // namespace engine
