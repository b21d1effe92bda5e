// Browse, shared by the key pages and the menu item dialog.
#include <windows.h>

#include <commdlg.h>

#include <cstdio>
#include <string>
#include <vector>

#include "browser_rules.h"
#include "key_tables.h"
#include "records.h"
#include "resource.h"
#include "settings/key_page.h"
#include "settings/sheet.h"
#include "typed_text.h"

namespace engine::settings {

namespace {

// Room for any path the dialog can give in UTF-8, long paths included: a chosen path
// too long to store is then told as such instead of failing the dialog unseen.
constexpr size_t kFileBufferBytes = 32768;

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
    // The value's length counts its terminator; it need not have one. Taken whole: the
    // Name field refuses it on Apply or OK when it is too long to store.
    return std::string(text, strnlen(text, length));
}

}  // namespace

void BrowseForKeyTarget(HWND owner, unsigned slot, int32_t function) {
    if (function == core::kFnWebSite) {
        std::string hint = SheetString(IDS_WEB_SITE_HINT);
        std::string name = SheetString(static_cast<UINT>(core::SlotNameId(slot)));
        // Room for the hint with the key's name in each place it names it.
        std::vector<char> text(hint.size() + 8 * name.size() + 1);
        core::ReplaceKeyName(hint.c_str(), text.data(), text.size(), name);
        MessageBoxA(nullptr, text.data(), SheetString(IDS_BROWSE).c_str(), MB_OK);
        return;
    }
    if (function != core::kFnProgram) return;
    std::vector<char> path(kFileBufferBytes, '\0');
    std::string title = SheetString(IDS_SELECT_PROGRAM);
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = "*.exe\0*.exe\0";
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    dialog.lpstrTitle = title.c_str();
    // The host's working folder stays where it was, whatever folder the user browsed to.
    dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
    if (!GetOpenFileNameA(&dialog)) {
        if (CommDlgExtendedError() == FNERR_BUFFERTOOSMALL) TellTooLong(owner, IDS_PATH_TOO_LONG);
        return;
    }
    path.back() = 0;
    const std::string chosen(path.data());
    // The fields keep what they held: a path the key cannot store is not put there.
    if (!core::TypedTextFits(chosen)) {
        TellTooLong(owner, IDS_PATH_TOO_LONG);
        return;
    }
    SetDlgItemTextA(owner, IDC_KEY_LOCATION, chosen.c_str());
    std::string description = FileDescription(chosen.c_str());
    if (!description.empty()) SetDlgItemTextA(owner, IDC_KEY_NAME, description.c_str());
}

void Tell(HWND owner, UINT messageId) {
    MessageBoxA(owner, SheetString(messageId).c_str(), SheetString(IDS_WARNING).c_str(), MB_OK | MB_ICONWARNING);
}

void TellTooLong(HWND owner, UINT messageId) { Tell(owner, messageId); }

}  // namespace engine::settings
