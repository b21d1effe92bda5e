#include "other_windows.h"

#include <cstring>
#include <mutex>
#include <vector>

#include "text_cut.h"

namespace common {

namespace {
constexpr UINT kBoundedFlags = SMTO_ABORTIFHUNG | SMTO_BLOCK;
constexpr size_t kMaxTextBytes = 65536;

// A window that did not answer is not asked again for a while: the switcher asks every
// window several times per key press, and a hung one should cost one time-out, not one
// per question. A program that was only busy is asked again after this pause.
constexpr DWORD kSilenceMemoryMs = 2000;
constexpr size_t kSilentWindows = 8;

struct SilentWindow {
    HWND window = nullptr;
    DWORD since = 0;
};

std::mutex g_silentLock;
SilentWindow g_silent[kSilentWindows];
size_t g_nextSilent = 0;

bool RecentlySilent(HWND window) {
    std::lock_guard<std::mutex> hold(g_silentLock);
    DWORD now = GetTickCount();
    for (const SilentWindow& s : g_silent)
        if (s.window == window && now - s.since < kSilenceMemoryMs) return true;
    return false;
}

void RememberSilent(HWND window) {
    std::lock_guard<std::mutex> hold(g_silentLock);
    g_silent[g_nextSilent] = {window, GetTickCount()};
    g_nextSilent = (g_nextSilent + 1) % kSilentWindows;
}

// A text cut to the buffer may end in part of a character (UTF-8 has up to four bytes
// for one): that part goes.
std::string Whole(const char* text) {
    std::string whole(text);
    whole.resize(core::CompleteLength(whole, GetACP()));
    return whole;
}
}  // namespace

std::string WindowClass(HWND window, size_t maxChars) {
    char name[256] = {};
    if (!window) return {};
    if (maxChars >= sizeof name) maxChars = sizeof name - 1;
    int length = GetClassNameA(window, name, static_cast<int>(maxChars + 1));
    return length > 0 ? std::string(name, static_cast<size_t>(length)) : std::string();
}

bool SendBounded(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR* result) {
    DWORD_PTR answer = 0;
    bool answered = window && !RecentlySilent(window) &&
                    SendMessageTimeoutA(window, message, wParam, lParam, kBoundedFlags, kAnswerTimeoutMs, &answer) != 0;
    if (!answered && window && IsWindow(window) && !RecentlySilent(window)) RememberSilent(window);
    if (result) *result = answered ? answer : 0;
    return answered;
}

bool Answers(HWND window) { return SendBounded(window, WM_NULL, 0, 0); }

std::string WindowText(HWND window, size_t bytes) {
    if (!window || bytes == 0) return {};
    if (bytes > kMaxTextBytes) bytes = kMaxTextBytes;
    // One byte more than offered, so the text is terminated whatever the window copies.
    std::vector<char> text(bytes + 1, 0);
    if (!SendBounded(window, WM_GETTEXT, bytes, reinterpret_cast<LPARAM>(text.data()))) return {};
    text[bytes] = 0;
    return Whole(text.data());
}

std::string WholeWindowText(HWND window) {
    DWORD_PTR length = 0;
    if (!window || !SendBounded(window, WM_GETTEXTLENGTH, 0, 0, &length)) return {};
    // The length may count short (a multi-byte code page, a text that grew): read again
    // with more room while a read fills all of it.
    size_t room = static_cast<size_t>(length) + 2;
    while (room <= kMaxTextBytes) {
        std::vector<char> text(room + 1, 0);
        if (!SendBounded(window, WM_GETTEXT, room, reinterpret_cast<LPARAM>(text.data()))) return {};
        text[room] = 0;
        const size_t got = std::strlen(text.data());
        if (got + 1 < room) return std::string(text.data(), got);
        room *= 2;
    }
    return {};
}

std::string WindowCaption(HWND window, size_t bytes) {
    if (!window || bytes == 0) return {};
    DWORD process = 0;
    DWORD thread = GetWindowThreadProcessId(window, &process);
    // GetWindowTextA sends WM_GETTEXT to a window of this program, which waits for a
    // thread of ours that may be hung.
    if (process == GetCurrentProcessId() && thread != GetCurrentThreadId()) return WindowText(window, bytes);
    if (bytes > kMaxTextBytes) bytes = kMaxTextBytes;
    std::vector<char> text(bytes, 0);
    int length = GetWindowTextA(window, text.data(), static_cast<int>(bytes));
    if (length <= 0) return {};
    text[bytes - 1] = 0;
    return Whole(text.data());
}

bool IsOwnThreadWindow(HWND window) {
    return window && GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId();
}

void ShowAnyWindow(HWND window, int command) {
    if (!window) return;
    if (IsOwnThreadWindow(window)) {
        ShowWindow(window, command);
    } else {
        ShowWindowAsync(window, command);
    }
}

void RaiseWindow(HWND window) {
    if (!window) return;
    UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    if (!IsOwnThreadWindow(window)) flags |= SWP_ASYNCWINDOWPOS;
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, flags);
}

void BringForward(HWND window) {
    if (!window) return;
    if (IsOwnThreadWindow(window)) {
        BringWindowToTop(window);
    } else {
        RaiseWindow(window);
    }
    // Another thread's activation is only requested; it never waits for that thread.
    SetForegroundWindow(window);
}

HWND TopLevelOf(HWND window) {
    while (window && (GetWindowLongPtrA(window, GWL_STYLE) & WS_CHILD)) {
        HWND parent = GetParent(window);
        if (!parent) break;
        window = parent;
    }
    return window;
}

}  // namespace common
