// The lock-key tray icons. They belong to the host's window, whose tray callbacks come
// back here as message 2055. They follow the lock keys without polling: the hook reports
// each lock key's release (message 2057), and the engine looks at the keys again
// whenever they may have changed unseen (start, resume, unlock). While any icon is shown,
// a hidden engine window hears what the other events need: a new task bar (Explorer
// restarted), a change between the light and the dark theme, resume and unlock.
#include "windows/lock_icons.h"

#include <wtsapi32.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "display_scale.h"
#include "key_events.h"
#include "language.h"
#include "language_table.h"
#include "lock_keys.h"
#include "platform/owned_windows.h"
#include "platform/placement.h"
#include "protocol.h"
#include "resource.h"
#include "settings_store.h"
#include "settings_values.h"
#include "state/engine_state.h"
#include "state/store_and_texts.h"
#include "text_cut.h"
#include "tray_icon_size.h"
#include "tray_icons.h"

extern "C" LRESULT WINAPI MultiMediaKeyboardProc(UINT message, WPARAM wParam, LPARAM lParam);

namespace engine {

namespace {

constexpr UINT_PTR kStatusTimerId = 1;
constexpr UINT kStatusMs = 1500;

struct LockIconState {
    uint32_t word = 0;           // the lock-state word
    HWND watcher = nullptr;      // the hidden window that hears the system's news
    HWND status = nullptr;       // the status window while it is open
    bool closeStatusAtNextTick = false;
    WNDPROC watcherBase = nullptr;  // the watcher's own class procedure, under ours
    bool sessionNotices = false;    // the watcher is registered for session changes
    bool lightTaskbar = false;      // the pictures shown are those for a light task bar
    HICON statusIcons[6] = {};      // the status window's pictures, loaded at its scale
    int traySide = 0;               // the size of the pictures given to the task bar
};
LockIconState g_locks;

WORD LanguageId() { return core::LanguageAt(g_engine.language).languageId; }

std::string LoadText(UINT id) { return EngineText(id); }

// The first version of the notification data (cbSize 104).
NOTIFYICONDATAA IconData(HWND window, UINT id) {
    NOTIFYICONDATAA data{};
    data.cbSize = NOTIFYICONDATAA_V1_SIZE;
    data.hWnd = window;
    data.uID = id;
    return data;
}

// The theme's picture of one of 143..148, at the task bar's size for the display scale.
HICON LoadTrayIcon(int iconId) {
    g_locks.traySide = common::TrayIconSize();
    return common::LoadTrayIcon(g_module, core::LockIconForTaskbar(iconId, g_locks.lightTaskbar));
}

bool ReadLightTaskbar() {
    DWORD value = 0, size = sizeof value, type = 0;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, core::kPersonalizeKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return core::TaskbarIsLight(false, 0);
    bool found = RegQueryValueExA(key, core::kLightTaskbarValue, nullptr, &type, reinterpret_cast<BYTE*>(&value),
                                  &size) == ERROR_SUCCESS &&
                 type == REG_DWORD && size == sizeof value;
    RegCloseKey(key);
    return core::TaskbarIsLight(found, found ? value : 0);
}

int AddTrayIcon(HWND window, UINT id, int iconId, UINT tipString) {
    HICON icon = LoadTrayIcon(iconId);
    if (!icon) return 0;
    NOTIFYICONDATAA data = IconData(window, id);
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = id - 5084;
    data.hIcon = icon;
    // Only shown, in a field of Windows' own size: cut between characters when longer.
    core::CopyTextCut(data.szTip, core::kLockTipBytes, LoadText(tipString), GetACP());
    BOOL added = Shell_NotifyIconA(NIM_ADD, &data);
    DestroyIcon(icon);
    return added ? 1 : 0;
}

int ChangeTrayIcon(HWND window, UINT id, int iconId) {
    HICON icon = LoadTrayIcon(iconId);
    if (!icon) return 0;
    NOTIFYICONDATAA data = IconData(window, id);
    data.uFlags = NIF_ICON;
    data.hIcon = icon;
    BOOL changed = Shell_NotifyIconA(NIM_MODIFY, &data);
    DestroyIcon(icon);
    return changed ? 1 : 0;
}

int RemoveTrayIcon(HWND window, UINT id) {
    NOTIFYICONDATAA data = IconData(window, id);
    return Shell_NotifyIconA(NIM_DELETE, &data) ? 1 : 0;
}

bool ToggledOn(uint32_t virtualKey) { return (GetKeyState(static_cast<int>(virtualKey)) & 1) != 0; }

void StoreOptions() { WriteRootDword("Options", core::OptionsForStorage(g_engine.options)); }

// Status window -------------------------------------------------------------------

void ShowRows(HWND window) {
    for (const core::LockStatusRow& row : core::kLockStatusRows) {
        bool on = core::LockRecordedOn(g_locks.word, row.virtualKey);
        ShowWindow(GetDlgItem(window, row.onIconControl), on ? SW_SHOWNA : SW_HIDE);
        ShowWindow(GetDlgItem(window, row.offIconControl), on ? SW_HIDE : SW_SHOWNA);
        std::string state = LoadText(on ? core::kStringLockOn : core::kStringLockOff);
        SetDlgItemTextA(window, row.stateControl, state.c_str());
    }
}

// Where each row's pictures sit in the template (dialog units): a cell of 20 by 20 at
// the left, its top at the row's, for Num, Caps and Scroll Lock in that order.
constexpr int kIconCellLeft = 4, kIconCellSide = 20;
constexpr int kIconRowTops[] = {4, 26, 48};
static_assert(std::size(kIconRowTops) == std::size(core::kLockStatusRows));

void FreeStatusIcons() {
    for (HICON& icon : g_locks.statusIcons) {
        if (icon) DestroyIcon(icon);
        icon = nullptr;
    }
}

// The rows' pictures at the small-icon size of the window's scale, which the icons hold
// as drawn (the template's statics would take the large size and stretch a smaller
// image), each centred in its cell, so the last row keeps its margin to the frame.
void LayOutRows(HWND window) {
    const int side = common::SmallIconSizeAt(common::WindowDpi(window));
    HICON previous[std::size(g_locks.statusIcons)] = {};
    std::copy(std::begin(g_locks.statusIcons), std::end(g_locks.statusIcons), previous);
    for (size_t i = 0; i < std::size(core::kLockStatusRows); ++i) {
        const core::LockStatusRow& row = core::kLockStatusRows[i];
        const core::LockKey* lock = core::LockForVirtualKey(row.virtualKey);
        if (!lock) continue;
        RECT cell{kIconCellLeft, kIconRowTops[i], kIconCellLeft + kIconCellSide, kIconRowTops[i] + kIconCellSide};
        MapDialogRect(window, &cell);
        for (int on = 0; on < 2; ++on) {
            HWND control = GetDlgItem(window, on ? row.onIconControl : row.offIconControl);
            auto icon = static_cast<HICON>(LoadImageA(g_module, MAKEINTRESOURCEA(on ? lock->iconOn : lock->iconOff),
                                                      IMAGE_ICON, side, side, 0));
            if (!control || !icon) {
                if (icon) DestroyIcon(icon);
                continue;
            }
            // The static shows it but does not own it.
            SendMessageA(control, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
            g_locks.statusIcons[2 * i + static_cast<size_t>(on)] = icon;
            SetWindowPos(control, nullptr, (cell.left + cell.right - side) / 2, (cell.top + cell.bottom - side) / 2,
                         side, side, SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    // The pictures of the scale before, now shown by no control.
    for (HICON icon : previous)
        if (icon && std::find(std::begin(g_locks.statusIcons), std::end(g_locks.statusIcons), icon) ==
                        std::end(g_locks.statusIcons))
            DestroyIcon(icon);
}

void CloseStatus() {
    HWND status = g_locks.status;
    g_locks.status = nullptr;
    if (IsWindow(status)) DestroyWindow(status);
}

INT_PTR CALLBACK LockStatusProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        LayOutRows(window);
        ShowRows(window);
        return FALSE;  // no focus for any control: that would activate the window
    case WM_LBUTTONDOWN: CloseStatus(); return TRUE;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) CloseStatus();
        return 0;
    case WM_ACTIVATEAPP:
        if (!wParam) CloseStatus();
        return 0;
    case WM_MOUSEACTIVATE:
        // A click shows nothing new and closes it; it must not take the focus either.
        SetWindowLongPtrA(window, DWLP_MSGRESULT, MA_NOACTIVATE);
        return TRUE;
    case kWmDpiChanged: {
        const INT_PTR result = FollowDpiChange(window, wParam, lParam, core::PlaceKind::Corner);
        LayOutRows(window);  // its icons at the small-icon size of the new scale
        return result;
    }
    case WM_TIMER:
        if (wParam != kStatusTimerId) return 0;
        if (g_locks.closeStatusAtNextTick) CloseStatus();
        else g_locks.closeStatusAtNextTick = true;
        return 0;
    case WM_DESTROY:
        KillTimer(window, kStatusTimerId);
        ForgetWindow(window);
        if (g_locks.status == window) g_locks.status = nullptr;
        return 0;
    case WM_NCDESTROY:
        // Its statics are gone: the pictures they showed go too.
        FreeStatusIcons();
        return 0;
    default: return 0;
    }
}

void ShowLockStatus() {
    // The window only informs: it is shown without taking the focus from the window in
    // front, which is why the host is not brought forward first. It sits where the key
    // banner does, on the monitor of the window in front.
    HMONITOR monitor = MonitorInFront();
    HWND window = reinterpret_cast<HWND>(
        common::LoadLanguageDialog(IDD_LOCK_STATUS, LanguageId(), false, g_engine.host, LockStatusProc, 0));
    if (!window) return;
    OwnWindow(window);
    g_locks.status = window;
    g_locks.closeStatusAtNextTick = false;
    PlaceOnMonitor(window, monitor, core::PlaceKind::Corner, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // Not activated, it hears of no click elsewhere: it goes by itself after 1.5 to 3 s.
    SetTimer(window, kStatusTimerId, kStatusMs, nullptr);
}

// Menu ----------------------------------------------------------------------------

HMENU LoadLockMenu() { return common::LoadLanguageMenu(IDM_LOCK_ICON, LanguageId()); }

void LockIconMenu(UINT id) {
    HMENU& kept = g_engine.popupMenus[1];
    if (kept && IsMenu(kept)) DestroyMenu(kept);
    kept = LoadLockMenu();
    if (!kept) return;
    HMENU popup = GetSubMenu(kept, 0);
    POINT at{};
    GetCursorPos(&at);
    // A menu needs its owner in front to close when the user clicks elsewhere.
    SetForegroundWindow(g_engine.host);
    UINT chosen = popup ? static_cast<UINT>(TrackPopupMenu(popup, TPM_RETURNCMD | TPM_BOTTOMALIGN | TPM_RIGHTALIGN,
                                                           at.x, at.y, 0, g_engine.host, nullptr))
                        : 0;
    PostMessageA(g_engine.host, WM_NULL, 0, 0);
    if (g_engine.popupMenus[1] && IsMenu(g_engine.popupMenus[1])) DestroyMenu(g_engine.popupMenus[1]);
    g_engine.popupMenus[1] = nullptr;
    // The menu's loop may have carried out the host's exit: the engine is then torn down,
    // and a choice would bring back icons and a watcher after it reported itself free.
    if (!g_engine.running) return;

    if (chosen == IDM_HIDE_ICON) {
        const core::LockKey* lock = core::LockForTrayId(id);
        if (!lock) return;
        RemoveTrayIcon(g_engine.host, id);
        g_locks.word &= ~lock->addedBit;
        g_engine.options = core::OptionsAfterHide(g_engine.options, id);
        StoreOptions();
        RefreshLockIcons();  // stops following the keys when no icon is left
    } else if (chosen == IDM_HOTKEY_CONFIGURATION) {
        // Through the engine's own entry, as the host's request would come.
        MultiMediaKeyboardProc(core::kMsgOpenSettings, 0, 0);
    }
}

// Following the lock keys -----------------------------------------------------------

// Looks at the three lock keys and changes the pictures of those that changed.
void LookAtLockKeys() {
    if (!g_engine.running || !core::AnyLockIconShown(g_engine.options)) return;
    bool changed = false;
    for (const core::LockKey& lock : core::kLockKeys) {
        bool on = ToggledOn(lock.virtualKey);
        if (!core::LockStateChanged(g_locks.word, lock, on)) continue;
        RefreshLockIcon(g_engine.host, core::LockRefreshValue(lock.virtualKey, on ? 1 : 0));
        changed = true;
    }
    if (changed && IsWindow(g_locks.status)) {
        ShowRows(g_locks.status);
        g_locks.closeStatusAtNextTick = false;
    }
}

UINT TaskbarCreatedMessage() {
    static const UINT message = RegisterWindowMessageA("TaskbarCreated");
    return message;
}

// A new task bar holds none of the old icons: each shown one is added again, with the
// picture of its key's state now.
void AddShownIconsAgain() {
    if (!g_engine.running) return;
    for (const core::LockKey& lock : core::kLockKeys) {
        g_locks.word &= ~lock.addedBit;
        uint16_t state = static_cast<uint16_t>(GetKeyState(static_cast<int>(lock.virtualKey)));
        RefreshLockIcon(g_engine.host, core::LockRefreshValue(lock.virtualKey, state));
    }
}

// The shown icons take their pictures again (of the theme and the size now).
void ShowPicturesAgain() {
    for (const core::LockKey& lock : core::kLockKeys) {
        if (!(g_locks.word & lock.addedBit)) continue;
        bool on = (g_locks.word & lock.onBit) != 0;
        RefreshLockIcon(g_engine.host, core::LockRefreshValue(lock.virtualKey, on ? 1 : 0));
    }
}

// Light or dark mode changed: the shown icons take the pictures of the new task bar.
void FollowTheme() {
    if (!g_engine.running) return;
    bool light = ReadLightTaskbar();
    if (light == g_locks.lightTaskbar) return;
    g_locks.lightTaskbar = light;
    ShowPicturesAgain();
}

// The scale of the task bar's monitor changed: the shown icons take the pictures of the
// new small-icon size, which they hold as drawn.
void FollowScale() {
    if (!g_engine.running || common::TrayIconSize() == g_locks.traySide) return;
    ShowPicturesAgain();
}

bool IsThemeChange(LPARAM setting) {
    const char* name = reinterpret_cast<const char*>(setting);
    return name && lstrcmpiA(name, core::kThemeChangeSetting) == 0;
}

LRESULT CALLBACK WatcherProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETTINGCHANGE:
        if (IsThemeChange(lParam)) FollowTheme();
        FollowScale();
        break;
    case WM_DISPLAYCHANGE:
    case kWmDpiChanged: FollowScale(); break;
    case WM_POWERBROADCAST:
        // The keys may have been toggled while the machine slept.
        if (core::PowerEventRestoresHook(wParam)) LookAtLockKeys();
        break;
    case WM_WTSSESSION_CHANGE:
        // Or while the session was locked or away.
        if (core::SessionChangeRestoresHook(wParam)) LookAtLockKeys();
        break;
    case WM_DESTROY:
        // Also when the engine's tear-down destroys it before the icons go.
        if (g_locks.sessionNotices) WTSUnRegisterSessionNotification(window);
        g_locks.sessionNotices = false;
        break;
    default:
        if (message != 0 && message == TaskbarCreatedMessage()) AddShownIconsAgain();
        break;
    }
    return CallWindowProcA(g_locks.watcherBase, window, message, wParam, lParam);
}

void StartWatching() {
    if (IsWindow(g_locks.watcher)) return;
    // A hidden window of a system class: nothing to register, nothing on screen. It is
    // top-level (not message-only) because only those hear Explorer's "TaskbarCreated"
    // and the setting and power broadcasts. It has no timer: idle, it never wakes.
    HWND watcher = CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, g_module,
                                   nullptr);
    if (!watcher) return;
    OwnWindow(watcher);
    g_locks.watcher = watcher;
    g_locks.watcherBase = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(watcher, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WatcherProc)));
    g_locks.sessionNotices = WTSRegisterSessionNotification(watcher, NOTIFY_FOR_THIS_SESSION) != FALSE;
}

void StopWatching() {
    HWND watcher = g_locks.watcher;
    g_locks.watcher = nullptr;
    if (IsWindow(watcher)) {
        ForgetWindow(watcher);
        DestroyWindow(watcher);
    }
}

}  // namespace

void RefreshLockIcon(HWND host, uint64_t value) {
    const core::LockKey* lock = core::LockForVirtualKey(value & 0xFFFF);
    if (!lock) return;
    bool on = ((value >> 16) & 1) != 0;
    core::LockIconPlan plan = core::PlanLockIcon(g_locks.word, g_engine.options, *lock, on);
    g_locks.word = plan.word;
    switch (plan.step) {
    case core::TrayStep::Change:
        if (ChangeTrayIcon(host, lock->trayId, plan.iconId)) break;
        [[fallthrough]];
    case core::TrayStep::Add: AddTrayIcon(host, lock->trayId, plan.iconId, lock->tipStringId); break;
    case core::TrayStep::Remove: RemoveTrayIcon(host, lock->trayId); break;
    }
}

void RefreshLockIcons() {
    g_locks.lightTaskbar = ReadLightTaskbar();
    for (const core::LockKey& lock : core::kLockKeys) {
        uint16_t state = static_cast<uint16_t>(GetKeyState(static_cast<int>(lock.virtualKey)));
        RefreshLockIcon(g_engine.host, core::LockRefreshValue(lock.virtualKey, state));
    }
    if (core::AnyLockIconShown(g_engine.options)) StartWatching();
    else StopWatching();
}

void RemoveLockIcons() {
    StopWatching();
    for (UINT id : {7901u, 7900u, 7902u}) RemoveTrayIcon(g_engine.host, id);
    g_locks.word = 0;
}

void DestroyLockStatusPopup() { CloseStatus(); }

void LockKeyReleased(WPARAM virtualKey) {
    if (core::LockForVirtualKey(virtualKey)) LookAtLockKeys();
}

void LockIconMouse(WPARAM iconId, LPARAM mouseMessage) {
    // Any click while the status window is open only closes it.
    if (IsWindow(g_locks.status)) {
        CloseStatus();
        return;
    }
    if (mouseMessage == WM_RBUTTONUP) LockIconMenu(static_cast<UINT>(iconId));
    else if (mouseMessage == WM_LBUTTONDOWN) ShowLockStatus();
}

}  // namespace engine
