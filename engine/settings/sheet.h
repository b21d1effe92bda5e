#pragma once
// The settings sheet "HotKey": ten pages in one modal property sheet, opened by the
// show-settings request. What its pages share lives here.
#include <windows.h>

#include <cstddef>
#include <string>

#include "records.h"

namespace engine {

// Opens the sheet on a page (the show-settings request) and runs it until it closes.
void RunSettingsSheet(WPARAM firstPage);

}  // namespace engine

namespace engine::settings {

// The language the open sheet took its templates and texts in.
WORD SheetLanguage();
// A string of the sheet's language (else English), whole; empty when it has none.
std::string SheetString(UINT id);

// Marks the sheet changed, which enables Apply.
void MarkChanged(HWND page);

// After the engine wrote key settings (a page's Apply, a menu item, a captured web
// page): the host gets the key table as stored, and its settings window shows afresh
// what its user has not changed.
void KeyTableApplied();

// Key pages register their window as they open; only a registered page may be switched
// between its modes.
void RegisterKeyPage(HWND page, core::KeyRecord* record);
bool IsKeyPage(HWND page);
// The key slot of a registered page, -1 for any other window.
int KeyPageSlot(HWND page);

// The open menu item dialog, so tear-down can end it before it cancels the sheet.
void SetMenuItemDialog(HWND dialog);

// Asks the open sheet's pages of the slots in the mask (1 << slot) to show their key's
// record afresh (PSM_QUERYSIBLINGS with core::kRefreshPagesQuery).
void RefreshSheetPages(uint64_t slots);

// True from the sheet's start until PropertySheetA has returned.
bool SheetRunning();

// Tear-down with the sheet open: ends a menu item dialog, then presses the sheet's
// Cancel. The sheet closes through its ordinary Cancel path when its loop runs next.
void CancelSheet();

}  // namespace engine::settings
