// The engine's small windows on a desktop of two monitors: the key banner, the lock
// status window, the volume window and the task switcher appear on the monitor of the
// window in front.
// Runs where Wine reports two monitors (tests/monitors/run.sh); elsewhere it is skipped.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <vector>

#include "engine_fixture.h"
#include "engine_windows.h"
#include "protocol.h"
#include "test_host.h"

namespace {

struct Monitor {
    RECT whole, work;
    bool primary;
};

std::vector<Monitor> Monitors() {
    std::vector<Monitor> found;
    EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR monitor, HDC, LPRECT, LPARAM data) -> BOOL {
            MONITORINFO info{};
            info.cbSize = sizeof info;
            if (GetMonitorInfoA(monitor, &info))
                reinterpret_cast<std::vector<Monitor>*>(data)->push_back(
                    {info.rcMonitor, info.rcWork, (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

::testing::AssertionResult OnMonitor(HWND window, const Monitor& monitor) {
    RECT rect{};
    if (!window || !GetWindowRect(window, &rect)) return ::testing::AssertionFailure() << "no window";
    if (!Inside(rect, monitor.work))
        return ::testing::AssertionFailure() << "at " << rect.left << "," << rect.top << "-" << rect.right << ","
                                             << rect.bottom << ", not in the work area " << monitor.work.left << ","
                                             << monitor.work.top << "-" << monitor.work.right << ","
                                             << monitor.work.bottom;
    return ::testing::AssertionSuccess();
}

// A window in the middle of a monitor that belongs to a thread of its own, as another
// program's window does; it lives as long as the object.
class ForeignWindow {
public:
    explicit ForeignWindow(const Monitor& monitor) : ready_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
        const RECT& m = monitor.whole;
        const RECT at{(m.left + m.right) / 2 - 150, (m.top + m.bottom) / 2 - 100, 300, 200};
        thread_ = std::thread([this, at] {
            threadId_ = GetCurrentThreadId();
            window_ = CreateWindowExA(0, "STATIC", "another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, at.left, at.top,
                                      at.right, at.bottom, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
            SetEvent(ready_);
            MSG message;
            while (window_ && GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
            if (window_) DestroyWindow(window_);
        });
        WaitForSingleObject(ready_, 5000);
    }
    ~ForeignWindow() {
        PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
        thread_.join();
        CloseHandle(ready_);
    }
    HWND window() const { return window_; }

private:
    HANDLE ready_;
    HWND window_ = nullptr;
    DWORD threadId_ = 0;
    std::thread thread_;
};

class TwoMonitors : public EngineFixture {
protected:
    void SetUp() override {
        // tests/monitors/run.sh promises two monitors; anywhere else one is no fault.
        char promised[4] = {};
        if (!GetEnvironmentVariableA("CORVO_TWO_MONITORS", promised, sizeof promised)) {
            if (GetSystemMetrics(SM_CMONITORS) < 2) GTEST_SKIP() << "one monitor here; tests/monitors/run.sh has two";
        }
        ASSERT_GE(GetSystemMetrics(SM_CMONITORS), 2) << "Wine reports one monitor";
        ASSERT_NO_FATAL_FAILURE(EngineFixture::SetUp());
        monitors_ = Monitors();
        ASSERT_EQ(monitors_.size(), 2u);
    }
    void TearDown() override {
        if (host_.Loaded()) host_.Pause();
        for (HWND window : windows_) DestroyWindow(window);
        EngineFixture::TearDown();
    }
    // A window in the middle of the monitor, in front.
    HWND FrontWindowOn(const Monitor& monitor) {
        HWND window = MakeWindow("in front");
        windows_.push_back(window);
        const RECT& m = monitor.whole;
        SetWindowPos(window, nullptr, (m.left + m.right) / 2 - 150, (m.top + m.bottom) / 2 - 100, 300, 200,
                     SWP_NOZORDER);
        EXPECT_TRUE(BringToFront(window));
        EXPECT_EQ(MonitorFromWindow(window, MONITOR_DEFAULTTONULL),
                  MonitorFromPoint({(m.left + m.right) / 2, (m.top + m.bottom) / 2}, MONITOR_DEFAULTTONULL));
        return window;
    }

    std::vector<Monitor> monitors_;
    std::vector<HWND> windows_;
};

TEST_F(TwoMonitors, BannerStatusVolumeWindowAndSwitcherAppearWhereTheUserWorks) {
    SetUserDword("Options", core::kOptionCapsIcon | core::kOptionVolumeWindow);
    Start();
    // The second monitor first: the windows are made there, then move with the user.
    for (const Monitor* monitor : {&monitors_[monitors_[0].primary ? 1 : 0], &monitors_[monitors_[0].primary ? 0 : 1]}) {
        SCOPED_TRACE(monitor->primary ? "primary monitor" : "second monitor");
        HWND front = FrontWindowOn(*monitor);

        host_.Proc(core::kMsgKeyEvent, core::kSlotSleep, 0);
        EXPECT_TRUE(AwaitBannerShowing());
        HWND banner = FindBanner();
        EXPECT_TRUE(OnMonitor(banner, *monitor));
        RECT rect{};
        GetWindowRect(banner, &rect);
        EXPECT_EQ(rect.right, monitor->work.right) << "the bottom-right corner";
        EXPECT_EQ(rect.bottom, monitor->work.bottom);
        EXPECT_EQ(GetForegroundWindow(), front);

        host_.Proc(core::kMsgLockIconMouse, 7900, WM_LBUTTONDOWN);
        HWND status = FindDialogWithChild(1039);
        EXPECT_TRUE(OnMonitor(status, *monitor));
        GetWindowRect(status, &rect);
        EXPECT_EQ(rect.right, monitor->work.right);
        EXPECT_EQ(rect.bottom, monitor->work.bottom);
        host_.Proc(core::kMsgLockIconMouse, 7900, WM_LBUTTONDOWN);  // closes it
        EXPECT_FALSE(IsWindow(status));

        BringToFront(front);
        host_.Proc(core::kMsgKeyEvent, core::kSlotVolumeUp, 0);
        HWND volume = FindDialogWithChild(1027);
        EXPECT_TRUE(OnMonitor(volume, *monitor));
        GetWindowRect(volume, &rect);
        const RECT& m = monitor->whole;
        EXPECT_LE(std::abs((rect.left + rect.right) - (m.left + m.right)), 1) << "in the middle";
        // Its click, which gives it the focus, lands on it wherever it is.
        PumpFor(100);
        POINT cursor{};
        GetCursorPos(&cursor);
        EXPECT_EQ(cursor.x, rect.left + 2);
        EXPECT_EQ(cursor.y, rect.top + 2);
        if (volume) DestroyWindow(volume);

        // The switcher in the middle of that monitor, not of the primary one nor of the
        // one the pointer is on, also when the window in front is another program's (the
        // engine's thread then has no active window a dialog could be centred on).
        const Monitor& other = &monitors_[0] == monitor ? monitors_[1] : monitors_[0];
        SetCursorPos((other.whole.left + other.whole.right) / 2, (other.whole.top + other.whole.bottom) / 2);
        ForeignWindow foreign(*monitor);
        ASSERT_TRUE(foreign.window());
        SetForegroundWindow(foreign.window());
        PumpFor(50);
        ASSERT_EQ(GetForegroundWindow(), foreign.window());
        host_.Proc(core::kMsgKeyEvent, 14 /* Task Switch */, 0);
        HWND switcher = FindWindowA(nullptr, "Application Switch");
        EXPECT_TRUE(OnMonitor(switcher, *monitor));
        GetWindowRect(switcher, &rect);
        EXPECT_LE(std::abs((rect.left + rect.right) - (m.left + m.right)), 1) << "in the middle";
        EXPECT_LE(std::abs((rect.top + rect.bottom) - (m.top + m.bottom)), 1) << "in the middle";
        if (switcher) PostMessageA(switcher, WM_CLOSE, 0, 0);
        PumpFor(100);
        EXPECT_FALSE(IsWindow(switcher));
        // A press while the banner is up only rewrites it where it is (the volume key's
        // did); it goes 3 s after, and the next one appears where the user works then.
        BringToFront(front);
        for (int waited = 0; waited < 3500 && IsWindowVisible(banner); waited += 100) PumpFor(100);
        EXPECT_FALSE(IsWindowVisible(banner));
    }
}

}  // namespace
