// The two entries the engine binds by name (common/hook_interface.h).
#include <windows.h>

#include <type_traits>

#include "hook_interface.h"
#include "key_events.h"
#include "keyboard_hook.h"
#include "user_keys.h"

namespace {
HMODULE g_module = nullptr;
ostrel::KeyboardHook g_hook;
DirectKeyShare g_share;
}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        g_module = instance;
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

extern "C" void WINAPI HookKeyboard(int enable, HWND target) {
    if (!enable) {
        g_hook.Stop();
        return;
    }
    // The user's keys are read at each start, so a restart of the suite picks up changes.
    core::KeyMap map;
    ostrel::LoadUserKeys(map);
    g_hook.Start(g_module, target, map, &g_share);
}

// Valid while the library is loaded; a new engine finds it cleared by the one before.
extern "C" DirectKeyShare* WINAPI DirectKeys() { return &g_share; }

extern "C" void WINAPI SystemSleepKeyProc(WPARAM event, LPARAM parameter) {
    (void)parameter;
    if (core::PowerEventRestoresHook(event)) g_hook.RequestReinstall();
}

// The engine binds these entries with the types of hook_interface.h.
static_assert(std::is_same_v<decltype(&HookKeyboard), HookKeyboardFn>);
static_assert(std::is_same_v<decltype(&SystemSleepKeyProc), SystemSleepKeyProcFn>);
static_assert(std::is_same_v<decltype(&DirectKeys), DirectKeysFn>);
