// The menu item dialog (template 118): one item of a key's popup menu, a program or a
// web site with a name and a shortcut character. It stores the item itself on OK.
#include <windows.h>

#include <cstring>
#include <string>

#include "key_assignments.h"
#include "language.h"
#include "menu_rules.h"
#include "resource.h"
#include "settings/key_page.h"
#include "settings/sheet.h"
#include "settings_store.h"
#include "settings_values.h"
#include "sheet_rules.h"
#include "state/engine_state.h"
#include "typed_text.h"
#include "window_text.h"

namespace engine::settings {

namespace {

constexpr size_t kTextBytes = core::kRegistryTextBytes;
constexpr unsigned kMenuTypesList = 40;  // offer list of the types a menu item may have

struct MenuItemContext {
    unsigned slot;
    uint32_t editedItem;  // 0 for a new item, n for item n - 1
    const common::MenuItemState* listed;  // the edited item as the page listed it
    bool stored;
    char used[core::kShortcutSetBytes];
};

MenuItemContext* ContextOf(HWND dialog) {
    return reinterpret_cast<MenuItemContext*>(GetWindowLongPtrA(dialog, GWLP_USERDATA));
}

const core::OfferList& MenuTypes() { return g_engine.offers.lists[kMenuTypesList]; }

int32_t SelectedType(HWND dialog) {
    LRESULT entry = SendDlgItemMessageA(dialog, IDC_KEY_FUNCTIONS, CB_GETCURSEL, 0, 0);
    const core::OfferList& types = MenuTypes();
    size_t count = types.count < core::kMaxCandidates ? types.count : core::kMaxCandidates;
    if (entry == CB_ERR || entry < 0 || static_cast<size_t>(entry) >= count) return -1;
    return types.codes[entry];
}

void UpdateBrowse(HWND dialog) {
    EnableWindow(GetDlgItem(dialog, IDC_KEY_BROWSE), SelectedType(dialog) == core::kFnProgram);
}

std::string ItemPath(unsigned slot, uint32_t item) {
    char path[512];
    std::string further = "Menu\\" + core::MenuItemName(item) + "\\";
    if (!common::KeySubkeyPath(slot, further.c_str(), path, sizeof path)) return {};
    return path;
}

void OnInit(HWND dialog, MenuItemContext* context) {
    SetWindowLongPtrA(dialog, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(context));
    SetMenuItemDialog(dialog);
    common::CollectUsedShortcuts(context->slot, context->editedItem, context->used, sizeof context->used);

    const core::OfferList& types = MenuTypes();
    size_t count = types.count < core::kMaxCandidates ? types.count : core::kMaxCandidates;
    for (size_t i = 0; i < count; ++i) {
        int32_t type = types.codes[i];
        std::string name = core::IsFunctionCode(type)
                               ? SheetString(static_cast<UINT>(g_engine.functions.functions[type].nameId))
                               : std::string();
        SendDlgItemMessageA(dialog, IDC_KEY_FUNCTIONS, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
    int selected = 0;
    if (context->editedItem > 0) {
        std::string path = ItemPath(context->slot, static_cast<uint32_t>(context->editedItem - 1));
        DWORD type = 0;
        common::ReadUserSetting(path.c_str(), "Type", &type, sizeof type, common::ValueKind::Dword);
        common::MenuItemState item;
        common::ReadMenuItem(context->slot, context->editedItem - 1, item);
        for (size_t i = 0; i < count; ++i)
            if (types.codes[i] == static_cast<int32_t>(type)) selected = static_cast<int>(i);
        SetDlgItemTextA(dialog, IDC_KEY_NAME, item.name.c_str());
        SetDlgItemTextA(dialog, IDC_KEY_LOCATION, item.location.c_str());
        if (item.shortcut)
            common::SetShortcutFieldText(GetDlgItem(dialog, IDC_MENU_ITEM_SHORTCUT), core::ShortcutText(item.shortcut));
    }
    SendDlgItemMessageA(dialog, IDC_KEY_FUNCTIONS, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    UpdateBrowse(dialog);
}

// The field keeps one character, and none that another item of the key already has.
// The whole text is read, so a character of several bytes is seen whole; a write back
// happens only when the text must change, and what it writes passes unchanged.
void OnShortcutEdited(HWND dialog, const MenuItemContext& context) {
    HWND edit = GetDlgItem(dialog, IDC_MENU_ITEM_SHORTCUT);
    core::ShortcutField field = core::CheckShortcutField(common::ShortcutFieldText(edit), context.used);
    if (field.changed) common::SetShortcutFieldText(edit, field.text);
    if (field.refused)
        MessageBoxA(nullptr, SheetString(IDS_SHORTCUT_USED).c_str(), SheetString(IDS_WARNING).c_str(),
                    MB_ICONWARNING);
}

// Says what OK still needs and puts the cursor where it goes.
void AskFor(HWND dialog, UINT messageId, int field) {
    MessageBoxA(dialog, SheetString(messageId).c_str(), SheetString(IDS_INFORMATION).c_str(), MB_ICONINFORMATION);
    SetFocus(GetDlgItem(dialog, field));
}

void OnOk(HWND dialog, MenuItemContext& context) {
    const std::string name = common::DialogItemText(dialog, IDC_KEY_NAME);
    const std::string location = common::DialogItemText(dialog, IDC_KEY_LOCATION);
    const std::string shortcut = common::ShortcutFieldText(GetDlgItem(dialog, IDC_MENU_ITEM_SHORTCUT));
    switch (core::CheckMenuItemOk(location, name)) {
    case core::MenuItemOk::AskForLocation: AskFor(dialog, IDS_LOCATION_MISSING, IDC_KEY_LOCATION); return;
    case core::MenuItemOk::AskForName: AskFor(dialog, IDS_NAME_MISSING, IDC_KEY_NAME); return;
    case core::MenuItemOk::Store: break;
    }
    // Checked before a new item's number is taken: a refused text changes nothing.
    if (const int tooLong = core::FirstTooLong({name, location}); tooLong >= 0) {
        TellTooLong(dialog, tooLong == 0 ? IDS_NAME_TOO_LONG : IDS_LOCATION_TOO_LONG);
        SetFocus(GetDlgItem(dialog, tooLong == 0 ? IDC_KEY_NAME : IDC_KEY_LOCATION));
        return;
    }
    // Against the store at this moment: the item is still the one the user chose, and
    // no other item took the shortcut meanwhile (in either window).
    if (context.editedItem > 0 && context.listed &&
        !common::MenuItemUnchanged(context.slot, context.editedItem - 1, *context.listed)) {
        Tell(dialog, IDS_MENU_ITEM_CHANGED);
        EndDialog(dialog, IDCANCEL);
        return;
    }
    if (common::ShortcutTaken(context.slot, context.editedItem, core::CodePointOf(core::FirstCharacter(shortcut)))) {
        common::SetShortcutFieldText(GetDlgItem(dialog, IDC_MENU_ITEM_SHORTCUT), "");
        MessageBoxA(dialog, SheetString(IDS_SHORTCUT_USED).c_str(), SheetString(IDS_WARNING).c_str(), MB_ICONWARNING);
        return;
    }
    int item = context.editedItem > 0 ? static_cast<int>(context.editedItem - 1) : common::AddMenuItem(context.slot);
    if (item < 0) {  // the menu is full: nothing to store the item in
        EndDialog(dialog, IDCANCEL);
        return;
    }
    int32_t type = SelectedType(dialog);
    context.stored =
        common::StoreMenuItem(context.slot, static_cast<uint32_t>(item), shortcut.c_str(), name.c_str(),
                              location.c_str(), static_cast<uint32_t>(type < 0 ? int32_t{core::kFnProgram} : type)) != 0;
    EndDialog(dialog, IDOK);
}

INT_PTR CALLBACK MenuItemProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        OnInit(dialog, reinterpret_cast<MenuItemContext*>(lParam));
        return TRUE;
    }
    MenuItemContext* context = ContextOf(dialog);
    if (message != WM_COMMAND || context == nullptr) return FALSE;
    WORD id = LOWORD(wParam), code = HIWORD(wParam);
    switch (id) {
    case IDC_KEY_FUNCTIONS: UpdateBrowse(dialog); break;
    case IDC_KEY_BROWSE:
        if (code == BN_CLICKED) BrowseForKeyTarget(dialog, context->slot, SelectedType(dialog));
        break;
    case IDC_MENU_ITEM_SHORTCUT:
        if (code == EN_UPDATE) OnShortcutEdited(dialog, *context);
        break;
    case IDOK: OnOk(dialog, *context); break;
    case IDCANCEL: EndDialog(dialog, IDCANCEL); break;
    default: return FALSE;
    }
    return TRUE;
}

}  // namespace

bool RunMenuItemDialog(HWND page, unsigned slot, const common::MenuItemState* listed) {
    if (slot >= core::kAssignableSlots) return false;
    MenuItemContext context{};
    context.slot = slot;
    context.listed = listed;
    uint64_t edited = g_engine.keys.keys[slot].menuItemInEdit;
    context.editedItem = edited <= core::kMaxMenuItems ? static_cast<uint32_t>(edited) : 0;
    common::LoadLanguageDialog(IDD_MENU_ITEM, SheetLanguage(), true, page, MenuItemProc,
                               reinterpret_cast<LPARAM>(&context));
    SetMenuItemDialog(nullptr);
    return context.stored;
}

}  // namespace engine::settings
