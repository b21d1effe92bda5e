// The key assignment pages. The page works on the key's live record: the selection
// sets the pending function, Apply makes it active and stores it, Cancel puts the active
// one back. Choosing Menu swaps the page to its menu list in place, and back.
#include "key_page.h"

#include <commctrl.h>
#include <prsht.h>

#include <cstring>
#include <string>

#include "actions.h"
#include "browser_rules.h"
#include "command_line.h"
#include "discovery.h"
#include "engine_state.h"
#include "key_assignments.h"
#include "key_tables.h"
#include "resource.h"
#include "settings_store.h"
#include "settings_values.h"
#include "sheet.h"
#include "sheet_rules.h"
#include "typed_text.h"
#include "window_text.h"

namespace engine {

namespace settings {

namespace {

constexpr size_t kTextBytes = core::kRegistryTextBytes;  // 255 with the terminator
constexpr int kWebControls[] = {IDC_KEY_BROWSE, IDC_KEY_NAME_LABEL, IDC_KEY_LOCATION_LABEL};
constexpr int kMenuControls[] = {IDC_KEY_MENU_LIST, IDC_KEY_MENU_ADD, IDC_KEY_MENU_REMOVE, IDC_KEY_MENU_CHANGE};
constexpr int kTargetFields[] = {IDC_KEY_NAME, IDC_KEY_LOCATION, IDC_KEY_FIXED_NAME, IDC_KEY_FIXED_LOCATION};

core::KeyRecord* RecordOf(HWND page) {
    return reinterpret_cast<core::KeyRecord*>(GetWindowLongPtrA(page, GWLP_USERDATA));
}

void Show(HWND page, int id, bool shown) { ShowWindow(GetDlgItem(page, id), shown ? SW_SHOWNA : SW_HIDE); }
void Enable(HWND page, int id, bool enabled) { EnableWindow(GetDlgItem(page, id), enabled); }

std::string FunctionName(int32_t function) {
    if (!core::IsFunctionCode(function)) return {};
    return SheetString(static_cast<UINT>(g_engine.functions.functions[function].nameId));
}

std::string SlotName(unsigned slot) { return SheetString(static_cast<UINT>(core::SlotNameId(slot))); }

void SetModeControls(HWND page, bool menu) {
    for (int id : kWebControls) Show(page, id, !menu);
    for (int id : kMenuControls) Show(page, id, menu);
    for (int id : kTargetFields) Show(page, id, false);
    InvalidateRect(page, nullptr, TRUE);
}

int32_t SelectedFunction(HWND page, const core::KeyRecord& record) {
    LRESULT entry = SendDlgItemMessageA(page, IDC_KEY_FUNCTIONS, CB_GETCURSEL, 0, 0);
    return entry == CB_ERR ? -1 : core::CandidateAt(record, entry);
}

// What a predefined function would start, for showing only: its registered command,
// the browser found for the default search page, or its file; cleaned to the program
// and followed by the function's arguments.
std::string FixedLocation(int32_t function) {
    const core::FunctionRecord& record = g_engine.functions.functions[function];
    char location[kTextBytes] = {};
    std::string_view stored = core::FieldText(record.location);
    if (function == core::kFnDefaultSearch) {
        FindBrowserCommand(g_engine.keys, g_engine.functions, location, sizeof location);
    } else if ((record.flags & core::kFunctionIsRegistryCommand) && !stored.empty()) {
        std::string key(stored);
        if (common::ReadMachineSetting(key.c_str(), nullptr, location, sizeof location, common::ValueKind::Text))
            core::ProgramFromCommandLine(location, sizeof location);
        else
            location[0] = 0;
    } else {
        core::SetFieldText(location, stored);
    }
    location[sizeof location - 1] = 0;
    char expanded[kTextBytes] = {};
    DWORD needed = ExpandEnvironmentStringsA(location, expanded, sizeof expanded);
    if (needed == 0 || needed > sizeof expanded) std::memcpy(expanded, location, sizeof expanded);
    core::ProgramFromCommandLine(expanded, sizeof expanded);
    return std::string(expanded) + std::string(core::FieldText(record.arguments));
}

// The selection decides what the page shows; Menu swaps to the menu list.
void RefreshDisplay(HWND page) {
    core::KeyRecord* record = RecordOf(page);
    int slot = KeyPageSlot(page);
    if (!record || slot < 0) return;
    int32_t function = SelectedFunction(page, *record);
    if (function < 0) return;
    record->pending = function;
    if (function == core::kFnMenu) {
        SwitchKeyPageMode(page, core::kMenuModeId);
        return;
    }
    bool own = function == core::kFnProgram || function == core::kFnWebSite;
    if (own) {
        // The key's own texts are shown as stored, so that Apply stores them unchanged.
        const char* target = function == core::kFnProgram ? "Program\\" : "WebSite\\";
        char name[kTextBytes] = {}, location[kTextBytes] = {};
        common::ReadKeyTarget(static_cast<unsigned>(slot), target, "Name", name, sizeof name);
        common::ReadKeyTarget(static_cast<unsigned>(slot), target, "Location", location, sizeof location);
        SetDlgItemTextA(page, IDC_KEY_NAME, name);
        SetDlgItemTextA(page, IDC_KEY_LOCATION, location);
    } else {
        SetDlgItemTextA(page, IDC_KEY_FIXED_NAME, FunctionName(function).c_str());
        SetDlgItemTextA(page, IDC_KEY_FIXED_LOCATION, FixedLocation(function).c_str());
    }
    Show(page, IDC_KEY_NAME, own);
    Show(page, IDC_KEY_LOCATION, own);
    Show(page, IDC_KEY_FIXED_NAME, !own);
    Show(page, IDC_KEY_FIXED_LOCATION, !own);
    Enable(page, IDC_KEY_BROWSE, own);
}

void FillMenuList(HWND page) {
    int slot = KeyPageSlot(page);
    if (slot < 0) return;
    SendDlgItemMessageA(page, IDC_KEY_MENU_LIST, LB_RESETCONTENT, 0, 0);
    uint32_t count = common::ReadMenuCount(static_cast<unsigned>(slot));
    for (uint32_t i = 0; i < count; ++i) {
        char entry[kTextBytes + 8] = {};
        common::FormatMenuListEntry(static_cast<unsigned>(slot), i, entry, sizeof entry);
        SendDlgItemMessageA(page, IDC_KEY_MENU_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
    }
    Enable(page, IDC_KEY_MENU_REMOVE, false);
    Enable(page, IDC_KEY_MENU_CHANGE, false);
    LRESULT listed = SendDlgItemMessageA(page, IDC_KEY_MENU_LIST, LB_GETCOUNT, 0, 0);
    Enable(page, IDC_KEY_MENU_ADD, listed >= 0 && core::MenuAddAllowed(static_cast<uint32_t>(listed)));
}

// Opening, in either mode: the record's choices as the machine offers them now, the
// key's name in the prompt, and the active function selected.
void OnInitPage(HWND page, LPARAM lParam, bool menu) {
    const auto* sheetPage = reinterpret_cast<const PROPSHEETPAGEA*>(lParam);
    auto* record = sheetPage ? reinterpret_cast<core::KeyRecord*>(sheetPage->lParam) : nullptr;
    SetWindowLongPtrA(page, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(record));
    if (!record) return;
    RegisterKeyPage(page, record);
    int slot = KeyPageSlot(page);
    if (slot < 0) return;
    common::RebuildKeyCandidates(g_engine.keys, static_cast<unsigned>(slot), g_engine.offers, g_engine.functions,
                                 g_engine.osFamily);

    const std::string prompt = common::DialogItemText(page, IDC_KEY_PROMPT);
    const std::string name = SlotName(static_cast<unsigned>(slot));
    // Room for the prompt with the key's name in each place it names it.
    std::string replaced(prompt.size() + 8 * name.size() + 1, '\0');
    core::ReplaceKeyName(prompt.c_str(), replaced.data(), replaced.size(), name);
    SetDlgItemTextA(page, IDC_KEY_PROMPT, replaced.c_str());

    HWND list = GetDlgItem(page, IDC_KEY_FUNCTIONS);
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    size_t count = core::CandidateCount(*record);
    for (size_t i = 0; i < count; ++i)
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(FunctionName(record->candidates[i]).c_str()));
    SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(core::CandidateIndex(*record, record->active)), 0);

    // The shown mode follows the selection, whichever procedure the sheet gave the page.
    int32_t selected = SelectedFunction(page, *record);
    if (menu && selected >= 0 && selected != core::kFnMenu) {
        SwitchKeyPageMode(page, core::kKeyPageTemplate);
    } else if (menu) {
        SetModeControls(page, true);
        FillMenuList(page);
    } else {
        SetModeControls(page, false);
        RefreshDisplay(page);
    }
    MarkChanged(page);
}

// The host saved this key while the sheet is open: the page shows what is stored now,
// in the mode of its function, so that Apply stores nothing older.
void ReloadKeyPage(HWND page) {
    core::KeyRecord* record = RecordOf(page);
    int slot = KeyPageSlot(page);
    if (!record || slot < 0) return;
    common::RebuildKeyCandidates(g_engine.keys, static_cast<unsigned>(slot), g_engine.offers, g_engine.functions,
                                 g_engine.osFamily);
    record->pending = record->active;
    HWND list = GetDlgItem(page, IDC_KEY_FUNCTIONS);
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    for (size_t i = 0; i < core::CandidateCount(*record); ++i)
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(FunctionName(record->candidates[i]).c_str()));
    SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(core::CandidateIndex(*record, record->active)), 0);
    SwitchKeyPageMode(page, record->active == core::kFnMenu ? core::kMenuModeId : core::kKeyPageTemplate);
}

bool AsksForReload(HWND page, WPARAM query, LPARAM slots) {
    int slot = KeyPageSlot(page);
    return query == core::kRefreshPagesQuery && slot >= 0 && slot < 64 &&
           (static_cast<uint64_t>(slots) >> slot & 1) != 0;
}

// Apply and Cancel, the same in both modes.
bool OnNotify(HWND page, const NMHDR* header) {
    core::KeyRecord* record = RecordOf(page);
    int slot = KeyPageSlot(page);
    if (!header || !record || slot < 0) return false;
    switch (header->code) {
    case PSN_APPLY: {
        // Read whole; a text too long to store keeps the sheet open on this page with
        // the text in its field, and nothing of the key is stored.
        const std::string name = common::DialogItemText(page, IDC_KEY_NAME);
        const std::string location = common::DialogItemText(page, IDC_KEY_LOCATION);
        const bool own = record->pending == core::kFnProgram || record->pending == core::kFnWebSite;
        if (const int tooLong = own ? core::FirstTooLong({name, location}) : -1; tooLong >= 0) {
            TellTooLong(page, tooLong == 0 ? IDS_NAME_TOO_LONG : IDS_LOCATION_TOO_LONG);
            SetFocus(GetDlgItem(page, tooLong == 0 ? IDC_KEY_NAME : IDC_KEY_LOCATION));
            SetWindowLongPtrA(page, DWLP_MSGRESULT, PSNRET_INVALID);
            return true;
        }
        common::SaveKeyAssignment(g_engine.keys, static_cast<unsigned>(slot), name.c_str(), location.c_str());
        KeyTableApplied();
        SetWindowLongPtrA(page, DWLP_MSGRESULT, PSNRET_NOERROR);
        return true;
    }
    // The Cancel button reaches only the page in front; every page that was shown is
    // told with PSN_RESET.
    case PSN_QUERYCANCEL:
    case PSN_RESET:
        record->pending = record->active;
        SetWindowLongPtrA(page, DWLP_MSGRESULT, FALSE);
        return true;
    default: return false;
    }
}

}  // namespace

INT_PTR CALLBACK KeyPageWebProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: OnInitPage(page, lParam, false); return TRUE;
    case WM_COMMAND: {
        WORD id = LOWORD(wParam), code = HIWORD(wParam);
        if (id == IDC_KEY_FUNCTIONS && code == CBN_SELCHANGE) {
            RefreshDisplay(page);
        } else if ((id == IDC_KEY_NAME || id == IDC_KEY_LOCATION) && code == EN_UPDATE) {
            MarkChanged(page);
        } else if (id == IDC_KEY_BROWSE && code == BN_CLICKED) {
            core::KeyRecord* record = RecordOf(page);
            int slot = KeyPageSlot(page);
            if (record && slot >= 0)
                BrowseForKeyTarget(page, static_cast<unsigned>(slot), SelectedFunction(page, *record));
        }
        return TRUE;
    }
    case WM_NOTIFY: return OnNotify(page, reinterpret_cast<const NMHDR*>(lParam)) ? TRUE : FALSE;
    case PSM_QUERYSIBLINGS:
        // Every page is asked: none answers, so the sheet asks the next.
        if (AsksForReload(page, wParam, lParam)) ReloadKeyPage(page);
        return FALSE;
    default: return FALSE;
    }
}

INT_PTR CALLBACK KeyPageMenuProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: OnInitPage(page, lParam, true); return TRUE;
    case WM_COMMAND: {
        WORD id = LOWORD(wParam), code = HIWORD(wParam);
        core::KeyRecord* record = RecordOf(page);
        int slot = KeyPageSlot(page);
        if (!record || slot < 0) return TRUE;
        LRESULT selected = SendDlgItemMessageA(page, IDC_KEY_MENU_LIST, LB_GETCURSEL, 0, 0);
        if (id == IDC_KEY_FUNCTIONS && code == CBN_SELCHANGE) {
            int32_t function = SelectedFunction(page, *record);
            if (function >= 0) {
                record->pending = function;
                if (function != core::kFnMenu) SwitchKeyPageMode(page, core::kKeyPageTemplate);
            }
        } else if (id == IDC_KEY_MENU_LIST && (code == LBN_SELCHANGE || code == LBN_SELCANCEL)) {
            bool chosen = code == LBN_SELCHANGE && selected != LB_ERR;
            Enable(page, IDC_KEY_MENU_REMOVE, chosen);
            Enable(page, IDC_KEY_MENU_CHANGE, chosen);
        } else if (id == IDC_KEY_MENU_ADD && code == BN_CLICKED) {
            record->menuItemInEdit = 0;
            RunMenuItemDialog(page, static_cast<unsigned>(slot));
            FillMenuList(page);
        } else if (id == IDC_KEY_MENU_CHANGE && code == BN_CLICKED && selected != LB_ERR) {
            record->menuItemInEdit = static_cast<uint64_t>(selected) + 1;
            RunMenuItemDialog(page, static_cast<unsigned>(slot));
            FillMenuList(page);
        } else if (id == IDC_KEY_MENU_REMOVE && code == BN_CLICKED && selected != LB_ERR) {
            common::RemoveMenuItem(static_cast<unsigned>(slot), static_cast<uint32_t>(selected));
            FillMenuList(page);
        }
        return TRUE;
    }
    case WM_NOTIFY: return OnNotify(page, reinterpret_cast<const NMHDR*>(lParam)) ? TRUE : FALSE;
    case PSM_QUERYSIBLINGS:
        // Every page is asked: none answers, so the sheet asks the next.
        if (AsksForReload(page, wParam, lParam)) ReloadKeyPage(page);
        return FALSE;
    default: return FALSE;
    }
}

}  // namespace settings

// Message 2049: only a key page of the open sheet is switched; any other window is left
// alone, whoever sent the message.
void SwitchKeyPageMode(HWND page, LPARAM mode) {
    using namespace settings;
    if (!IsKeyPage(page)) return;
    bool menu = mode != core::kKeyPageTemplate;
    SetModeControls(page, menu);
    SetWindowLongPtrA(page, DWLP_DLGPROC,
                      reinterpret_cast<LONG_PTR>(menu ? KeyPageMenuProc : KeyPageWebProc));
    if (menu) FillMenuList(page);
    else RefreshDisplay(page);
    MarkChanged(page);
}

}  // namespace engine
