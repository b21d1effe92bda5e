#pragma once
// Helpers for tests of the engine's own windows (banner, volume window, switcher) and of
// the mixer they work on. Everything runs on the test's thread, like the host's.
#include <windows.h>

#include <mmsystem.h>

#include <string>

// Runs this thread's messages for a while, as the host's message loop would.
void PumpFor(DWORD milliseconds);
// The engine's key banner while it exists (a tool window with a sunken edge), else null.
HWND FindBanner();
// The engine shows a key's banner a moment after the key's action, on a timer of the
// banner window: runs the banner's timers until that one has run (true), or for
// timeoutMs without it (false; at once when no banner window was ever made).
bool AwaitBannerShowing(DWORD timeoutMs = 2000);
std::string WindowTextOf(HWND window);
// The top-level dialog of this thread that has a child with the id, else null.
HWND FindDialogWithChild(int childId);
// An ordinary, visible, titled top-level window of this thread.
HWND MakeWindow(const char* title, DWORD exStyle = 0, HWND owner = nullptr, const char* className = nullptr);
bool BringToFront(HWND window);

// Destination 0 of mixer 0, read and written directly (volume and mute live per process,
// so this is the mixer the engine works on).
struct MixerProbe {
    bool Find(DWORD type, MIXERCONTROLA& control) const;
    bool Read(DWORD type, DWORD& value) const;
    bool Write(DWORD type, DWORD value) const;
};
