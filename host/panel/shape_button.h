#pragma once
// CShapeButton: an owner-drawn push button whose window region follows a key's outline
// (or the Save oval). It keeps four pictures of itself (normal, pressed, highlighted,
// disabled), tells its owner with message 1127 when the left button goes down on it,
// and reports its click as the ordinary BN_CLICKED. The region limits where it can be
// hit.
#include <windows.h>

#include <array>

#include "handles.h"
#include "key_spots.h"
#include "subclassed_window.h"

class CShapeButton : public fw::SubclassedWindow {
public:
    struct Colours {
        COLORREF normal, pressed, highlighted, disabled;
    };

    CShapeButton() = default;
    ~CShapeButton() override;

    // Creates the button with the spot's outline, the window at the box of the outline's
    // region (the spot's parts lie where they go in the owner's client area); text is its
    // window text (drawn only when draw is true). Each of the `bevel` rings of its edge
    // is edgeWidth pixels wide (1 at 100 %, more on a larger display scale).
    bool Create(const char* text, bool drawText, const core::KeySpot& spot, HWND owner, int id, int bevel,
                int edgeWidth, const Colours& colours);
    // A key spot of the keyboard picture: Space or Enter chooses it as a click does
    // (message 1127 to the owner), and the arrow keys ask the owner (message 1128) to move
    // the focus to the key that lies that way.
    void TakeKeys() { keys_ = true; }
    // New colours for the pictures (a change of the colour scheme).
    void Recolour(const Colours& colours);
    void Destroy();

    // The chosen key's spot shows the highlighted picture.
    void Highlight(bool on);
    bool Highlighted() const { return highlightDrawn_; }
    // WM_DRAWITEM from the owner.
    void DrawItem(const DRAWITEMSTRUCT& item);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    enum Picture { kNormal, kPressed, kHighlighted, kDisabled, kPictures };
    void BuildPictures(HDC reference);
    void DrawPicture(HDC dc, Picture which, COLORREF face);
    void Repaint();
    bool InsideRegion(POINT point) const;

    HWND owner_ = nullptr;
    int id_ = 0;
    int bevel_ = 1;
    int edgeWidth_ = 1;
    bool drawText_ = false;
    Colours colours_{};
    common::UniqueGdiObject region_;  // the outline, its box at (0, 0); a copy, for drawing
    SIZE size_{};
    std::array<common::UniqueGdiObject, kPictures> pictures_;
    bool stale_ = true;
    bool mouseDown_ = false;
    bool highlighted_ = false;
    bool highlightDrawn_ = false;
    bool chosen_ = false;
    bool keys_ = false;
    bool keyFocus_ = false;  // the focus came from the keyboard: the focus mark shows
};
