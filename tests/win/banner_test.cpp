// The key banner, the Office keys and the application switcher, through the real engine
// and a test host window.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "banner_text.h"
#include "dpi_scale.h"
#include "endpoint_double.h"
#include "engine_fixture.h"
#include "engine_windows.h"
#include "import_patch.h"
#include "language_table.h"
#include "protocol.h"
#include "screen_shot.h"
#include "test_dpi.h"
#include "test_host.h"

namespace {

constexpr WPARAM kSleepSlot = core::kSlotSleep;  // the press of Sleep does nothing but the banner
constexpr WPARAM kTaskSwitchSlot = 14;

class EngineWindows : public EngineFixture {
protected:
    void TearDown() override {
        for (HWND window : windows_) DestroyWindow(window);
        EngineFixture::TearDown();
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kPowerPointWow);
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kExcelPaths);
    }
    void Start(DWORD options = 0) {
        if (options) SetUserDword("Options", options);
        host_.Init();
        host_.Pump();
        host_.events.clear();
    }
    // One key press and its banner; returns what the banner says.
    std::string Press(WPARAM slot, LPARAM state = 0) {
        host_.Proc(core::kMsgKeyEvent, slot, state);
        AwaitBannerShowing();
        return WindowTextOf(FindBanner());
    }
    HWND Window(const char* title, DWORD exStyle = 0, HWND owner = nullptr, const char* className = nullptr) {
        HWND window = MakeWindow(title, exStyle, owner, className);
        windows_.push_back(window);
        return window;
    }

    static constexpr char kPowerPointWow[] =
        "Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\App Paths\\PowerPnt.exe";
    static constexpr char kExcelPaths[] = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Excel.exe";

    std::vector<HWND> windows_;
};

TEST_F(EngineWindows, BannerNamesTheKeyWhiteOnBlackInTheCorner) {
    Start();
    HWND front = Window("in front");
    ASSERT_TRUE(BringToFront(front));
    EXPECT_EQ(Press(kSleepSlot), "Sleep");
    HWND banner = FindBanner();
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(IsWindowVisible(banner));
    LONG ex = GetWindowLongA(banner, GWL_EXSTYLE);
    EXPECT_TRUE(ex & WS_EX_TOPMOST);
    EXPECT_TRUE(ex & WS_EX_NOACTIVATE);
    // No task-bar button: owned, and a tool window that does not ask for one.
    EXPECT_NE(GetWindow(banner, GW_OWNER), nullptr);
    EXPECT_FALSE(ex & WS_EX_APPWINDOW);
    EXPECT_EQ(GetForegroundWindow(), front) << "the banner must leave the foreground alone";

    RECT rect{};
    GetWindowRect(banner, &rect);
    int right = GetSystemMetrics(SM_CXSCREEN), bottom = GetSystemMetrics(SM_CYSCREEN);
    HWND taskbar = FindWindowA("Shell_TrayWnd", nullptr);
    if (taskbar && IsWindowVisible(taskbar)) {
        RECT bar{};
        GetWindowRect(taskbar, &bar);
        if (bar.left > 0) right -= bar.right - bar.left;
        if (bar.top > 0) bottom -= bar.bottom - bar.top;
    }
    EXPECT_EQ(rect.right, right);
    EXPECT_EQ(rect.bottom, bottom);

    PumpFor(50);
    Shot shot = Capture(banner);
    SaveBitmap(shot, "banner.bmp");
    auto white = std::count(shot.pixels.begin(), shot.pixels.end(), 0xffffffu);
    auto black = std::count(shot.pixels.begin(), shot.pixels.end(), 0u);
    EXPECT_GT(white, 20) << "no text drawn";
    EXPECT_GT(black, static_cast<long>(shot.pixels.size() / 2)) << "no black background";
    // Text and its place at the display's scale, the text whole inside the banner.
    const int dpi = TestDpi();
    int textLeft = shot.width, textTop = shot.height, textBottom = -1;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            if (shot.At(x, y) == 0xffffffu) {
                textLeft = std::min(textLeft, x);
                textTop = std::min(textTop, y);
                textBottom = std::max(textBottom, y);
            }
    std::printf("banner at %d DPI: %d x %d, text from x %d, %d pixels high\n", dpi, shot.width, shot.height, textLeft,
                textBottom - textTop + 1);
    EXPECT_NEAR(textLeft, core::ScaleToDpi(core::kBannerTextX, dpi), core::ScaleToDpi(3, dpi));
    EXPECT_GE(textBottom - textTop + 1, core::LanguageAt(0).pointSize * dpi / 72 / 2) << "the text is not scaled";
    EXPECT_GT(textTop, 0);
    EXPECT_LT(textBottom, shot.height - 1) << "the text is cut";

    // A repaint comes from the memory copy: the text is still there afterwards.
    InvalidateRect(banner, nullptr, TRUE);
    UpdateWindow(banner);
    PumpFor(50);
    Shot repainted = Capture(banner);
    EXPECT_GT(std::count(repainted.pixels.begin(), repainted.pixels.end(), 0xffffffu), 20);
}

// The key's effect first: Back's command is already on its way to the window in front
// when the banner's window work begins. A press the hook carried out itself shows the same
// banner and is not carried out again.
TEST_F(EngineWindows, TheActionComesBeforeTheBannerAndIsNeverRepeated) {
    Start();
    HWND front = Window("in front");
    ASSERT_TRUE(BringToFront(front));
    PumpFor(50);
    auto commandsWaiting = [front] {
        int count = 0;
        MSG msg;
        while (PeekMessageA(&msg, front, WM_APPCOMMAND, WM_APPCOMMAND, PM_REMOVE)) {
            EXPECT_EQ(GET_APPCOMMAND_LPARAM(msg.lParam), APPCOMMAND_BROWSER_BACKWARD);
            ++count;
        }
        return count;
    };
    host_.Proc(core::kMsgKeyEvent, 9, 0);
    EXPECT_EQ(commandsWaiting(), 1);
    HWND banner = FindBanner();
    EXPECT_FALSE(banner && IsWindowVisible(banner)) << "the banner came before the action";
    ASSERT_TRUE(AwaitBannerShowing());
    banner = FindBanner();
    ASSERT_TRUE(banner && IsWindowVisible(banner));
    const std::string text = WindowTextOf(banner);
    EXPECT_FALSE(text.empty());
    PumpFor(1700);  // gone
    ASSERT_FALSE(IsWindowVisible(banner));

    host_.Proc(core::kMsgKeyEvent, 9, core::kKeyActedByHook);
    EXPECT_EQ(commandsWaiting(), 0) << "carried out twice";
    ASSERT_TRUE(AwaitBannerShowing());
    EXPECT_TRUE(IsWindowVisible(banner));
    EXPECT_EQ(WindowTextOf(banner), text);
}

TEST_F(EngineWindows, ASecondPressExtendsTheBannersLife) {
    Start();
    Press(kSleepSlot);
    HWND banner = FindBanner();
    ASSERT_NE(banner, nullptr);
    PumpFor(1000);
    ASSERT_TRUE(IsWindowVisible(banner));
    RECT before{};
    GetWindowRect(banner, &before);
    EXPECT_EQ(Press(core::kSlotWheelUp), "Scroll Up");
    EXPECT_EQ(FindBanner(), banner) << "rewritten in place";
    RECT after{};
    GetWindowRect(banner, &after);
    EXPECT_TRUE(EqualRect(&before, &after)) << "not moved";
    PumpFor(2300);  // a fresh banner would have gone at 1.5 s
    EXPECT_TRUE(IsWindowVisible(banner));
    PumpFor(1600);  // 3.9 s after the second press
    EXPECT_FALSE(IsWindowVisible(banner));
    // The timer that did both presses' window work has stopped with it: a banner gone
    // wakes nothing up.
    Sleep(4 * core::kBannerShowDelayMs);
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, banner, WM_TIMER, WM_TIMER, PM_NOREMOVE)) << "timer " << msg.wParam;
}

TEST_F(EngineWindows, BannerMovesOnlyWhenItsPlaceChanged) {
    Start();
    Press(kSleepSlot);
    HWND banner = FindBanner();
    ASSERT_NE(banner, nullptr);
    RECT corner{};
    GetWindowRect(banner, &corner);
    // Put elsewhere while up: a press only redraws it where it is.
    SetWindowPos(banner, nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Press(core::kSlotWheelUp);
    RECT rect{};
    GetWindowRect(banner, &rect);
    EXPECT_EQ(rect.left, 10);
    // A change of the screen or the work area brings it back to its corner.
    SendMessageA(banner, WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
    GetWindowRect(banner, &rect);
    EXPECT_TRUE(EqualRect(&rect, &corner));
    // Shown again after it went, it is placed afresh.
    SetWindowPos(banner, nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    PumpFor(3200);  // re-shown: it goes 3 s after the last press
    ASSERT_FALSE(IsWindowVisible(banner));
    Press(kSleepSlot);
    GetWindowRect(banner, &rect);
    EXPECT_TRUE(EqualRect(&rect, &corner));
}

TEST_F(EngineWindows, AFreshBannerGoesAfterOneTick) {
    Start();
    Press(kSleepSlot);
    HWND banner = FindBanner();
    ASSERT_NE(banner, nullptr);
    PumpFor(1200);
    EXPECT_TRUE(IsWindowVisible(banner));
    PumpFor(1300);  // 2.5 s: gone, where a re-shown banner would still be up
    EXPECT_FALSE(IsWindowVisible(banner));
    // The window is kept and shown again, as a fresh banner with the new text.
    EXPECT_EQ(Press(core::kSlotWheelDown), "Scroll Down");
    EXPECT_EQ(FindBanner(), banner);
    EXPECT_TRUE(IsWindowVisible(banner));
    PumpFor(2500);
    EXPECT_FALSE(IsWindowVisible(banner));
}

// Counts what a window in front would get if the banner took the activation or focus.
struct FrontCounts {
    int activate = 0, ncActivate = 0, killFocus = 0;
};
FrontCounts g_front;

LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ACTIVATE: ++g_front.activate; break;
    case WM_NCACTIVATE: ++g_front.ncActivate; break;
    case WM_KILLFOCUS: ++g_front.killFocus; break;
    default: break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(EngineWindows, BannersNeverTakeTheFocusFromTheWindowInFront) {
    Start();
    WNDCLASSA wc{};
    wc.lpfnWndProc = CountingProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "BannerFrontWindow";
    RegisterClassA(&wc);
    HWND front = CreateWindowExA(0, wc.lpszClassName, "in front", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 300, 200,
                                 nullptr, nullptr, wc.hInstance, nullptr);
    windows_.push_back(front);
    ASSERT_TRUE(BringToFront(front));
    SetFocus(front);
    PumpFor(50);
    ASSERT_EQ(GetFocus(), front);
    g_front = {};

    // The first press makes the banner; the others redraw it while up, or show it again
    // after it went.
    // Keys whose press does nothing but the banner (state 1: Windows does the volume).
    struct Key { WPARAM slot; LPARAM state; };
    const Key burst[] = {{kSleepSlot, 0}, {core::kSlotVolumeUp, 1}, {core::kSlotMute, 1}, {core::kSlotVolumeDown, 1},
                         {kSleepSlot, 0}};
    for (int round = 0; round < 2; ++round) {
        for (const Key& key : burst) {
            Press(key.slot, key.state);
            ASSERT_TRUE(IsWindowVisible(FindBanner())) << key.slot;
            EXPECT_EQ(GetForegroundWindow(), front) << key.slot;
            PumpFor(20);
        }
        PumpFor(3200);  // the banner goes
        EXPECT_FALSE(IsWindowVisible(FindBanner()));
    }
    EXPECT_EQ(g_front.activate, 0);
    EXPECT_EQ(g_front.ncActivate, 0);
    EXPECT_EQ(g_front.killFocus, 0);
    EXPECT_EQ(GetForegroundWindow(), front);
    EXPECT_EQ(GetFocus(), front);
}

// The stored "Language" chooses the banner's words (Japanese ones: tests/win/any_name_test.cpp,
// which runs in UTF-8 as the suite does).
TEST_F(EngineWindows, TheStoredLanguageChoosesTheBannersWords) {
    SetUserDword("Language", 2);
    Start();
    EXPECT_EQ(Press(core::kSlotVolumeDown, 1).rfind("Leiser  ", 0), 0u);
    EXPECT_EQ(Press(kSleepSlot), "Standby");
    HWND banner = FindBanner();
    ASSERT_NE(banner, nullptr);
    PumpFor(50);
    Shot shot = Capture(banner);
    EXPECT_GT(std::count(shot.pixels.begin(), shot.pixels.end(), 0xffffffu), 20) << "no text drawn";
}

TEST_F(EngineWindows, SlotsWithoutANameShowNothing) {
    Start();
    for (WPARAM slot : {WPARAM{40}, WPARAM{41}}) {
        Press(slot, 0);
        EXPECT_EQ(FindBanner(), nullptr) << slot;
    }
    // Nor do they take away the banner of a key just before them, still to be shown.
    host_.Proc(core::kMsgKeyEvent, core::kSlotPlayPause, 0);
    EXPECT_EQ(Press(40, 0), "Play Pause");
}

TEST_F(EngineWindows, SwitchedOffBannerStillRunsTheAction) {
    Start(core::kOptionNoBanner);
    EndpointDouble endpoint;
    ASSERT_TRUE(endpoint.Active());
    endpoint.level = 0.5f;
    Press(core::kSlotVolumeUp);
    EXPECT_EQ(FindBanner(), nullptr);
    ASSERT_EQ(endpoint.levelsSet.size(), 1u);
    EXPECT_FLOAT_EQ(endpoint.levelsSet[0], 0.51f);
}

TEST_F(EngineWindows, OfficeKeysSayWhenTheyCannotAct) {
    Start(core::kOptionWordOff);
    HWND word = Window("Document1 - Word", 0, nullptr, "OpusApp");
    HWND front = Window("in front");
    ASSERT_TRUE(BringToFront(front));
    EXPECT_EQ(Press(7), "Not activated");
    PumpFor(50);
    EXPECT_EQ(GetForegroundWindow(), front) << "a switched-off Word key does nothing";
    EXPECT_EQ(Press(8), "Not installed");
    EXPECT_NE(GetForegroundWindow(), word);
}

TEST_F(EngineWindows, OfficeKeysActOnARunningOrInstalledProgram) {
    // Only the 32-bit registration of PowerPoint: it still counts as installed.
    std::string probe = TestFolder() + "probes\\quiet.exe";
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kPowerPointWow, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(probe.c_str()),
                   static_cast<DWORD>(probe.size() + 1));
    RegCloseKey(key);
    Start();

    HWND word = Window("Document1 - Word", 0, nullptr, "OpusApp");
    HWND front = Window("in front");
    ShowWindow(word, SW_MINIMIZE);
    ASSERT_TRUE(BringToFront(front));
    EXPECT_EQ(Press(7), "Not installed");  // no App Paths entry for Word, yet it runs:
    PumpFor(100);
    EXPECT_EQ(GetForegroundWindow(), word) << WindowTextOf(GetForegroundWindow());
    EXPECT_FALSE(IsIconic(word));

    EXPECT_EQ(Press(6), "PowerPoint");
}

TEST_F(EngineWindows, TheSystemsVolumeControlIsBroughtForwardInsteadOfTheVolumeWindow) {
    Start(core::kOptionVolumeWindow);
    HWND system = Window("Volume Control", 0, nullptr, "Volume Control");
    HWND front = Window("in front");
    ASSERT_TRUE(BringToFront(front));
    Press(core::kSlotVolumeUp);
    PumpFor(50);
    EXPECT_EQ(GetForegroundWindow(), system);
    EXPECT_EQ(FindDialogWithChild(1027), nullptr);
}

// Wine never reports a high-contrast scheme, so the engine's question is answered here:
// on, as Windows answers it while the user has chosen one. Everything else goes through.
BOOL WINAPI HighContrastOnAnswer(UINT action, UINT size, void* data, UINT update) {
    if (action == SPI_GETHIGHCONTRAST && data) {
        static_cast<HIGHCONTRASTA*>(data)->dwFlags = HCF_HIGHCONTRASTON;
        return TRUE;
    }
    return SystemParametersInfoA(action, size, data, update);
}

// A scheme's colours for the time of a test, the user's own back afterwards.
class SchemeColours {
public:
    SchemeColours(std::initializer_list<std::pair<int, COLORREF>> colours) {
        for (const auto& [element, colour] : colours) {
            elements_.push_back(element);
            saved_.push_back(GetSysColor(element));
            wanted_.push_back(colour);
        }
        SetSysColors(static_cast<int>(elements_.size()), elements_.data(), wanted_.data());
    }
    ~SchemeColours() { SetSysColors(static_cast<int>(elements_.size()), elements_.data(), saved_.data()); }

private:
    std::vector<int> elements_;
    std::vector<COLORREF> saved_, wanted_;
};

uint32_t ShotColour(COLORREF colour) { return GetRValue(colour) << 16 | GetGValue(colour) << 8 | GetBValue(colour); }

// In a high-contrast scheme the banner and the volume window draw in its colours (the
// banner white on black no more), each text on the face of its own pair.
TEST_F(EngineWindows, InHighContrastTheBannerAndTheVolumeWindowTakeTheSchemesColours) {
    Start(core::kOptionVolumeWindow);
    ImportPatch patch(GetModuleHandleA("Vantora.dll"), "user32.dll", "SystemParametersInfoA",
                      reinterpret_cast<void*>(HighContrastOnAnswer));
    ASSERT_TRUE(patch.Active());
    // Navy and yellow, dark green and cyan: nothing the engine draws otherwise.
    const COLORREF window = RGB(0, 0, 96), windowText = RGB(255, 255, 0), face = RGB(0, 64, 0),
                   faceText = RGB(0, 255, 255);
    SchemeColours scheme{{COLOR_WINDOW, window}, {COLOR_WINDOWTEXT, windowText}, {COLOR_BTNFACE, face},
                         {COLOR_BTNTEXT, faceText}};
    HWND front = Window("in front");
    struct Case {
        const char* what;
        HWND (*open)(TestHost&);
        COLORREF background, text;
        const char* shot;
    };
    const Case cases[] = {
        {"banner", [](TestHost& host) {
             host.Proc(core::kMsgKeyEvent, kSleepSlot, 0);
             AwaitBannerShowing();
             return FindBanner();
         }, window, windowText, "banner-high-contrast.bmp"},
        {"volume window", [](TestHost& host) {
             host.Proc(core::kMsgKeyEvent, core::kSlotVolumeUp, 0);
             return FindDialogWithChild(1027);
         }, face, faceText, "volume-high-contrast.bmp"},
    };
    for (const Case& c : cases) {
        BringToFront(front);
        HWND shown = c.open(host_);
        ASSERT_TRUE(IsWindow(shown)) << c.what;
        PumpFor(100);
        const Shot shot = Capture(shown);
        SaveBitmap(shot, c.shot);
        const auto background = std::count(shot.pixels.begin(), shot.pixels.end(), ShotColour(c.background));
        const auto text = std::count(shot.pixels.begin(), shot.pixels.end(), ShotColour(c.text));
        EXPECT_GT(background, static_cast<long>(shot.pixels.size() / 2)) << c.what << ": not on the scheme's face";
        EXPECT_GT(text, 20) << c.what << ": no text in the scheme's colour";
    }
}

std::set<HWND> Listed(HWND switcher) {
    HWND list = GetDlgItem(switcher, 1045);
    std::set<HWND> out;
    int count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        LVITEMA item{};
        item.mask = LVIF_PARAM;
        item.iItem = i;
        SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
        out.insert(reinterpret_cast<HWND>(item.lParam));
    }
    return out;
}

void Select(HWND switcher, HWND window) {
    HWND list = GetDlgItem(switcher, 1045);
    int count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        LVITEMA item{};
        item.mask = LVIF_PARAM;
        item.iItem = i;
        SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
        LVITEMA state{};
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        state.state = reinterpret_cast<HWND>(item.lParam) == window ? state.stateMask : 0;
        SendMessageA(list, LVM_SETITEMSTATE, i, reinterpret_cast<LPARAM>(&state));
    }
}

HWND FindSwitcher() { return FindWindowA(nullptr, "Application Switch"); }

// The bottom-right corner where the banner and the lock status window go on this one
// monitor: the screen's, less a visible task bar docked at the right or the bottom.
POINT ScreenCorner() {
    POINT corner{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    HWND taskbar = FindWindowA("Shell_TrayWnd", nullptr);
    if (taskbar && IsWindowVisible(taskbar)) {
        RECT bar{};
        GetWindowRect(taskbar, &bar);
        if (bar.left > 0) corner.x -= bar.right - bar.left;
        if (bar.top > 0) corner.y -= bar.bottom - bar.top;
    }
    return corner;
}

// Told that it is now on a monitor of twice the scale (as Windows tells a window moved
// there, with the rectangle it suggests), each of the engine's small windows takes the
// size suggested, places itself from that size where it belongs (the corner or the
// middle, inside the screen) rather than where the suggestion put it, and the banner
// draws all of its new area.
TEST_F(EngineWindows, OnAnotherScaleEachWindowTakesItsSizeAndPlacesItselfFromIt) {
    Start(core::kOptionVolumeWindow);
    HWND front = Window("in front");
    ASSERT_TRUE(BringToFront(front));
    // Each opened in turn (a key press closes the lock status window).
    struct Case {
        const char* what;
        HWND (*open)(TestHost&);
        bool corner;
        bool banner = false;
    };
    const Case cases[] = {
        {"volume window", [](TestHost& host) {
             host.Proc(core::kMsgKeyEvent, core::kSlotVolumeUp, 0);
             return FindDialogWithChild(1027);
         }, false},
        {"switcher", [](TestHost& host) {
             host.Proc(core::kMsgKeyEvent, kTaskSwitchSlot, 0);
             return FindSwitcher();
         }, false},
        {"banner", [](TestHost& host) {
             host.Proc(core::kMsgKeyEvent, kSleepSlot, 0);
             AwaitBannerShowing();
             return FindBanner();
         }, true, true},
        {"lock status window", [](TestHost& host) {
             host.Proc(core::kMsgLockIconMouse, 7900, WM_LBUTTONDOWN);
             return FindDialogWithChild(1039);
         }, true},
    };
    const POINT corner = ScreenCorner();
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    for (const Case& c : cases) {
        BringToFront(front);
        const HWND window = c.open(host_);
        ASSERT_TRUE(IsWindow(window)) << c.what;
        RECT before{};
        GetWindowRect(window, &before);
        const int width = before.right - before.left, height = before.bottom - before.top;
        // Windows suggests the size at the new scale where the window happened to be.
        RECT suggested{before.left / 2, before.top / 2, before.left / 2 + 2 * width, before.top / 2 + 2 * height};
        const int dpi = 2 * TestDpi();
        SendMessageA(window, 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        PumpFor(50);
        RECT after{};
        GetWindowRect(window, &after);
        EXPECT_EQ(after.right - after.left, 2 * width) << c.what;
        EXPECT_EQ(after.bottom - after.top, 2 * height) << c.what;
        EXPECT_TRUE(after.left >= 0 && after.top >= 0 && after.right <= screenWidth && after.bottom <= screenHeight)
            << c.what << " runs past the screen";
        if (c.corner) {
            EXPECT_EQ(after.right, corner.x) << c.what;
            EXPECT_EQ(after.bottom, corner.y) << c.what;
        } else {
            EXPECT_LE(std::abs(after.left + after.right - screenWidth), 1) << c.what << " in the middle";
        }
        if (c.banner) {
            // All of it drawn: right of the old size (the text is at the left) only black.
            const Shot shot = Capture(window);
            SaveBitmap(shot, "banner-rescaled.bmp");
            ASSERT_EQ(shot.width, 2 * width);
            // (Its frame's few pixels at the edge are the system's to draw.)
            const int frame = GetSystemMetrics(SM_CXEDGE) + 1;
            int other = 0;
            for (int y = frame; y < shot.height - frame; ++y)
                for (int x = width; x < shot.width - frame; ++x) other += shot.At(x, y) != 0u;
            EXPECT_EQ(other, 0) << "the banner's new area is not drawn";
        }
    }
    EXPECT_EQ(host_.Pause(), 1);
}

TEST_F(EngineWindows, TaskSwitchListsApplicationsAndSwitchesOnTheSecondPress) {
    Start();
    HWND first = Window("first application");
    HWND second = Window("second application");
    HWND tool = Window("a tool window", WS_EX_TOOLWINDOW);
    HWND owned = Window("an owned pop-up", 0, first);
    ASSERT_TRUE(BringToFront(first));
    Press(kTaskSwitchSlot);
    HWND switcher = FindSwitcher();
    ASSERT_NE(switcher, nullptr);
    EXPECT_TRUE(IsWindowVisible(switcher));
    EXPECT_EQ(Listed(switcher), (std::set<HWND>{first, second}));
    EXPECT_FALSE(Listed(switcher).count(tool) || Listed(switcher).count(owned) || Listed(switcher).count(switcher));

    // The entries' texts are the windows' titles, given on demand.
    char text[64] = {};
    LVITEMA item{};
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(GetDlgItem(switcher, 1045), LVM_GETITEMTEXTA, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_TRUE(std::string(text) == "first application" || std::string(text) == "second application") << text;

    Select(switcher, second);
    Press(kTaskSwitchSlot);
    PumpFor(100);
    EXPECT_EQ(GetForegroundWindow(), second);
    EXPECT_FALSE(IsWindow(switcher));
}

TEST_F(EngineWindows, SwitchButtonActsAndTheNextListStillWorks) {
    Start();
    HWND first = Window("first application");
    HWND second = Window("second application");
    for (HWND wanted : {second, first}) {
        Press(kTaskSwitchSlot);
        HWND switcher = FindSwitcher();
        ASSERT_NE(switcher, nullptr);
        Select(switcher, wanted);
        SendMessageA(GetDlgItem(switcher, IDOK), BM_CLICK, 0, 0);
        PumpFor(100);
        EXPECT_EQ(GetForegroundWindow(), wanted);
        EXPECT_FALSE(IsWindow(switcher));
    }
}

TEST_F(EngineWindows, TearDownClosesTheEnginesWindows) {
    Start();
    Window("an application");
    Press(kTaskSwitchSlot);
    ASSERT_NE(FindSwitcher(), nullptr);
    ASSERT_NE(FindBanner(), nullptr);
    EXPECT_EQ(host_.Pause(), 1);
    EXPECT_EQ(FindSwitcher(), nullptr);
    EXPECT_EQ(FindBanner(), nullptr);
}

}  // namespace

namespace {

BOOL CALLBACK CountDialogs(HWND window, LPARAM count) {
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    if (std::string(name) == "#32770") ++*reinterpret_cast<int*>(count);
    return TRUE;
}

// The host frees the engine as soon as tear-down reports 1; a window left behind (the
// volume window lives 1.5 to 3 s) would then run unloaded code at its next timer tick.
TEST(EngineTearDown, NoWindowOrTimerOutlivesTheUnloadedEngine) {
    ASSERT_NE(LoadHookDouble("hookdouble"), nullptr);
    ClearSettings();
    SetUserDword("Options", core::kOptionVolumeWindow);
    auto host = std::make_unique<TestHost>();
    ASSERT_TRUE(host->Loaded());
    host->Init();
    host->Pump();
    HWND application = MakeWindow("an application");
    host->Proc(core::kMsgKeyEvent, core::kSlotVolumeUp, 0);
    host->Proc(core::kMsgKeyEvent, kTaskSwitchSlot, 0);
    HWND volume = FindDialogWithChild(1027);
    ASSERT_NE(volume, nullptr);
    ASSERT_NE(FindBanner(), nullptr);  // its showing still to come, on the banner's timer
    ASSERT_NE(FindSwitcher(), nullptr);

    EXPECT_EQ(host->Pause(), 1);
    EXPECT_FALSE(IsWindow(volume));
    host.reset();
    ASSERT_EQ(GetModuleHandleA("Vantora.dll"), nullptr) << "the engine is still loaded: nothing would be shown";
    PumpFor(2000);
    int dialogs = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountDialogs, reinterpret_cast<LPARAM>(&dialogs));
    EXPECT_EQ(dialogs, 0);
    DestroyWindow(application);
    ClearSettings();
}

// Visible buttons of the task bar (Wine's, in its virtual desktop named "shell"); they
// carry no text, so they are counted.
int TaskBarButtons() {
    int count = 0;
    HWND taskbar = FindWindowA("Shell_TrayWnd", nullptr);
    for (HWND child = GetWindow(taskbar, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char name[16] = {};
        GetClassNameA(child, name, sizeof name);
        if (IsWindowVisible(child) && _stricmp(name, "Button") == 0) ++count;
    }
    return count;
}

TEST_F(EngineWindows, BannerHasNoTaskBarButton) {
    ASSERT_NE(FindWindowA("Shell_TrayWnd", nullptr), nullptr) << "run this test in a Wine virtual desktop";
    Start();
    PumpFor(300);
    int before = TaskBarButtons();
    for (WPARAM slot : {kSleepSlot, WPARAM{core::kSlotWheelUp}}) {  // made, then redrawn
        Press(slot);
        ASSERT_TRUE(IsWindowVisible(FindBanner()));
        PumpFor(300);
        EXPECT_EQ(TaskBarButtons(), before) << slot;
    }
    // The control: an ordinary window of this program gets a button, so one would be seen.
    Window("taskbar control");
    PumpFor(300);
    EXPECT_EQ(TaskBarButtons(), before + 1);
}

}  // namespace
