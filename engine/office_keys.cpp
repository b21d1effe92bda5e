// The PowerPoint, Word and Excel keys: bring the running program forward or start it
// from its App Paths entry; the test form only tells whether it is installed.
#include <windows.h>

#include <string>

#include "actions.h"
#include "command_line.h"
#include "engine_state.h"
#include "foreground.h"
#include "handles.h"
#include "launcher.h"
#include "office_keys.h"
#include "os_family.h"

namespace engine {

namespace {

constexpr DWORD kPathBytes = 260;
constexpr DWORD kPauseMs = 10;

HWND FindProgramWindow(const core::OfficeProgram& program) {
    for (std::string_view name : program.classes) {
        if (name.empty()) continue;
        if (HWND window = FindWindowA(std::string(name).c_str(), nullptr)) return window;
    }
    return nullptr;
}

void AltEscape() {
    SynthesiseKey(VK_MENU, false);
    SynthesiseKey(VK_ESCAPE, false);
    Sleep(kPauseMs);
    SynthesiseKey(VK_ESCAPE, true);
    SynthesiseKey(VK_MENU, true);
}

}  // namespace

int OfficeKeyAction(unsigned slot, int act) {
    const core::OfficeProgram* program = core::OfficeProgramOf(slot);
    if (!program || core::OfficeKeySwitchedOff(slot, g_engine.options)) return 1;
    HWND window = FindProgramWindow(*program);
    if (window && act == 1) {
        if (g_engine.osFamily >= core::kOsWin2000 && GetForegroundWindow() != window) AltEscape();
        ActivateWindow(window);
        if (GetForegroundWindow() != window) ActivateWindow(window);
        return 1;
    }
    common::UniqueHKey key;
    for (std::string_view path : program->appPaths) {
        HKEY opened = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, std::string(path).c_str(), 0, KEY_QUERY_VALUE, &opened) ==
            ERROR_SUCCESS) {
            key.reset(opened);
            break;
        }
    }
    if (!key) return 0;
    char file[kPathBytes + 1] = {};
    DWORD size = kPathBytes;
    DWORD type = 0;
    if (RegQueryValueExA(key.get(), nullptr, nullptr, &type, reinterpret_cast<BYTE*>(file), &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return 0;
    file[kPathBytes] = 0;
    if (file[0] == 0) return 0;
    if (act == 1) {
        // The App Paths value is the program's path, possibly quoted; it is started as such.
        common::StartProgram(core::PathWithoutQuotes(file), {}, nullptr, SW_SHOWNORMAL);
        Sleep(kPauseMs);
    }
    return 1;
}

}  // namespace engine
