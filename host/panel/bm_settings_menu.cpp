// CBmSettings: the Menu function's list of the key's popup menu items and its Add,
// Remove and Modify buttons (the menu item editor is menu_item.*).
#include "bm_settings.h"

#include <cstring>
#include <memory>
#include <vector>

#include "bm_settings_parts.h"
#include "host_state.h"
#include "key_assignments.h"
#include "menu_item.h"
#include "menu_rules.h"
#include "program_files.h"
#include "protocol.h"
#include "resource.h"
#include "settings_values.h"
#include "sheet_rules.h"

namespace {

using host::g_host;
using namespace settings_panel;

// The Add button stays enabled while the key's menu holds at most 90 items: with 90 listed it is
// enabled, and with 91 it is greyed.
constexpr uint32_t kMostItemsForAdd = 90;

}  // namespace

// Rebuilds the menu list from the items stored for the current key and keeps them in listed_.
// OnMenuCommand compares that copy against the store before Modify or Remove acts, so the copy is
// refreshed on every refill.
void CBmSettings::FillMenuList() {
    const unsigned slot = static_cast<unsigned>(currentSlot_);
    HWND list = GetDlgItem(window_, IDC_MENU_LIST);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    // The items as stored now; Remove and Modify check against them that the item is
    // still the one the user chose.
    listed_ = common::ReadMenuItems(slot);
    const auto count = static_cast<uint32_t>(listed_.size());
    for (const common::MenuItemState& item : listed_) {
        char entry[core::kRegistryTextBytes + 8] = {};
        core::FormatMenuEntry(item.name, item.shortcut, entry, sizeof entry);
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
    }
    // A freshly filled list has no selection, so Remove and Modify wait for an LBN_SELCHANGE to
    // enable them again.
    EnableWindow(GetDlgItem(window_, IDC_MENU_REMOVE), FALSE);
    EnableWindow(GetDlgItem(window_, IDC_MENU_MODIFY), FALSE);
    EnableWindow(GetDlgItem(window_, IDC_MENU_ADD), count <= kMostItemsForAdd);
}

void CBmSettings::OnMenuCommand(WORD id, WORD code) {
    // The key comes from list 1007's selection. Only assignable slots have a menu of their own, so
    // every other slot returns at once.
    const int slot = Selection(GetDlgItem(window_, IDC_KEY_LIST));
    if (slot < 0 || slot >= static_cast<int>(core::kAssignableSlots)) return;
    const int item = static_cast<int>(SendDlgItemMessageA(window_, IDC_MENU_LIST, LB_GETCURSEL, 0, 0));
    // Modify and Remove act on the item by identity: the engine's sheet may have changed
    // or removed it since the list was read.
    const bool chosenItem = (id == IDC_MENU_MODIFY || id == IDC_MENU_REMOVE) && code == BN_CLICKED && item >= 0;
    // An index beyond the copy, or an item the store no longer matches, refills the list and tells
    // the user. Nothing is edited or removed in that case.
    if (chosenItem && (static_cast<size_t>(item) >= listed_.size() ||
                       !common::MenuItemUnchanged(static_cast<unsigned>(slot), static_cast<uint32_t>(item),
                                                  listed_[static_cast<size_t>(item)]))) {
        FillMenuList();
        host::TellUser(window_, IDS_MENU_ITEM_CHANGED);
        return;
    }
    switch (id) {
    case IDC_MENU_ADD:
    case IDC_MENU_MODIFY: {
        if (code != BN_CLICKED) return;
        if (id == IDC_MENU_MODIFY && item < 0) return;
        core::KeyRecord record = Key(slot);
        // The item in edit is 0 for a new item and the list index plus one for an existing one:
        // Modify on the third item (index 2) stores 3. It is put in the working key table before
        // the editor opens.
        record.menuItemInEdit = id == IDC_MENU_ADD ? 0 : static_cast<uint64_t>(item) + 1;
        PutKey(slot, record);
        const common::MenuItemState listed = id == IDC_MENU_MODIFY ? listed_[static_cast<size_t>(item)]
                                                                  : common::MenuItemState{};
        CMenuItem editor(static_cast<unsigned>(slot), record.menuItemInEdit, listed);
        editor.DoModal(window_);
        // The list is read again whether or not the editor stored anything. Only a stored item is
        // sent to the engine.
        FillMenuList();
        if (editor.Stored()) TellEngineMenuChanged();
        break;
    }
    case IDC_MENU_REMOVE: {
        if (code != BN_CLICKED || item < 0) return;
        // A nonzero result from RemoveMenuItem counts as removed and is the only case that
        // notifies the engine.
        const bool removed = common::RemoveMenuItem(static_cast<unsigned>(slot), static_cast<uint32_t>(item)) != 0;
        FillMenuList();
        if (removed) TellEngineMenuChanged();
        break;
    }
    case IDC_MENU_LIST:
        // A new selection enables both buttons, but only when an item is actually selected. A
        // cancelled selection disables them.
        if (code == LBN_SELCHANGE || code == LBN_SELCANCEL) {
            const BOOL enable = code == LBN_SELCHANGE && item >= 0;
            EnableWindow(GetDlgItem(window_, IDC_MENU_REMOVE), enable);
            EnableWindow(GetDlgItem(window_, IDC_MENU_MODIFY), enable);
        }
        break;
    default: break;
    }
}

void CBmSettings::TellEngineMenuChanged() {
    // The saved table is sent rather than the working copy, so the panel's unsaved choices for
    // other keys do not reach the engine. The heap copy is freed when this method returns, so its
    // address is valid only during the Proc call.
    auto stored = std::make_unique<core::KeyTable>();
    std::memcpy(stored.get(), g_host.blocks.savedKeyTable, sizeof *stored);
    core::SettleToStored(*stored);
    g_host.engine.Proc(core::kMsgBlock, reinterpret_cast<WPARAM>(stored.get()), core::kBlockKeyTableIn);
}
