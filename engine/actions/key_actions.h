#pragma once
// What the keys do, as the entry and the dispatcher call it, and the actions' start-up
// steps.
#include <windows.h>

#include <cstdint>

#include "records.h"

namespace engine {

// Start-up steps.
void BuildPlayerTable();
void InitSleepMode();

// Key actions; target is the foreground window taken when the key arrived.
// keyFromHook: the press is one the keyboard hook saw (not a key event another program
// sent), so it may go on to Windows when no player of the table takes it.
void MediaKeyAction(unsigned slot, HWND target, bool keyFromHook = false);
// Whether the user chose the player Play/Pause starts: read again whenever the choice
// may have been stored (start-up, the host's Save, the Play/Pause page).
void RefreshMediaPlayerChoice();
// Brings the Office key's program forward, or starts it when it is installed.
void OfficeKeyAction(unsigned slot);
void ToggleMute(LPARAM state);
void VolumeKey(bool up, LPARAM state);
// A mute or volume key Windows carried out itself (state 1): nothing is changed here.
void WindowsChangedVolume(unsigned slot);
void SleepKeyAction();
void ScrollSideways(bool right);
void ZoomKey(bool zoomIn);
void MessengerKey(unsigned slot, HWND target);
void PresetAudioKey(unsigned slot, HWND target, LPARAM state);
// Starts the program of the key's own function (the webcam key's camera program).
void CameraProgram(const core::KeyRecord& record);
// Shut down with the shutdown privilege enabled.
void EnableShutdownAndExit();

}  // namespace engine
