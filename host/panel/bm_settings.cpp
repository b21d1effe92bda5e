// CBmSettings: the key shown (chosen in the list, by its spot or by its key pressed),
// its candidate functions, the engine's tables arriving while the panel is shown, and
// the painted labels and key picture. The fields, the choice list, the menu list and
// Save are in bm_settings_*.cpp.
#include "bm_settings.h"

#include <cstring>
#include <memory>

#include "bm_buttons.h"
#include "bm_settings_parts.h"
#include "code_pages.h"
#include "drawing.h"
#include "host_protocol.h"
#include "host_state.h"
#include "key_assignments.h"
#include "key_spots.h"
#include "key_tables.h"
#include "language.h"
#include "panel_view.h"
#include "resource.h"
#include "sheet_rules.h"

namespace settings_panel {

std::string LoadText(int id) {
    return id > 0 ? common::LanguageText(static_cast<UINT>(id), common::CurrentLanguageId()) : std::string();
}

int Selection(HWND list) { return static_cast<int>(SendMessageA(list, CB_GETCURSEL, 0, 0)); }

}  // namespace settings_panel

namespace {

using host::g_host;
using namespace settings_panel;

// The host's copies of the shared routines behave as for family code 0.
constexpr int kHostOsFamily = 0;

HINSTANCE InstanceOf(HWND window) { return reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE)); }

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
