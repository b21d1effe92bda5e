#include "shape_button.h"

#include <iterator>

#include "host_protocol.h"
#include "panel_rules.h"
#include "spot_region.h"

namespace {

common::UniqueGdiObject CopyRegion(HGDIOBJ source, int dx = 0, int dy = 0) {
    common::UniqueGdiObject copy(CreateRectRgn(0, 0, 0, 0));
    if (!copy) return {};
    CombineRgn(static_cast<HRGN>(copy.get()), static_cast<HRGN>(source), nullptr, RGN_COPY);
    OffsetRgn(static_cast<HRGN>(copy.get()), dx, dy);
    return copy;
}

void FillRegion(HDC dc, HGDIOBJ region, COLORREF colour) {
    common::UniqueGdiObject brush(CreateSolidBrush(colour));
    if (brush) FillRgn(dc, static_cast<HRGN>(region), static_cast<HBRUSH>(brush.get()));
}

// The edge ring `depth` (1 outermost) of `width` pixels, on the side the shift points
// away from: (region moved by (depth-1) widths) AND region, minus region moved by depth
// widths.
void FillEdge(HDC dc, HGDIOBJ region, int depth, int width, int sx, int sy, COLORREF colour) {
    common::UniqueGdiObject edge = CopyRegion(region, (depth - 1) * width * sx, (depth - 1) * width * sy);
    common::UniqueGdiObject shifted = CopyRegion(region, depth * width * sx, depth * width * sy);
    if (!edge || !shifted) return;
    CombineRgn(static_cast<HRGN>(edge.get()), static_cast<HRGN>(edge.get()), static_cast<HRGN>(region), RGN_AND);
    CombineRgn(static_cast<HRGN>(edge.get()), static_cast<HRGN>(edge.get()), static_cast<HRGN>(shifted.get()),
               RGN_DIFF);
    FillRegion(dc, edge.get(), colour);
}

}  // namespace

CShapeButton::~CShapeButton() { Destroy(); }

bool CShapeButton::Create(const char* text, bool drawText, const core::KeySpot& spot, HWND owner, int id, int bevel,
                          int edgeWidth, const Colours& colours) {
    if (Window()) return false;
    // A button made again (at another display scale) starts afresh.
    stale_ = true;
    mouseDown_ = highlighted_ = highlightDrawn_ = chosen_ = false;
    edgeWidth_ = edgeWidth > 0 ? edgeWidth : 1;
    // The window goes where the system's own region of the outline lies, and the region
    // moves to its origin by that same box: one rule, so a key is never drawn or hit a
    // pixel off where the outline puts it, whatever the rounding at a display scale.
    common::UniqueGdiObject shape = panel::SpotRegion(spot);
    if (!shape) return false;
    RECT box{};
    if (GetRgnBox(static_cast<HRGN>(shape.get()), &box) == NULLREGION) return false;
    OffsetRgn(static_cast<HRGN>(shape.get()), -box.left, -box.top);
    size_ = {box.right - box.left, box.bottom - box.top};
    owner_ = owner;
    id_ = id;
    bevel_ = bevel;
    drawText_ = drawText;
    colours_ = colours;
    HWND button = CreateWindowExA(0, "BUTTON", text, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_OWNERDRAW, box.left,
                                  box.top, size_.cx, size_.cy, owner, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                  reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(owner, GWLP_HINSTANCE)), nullptr);
    if (!button) return false;
    region_ = CopyRegion(shape.get());
    // The window owns the region it is given.
    if (!SetWindowRgn(button, static_cast<HRGN>(shape.release()), FALSE) || !Attach(button)) {
        DestroyWindow(button);
        return false;
    }
    return true;
}

void CShapeButton::Destroy() {
    HWND window = Window();
    Detach();
    if (window && IsWindow(window)) DestroyWindow(window);
}

void CShapeButton::Highlight(bool on) {
    chosen_ = on;
    if (on) {
        highlighted_ = true;
        if (highlightDrawn_) return;
        highlightDrawn_ = true;
    } else {
        highlighted_ = false;
        highlightDrawn_ = false;
    }
    Repaint();
}

void CShapeButton::Recolour(const Colours& colours) {
    colours_ = colours;
    stale_ = true;
    Repaint();
}

void CShapeButton::Repaint() {
    if (!Window()) return;
    InvalidateRect(Window(), nullptr, FALSE);
    UpdateWindow(Window());
}

bool CShapeButton::InsideRegion(POINT point) const {
    return point.x >= 0 && point.y >= 0 && point.x < size_.cx && point.y < size_.cy && region_ &&
           PtInRegion(static_cast<HRGN>(region_.get()), point.x, point.y);
}

LRESULT CShapeButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        mouseDown_ = true;
        highlighted_ = true;
        // The owner learns of the key before the button reports its click.
        SendMessageA(owner_, core::kMsgKeySpot, static_cast<WPARAM>(id_), 0);
        if (!Window()) return 0;
        return CallOriginal(WM_LBUTTONDOWN, wParam, lParam);
    }
    case WM_LBUTTONUP: {
        const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        const LRESULT result = CallOriginal(message, wParam, lParam);
        if (!Window()) return result;
        mouseDown_ = false;
        highlighted_ = false;
        if (InsideRegion(point)) {
            highlighted_ = true;
            if (!highlightDrawn_) highlightDrawn_ = true;
        } else if (!chosen_) {
            highlightDrawn_ = false;
        }
        Repaint();
        return result;
    }
    case WM_SETFOCUS:
        // A click takes the focus while its button is down; Tab and the arrows without.
        keyFocus_ = !mouseDown_ && (GetKeyState(VK_LBUTTON) & 0x8000) == 0;
        break;
    case WM_GETDLGCODE: {
        LRESULT code = CallOriginal(message, wParam, lParam);
        if (!keys_) return code;
        // The arrows and Enter come here, not to the dialog's own navigation.
        const auto* msg = reinterpret_cast<const MSG*>(lParam);
        if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) code |= DLGC_WANTMESSAGE;
        return code | DLGC_WANTARROWS;
    }
    case WM_KEYDOWN:
        if (!keys_) break;
        if (wParam == VK_LEFT || wParam == VK_RIGHT || wParam == VK_UP || wParam == VK_DOWN) {
            SendMessageA(owner_, core::kMsgSpotArrow, static_cast<WPARAM>(id_), static_cast<LPARAM>(wParam));
            return 0;
        }
        if (wParam == VK_SPACE || wParam == VK_RETURN) {
            SendMessageA(owner_, core::kMsgKeySpot, static_cast<WPARAM>(id_), 0);
            return 0;
        }
        break;
    case WM_CHAR:
    case WM_KEYUP:
        // The press was handled at its key-down; the button itself never sees it.
        if (keys_ && (wParam == VK_SPACE || wParam == VK_RETURN || wParam == '\r' || wParam == ' ')) return 0;
        break;
    case WM_ERASEBKGND: return 1;  // the pictures cover the whole region
    case WM_SYSCOLORCHANGE:
        stale_ = true;
        break;
    default: break;
    }
    return CallOriginal(message, wParam, lParam);
}

void CShapeButton::DrawPicture(HDC dc, Picture which, COLORREF face) {
    FillRegion(dc, region_.get(), face);
    if (drawText_) {
        // As UTF-16: GDI would read 8-bit text in the code page of the font's character
        // set, not the process's, and the text may be in any language.
        wchar_t text[64] = {};
        GetWindowTextW(Window(), text, static_cast<int>(std::size(text)));
        HFONT font = reinterpret_cast<HFONT>(SendMessageA(owner_, WM_GETFONT, 0, 0));
        HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
        SetBkMode(dc, TRANSPARENT);
        RECT box{0, 0, size_.cx, size_.cy};
        if (which == kPressed) OffsetRect(&box, bevel_ * edgeWidth_, bevel_ * edgeWidth_);
        if (which == kDisabled) {
            RECT light = box;
            OffsetRect(&light, edgeWidth_, edgeWidth_);
            SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
            DrawTextW(dc, text, -1, &light, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
        } else {
            SetTextColor(dc, core::ReadableTextColour(face, GetSysColor(COLOR_BTNTEXT)));
        }
        DrawTextW(dc, text, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        if (oldFont) SelectObject(dc, oldFont);
    }
    // Raised: light top-left, dark bottom-right; sunken swaps them.
    const bool sunken = which == kPressed;
    const COLORREF outerLight = GetSysColor(sunken ? COLOR_3DDKSHADOW : COLOR_BTNHIGHLIGHT);
    const COLORREF outerDark = GetSysColor(sunken ? COLOR_BTNHIGHLIGHT : COLOR_3DDKSHADOW);
    const COLORREF innerLight = GetSysColor(sunken ? COLOR_BTNSHADOW : COLOR_3DLIGHT);
    const COLORREF innerDark = GetSysColor(sunken ? COLOR_3DLIGHT : COLOR_BTNSHADOW);
    FillEdge(dc, region_.get(), 1, edgeWidth_, 1, 1, outerLight);
    FillEdge(dc, region_.get(), 1, edgeWidth_, -1, -1, outerDark);
    if (bevel_ >= 2) {
        FillEdge(dc, region_.get(), 2, edgeWidth_, 1, 1, innerLight);
        FillEdge(dc, region_.get(), 2, edgeWidth_, -1, -1, innerDark);
    }
}

void CShapeButton::BuildPictures(HDC reference) {
    common::UniqueDc memory(CreateCompatibleDC(reference));
    if (!memory) return;
    const COLORREF faces[kPictures] = {colours_.normal, colours_.pressed, colours_.highlighted, colours_.disabled};
    for (int i = 0; i < kPictures; ++i) {
        pictures_[i].reset(CreateCompatibleBitmap(reference, size_.cx, size_.cy));
        if (!pictures_[i]) continue;
        HGDIOBJ old = SelectObject(memory.get(), pictures_[i].get());
        DrawPicture(memory.get(), static_cast<Picture>(i), faces[i]);
        SelectObject(memory.get(), old);
    }
    stale_ = false;
}

void CShapeButton::DrawItem(const DRAWITEMSTRUCT& item) {
    if (stale_) BuildPictures(item.hDC);
    Picture which = kNormal;
    if (item.itemState & ODS_DISABLED) which = kDisabled;
    else if (item.itemState & ODS_SELECTED) which = kPressed;
    else if (highlightDrawn_) which = kHighlighted;
    HGDIOBJ picture = pictures_[which].get();
    if (!picture) return;
    common::UniqueDc memory(CreateCompatibleDC(item.hDC));
    if (!memory) return;
    HGDIOBJ old = SelectObject(memory.get(), picture);
    // The device context of a window with a region is clipped to it.
    BitBlt(item.hDC, 0, 0, size_.cx, size_.cy, memory.get(), 0, 0, SRCCOPY);
    SelectObject(memory.get(), old);
    // The focus mark, for a focus that came from the keyboard: a frame inside the outline,
    // in the scheme's text colour. A click shows the key chosen instead.
    if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT) && keyFocus_ && region_) {
        const int width = 2 * edgeWidth_;
        FrameRgn(item.hDC, static_cast<HRGN>(region_.get()), GetSysColorBrush(COLOR_WINDOWTEXT), width, width);
    }
}
