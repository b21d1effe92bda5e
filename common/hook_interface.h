#pragma once
// The entries of the keyboard hook library "Ostrel.dll", bound by name at run time.
#include <windows.h>

#include <atomic>
#include <cstdint>

inline constexpr char kHookLibraryName[] = "Ostrel.dll";
inline constexpr char kHookKeyboardName[] = "HookKeyboard";
inline constexpr char kSystemSleepKeyProcName[] = "SystemSleepKeyProc";

// enable 1 starts delivering key events to target, 0 (with a null target) stops.
using HookKeyboardFn = void(WINAPI*)(int enable, HWND target);
// Power and device events; the parameter is a sign-extended 32-bit value.
using SystemSleepKeyProcFn = void(WINAPI*)(WPARAM event, LPARAM parameter);

// What the engine and the hook library share while the hook runs: which presses the hook
// may carry out itself, on its own thread, the moment it sees them (a browser command to
// the window in front, as the engine would post it, a hop sooner; a media key no player
// of the suite's table would take, let go on to Windows), and how far the engine has
// handled the hook's key events, so no key is ever carried out before one the engine
// still has to carry out.
// It lives in the hook library, which outlives every use: the engine asks for it after
// loading the library and lets it go before freeing it.
struct DirectKeyShare {
    std::atomic<uint64_t> slots{0};    // bit n: the press of slot n (a browser command key)
    std::atomic<int32_t> osFamily{0};  // the engine's Windows family, for the command
    // The number (protocol.h) of the last key event the hook posted, and of the last of
    // them the engine handled; equal when none is waiting.
    std::atomic<uint32_t> posted{0};
    std::atomic<uint32_t> handled{0};
    // bit n: the press of slot n goes on to Windows (its standard media key only).
    std::atomic<uint64_t> passSlots{0};
};
inline constexpr char kDirectKeysName[] = "DirectKeys";
using DirectKeysFn = DirectKeyShare*(WINAPI*)();
