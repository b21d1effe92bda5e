// The host's dialog framework: control subclassing and the picture helpers.
#include <windows.h>

#include <gtest/gtest.h>

#include "drawing.h"
#include "subclassed_window.h"

namespace {

// Swallows WM_SETTEXT "blocked" and counts every message it sees.
class Watcher : public fw::SubclassedWindow {
public:
    // Counts every message that reaches WindowProc, including the ones it swallows.
    int seen = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        ++seen;
        // Returning TRUE without calling the original leaves the button's text as it was; lParam
        // is checked first because it can be null.
        if (message == WM_SETTEXT && lParam && std::string(reinterpret_cast<const char*>(lParam)) == "blocked")
            return TRUE;
        return CallOriginal(message, wParam, lParam);
    }
};

std::string Text(HWND window) {
    char text[64] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

TEST(Framework, SubclassSeesMessagesFirstAndHandsTheRestToTheControl) {
    // A parentless popup button, so the test needs no dialog around it.
    HWND button = CreateWindowA("BUTTON", "start", WS_POPUP | BS_PUSHBUTTON, 0, 0, 80, 20, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(button, nullptr);
    Watcher watcher;
    ASSERT_TRUE(watcher.Attach(button));
    EXPECT_FALSE(watcher.Attach(button));  // once only

    SetWindowTextA(button, "passed");
    EXPECT_EQ(Text(button), "passed");  // the button's own procedure stored it
    SetWindowTextA(button, "blocked");
    EXPECT_EQ(Text(button), "passed");
    // Both SetWindowTextA calls passed through the subclass; other messages may raise the count
    // further.
    EXPECT_GE(watcher.seen, 2);

    watcher.Detach();
    const int seen = watcher.seen;
    SetWindowTextA(button, "blocked");
    EXPECT_EQ(Text(button), "blocked");
    // An unchanged count shows that Detach stopped messages from reaching the subclass.
    EXPECT_EQ(watcher.seen, seen);

    // A control destroyed while attached leaves the object detached, not dangling.
    ASSERT_TRUE(watcher.Attach(button));
    DestroyWindow(button);
    EXPECT_EQ(watcher.Window(), nullptr);
}

TEST(Framework, PicturesReportTheirSizeAndDraw) {
    EXPECT_EQ(fw::BitmapSize(nullptr).cx, 0);
    EXPECT_FALSE(fw::LoadPicture(GetModuleHandleA(nullptr), 202));  // this program has no pictures

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 7;
    info.bmiHeader.biHeight = 5;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    common::UniqueGdiObject picture(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    ASSERT_TRUE(picture);
    auto* pixels = static_cast<uint32_t*>(bits);
    // In a 32-bit DIB the low byte is blue, so 0x00336699 is red 0x33, green 0x66, blue 0x99,
    // matching the RGB checked below.
    for (int i = 0; i < 7 * 5; ++i) pixels[i] = 0x00336699;
    // Flushes pending GDI work before the section's size is read and it is drawn.
    GdiFlush();
    const SIZE size = fw::BitmapSize(picture.get());
    EXPECT_EQ(size.cx, 7);
    EXPECT_EQ(size.cy, 5);

    common::WindowDc screen(nullptr);
    common::UniqueDc target(CreateCompatibleDC(screen.get()));
    common::UniqueGdiObject canvas(CreateCompatibleBitmap(screen.get(), 20, 20));
    HGDIOBJ previous = SelectObject(target.get(), canvas.get());
    EXPECT_TRUE(fw::DrawBitmap(target.get(), picture.get(), 3, 4));
    // (9,8) is the picture's last pixel when drawn at (3,4); (10,9) lies just past that corner.
    EXPECT_EQ(GetPixel(target.get(), 3 + 6, 4 + 4), RGB(0x33, 0x66, 0x99));
    EXPECT_NE(GetPixel(target.get(), 3 + 7, 4 + 5), RGB(0x33, 0x66, 0x99));
    // Deselects the canvas before its holder and the DC's holder free them.
    SelectObject(target.get(), previous);
}

}  // namespace
