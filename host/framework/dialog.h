#pragma once
// A modal dialog from a dialog template. Every message reaches the virtual
// WindowProc first; a class that overrides it handles what it needs and hands the
// rest to Dialog::WindowProc, which calls OnInitDialog and OnCommand. A message no
// one handles gets the system dialog default.
#include <windows.h>

namespace fw {

class Dialog {
public:
    explicit Dialog(UINT templateId) : templateId_(templateId) {}
    virtual ~Dialog() = default;
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    // Runs the dialog until EndDialog; returns the value given to EndDialog, or -1
    // when the dialog could not be created.
    INT_PTR DoModal(HWND parent = nullptr);
    HWND Window() const { return window_; }

protected:
    // Returns true when the message was handled; result is then the message's
    // answer. False passes it on to the dialog default.
    virtual bool WindowProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    // The answer of WM_INITDIALOG: TRUE lets the system set the focus.
    virtual BOOL OnInitDialog() { return TRUE; }
    // WM_COMMAND; returns whether it was handled. The default sends IDOK and IDCANCEL
    // to OnOK and OnCancel.
    virtual bool OnCommand(WORD id, WORD code, HWND control);
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }

    void EndDialog(INT_PTR result);
    // Centres the window on the work area of its monitor.
    void CenterWindow();

private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    UINT templateId_;
    HWND window_ = nullptr;
};

}  // namespace fw
