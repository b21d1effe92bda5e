#pragma once
// Takes over the window procedure of an existing control (a dialog's button, for a
// drawn button): WindowProc sees every message first and hands what it does not
// handle to the control's own procedure with CallOriginal.
#include <windows.h>

namespace fw {

class SubclassedWindow {
public:
    SubclassedWindow() = default;
    virtual ~SubclassedWindow() { Detach(); }
    SubclassedWindow(const SubclassedWindow&) = delete;
    SubclassedWindow& operator=(const SubclassedWindow&) = delete;

    // Attaches to the control `id` of `parent`; false when there is no such control
    // or this object is already attached.
    bool Attach(HWND parent, int id);
    bool Attach(HWND control);
    void Detach();
    HWND Window() const { return window_; }

protected:
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
        return CallOriginal(message, wParam, lParam);
    }
    LRESULT CallOriginal(UINT message, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                 DWORD_PTR self);
    HWND window_ = nullptr;
};

}  // namespace fw
