#pragma once
// Texts and dialogs from a module's resources, by language.
#include <windows.h>

#include <cstdint>

namespace common {

// The module whose resources are used (the engine's own library) and the running
// language index, whose code page converts texts when asked to.
void SetResourceModule(HMODULE module);
HMODULE ResourceModule();
void SetCurrentLanguage(unsigned index);

// Loads string id of the given language (no fallback to another one) into a
// zero-filled buffer; 1 when found. The text always ends inside the buffer: a text
// that does not fit gives 0 and an empty buffer.
int LoadLanguageString(UINT id, char* buffer, size_t size, WORD languageId, int useLanguageCodePage);

// Finds a dialog template in the language, else in US English, and runs it modally
// (the dialog's result) or creates it modeless (the window). -1 or null when missing.
INT_PTR LoadLanguageDialog(UINT templateId, WORD languageId, bool modal, HWND owner, DLGPROC procedure,
                           LPARAM parameter);

}  // namespace common
