// The Media page (template 112): what the Media key does (the media player, a program
// or a web site of the key's own).
#include <windows.h>

#include <prsht.h>

#include "key_assignments.h"
#include "option_pages.h"
#include "resource.h"
#include "settings/option_page_support.h"
#include "settings/pages.h"
#include "settings/sheet.h"
#include "sheet_rules.h"
#include "state/engine_state.h"

namespace engine::settings {

namespace {

void OnInitDialog(HWND page, LPARAM lParam) {
    KeepPageData(page, lParam);
    core::KeyRecord* record = PageData<core::KeyRecord>(page);
    if (!record) return;
    FillCandidateList(page, *record, [](int32_t function) {
        const int nameId = core::MediaEntryNameId(g_engine.functions, function);
        return nameId > 0 ? SheetString(static_cast<UINT>(nameId)) : std::string();
    });
    // The Media key's player is the one the media keys use, from the same scan.
    ShowNoPlayerNote(page, core::CandidateCount(g_engine.mediaSelection) == 0);
}


void OnApply(HWND page) {
    core::KeyRecord* record = PageData<core::KeyRecord>(page);
    // Only a choice the user made here is written.
    if (!record || record->pending == record->active) return;
    record->active = record->pending;
    WriteRootDword("Media Key", static_cast<uint32_t>(record->active));
    // The key's "Type" is what the next start reads back.
    common::WriteKeyType(record->slot, record->active);
    KeyTableApplied();
}


}  // namespace

INT_PTR CALLBACK MediaPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    static constexpr ListPageSteps kSteps{OnInitDialog, OnApply};
    return ListPageProc(kSteps, page, message, wParam, lParam);
}

}  // namespace engine::settings
