#pragma once
// The two entries of the keyboard hook library "Ostrel.dll", bound by name at run time.
#include <windows.h>

inline constexpr char kHookLibraryName[] = "Ostrel.dll";
inline constexpr char kHookKeyboardName[] = "HookKeyboard";
inline constexpr char kSystemSleepKeyProcName[] = "SystemSleepKeyProc";

// enable 1 starts delivering key events to target, 0 (with a null target) stops.
using HookKeyboardFn = void(WINAPI*)(int enable, HWND target);
// Power and device events; the parameter is a sign-extended 32-bit value.
using SystemSleepKeyProcFn = void(WINAPI*)(WPARAM event, LPARAM parameter);
