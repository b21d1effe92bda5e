#include "language.h"

#include <cstring>
#include <string>

#include "language_table.h"
#include "text_cut.h"

namespace common {

namespace {
HMODULE g_module = nullptr;
unsigned g_language = 0;
constexpr unsigned kStringsPerBlock = 16;
}  // namespace

void SetResourceModule(HMODULE module) { g_module = module; }
HMODULE ResourceModule() { return g_module; }
void SetCurrentLanguage(unsigned index) { g_language = index < core::kLanguageRows ? index : 0; }
unsigned CurrentLanguage() { return g_language; }
WORD CurrentLanguageId() { return core::LanguageAt(g_language).languageId; }

unsigned StartupLanguage(bool stored, uint32_t raw) {
    return core::ChooseLanguageIndex(stored, raw, GetUserDefaultUILanguage());
}

namespace {

// The text of string id in exactly this language, as UTF-16; false when the block or
// the entry is missing or empty.
bool FindString(UINT id, WORD languageId, const WCHAR** text, int* length) {
    HRSRC found = FindResourceExA(g_module, RT_STRING, MAKEINTRESOURCEA(id / kStringsPerBlock + 1), languageId);
    if (!found) return false;
    HGLOBAL loaded = LoadResource(g_module, found);
    const auto* entry = static_cast<const WCHAR*>(loaded ? LockResource(loaded) : nullptr);
    if (!entry) return false;
    // The block: 16 strings, each a length and that many UTF-16 units; walk them
    // within the resource's size.
    const WCHAR* end = entry + SizeofResource(g_module, found) / sizeof(WCHAR);
    for (unsigned i = 0; i < id % kStringsPerBlock; ++i) {
        if (entry >= end) return false;
        entry += 1 + *entry;
    }
    if (entry >= end || *entry == 0 || entry + 1 + *entry > end) return false;
    *text = entry + 1;
    *length = *entry;
    return true;
}

// A resource of the language, else the US English one; its data, or null.
const void* FindWithFallback(HMODULE module, LPCSTR type, UINT id, WORD languageId) {
    HRSRC found = FindResourceExA(module, type, MAKEINTRESOURCEA(id), languageId);
    if (!found) found = FindResourceExA(module, type, MAKEINTRESOURCEA(id), core::kEnglishUs);
    if (!found) return nullptr;
    HGLOBAL loaded = LoadResource(module, found);
    return loaded ? LockResource(loaded) : nullptr;
}

}  // namespace

std::string LanguageText(UINT id, WORD languageId, int useLanguageCodePage) {
    UINT codePage = useLanguageCodePage ? core::LanguageAt(g_language).codePage : GetACP();
    const WCHAR* text = nullptr;
    int length = 0;
    // A string the language lacks is shown in English rather than not at all.
    if (!FindString(id, languageId, &text, &length) && !FindString(id, core::kEnglishUs, &text, &length)) return {};
    // UTF-8 refuses every flag but one: composite checking would fail the conversion.
    const DWORD flags = codePage == core::kCodePageUtf8 ? 0 : WC_COMPOSITECHECK;
    int bytes = WideCharToMultiByte(codePage, flags, text, length, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return {};
    std::string converted(static_cast<size_t>(bytes), '\0');
    if (WideCharToMultiByte(codePage, flags, text, length, converted.data(), bytes, nullptr, nullptr) != bytes) return {};
    return converted;
}

int LoadLanguageString(UINT id, char* buffer, size_t size, WORD languageId, int useLanguageCodePage) {
    if (buffer == nullptr || size == 0) return 0;
    std::memset(buffer, 0, size);
    const std::string converted = LanguageText(id, languageId, useLanguageCodePage);
    if (converted.empty()) return 0;
    UINT codePage = useLanguageCodePage ? core::LanguageAt(g_language).codePage : GetACP();
    // Too long for the buffer: cut, but never inside a character.
    core::CopyTextCut(buffer, size, converted, codePage);
    return buffer[0] != '\0';
}

HMENU LoadLanguageMenu(UINT menuId, WORD languageId) {
    const void* menu = FindWithFallback(g_module, RT_MENU, menuId, languageId);
    return menu ? LoadMenuIndirectA(menu) : nullptr;
}

const DLGTEMPLATE* FindLanguageDialog(HMODULE module, UINT templateId, WORD languageId) {
    return static_cast<const DLGTEMPLATE*>(FindWithFallback(module, RT_DIALOG, templateId, languageId));
}

INT_PTR LoadLanguageDialog(UINT templateId, WORD languageId, bool modal, HWND owner, DLGPROC procedure,
                           LPARAM parameter) {
    const DLGTEMPLATE* dialog = FindLanguageDialog(g_module, templateId, languageId);
    if (!dialog) return modal ? -1 : 0;
    if (modal) return DialogBoxIndirectParamA(g_module, dialog, owner, procedure, parameter);
    return reinterpret_cast<INT_PTR>(CreateDialogIndirectParamA(g_module, dialog, owner, procedure, parameter));
}

}  // namespace common
