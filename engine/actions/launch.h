#pragma once
// Starting programs from a key's action, and the waits such an action makes.
#include <windows.h>

#include <string>

namespace engine {

// Starts a program (its path is quoted, see common::StartProgram) and brings its first
// window forward; null when it could not be started or showed no window yet.
HWND LaunchProgram(const std::string& program, const std::string& arguments);
// A wait of an action: a banner still due is shown first, within the wait.
void PauseInAction(DWORD ms);
// After a short pause, an Alt+Esc when the window did not come to the front.
void NudgeForeground(HWND window);
// Alt+Esc, synthesised: Windows sends the window in front to the back, which lets a
// program of ours take the front.
void AltEscape();

}  // namespace engine
