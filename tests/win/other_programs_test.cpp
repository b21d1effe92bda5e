// Other programs cannot freeze the engine or make it start the wrong program: keys
// meet a window whose thread has stopped answering, and every launch route is given a
// program path with blanks while a "C:\Program.exe" bait waits for an unquoted start.
#include <gtest/gtest.h>
#include <objbase.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "key_action_fixture.h"
#include "key_assignments.h"
#include "settings_store.h"
#include "key_tables.h"
#include "office_keys.h"

namespace {

using namespace core;

using Presses = std::vector<std::pair<WPARAM, LPARAM>>;

// Visible popups, so that each test window is top-level with no frame.
constexpr DWORD kPopup = WS_POPUP | WS_VISIBLE;
// Bounds the wait for a window's set-up and for its thread to end after Release.
constexpr DWORD kSetUpMs = 5000;
constexpr DWORD kKeyBoundMs = 10000;   // far beyond any bounded wait; only a hang reaches it
constexpr DWORD kHostAnswerMs = 3000;  // "a few seconds"

// A top-level window of a chosen class, with a chain of child windows (each inside the
// one before), on a thread of its own that stops pumping messages once the window is
// set up, until Release.
class HungWindow {
public:
    // Describes the hung window. cls is registered when it does not exist, and children lists the
    // class names of the child chain in order.
    struct Shape {
        const char* cls;
        const char* title;
        DWORD style;
        DWORD exStyle;
        bool front;  // made the foreground window before its thread stops
        std::vector<const char*> children;
    };

    // Both events are manual-reset, so a signal stays set for any later wait. When the thread
    // cannot be created there is no wait and Window() stays null, which the tests assert against.
    explicit HungWindow(Shape shape) : shape_(std::move(shape)) {
        ready_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        release_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        thread_ = CreateThread(nullptr, 0, Run, this, 0, nullptr);
        if (thread_) WaitForSingleObject(ready_, kSetUpMs);
    }
    // Release comes before the events are closed, because the thread may still be waiting on
    // release_.
    ~HungWindow() {
        Release();
        CloseHandle(ready_);
        CloseHandle(release_);
    }
    HungWindow(const HungWindow&) = delete;
    HungWindow& operator=(const HungWindow&) = delete;

    HWND Window() const { return window_; }
    HANDLE ReleaseEvent() const { return release_; }
    // Sets the release event and waits up to kSetUpMs for the thread to end; a second call returns
    // at once because thread_ is then null.
    void Release() {
        if (!thread_) return;
        SetEvent(release_);
        WaitForSingleObject(thread_, kSetUpMs);
        CloseHandle(thread_);
        thread_ = nullptr;
    }

private:
    // A class already known system-wide (a null instance also finds system classes such as
    // ComboBox and Edit) or to this module is left as it is. Any other class is registered with
    // DefWindowProcA.
    static void Register(const char* cls) {
        WNDCLASSA existing{};
        if (GetClassInfoA(nullptr, cls, &existing) || GetClassInfoA(GetModuleHandleA(nullptr), cls, &existing)) return;
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = cls;
        RegisterClassA(&wc);
    }
    // Runs this thread's queue for about the given time in 10 ms steps, so that creation and the
    // foreground change take effect before the thread stops answering.
    static void PumpFor(DWORD milliseconds) {
        for (DWORD waited = 0; waited < milliseconds; waited += 10) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
            Sleep(10);
        }
    }
    // The window is made on this thread so that only this thread can answer its messages. Once
    // ready_ is set, nothing here pumps until the release.
    static DWORD WINAPI Run(void* data) {
        auto* self = static_cast<HungWindow*>(data);
        const Shape& s = self->shape_;
        Register(s.cls);
        HWND window = CreateWindowExA(s.exStyle, s.cls, s.title, s.style, 100, 100, 300, 200, nullptr, nullptr,
                                      GetModuleHandleA(nullptr), nullptr);
        HWND parent = window;
        // parent moves down one level on each pass, so children {"ComboBox", "Edit"} gives window,
        // then ComboBox inside it, then Edit inside the ComboBox.
        for (const char* child : s.children) {
            Register(child);
            parent = CreateWindowExA(0, child, "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 100, parent, nullptr,
                                     GetModuleHandleA(nullptr), nullptr);
        }
        if (window && s.front) SetForegroundWindow(window);
        PumpFor(200);
        // window_ is written before ready_ is set, so the constructor reads it only after the
        // wait.
        self->window_ = window;
        SetEvent(self->ready_);
        // From here on the thread answers nothing.
        WaitForSingleObject(self->release_, INFINITE);
        // DestroyWindow has to run on the thread that created the window, so it happens here after
        // the release, followed by a short pump.
        if (window) DestroyWindow(window);
        PumpFor(20);
        return 0;
    }

    Shape shape_;
    HANDLE ready_ = nullptr, release_ = nullptr, thread_ = nullptr;
    HWND window_ = nullptr;
};

// Runs the presses on this thread, as the host does. Should they not return within
// kKeyBoundMs, the hung window's thread is released so that the test ends; the result
// then says so.
bool ReturnsWhileHung(HungWindow& hung, const std::function<void()>& presses, DWORD* elapsed) {
    // The watchdog waits on done for kKeyBoundMs; on a timeout it releases the hung thread, so
    // that calls blocked on its window can return and the test ends.
    HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::atomic<bool> released{false};
    std::thread watchdog([&] {
        if (WaitForSingleObject(done, kKeyBoundMs) == WAIT_TIMEOUT) {
            released = true;
            SetEvent(hung.ReleaseEvent());
        }
    });
    DWORD start = GetTickCount();
    presses();
    *elapsed = GetTickCount() - start;
    SetEvent(done);
    watchdog.join();
    CloseHandle(done);
    // True only when the presses returned before the watchdog had to release the window.
    return !released;
}

// True when another thread's message to the host window is answered in time while this
// thread runs its message loop, as the host's would.
bool HostAnswers(HWND host) {
    // The host window belongs to this thread, so the asker's send is answered only while this loop
    // pumps; PeekMessageA also handles incoming sent messages. answered is read only after join.
    std::atomic<bool> finished{false};
    bool answered = false;
    std::thread asker([&] {
        DWORD_PTR result = 0;
        // SMTO_ABORTIFHUNG fails at once if the host thread is already judged hung, and SMTO_BLOCK
        // keeps the asker from handling other messages while it waits.
        answered = SendMessageTimeoutA(host, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, kHostAnswerMs, &result) != 0;
        finished = true;
    });
    while (!finished) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        Sleep(5);
    }
    asker.join();
    return answered;
}

class HungWindows : public KeyActionTest {
protected:
    // The first COM activation in a new Wine prefix starts Wine's COM services, which can
    // take many seconds on a loaded machine; that start is not what the cases time.
    static void SetUpTestSuite() {
        // The result of the creation is ignored, apart from releasing an object should one come
        // back; only the COM start that the attempt causes matters.
        constexpr CLSID kNobody = {0x6b1f3c52, 0x0d3e, 0x4c61, {0x9a, 0x11, 0x5e, 0x2b, 0x70, 0x41, 0x8c, 0x7d}};
        if (FAILED(CoInitialize(nullptr))) return;
        IUnknown* object = nullptr;
        if (SUCCEEDED(CoCreateInstance(kNobody, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IUnknown,
                                       reinterpret_cast<void**>(&object))))
            object->Release();
        CoUninitialize();
    }
    void SetUp() override {
        KeyActionTest::SetUp();
        Start();
        // Task Switch on the My Computer key, the Office functions on their own keys.
        KeyTable table = keys_;
        // The slot-to-function numbers come from the engine's key table and are used as they
        // stand.
        table.keys[1].active = 20;
        table.keys[kSlotPowerPoint].active = 17;
        table.keys[kSlotWord].active = 18;
        table.keys[kSlotExcel].active = 19;
        table.keys[kMediaSelectionSlot].active = kFnMedia;
        // The key table is sent first and then the media selection, each replacing the fixture's
        // defaults for all the cases.
        SendBlock(kBlockKeyTableIn, &table);
        KeyRecord selection = media_;
        selection.active = 7;  // Winamp
        SendBlock(kBlockMediaSelectionIn, &selection);
    }
};

TEST_F(HungWindows, EveryKeyThatReadsOrMovesOtherWindowsReturns) {
    struct Case {
        const char* name;
        HungWindow::Shape window;
        Presses presses;
        // underPointer marks keys that act on the window under the pointer; for those the cursor
        // is put on the hung window first.
        bool underPointer;
    };
    // front windows take the foreground before their thread stops, while behind ones leave it with
    // this thread's window.
    auto front = [](const char* cls, const char* title, std::vector<const char*> children = {}) {
        return HungWindow::Shape{cls, title, kPopup, 0, true, std::move(children)};
    };
    auto behind = [](const char* cls, const char* title) {
        return HungWindow::Shape{cls, title, kPopup, 0, false, {}};
    };
    // A topmost window with a horizontal scroll bar that is not in front, reached through the
    // pointer and not through the foreground.
    const HungWindow::Shape scrolled{"CorvoHungScroll", "Sheet", kPopup | WS_HSCROLL, WS_EX_TOPMOST, false, {}};
    const Case cases[] = {
        {"Task Switch, hung window in front", front("CorvoHungApp", "Hung"), {{1, 0}, {1, 0}}, false},
        {"Task Switch, hung window behind", behind("CorvoHungApp", "Hung"), {{1, 0}, {1, 0}}, false},
        {"SHIFT+My Home over a hung browser", front("IEFrame", "Page", {"ComboBox", "Edit"}), {{kSlotShifted, 3}},
         false},
        {"Word, hung Word behind", behind("OpusApp", "Document1"), {{kSlotWord, 0}}, false},
        {"Excel, hung Excel in front", front("XLMAIN", "Book1"), {{kSlotExcel, 0}}, false},
        {"PowerPoint, hung PowerPoint behind", behind("PP11FrameClass", "Slides"), {{kSlotPowerPoint, 0}}, false},
        {"Scroll left and right over a hung window", scrolled, {{kSlotScrollLeft, 0}, {kSlotScrollRight, 0}}, true},
        {"Zoom in a hung Netscape window", front("Afx:400000:b:0", "Netscape"), {{kSlotZoomIn, 0}, {kSlotZoomOut, 0}},
         false},
        {"Zoom in a hung help viewer",
         front("HH Parent", "Help",
               {"HH Child", "Shell Embedding", "Shell DocObject View", "Internet Explorer_Server"}),
         {{kSlotZoomIn, 0}},
         false},
        {"Media keys, hung player in front", front("Winamp v1.x", "Winamp"),
         {{kSlotPlayPause, 0}, {kSlotNextTrack, 0}, {kSlotMediaStop, 0}, {kMediaSelectionSlot, 0}}, false},
        {"Media keys, hung player behind", behind("Winamp v1.x", "Winamp"),
         {{kSlotPlayPause, 0}, {kSlotPrevTrack, 0}, {kMediaSelectionSlot, 0}}, false},
        {"Messenger key, hung conversation in front", front("IMWindowClass", "Chat"), {{kSlotMessenger, 0}}, false},
        {"Status key, hung conversation in front", front("IMWindowClass", "Chat"), {{kSlotMessenger + 1, 0}}, false},
        {"Webcam key, hung conversation in front", front("IMWindowClass", "Chat"), {{kSlotWebcam, 0}}, false},
    };
    // Made once before the cases and left in place for all of them.
    HWND messenger = MakeWindow("MSBLClass", "Messenger", kPopup, 500, 0, 100, 100);
    ASSERT_NE(messenger, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh window of this responsive thread for each case, which behind cases bring to the
        // front.
        HWND mine = MakeWindow("CorvoFront", "Editor", kPopup, 600, 300, 100, 100);
        HungWindow hung(c.window);
        ASSERT_NE(hung.Window(), nullptr);
        // A new visible window takes the front; one that belongs behind gives it back.
        if (c.window.front) {
            ASSERT_EQ(GetForegroundWindow(), hung.Window());
        } else {
            // Front must succeed, so that the behind case really starts with the hung window in
            // the background.
            ASSERT_TRUE(Front(mine));
        }
        if (c.underPointer) {
            RECT r{};
            GetWindowRect(hung.Window(), &r);
            SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
            // The point under the cursor must hit the hung window itself, not a window over it.
            ASSERT_EQ(WindowFromPoint({(r.left + r.right) / 2, (r.top + r.bottom) / 2}), hung.Window());
        }
        DWORD elapsed = 0;
        // Each press is sent on this thread through Key, as the host would, with the hung window
        // still not answering.
        EXPECT_TRUE(ReturnsWhileHung(hung, [&] { for (auto [slot, state] : c.presses) Key(slot, state); }, &elapsed))
            << "the keys waited for the hung window until it was released";
        // After the keys, another thread's message to the host must still be answered, so nothing
        // left the host waiting.
        EXPECT_TRUE(HostAnswers(host_.Window()));
        std::printf("[ figures  ] %-45s %5lu ms\n", c.name, static_cast<unsigned long>(elapsed));
        // The release comes before this case's window is destroyed and the queue pumped, so the
        // next case starts without a hung window.
        hung.Release();
        DestroyWindow(mine);
        Pump();
    }
}

// A setting under HKEY_LOCAL_MACHINE that a test replaces, put back as it was.
class SavedMachineValue {
public:
    // Reads the key's default value as text; the zero-filled buffer and a size one less than it
    // keep the text terminated. When the key cannot be opened or the value cannot be read,
    // existed_ stays false.
    SavedMachineValue(std::string key, std::string topToRemove) : key_(std::move(key)), top_(std::move(topToRemove)) {
        HKEY opened = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key_.c_str(), 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS) return;
        char text[1024] = {};
        DWORD size = sizeof text - 1;
        DWORD type = 0;
        existed_ = RegQueryValueExA(opened, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) ==
                   ERROR_SUCCESS;
        if (existed_) old_ = text;
        RegCloseKey(opened);
    }
    // A value that existed is written back. Otherwise the whole top_ tree is deleted, which
    // removes what Set created.
    ~SavedMachineValue() {
        if (existed_) {
            Set(old_);
        } else {
            RegDeleteTreeA(HKEY_LOCAL_MACHINE, top_.c_str());
        }
    }
    // Writes the default value as REG_SZ; the size counts the terminating NUL.
    void Set(const std::string& text) const {
        SetMachineValue(key_.c_str(), nullptr, REG_SZ, text.c_str(), static_cast<DWORD>(text.size() + 1));
    }

private:
    std::string key_, top_, old_;
    bool existed_ = false;
};

// The blank in "Program Files" is the point: unquoted, "C:\Program Files\Corvo Probe\probe.exe" is
// tried by CreateProcess as C:\Program.exe first, which is where the bait waits.
constexpr char kProbeFolder[] = "C:\\Program Files\\Corvo Probe";
constexpr char kBait[] = "C:\\Program.exe";
constexpr char kClasses[] = "Software\\Classes\\";

class LaunchRoutes : public KeyActionTest {
protected:
    void SetUp() override {
        KeyActionTest::SetUp();
        CreateDirectoryA(kProbeFolder, nullptr);
        // Each copy of the marker program logs its starts in its own log. FALSE lets the copy
        // overwrite a file left by an earlier run.
        ASSERT_TRUE(CopyFileA(MarkerPath().c_str(), Program().c_str(), FALSE));
        ASSERT_TRUE(CopyFileA(MarkerPath().c_str(), Browser().c_str(), FALSE));
        ASSERT_TRUE(CopyFileA(MarkerPath().c_str(), kBait, FALSE));
        // Clearing the logs after the copies means that only starts from this test are counted.
        CleanLogs();
    }
    void TearDown() override {
        CleanLogs();
        // The directory can only be removed once the three files in it are gone.
        for (const std::string& file : {Program(), Browser(), std::string(kBait)}) DeleteFileA(file.c_str());
        RemoveDirectoryA(kProbeFolder);
        KeyActionTest::TearDown();
    }
    static std::string Program() { return std::string(kProbeFolder) + "\\probe.exe"; }
    // A browser recognised as Internet Explorer by its file name.
    static std::string Browser() { return std::string(kProbeFolder) + "\\IEXPLORE.EXE"; }
    static void CleanLogs() {
        for (const std::string& file : {Program(), Browser(), std::string(kBait)}) DeleteFileA(MarkerLog(file).c_str());
    }
    // The function table is sent first and then the key table.
    void SendTables(const KeyTable& keys, const FunctionTable& functions) {
        SendBlock(kBlockFunctionTableIn, &functions);
        SendBlock(kBlockKeyTableIn, &keys);
    }
};

TEST_F(LaunchRoutes, EveryRouteStartsTheProgramWithBlanksInItsPathAndNeverTheBait) {
    // Each saved value is put back when the test ends, in the reverse order of these declarations.
    SavedMachineValue mail(std::string(kClasses) + "msgfile\\shell\\open\\command", std::string(kClasses) + "msgfile");
    SavedMachineValue http(std::string(kClasses) + "http\\shell\\open\\command", std::string(kClasses) + "http");
    SavedMachineValue winamp(std::string(kClasses) + "Winamp.File\\shell\\open\\command",
                             std::string(kClasses) + "Winamp.File");
    const std::string msn = std::string(kClasses) + "CLSID\\{f81cd990-910b-4bbf-9cb3-6a77f3d697b3}";
    SavedMachineValue messenger(msn + "\\LocalServer32", msn);
    const std::string appPaths = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Winword.exe";
    SavedMachineValue word(appPaths, appPaths);
    const std::string program = Program();
    // The player's command is quoted, while the next value is left unquoted.
    winamp.Set("\"" + program + "\" \"%1\"");
    messenger.Set(program + " /background");  // unquoted, as some installers leave it
    Start();

    struct Route {
        const char* name;
        std::function<void()> arrange;
        std::string started;  // which program must run
        Presses presses;
        std::string arguments;  // what it must receive after its quoted path
    };
    const Route routes[] = {
        {"program key, unquoted command line",
         [&] {
             // The size counts program, " own-args" (9 characters) and the NUL: program.size() +
             // 10.
             SetUserValue((std::string(kSettingsKey) + "\\Search\\Program").c_str(), "Location", REG_SZ,
                          (program + " own-args").c_str(), static_cast<DWORD>(program.size() + 10));
             KeyTable keys = keys_;
             keys.keys[0].active = kFnProgram;
             SendTables(keys, functions_);
         },
         program, {{0, 0}}, "own-args"},
        {"file function",
         [&] {
             KeyTable keys = keys_;
             FunctionTable functions = functions_;
             keys.keys[1].active = 10;
             SetFieldText(functions.functions[10].location, program);
             // The arguments begin with a blank, yet the expected line has a single blank after
             // the quoted path, so the leading blank must not double it.
             SetFieldText(functions.functions[10].arguments, " file-args");
             SendTables(keys, functions);
         },
         program, {{1, 0}}, "file-args"},
        {"mail key, quoted registered command",
         [&] {
             mail.Set("\"" + program + "\" /f \"%1\"");
             KeyTable keys = keys_;
             // Routes run in order and each sees the tables sent before it, so the next route
             // reuses this key assignment and only changes the mail command.
             keys.keys[4].active = 3;
             SendTables(keys, functions_);
         },
         program, {{4, 0}}, ""},
        {"mail key, unquoted registered command",
         [&] { mail.Set(program + " /f \"%1\""); }, program, {{4, 0}}, ""},
        {"web-site key, registered browser",
         [&] {
             http.Set(Browser() + " -nohome");
             SetUserValue((std::string(kSettingsKey) + "\\Calculator\\WebSite").c_str(), "Location", REG_SZ,
                          "http://corvo.test/route", 24);
             KeyTable keys = keys_;
             keys.keys[2].active = kFnWebSite;
             keys.keys[3].active = kFnProgram;  // the registered browser decides
             SendTables(keys, functions_);
         },
         Browser(), {{2, 0}}, "\"http://corvo.test/route\""},
        {"search key, registered browser",
         [&] {
             KeyTable keys = keys_;
             keys.keys[0].active = kFnDefaultSearch;
             keys.keys[3].active = kFnProgram;
             SendTables(keys, functions_);
         },
         Browser(), {{0, 0}}, ""},
        {"play key, selected player", [&] { SendTables(keys_, functions_); }, program, {{kSlotPlayPause, 0}}, ""},
        {"media key, selected player",
         [&] {
             KeyTable keys = keys_;
             keys.keys[kMediaSelectionSlot].active = kFnMedia;
             SendTables(keys, functions_);
         },
         program, {{kMediaSelectionSlot, 0}}, ""},
        {"messenger key", [] {}, program, {{kSlotMessenger, 0}}, ""},
        {"webcam key",
         [&] {
             FunctionTable functions = functions_;
             SetFieldText(functions.functions[50].location, program);
             SetFieldText(functions.functions[50].arguments, " -SelectDevice");
             SendTables(keys_, functions);
         },
         program, {{kSlotWebcam, 0}}, "-SelectDevice"},
        {"preset audio key",
         [&] {
             FunctionTable functions = functions_;
             SetFieldText(functions.functions[kFnPreset1].location, program);
             // A list path with a blank, expected to arrive quoted: "\"C:\Music
             // Lists\Belmorpreset1.asx\"".
             SetFieldText(functions.functions[kFnPreset1].arguments, "C:\\Music Lists\\Belmorpreset1.asx");
             SendTables(keys_, functions);
         },
         program, {{kSlotAudio1, 1}}, "\"C:\\Music Lists\\Belmorpreset1.asx\""},
        {"Word key, program from App Paths",
         [&] {
             word.Set(program);
             KeyTable keys = keys_;
             keys.keys[kSlotWord].active = 18;
             SendTables(keys, functions_);
         },
         program, {{kSlotWord, 0}}, ""},
    };
    // Winamp chosen as the host's Save chooses it: stored under the Media key, then sent.
    char mediaKey[512];
    // Builds the settings path of the media-selection slot, under which the choice is stored
    // before it is sent.
    ASSERT_TRUE(common::KeySubkeyPath(kMediaSelectionSlot, nullptr, mediaKey, sizeof mediaKey));
    const DWORD winampRow = 7;
    ASSERT_TRUE(common::WriteUserSetting(mediaKey, "MediaSelect", &winampRow, sizeof winampRow, REG_DWORD));
    KeyRecord selection = media_;
    selection.active = static_cast<int32_t>(winampRow);
    SendBlock(kBlockMediaSelectionIn, &selection);
    // A window of this thread holds the foreground for all the routes.
    ASSERT_TRUE(Front(MakeWindow("CorvoFront", "Editor", kPopup, 600, 300, 100, 100)));
    for (const Route& r : routes) {
        SCOPED_TRACE(r.name);
        CleanLogs();
        r.arrange();
        for (auto [slot, state] : r.presses) Key(slot, state);
        Pump();
        // Collects the command lines logged by the program that has to run, expecting one start.
        auto starts = LoggedStarts(r.started, 1);
        EXPECT_TRUE(LoggedStarts(kBait, 0).empty()) << "C:\\Program.exe ran";
        // Worked: for the webcam route the line is the quoted probe path, one blank, then
        // -SelectDevice; a route with no arguments expects the quoted path alone.
        std::string expected = "\"" + r.started + "\"" + (r.arguments.empty() ? "" : " " + r.arguments);
        EXPECT_EQ(starts, std::vector<std::string>{expected});
    }
}

}  // namespace
