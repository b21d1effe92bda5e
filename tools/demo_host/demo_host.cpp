// A stand-in host for trying the engine before the tray host exists: it loads
// Vantora.dll, relays key events to it as the tray host will, and prints what the
// engine answers. The tour posts the key events itself, as the keyboard hook library
// would; keys from a real hook library arrive the same way.
#include <windows.h>

#include <cstdio>
#include <iterator>

#include "protocol.h"

namespace {

using InitFn = int(WINAPI*)(HWND);
using ProcFn = LRESULT(WINAPI*)(UINT, WPARAM, LPARAM);
using PauseFn = int(WINAPI*)();

ProcFn g_proc = nullptr;
int g_relayed = 0;

const char* BlockName(LPARAM type) {
    switch (type) {
    case core::kBlockKeyTable: return "key table";
    case core::kBlockFunctionTable: return "function table";
    case core::kBlockOfferLists: return "offer lists";
    case core::kBlockPlayerTable: return "media player table";
    case core::kBlockMediaSelection: return "media selection";
    case core::kBlockMessengerTable: return "messenger table";
    case core::kBlockMessengerSelection: return "messenger selection";
    case core::kBlockStatusSelection: return "messenger status";
    default: return "unknown block";
    }
}

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case core::kMsgBlock:
        std::printf("  engine sent block %lld (%s), %zu bytes\n", static_cast<long long>(lParam),
                    BlockName(lParam), core::BlockSize(static_cast<uint64_t>(lParam)));
        return 0;
    case core::kMsgLearnedKey:
        ++g_relayed;
        std::printf("  engine relayed key slot %llu\n", static_cast<unsigned long long>(wParam));
        return 0;
    case core::kMsgKeyEvent:
        std::printf("key event: slot %llu %s\n", static_cast<unsigned long long>(wParam),
                    (static_cast<uint32_t>(lParam) & core::kKeyReleased) ? "released" : "pressed");
        if (g_proc) g_proc(message, wParam, lParam);
        return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

int main() {
    setvbuf(stdout, nullptr, _IONBF, 0);
    WNDCLASSA wc{};
    wc.lpfnWndProc = HostProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "CorvoDemoHost";
    RegisterClassA(&wc);
    HWND host = CreateWindowA(wc.lpszClassName, "Corvo Media demo host", WS_OVERLAPPED, 0, 0, 100, 100,
                              nullptr, nullptr, wc.hInstance, nullptr);
    HMODULE engine = LoadLibraryA("Vantora.dll");
    if (!host || !engine) {
        std::printf("Sorry, Can't load library\n");
        return 1;
    }
    auto init = reinterpret_cast<InitFn>(reinterpret_cast<void*>(GetProcAddress(engine, "InitMultiMediaKeyboard")));
    g_proc = reinterpret_cast<ProcFn>(reinterpret_cast<void*>(GetProcAddress(engine, "MultiMediaKeyboardProc")));
    auto pause = reinterpret_cast<PauseFn>(reinterpret_cast<void*>(GetProcAddress(engine, "PauseMultiMediaKeyboard")));
    if (!init || !g_proc || !pause) {
        std::printf("Sorry, Can't load function\n");
        return 1;
    }

    std::printf("Starting the engine\n");
    int showIcon = init(host);
    std::printf("engine started; tray icon %s\n", showIcon ? "shown" : "hidden");

    // Key-learning mode makes the engine answer every key with message 1147, which
    // shows that each event went through it.
    g_proc(core::kMsgKeyLearning, 1, 0);
    const unsigned tour[] = {4, 0, 15, 19, 20, 38};
    for (unsigned slot : tour) {
        PostMessageA(host, core::kMsgKeyEvent, slot, 0);
        PostMessageA(host, core::kMsgKeyEvent, slot, static_cast<LPARAM>(core::kKeyReleased));
    }
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    g_proc(core::kMsgKeyLearning, 0, 0);

    std::printf("%d key events arrived at the engine; stopping it: %s\n", g_relayed,
                pause() ? "done" : "busy");
    FreeLibrary(engine);
    DestroyWindow(host);
    return g_relayed == 2 * static_cast<int>(std::size(tour)) ? 0 : 1;
}
