#pragma once
// Starting programs and bringing windows to the front.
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
// Brings an existing top-level window to the front, restoring it when minimised.
void ActivateWindow(HWND window);
// A key press or release synthesised by the suite.
void SynthesiseKey(BYTE virtualKey, bool release);
// Wheel notches (120 each, negative turns towards the user), synthesised by the suite.
void SynthesiseWheel(int delta);
// Expands environment variables into the 255-byte text limit; false when it does not fit.
bool ExpandText(const std::string& text, std::string& expanded);

}  // namespace engine
