// The Options page (template 109): the key banner, the host's tray icon and the Word
// and Excel keys, as bits 0-3 of "Options", and the suite's language ("Language").
#include <windows.h>

#include <prsht.h>

#include "code_pages.h"
#include "language_table.h"
#include "option_pages.h"
#include "protocol.h"
#include "resource.h"
#include "settings/option_page_support.h"
#include "settings/pages.h"
#include "settings/sheet.h"
#include "settings_values.h"
#include "state/engine_state.h"
#include "windows/banner.h"

namespace engine::settings {

namespace {

void Check(HWND page, int id, bool on) { CheckDlgButton(page, id, on ? BST_CHECKED : BST_UNCHECKED); }
bool Checked(HWND page, int id) { return IsDlgButtonChecked(page, id) == BST_CHECKED; }

// The entry the list opened with, so Apply stores only a changed choice.
constexpr char kOpenedEntry[] = "CorvoLanguageEntry";

void FillLanguages(HWND page) {
    HWND list = GetDlgItem(page, IDC_LANGUAGE);
    if (!list) return;
    // The names are in their own scripts: given as UTF-16, whatever the process's code page.
    for (const core::LanguageChoice& choice : core::kLanguageChoices)
        SendMessageW(list, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(common::ToWide(choice.nativeName, CP_UTF8).c_str()));
    const int entry = core::LanguageEntryFor(g_engine.language);
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    SetPropA(page, kOpenedEntry, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(entry)));
}

void ApplyLanguage(HWND page) {
    const int opened = static_cast<int>(reinterpret_cast<INT_PTR>(GetPropA(page, kOpenedEntry)));
    const LRESULT chosen = SendDlgItemMessageW(page, IDC_LANGUAGE, CB_GETCURSEL, 0, 0);
    const core::LanguageChoiceToStore choice = core::LanguageToStore(opened, chosen);
    if (!choice.store) return;
    WriteRootDword("Language", choice.index);
    // Windows opened from now on and the banner speak it; a second Apply of the same
    // choice stores nothing new.
    UseLanguage(choice.index);
    SetPropA(page, kOpenedEntry, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(chosen)));
}

void OnInitDialog(HWND page) {
    FillLanguages(page);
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
    ApplyLanguage(page);
}

}  // namespace

INT_PTR CALLBACK OptionsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: OnInitDialog(page); return TRUE;
    case WM_COMMAND:
        // The list's own notices (focus, drop-down) change nothing; a selection does.
        if (LOWORD(wParam) != IDC_LANGUAGE || HIWORD(wParam) == CBN_SELCHANGE) MarkChanged(page);
        return 0;
    case WM_DESTROY: RemovePropA(page, kOpenedEntry); return 0;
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
