#include "menu_item.h"

#include <cstring>
#include <string>

#include "host_state.h"
#include "key_assignments.h"
#include "language.h"
#include "program_files.h"
#include "records.h"
#include "resource.h"
#include "settings_store.h"
#include "settings_values.h"
#include "sheet_rules.h"
#include "typed_text.h"
#include "window_text.h"

namespace {

using host::g_host;

// The offer list of menu item types.
constexpr unsigned kMenuTypesList = 40;

std::string LoadText(int id) { return common::LanguageText(static_cast<UINT>(id), common::CurrentLanguageId()); }

// Read whole: a text too long to store is refused, never cut.
std::string ItemText(HWND window, int id) { return common::DialogItemText(window, id); }

std::string MenuItemPath(unsigned slot, uint32_t item) {
    char path[512];
    const std::string further = "Menu\\" + core::MenuItemName(item) + "\\";
    if (!common::KeySubkeyPath(slot, further.c_str(), path, sizeof path)) return {};
    return path;
}

}  // namespace

CMenuItem::CMenuItem(unsigned slot, uint64_t itemInEdit, const common::MenuItemState& listed)
    : fw::Dialog(IDD_MENU_ITEM), slot_(slot), itemInEdit_(itemInEdit), listed_(listed) {}

BOOL CMenuItem::OnInitDialog() {
    fw::Dialog::OnInitDialog();
    // The used set holds the shortcuts of the key's other items.
    const uint32_t edited = itemInEdit_ <= core::kMaxMenuItems ? static_cast<uint32_t>(itemInEdit_) : 0;
    common::CollectUsedShortcuts(slot_, edited, used_, sizeof used_);

    core::OfferList offers{};
    std::memcpy(&offers, g_host.blocks.offerLists + kMenuTypesList * core::kOfferListBytes, sizeof offers);
    HWND list = GetDlgItem(Window(), IDC_FUNCTION_LIST);
    const size_t count = offers.count < core::kMaxCandidates ? offers.count : core::kMaxCandidates;
    for (size_t i = 0; i < count; ++i) {
        const int32_t code = offers.codes[i];
        if (!core::IsFunctionCode(code)) continue;
        int32_t nameId = 0;
        std::memcpy(&nameId, g_host.blocks.functionTable + code * core::kFunctionRecordBytes + 4, sizeof nameId);
        types_.push_back(code);
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LoadText(nameId).c_str()));
    }

    if (itemInEdit_ > 0 && itemInEdit_ <= core::kMaxMenuItems) {
        const std::string path = MenuItemPath(slot_, static_cast<uint32_t>(itemInEdit_ - 1));
        DWORD type = 0;
        common::ReadUserSetting(path.c_str(), "Type", &type, sizeof type, common::ValueKind::Dword);
        for (size_t i = 0; i < types_.size(); ++i)
            if (types_[i] == static_cast<int32_t>(type)) {
                SendMessageA(list, CB_SETCURSEL, i, 0);
                EnableWindow(GetDlgItem(Window(), IDC_BROWSE), type == core::kFnProgram);
            }
        common::MenuItemState item;
        common::ReadMenuItem(slot_, static_cast<uint32_t>(itemInEdit_ - 1), item);
        SetDlgItemTextA(Window(), IDC_ITEM_NAME, item.name.c_str());
        SetDlgItemTextA(Window(), IDC_LOCATION, item.location.c_str());
        if (item.shortcut)
            common::SetShortcutFieldText(GetDlgItem(Window(), IDC_SHORTCUT), core::ShortcutText(item.shortcut));
    } else {
        SendMessageA(list, CB_SETCURSEL, 0, 0);
        EnableWindow(GetDlgItem(Window(), IDC_BROWSE), !types_.empty() && types_[0] == core::kFnProgram);
    }
    return TRUE;
}

int32_t CMenuItem::SelectedType() const {
    const LRESULT s = SendDlgItemMessageA(Window(), IDC_FUNCTION_LIST, CB_GETCURSEL, 0, 0);
    if (s >= 0 && static_cast<size_t>(s) < types_.size()) return types_[s];
    return types_.empty() ? core::kFnProgram : types_[0];
}

bool CMenuItem::OnCommand(WORD id, WORD code, HWND control) {
    switch (id) {
    case IDC_SHORTCUT:
        if (code == EN_UPDATE) OnShortcutUpdate();
        return true;
    case IDC_FUNCTION_LIST:
        EnableWindow(GetDlgItem(Window(), IDC_BROWSE), SelectedType() == core::kFnProgram);
        return true;
    case IDC_BROWSE:
        if (code == BN_CLICKED) OnBrowse();
        return true;
    default: return fw::Dialog::OnCommand(id, code, control);
    }
}

// The field holds at most one character, whole, that no other item of the key uses. It
// is written back only when its text must change, and what is written passes unchanged,
// so no write starts another round of change notifications.
void CMenuItem::OnShortcutUpdate() {
    HWND field = GetDlgItem(Window(), IDC_SHORTCUT);
    const core::ShortcutField kept = core::CheckShortcutField(common::ShortcutFieldText(field), used_);
    if (kept.changed) common::SetShortcutFieldText(field, kept.text);
    if (kept.refused)
        MessageBoxA(nullptr, LoadText(IDS_SHORTCUT_USED).c_str(), LoadText(IDS_WARNING).c_str(), MB_ICONWARNING);
}

void CMenuItem::OnBrowse() {
    if (SelectedType() != core::kFnProgram) return;
    std::string path;
    if (!host::BrowseForProgram(Window(), path)) return;
    SetDlgItemTextA(Window(), IDC_LOCATION, path.c_str());
    const std::string description = host::ProgramDescription(path);
    if (!description.empty()) SetDlgItemTextA(Window(), IDC_ITEM_NAME, description.c_str());
}

void CMenuItem::OnOK() {
    const std::string name = ItemText(Window(), IDC_ITEM_NAME), location = ItemText(Window(), IDC_LOCATION);
    // OK without a location or a name says what is missing, and leaves the cursor there.
    if (const core::MenuItemOk ok = core::CheckMenuItemOk(location, name); ok != core::MenuItemOk::Store) {
        const bool noLocation = ok == core::MenuItemOk::AskForLocation;
        MessageBoxA(Window(), LoadText(noLocation ? IDS_GIVE_LOCATION : IDS_GIVE_NAME).c_str(),
                    LoadText(IDS_INFORMATION).c_str(), MB_ICONINFORMATION);
        SetFocus(GetDlgItem(Window(), noLocation ? IDC_LOCATION : IDC_ITEM_NAME));
        return;
    }
    // Checked before a new item's number is taken: a refused text changes nothing, and
    // the field keeps it to be shortened.
    if (const int tooLong = core::FirstTooLong({name, location}); tooLong >= 0) {
        host::TellTooLong(Window(), tooLong == 0 ? IDS_NAME_TOO_LONG : IDS_LOCATION_TOO_LONG);
        SetFocus(GetDlgItem(Window(), tooLong == 0 ? IDC_ITEM_NAME : IDC_LOCATION));
        return;
    }
    // Against the store at this moment: the item is still the one the user chose, and no
    // other item took the shortcut meanwhile (in either window).
    const bool editing = itemInEdit_ > 0 && itemInEdit_ <= core::kMaxMenuItems;
    if (editing && !common::MenuItemUnchanged(slot_, static_cast<uint32_t>(itemInEdit_ - 1), listed_)) {
        host::TellUser(Window(), IDS_MENU_ITEM_CHANGED);
        EndDialog(IDCANCEL);
        return;
    }
    HWND field = GetDlgItem(Window(), IDC_SHORTCUT);
    const uint32_t shortcut = core::CodePointOf(core::FirstCharacter(common::ShortcutFieldText(field)));
    if (common::ShortcutTaken(slot_, editing ? static_cast<uint32_t>(itemInEdit_) : 0, shortcut)) {
        common::SetShortcutFieldText(field, "");
        MessageBoxA(Window(), LoadText(IDS_SHORTCUT_USED).c_str(), LoadText(IDS_WARNING).c_str(), MB_ICONWARNING);
        return;
    }
    Store();
    EndDialog(IDOK);
}

void CMenuItem::Store() {
    uint32_t item = 0;
    if (itemInEdit_ > 0 && itemInEdit_ <= core::kMaxMenuItems) {
        item = static_cast<uint32_t>(itemInEdit_ - 1);
    } else {
        const int added = common::AddMenuItem(slot_);
        if (added < 0) return;  // the menu is full
        item = static_cast<uint32_t>(added);
    }
    const std::string shortcut = common::ShortcutFieldText(GetDlgItem(Window(), IDC_SHORTCUT));
    stored_ = common::StoreMenuItem(slot_, item, shortcut.c_str(), ItemText(Window(), IDC_ITEM_NAME).c_str(),
                                    ItemText(Window(), IDC_LOCATION).c_str(),
                                    static_cast<uint32_t>(SelectedType())) != 0;
}
