#pragma once
// Entry points of the engine's subsystems as the protocol layer calls them.
#include <windows.h>

#include <cstdint>

#include "records.h"

namespace engine {

// Start-up and tear-down steps.
void BuildKeyTables();
void BuildPlayerTable();
void InitSleepMode();
void InitSpeakerMixer(HWND notify);
void CloseSpeakerMixer();
// The banner's font and brush; the font for `dpi` (0: the screen's), in the language's face.
void CreateBannerResources(int dpi = 0);
// Texts, dialogs and the banner's font come in this language from now on: at start-up,
// and when a person chooses another language in the settings.
void UseLanguage(unsigned index);
void DestroySwitcherWindow();
void DestroyBanner();
void DestroyLockStatusPopup();

// Key actions; target is the foreground window taken when the key arrived.
// The key banner in steps, so the key's action comes between them: at the press, the
// lock status window's close and a text the action changes; the rest a moment after the
// action (ShowBannerAfterAction, front: the window in front at the press when the action
// asked for it, else null), or at once where the action waits anyway (ShowPendingBanner:
// a pause, a menu). false: no banner for this key.
bool PrepareKeyBanner(unsigned slot, LPARAM state);
void ShowBannerAfterAction(HWND front);
void ShowPendingBanner();
void CarryOutKey(unsigned slot, HWND target);
// keyFromHook: the press is one the keyboard hook saw (not a key event another program
// sent), so it may go on to Windows when no player of the table takes it.
void MediaKeyAction(unsigned slot, HWND target, bool keyFromHook = false);
// Whether the user chose the player Play/Pause starts: read again whenever the choice
// may have been stored (start-up, the host's Save, the Play/Pause page).
void RefreshMediaPlayerChoice();
// The hook's share follows the engine's state: after every message, and when a window
// that may be a player's comes or goes.
void UpdateDirectKeys();
void TaskSwitchKey(HWND target);
// act 1 carries the Office key out, 0 only tells whether it would act.
int OfficeKeyAction(unsigned slot, int act);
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
void CaptureWebPageToKey(HWND target, unsigned keySlot);

// Windows of the engine driven through the protocol.
void RunSettingsSheet(WPARAM firstPage);
void SwitchKeyPageMode(HWND page, LPARAM mode);
void LockIconMouse(WPARAM iconId, LPARAM mouseMessage);
// Message 2057 from the hook: a lock key was released; its icon looks at it again.
void LockKeyReleased(WPARAM virtualKey);

}  // namespace engine
