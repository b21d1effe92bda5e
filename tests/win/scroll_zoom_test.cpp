// Scroll Left/Right over windows the test places under the pointer, and Zoom In/Out in
// the window in front, with the engine's synthesised input caught at its imports.
#include <gtest/gtest.h>

#include <memory>

#include "import_patch.h"
#include "key_action_fixture.h"

namespace {

using namespace core;

// Top-level windows with no caption, visible from creation.
constexpr DWORD kPane = WS_POPUP | WS_VISIBLE;
// With these values, PointAt puts the pointer at screen point (350, 300).
constexpr int kLeft = 200, kTop = 200, kWidth = 300, kHeight = 200;

// Each test here presses one scroll slot and compares the window messages recorded by SeenMessages
// with an expected list.
class ScrollKeys : public KeyActionTest {
protected:
    // Puts the pointer over the window's middle; false when another window is there.
    static bool PointAt(HWND window) {
        RECT r{};
        GetWindowRect(window, &r);
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        SetCursorPos(p.x, p.y);
        POINT now{};
        GetCursorPos(&now);
        return now.x == p.x && now.y == p.y && WindowFromPoint(p) == window;
    }
    // The record is cleared first, so only this key's messages are returned, and it is read only
    // after Pump.
    std::vector<SeenMessage> Scroll(WPARAM slot) {
        SeenMessages().clear();
        Key(slot, 0);
        Pump();
        return SeenMessages();
    }
    // Three step and SB_ENDSCROLL pairs, six entries in all; lParam is the bar control's handle,
    // or nullptr when the scroll bar belongs to the window itself.
    static std::vector<SeenMessage> LineSteps(HWND target, WPARAM step, HWND bar) {
        std::vector<SeenMessage> out;
        for (int i = 0; i < 3; ++i) {
            out.push_back({target, WM_HSCROLL, step, reinterpret_cast<long long>(bar)});
            out.push_back({target, WM_HSCROLL, SB_ENDSCROLL, reinterpret_cast<long long>(bar)});
        }
        return out;
    }
};


// WS_EX_TOPMOST keeps the pane above other windows, so the pointer check holds; both directions
// are expected on the same pane.
TEST_F(ScrollKeys, WindowWithItsOwnBarGetsLineStepsEachEnded) {
    Start();
    HWND pane = MakeWindow("ScrollTestPane", "pane", kPane | WS_HSCROLL, kLeft, kTop, kWidth, kHeight, nullptr,
                           WS_EX_TOPMOST);
    ASSERT_TRUE(PointAt(pane));
    EXPECT_EQ(Scroll(kSlotScrollRight), LineSteps(pane, SB_LINERIGHT, nullptr));
    EXPECT_EQ(Scroll(kSlotScrollLeft), LineSteps(pane, SB_LINELEFT, nullptr));
}

// The expected messages go to the parent, with the bar's handle as lParam, not to the bar control
// itself.
TEST_F(ScrollKeys, StandardBarControlScrollsItsParentWithTheBarAsLParam) {
    Start();
    HWND parent = MakeWindow("ScrollTestParent", "parent", kPane, kLeft, kTop, kWidth, kHeight, nullptr,
                             WS_EX_TOPMOST);
    HWND bar = MakeWindow("ScrollBar", "", WS_CHILD | WS_VISIBLE | SBS_HORZ, 0, 150, 300, 20, parent);
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(PointAt(bar));
    EXPECT_EQ(Scroll(kSlotScrollRight), LineSteps(parent, SB_LINERIGHT, bar));
}

// Each of these classes has a horizontal bar, yet no message at all is expected; each window is
// destroyed before the next is made.
TEST_F(ScrollKeys, WindowsNeverScrolledGetNothing) {
    Start();
    for (const char* cls : {"XLMAIN", "OpusRul", "excel8"}) {
        HWND window = MakeWindow(cls, "never", kPane | WS_HSCROLL, kLeft, kTop, kWidth, kHeight, nullptr,
                                 WS_EX_TOPMOST);
        ASSERT_TRUE(PointAt(window)) << cls;
        EXPECT_TRUE(Scroll(kSlotScrollRight).empty()) << cls;
        DestroyWindow(window);
    }
}

// The inner child has no bars, so the expected target is the frame, with a null lParam for its own
// bar.
TEST_F(ScrollKeys, ChildWithoutBarsScrollsTheAncestorThatHasOne) {
    Start();
    HWND frame = MakeWindow("ScrollTestFrame", "frame", kPane | WS_HSCROLL | WS_VSCROLL, kLeft, kTop, kWidth, kHeight,
                            nullptr, WS_EX_TOPMOST);
    HWND inner = MakeWindow("ScrollTestInner", "", WS_CHILD | WS_VISIBLE, 10, 10, 200, 100, frame);
    ASSERT_TRUE(PointAt(inner));
    EXPECT_EQ(Scroll(kSlotScrollLeft), LineSteps(frame, SB_LINELEFT, nullptr));
}

// Inside the frame, content fills 0 to 100 and the pointer lands at its middle (y 50). A non-bar
// child fills 100 to 110, closer spans 120 to 140 and lower spans 170 to 190. So closer is the
// nearest bar below and is the expected lParam.
TEST_F(ScrollKeys, NearestBarBelowThePointerAmongTheParentsBars) {
    Start();
    HWND frame = MakeWindow("ScrollTestFrame2", "frame", kPane, kLeft, kTop, kWidth, kHeight, nullptr, WS_EX_TOPMOST);
    HWND content = MakeWindow("ScrollTestContent", "", WS_CHILD | WS_VISIBLE, 0, 0, kWidth, 100, frame);
    HWND lower = MakeWindow("ScrollBar", "", WS_CHILD | WS_VISIBLE | SBS_HORZ, 0, 170, kWidth, 20, frame);
    HWND closer = MakeWindow("ScrollBar", "", WS_CHILD | WS_VISIBLE | SBS_HORZ, 0, 120, kWidth, 20, frame);
    HWND above = MakeWindow("ScrollTestContent", "", WS_CHILD | WS_VISIBLE, 0, 100, kWidth, 10, frame);
    ASSERT_TRUE(lower && closer && above);
    ASSERT_TRUE(PointAt(content));
    EXPECT_EQ(Scroll(kSlotScrollRight), LineSteps(frame, SB_LINERIGHT, closer));
}

// This class expects WM_USER + 11 with the step in wParam and 0 in lParam instead of WM_HSCROLL,
// still as three pairs.
TEST_F(ScrollKeys, SpreadsheetChildGetsThePrivateScrollMessage) {
    Start();
    HWND sheet = MakeWindow("QPWCHILDWDW", "sheet", kPane, kLeft, kTop, kWidth, kHeight, nullptr, WS_EX_TOPMOST);
    ASSERT_TRUE(PointAt(sheet));
    std::vector<SeenMessage> expected;
    for (int i = 0; i < 3; ++i) {
        expected.push_back({sheet, WM_USER + 11, SB_LINELEFT, 0});
        expected.push_back({sheet, WM_USER + 11, SB_ENDSCROLL, 0});
    }
    EXPECT_EQ(Scroll(kSlotScrollLeft), expected);
}

// Synthesised input as the engine makes it.
struct InputCall {
    // A key code for 'k' or a wheel delta for 'w' goes in value.
    char kind;  // 'k' key, 'w' wheel
    long long value;
    bool release;
};
// The fakes are plain functions with no object to write to, so they record here; it is cleared in
// SetUp and before each compared press.
std::vector<InputCall> g_input;

// Only the key code and whether it is a release are kept.
void WINAPI FakeKeybdEvent(BYTE key, BYTE, DWORD flags, ULONG_PTR) {
    g_input.push_back({'k', key, (flags & KEYEVENTF_KEYUP) != 0});
}
// Non-wheel mouse events are dropped; the cast keeps a negative delta as -120 rather than a large
// unsigned number.
void WINAPI FakeMouseEvent(DWORD flags, DWORD, DWORD, DWORD data, ULONG_PTR) {
    if (flags & MOUSEEVENTF_WHEEL) g_input.push_back({'w', static_cast<int>(data), false});
}

// EXPECT_EQ on vectors needs this, and PrintTo makes failures read like "k17 up".
bool operator==(const InputCall& a, const InputCall& b) {
    return a.kind == b.kind && a.value == b.value && a.release == b.release;
}
void PrintTo(const InputCall& c, std::ostream* os) { *os << c.kind << c.value << (c.release ? " up" : ""); }

// Points the engine's imports of keybd_event and mouse_event at the fakes for each test, so
// synthesised input is recorded in g_input.
class CaughtInputKeys : public KeyActionTest {
protected:
    void SetUp() override {
        KeyActionTest::SetUp();
        HMODULE engine = GetModuleHandleA("Vantora.dll");
        keys_patch_ = std::make_unique<ImportPatch>(engine, "user32.dll", "keybd_event",
                                                    reinterpret_cast<void*>(&FakeKeybdEvent));
        wheel_patch_ = std::make_unique<ImportPatch>(engine, "user32.dll", "mouse_event",
                                                     reinterpret_cast<void*>(&FakeMouseEvent));
        // Stops the test before any key is pressed if either patch is not active.
        ASSERT_TRUE(keys_patch_->Active() && wheel_patch_->Active());
        g_input.clear();
    }
    // The patches are undone before the base fixture tears down, the reverse of the setup order.
    void TearDown() override {
        keys_patch_.reset();
        wheel_patch_.reset();
        KeyActionTest::TearDown();
    }
    std::unique_ptr<ImportPatch> keys_patch_, wheel_patch_;

public:
    // Unlike PointAt, it does not read the cursor back; it only checks which window is under the
    // point.
    static bool PointAtBar(HWND window) {
        RECT r{};
        GetWindowRect(window, &r);
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        SetCursorPos(p.x, p.y);
        return WindowFromPoint(p) == window;
    }
};
using ZoomKeys = CaughtInputKeys;
using ArrowScrollKeys = CaughtInputKeys;

// Each case expects Ctrl down, one wheel event and Ctrl up. For the first three cases zoom in is
// -120 and zoom out is +120, the reverse of the last class.
TEST_F(ZoomKeys, CtrlWheelReversedForTheInternetExplorerFamily) {
    Start();
    struct Case {
        const char* cls;
        WPARAM slot;
        int wheel;
    };
    const Case cases[] = {
        {"IEFrame", kSlotZoomIn, -120},  {"IEFrame", kSlotZoomOut, 120},  {"CabinetWClass", kSlotZoomIn, -120},
        {"OpusApp", kSlotZoomIn, 120},   {"OpusApp", kSlotZoomOut, -120},
    };
    for (const Case& c : cases) {
        HWND window = MakeWindow(c.cls, "zoom", kPane, 0, 0, 200, 100);
        ASSERT_TRUE(Front(window)) << c.cls;
        // Cleared for each case, so each comparison sees only that case's key.
        g_input.clear();
        Key(c.slot, 0);
        std::vector<InputCall> expected{{'k', VK_CONTROL, false}, {'w', c.wheel, false}, {'k', VK_CONTROL, true}};
        EXPECT_EQ(g_input, expected) << c.cls;
        DestroyWindow(window);
    }
}

// Both presses add to one list, since only SetUp cleared it, giving eight entries: Ctrl, plus down
// and up, Ctrl up, then the same with minus.
TEST_F(ZoomKeys, NetscapeFamilyTypesCtrlPlusOrMinus) {
    Start();
    HWND window = MakeWindow("MozillaWindowClass", "zoom", kPane, 0, 0, 200, 100);
    ASSERT_TRUE(Front(window));
    Key(kSlotZoomIn, 0);
    Key(kSlotZoomOut, 0);
    std::vector<InputCall> expected{{'k', VK_CONTROL, false},  {'k', VK_OEM_PLUS, false},  {'k', VK_OEM_PLUS, true},
                                    {'k', VK_CONTROL, true},   {'k', VK_CONTROL, false},   {'k', VK_OEM_MINUS, false},
                                    {'k', VK_OEM_MINUS, true}, {'k', VK_CONTROL, true}};
    EXPECT_EQ(g_input, expected);
}

TEST_F(ArrowScrollKeys, BrowserPaneComesToTheFrontAndGetsArrowKeys) {
    Start();
    HWND frame = MakeWindow("IEFrame", "browser", kPane, kLeft, kTop, kWidth, kHeight, nullptr, WS_EX_TOPMOST);
    HWND page = MakeWindow("Internet Explorer_Server", "", WS_CHILD | WS_VISIBLE, 0, 0, kWidth, kHeight,
                           frame);
    // Another window is made foreground, so the final check shows that the key brought the frame
    // forward.
    ASSERT_TRUE(Front(MakeWindow("NotABrowser", "editor", kPane, 0, 0, 100, 100)));
    RECT r{};
    GetWindowRect(page, &r);
    POINT middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    SetCursorPos(middle.x, middle.y);
    ASSERT_EQ(WindowFromPoint(middle), page);
    g_input.clear();
    Key(kSlotScrollLeft, 0);
    // Three left-arrow presses and a single release are expected.
    std::vector<InputCall> expected{{'k', VK_LEFT, false}, {'k', VK_LEFT, false}, {'k', VK_LEFT, false},
                                    {'k', VK_LEFT, true}};
    EXPECT_EQ(g_input, expected);
    EXPECT_EQ(GetForegroundWindow(), frame);
}

// The bar is a child of the sheet child; right arrows are expected instead of scroll messages,
// with the frame ending up in front.
TEST_F(ArrowScrollKeys, WorksheetScrollBarIsDrivenByArrowKeys) {
    Start();
    HWND frame = MakeWindow("ScrollTestBook", "book", kPane, kLeft, kTop, kWidth, kHeight, nullptr, WS_EX_TOPMOST);
    HWND sheet = MakeWindow("EXCEL@", "", WS_CHILD | WS_VISIBLE, 0, 0, kWidth, kHeight, frame);
    HWND bar = MakeWindow("ScrollBar", "", WS_CHILD | WS_VISIBLE | SBS_HORZ, 0, 150, kWidth, 20, sheet);
    ASSERT_TRUE(Front(MakeWindow("NotABook", "editor", kPane, 0, 0, 100, 100)));
    ASSERT_TRUE(PointAtBar(bar));
    g_input.clear();
    SeenMessages().clear();
    Key(kSlotScrollRight, 0);
    Pump();
    std::vector<InputCall> expected{{'k', VK_RIGHT, false}, {'k', VK_RIGHT, false}, {'k', VK_RIGHT, false},
                                    {'k', VK_RIGHT, true}};
    EXPECT_EQ(g_input, expected);
    // No WM_HSCROLL or other recorded message may reach any window for this press.
    EXPECT_TRUE(SeenMessages().empty());
    EXPECT_EQ(GetForegroundWindow(), frame);
}

}  // namespace
