#include "platform/foreground.h"

#include <string>
#include <vector>

#include "key_map.h"
#include "other_windows.h"
#include "settings_values.h"
#include "state/engine_state.h"

namespace engine {

namespace {

using common::BringForward;

}  // namespace

void SynthesiseKey(BYTE virtualKey, bool release) {
    // Tagged, so the keyboard hook never takes the suite's own keys for the user's.
    keybd_event(virtualKey, static_cast<BYTE>(MapVirtualKeyA(virtualKey, 0)), release ? KEYEVENTF_KEYUP : 0,
                core::kSuiteInputTag);
}

void SynthesiseWheel(int delta) {
    mouse_event(MOUSEEVENTF_WHEEL, 0, 0, static_cast<DWORD>(delta), core::kSuiteInputTag);
}

bool ExpandText(const std::string& text, std::string& expanded) {
    // Whole, however long: a text an 8-bit version stored may pass 254 bytes in UTF-8.
    std::vector<char> buffer(text.size() + core::kRegistryTextBytes, '\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        const DWORD needed = ExpandEnvironmentStringsA(text.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
        if (needed == 0) return false;
        if (needed <= buffer.size()) {
            expanded = buffer.data();
            return true;
        }
        buffer.assign(needed, '\0');
    }
    return false;
}

void ActivateWindow(HWND window) {
    if (!IsWindow(window)) return;
    if (IsIconic(window)) common::ShowAnyWindow(window, SW_RESTORE);
    HWND foreground = GetForegroundWindow();
    if (foreground == window) return;
    if (g_engine.osFamily < 2) {
        BringForward(window);
        return;
    }
    DWORD windowThread = GetWindowThreadProcessId(window, nullptr);
    DWORD foregroundThread = foreground ? GetWindowThreadProcessId(foreground, nullptr) : 0;
    // Attached input makes activation wait for both threads: never attach one that does
    // not answer.
    bool attached = foregroundThread && foregroundThread != windowThread && common::Answers(window) &&
                    common::Answers(foreground) && AttachThreadInput(windowThread, foregroundThread, TRUE);
    BringForward(window);
    if (attached) AttachThreadInput(windowThread, foregroundThread, FALSE);
    if (attached && GetForegroundWindow() == window) return;
    // Windows refuses the foreground to a background program unless the lock time-out is 0.
    // The change is not broadcast: the broadcast waits on every top-level window, a hung
    // one included, and the old value is back a moment later anyway.
    DWORD timeout = 0;
    SystemParametersInfoA(SPI_GETFOREGROUNDLOCKTIMEOUT, 0, &timeout, 0);
    SystemParametersInfoA(SPI_SETFOREGROUNDLOCKTIMEOUT, 0, nullptr, 0);
    BringForward(window);
    SystemParametersInfoA(SPI_SETFOREGROUNDLOCKTIMEOUT, 0, reinterpret_cast<void*>(static_cast<uintptr_t>(timeout)), 0);
}

}  // namespace engine
