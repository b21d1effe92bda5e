#pragma once
// Libraries of the suite are loaded only by their full path beside the module that
// needs them: a bare name would let Windows search the current folder and PATH, and
// a library planted there would run inside the suite (the hook library sees every key).
#include <windows.h>

#include <string>

namespace common {

// The full path of fileName in the folder of module (nullptr: the program); empty when
// the module's name cannot be read whole or has no folder.
std::string PathBesideModule(HMODULE module, const char* fileName);

// Loads the library by that full path; its own dependencies are looked for only in its
// folder and System32. nullptr when the path is empty or the library cannot be loaded.
HMODULE LoadLibraryBeside(HMODULE module, const char* fileName);

// For a program: from now on, libraries loaded by name come only from the program's
// folder and System32, never from the current folder or PATH.
void RestrictLibrarySearch();

}  // namespace common
