#include "panel_view.h"

#include <cwchar>

#include "dpi_scale.h"
#include "panel_rules.h"
#include "resource.h"

namespace panel {

namespace {

// The controls of dialog 102 in the template's dialog units, placed at the pixels those
// units have with the template's font on a standard display (3/2 across, 13/8 down),
// then scaled to the display, so that they sit where the picture leaves room for them
// whatever font the system substitutes. Keep them as the template has them: the
// template is what the texts of every language are measured against.
struct ControlPlace {
    int id, x, y, width, height;
};
constexpr ControlPlace kPlaces[] = {
    {IDC_KEY_LIST, 180, 7, 170, 244},   {IDC_FUNCTION_LIST, 180, 28, 170, 153}, {IDC_LOCATION, 180, 48, 146, 14},
    {IDC_BROWSE, 331, 48, 19, 15},      {IDC_MENU_ADD, 292, 46, 58, 15},        {IDC_MENU_REMOVE, 292, 62, 58, 15},
    {IDC_MENU_MODIFY, 292, 77, 58, 15}, {IDC_MENU_LIST, 180, 48, 107, 44},      {IDC_CHOICE_LIST, 180, 48, 170, 72},
    {IDC_ENGINE_SETTINGS, 193, 92, 93, 14},
};

constexpr int kLabelTops[] = {10, 42, 75};
constexpr POINT kKeyPicture = {20, 60};

}  // namespace

void PlaceControls(HWND window, int dpi) {
    for (const ControlPlace& place : kPlaces) {
        const int left = place.x * 3 / 2, top = place.y * 13 / 8;
        const core::ScaledRect at = core::ScaleRect(
            {left, top, left + place.width * 3 / 2, top + place.height * 13 / 8}, dpi);
        MoveWindow(GetDlgItem(window, place.id), at.left, at.top, at.right - at.left, at.bottom - at.top, FALSE);
    }
}

void PaintLabels(HDC dc, int dpi, const wchar_t* descriptor, const wchar_t* function, const wchar_t* third) {
    // Any character set: the labels may be in any language, and they are drawn as
    // UTF-16, whatever set the font would choose.
    common::UniqueGdiObject font(CreateFontA(core::ScaleToDpi(core::kPanelLabelHeight, dpi), 0, 0, 0, FW_BOLD, FALSE,
                                             FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                             DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Arial"));
    HGDIOBJ oldFont = font ? SelectObject(dc, font.get()) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    const wchar_t* texts[] = {descriptor, function, third};
    for (size_t i = 0; i < 3; ++i) {
        if (!texts[i] || !texts[i][0]) continue;
        // Drawn with the access key underlined, as a label control would show it.
        RECT box{0, 0, 0, 0};
        DrawTextW(dc, texts[i], -1, &box, DT_SINGLELINE | DT_CALCRECT);
        OffsetRect(&box, core::PanelLabelX(box.right - box.left, dpi), core::ScaleToDpi(kLabelTops[i], dpi));
        DrawTextW(dc, texts[i], -1, &box, DT_SINGLELINE | DT_NOCLIP);
    }
    if (oldFont) SelectObject(dc, oldFont);
}

void PaintNote(HDC dc, HWND window, int dpi, const wchar_t* text) {
    if (!text || !text[0]) return;
    // Below the list's field, left of the button to the engine's settings and above it.
    constexpr RECT kNote = {270, 104, 525, 146};
    RECT box{core::ScaleToDpi(kNote.left, dpi), core::ScaleToDpi(kNote.top, dpi), core::ScaleToDpi(kNote.right, dpi),
             core::ScaleToDpi(kNote.bottom, dpi)};
    HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    DrawTextW(dc, text, -1, &box, DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, oldFont);
}

POINT KeyPictureOrigin(int dpi) {
    return POINT{core::ScaleToDpi(kKeyPicture.x, dpi), core::ScaleToDpi(kKeyPicture.y, dpi)};
}

void DrawKeyPicture(HDC dc, HBITMAP picture, int dpi) {
    BITMAP info{};
    if (!picture || GetObjectA(picture, sizeof info, &info) != sizeof info) return;
    common::UniqueDc source(CreateCompatibleDC(dc)), maskDc(CreateCompatibleDC(dc));
    common::UniqueGdiObject mask(CreateBitmap(info.bmWidth, info.bmHeight, 1, 1, nullptr));
    if (!source || !maskDc || !mask) return;
    HGDIOBJ oldSource = SelectObject(source.get(), picture);
    HGDIOBJ oldMask = SelectObject(maskDc.get(), mask.get());
    SetBkColor(source.get(), RGB(255, 255, 255));
    BitBlt(maskDc.get(), 0, 0, info.bmWidth, info.bmHeight, source.get(), 0, 0, SRCCOPY);  // white -> 1
    SetBkColor(dc, RGB(255, 255, 255));
    SetTextColor(dc, RGB(0, 0, 0));
    const POINT at = KeyPictureOrigin(dpi);
    BitBlt(dc, at.x, at.y, info.bmWidth, info.bmHeight, source.get(), 0, 0, SRCINVERT);
    BitBlt(dc, at.x, at.y, info.bmWidth, info.bmHeight, maskDc.get(), 0, 0, SRCAND);
    BitBlt(dc, at.x, at.y, info.bmWidth, info.bmHeight, source.get(), 0, 0, SRCINVERT);
    SelectObject(maskDc.get(), oldMask);
    SelectObject(source.get(), oldSource);
}

common::UniqueGdiObject RescaledFont(HWND window, int fromDpi, int toDpi) {
    HFONT current = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
    LOGFONTW font{};
    if (!current || GetObjectW(current, sizeof font, &font) != sizeof font) return {};
    font.lfHeight = core::RescaleDpi(font.lfHeight, fromDpi, toDpi);
    font.lfWidth = core::RescaleDpi(font.lfWidth, fromDpi, toDpi);
    return common::UniqueGdiObject(CreateFontIndirectW(&font));
}

int LineHeight(HFONT font) {
    if (!font) return 0;
    HDC dc = GetDC(nullptr);
    if (!dc) return 0;
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICA metrics{};
    const bool measured = GetTextMetricsA(dc, &metrics) != FALSE;
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return measured ? metrics.tmHeight : 0;
}

int ListFieldHeight(HWND window) {
    return static_cast<int>(SendDlgItemMessageA(window, IDC_KEY_LIST, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
}

void SetListFieldHeight(HWND window, int height) {
    if (height <= 0) return;
    for (int id : {IDC_KEY_LIST, IDC_FUNCTION_LIST, IDC_CHOICE_LIST})
        SendDlgItemMessageA(window, id, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), height);
}

}  // namespace panel
