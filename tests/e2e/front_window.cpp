// The window in front during the end-to-end test. It logs the key messages and
// WM_APPCOMMANDs it receives, one line each, to the file of its own name with ".log" in
// place of ".exe", and ends on WM_CLOSE or after a time limit, so a failed run never
// leaves it behind. Started with "player" it plays a media player of the suite's table
// instead (Winamp's window class and title), shown behind the others, and also logs the
// WM_COMMANDs it receives.
#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

constexpr char kClassName[] = "CorvoE2EFront";
constexpr char kTitle[] = "Corvo e2e front";
constexpr char kPlayerClassName[] = "Winamp v1.x";
constexpr char kPlayerTitle[] = "Winamp";
constexpr UINT_PTR kLifeTimer = 1;
constexpr UINT kLifeMs = 240000;
constexpr int kLeft = 100, kTop = 100, kWidth = 400, kHeight = 300;

HANDLE g_log = INVALID_HANDLE_VALUE;

void Log(const char* format, ...) {
    char line[128];
    va_list args;
    va_start(args, format);
    int length = std::vsnprintf(line, sizeof line - 1, format, args);
    va_end(args);
    if (length < 0) return;
    if (length > static_cast<int>(sizeof line) - 2) length = static_cast<int>(sizeof line) - 2;
    line[length++] = '\n';
    DWORD written = 0;
    WriteFile(g_log, line, static_cast<DWORD>(length), &written, nullptr);
}

bool OpenLog() {
    char path[MAX_PATH] = {};
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path - 5);
    if (length < 4 || length >= sizeof path - 5) return false;
    std::memcpy(path + length - 4, ".log", 5);
    g_log = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS, 0, nullptr);
    return g_log != INVALID_HANDLE_VALUE;
}

LRESULT CALLBACK FrontProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: Log("keydown %02X", static_cast<unsigned>(wParam)); break;
    case WM_KEYUP:
    case WM_SYSKEYUP: Log("keyup %02X", static_cast<unsigned>(wParam)); break;
    case WM_APPCOMMAND:
        // Handled here, so it goes no further than this window.
        Log("appcommand %d", GET_APPCOMMAND_LPARAM(lParam));
        return TRUE;
    case WM_ACTIVATE: Log("active %d", LOWORD(wParam) != WA_INACTIVE ? 1 : 0); break;
    case WM_COMMAND: Log("command %u", static_cast<unsigned>(wParam)); return 0;
    case WM_TIMER:
        if (wParam == kLifeTimer) DestroyWindow(window);
        return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: break;
    }
    // Unhandled keys take the usual road, so a browser key that reached this window
    // would also show up as a second WM_APPCOMMAND.
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    if (!OpenLog()) return 1;
    const bool player = commandLine && std::strcmp(commandLine, "player") == 0;
    WNDCLASSA wc{};
    wc.lpfnWndProc = FrontProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = player ? kPlayerClassName : kClassName;
    if (!RegisterClassA(&wc)) return 1;
    HWND window = CreateWindowExA(0, wc.lpszClassName, player ? kPlayerTitle : kTitle, WS_OVERLAPPEDWINDOW, kLeft,
                                  kTop, kWidth, kHeight, nullptr, nullptr, instance, nullptr);
    if (!window) return 1;
    SetTimer(window, kLifeTimer, kLifeMs, nullptr);
    if (player) {
        ShowWindow(window, SW_SHOWNOACTIVATE);
        SetWindowPos(window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        Log("shown player");
    } else {
        ShowWindow(window, SW_SHOW);
        SetForegroundWindow(window);
        Log("shown foreground %d", GetForegroundWindow() == window ? 1 : 0);
    }

    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    Log("ended");
    CloseHandle(g_log);
    return 0;
}
