#include "language.h"

#include <cstring>

#include "language_table.h"

namespace common {

namespace {
HMODULE g_module = nullptr;
unsigned g_language = 0;
constexpr unsigned kStringsPerBlock = 16;
}  // namespace

void SetResourceModule(HMODULE module) { g_module = module; }
HMODULE ResourceModule() { return g_module; }
void SetCurrentLanguage(unsigned index) { g_language = index < core::kLanguageRows ? index : 0; }

int LoadLanguageString(UINT id, char* buffer, size_t size, WORD languageId, int useLanguageCodePage) {
    if (buffer == nullptr || size == 0) return 0;
    UINT codePage = useLanguageCodePage ? core::LanguageAt(g_language).codePage : CP_ACP;
    std::memset(buffer, 0, size);
    HRSRC found = FindResourceExA(g_module, RT_STRING,
                                  MAKEINTRESOURCEA(id / kStringsPerBlock + 1), languageId);
    if (!found) return 0;
    HGLOBAL loaded = LoadResource(g_module, found);
    const auto* entry = static_cast<const WCHAR*>(loaded ? LockResource(loaded) : nullptr);
    if (!entry) return 0;
    // The block: 16 strings, each a length and that many UTF-16 units; walk them
    // within the resource's size.
    const WCHAR* end = entry + SizeofResource(g_module, found) / sizeof(WCHAR);
    for (unsigned i = 0; i < id % kStringsPerBlock; ++i) {
        if (entry >= end) return 0;
        entry += 1 + *entry;
    }
    if (entry >= end || *entry == 0 || entry + 1 + *entry > end) return 0;
    int length = *entry;
    int written = WideCharToMultiByte(codePage, WC_COMPOSITECHECK, entry + 1, length, buffer,
                                      static_cast<int>(size - 1), nullptr, nullptr);
    if (written <= 0) {
        std::memset(buffer, 0, size);
        return 0;
    }
    return 1;
}

INT_PTR LoadLanguageDialog(UINT templateId, WORD languageId, bool modal, HWND owner, DLGPROC procedure,
                           LPARAM parameter) {
    HRSRC found = FindResourceExA(g_module, RT_DIALOG, MAKEINTRESOURCEA(templateId), languageId);
    if (!found) found = FindResourceExA(g_module, RT_DIALOG, MAKEINTRESOURCEA(templateId),
                                        core::kEnglishUs);
    if (!found) return modal ? -1 : 0;
    HGLOBAL loaded = LoadResource(g_module, found);
    auto* dialog = static_cast<const DLGTEMPLATE*>(loaded ? LockResource(loaded) : nullptr);
    if (!dialog) return modal ? -1 : 0;
    if (modal) return DialogBoxIndirectParamA(g_module, dialog, owner, procedure, parameter);
    return reinterpret_cast<INT_PTR>(CreateDialogIndirectParamA(g_module, dialog, owner, procedure, parameter));
}

}  // namespace common
