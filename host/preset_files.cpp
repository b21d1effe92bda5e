#include "preset_files.h"

#include <windows.h>

#include <iterator>
#include <string>

#include "code_pages.h"
#include "host_state.h"
#include "music_presets.h"
#include "settings_store.h"

namespace host {

namespace {

struct FindTraits {
    static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(HANDLE h) { FindClose(h); }
};
using UniqueFind = common::Unique<HANDLE, FindTraits>;

struct FileTraits {
    static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(HANDLE h) { CloseHandle(h); }
};
using UniqueFile = common::Unique<HANDLE, FileTraits>;

class WindowsPresetFiles : public core::MusicPresetFiles {
public:
    bool Exists(const std::string& path) override {
        WIN32_FIND_DATAA data;
        UniqueFind find(FindFirstFileA(path.c_str(), &data));
        return static_cast<bool>(find);
    }

    std::string MusicFolder() override {
        char folder[core::kMusicFolderBytes] = {};
        if (!common::ReadMachineSetting(core::kMusicFolderKey, core::kMusicFolderValue, folder, sizeof folder,
                                        common::ValueKind::Text))
            return {};
        folder[sizeof folder - 1] = '\0';
        return folder;
    }

    // Names are found in UTF-16 and handed on in the process's code page: the 8-bit
    // form of the entry has room for 260 bytes, fewer characters than a name may have
    // in UTF-8. A name the code page cannot hold is left out, never passed on garbled.
    void List(const std::string& folder, const core::FolderVisitor& visit) override {
        const std::wstring pattern = common::ToWide(folder + core::kListAllPattern);
        if (pattern.empty()) return;
        WIN32_FIND_DATAW data;
        UniqueFind find(FindFirstFileW(pattern.c_str(), &data));
        if (!find) return;
        do {
            data.cFileName[std::size(data.cFileName) - 1] = L'\0';
            std::string name;
            if (!common::FromWide(data.cFileName, name)) continue;
            const core::FolderEntry entry{name, (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                                          (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0};
            if (!visit(entry)) return;
        } while (FindNextFileW(find.get(), &data));
    }

    void Write(const std::string& path, const std::string& bytes) override {
        UniqueFile file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                    nullptr));
        if (!file) return;
        DWORD written = 0;
        WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    }
};

}  // namespace

void RefreshPresets() {
    char program[core::kProgramPathBytes] = {};
    const DWORD length = GetModuleFileNameA(nullptr, program, sizeof program);
    // A name that filled the buffer may have been cut, and its folder would be another.
    if (length == 0 || length >= sizeof program) return;
    WindowsPresetFiles files;
    core::RefreshMusicPresets(std::string(program, length), files, g_host.blocks.functionTable,
                              sizeof g_host.blocks.functionTable);
}

}  // namespace host
