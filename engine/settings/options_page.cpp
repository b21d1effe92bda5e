// The Options page (template 109): the key banner, the host's tray icon and the Word
// and Excel keys, as bits 0-3 of "Options".
#include <windows.h>

#include <prsht.h>

#include "engine_state.h"
#include "option_page_support.h"
#include "option_pages.h"
#include "pages.h"
#include "sheet.h"
#include "protocol.h"
#include "resource.h"
#include "settings_values.h"

namespace engine::settings {

namespace {

void Check(HWND page, int id, bool on) { CheckDlgButton(page, id, on ? BST_CHECKED : BST_UNCHECKED); }
bool Checked(HWND page, int id) { return IsDlgButtonChecked(page, id) == BST_CHECKED; }

void OnInitDialog(HWND page) {
    core::OptionsPageChecks checks = core::OptionsPageChecksFrom(g_engine.options);
    Check(page, IDC_SHOW_TRAY_ICON, checks.trayIcon);
    Check(page, IDC_SHOW_KEY_EFFECTS, checks.keyEffects);
    Check(page, IDC_ACTIVATE_WORD, checks.wordKey);
    Check(page, IDC_ACTIVATE_EXCEL, checks.excelKey);
}

void OnApply(HWND page) {
    core::OptionsPageChecks checks;
    checks.trayIcon = Checked(page, IDC_SHOW_TRAY_ICON);
    checks.keyEffects = Checked(page, IDC_SHOW_KEY_EFFECTS);
    checks.wordKey = Checked(page, IDC_ACTIVATE_WORD);
    checks.excelKey = Checked(page, IDC_ACTIVATE_EXCEL);
    g_engine.options = core::OptionsAfterOptionsPage(g_engine.options, checks);
    PostMessageA(g_engine.host, core::kMsgOptionsChanged, g_engine.options, 0);
    WriteRootDword("Options", core::OptionsForStorage(g_engine.options));
    WriteRootDword("Scroll Lines", static_cast<uint32_t>(core::kDefaultScrollLines));
}

}  // namespace

INT_PTR CALLBACK OptionsPageProc(HWND page, UINT message, WPARAM, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: OnInitDialog(page); return TRUE;
    case WM_COMMAND: MarkChanged(page); return 0;
    case WM_NOTIFY:
        if (reinterpret_cast<const NMHDR*>(lParam)->code == PSN_APPLY) {
            OnApply(page);
            return PageResult(page, PSNRET_NOERROR);
        }
        return 0;
    default: return 0;
    }
}

}  // namespace engine::settings
