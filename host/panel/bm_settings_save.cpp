// CBmSettings::Save: only what the user changed on the panel is written to the
// registry, then the stored state goes to the engine as blocks 7, 6, 10 and 12.
#include "bm_settings.h"

#include <cstring>
#include <memory>

#include "bm_settings_parts.h"
#include "command_line.h"
#include "host_protocol.h"
#include "host_state.h"
#include "key_assignments.h"
#include "panel_rules.h"
#include "program_files.h"
#include "protocol.h"
#include "resource.h"
#include "settings_store.h"
#include "sheet_rules.h"
#include "typed_text.h"

namespace {

using host::g_host;
using namespace settings_panel;

std::string RootPath() {
    char root[512] = {};
    common::BuildSettingsKeyPath(root, sizeof root);
    return root;
}

void WriteDword(const std::string& path, const char* name, uint32_t value) {
    DWORD data = value;
    common::WriteUserSetting(path.c_str(), name, &data, sizeof data, REG_DWORD);
}

}  // namespace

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
