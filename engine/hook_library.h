#pragma once
#include <windows.h>

#include "handles.h"
#include "hook_interface.h"

namespace engine {

// The engine's binding to the keyboard hook library, loaded only from the engine's own
// folder. A missing library or export is
// tolerated: the engine runs on without key events and never calls a missing entry.
class HookLibrary {
public:
    void Bind(HWND target);
    void Unbind();
    void PowerEvent(WPARAM event, LPARAM parameter) const;
    // The presses the hook may carry out itself from now on (bit n: slot n); 0 for none.
    void AllowDirectKeys(uint64_t slots, int osFamily);
    // Each key event the engine has handled, counted up to the key events the hook posted.
    void KeyEventHandled();

private:
    common::UniqueModule module_;
    DirectKeyShare* share_ = nullptr;
    HookKeyboardFn hookKeyboard_ = nullptr;
    SystemSleepKeyProcFn sleepKeyProc_ = nullptr;
};

}  // namespace engine
