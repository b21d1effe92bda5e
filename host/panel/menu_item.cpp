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

namespace {

using host::g_host;

// The offer list of menu item types.
constexpr unsigned kMenuTypesList = 40;

std::string LoadText(int id) {
    char text[256] = {};
    common::LoadLanguageString(static_cast<UINT>(id), text, sizeof text, common::CurrentLanguageId(), 0);
    return text;
}

std::string ItemText(HWND window, int id) {
    char text[core::kRegistryTextBytes] = {};
    GetDlgItemTextA(window, id, text, sizeof text);
    return text;
}

std::string MenuItemPath(unsigned slot, uint32_t item) {
    char path[512];
    const std::string further = "Menu\\" + core::MenuItemName(item) + "\\";
    if (!common::KeySubkeyPath(slot, further.c_str(), path, sizeof path)) return {};
    return path;
}

}  // namespace

CMenuItem::CMenuItem(unsigned slot, uint64_t itemInEdit)
    : fw::Dialog(IDD_MENU_ITEM), slot_(slot), itemInEdit_(itemInEdit) {}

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
        DWORD type = 0, shortcut = 0;
        common::ReadUserSetting(path.c_str(), "Type", &type, sizeof type, common::ValueKind::Dword);
        for (size_t i = 0; i < types_.size(); ++i)
            if (types_[i] == static_cast<int32_t>(type)) {
                SendMessageA(list, CB_SETCURSEL, i, 0);
                EnableWindow(GetDlgItem(Window(), IDC_BROWSE), type == core::kFnProgram);
            }
        char text[core::kRegistryTextBytes] = {};
        common::ReadUserSetting(path.c_str(), "Name", text, sizeof text, common::ValueKind::Text);
        SetDlgItemTextA(Window(), IDC_ITEM_NAME, text);
        common::ReadUserSetting(path.c_str(), "Location", text, sizeof text, common::ValueKind::Text);
        SetDlgItemTextA(Window(), IDC_LOCATION, text);
        common::ReadUserSetting(path.c_str(), "Shortcut", &shortcut, sizeof shortcut, common::ValueKind::Dword);
        if (core::IsShortcutCode(shortcut)) {
            const char one[2] = {static_cast<char>(shortcut), 0};
            SetDlgItemTextA(Window(), IDC_SHORTCUT, one);
        }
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

// The field holds at most one character that no other item of the key uses.
void CMenuItem::OnShortcutUpdate() {
    char text[5] = {};
    const int length = GetDlgItemTextA(Window(), IDC_SHORTCUT, text, sizeof text);
    if (length <= 0) return;
    char kept[2] = {text[0], 0};
    if (std::strchr(used_, kept[0]) != nullptr) {
        MessageBoxA(nullptr, LoadText(IDS_SHORTCUT_USED).c_str(), LoadText(IDS_WARNING).c_str(),
                    MB_ICONWARNING);
        kept[0] = 0;
    }
    if (static_cast<int>(std::strlen(kept)) != length) SetDlgItemTextA(Window(), IDC_SHORTCUT, kept);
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
    if (ItemText(Window(), IDC_LOCATION).empty()) return;
    if (ItemText(Window(), IDC_ITEM_NAME).empty()) {
        MessageBoxA(Window(), LoadText(IDS_GIVE_NAME).c_str(), LoadText(IDS_INFORMATION).c_str(),
                    MB_ICONINFORMATION);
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
    char shortcut[5] = {};
    GetDlgItemTextA(Window(), IDC_SHORTCUT, shortcut, sizeof shortcut);
    common::StoreMenuItem(slot_, item, shortcut, ItemText(Window(), IDC_ITEM_NAME).c_str(),
                          ItemText(Window(), IDC_LOCATION).c_str(), static_cast<uint32_t>(SelectedType()));
}
