// What the Sleep key does, settled once at start-up.
#include <cstdio>
#include <string>

#include "actions/key_actions.h"
#include "actions/launch.h"
#include "command_line.h"
#include "handles.h"
#include "os_family.h"
#include "settings_store.h"
#include "state/engine_state.h"

namespace engine {

namespace {
// Families other than Windows 95 and NT4 get mode 4, which no case in SleepKeyAction handles, so
// the key does nothing there.
constexpr int kSleepModeFromFamily = 4;  // families that cannot choose always use this
// Stored modes 0 to 2 are used as they are; 3 or more falls back to 0, the screen saver.
constexpr uint32_t kSleepModeChoices = 3;
constexpr int kModeScreenSaver = 0;
constexpr int kModeLogOff = 1;
constexpr int kModeShutDown = 2;
constexpr size_t kTextBytes = 255;

// The configured screen saver program; empty when none is set where Windows 95 keeps it.
bool ScreenSaverProgram(std::string& program) {
    // On Windows 95 the "NULL" default tells a missing entry from a real one. Elsewhere a failed
    // key open gives false, while a missing or non-string value gives true with an empty program.
    char path[kTextBytes] = {};
    if (g_engine.osFamily == core::kOsWin95) {
        GetPrivateProfileStringA("boot", "SCRNSAVE.EXE", "NULL", path, sizeof path, "system.ini");
        if (std::string(path) == "NULL") return false;
        program = path;
        return true;
    }
    HKEY opened = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS)
        return false;
    common::UniqueHKey key(opened);
    // One byte is held back and the last is forced to zero, so the text ends even when the stored
    // value fills the buffer.
    DWORD size = sizeof path - 1;
    DWORD type = 0;
    if (RegQueryValueExA(key.get(), "SCRNSAVE.EXE", nullptr, &type, reinterpret_cast<BYTE*>(path), &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        path[0] = 0;
    path[sizeof path - 1] = 0;
    program = path;
    return true;
}

void ShowError(const char* format) {
    char text[kTextBytes];
    // The format receives the last error code as its one %d.
    std::snprintf(text, sizeof text, format, static_cast<int>(GetLastError()));
    MessageBoxA(nullptr, text, nullptr, MB_OK);
}

}  // namespace

void InitSleepMode() {
    if (g_engine.osFamily != core::kOsWin95 && g_engine.osFamily != core::kOsNt4) {
        g_engine.sleepMode = kSleepModeFromFamily;
        return;
    }
    // Starts at 0, so the screen saver is the mode whenever no value is read.
    uint32_t mode = 0;
    common::ReadSettingsDword("", "Sleep Key", &mode);
    g_engine.sleepMode = mode < kSleepModeChoices ? static_cast<int>(mode) : 0;
}

void EnableShutdownAndExit() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) {
        ShowError("OpenProcessToken Error #%d");
        return;
    }
    // Closes the token on every return below.
    struct TokenOwner {
        HANDLE token;
        ~TokenOwner() { CloseHandle(token); }
    } owner{token};
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &privileges.Privileges[0].Luid);
    // Cleared first because the check after the call reads the last error.
    SetLastError(ERROR_SUCCESS);
    // Succeeds even when the privilege is not held; that case is reported in the last error.
    if (!AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr) || GetLastError() != ERROR_SUCCESS) {
        ShowError("AdjustTokenPrivileges Error #%d");
        return;
    }
    // Reached only once the shutdown privilege is enabled.
    ExitWindowsEx(EWX_SHUTDOWN, 0);
}

void SleepKeyAction() {
    switch (g_engine.sleepMode) {
    case kModeScreenSaver: {
        std::string program;
        if (ScreenSaverProgram(program)) LaunchProgram(core::PathWithoutQuotes(program), "/S");
        break;
    }
    case kModeLogOff:
        ExitWindowsEx(EWX_LOGOFF, 0);
        // After the log-off request, the host window is also asked to close.
        PostMessageA(g_engine.host, WM_CLOSE, 0, 0);
        break;
    case kModeShutDown:
        // Only NT4 needs the shutdown privilege enabled first; Windows 95 calls ExitWindowsEx
        // directly.
        if (g_engine.osFamily == core::kOsNt4) {
            EnableShutdownAndExit();
        } else {
            ExitWindowsEx(EWX_SHUTDOWN, 0);
        }
        break;
    default: break;
    }
}

}  // namespace engine
