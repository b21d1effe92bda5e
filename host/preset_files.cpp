#include "preset_files.h"

#include <windows.h>

#include <iterator>
#include <string>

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

std::wstring Wide(const std::string& text) {
    const int units = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.c_str(), -1, nullptr, 0);
    if (units <= 0) return {};
    std::wstring wide(static_cast<size_t>(units), L'\0');
    if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.c_str(), -1, wide.data(), units) != units) return {};
    wide.resize(static_cast<size_t>(units) - 1);
    return wide;
}

// False when the name has a character the process's code page lacks.
bool Narrow(const wchar_t* text, std::string& out) {
    const UINT codePage = GetACP();
    BOOL lost = FALSE;
    // UTF-8 holds every character and takes no "default character used" question.
    BOOL* lostFlag = codePage == CP_UTF8 ? nullptr : &lost;
    const DWORD flags = codePage == CP_UTF8 ? WC_ERR_INVALID_CHARS : 0;
    const int bytes = WideCharToMultiByte(codePage, flags, text, -1, nullptr, 0, nullptr, lostFlag);
    if (bytes <= 0 || lost) return false;
    out.assign(static_cast<size_t>(bytes), '\0');
    if (WideCharToMultiByte(codePage, flags, text, -1, out.data(), bytes, nullptr, lostFlag) != bytes || lost)
        return false;
    out.resize(static_cast<size_t>(bytes) - 1);
    return true;
}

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
        const std::wstring pattern = Wide(folder + core::kListAllPattern);
        if (pattern.empty()) return;
        WIN32_FIND_DATAW data;
        UniqueFind find(FindFirstFileW(pattern.c_str(), &data));
        if (!find) return;
        do {
            data.cFileName[std::size(data.cFileName) - 1] = L'\0';
            std::string name;
            if (!Narrow(data.cFileName, name)) continue;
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
