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
    // The presses the hook may carry out itself from now on (bit n: slot n), and the media
    // key presses it may let go on to Windows; 0 for none.
    void AllowDirectKeys(uint64_t slots, uint64_t passSlots, int osFamily);
    // Whether a key event's number (protocol.h) is one the hook posted and the engine has
    // not handled yet: a key the hook saw, not one another program sent.
    bool IsHookKeyEvent(uint32_t number) const;
    // A key event handled: the count moves to its number, if it is one of the hook's.
    void KeyEventHandled(uint32_t number);

private:
    common::UniqueModule module_;
    DirectKeyShare* share_ = nullptr;
    HookKeyboardFn hookKeyboard_ = nullptr;
    SystemSleepKeyProcFn sleepKeyProc_ = nullptr;
};

}  // namespace engine
