#pragma once
// Bringing windows to the front, the suite's own synthesised input, and environment
// variables expanded in a stored text.
#include <windows.h>

#include <string>

namespace engine {

// Brings an existing top-level window to the front, restoring it when minimised.
void ActivateWindow(HWND window);
// A key press or release synthesised by the suite.
void SynthesiseKey(BYTE virtualKey, bool release);
// Wheel notches (120 each, negative turns towards the user), synthesised by the suite.
void SynthesiseWheel(int delta);
// Expands environment variables into the 255-byte text limit; false when it does not fit.
bool ExpandText(const std::string& text, std::string& expanded);

}  // namespace engine
