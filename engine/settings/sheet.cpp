// The settings sheet: builds the ten pages in the sheet's language and runs them in one
// modal property sheet. Every page edits the engine's live records; Apply stores them,
// Cancel puts each page's pending choice back to the active one.
#include "settings/sheet.h"

#include <commctrl.h>
#include <prsht.h>

#include <cstring>
#include <memory>

#include "language.h"
#include "language_table.h"
#include "screen_place.h"
#include "settings/key_page.h"
#include "settings/pages.h"
#include "settings_store.h"
#include "sheet_rules.h"
#include "state/engine_state.h"

namespace engine {

namespace settings {

namespace {

constexpr size_t kKeyPages = 5;

struct KeyPageEntry {
    HWND window;
    core::KeyRecord* record;
};

struct SheetState {
    bool running = false;
    WORD language = core::kEnglishUs;
    KeyPageEntry keyPages[kKeyPages] = {};
    HWND menuItemDialog = nullptr;
};
SheetState g_sheet;

// A language the module has no page of at all runs the whole sheet in English, texts
// included; one that lacks only some pages shows those in English.
bool LanguageHasAnyTemplate(WORD language, int osFamily) {
    for (size_t i = 0; i < core::kSheetPages; ++i)
        if (FindResourceExA(g_module, RT_DIALOG, MAKEINTRESOURCEA(core::PageTemplate(i, osFamily)), language))
            return true;
    return false;
}

DLGPROC PageProcedure(size_t page, const core::KeyRecord* record) {
    switch (page) {
    case 3: return PlayPausePageProc;
    case 4: return MediaPageProc;
    case 7: return SleepPageProc;
    case 8: return OptionsPageProc;
    case 9: return WirelessPageProc;
    default: return core::StartsInMenuMode(*record) ? KeyPageMenuProc : KeyPageWebProc;
    }
}

// The sheet opens in the middle of the monitor the user works on: the panel's while the
// host shows it, else the window in front's (never at the corner of the primary one).
void CentreOnMonitorInUse(HWND sheet) {
    HWND anchor = IsWindowVisible(g_engine.host) ? g_engine.host : GetForegroundWindow();
    HMONITOR monitor = anchor ? MonitorFromWindow(anchor, MONITOR_DEFAULTTOPRIMARY)
                              : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    RECT box{};
    if (!GetMonitorInfoA(monitor, &info) || !GetWindowRect(sheet, &box)) return;
    auto rect = [](const RECT& r) { return core::ScreenRect{r.left, r.top, r.right, r.bottom}; };
    const core::ScreenPoint at =
        core::CentrePlace(rect(info.rcMonitor), rect(info.rcWork), box.right - box.left, box.bottom - box.top);
    SetWindowPos(sheet, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The frame has no context-help button; the sheet's window is remembered as soon as
// it exists, so a request arriving while it runs only brings it forward.
int CALLBACK SheetCallback(HWND sheet, UINT message, LPARAM lParam) {
    if (message == PSCB_PRECREATE && lParam) {
        auto* words = reinterpret_cast<WORD*>(lParam);
        bool extended = words[0] == 1 && words[1] == 0xFFFF;
        auto* style = reinterpret_cast<DWORD*>(reinterpret_cast<BYTE*>(lParam) + (extended ? 12 : 0));
        *style &= ~static_cast<DWORD>(DS_CONTEXTHELP);
    } else if (message == PSCB_INITIALIZED) {
        g_engine.settingsSheet = sheet;
        CentreOnMonitorInUse(sheet);
        // The row of tabs has no label: its text, the sheet's caption, names it for a
        // screen reader.
        SetWindowTextA(PropSheet_GetTabControl(sheet), SheetString(core::kSheetCaptionId).c_str());
    }
    return 1;
}

// Whatever closed the sheet (OK, Cancel, or the window destroyed by message 16), a key
// page that was shown leaves no unapplied choice behind: after Apply pending already
// equals active, so this only undoes what was not applied.
void SettleShownKeyPages() {
    for (auto& entry : g_sheet.keyPages) {
        if (entry.record) entry.record->pending = entry.record->active;
        entry = {};
    }
}

}  // namespace

WORD SheetLanguage() { return g_sheet.language; }

std::string SheetString(UINT id) { return common::LanguageText(id, g_sheet.language); }

void KeyTableApplied() {
    // The stored state only: other pages' choices not applied yet stay in the sheet.
    auto stored = std::make_unique<core::KeyTable>(g_engine.keys);
    core::SettleToStored(*stored);
    SendBlock(core::kBlockKeyTable, stored.get());
}

void MarkChanged(HWND page) {
    HWND sheet = GetParent(page);
    if (sheet) PostMessageA(sheet, PSM_CHANGED, reinterpret_cast<WPARAM>(page), 0);
}

void RegisterKeyPage(HWND page, core::KeyRecord* record) {
    for (auto& entry : g_sheet.keyPages) {
        if (entry.window == page || entry.window == nullptr || !IsWindow(entry.window)) {
            entry = {page, record};
            return;
        }
    }
}

bool IsKeyPage(HWND page) { return KeyPageSlot(page) >= 0; }

int KeyPageSlot(HWND page) {
    if (page == nullptr) return -1;
    for (const auto& entry : g_sheet.keyPages)
        if (entry.window == page && entry.record) return static_cast<int>(entry.record - g_engine.keys.keys);
    return -1;
}

void SetMenuItemDialog(HWND dialog) { g_sheet.menuItemDialog = dialog; }

bool SheetRunning() { return g_sheet.running; }

void RefreshSheetPages(uint64_t slots) {
    if (slots == 0 || !IsWindow(g_engine.settingsSheet)) return;
    SendMessageA(g_engine.settingsSheet, PSM_QUERYSIBLINGS, static_cast<WPARAM>(core::kRefreshPagesQuery),
                 static_cast<LPARAM>(slots));
}

void CancelSheet() {
    if (IsWindow(g_sheet.menuItemDialog)) EndDialog(g_sheet.menuItemDialog, IDCANCEL);
    if (IsWindow(g_engine.settingsSheet)) SendMessageA(g_engine.settingsSheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
}

}  // namespace settings

void RunSettingsSheet(WPARAM firstPage) {
    using namespace settings;
    // The sheet's own loop runs further requests through here; one sheet is enough.
    if (g_sheet.running) return;

    const int osFamily = common::GetOsFamily();
    const WORD wanted = core::LanguageAt(g_engine.language).languageId;
    g_sheet.language = core::SheetLanguage(g_engine.language, LanguageHasAnyTemplate(wanted, osFamily));

    PROPSHEETPAGEA pages[core::kSheetPages] = {};
    std::string titles[core::kSheetPages];
    for (size_t i = 0; i < core::kSheetPages; ++i) {
        const core::SheetPage& entry = core::kSheetPageTable[i];
        const DLGTEMPLATE* dialog =
            common::FindLanguageDialog(g_module, core::PageTemplate(i, osFamily), g_sheet.language);
        if (!dialog) return;  // a damaged module: no sheet rather than a broken one
        titles[i] = SheetString(static_cast<UINT>(entry.titleId));

        core::KeyRecord* record = entry.slot >= 0 ? &g_engine.keys.keys[entry.slot] : nullptr;
        PROPSHEETPAGEA& page = pages[i];
        page.dwSize = sizeof page;
        page.dwFlags = PSP_DLGINDIRECT | PSP_USETITLE | (entry.iconId ? PSP_USEICONID : 0);
        page.hInstance = g_module;
        page.pResource = dialog;
        page.pszTitle = titles[i].c_str();
        if (entry.iconId) page.pszIcon = MAKEINTRESOURCEA(entry.iconId);
        page.pfnDlgProc = PageProcedure(i, record);
        page.lParam = reinterpret_cast<LPARAM>(record);
        if (record && entry.iconId) record->pageIcon = entry.iconId;
    }

    const std::string caption = SheetString(core::kSheetCaptionId);

    PROPSHEETHEADERA header{};
    header.dwSize = sizeof header;
    header.dwFlags = PSH_PROPSHEETPAGE | PSH_USEICONID | PSH_USECALLBACK | PSH_USEPAGELANG;
    header.hwndParent = nullptr;
    header.hInstance = g_module;
    header.pszIcon = MAKEINTRESOURCEA(core::kSheetIcon);
    header.pszCaption = caption.c_str();
    header.nPages = core::kSheetPages;
    header.nStartPage = static_cast<UINT>(core::StartPage(firstPage));
    header.ppsp = pages;
    header.pfnCallback = SheetCallback;

    g_sheet.running = true;
    PropertySheetA(&header);
    g_sheet.running = false;
    g_sheet.menuItemDialog = nullptr;
    g_engine.settingsSheet = nullptr;
    SettleShownKeyPages();
}

}  // namespace engine
