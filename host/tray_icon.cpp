#include "tray_icon.h"

#include <shellapi.h>

#include <iterator>
#include <string>

#include "host_handles.h"
#include "host_protocol.h"
#include "language.h"
#include "resource.h"
#include "tray_icon_size.h"

namespace host {

namespace {
// The entry up to and including the balloon flags, as shells of every age accept it.
constexpr DWORD kEntryBytes = NOTIFYICONDATAA_V2_SIZE;
static_assert(sizeof(void*) != 8 || kEntryBytes == 504);

// At the task bar's size for the display scale, from the sizes the icon holds.
UniqueIcon LoadSmallIcon(HINSTANCE instance, UINT id) {
    return UniqueIcon(common::LoadTrayIcon(instance, static_cast<int>(id)));
}

bool g_version4 = false;  // the shell took version 4: selection and context-menu events
int g_shownSide = 0;      // the size of the picture the icon was given

NOTIFYICONDATAA Entry(HWND window) {
    NOTIFYICONDATAA entry{};
    entry.cbSize = kEntryBytes;
    entry.hWnd = window;
    entry.uID = core::kTrayIconId;
    return entry;
}
}  // namespace

bool AddTrayIcon(HINSTANCE instance, HWND window) {
    UniqueIcon icon = LoadSmallIcon(instance, IDI_BELMOR);
    if (!icon) return false;
    const std::string text = common::LanguageText(IDS_TRAY_TIP, common::CurrentLanguageId());

    NOTIFYICONDATAA entry = Entry(window);
    entry.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    entry.uCallbackMessage = core::kMsgTrayCallback;
    entry.hIcon = icon.get();
    core::CopyTip(entry.szTip, sizeof entry.szTip, text.c_str(), GetACP());
    g_shownSide = common::TrayIconSize();
    if (!Shell_NotifyIconA(NIM_ADD, &entry)) return false;  // the shell keeps its own copy of the icon
    // Version 4 reports a right click as WM_CONTEXTMENU and a selection by the keyboard
    // (Windows+B, then Enter or Space) as NIN_KEYSELECT; older shells refuse it.
    NOTIFYICONDATAA version = Entry(window);
    version.uVersion = NOTIFYICON_VERSION_4;
    g_version4 = Shell_NotifyIconA(NIM_SETVERSION, &version) != FALSE;
    return true;
}

bool TrayIconVersion4() { return g_version4; }

bool FollowTrayScale(HINSTANCE instance, HWND window) {
    if (g_shownSide == 0 || common::TrayIconSize() == g_shownSide) return false;
    UniqueIcon icon = LoadSmallIcon(instance, IDI_BELMOR);
    if (!icon) return false;
    NOTIFYICONDATAA entry = Entry(window);
    entry.uFlags = NIF_ICON;
    entry.hIcon = icon.get();
    g_shownSide = common::TrayIconSize();
    return Shell_NotifyIconA(NIM_MODIFY, &entry) != FALSE;
}

void RemoveTrayIcon(HINSTANCE instance, HWND window, bool alternate) {
    UniqueIcon icon = LoadSmallIcon(instance, alternate ? IDI_BELMOR_ALT : IDI_BELMOR);
    if (!icon) return;
    NOTIFYICONDATAA entry = Entry(window);
    Shell_NotifyIconA(NIM_DELETE, &entry);
    g_shownSide = 0;
}

void ShowTrayMenu(HINSTANCE, HWND window, const POINT* at) {
    UniqueMenu menu(common::LoadLanguageMenu(IDR_TRAY_MENU, common::CurrentLanguageId()));
    if (!menu) return;
    HMENU popup = GetSubMenu(menu.get(), 0);
    if (!popup) return;
    SetMenuDefaultItem(popup, 0, TRUE);
    POINT cursor{};
    if (at) cursor = *at;
    else GetCursorPos(&cursor);
    // In front, so that the menu closes when the user clicks elsewhere, and takes the keys.
    SetForegroundWindow(window);
    TrackPopupMenu(popup, TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, window, nullptr);
    // The menu is gone for good even when its window loses the foreground right after.
    PostMessageA(window, WM_NULL, 0, 0);
}

}  // namespace host
