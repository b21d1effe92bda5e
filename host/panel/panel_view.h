#pragma once
// Where the settings panel puts its controls and what it paints itself (the labels and
// the shown key's picture), at the DPI of the panel's monitor. Layout only: what the
// controls hold is CBmSettings' business.
#include <windows.h>

#include "handles.h"

namespace panel {

// Moves the lists, fields and buttons of dialog 102 to their places at `dpi`.
void PlaceControls(HWND window, int dpi);

// The painted labels ("Descriptor:", "Function:" and the third one, 0 for none) in
// Arial bold, as the user's language has them.
void PaintLabels(HDC dc, int dpi, const wchar_t* descriptor, const wchar_t* function, const wchar_t* third);

// Where the shown key's picture goes, in client pixels at `dpi`.
POINT KeyPictureOrigin(int dpi);
// Draws a key picture with its white left transparent.
void DrawKeyPicture(HDC dc, HBITMAP picture, int dpi);

// The dialog font at another DPI: the same face, its height moved from `fromDpi` to
// `toDpi`; empty when the window has no font of its own.
common::UniqueGdiObject RescaledFont(HWND window, int fromDpi, int toDpi);

// A note under the player list, in the window's font, wrapped within the room between
// the lists and the keyboard.
void PaintNote(HDC dc, HWND window, int dpi, const wchar_t* text);

// The height of a font's lines, in pixels; 0 for none.
int LineHeight(HFONT font);
// The height of the drop-down lists' selection fields (they all have the same font).
int ListFieldHeight(HWND window);
// Gives the drop-down lists' selection fields that height: a list given a smaller font
// does not always shrink its field to fit it by itself.
void SetListFieldHeight(HWND window, int height);

}  // namespace panel
