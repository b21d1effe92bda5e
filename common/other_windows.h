#pragma once
// Talking to windows of other threads and programs. Such a window may belong to a
// program that has stopped answering; nothing here waits on it for longer than
// kAnswerTimeoutMs, and a window that does not answer counts as having no text (and is
// not asked again for a short while).
// Shows and moves of another thread's window are only requested, never waited for.
#include <windows.h>

#include <string>

namespace common {

// Long enough for any program that is pumping its messages, short enough that a key
// press that meets a hung window still feels immediate.
constexpr UINT kAnswerTimeoutMs = 200;

// The class name (at most maxChars characters); never a message to the window.
std::string WindowClass(HWND window, size_t maxChars = 255);
// The window's text by WM_GETTEXT, at most bytes - 1 characters; empty when it does not
// answer in time.
std::string WindowText(HWND window, size_t bytes = 255);
// The window's whole text by WM_GETTEXTLENGTH, then WM_GETTEXT with room for all of it
// (up to 64 KB); empty when it does not answer in time.
std::string WholeWindowText(HWND window);
// The caption: read without a message for another program's window (as GetWindowTextA
// does), asked with the time-out for another thread of this program.
std::string WindowCaption(HWND window, size_t bytes = 255);
// A message sent with the time-out; false when the window did not answer in time (the
// result is then 0).
bool SendBounded(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR* result = nullptr);
// True when the window's thread answers a null message in time.
bool Answers(HWND window);

// True when the window belongs to the calling thread (plain calls are safe on it).
bool IsOwnThreadWindow(HWND window);
// ShowWindow for this thread's windows, ShowWindowAsync for any other.
void ShowAnyWindow(HWND window, int command);
// Puts the window at the top of the Z order, as BringWindowToTop does, and asks for the
// foreground; for another thread's window both are requests that do not wait.
void BringForward(HWND window);
// SetWindowPos to the top without moving, sizing or activating; asynchronous for
// another thread's window.
void RaiseWindow(HWND window);
// Walks GetParent while the window has WS_CHILD.
HWND TopLevelOf(HWND window);

}  // namespace common
