#pragma once
// CIconButton: an existing push button of a dialog, drawn by us with an icon on a 3D
// face (the panel's browse button).
#include <windows.h>

#include "subclassed_window.h"

class CIconButton : public fw::SubclassedWindow {
public:
    ~CIconButton() override;
    // Takes over control id of parent and makes it owner-drawn.
    bool AttachTo(HWND parent, int id);
    // Icon for the normal state, for the hot state (0: the same), and the size drawn.
    void SetIcon(int normalId, int hotId, int width, int height);
    void SetFlat(bool flat) { flat_ = flat; }
    void DrawItem(const DRAWITEMSTRUCT& item);

private:
    HICON icon_ = nullptr;
    int width_ = 32, height_ = 32;
    bool flat_ = false;
};
