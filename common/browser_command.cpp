#include "browser_command.h"

namespace common {

namespace {
constexpr size_t kClassChars = 40;
constexpr size_t kFamilyTextChars = 500;
}  // namespace

core::WindowFamily BrowserFamilyOf(HWND window, bool* byClass) {
    char windowClass[kClassChars + 1] = {};
    const bool classRead = GetClassNameA(window, windowClass, sizeof windowClass) > 0;
    if (!classRead) windowClass[0] = 0;
    const bool needsText = core::FamilyNeedsText(windowClass);
    if (byClass) *byClass = classRead && !needsText;
    char text[kFamilyTextChars + 1] = {};
    if (needsText) {
        // GetWindowTextA reads another program's caption without a message, and asks a
        // window of this thread directly; another thread of this program it would make
        // wait, and none of ours is a browser.
        DWORD process = 0;
        DWORD thread = GetWindowThreadProcessId(window, &process);
        bool readable = thread != 0 && (process != GetCurrentProcessId() || thread == GetCurrentThreadId());
        if (!readable || GetWindowTextA(window, text, sizeof text) <= 0) text[0] = 0;
    }
    return core::FamilyOfWindow(windowClass, text);
}

bool PostBrowserAction(HWND window, const core::BrowserAction& action) {
    switch (action.kind) {
    case core::BrowserAction::AppCommand:
        PostMessageA(window, WM_APPCOMMAND, reinterpret_cast<WPARAM>(window), action.value);
        return true;
    case core::BrowserAction::Command: PostMessageA(window, WM_COMMAND, action.value, 0); return true;
    case core::BrowserAction::OpenFavorites:
    case core::BrowserAction::None: break;
    }
    return false;
}

}  // namespace common
