// The Play/Pause page (template 103): which installed media player the Play/Pause key
// starts when none is running.
#include <windows.h>

#include <prsht.h>

#include "actions/key_actions.h"
#include "actions/media_players.h"
#include "key_assignments.h"
#include "key_tables.h"
#include "option_pages.h"
#include "resource.h"
#include "settings/option_page_support.h"
#include "settings/pages.h"
#include "settings/sheet.h"
#include "settings_store.h"
#include "sheet_rules.h"
#include "state/engine_state.h"

namespace engine::settings {

namespace {

void OnInitDialog(HWND page, LPARAM lParam) {
    KeepPageData(page, lParam);
    core::KeyRecord* record = PageData<core::KeyRecord>(page);
    if (!record) return;
    ScanInstalledPlayers(*record);
    // The list opens on the player the media keys use now (the host's panel may have
    // changed it since), when it is installed.
    record->active = core::PlayerShownOnPage(*record, g_engine.mediaSelection.active);
    record->pending = record->active;
    FillCandidateList(page, *record, [](int32_t row) {
        if (row < 0 || static_cast<size_t>(row) >= core::kPlayerRows) return std::string();
        return SheetString(static_cast<UINT>(g_engine.players.rows[row].nameId));
    });
    ShowNoPlayerNote(page, core::CandidateCount(*record) == 0);
}


void OnApply(HWND page) {
    core::KeyRecord* record = PageData<core::KeyRecord>(page);
    if (!record) return;
    // Only a player row of the page's own scan is stored: never a function code that a
    // key table from the host left in the record.
    if (core::CandidateIndex(*record, record->pending) < 0 || record->pending < 0 ||
        record->pending >= core::kPlayerRowsInUse)
        return;
    record->active = record->pending;
    uint32_t player = static_cast<uint32_t>(record->active);
    WriteRootDword("Play Key", player);
    // Also where the choice is read back: the page's own list at its next opening, and
    // the media keys' player (under the Media key, read at start-up).
    WriteRootDword("MediaSelect", player);
    char mediaKey[512];
    if (common::KeySubkeyPath(core::kMediaSelectionSlot, nullptr, mediaKey, sizeof mediaKey)) {
        DWORD data = player;
        common::WriteUserSetting(mediaKey, "MediaSelect", &data, sizeof data, REG_DWORD);
    }
    // The Play/Pause key uses it from now on; the host's copy follows.
    g_engine.mediaSelection.active = record->active;
    g_engine.mediaSelection.pending = record->active;
    RefreshMediaPlayerChoice();
    SendBlock(core::kBlockMediaSelection, &g_engine.mediaSelection);
}


}  // namespace

INT_PTR CALLBACK PlayPausePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    static constexpr ListPageSteps kSteps{OnInitDialog, OnApply};
    return ListPageProc(kSteps, page, message, wParam, lParam);
}

}  // namespace engine::settings
