#include "subclassed_window.h"

#include <commctrl.h>

namespace fw {

namespace {
constexpr UINT_PTR kSubclassId = 0x464D;  // this framework's mark among a control's subclasses
}

bool SubclassedWindow::Attach(HWND parent, int id) { return Attach(GetDlgItem(parent, id)); }

bool SubclassedWindow::Attach(HWND control) {
    if (window_ || !IsWindow(control)) return false;
    if (!SetWindowSubclass(control, &SubclassedWindow::Proc, kSubclassId, reinterpret_cast<DWORD_PTR>(this)))
        return false;
    window_ = control;
    return true;
}

void SubclassedWindow::Detach() {
    if (!window_) return;
    if (IsWindow(window_)) RemoveWindowSubclass(window_, &SubclassedWindow::Proc, kSubclassId);
    window_ = nullptr;
}

LRESULT SubclassedWindow::CallOriginal(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefSubclassProc(window_, message, wParam, lParam);
}

LRESULT CALLBACK SubclassedWindow::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                        DWORD_PTR data) {
    auto* self = reinterpret_cast<SubclassedWindow*>(data);
    if (message == WM_NCDESTROY) {
        // The control goes away: let it finish, then forget it.
        LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        RemoveWindowSubclass(window, &SubclassedWindow::Proc, kSubclassId);
        self->window_ = nullptr;
        return result;
    }
    return self->WindowProc(message, wParam, lParam);
}

}  // namespace fw
