/*
 * Draws an existing dialog button itself. AttachTo makes it owner-drawn, SetIcon loads the icon at
 * the size to draw, and DrawItem paints the face, frame, centred icon and focus from a
 * DRAWITEMSTRUCT. The button owns its icon and destroys it when it is replaced or the button is
 * destroyed.
 */
#include "icon_button.h"

#include "handles.h"

CIconButton::~CIconButton() {
    if (icon_) DestroyIcon(icon_);
}

bool CIconButton::AttachTo(HWND parent, int id) {
    if (!Attach(parent, id)) return false;
    SendMessageA(Window(), BM_SETSTYLE, BS_OWNERDRAW, TRUE);
    return true;
}

void CIconButton::SetIcon(int normalId, int, int width, int height) {
    // The old icon is destroyed first, so repeated calls do not leave icons behind.
    if (icon_) DestroyIcon(icon_);
    width_ = width;
    height_ = height;
    // Before AttachTo there is no window, so the icon comes from the program's own module.
    HINSTANCE instance = Window() ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(Window(), GWLP_HINSTANCE))
                                  : GetModuleHandleA(nullptr);
    icon_ = static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(normalId), IMAGE_ICON, width, height, 0));
    if (Window()) InvalidateRect(Window(), nullptr, FALSE);
}

// Drawn in memory and copied in one step, so the button never flickers.
void CIconButton::DrawItem(const DRAWITEMSTRUCT& item) {
    RECT box = item.rcItem;
    const int width = box.right - box.left, height = box.bottom - box.top;
    // An empty or inverted box draws nothing, so no zero-size bitmap is made.
    if (width <= 0 || height <= 0) return;
    common::UniqueDc memory(CreateCompatibleDC(item.hDC));
    common::UniqueGdiObject bitmap(CreateCompatibleBitmap(item.hDC, width, height));
    if (!memory || !bitmap) return;
    HGDIOBJ old = SelectObject(memory.get(), bitmap.get());
    HDC dc = memory.get();
    RECT face{0, 0, width, height};
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    const bool focused = (item.itemState & ODS_FOCUS) != 0;
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    FillRect(dc, &face, GetSysColorBrush(COLOR_BTNFACE));
    if (focused) {
        FrameRect(dc, &face, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        // The black focus frame takes the outer pixel, so the pressed frame or raised edge sits
        // one pixel inside it.
        InflateRect(&face, -1, -1);
    }
    if (pressed) {
        FrameRect(dc, &face, GetSysColorBrush(COLOR_BTNSHADOW));
    } else if (!flat_) {
        DrawEdge(dc, &face, EDGE_RAISED, BF_RECT);
    }
    if (icon_) {
        // A 40x40 face with a 32x32 icon puts it at (4, 4), or (5, 5) when pressed.
        int x = (width - width_) / 2, y = (height - height_) / 2;
        if (pressed) ++x, ++y;
        if (disabled)
            DrawStateA(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(icon_), 0, x, y, width_, height_,
                       DST_ICON | DSS_DISABLED);
        else
            DrawIconEx(dc, x, y, icon_, width_, height_, 0, nullptr, DI_NORMAL);
    }
    if (focused) {
        RECT focus{3, 3, width - 3, height - 3};
        DrawFocusRect(dc, &focus);
    }
    BitBlt(item.hDC, box.left, box.top, width, height, dc, 0, 0, SRCCOPY);
    // The old bitmap goes back into the memory DC before the handles are released.
    SelectObject(dc, old);
}
