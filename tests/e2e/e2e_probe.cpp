// The end-to-end test's hand inside the Wine desktop: finds windows, posts messages to
// the tray host, and reports on stdout. Runs in the same Wine desktop as Belmor.exe,
// since windows are found per desktop.
//   e2e_probe exists CLASS MS            a window of the class, shown or not
//   e2e_probe visible CLASS TITLE MS     a shown window of the class and title; prints its rectangle
//   e2e_probe gone CLASS TITLE MS        waits until no such window is shown
//   e2e_probe foreground                 prints the class and title of the window in front
//   e2e_probe resume                     posts 2056 (PBT_APMRESUMEAUTOMATIC) to the host window
//   e2e_probe close CLASS                posts WM_CLOSE to the window of the class
//   e2e_probe exit-host                  chooses "Exit keyboard program" of the host
//   e2e_probe tray MS                    waits until the host's tray icon exists
//   e2e_probe settings PAGE              asks the host to show the engine's settings sheet on PAGE
//   e2e_probe cancel-sheet               presses Cancel of the engine's settings sheet
//   e2e_probe lock-status MS             clicks the Caps Lock icon, prints the state its status
//                                        window shows ("On"/"Off"), and clicks again to close it
//   e2e_probe sheet MS                   waits for the settings sheet (in any language); prints
//                                        its rectangle, then one line per shown control of its
//                                        page: the rectangle, and the control's id
//   e2e_probe hold FILE READY MS         opens FILE with no sharing but reading, creates the
//                                        file READY, and keeps FILE open MS milliseconds
// Rectangles are "x y width height" on the screen.
// A TITLE of "*" stands for any title.
// Exit code 0 when done or found, 1 when not, 2 for a wrong command line.
#include <windows.h>
#include <shellapi.h>
#include <prsht.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host_protocol.h"
#include "protocol.h"
#include "resource.h"

namespace {

constexpr char kHostClass[] = "BELMOR";
constexpr DWORD kPollMs = 20;
constexpr size_t kTextChars = 256;

bool WaitFor(HWND (*find)(const char*, const char*), const char* className, const char* title, DWORD ms,
             HWND* found) {
    const DWORD start = GetTickCount();
    for (;;) {
        if ((*found = find(className, title)) != nullptr) return true;
        if (GetTickCount() - start > ms) return false;
        Sleep(kPollMs);
    }
}

HWND AnyOfClass(const char* className, const char*) { return FindWindowA(className, nullptr); }

HWND ShownWithTitle(const char* className, const char* title) {
    if (std::strcmp(title, "*") == 0) title = nullptr;
    for (HWND w = FindWindowExA(nullptr, nullptr, className, title); w;
         w = FindWindowExA(nullptr, w, className, title))
        if (IsWindowVisible(w)) return w;
    return nullptr;
}

// Asking the shell to change nothing about an icon succeeds only while it exists.
HWND HostWithTrayIcon(const char*, const char*) {
    HWND host = FindWindowA(kHostClass, nullptr);
    if (!host) return nullptr;
    NOTIFYICONDATAA entry{};
    entry.cbSize = NOTIFYICONDATAA_V2_SIZE;
    entry.hWnd = host;
    entry.uID = core::kTrayIconId;
    entry.uFlags = 0;
    return Shell_NotifyIconA(NIM_MODIFY, &entry) ? host : nullptr;
}

// The shown property sheet, whatever its caption's language: it names its current page.
// The sheet belongs to another process, which may have stopped answering.
HWND ShownSheet(const char*, const char*) {
    for (HWND w = FindWindowExA(nullptr, nullptr, "#32770", nullptr); w;
         w = FindWindowExA(nullptr, w, "#32770", nullptr)) {
        DWORD_PTR page = 0;
        if (IsWindowVisible(w) &&
            SendMessageTimeoutA(w, PSM_GETCURRENTPAGEHWND, 0, 0, SMTO_ABORTIFHUNG, 2000, &page) && page)
            return w;
    }
    return nullptr;
}

void PrintRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    std::printf("%ld %ld %ld %ld", rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

// The engine's lock status window: a dialog with Caps Lock's state text (control 1039).
HWND ShownLockStatus(const char*, const char*) {
    for (HWND w = FindWindowExA(nullptr, nullptr, "#32770", nullptr); w;
         w = FindWindowExA(nullptr, w, "#32770", nullptr))
        if (IsWindowVisible(w) && GetDlgItem(w, 1039)) return w;
    return nullptr;
}

DWORD Milliseconds(const char* text) { return static_cast<DWORD>(std::strtoul(text, nullptr, 10)); }

int Post(const char* className, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND window = FindWindowA(className, nullptr);
    return window && PostMessageA(window, message, wParam, lParam) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const char* command = argv[1];
    HWND found = nullptr;
    if (std::strcmp(command, "exists") == 0 && argc == 4) {
        return WaitFor(AnyOfClass, argv[2], nullptr, Milliseconds(argv[3]), &found) ? 0 : 1;
    }
    if (std::strcmp(command, "visible") == 0 && argc == 5) {
        if (!WaitFor(ShownWithTitle, argv[2], argv[3], Milliseconds(argv[4]), &found)) return 1;
        RECT rect{};
        GetWindowRect(found, &rect);
        std::printf("%ld %ld %ld %ld\n", rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
        return 0;
    }
    if (std::strcmp(command, "gone") == 0 && argc == 5) {
        const DWORD start = GetTickCount();
        while (ShownWithTitle(argv[2], argv[3])) {
            if (GetTickCount() - start > Milliseconds(argv[4])) return 1;
            Sleep(kPollMs);
        }
        return 0;
    }
    if (std::strcmp(command, "foreground") == 0 && argc == 2) {
        HWND front = GetForegroundWindow();
        char className[kTextChars] = {}, title[kTextChars] = {};
        if (front) {
            GetClassNameA(front, className, sizeof className);
            GetWindowTextA(front, title, sizeof title);
        }
        std::printf("%s|%s\n", className, title);
        return front ? 0 : 1;
    }
    if (std::strcmp(command, "tray") == 0 && argc == 3)
        return WaitFor(HostWithTrayIcon, nullptr, nullptr, Milliseconds(argv[2]), &found) ? 0 : 1;
    if (std::strcmp(command, "resume") == 0 && argc == 2)
        return Post(kHostClass, core::kMsgPowerEvent, PBT_APMRESUMEAUTOMATIC, 0);
    if (std::strcmp(command, "close") == 0 && argc == 3) return Post(argv[2], WM_CLOSE, 0, 0);
    if (std::strcmp(command, "exit-host") == 0 && argc == 2) return Post(kHostClass, WM_COMMAND, ID_TRAY_EXIT, 0);
    if (std::strcmp(command, "settings") == 0 && argc == 3)
        return Post(kHostClass, core::kMsgOpenSettings, std::strtoul(argv[2], nullptr, 10), 0);
    if (std::strcmp(command, "cancel-sheet") == 0 && argc == 2) {
        HWND sheet = ShownSheet(nullptr, nullptr);
        return sheet && PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0) ? 0 : 1;
    }
    if (std::strcmp(command, "lock-status") == 0 && argc == 3) {
        // The host hands a left click on icon 7900 (callback 2816) to the engine.
        if (Post(kHostClass, core::kMsgLockIconFirst, core::kLockIconIdFirst, WM_LBUTTONDOWN) != 0) return 1;
        if (!WaitFor(ShownLockStatus, nullptr, nullptr, Milliseconds(argv[2]), &found)) return 1;
        char state[kTextChars] = {};
        GetDlgItemTextA(found, 1039, state, sizeof state);
        std::printf("%s\n", state);
        Post(kHostClass, core::kMsgLockIconFirst, core::kLockIconIdFirst, WM_LBUTTONDOWN);
        const DWORD start = GetTickCount();
        while (ShownLockStatus(nullptr, nullptr) && GetTickCount() - start < Milliseconds(argv[2])) Sleep(kPollMs);
        return 0;
    }
    if (std::strcmp(command, "hold") == 0 && argc == 5) {
        HANDLE held = CreateFileA(argv[2], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (held == INVALID_HANDLE_VALUE) return 1;
        HANDLE ready = CreateFileA(argv[3], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (ready != INVALID_HANDLE_VALUE) CloseHandle(ready);
        Sleep(Milliseconds(argv[4]));
        CloseHandle(held);
        return 0;
    }
    if (std::strcmp(command, "sheet") == 0 && argc == 3) {
        if (!WaitFor(ShownSheet, nullptr, nullptr, Milliseconds(argv[2]), &found)) return 1;
        DWORD_PTR page = 0;
        SendMessageTimeoutA(found, PSM_GETCURRENTPAGEHWND, 0, 0, SMTO_ABORTIFHUNG, 2000, &page);
        PrintRect(found);
        std::printf("\n");
        HWND first = GetWindow(reinterpret_cast<HWND>(page), GW_CHILD);
        for (HWND child = first; child; child = GetWindow(child, GW_HWNDNEXT)) {
            if (!IsWindowVisible(child)) continue;
            PrintRect(child);
            std::printf(" %d\n", GetDlgCtrlID(child));
        }
        return 0;
    }
    return 2;
}
