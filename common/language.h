#pragma once
// Texts and dialogs from a module's resources, by language.
#include <windows.h>

#include <cstdint>
#include <string>

namespace common {

// The module whose resources are used (the engine's own library) and the running
// language index, whose code page converts texts when asked to.
void SetResourceModule(HMODULE module);
HMODULE ResourceModule();
void SetCurrentLanguage(unsigned index);
unsigned CurrentLanguage();
WORD CurrentLanguageId();
// The language index to run in, from "Language" as read (stored: whether it was there)
// and else the Windows display language.
unsigned StartupLanguage(bool stored, uint32_t raw);

// Loads string id of the given language, else its US English text, into a zero-filled
// buffer: in the running language's code page when asked to, else in the process's
// (UTF-8 in the suite's programs). 1 when found. The text always ends inside the
// buffer: a longer one is cut on a character boundary.
int LoadLanguageString(UINT id, char* buffer, size_t size, WORD languageId, int useLanguageCodePage);
// The same text whole, measured before it is converted: what every caller without a
// fixed buffer of its own uses. Empty when the string is missing.
std::string LanguageText(UINT id, WORD languageId, int useLanguageCodePage = 0);

// The menu of the language, else the US English one; null when neither exists.
HMENU LoadLanguageMenu(UINT menuId, WORD languageId);

// The dialog template of the language in module, else the US English one; null when
// neither exists.
const DLGTEMPLATE* FindLanguageDialog(HMODULE module, UINT templateId, WORD languageId);

// Finds a dialog template in the language, else in US English, and runs it modally
// (the dialog's result) or creates it modeless (the window). -1 or null when missing.
INT_PTR LoadLanguageDialog(UINT templateId, WORD languageId, bool modal, HWND owner, DLGPROC procedure,
                           LPARAM parameter);

}  // namespace common
