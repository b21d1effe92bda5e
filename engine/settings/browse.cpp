// Browse, shared by the key pages and the menu item dialog.
#include <windows.h>

#include <commdlg.h>

#include <cstdio>
#include <vector>

#include "browser_rules.h"
#include "key_page.h"
#include "key_tables.h"
#include "records.h"
#include "resource.h"
#include "sheet.h"

namespace engine::settings {

namespace {

constexpr size_t kPathChars = 260;
constexpr size_t kTextBytes = 255;

// The file's description from its version resource, taken for the first language and
// code page the resource lists; empty when it has none.
std::string FileDescription(const char* path) {
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeA(path, &ignored);
    if (size == 0) return {};
    std::vector<BYTE> data(size);
    if (!GetFileVersionInfoA(path, 0, size, data.data())) return {};
    struct Translation {
        WORD language;
        WORD codePage;
    };
    Translation* translations = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(data.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translations), &length) ||
        translations == nullptr || length < sizeof(Translation))
        return {};
    char block[64];
    std::snprintf(block, sizeof block, "\\StringFileInfo\\%04x%04x\\FileDescription", translations[0].language,
                  translations[0].codePage);
    char* text = nullptr;
    length = 0;
    if (!VerQueryValueA(data.data(), block, reinterpret_cast<void**>(&text), &length) || text == nullptr ||
        length == 0)
        return {};
    // The value's length counts its terminator; it need not have one.
    std::string description(text, strnlen(text, length));
    if (description.size() >= kTextBytes) description.resize(kTextBytes - 1);
    return description;
}

}  // namespace

void BrowseForKeyTarget(HWND owner, unsigned slot, int32_t function) {
    if (function == core::kFnWebSite) {
        std::string hint = SheetString(IDS_WEB_SITE_HINT);
        std::string name = SheetString(static_cast<UINT>(core::SlotNameId(slot)), 20);
        char text[kTextBytes] = {};
        core::ReplaceKeyName(hint.c_str(), text, sizeof text, name);
        MessageBoxA(nullptr, text, SheetString(IDS_BROWSE, 50).c_str(), MB_OK);
        return;
    }
    if (function != core::kFnProgram) return;
    char path[kPathChars] = {};
    std::string title = SheetString(IDS_SELECT_PROGRAM, 50);
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = "*.exe\0*.exe\0";
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path;
    dialog.nMaxFile = sizeof path;
    dialog.lpstrTitle = title.c_str();
    // The host's working folder stays where it was, whatever folder the user browsed to.
    dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
    if (!GetOpenFileNameA(&dialog)) return;
    path[sizeof path - 1] = 0;
    SetDlgItemTextA(owner, IDC_KEY_LOCATION, path);
    std::string description = FileDescription(path);
    if (!description.empty()) SetDlgItemTextA(owner, IDC_KEY_NAME, description.c_str());
}

}  // namespace engine::settings
