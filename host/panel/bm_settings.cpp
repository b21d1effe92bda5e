#include "bm_settings.h"

#include <cstring>
#include <memory>
#include <vector>

#include "bm_buttons.h"
#include "browser_rules.h"
#include "code_pages.h"
#include "command_line.h"
#include "drawing.h"
#include "host_protocol.h"
#include "host_state.h"
#include "key_assignments.h"
#include "key_spots.h"
#include "key_tables.h"
#include "language.h"
#include "menu_item.h"
#include "menu_rules.h"
#include "panel_view.h"
#include "program_files.h"
#include "resource.h"
#include "settings_store.h"
#include "settings_values.h"
#include "sheet_rules.h"
#include "typed_text.h"
#include "window_text.h"

namespace {

using host::g_host;

// The host's copies of the shared routines behave as for family code 0.
constexpr int kHostOsFamily = 0;
constexpr int kKeysShown = static_cast<int>(core::kKeySpotCount);
constexpr uint32_t kMostItemsForAdd = 90;
constexpr size_t kMessengerStates = 7;

HINSTANCE InstanceOf(HWND window) { return reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE)); }

std::string LoadText(int id) {
    // In the suite's language (read at start), not the thread's; whole.
    return id > 0 ? common::LanguageText(static_cast<UINT>(id), common::CurrentLanguageId()) : std::string();
}

void Show(HWND window, int id, bool shown) { ShowWindow(GetDlgItem(window, id), shown ? SW_SHOWNA : SW_HIDE); }

bool FileOpens(const char* path) {
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

bool FileVersionInRange(const char* path, const core::PlayerRow& row) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
    if (size == 0) return false;
    std::vector<char> data(size + 16, 0);
    if (!GetFileVersionInfoA(path, 0, size, data.data())) return false;
    void* block = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(data.data(), "\\", &block, &length) || !block || length < sizeof(VS_FIXEDFILEINFO)) return false;
    const auto* info = static_cast<const VS_FIXEDFILEINFO*>(block);
    return core::VersionInRange(info->dwFileVersionMS, info->dwFileVersionLS, row.versionLowHigh, row.versionLowLow,
                                row.versionHighHigh, row.versionHighLow);
}

// A registered command of the machine reduced to its program, expanded; empty when missing.
std::string RegisteredProgramFile(const std::string& key) {
    char command[core::kRegistryTextBytes] = {};
    if (!common::ReadMachineSetting(key.c_str(), nullptr, command, sizeof command, common::ValueKind::Text) ||
        command[0] == 0)
        return {};
    core::ProgramFromCommandLine(command, sizeof command);
    char expanded[1024] = {};
    const DWORD needed = ExpandEnvironmentStringsA(command, expanded, sizeof expanded);
    if (needed == 0 || needed > sizeof expanded) return {};
    return expanded;
}

// The row qualification of the engine's player scan: the player's program is there
// (and of the row's versions, where the row names a range).
bool PlayerInstalled(const core::PlayerRow& row, int number, std::string& commandSeen) {
    const std::string program(core::FieldText(row.program));
    if (program.empty()) return false;
    if (row.flags & core::kPlayerProgramIsFile) return FileOpens(program.c_str());
    char command[core::kRegistryTextBytes] = {};
    if (!common::ReadMachineSetting(program.c_str(), nullptr, command, sizeof command, common::ValueKind::Text) ||
        command[0] == 0)
        return false;
    commandSeen = command;
    core::UpperAscii(command, sizeof command);
    // The first Windows Media Player row is the old player only.
    if (number == 1 && !std::strstr(command, "MPLAYER2.EXE")) return false;
    const std::string file = RegisteredProgramFile(program);
    if (file.empty() || !FileOpens(file.c_str())) return false;
    return !(row.flags & core::kPlayerVersionRange) || FileVersionInRange(file.c_str(), row);
}

bool IsMediaPlayerFamily(const core::PlayerRow& row) {
    const std::string_view windowClass = core::FieldText(row.windowClass);
    return windowClass == "WMPlayerApp" || windowClass == "WMP Skin Host";
}

bool MessengerInstalled(const core::PlayerRow& row) {
    const std::string program(core::FieldText(row.program));
    if (program.empty()) return false;
    if (row.flags & core::kPlayerProgramIsFile) return FileOpens(program.c_str());
    const std::string file = RegisteredProgramFile(program);
    return !file.empty() && FileOpens(file.c_str());
}

core::KeyRecord RecordFrom(const uint8_t* bytes) {
    core::KeyRecord record;
    std::memcpy(&record, bytes, sizeof record);
    return record;
}

std::string RootPath() {
    char root[512] = {};
    common::BuildSettingsKeyPath(root, sizeof root);
    return root;
}

void WriteDword(const std::string& path, const char* name, uint32_t value) {
    DWORD data = value;
    common::WriteUserSetting(path.c_str(), name, &data, sizeof data, REG_DWORD);
}

// Selection of a drop-down list, -1 for none.
int Selection(HWND list) { return static_cast<int>(SendMessageA(list, CB_GETCURSEL, 0, 0)); }

}  // namespace

core::KeyRecord CBmSettings::Key(int slot) const {
    return RecordFrom(g_host.blocks.keyTable + static_cast<size_t>(slot) * core::kKeyRecordBytes);
}

void CBmSettings::PutKey(int slot, const core::KeyRecord& record) {
    std::memcpy(g_host.blocks.keyTable + static_cast<size_t>(slot) * core::kKeyRecordBytes, &record, sizeof record);
}

core::FunctionRecord CBmSettings::Function(int32_t code) const {
    core::FunctionRecord record{};
    if (core::IsFunctionCode(code))
        std::memcpy(&record, g_host.blocks.functionTable + static_cast<size_t>(code) * core::kFunctionRecordBytes,
                    sizeof record);
    return record;
}

std::string CBmSettings::NameOf(int32_t function) const { return LoadText(Function(function).nameId); }

namespace {

// The index of a key's own program (0) or web site (1) among its typed texts.
size_t TargetIndex(int32_t function) { return function == core::kFnWebSite ? 1 : 0; }

const char* TargetSubkey(int32_t function) { return function == core::kFnProgram ? "Program\\" : "WebSite\\"; }

}  // namespace

void CBmSettings::ClearPendingEdits() {
    for (auto& key : edits_)
        for (auto& edit : key) edit = core::PendingEdit{};
    for (auto& key : shown_)
        for (auto& text : key) text.clear();
    functionChanged_.fill(false);
    mediaChanged_ = messengerChanged_ = statusChanged_ = false;
    listed_.clear();
    fieldsLive_ = false;
}

void CBmSettings::Attach(HWND window, CBmButtons* buttons) {
    window_ = window;
    buttons_ = buttons;
    panel::PlaceControls(window_, dpi_);
    HWND keys = GetDlgItem(window_, IDC_KEY_LIST);
    SendMessageA(keys, CB_RESETCONTENT, 0, 0);
    for (int slot = 0; slot < kKeysShown; ++slot)
        SendMessageA(keys, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LoadText(IDS_KEY_FIRST + slot).c_str()));
    SendMessageA(keys, CB_SETCURSEL, static_cast<WPARAM>(currentSlot_), 0);
}

// A spot or a pressed key: its spot is highlighted and the list follows.
void CBmSettings::OnSpotPressed(WPARAM id) {
    const int slot = core::SlotOfSpotId(id);
    if (slot < 0) return;
    OnLearnedKey(static_cast<WPARAM>(slot));
}

void CBmSettings::OnLearnedKey(WPARAM slot) {
    if (slot >= core::kKeySpotCount) return;
    if (buttons_) buttons_->MoveHighlight(static_cast<int>(slot));
    HWND keys = GetDlgItem(window_, IDC_KEY_LIST);
    if (SendMessageA(keys, CB_GETCOUNT, 0, 0) > 0) SendMessageA(keys, CB_SETCURSEL, slot, 0);
    OnKeyListChanged();
}

void CBmSettings::OnShown(bool shown) {
    if (!window_) return;
    // A hidden panel keeps no edits; shown, it reads the store.
    if (!shown) {
        Cancel();
        return;
    }
    SendMessageA(GetDlgItem(window_, IDC_KEY_LIST), CB_SETCURSEL, static_cast<WPARAM>(currentSlot_), 0);
    OnKeyListChanged();
}

void CBmSettings::OnKeyListChanged() {
    const int n = Selection(GetDlgItem(window_, IDC_KEY_LIST));
    if (n < 0 || n >= kKeysShown) return;
    // What the fields hold for the shown key is kept whichever key is chosen, the shown
    // one again included (its spot, the list or the key itself).
    if (fieldsLive_) Stash(currentSlot_);
    if (n != currentSlot_) {
        currentSlot_ = n;
        if (buttons_) buttons_->MoveHighlight(n);
    }
    ShowSlot(n);
}

void CBmSettings::ShowSlot(int slot) {
    {
        // The candidates from the offer list and this machine, on copies of the tables.
        auto keys = std::make_unique<core::KeyTable>();
        auto offers = std::make_unique<core::OfferLists>();
        auto functions = std::make_unique<core::FunctionTable>();
        std::memcpy(keys.get(), g_host.blocks.keyTable, sizeof *keys);
        std::memcpy(offers.get(), g_host.blocks.offerLists, sizeof *offers);
        std::memcpy(functions.get(), g_host.blocks.functionTable, sizeof *functions);
        common::RebuildKeyCandidates(*keys, static_cast<unsigned>(slot), *offers, *functions, kHostOsFamily);
        // The stored function, unless the user chose another here.
        if (!functionChanged_[slot]) keys->keys[slot].pending = keys->keys[slot].active;
        PutKey(slot, keys->keys[slot]);
    }
    const core::KeyRecord record = Key(slot);
    HWND list = GetDlgItem(window_, IDC_FUNCTION_LIST);
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    const size_t count = core::CandidateCount(record);
    int selected = -1;
    for (size_t i = 0; i < count; ++i) {
        const std::string text = i == 0 ? LoadText(IDS_DEFAULT_FUNCTION) : NameOf(record.candidates[i]);
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        if (selected < 0 && record.candidates[i] == record.pending) selected = static_cast<int>(i);
    }
    // A key with no function available shows "Default Function" chosen, and its own
    // state: nothing of the key shown before it stays on the panel.
    if (count == 0) {
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LoadText(IDS_DEFAULT_FUNCTION).c_str()));
        selected = 0;
    }
    if (selected >= 0) SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    ApplyFunction(slot);
    fieldsLive_ = true;
}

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

void CBmSettings::FillMediaList() {
    core::KeyRecord media = RecordFrom(g_host.blocks.mediaSelection);
    core::PlayerTable players;
    std::memcpy(&players, g_host.blocks.playerTable, sizeof players);
    media.candidateCount = 0;
    bool listed = false, familyListed = false;
    for (int r = 0; r < core::kPlayerRowsInUse && media.candidateCount < core::kMaxCandidates; ++r) {
        std::string seen;
        if (!PlayerInstalled(players.rows[r], r, seen)) continue;
        if (IsMediaPlayerFamily(players.rows[r])) {
            if (familyListed) continue;
            familyListed = true;
        }
        media.candidates[media.candidateCount++] = r;
        listed |= r == media.active;
    }
    if (!listed && media.candidateCount > 0) media.active = media.candidates[0];
    if (media.pending == 0) media.pending = media.active;
    std::memcpy(g_host.blocks.mediaSelection, &media, sizeof media);

    HWND list = GetDlgItem(window_, IDC_CHOICE_LIST);
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    for (size_t i = 0; i < core::CandidateCount(media); ++i) {
        const std::string name = LoadText(players.rows[media.candidates[i]].nameId);
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        if (media.candidates[i] == media.pending) SendMessageA(list, CB_SETCURSEL, i, 0);
    }
    // An empty list says why, and offers nothing to choose.
    const bool none = core::CandidateCount(media) == 0;
    if (none) {
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LoadText(IDS_NO_PLAYER).c_str()));
        SendMessageA(list, CB_SETCURSEL, 0, 0);
    }
    EnableWindow(list, !none);
}

void CBmSettings::FillMessengerList() {
    core::KeyRecord messenger = RecordFrom(g_host.blocks.messengerSelection);
    core::MessengerTable messengers;
    std::memcpy(&messengers, g_host.blocks.messengerTable, sizeof messengers);
    uint32_t stored = static_cast<uint32_t>(messenger.active);
    if (common::ReadSettingsDword("", "MessengerSelect", &stored)) messenger.active = static_cast<int32_t>(stored);
    messenger.candidateCount = 0;
    bool listed = false;
    for (int r = core::kMessengerFirstRow; r <= core::kMessengerLastRow; ++r) {
        if (!MessengerInstalled(messengers.rows[r])) continue;
        messenger.candidates[messenger.candidateCount++] = r;
        listed |= r == messenger.active;
    }
    if (!listed && messenger.candidateCount > 0) messenger.active = messenger.candidates[0];
    if (messenger.pending == 0) messenger.pending = messenger.active;
    std::memcpy(g_host.blocks.messengerSelection, &messenger, sizeof messenger);

    HWND list = GetDlgItem(window_, IDC_CHOICE_LIST);
    EnableWindow(list, TRUE);
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    for (size_t i = 0; i < core::CandidateCount(messenger); ++i) {
        const int row = messenger.candidates[i];
        if (row < 0 || row >= static_cast<int>(core::kMessengerRows)) continue;
        const std::string name = LoadText(messengers.rows[row].nameId);
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        if (row == messenger.pending) SendMessageA(list, CB_SETCURSEL, i, 0);
    }
}

void CBmSettings::FillStatusList() {
    HWND list = GetDlgItem(window_, IDC_CHOICE_LIST);
    EnableWindow(list, TRUE);
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    for (size_t i = 0; i < kMessengerStates; ++i)
        SendMessageA(list, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(LoadText(IDS_STATUS_FIRST + static_cast<int>(i)).c_str()));
    // A selection outside the seven states selects nothing.
    const int32_t status = g_host.blocks.statusSelection;
    if (status >= 1 && status <= static_cast<int32_t>(kMessengerStates))
        SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(status - 1), 0);
}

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

bool CBmSettings::Save() {
    if (fieldsLive_) Stash(currentSlot_);
    // Every text is checked before anything is written: one too long to store whole
    // keeps the panel open on its key, with the text in the field to be shortened.
    for (unsigned slot = 0; slot < core::kAssignableSlots; ++slot) {
        const int32_t pending = Key(static_cast<int>(slot)).pending;
        const core::PendingEdit& edit = edits_[slot][TargetIndex(pending)];
        if (!edit.dirty || edit.function != pending || core::TypedTextFits(edit.location) ||
            core::SaveWriteFor(slot, pending) != core::SaveWrite::TypeAndTarget)
            continue;
        HWND keys = GetDlgItem(window_, IDC_KEY_LIST);
        SendMessageA(keys, CB_SETCURSEL, slot, 0);
        OnKeyListChanged();
        host::TellTooLong(window_, IDS_TARGET_TOO_LONG);
        SetFocus(GetDlgItem(window_, IDC_LOCATION));
        return false;
    }
    // Only what the user changed here is written; the tables sent to the engine are the
    // stored state after the write (the last one received, with these changes).
    auto stored = std::make_unique<core::KeyTable>();
    std::memcpy(stored.get(), g_host.blocks.savedKeyTable, sizeof *stored);
    core::KeyRecord media = RecordFrom(g_host.blocks.savedMediaSelection);
    core::KeyRecord messenger = RecordFrom(g_host.blocks.savedMessengerSelection);
    int32_t status = g_host.blocks.savedStatusSelection;
    const std::string root = RootPath();
    for (unsigned slot : core::kSaveSlots) {
        const int32_t function = Key(static_cast<int>(slot)).pending;
        const core::SaveWrite write = core::SaveWriteFor(slot, function);
        const bool functionWritten = functionChanged_[slot] && write != core::SaveWrite::Nothing &&
                                     write != core::SaveWrite::MessengerSelect &&
                                     write != core::SaveWrite::StatusSelect;
        if (functionWritten) {
            common::WriteKeyType(slot, function);
            stored->keys[slot].active = function;
        }
        switch (write) {
        case core::SaveWrite::Nothing:
        case core::SaveWrite::Type: break;
        case core::SaveWrite::MessengerSelect:
            if (!messengerChanged_) break;
            messenger.active = RecordFrom(g_host.blocks.messengerSelection).pending;
            WriteDword(root, "MessengerSelect", static_cast<uint32_t>(messenger.active));
            break;
        case core::SaveWrite::StatusSelect:
            if (!statusChanged_) break;
            status = g_host.blocks.statusSelection;
            WriteDword(root, "MessStatusSelect", static_cast<uint32_t>(status));
            break;
        case core::SaveWrite::TypeAndTarget: {
            core::PendingEdit& edit = edits_[slot][TargetIndex(function)];
            if (!edit.dirty || edit.function != function) break;
            // The typed text goes where it was typed for, under "Program\" or "WebSite\".
            const char* target = TargetSubkey(function);
            const std::string storedLocation = common::ReadKeyText(slot, target, "Location");
            const std::string storedName = common::ReadKeyText(slot, target, "Name");
            std::string found = function == core::kFnProgram ? host::ProgramName(edit.location)
                                                             : core::WebSiteName(edit.location);
            // A found name is never cut: a description too long to store gives way to the
            // program's file name, which is part of the location and so fits.
            if (!core::TypedTextFits(found)) found = core::ProgramFileTitle(edit.location);
            const std::string name = core::NameToStore(storedLocation, storedName, edit.location, found);
            common::WriteKeyTarget(slot, target, "Name", name.c_str());
            common::WriteKeyTarget(slot, target, "Location", edit.location.c_str());
            break;
        }
        case core::SaveWrite::TypeAndMedia: {
            if (!mediaChanged_) break;
            media.active = RecordFrom(g_host.blocks.mediaSelection).pending;
            char path[512];
            if (common::KeySubkeyPath(slot, nullptr, path, sizeof path))
                WriteDword(path, "MediaSelect", static_cast<uint32_t>(media.active));
            break;
        }
        }
    }
    core::SettleToStored(*stored);
    media.pending = media.active;
    messenger.pending = messenger.active;
    std::memcpy(g_host.blocks.savedKeyTable, stored.get(), sizeof *stored);
    std::memcpy(g_host.blocks.savedMediaSelection, &media, sizeof media);
    std::memcpy(g_host.blocks.savedMessengerSelection, &messenger, sizeof messenger);
    g_host.blocks.savedStatusSelection = status;
    g_host.blocks.RestoreSaved();
    ClearPendingEdits();
    g_host.engine.Proc(core::kMsgBlock, reinterpret_cast<WPARAM>(g_host.blocks.keyTable), core::kBlockKeyTableIn);
    g_host.engine.Proc(core::kMsgBlock, reinterpret_cast<WPARAM>(g_host.blocks.mediaSelection),
                       core::kBlockMediaSelectionIn);
    g_host.engine.Proc(core::kMsgBlock, reinterpret_cast<WPARAM>(g_host.blocks.messengerSelection),
                       core::kBlockMessengerSelectionIn);
    g_host.engine.Proc(core::kMsgBlock, static_cast<WPARAM>(g_host.blocks.statusSelection),
                       core::kBlockStatusSelectionIn);
    return true;
}

void CBmSettings::TellEngineMenuChanged() {
    auto stored = std::make_unique<core::KeyTable>();
    std::memcpy(stored.get(), g_host.blocks.savedKeyTable, sizeof *stored);
    core::SettleToStored(*stored);
    g_host.engine.Proc(core::kMsgBlock, reinterpret_cast<WPARAM>(stored.get()), core::kBlockKeyTableIn);
}

// The engine wrote key settings (an Apply in its sheet, a menu item, a captured page):
// every key shows what is stored, but for what the user changed here.
void CBmSettings::OnEngineKeyTable(const void* table) {
    if (fieldsLive_) Stash(currentSlot_);
    g_host.blocks.MergeKeyTable(table, functionChanged_);
    if (window_ && fieldsLive_) ShowSlot(currentSlot_);
}

void CBmSettings::OnEngineMediaSelection(const void* selection) {
    if (fieldsLive_) Stash(currentSlot_);
    g_host.blocks.MergeMediaSelection(selection, mediaChanged_);
    // The shown player list follows the engine's choice when nothing was chosen here.
    if (window_ && fieldsLive_ && core::StashFor(Key(currentSlot_).pending) == core::StashKind::Media)
        ShowSlot(currentSlot_);
}

void CBmSettings::Cancel() {
    g_host.blocks.RestoreSaved();
    ClearPendingEdits();
}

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
    EnableWindow(GetDlgItem(window_, IDC_MENU_REMOVE), FALSE);
    EnableWindow(GetDlgItem(window_, IDC_MENU_MODIFY), FALSE);
    EnableWindow(GetDlgItem(window_, IDC_MENU_ADD), count <= kMostItemsForAdd);
}

void CBmSettings::OnMenuCommand(WORD id, WORD code) {
    const int slot = Selection(GetDlgItem(window_, IDC_KEY_LIST));
    if (slot < 0 || slot >= static_cast<int>(core::kAssignableSlots)) return;
    const int item = static_cast<int>(SendDlgItemMessageA(window_, IDC_MENU_LIST, LB_GETCURSEL, 0, 0));
    // Modify and Remove act on the item by identity: the engine's sheet may have changed
    // or removed it since the list was read.
    const bool chosenItem = (id == IDC_MENU_MODIFY || id == IDC_MENU_REMOVE) && code == BN_CLICKED && item >= 0;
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
        record.menuItemInEdit = id == IDC_MENU_ADD ? 0 : static_cast<uint64_t>(item) + 1;
        PutKey(slot, record);
        const common::MenuItemState listed = id == IDC_MENU_MODIFY ? listed_[static_cast<size_t>(item)]
                                                                  : common::MenuItemState{};
        CMenuItem editor(static_cast<unsigned>(slot), record.menuItemInEdit, listed);
        editor.DoModal(window_);
        FillMenuList();
        if (editor.Stored()) TellEngineMenuChanged();
        break;
    }
    case IDC_MENU_REMOVE: {
        if (code != BN_CLICKED || item < 0) return;
        const bool removed = common::RemoveMenuItem(static_cast<unsigned>(slot), static_cast<uint32_t>(item)) != 0;
        FillMenuList();
        if (removed) TellEngineMenuChanged();
        break;
    }
    case IDC_MENU_LIST:
        if (code == LBN_SELCHANGE || code == LBN_SELCANCEL) {
            const BOOL enable = code == LBN_SELCHANGE && item >= 0;
            EnableWindow(GetDlgItem(window_, IDC_MENU_REMOVE), enable);
            EnableWindow(GetDlgItem(window_, IDC_MENU_MODIFY), enable);
        }
        break;
    default: break;
    }
}

void CBmSettings::SetDpi(int dpi) {
    dpi_ = dpi;
    keyPicture_.reset();
    if (window_) panel::PlaceControls(window_, dpi_);
}

void CBmSettings::Paint(HDC dc) {
    const int third = core::PathLabelId(displayMode_);
    panel::PaintLabels(dc, dpi_, common::ToWide(LoadText(IDS_DESCRIPTOR)).c_str(),
                       common::ToWide(LoadText(IDS_FUNCTION)).c_str(),
                       third ? common::ToWide(LoadText(third)).c_str() : nullptr);
    // The players listed are the suite's own; any other gets the keys through Windows.
    if (displayMode_ == core::kFnMedia)
        panel::PaintNote(dc, window_, dpi_, common::ToWide(LoadText(IDS_MEDIA_KEYS_NOTE)).c_str());
    // The shown key's picture at this display's scale, kept while the key is shown.
    if (!keyPicture_ || keyPictureSlot_ != currentSlot_) {
        keyPicture_ = fw::LoadPictureForDpi(InstanceOf(window_), static_cast<UINT>(IDB_KEY_FIRST + currentSlot_),
                                            IDB_SCALE_STEP, dpi_, false);
        keyPictureSlot_ = currentSlot_;
    }
    panel::DrawKeyPicture(dc, static_cast<HBITMAP>(keyPicture_.get()), dpi_);
}
