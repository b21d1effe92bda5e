#include "host_windows.h"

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
