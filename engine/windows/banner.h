#pragma once
// The key banner, and the language the engine's texts, dialogs and banner font come in.
#include <windows.h>

namespace engine {

// The banner's font and brush; the font for `dpi` (0: the screen's), in the language's face.
void CreateBannerResources(int dpi = 0);
// Texts, dialogs and the banner's font come in this language from now on: at start-up,
// and when a person chooses another language in the settings.
void UseLanguage(unsigned index);
void DestroyBanner();

// The key banner in steps, so the key's action comes between them: at the press, the
// lock status window's close and a text the action changes; the rest a moment after the
// action (ShowBannerAfterAction, front: the window in front at the press when the action
// asked for it, else null), or at once where the action waits anyway (ShowPendingBanner:
// a pause, a menu). false: no banner for this key.
bool PrepareKeyBanner(unsigned slot, LPARAM state);
void ShowBannerAfterAction(HWND front);
void ShowPendingBanner();

}  // namespace engine
