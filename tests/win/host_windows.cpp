#include "host_windows.h"

#include <string>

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
