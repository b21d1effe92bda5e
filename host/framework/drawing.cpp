#include "drawing.h"

#include <cstring>

#include "packed_picture.h"

namespace fw {

common::UniqueGdiObject LoadDibSection(HINSTANCE instance, UINT id) {
    HRSRC found = FindResourceA(instance, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(10) /* RT_RCDATA */);
    HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    core::UnpackedPicture picture;
    if (!data || !core::UnpackPicture(static_cast<const uint8_t*>(data), SizeofResource(instance, found), &picture))
        return common::UniqueGdiObject();
    void* bits = nullptr;
    common::UniqueGdiObject bitmap(CreateDIBSection(
        nullptr, reinterpret_cast<const BITMAPINFO*>(picture.file.data() + picture.infoOffset), DIB_RGB_COLORS, &bits,
        nullptr, 0));
    if (!bitmap || !bits) return common::UniqueGdiObject();
    std::memcpy(bits, picture.file.data() + picture.bitsOffset, picture.bitsSize);
    return bitmap;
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
