/*
 * Places the engine's small windows and clicks on the desktop. FactsOf gathers a monitor's full
 * and work rectangles, and MainTaskbar reads the shell's task bar. The core placement functions
 * turn these into a position. ClickAt maps a screen point into absolute mouse coordinates over the
 * virtual desktop before pressing and releasing.
 */
#include "placement.h"

#include "screen_place.h"

namespace engine {

namespace {

core::ScreenRect FromRect(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

struct MonitorFacts {
    core::ScreenRect monitor, work;
};

// A monitor's rectangles; the screen and its work area when the monitor cannot be asked.
MonitorFacts FactsOf(HMONITOR monitor) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    // A null monitor or a failed query falls back to the primary screen metrics and the system
    // work area; if even the work area fails, both rectangles are the whole screen.
    if (monitor && GetMonitorInfoA(monitor, &info)) return {FromRect(info.rcMonitor), FromRect(info.rcWork)};
    core::ScreenRect screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    RECT work{};
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0)) return {screen, screen};
    return {screen, FromRect(work)};
}

// The main task bar, where a shell keeps one; its room may be missing from the work area
// (a shell that does not reserve it).
core::TaskbarRect MainTaskbar() {
    core::TaskbarRect bar;
    HWND taskbar = FindWindowA("Shell_TrayWnd", nullptr);
    RECT rect{};
    // Without a task bar window the default TaskbarRect is returned unchanged.
    if (!taskbar || !GetWindowRect(taskbar, &rect)) return bar;
    bar.visible = (GetWindowLongA(taskbar, GWL_STYLE) & WS_VISIBLE) != 0;
    bar.rect = FromRect(rect);
    return bar;
}

}  // namespace

HMONITOR MonitorInFront() { return MonitorFromWindow(GetForegroundWindow(), MONITOR_DEFAULTTOPRIMARY); }

POINT CornerOfMonitor(HMONITOR monitor, int width, int height) {
    MonitorFacts facts = FactsOf(monitor);
    core::ScreenPoint at = core::CornerPlace(facts.monitor, facts.work, MainTaskbar(), width, height);
    return {at.x, at.y};
}

POINT CentreOfMonitor(HMONITOR monitor, int width, int height) {
    MonitorFacts facts = FactsOf(monitor);
    core::ScreenPoint at = core::CentrePlace(facts.monitor, facts.work, width, height);
    return {at.x, at.y};
}

void ClickAt(POINT point) {
    int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    core::ScreenRect desktop{left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                             top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    // An empty virtual desktop leaves nothing to scale against, so no click is made.
    if (desktop.Width() <= 0 || desktop.Height() <= 0) return;
    core::ScreenPoint at = core::AbsoluteMousePoint({point.x, point.y}, desktop);
    const DWORD where = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
    // Move and press go in one event so the button goes down at the new position; the release
    // follows at the same point.
    mouse_event(where | MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, static_cast<DWORD>(at.x), static_cast<DWORD>(at.y), 0,
                0);
    mouse_event(where | MOUSEEVENTF_LEFTUP, static_cast<DWORD>(at.x), static_cast<DWORD>(at.y), 0, 0);
}

}  // namespace engine
