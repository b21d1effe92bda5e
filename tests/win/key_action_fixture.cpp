/*
 * Windows made by MakeWindow get a recording procedure that appends selected messages to one
 * global list, which SeenMessages and SeenBy read back in arrival order. SetUp points g_windows at
 * the fixture's own list, so every top-level window a test creates is destroyed in TearDown;
 * TearDown then resets the pointer and the records. Start initializes the host once and copies the
 * key, function and media blocks it sent into the fixture. LoggedStarts reads the marker program's
 * log file, polling it until enough starts are logged.
 */
#include "key_action_fixture.h"

#include <cstring>
#include <fstream>

namespace {

// Shared by all recording windows and cleared in both SetUp and TearDown, so each test sees only
// the messages it caused.
std::vector<SeenMessage> g_seen;
// Null outside a test; MakeWindow tracks windows only while it is set.
std::vector<HWND>* g_windows = nullptr;

bool Recorded(UINT message) {
    // Messages outside this set go to DefWindowProcA, so the windows still create, size and close
    // normally.
    return message == WM_COMMAND || message == WM_HSCROLL || message == WM_APPCOMMAND || message == WM_KEYDOWN ||
           message == WM_CHAR || message == WM_USER + 11;
}

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (Recorded(message)) {
        // Recorded messages are answered with 0 and not passed on; lParam is widened to match
        // SeenMessage's field.
        g_seen.push_back({window, message, wParam, static_cast<long long>(lParam)});
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// A missing file is not an error here; the result of DeleteFileA is ignored.
void DeleteIfThere(const std::string& path) { DeleteFileA(path.c_str()); }

}  // namespace

std::vector<SeenMessage>& SeenMessages() { return g_seen; }

HWND MakeWindow(const char* cls, const char* title, DWORD style, int x, int y, int width, int height, HWND parent,
                DWORD exStyle) {
    WNDCLASSA existing{};
    // A null instance finds system classes and the module handle finds classes registered earlier,
    // so a class name is registered only once and keeps its first procedure.
    if (!GetClassInfoA(nullptr, cls, &existing) && !GetClassInfoA(GetModuleHandleA(nullptr), cls, &existing)) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = RecordingProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = cls;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        RegisterClassA(&wc);
    }
    HWND window = CreateWindowExA(exStyle, cls, title, style, x, y, width, height, parent, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    // Only top-level windows are tracked; child windows are destroyed with their parent.
    if (window && g_windows && !parent) g_windows->push_back(window);
    return window;
}

std::string MarkerPath() { return TestFolder() + "marker\\marker.exe"; }

// Replaces the last four characters, so "...\\marker\\marker.exe" gives "...\\marker\\marker.log".
std::string MarkerLog(const std::string& program) { return program.substr(0, program.size() - 4) + ".log"; }

std::vector<std::string> LoggedStarts(const std::string& program, size_t expected, DWORD timeoutMs) {
    // The file is reopened on each call so lines appended since the last read are seen; a missing
    // file gives no lines.
    auto read = [&] {
        std::vector<std::string> lines;
        std::ifstream log(MarkerLog(program));
        for (std::string line; std::getline(log, line);) lines.push_back(line);
        return lines;
    };
    if (expected == 0) {
        // Nothing expected: give a wrongly started program its time to show up.
        Sleep(500);
        return read();
    }
    std::vector<std::string> lines = read();
    // Polls every 50 ms, at most 200 times with the default bound, and stops as soon as `expected`
    // lines are there; on timeout the short list is returned for the caller to check.
    for (DWORD waited = 0; lines.size() < expected && waited < timeoutMs; waited += 50) {
        Sleep(50);
        lines = read();
    }
    return lines;
}

void KeyActionTest::SetUpTestSuite() { ASSERT_NE(LoadHookDouble("hookdouble"), nullptr); }

void KeyActionTest::SetUp() {
    ClearSettings();
    ASSERT_TRUE(host_.Loaded());
    g_seen.clear();
    g_windows = &windows_;
    // Removing the log makes LoggedStarts count only the starts this test caused.
    DeleteIfThere(MarkerLog(MarkerPath()));
}

void KeyActionTest::TearDown() {
    for (HWND window : windows_) DestroyWindow(window);
    windows_.clear();
    g_windows = nullptr;
    g_seen.clear();
    DeleteIfThere(MarkerLog(MarkerPath()));
    ClearSettings();
}

void KeyActionTest::Start() {
    host_.Init();
    host_.Pump();
    for (const auto& e : host_.Messages(core::kMsgBlock)) {
        // Blocks are told apart by the type in lParam; the copy size comes from the destination
        // field.
        if (e.lParam == core::kBlockKeyTable) std::memcpy(&keys_, e.block.data(), sizeof keys_);
        if (e.lParam == core::kBlockFunctionTable) std::memcpy(&functions_, e.block.data(), sizeof functions_);
        if (e.lParam == core::kBlockMediaSelection) std::memcpy(&media_, e.block.data(), sizeof media_);
    }
    // Later assertions on host_ then see only the events that followed start-up.
    host_.events.clear();
}

bool KeyActionTest::Front(HWND window) {
    SetForegroundWindow(window);
    // Up to 20 tries, about 200 ms, pumping this thread's queue between them so activation
    // messages are handled.
    for (int i = 0; i < 20 && GetForegroundWindow() != window; ++i) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        Sleep(10);
    }
    return GetForegroundWindow() == window;
}

std::vector<SeenMessage> KeyActionTest::SeenBy(HWND window) const {
    std::vector<SeenMessage> out;
    for (const auto& m : g_seen)
        if (m.window == window) out.push_back(m);
    return out;
}
