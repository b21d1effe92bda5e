// Starting a program and bringing its first window forward, and the waits of an action,
// within which a banner still due is shown.
#include "actions/launch.h"

#include "launcher.h"
#include "platform/foreground.h"
#include "windows/banner.h"

namespace engine {

namespace {

struct WindowSearch {
    DWORD processId;
    HWND found;
};

// Returning FALSE stops EnumWindows at the first window of the process it meets.
BOOL CALLBACK FindProcessWindow(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<WindowSearch*>(data);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId != search->processId) return TRUE;
    search->found = window;
    return FALSE;
}

}  // namespace

void AltEscape() {
    // Alt is pressed before Esc and released after it, so Esc arrives with Alt held.
    SynthesiseKey(VK_MENU, false);
    SynthesiseKey(VK_ESCAPE, false);
    Sleep(10);
    SynthesiseKey(VK_ESCAPE, true);
    SynthesiseKey(VK_MENU, true);
}

void PauseInAction(DWORD ms) {
    const DWORD start = GetTickCount();
    ShowPendingBanner();
    // DWORD subtraction stays right when the tick count wraps. A banner that took the whole wait
    // adds no sleep.
    const DWORD spent = GetTickCount() - start;
    if (spent < ms) Sleep(ms - spent);
}

void NudgeForeground(HWND window) {
    PauseInAction(10);
    if (GetForegroundWindow() != window) AltEscape();
}

HWND LaunchProgram(const std::string& program, const std::string& arguments) {
    DWORD processId = 0;
    // processId is filled by StartProgram and identifies the windows to look for.
    if (!common::StartProgram(program, arguments, &processId)) return nullptr;
    PauseInAction(100);
    WindowSearch search{processId, nullptr};
    EnumWindows(FindProcessWindow, reinterpret_cast<LPARAM>(&search));
    // A program with no window after the 100 ms pause gives null, though it keeps running.
    if (!search.found) return nullptr;
    SetForegroundWindow(search.found);
    Sleep(100);
    if (GetForegroundWindow() != search.found) AltEscape();
    return search.found;
}

}  // namespace engine
