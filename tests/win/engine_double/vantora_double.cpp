// Stands in for Vantora.dll beside Belmor.exe in the host's tests: the same three
// exports, no engine work. It sends the host the eight start-up blocks with known
// contents and writes one line per call into "engine_calls.log" beside itself, which
// the tests read from their own process.
#include <windows.h>

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "playlist_file.h"
#include "protocol.h"
#include "records.h"

namespace {

HMODULE g_self = nullptr;
HWND g_host = nullptr;

uint8_t g_keyTable[core::kKeyTableBytes];
uint8_t g_functionTable[core::kFunctionTableBytes];
uint8_t g_offerLists[core::kOfferListsBytes];
uint8_t g_playerTable[core::kPlayerTableBytes];
uint8_t g_messengerTable[core::kMessengerTableBytes];
uint8_t g_mediaSelection[core::kKeyRecordBytes];
uint8_t g_messengerSelection[core::kKeyRecordBytes];

// Where the host writes its preset paths into the function table (records 35 to 37).
size_t PresetArgumentOffset(unsigned preset) {
    return (core::kFnPreset1 - 1 + preset) * core::kFunctionRecordBytes + offsetof(core::FunctionRecord, arguments);
}
bool InPresetArgument(size_t i) {
    return i >= PresetArgumentOffset(1) && i < PresetArgumentOffset(core::kPresetCount) + core::kTableTextBytes &&
           (i % core::kFunctionRecordBytes) >= offsetof(core::FunctionRecord, arguments) &&
           (i % core::kFunctionRecordBytes) < offsetof(core::FunctionRecord, arguments) + core::kTableTextBytes;
}

// FNV-1a over a block, so the log can show which bytes came back. In a function
// table the preset argument fields count as zeros: the host rewrites them before
// every preset key event, and the log shows them on a line of their own.
uint32_t Hash(const uint8_t* data, size_t bytes, bool functionTable = false) {
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < bytes; ++i) h = (h ^ (functionTable && InPresetArgument(i) ? 0 : data[i])) * 16777619u;
    return h;
}

void Fill(uint8_t* data, size_t bytes, unsigned seed) {
    for (size_t i = 0; i < bytes; ++i) data[i] = static_cast<uint8_t>(seed * 31 + i * 7 + (i >> 8));
}

void Log(const char* line) {
    char path[MAX_PATH] = {};
    if (!GetModuleFileNameA(g_self, path, sizeof path - 1)) return;
    char* slash = std::strrchr(path, '\\');
    if (!slash || static_cast<size_t>(slash - path) + 1 + sizeof "engine_calls.log" > sizeof path) return;
    std::strcpy(slash + 1, "engine_calls.log");
    HANDLE file = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, line, static_cast<DWORD>(std::strlen(line)), &written, nullptr);
    WriteFile(file, "\n", 1, &written, nullptr);
    CloseHandle(file);
}

void SendBlock(core::BlockType type, const void* data) {
    SendMessageA(g_host, core::kMsgBlock, reinterpret_cast<WPARAM>(data), type);
}

// A nested message loop, as the engine's menus and settings sheet run inside a call:
// for a while, or until the host has called PauseMultiMediaKeyboard.
bool g_paused = false;
void NestedLoop(DWORD milliseconds, bool untilPaused) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < milliseconds && !(untilPaused && g_paused)) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(10);
    }
}

}  // namespace

extern "C" __declspec(dllexport) int WINAPI InitMultiMediaKeyboard(HWND host) {
    g_host = host;
    char line[128];
    std::snprintf(line, sizeof line, "init %llu", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(host)));
    Log(line);
    Fill(g_keyTable, sizeof g_keyTable, 0);
    Fill(g_functionTable, sizeof g_functionTable, 1);
    Fill(g_offerLists, sizeof g_offerLists, 2);
    Fill(g_playerTable, sizeof g_playerTable, 4);
    Fill(g_mediaSelection, sizeof g_mediaSelection, 5);
    Fill(g_messengerTable, sizeof g_messengerTable, 8);
    Fill(g_messengerSelection, sizeof g_messengerSelection, 9);
    std::snprintf(line, sizeof line, "functions %08x", Hash(g_functionTable, sizeof g_functionTable, true));
    Log(line);

    SendBlock(core::kBlockMessengerSelection, g_messengerSelection);
    SendMessageA(host, core::kMsgBlock, 3, core::kBlockStatusSelection);
    SendBlock(core::kBlockMediaSelection, g_mediaSelection);
    SendBlock(core::kBlockKeyTable, g_keyTable);
    SendBlock(core::kBlockFunctionTable, g_functionTable);
    SendBlock(core::kBlockOfferLists, g_offerLists);
    SendBlock(core::kBlockPlayerTable, g_playerTable);
    SendBlock(core::kBlockMessengerTable, g_messengerTable);
    return 1;
}

extern "C" __declspec(dllexport) LRESULT WINAPI MultiMediaKeyboardProc(UINT message, WPARAM wParam, LPARAM lParam) {
    char line[160];
    int n = std::snprintf(line, sizeof line, "proc %u %lld %lld", message, static_cast<long long>(wParam),
                          static_cast<long long>(lParam));
    if (message == core::kMsgBlock && lParam == core::kBlockFunctionTableIn && wParam && n > 0)
        std::snprintf(line + n, sizeof line - n, " %08x",
                      Hash(reinterpret_cast<const uint8_t*>(wParam), core::kFunctionTableBytes, true));
    Log(line);
    // "presets <argument 1>|<argument 2>|<argument 3>", each up to its terminator or field end.
    if (message == core::kMsgBlock && lParam == core::kBlockFunctionTableIn && wParam) {
        const auto* table = reinterpret_cast<const uint8_t*>(wParam);
        char presets[16 + 3 * (core::kTableTextBytes + 1)] = "presets ";
        size_t at = std::strlen(presets);
        for (unsigned n = 1; n <= core::kPresetCount; ++n) {
            const char* field = reinterpret_cast<const char*>(table + PresetArgumentOffset(n));
            for (size_t i = 0; i < core::kTableTextBytes && field[i]; ++i) presets[at++] = field[i];
            if (n < core::kPresetCount) presets[at++] = '|';
        }
        presets[at] = '\0';
        Log(presets);
    }
    // The engine's settings sheet runs a message loop inside this call; 2051 with
    // page 77 imitates one for three seconds, page 78 until the host pauses the engine.
    if (message == core::kMsgOpenSettings && wParam == 77) NestedLoop(3000, false);
    if (message == core::kMsgOpenSettings && wParam == 78) NestedLoop(60000, true);
    return 0;
}

// Built a second time without this entry, for the host's missing-entry case.
#ifndef WITHOUT_PAUSE
extern "C" __declspec(dllexport) int WINAPI PauseMultiMediaKeyboard(void) {
    Log("pause");
    g_paused = true;
    return 1;
}
#endif

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) g_self = instance;
    // Unloaded by FreeLibrary, or still loaded when the process ended.
    if (reason == DLL_PROCESS_DETACH) Log(reserved ? "loaded at exit" : "unloaded");
    return TRUE;
}
