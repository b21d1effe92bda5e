#include "keyboard_hook.h"

#include <wtsapi32.h>

#include "key_events.h"

namespace ostrel {

namespace {

constexpr char kWindowClass[] = "OstrelHookThread";
constexpr UINT kMsgReinstall = WM_APP + 1;
constexpr UINT_PTR kWatchdogTimer = 1;
constexpr DWORD kStopWaitMs = 5000;

// The hook procedure has no context argument; one hook runs per process.
KeyboardHook* g_running = nullptr;

}  // namespace

bool KeyboardHook::Start(HMODULE module, HWND target, const core::KeyMap& map, DirectKeyShare* share) {
    Stop();
    if (target == nullptr) return false;  // posting to no window would reach our own queue
    module_ = module;
    sink_.Configure(target, map, share);
    started_ = false;
    ready_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!ready_) return false;
    g_running = this;
    thread_ = CreateThread(nullptr, 0, &KeyboardHook::ThreadMain, this, 0, &threadId_);
    if (thread_) {
        HANDLE waits[] = {ready_, thread_};
        WaitForMultipleObjects(2, waits, FALSE, INFINITE);
    }
    CloseHandle(ready_);
    ready_ = nullptr;
    if (!started_) Stop();
    return started_;
}

void KeyboardHook::Stop() {
    if (thread_) {
        PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
        WaitForSingleObject(thread_, kStopWaitMs);
        CloseHandle(thread_);
        thread_ = nullptr;
        threadId_ = 0;
    }
    g_running = nullptr;
}

void KeyboardHook::RequestReinstall() {
    if (thread_ && window_) PostMessageA(window_, kMsgReinstall, 0, 0);
}

DWORD WINAPI KeyboardHook::ThreadMain(void* self) {
    // The thread keeps the library loaded until it has cleaned up, even if the
    // library is freed without HookKeyboard(0, NULL) first.
    HMODULE pinned = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCSTR>(&KeyboardHook::ThreadMain),
                       &pinned);
    static_cast<KeyboardHook*>(self)->Run();
    if (pinned) FreeLibraryAndExitThread(pinned, 0);
    return 0;
}

void KeyboardHook::Run() {
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue exists from here

    WNDCLASSA wc{};
    wc.lpfnWndProc = &KeyboardHook::WindowProc;
    wc.hInstance = module_;
    wc.lpszClassName = kWindowClass;
    RegisterClassA(&wc);
    // A hidden top-level window: it hears power broadcasts and session changes itself,
    // whether or not the host forwards them.
    window_ = CreateWindowExA(WS_EX_TOOLWINDOW, kWindowClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                              module_, nullptr);
    bool sessionNotices = window_ && WTSRegisterSessionNotification(window_, NOTIFY_FOR_THIS_SESSION);
    // The secure desktop (UAC, Ctrl+Alt+Del) keeps keys from every hook, SHIFT's too.
    HWINEVENTHOOK desktopSwitches = SetWinEventHook(EVENT_SYSTEM_DESKTOPSWITCH, EVENT_SYSTEM_DESKTOPSWITCH, nullptr,
                                                    &KeyboardHook::DesktopSwitched, 0, 0, WINEVENT_OUTOFCONTEXT);
    if (window_) SetTimer(window_, kWatchdogTimer, core::HookWatchdog::kCheckIntervalMs, nullptr);

    started_ = window_ != nullptr && Install();
    SetEvent(ready_);

    // The hook procedure runs inside PeekMessage; what it noted is posted after it has
    // returned, so the key goes on to Windows without waiting for those posts.
    for (bool quit = !started_; !quit;) {
        const DWORD due = sink_.Deliver();
        MsgWaitForMultipleObjectsEx(0, nullptr, due, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                quit = true;
                break;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    sink_.Deliver(true);

    if (hook_) UnhookWindowsHookEx(hook_);
    hook_ = nullptr;
    if (desktopSwitches) UnhookWinEvent(desktopSwitches);
    if (window_) {
        KillTimer(window_, kWatchdogTimer);
        if (sessionNotices) WTSUnRegisterSessionNotification(window_);
        DestroyWindow(window_);
    }
    window_ = nullptr;
    // A class left registered would outlive the library's code if it is unloaded.
    UnregisterClassA(kWindowClass, module_);
}

bool KeyboardHook::Install(bool keepHeldKeys) {
    // The new hook goes in before the old one comes out, so no key slips through; both
    // run on this thread, so neither is called in between.
    HHOOK fresh = SetWindowsHookExA(WH_KEYBOARD_LL, &KeyboardHook::HookProc, module_, 0);
    if (!fresh) return hook_ != nullptr;
    if (hook_) UnhookWindowsHookEx(hook_);
    hook_ = fresh;
    if (keepHeldKeys) sink_.ForgetReleasedKeys();
    else sink_.ForgetHeldKeys();
    watchdog_.OnInstalled(GetTickCount());
    return true;
}

void KeyboardHook::CheckWatchdog() {
    LASTINPUTINFO last{};
    last.cbSize = sizeof last;
    // Mouse input alone makes the hook look dropped, so a key held meanwhile is kept.
    if (GetLastInputInfo(&last) && watchdog_.HookLooksDropped(last.dwTime)) Install(true);
}

LRESULT CALLBACK KeyboardHook::HookProc(int code, WPARAM wParam, LPARAM lParam) {
    KeyboardHook* self = g_running;
    if (code == HC_ACTION && self) {
        self->watchdog_.OnHookCall(GetTickCount());
        if (self->sink_.OnKeyEvent(wParam, *reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam))) return 1;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK KeyboardHook::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    KeyboardHook* self = g_running;
    switch (message) {
    case kMsgReinstall:
        if (self) self->Install();
        return 0;
    case WM_TIMER:
        if (self && wParam == kWatchdogTimer) self->CheckWatchdog();
        return 0;
    case WM_POWERBROADCAST:
        if (self && core::PowerEventRestoresHook(wParam)) self->Install();
        return TRUE;
    case WM_WTSSESSION_CHANGE:
        if (self && core::SessionChangeRestoresHook(wParam)) self->Install();
        else if (self) self->sink_.ReseedShift();
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

void CALLBACK KeyboardHook::DesktopSwitched(HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD, DWORD) {
    if (KeyboardHook* self = g_running) self->sink_.ReseedShift();
}

}  // namespace ostrel
