#pragma once
// The test double of the keyboard hook library records each call it receives.
#include <windows.h>

#include "hook_interface.h"

struct HookCall {
    enum Kind : int { HookKeyboard = 1, SystemSleepKeyProc = 2 } kind;
    long long first;   // enable, or the power event
    long long second;  // target window, or the parameter
};

using HookObserver = void (*)(const HookCall&);
// Extra exports of the double, found with GetProcAddress.
using OstrelDoubleCallsFn = int (*)(const HookCall** calls);
using OstrelDoubleResetFn = void (*)(HookObserver observer);
