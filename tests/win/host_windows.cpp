#include "host_windows.h"

#include <cstdio>
#include <string>

#include "resource.h"

bool WaitFor(const std::function<bool()>& done, DWORD ms) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > ms) return false;
        Sleep(20);
    }
    return true;
}

HWND FindHostWindow(DWORD pid) {
    for (HWND w = FindWindowExA(nullptr, nullptr, "BELMOR", nullptr); w;
         w = FindWindowExA(nullptr, w, "BELMOR", nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == pid) return w;
    }
    return nullptr;
}

HWND FindProcessWindow(DWORD pid, const char* className, const std::function<bool(HWND)>& match) {
    struct Search {
        DWORD pid;
        const char* className;
        const std::function<bool(HWND)>* match;
        HWND found;
    } search{pid, className, &match, nullptr};
    EnumWindows(
        [](HWND w, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            char name[64] = {};
            GetClassNameA(w, name, sizeof name);
            if (owner != s->pid || !IsWindowVisible(w) || std::string(name) != s->className) return TRUE;
            if (*s->match && !(*s->match)(w)) return TRUE;
            s->found = w;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::string StartProgram(const std::wstring& exe, const std::wstring& currentFolder, PROCESS_INFORMATION& pi) {
    std::string failures;
    // Under Wine a start has been seen to fail within milliseconds, once in many full
    // runs and never when repeated. Wine's CreateProcess answers once the new process
    // has reached the wine server, before any code of the program runs, so such a
    // failure says nothing about the program: one more try follows, and the first
    // failure is printed so that it stays visible.
    for (int attempt = 0; attempt < 2; ++attempt) {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        const DWORD start = GetTickCount();
        if (CreateProcessW(exe.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, currentFolder.c_str(),
                           &startup, &pi)) {
            if (!failures.empty()) std::printf("started on the second try; the first: %s\n", failures.c_str());
            return {};
        }
        const DWORD error = GetLastError();
        if (!failures.empty()) failures += "; then ";
        failures += "CreateProcess failed with error " + std::to_string(error) + " after " +
                    std::to_string(GetTickCount() - start) + " ms";
        Sleep(500);
    }
    return failures;
}

std::string StartProgram(const std::string& exe, const std::string& currentFolder, PROCESS_INFORMATION& pi) {
    auto wide = [](const std::string& text) {
        std::wstring out(text.size() + 1, L'\0');
        out.resize(MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, out.data(), static_cast<int>(out.size())));
        if (!out.empty()) out.pop_back();
        return out;
    };
    return StartProgram(wide(exe), wide(currentFolder), pi);
}

void EndProgram(PROCESS_INFORMATION& pi, HWND window, DWORD ms) {
    if (!pi.hProcess) return;
    if (WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT) {
        if (window) PostMessageA(window, WM_COMMAND, ID_TRAY_EXIT, 0);
        if (WaitForSingleObject(pi.hProcess, ms) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 99);
        // Ending by force is not done when the call returns.
        WaitForSingleObject(pi.hProcess, kWaitMs);
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    pi = PROCESS_INFORMATION{};
}
