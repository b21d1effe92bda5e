#pragma once
// For tests that start Belmor.exe and look at its windows from outside its process.
#include <windows.h>

#include <functional>

// Generous: a loaded machine starts Wine programs slowly; waits end as soon as they are met.
constexpr DWORD kWaitMs = 30000;

// Polls until done says so; false when ms passed first.
bool WaitFor(const std::function<bool()>& done, DWORD ms = kWaitMs);
// The main window (class "BELMOR") of the process, else null.
HWND FindHostWindow(DWORD pid);
// The first visible top-level window of process pid with the class that match, when
// given, accepts; else null.
HWND FindProcessWindow(DWORD pid, const char* className, const std::function<bool(HWND)>& match = nullptr);
