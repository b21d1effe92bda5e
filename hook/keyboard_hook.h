#pragma once
// The low-level keyboard hook on a thread of its own. The thread does nothing but run
// the hook and its message loop, so a busy host never delays a key and Windows never
// finds the hook too slow. It installs the hook again after a resume, after the session
// is unlocked, on request, and when its watchdog finds that Windows dropped it.
#include <windows.h>

#include "key_event_sink.h"
#include "key_map.h"

namespace ostrel {

class KeyboardHook {
public:
    // Starts delivering key events to target; a running hook is stopped first. share:
    // the presses it may carry out itself (null: none).
    // Returns false when the thread or the hook could not be set up.
    bool Start(HMODULE module, HWND target, const core::KeyMap& map, DirectKeyShare* share = nullptr);
    void Stop();
    // Any thread: install the hook again, on the hook thread.
    void RequestReinstall();

private:
    static DWORD WINAPI ThreadMain(void* self);
    static LRESULT CALLBACK HookProc(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static void CALLBACK DesktopSwitched(HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD, DWORD);
    void Run();
    // keepHeldKeys: the hook was only presumed gone, so the keys still down stay held.
    bool Install(bool keepHeldKeys = false);
    void CheckWatchdog();

    HMODULE module_ = nullptr;
    HANDLE thread_ = nullptr;
    DWORD threadId_ = 0;
    HANDLE ready_ = nullptr;
    bool started_ = false;  // written by the hook thread before ready_ is set

    // Owned by the hook thread while it runs.
    HWND window_ = nullptr;
    HHOOK hook_ = nullptr;
    KeyEventSink sink_;
    core::HookWatchdog watchdog_;
};

}  // namespace ostrel
