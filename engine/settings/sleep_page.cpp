// The Sleep page: on Windows 95 and NT 4.0 (template 108) the choice of what the Sleep
// key does; later Windows leave it to power management (template 110, text only).
#include <windows.h>

#include <prsht.h>

#include "launcher.h"
#include "option_pages.h"
#include "resource.h"
#include "settings/option_page_support.h"
#include "settings/pages.h"
#include "settings/sheet.h"
#include "state/engine_state.h"

namespace engine::settings {

namespace {

// The choice buttons exist only in the template that offers a choice; on the text-only template
// this is false, and every handler below leaves the page alone.
bool HasChoice(HWND page) { return GetDlgItem(page, IDC_SLEEP_SCREEN_SAVER) != nullptr; }

void OnInitDialog(HWND page) {
    if (!HasChoice(page)) return;
    // The view turns the stored mode into the button to check (0 checks none) and whether
    // Properties starts enabled.
    core::SleepPageView view = core::SleepPageViewFor(g_engine.sleepMode);
    if (view.checkedButton) CheckDlgButton(page, view.checkedButton, BST_CHECKED);
    EnableWindow(GetDlgItem(page, IDC_SLEEP_PROPERTIES), view.propertiesEnabled);
}

void OpenDisplaySettings() {
    // The display settings, where the screen saver is chosen, from the system folder.
    char system[MAX_PATH];
    UINT length = GetSystemDirectoryA(system, sizeof system);
    // Zero means the call failed, and a length as large as the buffer means the path did not fit,
    // so nothing is started.
    if (length == 0 || length >= sizeof system) return;
    std::string control = std::string(system) + "\\control.exe";
    common::StartProgram(control, "desk.cpl", nullptr, SW_SHOW);
}

void OnCommand(HWND page, WPARAM wParam) {
    switch (LOWORD(wParam)) {
    case IDC_SLEEP_SCREEN_SAVER:
        // Properties opens the display settings, which only matter when the screen saver is
        // chosen; Log Off and Shut Down disable it.
        EnableWindow(GetDlgItem(page, IDC_SLEEP_PROPERTIES), TRUE);
        MarkChanged(page);
        break;
    case IDC_SLEEP_LOG_OFF:
    case IDC_SLEEP_SHUT_DOWN:
        EnableWindow(GetDlgItem(page, IDC_SLEEP_PROPERTIES), FALSE);
        MarkChanged(page);
        break;
    case IDC_SLEEP_PROPERTIES:
        // Only a click opens the display settings; the page stays unchanged, since it is not a
        // sleep choice.
        if (HIWORD(wParam) == BN_CLICKED) OpenDisplaySettings();
        break;
    default: break;
    }
}

void OnApply(HWND page) {
    // Nothing is written on the text-only template, or while the mode is the one Windows handles.
    if (!HasChoice(page) || g_engine.sleepMode == core::kSleepActionByWindows) return;
    int action = core::SleepActionFromChecks(IsDlgButtonChecked(page, IDC_SLEEP_SCREEN_SAVER) == BST_CHECKED,
                                             IsDlgButtonChecked(page, IDC_SLEEP_LOG_OFF) == BST_CHECKED,
                                             IsDlgButtonChecked(page, IDC_SLEEP_SHUT_DOWN) == BST_CHECKED);
    // A negative result leaves the stored mode and the value "Sleep Key", which InitSleepMode
    // reads at start-up, as they were.
    if (action < 0) return;
    g_engine.sleepMode = action;
    WriteRootDword("Sleep Key", static_cast<uint32_t>(action));
}

}  // namespace

INT_PTR CALLBACK SleepPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: OnInitDialog(page); return TRUE;
    case WM_COMMAND: OnCommand(page, wParam); return 0;
    case WM_NOTIFY:
        if (reinterpret_cast<const NMHDR*>(lParam)->code == PSN_APPLY) {
            OnApply(page);
            // The page answers PSN_APPLY with PSNRET_NOERROR, so the sheet goes on applying.
            return PageResult(page, PSNRET_NOERROR);
        }
        return 0;
    default: return 0;
    }
}

}  // namespace engine::settings
