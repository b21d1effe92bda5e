#pragma once
// CBmButtons: the 40 key spots over the keyboard picture (id 10000 + slot) and the Save
// button (1002). The spot of the shown key is highlighted green.
#include <windows.h>

#include <array>

#include "key_spots.h"
#include "shape_button.h"

class CBmButtons {
public:
    void Attach(HWND owner) { owner_ = owner; }
    // Makes every spot and Save for a display of `dpi`; each spot's window text is its
    // key's name, for screen readers and tests (it is not drawn).
    bool Create(int dpi);
    void Destroy();
    void Highlight(int slot);
    // Moves the highlight to slot's spot when it is another one.
    void MoveHighlight(int slot);
    // WM_DRAWITEM for one of these buttons; false for another control.
    bool DrawItem(const DRAWITEMSTRUCT& item);
    HWND SpotWindow(int slot) const;
    // The keyboard picture is one tab stop: the spot of the chosen key, or of the key the
    // arrows last moved to. Moves the focus from slot's spot to the one that lies the way
    // of the arrow key.
    void MoveFocus(int slot, WPARAM arrow);
    // After a change of the colour scheme (high contrast on or off).
    void UpdateColours();

private:
    HWND owner_ = nullptr;
    std::array<CShapeButton, core::kKeySpotCount> spots_;
    CShapeButton save_;
    int highlighted_ = -1;
    int tabStop_ = -1;  // the spot that takes the focus when Tab reaches the picture
    void SetTabStop(int slot);
};
