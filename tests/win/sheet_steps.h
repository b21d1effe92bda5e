#pragma once
// For tests of the engine's settings sheet and its dialogs. They are modal, so a test's
// steps run from thread timers inside their message loops.
#include <windows.h>

#include <functional>
#include <initializer_list>
#include <string>

// Runs step once, ms from now, from whatever message loop this thread is in then.
void Later(DWORD ms, std::function<void()> step);
// Drops the steps that have not run yet.
void ForgetLater();

// Runs step with the shown top-level window of this thread with the title as soon as it
// shows (looked for every 50 ms, tries times); nothing when it never shows.
void WhenShown(const char* title, std::function<void(HWND)> step, int tries = 40);

// The longest static text of a message box: its message.
std::string MessageText(HWND box);
// Answers the message box with the caption once it shows, keeping its text and owner.
void AnswerMessageBox(const char* caption, std::string* text, HWND* owner = nullptr, int tries = 40);

// A shown top-level window of this thread with the title, else null.
HWND FindShown(const char* title);
// The shown settings sheet of this thread, whatever its caption's language, else null.
HWND FindSheet();
// Makes the page at index the current one and returns it.
HWND PageAt(HWND sheet, int index);

// Saves a screenshot of the window (test-output) and checks that each control shows
// something: a control drawn on the page is not one flat colour.
void ShotShowsControls(HWND window, const char* file, std::initializer_list<HWND> controls);
// The same for the window's controls with these ids.
void ShotShowsControls(HWND window, const char* file, std::initializer_list<int> ids);
