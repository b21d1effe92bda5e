/*
 * Reports whether a program's App Paths entry under HKEY_LOCAL_MACHINE names a program file, by
 * reading that key's default text value, and can start the named file.
 */
#include "platform/office_programs.h"

#include <string>

#include "command_line.h"
#include "handles.h"
#include "launcher.h"

namespace engine {

namespace {
constexpr DWORD kPathBytes = 260;
}  // namespace

bool OfficeProgramInstalled(const core::OfficeProgram& program, bool start) {
    common::UniqueHKey key;
    // The first path that opens is used; later paths are not tried, even when its value turns out
    // empty.
    for (std::string_view path : program.appPaths) {
        HKEY opened = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, std::string(path).c_str(), 0, KEY_QUERY_VALUE, &opened) ==
            ERROR_SUCCESS) {
            key.reset(opened);
            break;
        }
    }
    if (!key) return false;
    char file[kPathBytes + 1] = {};
    DWORD size = kPathBytes;
    DWORD type = 0;
    if (RegQueryValueExA(key.get(), nullptr, nullptr, &type, reinterpret_cast<BYTE*>(file), &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return false;
    // The registry need not terminate the text, so the extra byte beyond the size passed always
    // ends it.
    file[kPathBytes] = 0;
    if (file[0] == 0) return false;
    // The App Paths value is the program's path, possibly quoted; it is started as such.
    if (start) common::StartProgram(core::PathWithoutQuotes(file), {}, nullptr, SW_SHOWNORMAL);
    return true;
}

}  // namespace engine
