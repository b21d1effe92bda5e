#pragma once
// The Caps Lock, Num Lock and Scroll Lock icons in the notification area, their menu and
// the small status window a left click opens.
#include <windows.h>

#include <cstdint>

namespace engine {

// value: (the lock key's GetKeyState << 16) + its virtual key; other keys do nothing.
void RefreshLockIcon(HWND host, uint64_t value);
// Refreshes the three icons from the keyboard now (Caps, Num, Scroll Lock) in the
// theme's pictures; while any is shown, a hidden window hears of a new task bar, a
// change of theme, resume and unlock. The keys' own changes come as message 2057.
void RefreshLockIcons();
// Tear-down: removes the three icons (7901, 7900, 7902) and forgets their state.
void RemoveLockIcons();
// Mouse messages of the icons (message 2055).
void LockIconMouse(WPARAM iconId, LPARAM mouseMessage);
// Message 2057 from the hook: a lock key was released; its icon looks at it again.
void LockKeyReleased(WPARAM virtualKey);
// Closes the small status window a left click opened: at a key press and when the
// settings sheet opens.
void DestroyLockStatusPopup();

}  // namespace engine
