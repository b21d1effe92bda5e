// The Wireless page (template 111): the battery line and which lock-key icons the
// notification area shows (bits 4-6 of "Options").
#include <windows.h>

#include <prsht.h>

#include "display_scale.h"
#include "dpi_scale.h"
#include "option_pages.h"
#include "resource.h"
#include "settings/option_page_support.h"
#include "settings/pages.h"
#include "settings/sheet.h"
#include "settings_values.h"
#include "state/engine_state.h"
#include "windows/lock_icons.h"

namespace engine::settings {

namespace {

// The page's battery picture, owned here; the static only shows it.
struct WirelessPage {
    HBITMAP picture = nullptr;
    int shownString = 0;
    int shownPercent = -2;
};

// The battery picture `id` at side x side pixels (32 at 100 %, as large as the page at its
// display's scale), on the dialog's own colour: the icon of that number holds it drawn at
// the size of every scale; the 16-colour bitmap is the fallback where icons of such
// images cannot be read.
HBITMAP BatteryPicture(int id, int side) {
    auto icon = static_cast<HICON>(LoadImageA(g_module, MAKEINTRESOURCEA(id), IMAGE_ICON, side, side, 0));
    if (!icon)
        return static_cast<HBITMAP>(
            LoadImageA(g_module, MAKEINTRESOURCEA(id), IMAGE_BITMAP, side, side, LR_LOADMAP3DCOLORS));
    HBITMAP picture = nullptr;
    HDC screen = GetDC(nullptr);
    HDC dc = screen ? CreateCompatibleDC(screen) : nullptr;
    if (dc) picture = CreateCompatibleBitmap(screen, side, side);
    if (picture) {
        HGDIOBJ old = SelectObject(dc, picture);
        RECT all{0, 0, side, side};
        FillRect(dc, &all, GetSysColorBrush(COLOR_3DFACE));
        DrawIconEx(dc, 0, 0, icon, side, side, 0, nullptr, DI_NORMAL);
        SelectObject(dc, old);
    }
    if (dc) DeleteDC(dc);
    if (screen) ReleaseDC(nullptr, screen);
    DestroyIcon(icon);
    return picture;
}

void ShowBatteryLine(HWND page, WirelessPage& state) {
    SYSTEM_POWER_STATUS power{};
    bool read = GetSystemPowerStatus(&power) != FALSE;
    core::BatteryLine line = core::BatteryLineFor(read, power.BatteryFlag, power.BatteryLifePercent);
    if (line.stringId == state.shownString && line.percent == state.shownPercent) return;
    state.shownString = line.stringId;
    state.shownPercent = line.percent;
    std::string text = core::BatteryText(SheetString(static_cast<UINT>(line.stringId)), line.percent);
    SetDlgItemTextA(page, IDC_BATTERY_TEXT, text.c_str());
    HBITMAP picture = BatteryPicture(line.bitmapId, core::ScaleToDpi(32, common::WindowDpi(page)));
    HGDIOBJ previous = reinterpret_cast<HGDIOBJ>(
        SendDlgItemMessageA(page, IDC_BATTERY_PICTURE, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture)));
    if (previous && previous != state.picture) DeleteObject(previous);  // a copy the static made
    if (state.picture) DeleteObject(state.picture);
    state.picture = picture;
}

void Check(HWND page, int id, bool on) { CheckDlgButton(page, id, on ? BST_CHECKED : BST_UNCHECKED); }
bool Checked(HWND page, int id) { return IsDlgButtonChecked(page, id) == BST_CHECKED; }

void OnInitDialog(HWND page) {
    auto* state = new WirelessPage;
    SetWindowLongPtrA(page, DWLP_USER, reinterpret_cast<LONG_PTR>(state));
    ShowBatteryLine(page, *state);
    core::WirelessPageChecks checks = core::WirelessPageChecksFrom(g_engine.options);
    Check(page, IDC_SHOW_CAPS_ICON, checks.capsIcon);
    Check(page, IDC_SHOW_NUM_ICON, checks.numIcon);
    Check(page, IDC_SHOW_SCROLL_ICON, checks.scrollIcon);
}

void OnApply(HWND page) {
    core::WirelessPageChecks checks;
    checks.capsIcon = Checked(page, IDC_SHOW_CAPS_ICON);
    checks.numIcon = Checked(page, IDC_SHOW_NUM_ICON);
    checks.scrollIcon = Checked(page, IDC_SHOW_SCROLL_ICON);
    g_engine.options = core::OptionsAfterWirelessPage(g_engine.options, checks);
    WriteRootDword("Options", core::OptionsForStorage(g_engine.options));
    // The sheet keeps the focus: the hidden host window is not brought forward.
    RefreshLockIcons();
}

void OnDestroy(HWND page) {
    auto* state = PageData<WirelessPage>(page);
    SetWindowLongPtrA(page, DWLP_USER, 0);
    if (!state) return;
    HGDIOBJ shown = reinterpret_cast<HGDIOBJ>(
        SendDlgItemMessageA(page, IDC_BATTERY_PICTURE, STM_SETIMAGE, IMAGE_BITMAP, 0));
    if (shown && shown != state->picture) DeleteObject(shown);
    if (state->picture) DeleteObject(state->picture);
    delete state;
}

}  // namespace

INT_PTR CALLBACK WirelessPageProc(HWND page, UINT message, WPARAM, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: OnInitDialog(page); return TRUE;
    case WM_SHOWWINDOW:
        // The battery may have changed since the page was last in front.
        if (auto* state = PageData<WirelessPage>(page)) ShowBatteryLine(page, *state);
        return 0;
    case WM_COMMAND: MarkChanged(page); return 0;
    case WM_NOTIFY:
        if (reinterpret_cast<const NMHDR*>(lParam)->code == PSN_APPLY) {
            OnApply(page);
            return PageResult(page, PSNRET_NOERROR);
        }
        return 0;
    case WM_DESTROY: OnDestroy(page); return 0;
    default: return 0;
    }
}

}  // namespace engine::settings
