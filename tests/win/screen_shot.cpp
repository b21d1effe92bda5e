/*
 * Copies the screen pixels inside a window's frame or client rectangle into a Shot, and writes a
 * Shot out as a BMP file. Capture and CaptureClient only work out a screen rectangle and pass it
 * to CaptureScreen. CaptureScreen blits the screen into a top-down 32-bit DIB section and copies
 * it out with the top byte cleared. SaveBitmap turns that top-row-first buffer back into the
 * padded, bottom-up rows the file stores.
 */
#include "screen_shot.h"

#include <fstream>

namespace {
// The screen's pixels in a rectangle given in screen coordinates.
Shot CaptureScreen(int left, int top, int width, int height) {
    Shot shot;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the DIB top-down, so memory row 0 is the top row, matching Shot's
    // order.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // A window with no area, or no memory for the picture: an empty shot.
    if (bitmap && bits) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width, height, screen, left, top, SRCCOPY);
        // Ensures the BitBlt has finished writing into bits before they are read.
        GdiFlush();
        shot.width = width;
        shot.height = height;
        // The copy must come before DeleteObject, which frees the memory bits points into.
        shot.pixels.assign(static_cast<uint32_t*>(bits), static_cast<uint32_t*>(bits) + width * height);
        // Only 0xRRGGBB is kept, so pixel compares never depend on the unused top byte.
        for (auto& p : shot.pixels) p &= 0xFFFFFF;
        SelectObject(memory, old);
        DeleteObject(bitmap);
    }
    // Runs on both paths, so the DCs are released even for an empty shot.
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return shot;
}
}  // namespace

Shot Capture(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    // The window rectangle includes the frame; for left 200 and right 500 the width is 300.
    return CaptureScreen(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

Shot CaptureClient(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    // A client rectangle always starts at 0,0, so right and bottom are the size, and
    // ClientToScreen gives its top-left on screen.
    return CaptureScreen(origin.x, origin.y, client.right, client.bottom);
}

// 24 bits a pixel, bottom row first: the form every viewer reads.
void SaveBitmap(const Shot& shot, const std::string& name) {
    CreateDirectoryA("test-output", nullptr);
    // Rows are padded to a multiple of 4 bytes: width 5 gives 15 bytes, and (15 + 3) & ~3 gives
    // 16.
    const uint32_t stride = (static_cast<uint32_t>(shot.width) * 3 + 3) & ~3u;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = shot.width;
    // A positive height means bottom-up rows, which is why the loop below starts at the last Shot
    // row.
    info.biHeight = shot.height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biSizeImage = stride * shot.height;
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + info.biSizeImage;
    std::ofstream out("test-output\\" + name, std::ios::binary);
    // If the file cannot be opened, nothing is written and no error is reported.
    if (!out) return;
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&info), sizeof info);
    // Padding bytes stay zero, since each row only ever overwrites its first width * 3 bytes.
    std::vector<uint8_t> row(stride, 0);
    for (int y = shot.height - 1; y >= 0; --y) {
        for (int x = 0; x < shot.width; ++x) {
            const uint32_t p = shot.At(x, y);
            // Bytes go out blue, green, red.
            row[x * 3] = p & 0xFF;
            row[x * 3 + 1] = p >> 8 & 0xFF;
            row[x * 3 + 2] = p >> 16 & 0xFF;
        }
        out.write(reinterpret_cast<const char*>(row.data()), stride);
    }
}
