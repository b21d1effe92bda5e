// Stands in for Ostrel.dll in tests: the same exports, no keyboard hook, every call
// recorded. Built a second time without SystemSleepKeyProc and DirectKeys for the
// missing-export case.
#include "hook_double.h"

namespace {
HookCall g_calls[256];
int g_count = 0;
HookObserver g_observer = nullptr;

void Record(HookCall call) {
    if (g_count < static_cast<int>(sizeof g_calls / sizeof g_calls[0])) g_calls[g_count++] = call;
    if (g_observer) g_observer(call);
}
}  // namespace

extern "C" __declspec(dllexport) void WINAPI HookKeyboard(int enable, HWND target) {
    Record({HookCall::HookKeyboard, enable, reinterpret_cast<long long>(target)});
}

#ifndef WITHOUT_SLEEP_PROC
extern "C" __declspec(dllexport) void WINAPI SystemSleepKeyProc(WPARAM event, LPARAM parameter) {
    Record({HookCall::SystemSleepKeyProc, static_cast<long long>(event), static_cast<long long>(parameter)});
}

// What the engine lets the hook carry out itself, for the tests to read.
extern "C" __declspec(dllexport) DirectKeyShare* WINAPI DirectKeys() {
    static DirectKeyShare share;
    return &share;
}
#endif

extern "C" __declspec(dllexport) int OstrelDoubleCalls(const HookCall** calls) {
    *calls = g_calls;
    return g_count;
}

extern "C" __declspec(dllexport) void OstrelDoubleReset(HookObserver observer) {
    g_count = 0;
    g_observer = observer;
}
