// The latency benchmark's two hands inside the Wine desktop (tests/e2e/latency_bench.sh,
// run by tools/bench.sh):
//   latency_bench hook
//       an empty low-level keyboard hook (it only calls the next hook), the floor of any
//       tool built on such a hook; ends on WM_CLOSE to its window (class CorvoLatencyHook)
//       or after ten minutes.
//   latency_bench measure SIDE PRESSES GAP_MS KEY_GAP_MS [KINDS]
//       a window in front that notes when each key's effect arrives, and a thread that
//       presses the keys with SendInput: PRESSES rounds of the kinds in turn, GAP_MS
//       after the letter and KEY_GAP_MS after the other keys (the script gives every side
//       the same; long enough, with the suite running, for its banner to be gone, so each
//       press shows it afresh). Prints one line
//       per kind: "RESULT SIDE KIND MEDIAN_US PRESSES MISSED". KINDS (names joined by
//       commas) presses only those, for a quick look at one change.
// The kinds and their effects, the first of either that reaches the window in front:
//   letter  A                       WM_KEYDOWN 'A'
//   back    Browser Back            WM_KEYDOWN VK_BROWSER_BACK, or WM_APPCOMMAND back (the suite)
//   volume  Volume Up               WM_KEYDOWN VK_VOLUME_UP (the suite passes it on)
//   next    Next Track, no player   WM_KEYDOWN VK_MEDIA_NEXT_TRACK, or WM_APPCOMMAND next
//                                   track (no player of the suite's table runs, so the
//                                   suite lets it go on to Windows)
//   media   Media Stop, then Back   Back's effect, as above: the time the media key takes
//                                   before the next key's effect (with the suite: the
//                                   engine's work on Media Stop, then Back's action)
//   heldA   A held down             each auto-repeat's WM_KEYDOWN 'A': PRESSES key-downs
//                                   33 ms apart, as Windows repeats a held key, then one
//                                   key-up (after the other kinds' presses)
//   heldvolume  Volume Up held      the same for Volume Up (the suite passes it on)
// Exit code 0 when done, 1 when the window could not be made or brought in front.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr char kFrontClass[] = "CorvoLatencyFront";
constexpr char kHookClass[] = "CorvoLatencyHook";
constexpr DWORD kEffectWaitMs = 2000;
constexpr UINT kHookLifeMs = 600000;

struct Kind {
    const char* name;
    WORD key;     // pressed first
    WORD second;  // pressed right after it (0: none); its effect is the one timed
    WORD effectKey;
    int effectCommand;  // WM_APPCOMMAND command that counts as the effect too (0: none)
    bool held = false;  // pressed as a key held down: key-downs only, released at the end
};
const Kind kKinds[] = {
    {"letter", 'A', 0, 'A', 0},
    {"back", VK_BROWSER_BACK, 0, VK_BROWSER_BACK, APPCOMMAND_BROWSER_BACKWARD},
    {"volume", VK_VOLUME_UP, 0, VK_VOLUME_UP, 0},
    {"next", VK_MEDIA_NEXT_TRACK, 0, VK_MEDIA_NEXT_TRACK, APPCOMMAND_MEDIA_NEXTTRACK},
    {"media", VK_MEDIA_STOP, VK_BROWSER_BACK, VK_BROWSER_BACK, APPCOMMAND_BROWSER_BACKWARD},
    {"heldA", 'A', 0, 'A', 0, true},
    {"heldvolume", VK_VOLUME_UP, 0, VK_VOLUME_UP, 0, true},
};
constexpr DWORD kRepeatMs = 33;
constexpr size_t kKindCount = sizeof kKinds / sizeof kKinds[0];

std::atomic<int> g_waitKey{0};
std::atomic<int> g_waitCommand{0};
std::atomic<long long> g_arrived{0};
HANDLE g_effect = nullptr;

long long Now() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

void Arrived(bool matches) {
    if (!matches) return;
    long long now = Now();
    long long expected = 0;
    if (g_arrived.compare_exchange_strong(expected, now)) SetEvent(g_effect);
}

LRESULT CALLBACK FrontProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: Arrived(static_cast<int>(wParam) == g_waitKey.load()); return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP: return 0;  // no application command made of them here
    case WM_APPCOMMAND: {
        int command = GET_APPCOMMAND_LPARAM(lParam);
        Arrived(command != 0 && command == g_waitCommand.load());
        return TRUE;
    }
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

void AddKey(std::vector<INPUT>& inputs, WORD key, bool down = true, bool up = true) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
    if (down) inputs.push_back(input);
    input.ki.dwFlags = KEYEVENTF_KEYUP;
    if (up) inputs.push_back(input);
}

// Whether name is one of the comma-separated names of list.
bool Listed(const char* list, const char* name) {
    const size_t length = std::strlen(name);
    for (const char* at = list; at; at = std::strchr(at, ',')) {
        if (*at == ',') ++at;
        if (std::strncmp(at, name, length) == 0 && (at[length] == ',' || at[length] == '\0')) return true;
    }
    return false;
}

struct Run {
    HWND front = nullptr;
    bool chosen[kKindCount] = {};
    unsigned presses = 0;
    DWORD gapMs = 0, keyGapMs = 0;
    std::vector<long long> microseconds[kKindCount];
    unsigned missed[kKindCount] = {};
};

DWORD WINAPI Presser(void* data) {
    auto* run = static_cast<Run*>(data);
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    Sleep(500);  // let the window settle in front
    // Sends the inputs and notes the time to the kind's effect.
    auto timed = [&](size_t k, std::vector<INPUT>& inputs) {
        const Kind& kind = kKinds[k];
        ResetEvent(g_effect);
        g_arrived = 0;
        g_waitKey = kind.effectKey;
        g_waitCommand = kind.effectCommand;
        const long long start = Now();
        SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
        if (WaitForSingleObject(g_effect, kEffectWaitMs) == WAIT_OBJECT_0) {
            run->microseconds[k].push_back((g_arrived.load() - start) * 1000000 / frequency.QuadPart);
        } else {
            ++run->missed[k];
        }
        g_waitKey = 0;
        g_waitCommand = 0;
    };
    for (unsigned i = 0; i < run->presses; ++i) {
        for (size_t k = 0; k < kKindCount; ++k) {
            const Kind& kind = kKinds[k];
            if (kind.held || !run->chosen[k]) continue;
            std::vector<INPUT> inputs;
            AddKey(inputs, kind.key);
            if (kind.second) AddKey(inputs, kind.second);
            timed(k, inputs);
            Sleep(k == 0 ? run->gapMs : run->keyGapMs);
        }
    }
    for (size_t k = 0; k < kKindCount; ++k) {
        if (!kKinds[k].held || !run->chosen[k]) continue;
        for (unsigned i = 0; i < run->presses; ++i) {
            std::vector<INPUT> down;
            AddKey(down, kKinds[k].key, true, false);
            timed(k, down);
            Sleep(kRepeatMs);
        }
        std::vector<INPUT> up;
        AddKey(up, kKinds[k].key, false, true);
        SendInput(static_cast<UINT>(up.size()), up.data(), sizeof(INPUT));
        Sleep(run->keyGapMs);
    }
    PostMessageA(run->front, WM_CLOSE, 0, 0);
    return 0;
}

int Measure(const char* side, unsigned presses, DWORD gapMs, DWORD keyGapMs, const char* kinds) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA wc{};
    wc.lpfnWndProc = FrontProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kFrontClass;
    if (!RegisterClassA(&wc)) return 1;
    HWND front = CreateWindowExA(0, kFrontClass, "Corvo latency front", WS_OVERLAPPEDWINDOW, 100, 100, 400, 300,
                                 nullptr, nullptr, instance, nullptr);
    if (!front) return 1;
    ShowWindow(front, SW_SHOW);
    SetForegroundWindow(front);
    SetFocus(front);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    if (GetForegroundWindow() != front) {
        std::fprintf(stderr, "the window did not come in front\n");
        DestroyWindow(front);
        return 1;
    }

    g_effect = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    Run run;
    run.front = front;
    run.presses = presses;
    run.gapMs = gapMs;
    run.keyGapMs = keyGapMs;
    for (size_t k = 0; k < kKindCount; ++k) run.chosen[k] = !kinds || Listed(kinds, kKinds[k].name);
    HANDLE presser = CreateThread(nullptr, 0, Presser, &run, 0, nullptr);
    if (!presser) return 1;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    WaitForSingleObject(presser, INFINITE);
    CloseHandle(presser);

    for (size_t k = 0; k < kKindCount; ++k) {
        if (!run.chosen[k]) continue;
        std::vector<long long>& times = run.microseconds[k];
        long long median = -1;
        if (!times.empty()) {
            std::sort(times.begin(), times.end());
            size_t n = times.size();
            median = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
        }
        std::printf("RESULT %s %s %lld %zu %u\n", side, kKinds[k].name, median, times.size(), run.missed[k]);
    }
    std::fflush(stdout);
    return 0;
}

LRESULT CALLBACK EmptyHook(int code, WPARAM wParam, LPARAM lParam) {
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK HookWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_TIMER:
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

int EmptyHookRun() {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA wc{};
    wc.lpfnWndProc = HookWindowProc;
    wc.hInstance = instance;
    wc.lpszClassName = kHookClass;
    if (!RegisterClassA(&wc)) return 1;
    HHOOK hook = SetWindowsHookExA(WH_KEYBOARD_LL, EmptyHook, instance, 0);
    if (!hook) return 1;
    // Made after the hook, so a window of the class means the hook is in.
    HWND window = CreateWindowExA(WS_EX_TOOLWINDOW, kHookClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance,
                                  nullptr);
    if (!window) return 1;
    SetTimer(window, 1, kHookLifeMs, nullptr);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    UnhookWindowsHookEx(hook);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "hook") == 0) return EmptyHookRun();
    if ((argc == 6 || argc == 7) && std::strcmp(argv[1], "measure") == 0)
        return Measure(argv[2], static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)),
                       std::strtoul(argv[4], nullptr, 10), std::strtoul(argv[5], nullptr, 10),
                       argc == 7 ? argv[6] : nullptr);
    std::fprintf(stderr, "usage: latency_bench hook | measure SIDE PRESSES GAP_MS KEY_GAP_MS [KINDS]\n");
    return 2;
}
