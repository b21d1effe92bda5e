// The soak benchmark's hand inside the Wine desktop (tools/bench.sh): sends key events to
// the running tray host, as its keyboard hook does, and prints what the host process
// holds before, after a warm-up, and at the end.
//   soak_driver EVENTS PAUSE_EVERY PAUSE_MS BATCH [SLOT:STATE,...]
// Each round of 100 events mixes banner-only, volume (with the volume window), media,
// scroll, wheel, zoom and Task Switch keys; every PAUSE_EVERY events it waits PAUSE_MS,
// long enough for the banner, the volume window and the switcher to go by themselves, so
// they come and go over and over. After every BATCH posted events the host is sent a
// null message; that message overtakes the posted ones, so the host can still fall behind
// (by seconds with Zoom keys). With BATCH 1 it also prints
// the mean time of one event of each kind. Before each pause and each measurement the
// driver waits until the host has carried out every event posted.
// Handles are counted from the system's handle list (the wine server's); USER and GDI
// objects are what GetGuiResources reports (0 under Wine); windows and threads of the
// process are counted directly.
// Exit code 0 when done, 1 when the host was not found or stopped answering.
#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "protocol.h"

namespace {

constexpr char kHostClass[] = "BELMOR";
constexpr DWORD kAnswerMs = 10000;
constexpr DWORD kCatchUpMs = 600000;
constexpr unsigned kWarmUpEvents = 2000;

// Key slots, their states, and how many of each a round of 100 events holds. State 1 of
// a volume key is Windows' own change, which the suite only shows.
struct KeyEvent {
    unsigned slot;
    LPARAM state;
    unsigned perRound;
};
KeyEvent kKeys[] = {
    {core::kSlotSleep, 1, 35},        // the banner alone: a key Windows carried out
    {core::kSlotVolumeUp, 1, 10},     // banner and volume window
    {core::kSlotVolumeDown, 1, 10},
    {core::kSlotVolumeUp, 0, 5},      // the suite changes the volume itself
    {core::kSlotVolumeDown, 0, 5},
    {core::kSlotMute, 0, 4},
    {core::kSlotPlayPause, 0, 4},     // media keys: the player in front, or none
    {core::kSlotNextTrack, 0, 3},
    {core::kSlotPrevTrack, 0, 3},
    {core::kSlotMediaStop, 0, 3},
    {core::kSlotPageDown - 1, 0, 3},  // scroll keys
    {core::kSlotPageDown, 0, 3},
    {core::kSlotScrollLeft, 0, 2},
    {core::kSlotScrollRight, 0, 2},
    {core::kSlotWheelUp, 0, 2},
    {core::kSlotWheelDown, 0, 2},
    {core::kSlotZoomIn, 0, 1},
    {core::kSlotZoomOut, 0, 1},
    {14, 0, 2},                       // Task Switch: the switcher
};
constexpr size_t kKinds = sizeof kKeys / sizeof kKeys[0];

// "SLOT:STATE,..." in place of the mix, each key as often (to look at one kind alone).
void OnlyThese(const char* list) {
    KeyEvent chosen[kKinds];
    size_t n = 0;
    for (const char* p = list; *p && n < kKinds;) {
        char* end = nullptr;
        const unsigned slot = static_cast<unsigned>(std::strtoul(p, &end, 10));
        LPARAM state = 0;
        if (*end == ':') state = static_cast<LPARAM>(std::strtol(end + 1, &end, 10));
        chosen[n++] = {slot, state, 0};
        p = *end == ',' ? end + 1 : end;
        if (*end != ',') break;
    }
    for (size_t k = 0; k < kKinds; ++k)
        kKeys[k] = {chosen[k % n].slot, chosen[k % n].state, static_cast<unsigned>(100 / kKinds + (k < 100 % kKinds))};
}

// The kind of the i-th event: the round's kinds spread over it in turn.
size_t KindOf(unsigned i) {
    static size_t order[100];
    static bool built = false;
    if (!built) {
        unsigned left[kKinds];
        size_t n = 0;
        for (size_t k = 0; k < kKinds; ++k) left[k] = kKeys[k].perRound;
        static_assert(kKinds <= 100);
        while (n < 100) {
            const size_t before = n;
            for (size_t k = 0; k < kKinds && n < 100; ++k)
                if (left[k]) --left[k], order[n++] = k;
            if (n == before) order[n++] = 0;  // counts short of a round: the banner fills it
        }
        built = true;
    }
    return order[i % 100];
}

struct Figures {
    unsigned long handles = 0;
    unsigned long userObjects = 0, gdiObjects = 0;
    unsigned windows = 0, threads = 0;
};

struct WindowCount {
    DWORD pid;
    unsigned count;
};

// The host's top-level windows.
struct TopLevels {
    DWORD pid;
    std::vector<HWND> windows;
};
BOOL CALLBACK CollectTopLevel(HWND window, LPARAM data) {
    auto* top = reinterpret_cast<TopLevels*>(data);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == top->pid) top->windows.push_back(window);
    return TRUE;
}
std::vector<HWND> TopLevelsOf(DWORD pid) {
    TopLevels top{pid, {}};
    EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&top));
    return top.windows;
}
// Top-level windows that were not there at the start: which stay, and whether shown.
void PrintNewWindows(const std::vector<HWND>& before, DWORD pid) {
    for (HWND window : TopLevelsOf(pid)) {
        if (std::find(before.begin(), before.end(), window) != before.end()) continue;
        char cls[64] = {}, title[64] = {};
        GetClassNameA(window, cls, sizeof cls);
        GetWindowTextA(window, title, sizeof title);
        std::printf("         new since the start: %s \"%s\"%s\n", cls, title, IsWindowVisible(window) ? ", shown" : "");
    }
}

BOOL CALLBACK CountChild(HWND window, LPARAM data) {
    auto* count = reinterpret_cast<WindowCount*>(data);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == count->pid) ++count->count;
    return TRUE;
}

BOOL CALLBACK CountTopLevel(HWND window, LPARAM data) {
    CountChild(window, data);
    EnumChildWindows(window, CountChild, data);
    return TRUE;
}

unsigned ThreadsOf(DWORD pid) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 0;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    unsigned threads = 0;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == pid) ++threads;
    CloseHandle(snapshot);
    return threads;
}

// The host's handles in the system's handle list; 0 when the list cannot be read.
unsigned long HandlesOf(DWORD pid) {
    struct Entry {
        void* object;
        ULONG_PTR process;
        ULONG_PTR handle;
        ULONG access;
        USHORT backTrace, type;
        ULONG attributes, reserved;
    };
    struct List {
        ULONG_PTR count, reserved;
        Entry entries[1];
    };
    using QueryFn = LONG(WINAPI*)(ULONG, void*, ULONG, ULONG*);
    static auto query = reinterpret_cast<QueryFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation")));
    constexpr ULONG kExtendedHandleInformation = 64;
    constexpr LONG kLengthMismatch = static_cast<LONG>(0xC0000004);
    static std::vector<unsigned char> buffer(1 << 20);
    if (!query) return 0;
    LONG status;
    ULONG needed = 0;
    while ((status = query(kExtendedHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &needed)) ==
           kLengthMismatch)
        buffer.resize(std::max<size_t>(buffer.size() * 2, needed + 4096));
    if (status != 0) return 0;
    const auto* list = reinterpret_cast<const List*>(buffer.data());
    unsigned long handles = 0;
    for (ULONG_PTR i = 0; i < list->count; ++i)
        if (list->entries[i].process == pid) ++handles;
    return handles;
}

Figures Measure(HANDLE process, DWORD pid) {
    Figures f;
    f.handles = HandlesOf(pid);
    f.userObjects = GetGuiResources(process, GR_USEROBJECTS);
    f.gdiObjects = GetGuiResources(process, GR_GDIOBJECTS);
    WindowCount count{pid, 0};
    EnumWindows(CountTopLevel, reinterpret_cast<LPARAM>(&count));
    f.windows = count.count;
    f.threads = ThreadsOf(pid);
    return f;
}

void Print(const char* when, unsigned events, const Figures& f) {
    std::printf("%-6s %7u events: handles %5lu, USER objects %5lu, GDI objects %5lu, windows %3u, threads %3u\n", when,
                events, f.handles, f.userObjects, f.gdiObjects, f.windows, f.threads);
    std::fflush(stdout);
}

bool Post(HWND host, unsigned slot, LPARAM state) { return PostMessageA(host, core::kMsgKeyEvent, slot, state) != 0; }

// Returns once the host looks at its queue again. A sent message overtakes posted ones,
// so this only keeps the driver from running far ahead; it does not wait for the events
// posted before it (see CatchUp).
bool Settle(HWND host) {
    DWORD_PTR ignored = 0;
    return SendMessageTimeoutA(host, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kAnswerMs, &ignored) != 0;
}

// Returns once the host has carried out every event posted so far; false when it stopped
// answering or never caught up. A posted EM_LIMITTEXT to the edit box of the host's hidden
// panel queues behind the key events, so the box's limit changes only when the host has
// reached it; the old limit is put back at once. Without this, the figures after a pause
// were taken while the host still had seconds (minutes with Zoom keys, which wait 300 ms
// each) of events queued, and its banner and volume window were rightly still shown.
bool CatchUp(HWND host, DWORD& waitedMs) {
    const DWORD start = GetTickCount();
    HWND edit = FindWindowExA(host, nullptr, "Edit", nullptr);
    if (!edit) return false;
    DWORD_PTR limit = 0;
    if (!SendMessageTimeoutA(edit, EM_GETLIMITTEXT, 0, 0, SMTO_ABORTIFHUNG, kAnswerMs, &limit)) return false;
    const WPARAM marker = limit > 1 ? limit - 1 : limit + 1;
    if (!PostMessageA(edit, EM_LIMITTEXT, marker, 0)) return false;
    DWORD_PTR now = limit;
    while (now != marker) {
        if (GetTickCount() - start > kCatchUpMs) return false;
        Sleep(10);
        if (!SendMessageTimeoutA(edit, EM_GETLIMITTEXT, 0, 0, SMTO_ABORTIFHUNG, kAnswerMs, &now)) return false;
    }
    DWORD_PTR ignored = 0;
    SendMessageTimeoutA(edit, EM_LIMITTEXT, limit, 0, SMTO_ABORTIFHUNG, kAnswerMs, &ignored);
    waitedMs += GetTickCount() - start;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5 && argc != 6) return 2;
    if (argc == 6) OnlyThese(argv[5]);
    const unsigned events = static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10));
    const unsigned pauseEvery = static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10));
    const DWORD pauseMs = static_cast<DWORD>(std::strtoul(argv[3], nullptr, 10));
    const unsigned batch = std::max(1u, static_cast<unsigned>(std::strtoul(argv[4], nullptr, 10)));
    HWND host = nullptr;
    for (int i = 0; i < 200 && !host; ++i) {
        host = FindWindowA(kHostClass, nullptr);
        if (!host) Sleep(100);
    }
    if (!host) return 1;
    DWORD pid = 0;
    GetWindowThreadProcessId(host, &pid);
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, pid);
    if (!process) return 1;

    double seconds[kKinds] = {};
    unsigned counts[kKinds] = {};
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);

    Print("before", 0, Measure(process, pid));
    const std::vector<HWND> startWindows = TopLevelsOf(pid);
    const DWORD started = GetTickCount();
    DWORD caughtUpMs = 0;
    for (unsigned i = 0; i < events; ++i) {
        const size_t kind = KindOf(i);
        const unsigned done = i + 1;
        QueryPerformanceCounter(&start);
        bool sent = Post(host, kKeys[kind].slot, kKeys[kind].state);
        if (sent && (done % batch == 0 || done == events)) sent = Settle(host);
        if (!sent) {
            std::printf("the host stopped answering after %u events\n", i);
            return 1;
        }
        QueryPerformanceCounter(&end);
        seconds[kind] += static_cast<double>(end.QuadPart - start.QuadPart) / frequency.QuadPart;
        ++counts[kind];
        const bool pause = pauseEvery && done % pauseEvery == 0;
        if ((pause || done == kWarmUpEvents || done == events) && !CatchUp(host, caughtUpMs)) {
            std::printf("the host did not catch up after %u events\n", done);
            return 1;
        }
        if (pause) Sleep(pauseMs);
        if (done == kWarmUpEvents) {
            if (!pause) Sleep(pauseMs);
            Print("warm", done, Measure(process, pid));
            PrintNewWindows(startWindows, pid);
        }
    }
    Sleep(pauseMs);
    Print("after", events, Measure(process, pid));
    PrintNewWindows(startWindows, pid);
    std::printf("%u events in %.1f s, pauses included; %.1f s of it waiting for the host to catch up\n", events,
                (GetTickCount() - started) / 1000.0, caughtUpMs / 1000.0);
    if (batch == 1) {
        std::printf("mean time of one event by key slot and state:\n");
        for (size_t kind = 0; kind < kKinds; ++kind)
            if (counts[kind])
                std::printf("  slot %2u state %lld: %7.3f ms\n", kKeys[kind].slot,
                            static_cast<long long>(kKeys[kind].state), 1000.0 * seconds[kind] / counts[kind]);
    }
    CloseHandle(process);
    return 0;
}
