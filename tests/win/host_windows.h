#pragma once
// For tests that start Belmor.exe and look at its windows from outside its process.
#include <windows.h>

#include <functional>
#include <string>

// Generous: a loaded machine starts Wine programs slowly; waits end as soon as they are met.
constexpr DWORD kWaitMs = 30000;

// Polls until done says so; false when ms passed first.
bool WaitFor(const std::function<bool()>& done, DWORD ms = kWaitMs);
// The main window (class "BELMOR") of the process, else null.
HWND FindHostWindow(DWORD pid);
// The first visible top-level window of process pid with the class that match, when
// given, accepts; else null.
HWND FindProcessWindow(DWORD pid, const char* className, const std::function<bool(HWND)>& match = nullptr);

// Starts exe (its path as the application name, no command line) in currentFolder. On
// failure returns the reason for the test's message: the error GetLastError gave and how
// long the call took; on success an empty text.
std::string StartProgram(const std::wstring& exe, const std::wstring& currentFolder, PROCESS_INFORMATION& pi);
std::string StartProgram(const std::string& exe, const std::string& currentFolder, PROCESS_INFORMATION& pi);
// Ends a program a test started: asks it with its exit command when its window is
// known, ends it by force when it did not end in time, and returns only once the
// process is gone, so that the next start meets no part of it. Closes the handles.
void EndProgram(PROCESS_INFORMATION& pi, HWND window, DWORD ms = 10000);
