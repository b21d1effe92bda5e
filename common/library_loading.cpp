#include "library_loading.h"

#include "music_presets.h"
#include "text_cut.h"

namespace common {

std::string PathBesideModule(HMODULE module, const char* fileName) {
    char path[core::kPathTextBytes] = {};  // UTF-8 names take up to three bytes a character
    const DWORD length = GetModuleFileNameA(module, path, sizeof path);
    // A name that filled the buffer may have been cut, and its folder would be another.
    if (length == 0 || length >= sizeof path || !fileName) return {};
    const auto folder = core::ProgramFolder(std::string_view(path, length));
    if (!folder) return {};
    return std::string(*folder) + "\\" + fileName;
}

namespace {

// Windows before 8 has the search flags only with its KB2533623 update; the program must
// still start without it, so the function is looked up rather than imported.
using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);

SetDefaultDllDirectoriesFn FindSetDefaultDllDirectories() {
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    if (!kernel) return nullptr;
    return reinterpret_cast<SetDefaultDllDirectoriesFn>(
        reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories")));
}

}  // namespace

HMODULE LoadLibraryBeside(HMODULE module, const char* fileName) {
    const std::string path = PathBesideModule(module, fileName);
    if (path.empty()) return nullptr;
    HMODULE library =
        LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    // Without the search flags: the full path still decides, and its dependencies are
    // looked for from its own folder first.
    if (!library && GetLastError() == ERROR_INVALID_PARAMETER)
        library = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    return library;
}

void RestrictLibrarySearch() {
    if (auto setDefault = FindSetDefaultDllDirectories()) {
        setDefault(LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
        return;
    }
    // At least the current folder leaves the search.
    SetDllDirectoryA("");
}

}  // namespace common
