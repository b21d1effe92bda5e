// The key assignment pages. The page works on the key's live record: the selection
// sets the pending function, Apply makes it active and stores it, Cancel puts the active
// one back. Choosing Menu swaps the page to its menu list in place, and back.
#include "settings/key_page.h"

#include <commctrl.h>
#include <prsht.h>

#include <cstring>
#include <string>
#include <vector>

#include "browser_rules.h"
#include "command_line.h"
#include "key_assignments.h"
#include "key_tables.h"
#include "menu_rules.h"
#include "resource.h"
#include "settings/sheet.h"
#include "settings_store.h"
#include "settings_values.h"
#include "sheet_rules.h"
#include "state/discovery.h"
#include "state/engine_state.h"
#include "typed_text.h"
#include "window_text.h"

namespace engine {

namespace settings {

namespace {

constexpr size_t kTextBytes = core::kRegistryTextBytes;  // 255 with the terminator
constexpr int kWebControls[] = {IDC_KEY_BROWSE, IDC_KEY_NAME_LABEL, IDC_KEY_LOCATION_LABEL};
constexpr int kMenuControls[] = {IDC_KEY_MENU_LABEL, IDC_KEY_MENU_LIST, IDC_KEY_MENU_ADD, IDC_KEY_MENU_REMOVE,
                                 IDC_KEY_MENU_CHANGE};
constexpr int kTargetFields[] = {IDC_KEY_NAME, IDC_KEY_LOCATION, IDC_KEY_FIXED_NAME, IDC_KEY_FIXED_LOCATION};

core::KeyRecord* RecordOf(HWND page) {
    return reinterpret_cast<core::KeyRecord*>(GetWindowLongPtrA(page, GWLP_USERDATA));
}

// What a page shows of the store and what its user changed since: the function, and
// for the key's own program and web site the texts (kept while the page is open, so a
// function tried and left does not lose them), and the menu items as listed.
struct TypedTarget {
    bool loaded = false;
    std::string storedName, storedLocation;  // as the page last read them
    std::string name, location;              // as the fields hold them
};
struct PageEdits {
    int32_t storedFunction = -1;  // the function the page last showed as stored
    int32_t fieldsFunction = -1;  // the target the Name and Location fields show now
    TypedTarget targets[2];       // Program, Web Site
    std::vector<common::MenuItemState> listed;
};
PageEdits g_edits[core::kAssignableSlots];

PageEdits* EditsOf(HWND page) {
    const int slot = KeyPageSlot(page);
    return slot >= 0 && slot < static_cast<int>(core::kAssignableSlots) ? &g_edits[slot] : nullptr;
}

TypedTarget* TargetOf(PageEdits& edits, int32_t function) {
    if (function == core::kFnProgram) return &edits.targets[0];
    if (function == core::kFnWebSite) return &edits.targets[1];
    return nullptr;
}

const char* TargetSubkey(int32_t function) { return function == core::kFnProgram ? "Program\\" : "WebSite\\"; }

// What the fields hold goes to the target they show.
void CaptureFields(HWND page, PageEdits& edits) {
    if (TypedTarget* target = TargetOf(edits, edits.fieldsFunction)) {
        target->name = common::DialogItemText(page, IDC_KEY_NAME);
        target->location = common::DialogItemText(page, IDC_KEY_LOCATION);
    }
}

// The stored texts of a target; a field its user has not changed follows them.
void ReadTarget(unsigned slot, int32_t function, TypedTarget& target) {
    const std::string name = common::ReadKeyText(slot, TargetSubkey(function), "Name");
    const std::string location = common::ReadKeyText(slot, TargetSubkey(function), "Location");
    if (!target.loaded || target.name == target.storedName) target.name = name;
    if (!target.loaded || target.location == target.storedLocation) target.location = location;
    target.storedName = name;
    target.storedLocation = location;
    target.loaded = true;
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
    PageEdits* edits = EditsOf(page);
    if (!edits) return;
    CaptureFields(page, *edits);
    edits->fieldsFunction = -1;
    if (function == core::kFnMenu) {
        SwitchKeyPageMode(page, core::kMenuModeId);
        return;
    }
    TypedTarget* target = TargetOf(*edits, function);
    bool own = target != nullptr;
    if (own) {
        // The key's own texts as stored, or as typed since the page opened.
        if (!target->loaded) ReadTarget(static_cast<unsigned>(slot), function, *target);
        SetDlgItemTextA(page, IDC_KEY_NAME, target->name.c_str());
        SetDlgItemTextA(page, IDC_KEY_LOCATION, target->location.c_str());
        edits->fieldsFunction = function;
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
    PageEdits* edits = EditsOf(page);
    if (slot < 0 || !edits) return;
    SendDlgItemMessageA(page, IDC_KEY_MENU_LIST, LB_RESETCONTENT, 0, 0);
    // The items as stored now; Remove and Change check against them that the item is
    // still the one the user chose.
    edits->listed = common::ReadMenuItems(static_cast<unsigned>(slot));
    for (const common::MenuItemState& item : edits->listed) {
        char entry[kTextBytes + 8] = {};
        core::FormatMenuEntry(item.name, item.shortcut, entry, sizeof entry);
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
    g_edits[slot] = PageEdits{};
    g_edits[slot].storedFunction = record->active;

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

// The other window (or the engine) wrote the store while the sheet is open: the page
// shows what is stored for everything its user has not changed, in the mode of the
// function it then shows, so that Apply stores nothing older.
void ReloadKeyPage(HWND page) {
    core::KeyRecord* record = RecordOf(page);
    int slot = KeyPageSlot(page);
    PageEdits* edits = EditsOf(page);
    if (!record || slot < 0 || !edits) return;
    CaptureFields(page, *edits);
    edits->fieldsFunction = -1;
    const int32_t chosen = SelectedFunction(page, *record);
    const bool functionChanged = chosen >= 0 && chosen != edits->storedFunction;
    common::RebuildKeyCandidates(g_engine.keys, static_cast<unsigned>(slot), g_engine.offers, g_engine.functions,
                                 g_engine.osFamily);
    edits->storedFunction = record->active;
    record->pending = functionChanged && core::CandidateIndex(*record, chosen) >= 0 ? chosen : record->active;
    for (int32_t function : {core::kFnProgram, core::kFnWebSite})
        if (TypedTarget* target = TargetOf(*edits, function); target && target->loaded)
            ReadTarget(static_cast<unsigned>(slot), function, *target);
    HWND list = GetDlgItem(page, IDC_KEY_FUNCTIONS);
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    for (size_t i = 0; i < core::CandidateCount(*record); ++i)
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(FunctionName(record->candidates[i]).c_str()));
    SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(core::CandidateIndex(*record, record->pending)), 0);
    SwitchKeyPageMode(page, record->pending == core::kFnMenu ? core::kMenuModeId : core::kKeyPageTemplate);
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
        // Only what the page's user changed since it showed the stored value is written:
        // the function, and each text of the key's own program or web site.
        PageEdits* edits = EditsOf(page);
        if (!edits) return false;
        CaptureFields(page, *edits);
        TypedTarget* target = TargetOf(*edits, record->pending);
        const bool nameChanged = target && target->loaded && target->name != target->storedName;
        const bool locationChanged = target && target->loaded && target->location != target->storedLocation;
        // Read whole; a text too long to store keeps the sheet open on this page with
        // the text in its field, and nothing of the key is stored.
        const int tooLong = core::FirstTooLong({nameChanged ? target->name : std::string_view(),
                                                locationChanged ? target->location : std::string_view()});
        if (tooLong >= 0) {
            TellTooLong(page, tooLong == 0 ? IDS_NAME_TOO_LONG : IDS_LOCATION_TOO_LONG);
            SetFocus(GetDlgItem(page, tooLong == 0 ? IDC_KEY_NAME : IDC_KEY_LOCATION));
            SetWindowLongPtrA(page, DWLP_MSGRESULT, PSNRET_INVALID);
            return true;
        }
        bool written = false;
        if (record->pending != edits->storedFunction) {
            record->active = record->pending;
            common::WriteKeyType(static_cast<unsigned>(slot), record->active);
            edits->storedFunction = record->active;
            written = true;
        }
        if (nameChanged) {
            common::WriteKeyTarget(static_cast<unsigned>(slot), TargetSubkey(record->pending), "Name",
                                   target->name.c_str());
            target->storedName = target->name;
            written = true;
        }
        if (locationChanged) {
            common::WriteKeyTarget(static_cast<unsigned>(slot), TargetSubkey(record->pending), "Location",
                                   target->location.c_str());
            target->storedLocation = target->location;
            written = true;
        }
        if (written) KeyTableApplied();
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
            if (RunMenuItemDialog(page, static_cast<unsigned>(slot), nullptr)) KeyTableApplied();
            FillMenuList(page);
        } else if ((id == IDC_KEY_MENU_CHANGE || id == IDC_KEY_MENU_REMOVE) && code == BN_CLICKED &&
                   selected != LB_ERR) {
            // The item by identity: the other window may have changed or removed it since
            // the list was read.
            PageEdits* edits = EditsOf(page);
            const auto item = static_cast<uint32_t>(selected);
            if (!edits || item >= edits->listed.size() ||
                !common::MenuItemUnchanged(static_cast<unsigned>(slot), item, edits->listed[item])) {
                FillMenuList(page);
                Tell(page, IDS_MENU_ITEM_CHANGED);
                return TRUE;
            }
            const common::MenuItemState listed = edits->listed[item];
            bool stored = false;
            if (id == IDC_KEY_MENU_CHANGE) {
                record->menuItemInEdit = static_cast<uint64_t>(item) + 1;
                stored = RunMenuItemDialog(page, static_cast<unsigned>(slot), &listed);
            } else {
                stored = common::RemoveMenuItem(static_cast<unsigned>(slot), item) != 0;
            }
            if (stored) KeyTableApplied();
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
