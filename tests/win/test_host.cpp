/*
 * Drives the engine library from a test and logs what it does. The TestHost constructor creates a
 * hidden window, loads the engine from the test's folder (or from the hook-double folder chosen
 * earlier by LoadHookDouble), and resolves its three exports. It also installs a thread-wide
 * WH_GETMESSAGE hook and hands any loaded hook double the OnHookCall callback. Engine messages
 * reaching the window are appended to events as Posted or Sent, and hook-double calls are appended
 * as Hook. The constructor sets g_current to the newest host, which then owns the log. The free
 * functions create, read and delete the settings keys.
 */
#include "test_host.h"

#include <cstring>

#include "protocol.h"

const char kSettingsKey[] = "Software\\Halvo\\Brimlow\\CurrentVersion";

namespace {
constexpr char kClassName[] = "VantoraTestHost";
// The host whose window and log receive events; while it is null, WindowProc and OnHookCall drop
// engine messages and hook calls.
TestHost* g_current = nullptr;

// A message the engine posted may reach the host window through any message loop of
// this thread (a modal sheet or dialog of the engine runs its own): the last message
// taken from the queue tells a posted one from a sent one.
HHOOK g_queueHook = nullptr;
MSG g_taken{};
bool g_haveTaken = false;

// Records only messages removed with PM_REMOVE, so a peek that leaves a message queued is not
// counted; the removed message is dispatched after this hook runs, so WindowProc sees it as the
// last one taken.
LRESULT CALLBACK QueueHookProc(int code, WPARAM removal, LPARAM lParam) {
    if (code == HC_ACTION && removal == PM_REMOVE && lParam) {
        g_taken = *reinterpret_cast<const MSG*>(lParam);
        g_haveTaken = true;
    }
    return CallNextHookEx(nullptr, code, removal, lParam);
}

// All four fields must match; clearing the flag keeps a later sent message with the same values
// from also counting as posted.
bool TakenFromQueue(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    bool taken = g_haveTaken && g_taken.hwnd == hwnd && g_taken.message == message && g_taken.wParam == wParam &&
                 g_taken.lParam == lParam;
    if (taken) g_haveTaken = false;
    return taken;
}

bool IsEngineMessage(UINT message) {
    return message == core::kMsgBlock || message == core::kMsgLearnedKey ||
           message == core::kMsgOptionsChanged || message == core::kMsgEngineBusy;
}

HostEvent MessageEvent(HostEvent::Kind kind, UINT message, WPARAM wParam, LPARAM lParam) {
    HostEvent event{kind, message, static_cast<long long>(wParam), static_cast<long long>(lParam), {}};
    // The block's bytes are copied while the pointer in wParam is still valid; when wParam is
    // zero, block stays empty.
    if (message == core::kMsgBlock && core::BlockCarriesPointer(static_cast<uint64_t>(lParam)) && wParam) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(wParam);
        event.block.assign(bytes, bytes + core::BlockSize(static_cast<uint64_t>(lParam)));
    }
    return event;
}

void WriteValue(HKEY root, const char* subkey, const char* name, DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    // When the key cannot be opened or created, nothing is written and no error is reported.
    if (RegCreateKeyExA(root, subkey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) == ERROR_SUCCESS) {
        RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
        RegCloseKey(key);
    }
}
}  // namespace

std::string TestFolder() {
    char path[MAX_PATH] = {};
    // The size minus one keeps a terminator; cutting after the last backslash turns "C:\t\run.exe"
    // into "C:\t\".
    GetModuleFileNameA(nullptr, path, sizeof path - 1);
    char* slash = std::strrchr(path, '\\');
    if (slash) slash[1] = 0;
    return path;
}

namespace {
// The engine loads the hook library only from its own folder, so a test that wants a
// hook double takes the copy of the engine that lies beside it.
std::string g_engineFolder;
}  // namespace

HMODULE LoadHookDouble(const char* folder) {
    // For example, with folder "hookdouble" every later host loads
    // TestFolder()+"hookdouble\Vantora.dll"; before any call the string is empty and the engine
    // beside the test is used.
    g_engineFolder = std::string(folder) + "\\";
    std::string path = TestFolder() + folder + "\\Ostrel.dll";
    return LoadLibraryA(path.c_str());
}

TestHost::TestHost() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kClassName;
    RegisterClassA(&wc);  // fails harmlessly when a previous host registered it
    window_ = CreateWindowA(kClassName, "test host", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr,
                            wc.hInstance, nullptr);
    // If the load fails, the three function pointers stay null and Loaded() returns false.
    engine_ = LoadLibraryA((TestFolder() + g_engineFolder + "Vantora.dll").c_str());
    if (engine_) {
        init_ = reinterpret_cast<decltype(init_)>(
            reinterpret_cast<void*>(GetProcAddress(engine_, "InitMultiMediaKeyboard")));
        proc_ = reinterpret_cast<decltype(proc_)>(
            reinterpret_cast<void*>(GetProcAddress(engine_, "MultiMediaKeyboardProc")));
        pause_ = reinterpret_cast<decltype(pause_)>(
            reinterpret_cast<void*>(GetProcAddress(engine_, "PauseMultiMediaKeyboard")));
    }
    g_current = this;
    // Installed once, by the first host; the destructor removes it and clears the last-taken
    // record.
    if (!g_queueHook) g_queueHook = SetWindowsHookExA(WH_GETMESSAGE, QueueHookProc, nullptr, GetCurrentThreadId());
    // Finds the double only if it is already in the process, loaded by LoadHookDouble or by the
    // engine just above.
    if (HMODULE hook = GetModuleHandleA("Ostrel.dll")) {
        auto reset = reinterpret_cast<OstrelDoubleResetFn>(
            reinterpret_cast<void*>(GetProcAddress(hook, "OstrelDoubleReset")));
        if (reset) reset(&TestHost::OnHookCall);
    }
}

TestHost::~TestHost() {
    // Pauses before the engine is freed, while pause_ still points into loaded code.
    if (running_) Pause();
    if (HMODULE hook = GetModuleHandleA("Ostrel.dll")) {
        auto reset = reinterpret_cast<OstrelDoubleResetFn>(
            reinterpret_cast<void*>(GetProcAddress(hook, "OstrelDoubleReset")));
        // Detaches the callback before g_current is cleared, so the double no longer calls into
        // this host.
        if (reset) reset(nullptr);
    }
    g_current = nullptr;
    if (g_queueHook) UnhookWindowsHookEx(g_queueHook);
    g_queueHook = nullptr;
    g_haveTaken = false;
    if (engine_) FreeLibrary(engine_);
    if (window_) DestroyWindow(window_);
}

int TestHost::Init() {
    int result = init_(window_);
    // Set whatever Init returns, so the destructor always attempts a pause.
    running_ = true;
    return result;
}

LRESULT TestHost::Proc(UINT message, WPARAM wParam, LPARAM lParam) { return proc_(message, wParam, lParam); }

int TestHost::Pause() {
    int result = pause_();
    // A zero result leaves running_ set, so the destructor pauses again.
    if (result) running_ = false;
    return result;
}

void TestHost::Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.hwnd == window_ && IsEngineMessage(msg.message)) {
            // These messages are logged here and never dispatched, so WindowProc does not see
            // them; the record the queue hook just made is cleared for the same reason.
            g_haveTaken = false;
            events.push_back(MessageEvent(HostEvent::Posted, msg.message, msg.wParam, msg.lParam));
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

std::vector<HostEvent> TestHost::Of(HostEvent::Kind kind) const {
    std::vector<HostEvent> out;
    for (const auto& e : events)
        if (e.kind == kind) out.push_back(e);
    return out;
}

std::vector<HostEvent> TestHost::Messages(UINT message) const {
    std::vector<HostEvent> out;
    for (const auto& e : events)
        if (e.kind != HostEvent::Hook && e.message == message) out.push_back(e);
    return out;
}

LRESULT CALLBACK TestHost::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (g_current && hwnd == g_current->window_ && IsEngineMessage(message)) {
        // A match means the message came out of the queue through another loop of this thread,
        // such as a modal dialog's; otherwise it was sent.
        HostEvent::Kind kind = TakenFromQueue(hwnd, message, wParam, lParam) ? HostEvent::Posted : HostEvent::Sent;
        g_current->events.push_back(MessageEvent(kind, message, wParam, lParam));
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

void TestHost::OnHookCall(const HookCall& call) {
    // The message field carries call.kind, so Messages() skips these events.
    if (g_current) g_current->events.push_back({HostEvent::Hook, static_cast<UINT>(call.kind), call.first, call.second, {}});
}

void ClearSettings() {
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Halvo");
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, "Software\\Halvo");
}

void SetMachineValue(const char* subkey, const char* name, DWORD type, const void* data, DWORD size) {
    WriteValue(HKEY_LOCAL_MACHINE, subkey, name, type, data, size);
}

void SetUserValue(const char* subkey, const char* name, DWORD type, const void* data, DWORD size) {
    WriteValue(HKEY_CURRENT_USER, subkey, name, type, data, size);
}

void SetUserDword(const char* name, DWORD value) {
    SetUserValue(kSettingsKey, name, REG_DWORD, &value, sizeof value);
}

bool KeyExists(HKEY root, const char* subkey) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, subkey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

// For example, KeyPath("Search") gives kSettingsKey followed by "\Search".
std::string KeyPath(const char* key) { return std::string(kSettingsKey) + "\\" + key; }

bool ReadDword(const std::string& path, const char* name, DWORD* value) {
    // RRF_RT_REG_DWORD makes a value of any other type fail, so the call returns false.
    DWORD size = sizeof *value;
    return RegGetValueA(HKEY_CURRENT_USER, path.c_str(), name, RRF_RT_REG_DWORD, nullptr, value, &size) ==
           ERROR_SUCCESS;
}

void SetDword(const char* key, const char* name, DWORD value) {
    SetUserValue(KeyPath(key).c_str(), name, REG_DWORD, &value, sizeof value);
}
