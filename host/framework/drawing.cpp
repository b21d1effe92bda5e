#include "drawing.h"

namespace fw {

common::UniqueGdiObject LoadDibSection(HINSTANCE instance, UINT id) {
    return common::UniqueGdiObject(LoadImageA(instance, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
}

SIZE BitmapSize(HGDIOBJ bitmap) {
    BITMAP info{};
    if (!bitmap || GetObjectA(bitmap, sizeof info, &info) != sizeof info) return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight};
}

bool DrawBitmap(HDC dc, HGDIOBJ bitmap, int x, int y) {
    const SIZE size = BitmapSize(bitmap);
    if (size.cx == 0 || size.cy == 0) return false;
    common::UniqueDc source(CreateCompatibleDC(dc));
    if (!source) return false;
    HGDIOBJ previous = SelectObject(source.get(), bitmap);
    const bool done = BitBlt(dc, x, y, size.cx, size.cy, source.get(), 0, 0, SRCCOPY) != 0;
    SelectObject(source.get(), previous);
    return done;
}

}  // namespace fw
