#pragma once
// What the option pages and the lock-key icons share of the settings store and the
// engine's language: a value written under the settings key, and an engine text.
#include <windows.h>

#include <cstdint>
#include <string>

namespace engine {

// Writes a DWORD directly under the settings key ("Options" is stored without its
// volume-window bit by the store itself).
int WriteRootDword(const char* valueName, uint32_t value);
// A string of the engine in its current language, else in English, in the process's
// code page, whole. (The pages take theirs in the sheet's language, SheetString.)
std::string EngineText(UINT id);

}  // namespace engine
