// The application switcher: the Task Switch key lists the open application windows;
// pressing it again (or double-clicking, or "Switch") brings the selected one forward.
#include <windows.h>

#include <commctrl.h>

#include <string>

#include "display_scale.h"
#include "dpi_scale.h"
#include "language.h"
#include "language_table.h"
#include "other_windows.h"
#include "platform/foreground.h"
#include "platform/owned_windows.h"
#include "platform/placement.h"
#include "resource.h"
#include "state/engine_state.h"
#include "text_cut.h"
#include "windows/switcher.h"

namespace engine {

namespace {

constexpr char kSwitcherTitle[] = "Application Switch";
constexpr int kTitleProbeBytes = 32;   // a title of at most 31 characters decides switchability
constexpr int kTitleBytes = 260;
constexpr COLORREF kTextBlue = 0xff0000;
constexpr COLORREF kWhite = 0xffffff;
constexpr int kColumnWidth = 400;
constexpr int kSmallIcon = 16, kLargeIcon = 32;
constexpr int kMaxWalk = 4096;  // bounds a walk of the window list that keeps changing

struct SwitcherState {
    HWND window = nullptr;
    int switchDone = 0;
};
SwitcherState g_switcher;

bool TitleIs(HWND window, const char* title) { return common::WindowText(window, kTitleBytes) == title; }

// The windows the list shows, in Z order from the first switchable one.
template <typename Visit>
void ForEachListed(Visit visit) {
    HWND window = FirstSwitchable();
    for (int i = 0; window && i < kMaxWalk; ++i, window = GetWindow(window, GW_HWNDNEXT))
        if (IsSwitchable(window) && !TitleIs(window, kSwitcherTitle)) visit(window);
}

HICON ClassIcon(HWND window, int index) {
    auto icon = reinterpret_cast<HICON>(GetClassLongPtrA(window, index));
    return icon ? icon : LoadIconA(nullptr, IDI_APPLICATION);
}

void FillList(HWND dialog) {
    HWND list = GetDlgItem(dialog, IDC_SWITCH_LIST);
    SendMessageA(list, LVM_SETTEXTCOLOR, 0, kTextBlue);
    int count = 0;
    ForEachListed([&](HWND) { ++count; });
    // The list view owns both image lists and destroys them with itself.
    // Icons and the column at the list's display scale.
    const int dpi = common::WindowDpi(dialog);
    const int smallSide = core::ScaleToDpi(kSmallIcon, dpi), largeSide = core::ScaleToDpi(kLargeIcon, dpi);
    HIMAGELIST small = ImageList_Create(smallSide, smallSide, 0, count, 0);
    HIMAGELIST large = ImageList_Create(largeSide, largeSide, 0, count, 0);
    ImageList_SetBkColor(small, kWhite);
    ForEachListed([&](HWND window) {
        ImageList_AddIcon(large, ClassIcon(window, GCLP_HICON));
        ImageList_AddIcon(small, ClassIcon(window, GCLP_HICONSM));
    });
    SendMessageA(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(small));
    SendMessageA(list, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(large));
    LVCOLUMNA column{};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
    column.fmt = LVCFMT_LEFT;
    column.cx = core::ScaleToDpi(kColumnWidth, dpi);
    char heading[] = "";
    column.pszText = heading;
    SendMessageA(list, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
    int index = 0;
    bool full = false;
    ForEachListed([&](HWND window) {
        if (full) return;
        LVITEMA item{};
        item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
        item.iItem = index;
        item.pszText = LPSTR_TEXTCALLBACKA;
        item.iImage = index;
        item.lParam = reinterpret_cast<LPARAM>(window);
        // The first entry starts selected, so a second press of the key has a choice to act on.
        item.state = index == 0 ? LVIS_SELECTED | LVIS_FOCUSED : 0;
        item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        if (SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)) < 0) full = true;
        ++index;
    });
}

void CloseSwitcher(HWND dialog) {
    // A modeless dialog is destroyed, not ended: EndDialog would only hide it.
    DestroyWindow(dialog);
    if (g_switcher.window == dialog) g_switcher.window = nullptr;
    // A switch made from the button leaves its posted second IDOK to a window that is
    // gone; the flag must not outlive the list or the next "Switch" would do nothing.
    g_switcher.switchDone = 0;
}

void OnOk(HWND dialog) {
    if (!g_switcher.switchDone) {
        TaskSwitchKey(GetForegroundWindow());
        CloseSwitcher(dialog);
    } else {
        CloseSwitcher(dialog);
    }
}

void OnNotify(HWND dialog, NMHDR* header) {
    if (header->idFrom != IDC_SWITCH_LIST) return;
    if (header->code == LVN_GETDISPINFOA) {
        auto* info = reinterpret_cast<NMLVDISPINFOA*>(header);
        if (!(info->item.mask & LVIF_TEXT) || !info->item.pszText || info->item.cchTextMax <= 0) return;
        std::string title = common::WindowText(reinterpret_cast<HWND>(info->item.lParam), kTitleBytes);
        core::CopyTextCut(info->item.pszText, static_cast<size_t>(info->item.cchTextMax), title, GetACP());
    } else if (header->code == NM_DBLCLK) {
        g_switcher.switchDone = 0;
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    }
}

INT_PTR CALLBACK SwitcherProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: FillList(dialog); return TRUE;
    case WM_NOTIFY: OnNotify(dialog, reinterpret_cast<NMHDR*>(lParam)); return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) OnOk(dialog);
        return 0;
    case WM_CLOSE: CloseSwitcher(dialog); return 0;
    case kWmDpiChanged: return FollowDpiChange(dialog, wParam, lParam, core::PlaceKind::Centre);
    case WM_DESTROY: ForgetWindow(dialog); return 0;
    default: return 0;
    }
}

}  // namespace

int IsSwitchable(HWND window) {
    if (!IsWindow(window)) return 0;
    // A window that does not answer has no title, so it is not offered.
    if (common::WindowText(window, kTitleProbeBytes).empty()) return 0;
    if (!IsWindowVisible(window) || GetWindow(window, GW_OWNER)) return 0;
    return (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) ? 0 : 1;
}

HWND FirstSwitchable() {
    HWND foreground = GetForegroundWindow();
    if (IsSwitchable(foreground)) return foreground;
    HWND window = foreground ? GetWindow(foreground, GW_HWNDFIRST) : nullptr;
    if (!window) window = foreground;
    // With no foreground window at all, walk from the top of the desktop.
    if (!window) window = GetTopWindow(nullptr);
    for (int i = 0; window && i < kMaxWalk; ++i, window = GetWindow(window, GW_HWNDNEXT))
        if (IsSwitchable(window)) return window;
    return nullptr;
}

void TaskSwitchKey(HWND target) {
    if (IsWindow(g_switcher.window)) {
        HWND list = GetDlgItem(g_switcher.window, IDC_SWITCH_LIST);
        HWND candidate = target;
        int index = -1;
        int guard = 0;
        while ((index = static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, index, LVNI_SELECTED))) >= 0 &&
               guard++ < kMaxWalk) {
            LVITEMA item{};
            item.mask = LVIF_PARAM;
            item.iItem = index;
            if (SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)))
                candidate = reinterpret_cast<HWND>(item.lParam);
        }
        if (IsSwitchable(candidate)) ActivateWindow(candidate);
        g_switcher.switchDone = 1;
        PostMessageA(g_switcher.window, WM_COMMAND, IDOK, 0);
        return;
    }
    if (!FirstSwitchable()) return;
    // Centred on the monitor the user works on, as the volume window is, not on the
    // primary one where the template's centring would put it.
    HMONITOR monitor = MonitorFromWindow(IsWindow(target) ? target : GetForegroundWindow(), MONITOR_DEFAULTTOPRIMARY);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    WORD language = core::LanguageAt(g_engine.language).languageId;
    HWND dialog = reinterpret_cast<HWND>(
        common::LoadLanguageDialog(IDD_SWITCHER, language, false, nullptr, SwitcherProc, 0));
    if (!dialog) return;
    OwnWindow(dialog);
    g_switcher.window = dialog;
    PlaceOnMonitor(dialog, monitor, core::PlaceKind::Centre, SWP_SHOWWINDOW);
    ActivateWindow(dialog);
}

void DestroySwitcherWindow() {
    if (IsWindow(g_switcher.window)) DestroyWindow(g_switcher.window);
    g_switcher.window = nullptr;
    g_switcher.switchDone = 0;
}

}  // namespace engine
