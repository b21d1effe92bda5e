/*
 * Carries out the property sheet's page protocol for the option pages and runs the pages that
 * choose a key record's function from one list. KeepPageData keeps the record pointer from the
 * page's PROPSHEETPAGEA so PageData finds it later. ListPageProc hands initialisation and Apply to
 * the page's own steps, and handles selection, Cancel, reset, destruction and refresh requests
 * here against the record's pending and active functions.
 */
#include "settings/option_page_support.h"

#include <windows.h>

#include <prsht.h>

#include "records.h"
#include "resource.h"
#include "settings/sheet.h"
#include "sheet_rules.h"
#include "state/engine_state.h"

namespace engine::settings {

INT_PTR PageResult(HWND page, LONG_PTR result) {
    // A dialog procedure answers a notification through DWLP_MSGRESULT; returning TRUE tells the
    // sheet to read that value.
    SetWindowLongPtrA(page, DWLP_MSGRESULT, result);
    return TRUE;
}

void KeepPageData(HWND page, LPARAM initDialogParam) {
    const auto* sheetPage = reinterpret_cast<const PROPSHEETPAGEA*>(initDialogParam);
    // A null parameter stores 0, so PageData then yields null.
    SetWindowLongPtrA(page, DWLP_USER, sheetPage ? sheetPage->lParam : 0);
}

namespace {

void SelectPending(HWND page) {
    core::KeyRecord* record = PageData<core::KeyRecord>(page);
    if (!record) return;
    LRESULT entry = SendDlgItemMessageA(page, IDC_PAGE_LIST, CB_GETCURSEL, 0, 0);
    int32_t function = core::CandidateAt(*record, entry);
    // A negative function means the entry names no candidate; pending keeps its earlier value.
    if (function < 0) return;
    record->pending = function;
    // Choosing the active function again does not clear a change mark posted earlier.
    if (record->pending != record->active) MarkChanged(page);
}

void DiscardPending(HWND page) {
    if (core::KeyRecord* record = PageData<core::KeyRecord>(page)) record->pending = record->active;
}

}  // namespace

void FillCandidateList(HWND page, const core::KeyRecord& record, std::string (*nameOf)(int32_t candidate)) {
    HWND list = GetDlgItem(page, IDC_PAGE_LIST);
    for (size_t i = 0; i < core::CandidateCount(record); ++i) {
        const std::string name = nameOf(record.candidates[i]);
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
    SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(core::CandidateIndex(record, record.active)), 0);
}

void ShowNoPlayerNote(HWND page, bool noPlayer) {
    ShowWindow(GetDlgItem(page, IDC_NO_PLAYER), noPlayer ? SW_SHOWNA : SW_HIDE);
    HWND list = GetDlgItem(page, IDC_PAGE_LIST);
    EnableWindow(list, SendMessageA(list, CB_GETCOUNT, 0, 0) > 0);
}

INT_PTR ListPageProc(const ListPageSteps& steps, HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: steps.init(page, lParam); return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_PAGE_LIST && HIWORD(wParam) == CBN_SELCHANGE) SelectPending(page);
        return 0;
    case WM_NOTIFY:
        switch (reinterpret_cast<const NMHDR*>(lParam)->code) {
        case PSN_APPLY: steps.apply(page); return PageResult(page, PSNRET_NOERROR);
        // FALSE lets the cancel go ahead.
        case PSN_QUERYCANCEL: DiscardPending(page); return PageResult(page, FALSE);
        case PSN_RESET: DiscardPending(page); return 0;
        default: return 0;
        }
    case PSM_QUERYSIBLINGS:
        // The host changed this page's key while the sheet is open: the page starts afresh
        // from the record as it is now, and so shows what Apply would store.
        if (static_cast<uint64_t>(wParam) == core::kRefreshPagesQuery) {
            core::KeyRecord* record = PageData<core::KeyRecord>(page);
            // The slot is the record's index in the key table; the bound of 64 keeps the shift
            // within the mask's width. Example: lParam 0x20 has only bit 5 set, so only the page
            // whose record is keys[5] refreshes.
            const ptrdiff_t slot = record ? record - g_engine.keys.keys : -1;
            if (slot >= 0 && slot < 64 && (static_cast<uint64_t>(lParam) >> slot & 1)) {
                // A choice the user made here and has not applied stays chosen.
                const int32_t chosen = record->pending != record->active ? record->pending : -1;
                SendDlgItemMessageA(page, IDC_PAGE_LIST, CB_RESETCONTENT, 0, 0);
                // A fresh page structure carrying only the record lets init run as at
                // WM_INITDIALOG.
                PROPSHEETPAGEA again{};
                again.lParam = reinterpret_cast<LPARAM>(record);
                steps.init(page, reinterpret_cast<LPARAM>(&again));
                // When the kept choice is no longer a candidate, the list stays on the active
                // function that init selected.
                if (const int entry = chosen >= 0 ? core::CandidateIndex(*record, chosen) : -1; entry >= 0) {
                    record->pending = chosen;
                    SendDlgItemMessageA(page, IDC_PAGE_LIST, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
                }
            }
        }
        return 0;
    case WM_DESTROY: DiscardPending(page); return 0;
    default: return 0;
    }
}

}  // namespace engine::settings
