// CBmSettings: the fields of the shown key's function: which controls it shows, its
// program path or web address (what is typed is kept per key until Save or Cancel), its
// read-only name, Browse, and what the fields hold, kept when another key or function is
// shown.
#include "bm_settings.h"

#include <cstring>
#include <vector>

#include "bm_settings_parts.h"
#include "browser_rules.h"
#include "command_line.h"
#include "host_state.h"
#include "key_assignments.h"
#include "panel_rules.h"
#include "program_files.h"
#include "protocol.h"
#include "resource.h"
#include "settings_values.h"
#include "window_text.h"

namespace {

using host::g_host;
using namespace settings_panel;

void Show(HWND window, int id, bool shown) { ShowWindow(GetDlgItem(window, id), shown ? SW_SHOWNA : SW_HIDE); }

}  // namespace

// The user chose a function: what the fields held for the one shown before is kept, and
// the key counts as changed while the choice differs from the stored function.
void CBmSettings::OnFunctionChanged() {
    if (fieldsLive_) Stash(currentSlot_);
    ApplyFunction(currentSlot_);
    const core::KeyRecord record = Key(currentSlot_);
    functionChanged_[currentSlot_] = record.pending != record.active;
}

void CBmSettings::ShowLayout(int32_t function) {
    const core::PanelLayout layout = core::LayoutFor(function);
    // The path field's label says what it holds for this function.
    if (const int label = core::PathLabelId(function); label && layout.location)
        SetDlgItemTextA(window_, IDC_LABEL_PATH, LoadText(static_cast<UINT>(label)).c_str());
    Show(window_, IDC_FUNCTION_LIST, true);
    Show(window_, IDC_LOCATION, layout.location);
    Show(window_, IDC_BROWSE, layout.browse);
    Show(window_, IDC_MENU_LIST, layout.menuList);
    Show(window_, IDC_MENU_ADD, layout.menuAdd);
    Show(window_, IDC_MENU_REMOVE, layout.menuButtons);
    Show(window_, IDC_MENU_MODIFY, layout.menuButtons);
    Show(window_, IDC_CHOICE_LIST, layout.choiceList);
    if (layout.menuList) SendDlgItemMessageA(window_, IDC_MENU_LIST, LB_RESETCONTENT, 0, 0);
    if (layout.location) SetDlgItemTextA(window_, IDC_LOCATION, "");
}

void CBmSettings::ApplyFunction(int slot) {
    const int s = Selection(GetDlgItem(window_, IDC_FUNCTION_LIST));
    if (s < 0) return;
    core::KeyRecord record = Key(slot);
    if (core::CandidateCount(record) == 0) {
        ShowNothingAvailable(record.pending);
        return;
    }
    const int32_t c = static_cast<size_t>(s) < core::CandidateCount(record) ? record.candidates[s] : record.pending;
    record.pending = c;
    PutKey(slot, record);
    ShowLayout(c);
    HWND location = GetDlgItem(window_, IDC_LOCATION);
    if (core::LocationEditable(c)) {
        ShowTarget(slot, c);
    } else {
        switch (c) {
        case core::kFnMenu: FillMenuList(); break;
        case core::kFnMedia: FillMediaList(); break;
        case core::kFnMessengerChoice: FillMessengerList(); break;
        case core::kFnStatusChoice: FillStatusList(); break;
        default: break;
        }
        SendMessageA(location, EM_SETREADONLY, TRUE, 0);
        Show(window_, IDC_BROWSE, false);
        SetWindowTextA(location, NameOf(c).c_str());
    }
    SendMessageA(window_, core::kMsgPanelRefresh, static_cast<WPARAM>(c), 0);
}

// No function: an empty read-only path, no Browse, no list; the key's record stays.
void CBmSettings::ShowNothingAvailable(int32_t function) {
    ShowLayout(0);
    HWND location = GetDlgItem(window_, IDC_LOCATION);
    SendMessageA(location, EM_SETREADONLY, TRUE, 0);
    Show(window_, IDC_BROWSE, false);
    SetWindowTextA(location, "");
    SendMessageA(window_, core::kMsgPanelRefresh, static_cast<WPARAM>(function), 0);
}

void CBmSettings::ShowTarget(int slot, int32_t function) {
    HWND location = GetDlgItem(window_, IDC_LOCATION);
    SendMessageA(location, EM_SETREADONLY, FALSE, 0);
    Show(window_, IDC_BROWSE, true);
    if (slot >= static_cast<int>(core::kAssignableSlots)) return;
    const core::PendingEdit& edit = edits_[slot][TargetIndex(function)];
    std::string text;
    if (edit.dirty && edit.function == function) {
        // What was typed, as it was typed.
        text = edit.location;
    } else {
        // Read whole: an 8-bit version's text may be longer in UTF-8 than it was stored.
        const std::string stored = common::ReadKeyText(static_cast<unsigned>(slot), TargetSubkey(function), "Location");
        if (function == core::kFnProgram) {
            std::vector<char> expanded(stored.size() + 1024, '\0');
            const DWORD needed = ExpandEnvironmentStringsA(stored.c_str(), expanded.data(),
                                                           static_cast<DWORD>(expanded.size()));
            if (needed == 0 || needed > expanded.size()) std::memcpy(expanded.data(), stored.c_str(), stored.size() + 1);
            core::ProgramFromCommandLine(expanded.data(), expanded.size());
            text = expanded.data();
            text += core::FieldText(Function(function).arguments);
        } else {
            // An address is not a command line: it is shown as it is stored.
            text = stored;
        }
    }
    shown_[slot][TargetIndex(function)] = text;
    SetWindowTextA(location, text.c_str());
}

std::string CBmSettings::LocationText() const { return common::DialogItemText(window_, IDC_LOCATION); }

void CBmSettings::Stash(int slot) {
    if (slot < 0 || slot >= kKeysShown) return;
    // A key with no function available showed none of its own: nothing to keep.
    if (core::CandidateCount(Key(slot)) == 0) return;
    const int32_t pending = Key(slot).pending;
    const int k = Selection(GetDlgItem(window_, IDC_CHOICE_LIST));
    switch (core::StashFor(pending)) {
    case core::StashKind::Target:
        if (slot < static_cast<int>(core::kAssignableSlots))
            core::StashLocation(edits_[slot][TargetIndex(pending)], pending, shown_[slot][TargetIndex(pending)],
                                LocationText());
        break;
    case core::StashKind::Media:
    case core::StashKind::Messenger: {
        const bool media = core::StashFor(pending) == core::StashKind::Media;
        uint8_t* bytes = media ? g_host.blocks.mediaSelection : g_host.blocks.messengerSelection;
        core::KeyRecord selection = RecordFrom(bytes);
        if (k >= 0 && static_cast<size_t>(k) < core::CandidateCount(selection)) {
            selection.pending = selection.candidates[k];
            std::memcpy(bytes, &selection, sizeof selection);
            (media ? mediaChanged_ : messengerChanged_) = selection.pending != selection.active;
        }
        break;
    }
    case core::StashKind::Status:
        if (k >= 0 && k < static_cast<int>(kMessengerStates)) {
            g_host.blocks.statusSelection = k + 1;
            statusChanged_ = g_host.blocks.statusSelection != g_host.blocks.savedStatusSelection;
        }
        break;
    case core::StashKind::Nothing: break;
    }
}

void CBmSettings::OnBrowse() {
    const int slot = currentSlot_;
    const int32_t function = Key(slot).pending;
    if (function == core::kFnWebSite) {
        const std::string text = LoadText(IDS_SHIFT_CAPTURE);
        const std::string caption = LoadText(IDS_BROWSE);
        char message[512] = {};
        core::ReplaceKeyName(text.c_str(), message, sizeof message, LoadText(IDS_KEY_FIRST + slot));
        MessageBoxA(nullptr, message, caption.c_str(), MB_OK);
    } else if (function == core::kFnProgram) {
        std::string path;
        if (host::BrowseForProgram(window_, path)) SetDlgItemTextA(window_, IDC_LOCATION, path.c_str());
    }
}
