#include "library_loading.h"

#include "music_presets.h"

namespace common {

std::string PathBesideModule(HMODULE module, const char* fileName) {
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(module, path, sizeof path);
    // A name that filled the buffer may have been cut, and its folder would be another.
    if (length == 0 || length >= sizeof path || !fileName) return {};
    const auto folder = core::ProgramFolder(std::string_view(path, length));
    if (!folder) return {};
    return std::string(*folder) + "\\" + fileName;
}

HMODULE LoadLibraryBeside(HMODULE module, const char* fileName) {
    const std::string path = PathBesideModule(module, fileName);
    if (path.empty()) return nullptr;
    return LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
}

void RestrictLibrarySearch() {
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
}

}  // namespace common
