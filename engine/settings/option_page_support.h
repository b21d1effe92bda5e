#pragma once
// What the option pages share: the property sheet's page protocol and the pages that
// choose from one list. Their settings writes and engine texts, which the lock-key icons
// share too, are state/store_and_texts.h.
#include <windows.h>

#include <cstdint>
#include <string>

#include "records.h"
#include "state/store_and_texts.h"

namespace engine::settings {

// The answer to a notification: a dialog procedure returns TRUE after this.
INT_PTR PageResult(HWND page, LONG_PTR result);
// The record a page was handed (PROPSHEETPAGEA's lParam at WM_INITDIALOG), kept with
// the page; null for pages without one.
template <typename T>
T* PageData(HWND page) {
    return reinterpret_cast<T*>(GetWindowLongPtrA(page, DWLP_USER));
}
void KeepPageData(HWND page, LPARAM initDialogParam);

// A page that chooses a key record's function from one list of its candidates
// (Play/Pause, Media): its own steps, and the procedure that runs them. A selection
// becomes the pending function; Cancel, however it comes, and the page's end put the
// pending function back to the active one.
struct ListPageSteps {
    void (*init)(HWND page, LPARAM initDialogParam);
    void (*apply)(HWND page);
};
INT_PTR ListPageProc(const ListPageSteps& steps, HWND page, UINT message, WPARAM wParam, LPARAM lParam);
// Fills such a page's list with each candidate's name (empty for one it cannot name)
// and selects the active function.
void FillCandidateList(HWND page, const core::KeyRecord& record, std::string (*nameOf)(int32_t candidate));
// Shows the page's note that no supported media player was found, when none was. A list
// left empty is switched off, so it takes no focus with nothing in it to choose.
void ShowNoPlayerNote(HWND page, bool noPlayer);

}  // namespace engine::settings
