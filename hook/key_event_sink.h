#pragma once
// The work done for one low-level keyboard event: decide with the key map and tracker,
// post the key event to the target window. Kept apart from the hook thread so the
// benchmark measures exactly what the hook procedure does.
#include <windows.h>

#include "key_events.h"
#include "key_map.h"

namespace ostrel {

class KeyEventSink {
public:
    void Configure(HWND target, const core::KeyMap& map) {
        target_ = target;
        map_ = map;
        tracker_.Reset();
    }
    void ForgetHeldKeys() { tracker_.Reset(); }
    // After a re-install: keeps the keys Windows still has down. A key this hook kept
    // from Windows never reaches Windows' key state, so it counts as still down until
    // its release arrives.
    void ForgetReleasedKeys() {
        tracker_.KeepHeldKeys([](uint32_t key, bool swallowed) {
            return swallowed || (GetAsyncKeyState(static_cast<int>(key)) & 0x8000) != 0;
        });
    }
    // message: WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN or WM_SYSKEYUP. Returns true when
    // the key must not reach the rest of Windows.
    bool OnKeyEvent(WPARAM message, const KBDLLHOOKSTRUCT& info);

private:
    HWND target_ = nullptr;
    core::KeyMap map_;
    core::KeyTracker tracker_;
};

}  // namespace ostrel
