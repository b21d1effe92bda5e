#include "key_event_sink.h"

#include "protocol.h"

namespace ostrel {

bool KeyEventSink::OnKeyEvent(WPARAM message, const KBDLLHOOKSTRUCT& info) {
    core::KeyInput input;
    input.virtualKey = info.vkCode;
    input.released = message == WM_KEYUP || message == WM_SYSKEYUP;
    input.suiteInjected = (info.flags & LLKHF_INJECTED) != 0 && info.dwExtraInfo == core::kSuiteInputTag;
    // Asking for SHIFT costs a call into Windows: only for presses of mapped keys.
    if (!input.released && map_.Lookup(input.virtualKey).mapped)
        input.shiftHeld = (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0;

    core::KeyDecision decision = tracker_.OnKey(map_, input);
    if (decision.post)
        PostMessageA(target_, core::kMsgKeyEvent, decision.slot, static_cast<LPARAM>(decision.lParam));
    // The lock icons follow the lock keys from this notice, not by polling.
    if (core::ReportsLockKey(input)) PostMessageA(target_, core::kMsgLockKeyReleased, input.virtualKey, 0);
    return decision.swallow;
}

}  // namespace ostrel
