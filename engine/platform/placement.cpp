#include "platform/placement.h"

#include "display_scale.h"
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
    if (!taskbar || !GetWindowRect(taskbar, &rect)) return bar;
    bar.visible = (GetWindowLongA(taskbar, GWL_STYLE) & WS_VISIBLE) != 0;
    bar.rect = FromRect(rect);
    return bar;
}

}  // namespace

HMONITOR MonitorInFront() { return MonitorFromWindow(GetForegroundWindow(), MONITOR_DEFAULTTOPRIMARY); }

core::ScreenRect PlaceFor(HWND window, HMONITOR monitor, core::PlaceKind kind) {
    RECT rect{};
    GetWindowRect(window, &rect);
    if (!monitor) monitor = MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY);
    const MonitorFacts facts = FactsOf(monitor);
    return core::PlaceAtScale(kind, facts.monitor, facts.work, MainTaskbar(), rect.right - rect.left,
                              rect.bottom - rect.top, common::WindowDpi(window), common::MonitorDpi(monitor));
}

void PlaceOnMonitor(HWND window, HMONITOR monitor, core::PlaceKind kind, UINT flags) {
    const core::ScreenRect placed = PlaceFor(window, monitor, kind);
    // Only moved: the size is Windows' to change, with WM_DPICHANGED, once the window is
    // on a monitor of another scale.
    SetWindowPos(window, HWND_TOPMOST, placed.left, placed.top, 0, 0, flags | SWP_NOSIZE);
}

INT_PTR FollowDpiChange(HWND window, WPARAM dpi, LPARAM suggested, core::PlaceKind kind) {
    // The dialog manager's own handling first (it calls this procedure again, which then
    // leaves the message to it).
    static HWND inDefault = nullptr;
    if (inDefault == window) return FALSE;
    HWND outer = inDefault;
    inDefault = window;
    DefDlgProcA(window, kWmDpiChanged, dpi, suggested);
    inDefault = outer;
    const auto* size = reinterpret_cast<const RECT*>(suggested);
    RECT now{};
    if (size && GetWindowRect(window, &now) &&
        (now.right - now.left != size->right - size->left || now.bottom - now.top != size->bottom - size->top))
        SetWindowPos(window, nullptr, 0, 0, size->right - size->left, size->bottom - size->top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    PlaceOnMonitor(window, MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), kind,
                   SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    SetWindowLongPtrA(window, DWLP_MSGRESULT, 0);
    return TRUE;
}

void ClickAt(POINT point) {
    int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    core::ScreenRect desktop{left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                             top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    if (desktop.Width() <= 0 || desktop.Height() <= 0) return;
    core::ScreenPoint at = core::AbsoluteMousePoint({point.x, point.y}, desktop);
    const DWORD where = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
    mouse_event(where | MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, static_cast<DWORD>(at.x), static_cast<DWORD>(at.y), 0,
                0);
    mouse_event(where | MOUSEEVENTF_LEFTUP, static_cast<DWORD>(at.x), static_cast<DWORD>(at.y), 0, 0);
}

}  // namespace engine
