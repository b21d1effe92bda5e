#include "option_page_support.h"

#include <windows.h>

#include <prsht.h>

#include "language.h"
#include "language_table.h"
#include "engine_state.h"
#include "settings_store.h"

namespace engine::settings {

int WriteRootDword(const char* valueName, uint32_t value) {
    char path[512];
    if (!common::BuildSettingsKeyPath(path, sizeof path)) return 0;
    DWORD data = value;
    return common::WriteUserSetting(path, valueName, &data, sizeof data, REG_DWORD);
}

std::string EngineText(UINT id, size_t size) {
    char buffer[256] = {};
    if (size > sizeof buffer) size = sizeof buffer;
    // In the process's code page: these texts go to windows and tray tips through the
    // "A" functions, which read them in it (only the banner draws in the language's).
    common::LoadLanguageString(id, buffer, size, core::LanguageAt(g_engine.language).languageId, 0);
    return buffer;
}

INT_PTR PageResult(HWND page, LONG_PTR result) {
    SetWindowLongPtrA(page, DWLP_MSGRESULT, result);
    return TRUE;
}

void KeepPageData(HWND page, LPARAM initDialogParam) {
    const auto* sheetPage = reinterpret_cast<const PROPSHEETPAGEA*>(initDialogParam);
    SetWindowLongPtrA(page, DWLP_USER, sheetPage ? sheetPage->lParam : 0);
}

}  // namespace engine::settings
