// The real Belmor.exe, started from here in the same Wine virtual desktop, with the
// recording double of Vantora.dll beside it: what the engine receives, what the
// window and the tray icon show, and how the program ends.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host_protocol.h"
#include "host_windows.h"
#include "records.h"
#include "resource.h"
#include "test_host.h"
#include "utf8_text.h"

namespace {

using namespace core;

std::string Folder(const char* name) { return TestFolder() + name + "\\"; }

std::vector<std::string> ReadLog(const std::string& folder) {
    std::vector<std::string> lines;
    std::ifstream in(folder + "engine_calls.log");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
    for (const auto& l : lines)
        if (l == line) return true;
    return false;
}

// Engine calls as logged by the double, without the pointer of a block (it varies).
std::vector<std::string> Calls(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines) {
        if (l.rfind("proc 1144 ", 0) == 0) {
            unsigned long long ptr = 0;
            long long type = 0;
            char hash[16] = {};
            std::sscanf(l.c_str(), "proc 1144 %llu %lld %15s", &ptr, &type, hash);
            out.push_back("block " + std::to_string(type) + " " + hash);
        } else if (l.rfind("proc ", 0) == 0) {
            out.push_back(l.substr(5));
        }
    }
    return out;
}

bool TrayIconExists(HWND window) {
    NOTIFYICONDATAA entry{};
    entry.cbSize = NOTIFYICONDATAA_V2_SIZE;
    entry.hWnd = window;
    entry.uID = kTrayIconId;
    entry.uFlags = 0;
    return Shell_NotifyIconA(NIM_MODIFY, &entry) != FALSE;
}

int CountHostWindows() {
    int n = 0;
    for (HWND w = FindWindowExA(nullptr, nullptr, "BELMOR", nullptr); w;
         w = FindWindowExA(nullptr, w, "BELMOR", nullptr))
        ++n;
    return n;
}

// The texts of a window's children, as another process reads them.
std::string ChildTexts(HWND window) {
    std::string all;
    for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        char text[256] = {};
        SendMessageTimeoutA(c, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000,
                            nullptr);
        all += text;
        all += "|";
    }
    return all;
}

class Belmor {
public:
    explicit Belmor(std::string folder) : folder_(std::move(folder)) {}
    ~Belmor() { EndProgram(pi_, window_); }
    Belmor(const Belmor&) = delete;
    Belmor& operator=(const Belmor&) = delete;

    // Starts the program in its own folder, or in another current folder when given;
    // a failed start says why.
    ::testing::AssertionResult Start(const std::string& currentFolder = {}) {
        const std::string why =
            StartProgram(folder_ + "Belmor.exe", currentFolder.empty() ? folder_ : currentFolder, pi_);
        if (why.empty()) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << why;
    }
    // Waits until the main window exists and its start-up is done.
    bool WaitReady() {
        bool ready = WaitFor([&] {
            window_ = FindHostWindow(pi_.dwProcessId);
            return window_ && Has(ReadLog(folder_), "proc 1146 0 0");
        });
        // Give the modal loop time to show the dialog, which then hides itself.
        Sleep(800);
        return ready;
    }
    bool Running() const { return WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT; }
    // The exit code, or STILL_ACTIVE when the program did not end in time.
    DWORD WaitExit(DWORD ms = kWaitMs) {
        WaitForSingleObject(pi_.hProcess, ms);
        DWORD code = STILL_ACTIVE;
        GetExitCodeProcess(pi_.hProcess, &code);
        return code;
    }
    DWORD Pid() const { return pi_.dwProcessId; }
    // A block of `bytes` bytes of 0xEE placed in the program's own memory: a pointer
    // the program could read, with contents that did not come from its engine.
    WPARAM PlantBlock(size_t bytes) const {
        void* remote = VirtualAllocEx(pi_.hProcess, nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        std::vector<uint8_t> pattern(bytes, 0xEE);
        SIZE_T written = 0;
        if (!remote || !WriteProcessMemory(pi_.hProcess, remote, pattern.data(), bytes, &written)) return 0;
        return reinterpret_cast<WPARAM>(remote);
    }
    HWND Window() const { return window_; }

private:
    std::string folder_;
    PROCESS_INFORMATION pi_{};
    HWND window_ = nullptr;
};

class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        DeleteFileA((folder_ + "engine_calls.log").c_str());
        ASSERT_TRUE(host_.Start());
        ASSERT_TRUE(host_.WaitReady());
        window_ = host_.Window();
        started_ = Calls(ReadLog(folder_)).size();
    }

    // The engine calls made since start-up, once `last` has arrived (or after ms).
    std::vector<std::string> CallsUntil(const std::string& last, DWORD ms = kWaitMs) {
        std::vector<std::string> calls;
        WaitFor(
            [&] {
                calls = Calls(ReadLog(folder_));
                return !calls.empty() && calls.back() == last;
            },
            ms);
        return std::vector<std::string>(calls.begin() + std::min(started_, calls.size()), calls.end());
    }
    std::string FunctionTableHash() {
        for (const auto& l : ReadLog(folder_))
            if (l.rfind("functions ", 0) == 0) return l.substr(10);
        return "missing";
    }
    void Post(UINT message, WPARAM w, LPARAM l) { ASSERT_TRUE(PostMessageA(window_, message, w, l)); }

    std::string folder_ = Folder("hostdouble");
    Belmor host_{folder_};
    HWND window_ = nullptr;
    size_t started_ = 0;
};

TEST_F(HostTest, StartsHiddenWithItsTrayIconAndTheEngineBoundToItsWindow) {
    char name[32] = {};
    GetClassNameA(window_, name, sizeof name);
    EXPECT_STREQ(name, "BELMOR");
    EXPECT_FALSE(IsWindowVisible(window_));
    EXPECT_TRUE(TrayIconExists(window_));
    // As wide as the keyboard picture, its client area as high. (Wine does not pass
    // WM_GETICON or WM_QUERYDRAGICON between processes, so the icons are not checked.)
    RECT outer{}, client{};
    GetWindowRect(window_, &outer);
    GetClientRect(window_, &client);
    EXPECT_EQ(outer.right - outer.left, 543);
    EXPECT_EQ(client.bottom, 425);
    char caption[64] = {};
    GetWindowTextA(window_, caption, sizeof caption);
    EXPECT_STREQ(caption, "CorvoMedia Settings");
    auto log = ReadLog(folder_);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], "init " + std::to_string(reinterpret_cast<uintptr_t>(window_)));
}

// Starting the program again (the Start menu's way back) shows the running one's panel.
TEST_F(HostTest, SecondStartShowsTheRunningPanelWithoutASecondWindowOrEngine) {
    Belmor second(folder_);
    ASSERT_TRUE(second.Start());
    EXPECT_EQ(second.WaitExit(), 0u);
    EXPECT_EQ(CountHostWindows(), 1);
    EXPECT_TRUE(IsWindow(window_));
    EXPECT_TRUE(TrayIconExists(window_));
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(window_) != FALSE; })) << "the panel did not come";
    SendMessageA(window_, WM_COMMAND, kCmdClose, 0);
    EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(window_); }));
    int inits = 0;
    for (const auto& l : ReadLog(folder_)) inits += l.rfind("init ", 0) == 0;
    EXPECT_EQ(inits, 1);
}

TEST_F(HostTest, PresetKeysSendTheFunctionTableFirstOtherKeysGoAlone) {
    Post(kMsgKeyEvent, 36, 0);
    Post(kMsgKeyEvent, 34, 0);
    Post(kMsgKeyEvent, 38, 0x80000000);
    const std::string block13 = "block 13 " + FunctionTableHash();
    EXPECT_EQ(CallsUntil("2050 38 2147483648"),
              (std::vector<std::string>{block13, "2050 36 0", "2050 34 0", "2050 38 2147483648"}));
}

TEST_F(HostTest, LockIconsEngineMessagesAndCommandsAreRelayed) {
    Post(kMsgLockIconFirst + 1, 7901, 517);
    Post(kMsgLockIconFirst, 0, 513);
    Post(kMsgLockIconLast, 0, 515);
    Post(kMsgLockIconFirst, 0, 512);  // mouse move: nothing
    Post(kMsgOpenSettings, 2, 1);
    Post(kMsgPowerEvent, 7, -1);
    Post(kMsgLockKeyReleased, 0x14, 0);  // the hook saw Caps Lock released
    Post(WM_COMMAND, kCmdEngineSettings, 0);
    Post(kMsgTrayCallback, kTrayIconId, 512);  // the mouse over the host icon: nothing
    Post(kMsgKeyEvent, 40, 0);
    EXPECT_EQ(CallsUntil("2050 40 0"),
              (std::vector<std::string>{"2055 7901 517", "2055 7900 513", "2051 0 0", "2051 2 1", "2056 7 -1",
                                        "2057 20 0", "2051 0 0", "2050 40 0"}));
    EXPECT_FALSE(IsWindowVisible(window_));
}

// A right click on the icon (reported as WM_CONTEXTMENU by a version-4 icon, as the
// context-menu key is) opens its menu, which leads to the engine's settings sheet too.
TEST_F(HostTest, RightClickOpensTheMenuWhichOpensTheEnginesSettings) {
    Post(kMsgTrayCallback, MAKEWPARAM(200, 200), MAKELPARAM(kTrayContextMenu, kTrayIconId));
    HWND menu = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (menu = FindProcessWindow(host_.Pid(), "#32768")) != nullptr; })) << "no menu";
    // Its second item, chosen with the keyboard.
    PostMessageA(menu, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageA(menu, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageA(menu, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(CallsUntil("2051 0 0"), (std::vector<std::string>{"2051 0 0"}));
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(menu) || !IsWindowVisible(menu); }));
    EXPECT_FALSE(IsWindowVisible(window_)) << "the engine's sheet, not the panel";
}

TEST_F(HostTest, SuspendIsRefusedOnlyWhileTheSettingsAreShown) {
    const LRESULT deny = kBroadcastQueryDeny;
    EXPECT_NE(SendMessageA(window_, WM_POWERBROADCAST, PBT_APMQUERYSUSPEND, 5), deny);
    EXPECT_EQ(SendMessageA(window_, WM_DEVICECHANGE, 0x8000, 0), 0);

    // A double click on the icon, as a version-4 icon reports it (a click, the double
    // click, a click), opens the settings and leaves no menu behind.
    for (unsigned event : {kTraySelect, 515u, kTraySelect})
        SendMessageA(window_, kMsgTrayCallback, MAKEWPARAM(200, 200), MAKELPARAM(event, kTrayIconId));
    EXPECT_TRUE(IsWindowVisible(window_));
    Sleep(GetDoubleClickTime() + 300);
    EXPECT_EQ(FindProcessWindow(host_.Pid(), "#32768"), nullptr) << "a menu was left open";
    EXPECT_EQ(SendMessageA(window_, WM_POWERBROADCAST, PBT_APMQUERYSUSPEND, 6), deny);
    EXPECT_NE(SendMessageA(window_, WM_POWERBROADCAST, PBT_APMSUSPEND, 0), deny);

    // Command 40003 closes the window, which only hides it.
    SendMessageA(window_, WM_COMMAND, kCmdClose, 0);
    EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(window_); }));
    EXPECT_NE(SendMessageA(window_, WM_POWERBROADCAST, PBT_APMQUERYSUSPEND, 8), deny);
    Post(kMsgKeyEvent, 40, 0);
    EXPECT_EQ(CallsUntil("2050 40 0"), (std::vector<std::string>{"2056 0 5", "2056 537 32768", "1146 1 0",
                                                                 "2056 4 0", "1146 0 0", "2056 0 8", "2050 40 0"}));
    EXPECT_TRUE(host_.Running());
}

// Another process posts or sends block messages: with a pointer that means nothing
// in the host (reading it would crash it) and with one into the host's own memory
// (reading it would replace the tables). Neither changes what the host sends back.
TEST_F(HostTest, BlocksAndLearnedKeysFromAnotherProcessChangeNothing) {
    const WPARAM foreign = 0x10;
    const WPARAM planted = host_.PlantBlock(kFunctionTableBytes);
    ASSERT_NE(planted, 0u);
    for (WPARAM pointer : {foreign, planted}) {
        Post(kMsgBlock, pointer, kBlockFunctionTable);
        Post(kMsgBlock, pointer, kBlockKeyTable);
        DWORD_PTR answer = 0;
        EXPECT_TRUE(SendMessageTimeoutA(window_, kMsgBlock, pointer, kBlockFunctionTable, SMTO_ABORTIFHUNG, 5000,
                                        &answer));
    }
    Post(kMsgBlock, 2, kBlockStatusSelection);
    Post(kMsgLearnedKey, 5, 0);
    Post(kMsgKeyEvent, 37, 1);
    EXPECT_EQ(CallsUntil("2050 37 1"),
              (std::vector<std::string>{"block 13 " + FunctionTableHash(), "2050 37 1"}));
    EXPECT_TRUE(host_.Running());
}

// The same while the engine runs a message loop inside a call, as its menus and
// settings sheet do: the host is then inside an engine call.
TEST_F(HostTest, BlocksFromAnotherProcessWhileAnEngineLoopRunsChangeNothing) {
    const WPARAM planted = host_.PlantBlock(kFunctionTableBytes);
    ASSERT_NE(planted, 0u);
    Post(kMsgOpenSettings, 77, 0);  // the double runs a message loop inside this call
    ASSERT_TRUE(WaitFor([&] { return Has(ReadLog(folder_), "proc 2051 77 0"); }));
    Post(kMsgBlock, planted, kBlockFunctionTable);
    Post(kMsgLearnedKey, 5, 0);
    Post(kMsgKeyEvent, 35, 0);
    DWORD_PTR answer = 0;
    EXPECT_TRUE(SendMessageTimeoutA(window_, kMsgBlock, planted, kBlockFunctionTable, SMTO_ABORTIFHUNG, 5000, &answer));
    Post(kMsgKeyEvent, 36, 0);
    const std::string block13 = "block 13 " + FunctionTableHash();
    EXPECT_EQ(CallsUntil("2050 36 0"),
              (std::vector<std::string>{"2051 77 0", block13, "2050 35 0", block13, "2050 36 0"}));
    EXPECT_TRUE(host_.Running());
}

// The music-folder presets, with a shared music folder made by the test: the machine's
// "CommonMusic" value points at it while a test runs and is put back afterwards, and the
// preset files in the host's folder are removed before and after.
class MusicPresetTest : public HostTest {
protected:
    static constexpr char kShellFolders[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

    void SetUp() override {
        RemovePresets();
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kShellFolders, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                                  nullptr, &shellFolders_, nullptr),
                  ERROR_SUCCESS);
        DWORD type = 0, size = sizeof saved_ - 1;
        hadValue_ = RegQueryValueExA(shellFolders_, "CommonMusic", nullptr, &type,
                                     reinterpret_cast<BYTE*>(saved_), &size) == ERROR_SUCCESS;
        savedType_ = type;
        savedSize_ = size;
        CreateDirectoryA(music_.c_str(), nullptr);
        CreateDirectoryA((music_ + "\\Album").c_str(), nullptr);
        WriteBytes(music_ + "\\notes.txt", "not music");
        WriteBytes(music_ + "\\Album\\Sample.wma", "wma");
        HostTest::SetUp();
    }
    void TearDown() override {
        if (hadValue_)
            RegSetValueExA(shellFolders_, "CommonMusic", 0, savedType_, reinterpret_cast<const BYTE*>(saved_), savedSize_);
        else
            RegDeleteValueA(shellFolders_, "CommonMusic");
        RegCloseKey(shellFolders_);
        DeleteFileA((music_ + "\\Album\\Sample.wma").c_str());
        DeleteFileA((music_ + "\\notes.txt").c_str());
        RemoveDirectoryA((music_ + "\\Album").c_str());
        RemoveDirectoryA(music_.c_str());
        RemovePresets();
    }

    void SetMusicFolder(const std::string& folder) {
        ASSERT_EQ(RegSetValueExA(shellFolders_, "CommonMusic", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                                 static_cast<DWORD>(folder.size() + 1)),
                  ERROR_SUCCESS);
    }
    void RemoveMusicFolder() { RegDeleteValueA(shellFolders_, "CommonMusic"); }

    std::string PresetPath(int n) const { return folder_ + "Belmorpreset" + std::to_string(n) + ".asx"; }
    // What the host puts in the argument field: the path, or nothing when it does not
    // fit the field's 99 characters.
    std::string PresetArgument(int n) const {
        const std::string path = PresetPath(n);
        return path.size() < kTableTextBytes ? path : "";
    }
    // The argument fields block 13 carried, as the double logs them, for each block 13.
    std::vector<std::string> PresetLines() {
        std::vector<std::string> lines;
        for (const auto& l : ReadLog(folder_))
            if (l.rfind("presets ", 0) == 0) lines.push_back(l.substr(8));
        return lines;
    }
    static std::string HostPresetFile(int n, const std::string& location) {
        return "<ASX version =\"3.0\">\n<Title>PlayList" + std::to_string(n) + "</Title>\n<Entry>\n<REF HREF=\"" +
               location + "\"/>\n</Entry>\n</ASX>\n";
    }
    static void WriteBytes(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    static std::string ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in) return "missing";
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void RemovePresets() {
        for (int n = 1; n <= 3; ++n) DeleteFileA(PresetPath(n).c_str());
    }

    std::string music_ = TestFolder() + "presetmusic";
    HKEY shellFolders_ = nullptr;
    char saved_[512] = {};
    bool hadValue_ = false;
    DWORD savedType_ = 0, savedSize_ = 0;
};

TEST_F(MusicPresetTest, FirstPressWritesAllThreePresetsThenForwardsAfterBlock13) {
    SetMusicFolder(music_);
    Post(kMsgKeyEvent, 36, 1);
    EXPECT_EQ(CallsUntil("2050 36 1"), (std::vector<std::string>{"block 13 " + FunctionTableHash(), "2050 36 1"}));
    std::string location = music_ + "\\Album\\Sample.wma";
    for (char& c : location) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(ReadBytes(PresetPath(n)), HostPresetFile(n, location)) << n;
    EXPECT_EQ(PresetLines(),
              (std::vector<std::string>{PresetArgument(1) + "|" + PresetArgument(2) + "|" + PresetArgument(3)}));
}

// A preset the helper stored (CR LF, its own title) stays as it is; the music folder
// is then gone, so only the existing file is named. The release of a preset key checks
// nothing (the helper may be writing the preset just renewed): no block 13, no file
// written although the music folder is back; the next press writes them.
TEST_F(MusicPresetTest, AnExistingPresetIsLeftUntouchedAndTheOthersNameNothingWithoutAMusicFolder) {
    const std::string stored =
        "<ASX version =\"3.0\">\r\n<Title>PlayListSetting</Title>\r\n<Entry>\r\n<REF HREF=\"C:\\Music\\a.wma\"/>\r\n"
        "</Entry>\r\n</ASX>\r\n";
    WriteBytes(PresetPath(2), stored);
    RemoveMusicFolder();
    Post(kMsgKeyEvent, 37, 1);
    const std::string block13 = "block 13 " + FunctionTableHash();
    EXPECT_EQ(CallsUntil("2050 37 1"), (std::vector<std::string>{block13, "2050 37 1"}));
    SetMusicFolder(music_);
    Post(kMsgKeyEvent, 37, 0x80000001);
    EXPECT_EQ(CallsUntil("2050 37 2147483649"), (std::vector<std::string>{block13, "2050 37 1", "2050 37 2147483649"}));
    EXPECT_EQ(ReadBytes(PresetPath(1)), "missing");
    EXPECT_EQ(ReadBytes(PresetPath(3)), "missing");
    Post(kMsgKeyEvent, 35, 1);
    EXPECT_EQ(CallsUntil("2050 35 1"),
              (std::vector<std::string>{block13, "2050 37 1", "2050 37 2147483649", block13, "2050 35 1"}));
    EXPECT_EQ(ReadBytes(PresetPath(2)), stored);
    EXPECT_EQ(PresetLines(), (std::vector<std::string>{"|" + PresetArgument(2) + "|",
                                                       PresetArgument(1) + "|" + PresetArgument(2) + "|" +
                                                           PresetArgument(3)}));
    EXPECT_NE(ReadBytes(PresetPath(1)), "missing");
    EXPECT_NE(ReadBytes(PresetPath(3)), "missing");
}

// A shared music folder holding two links to itself ("a" and "b", made by the build as
// Unix links; Wine shows them as folders that are reparse points) and no music: the
// walk does not loop, the key reaches the engine within seconds, the host answers
// again, and no preset is written.
TEST_F(MusicPresetTest, ALoopingMusicFolderStillLetsTheHostAnswer) {
    const std::string loop = TestFolder() + "loopmusic";
    WIN32_FIND_DATAA link{};
    HANDLE find = FindFirstFileA((loop + "\\a").c_str(), &link);
    ASSERT_NE(find, INVALID_HANDLE_VALUE) << "the build makes " << loop;
    FindClose(find);
    ASSERT_NE(GetFileAttributesA((loop + "\\a\\b\\a\\b").c_str()), INVALID_FILE_ATTRIBUTES) << "a loop";
    std::printf("the link is shown with attributes 0x%lx\n", link.dwFileAttributes);
    SetMusicFolder(loop);
    const DWORD start = GetTickCount();
    Post(kMsgKeyEvent, 35, 0);
    // The wait ends as soon as the key is forwarded; a walk that takes longer fails it.
    EXPECT_EQ(CallsUntil("2050 35 0", 10000), (std::vector<std::string>{"block 13 " + FunctionTableHash(), "2050 35 0"}));
    std::printf("the key reached the engine after %lu ms\n", GetTickCount() - start);
    DWORD_PTR answer = 0;
    EXPECT_TRUE(SendMessageTimeoutA(window_, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer));
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(ReadBytes(PresetPath(n)), "missing") << n;
    EXPECT_TRUE(host_.Running());
}

// The shell drops an icon together with its window, so the host's own removal shows
// only while the window still exists: right after the exit command was handled. The
// host's thread goes on to destroy its window at once, and on a busy machine it can do
// so before this thread looks; a look after which the window is gone proves nothing and
// is made again with a new host.
TEST(HostExit, ExitCommandRemovesTheIconBeforeTheWindowGoes) {
    const std::string folder = Folder("hostdouble");
    bool looked = false;
    for (int attempt = 0; attempt < 5 && !looked; ++attempt) {
        DeleteFileA((folder + "engine_calls.log").c_str());
        Belmor host(folder);
        ASSERT_TRUE(host.Start());
        ASSERT_TRUE(host.WaitReady());
        const HWND window = host.Window();
        ASSERT_TRUE(TrayIconExists(window));
        SendMessageA(window, WM_COMMAND, ID_TRAY_EXIT, 0);
        const bool iconLeft = TrayIconExists(window);
        looked = IsWindow(window) != FALSE;
        if (looked) {
            EXPECT_FALSE(iconLeft);
        }
        EXPECT_EQ(host.WaitExit(), 0u);
    }
    EXPECT_TRUE(looked) << "the window was gone before each of five looks";
}

TEST_F(HostTest, TrayIconComesBackWhenTheTaskBarIsRecreated) {
    NOTIFYICONDATAA entry{};
    entry.cbSize = NOTIFYICONDATAA_V2_SIZE;
    entry.hWnd = window_;
    entry.uID = kTrayIconId;
    ASSERT_TRUE(Shell_NotifyIconA(NIM_DELETE, &entry));
    ASSERT_FALSE(TrayIconExists(window_));
    SendMessageA(window_, RegisterWindowMessageA("TaskbarCreated"), 0, 0);
    EXPECT_TRUE(TrayIconExists(window_));
}

TEST_F(HostTest, ExitFromTheTrayMenuEndsTheProgramAndRemovesTheIcon) {
    // A click, as a version-4 icon reports it: the menu comes once no double click follows.
    Post(kMsgTrayCallback, MAKEWPARAM(200, 200), MAKELPARAM(kTraySelect, kTrayIconId));
    HWND menu = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (menu = FindProcessWindow(host_.Pid(), "#32768")) != nullptr; }));
    // Down to "Open keyboard setting", "HotKey Configuration", past the separator to
    // "Exit keyboard program".
    for (int i = 0; i < 3; ++i) PostMessageA(menu, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageA(menu, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(host_.WaitExit(), 0u);
    EXPECT_FALSE(TrayIconExists(window_));
    auto log = ReadLog(folder_);
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "pause");
    EXPECT_EQ(log.back(), "unloaded");
    EXPECT_FALSE(Has(log, "proc 1146 1 0"));  // "Open keyboard setting" was not chosen
}

TEST_F(HostTest, ExitInsideAnEngineLoopKeepsTheEngineLoadedUntilTheEnd) {
    Post(kMsgOpenSettings, 78, 0);  // the double runs a message loop until it is paused
    ASSERT_TRUE(WaitFor([&] { return Has(ReadLog(folder_), "proc 2051 78 0"); }));
    Post(WM_COMMAND, ID_TRAY_EXIT, 0);
    EXPECT_EQ(host_.WaitExit(), 0u);
    EXPECT_FALSE(TrayIconExists(window_));
    auto log = ReadLog(folder_);
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "pause");
    EXPECT_EQ(log.back(), "loaded at exit");
}

// With the real engine beside it (and no hook library, so no keys arrive) the program
// starts hidden with its icon and ends from its exit command.
TEST(HostWithEngine, StartsAndEnds) {
    Belmor host(TestFolder());
    ASSERT_TRUE(host.Start());
    HWND window = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (window = FindHostWindow(host.Pid())) != nullptr && TrayIconExists(window); }));
    Sleep(800);
    EXPECT_FALSE(IsWindowVisible(window));
    SendMessageA(window, WM_COMMAND, ID_TRAY_EXIT, 0);
    EXPECT_FALSE(TrayIconExists(window));
    EXPECT_EQ(host.WaitExit(), 0u);
}

// The stored "Language" chooses the host's words too: German here.
TEST(HostLanguage, TheMessageComesInTheStoredLanguage) {
    ClearSettings();
    SetUserDword("Language", 2);
    Belmor host(Folder("hostnoengine"));
    const ::testing::AssertionResult started = host.Start();
    HWND box = nullptr;
    const bool shown = started && WaitFor([&] { return (box = FindProcessWindow(host.Pid(), "#32770")) != nullptr; });
    ClearSettings();
    ASSERT_TRUE(started);
    ASSERT_TRUE(shown);
    EXPECT_NE(ChildTexts(box).find("Die Bibliothek kann leider nicht geladen werden"), std::string::npos)
        << ChildTexts(box);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(host.WaitExit(), 1u);
}

// Without the engine, or with an entry missing, the program says so and ends.
struct MissingCase {
    const char* folder;
    const char* text;
    // A folder with a Vantora.dll (the recording double) that is the program's current
    // folder and first on its PATH, but not its own folder: it must not be loaded.
    const char* planted = nullptr;
};
class MissingEngineTest : public ::testing::TestWithParam<MissingCase> {};

TEST_P(MissingEngineTest, ShowsTheMessageAndEndsCleanly) {
    const std::string folder = Folder(GetParam().folder);
    Belmor host(folder);
    if (GetParam().planted) {
        const std::string planted = Folder(GetParam().planted);
        DeleteFileA((planted + "engine_calls.log").c_str());
        static char path[32767];
        const DWORD length = GetEnvironmentVariableA("PATH", path, sizeof path);
        ASSERT_TRUE(length > 0 && length < sizeof path);
        SetEnvironmentVariableA("PATH", (planted + ";" + path).c_str());
        const ::testing::AssertionResult started = host.Start(planted);
        SetEnvironmentVariableA("PATH", path);
        ASSERT_TRUE(started);
    } else {
        ASSERT_TRUE(host.Start());
    }
    HWND box = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (box = FindProcessWindow(host.Pid(), "#32770")) != nullptr; }));
    EXPECT_NE(ChildTexts(box).find(GetParam().text), std::string::npos) << ChildTexts(box);
    EXPECT_EQ(FindHostWindow(host.Pid()) ? TrayIconExists(FindHostWindow(host.Pid())) : false, false);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(host.WaitExit(), 1u);
    EXPECT_EQ(FindHostWindow(host.Pid()), nullptr);
    if (GetParam().planted) {
        EXPECT_TRUE(ReadLog(Folder(GetParam().planted)).empty()) << "the planted engine ran";
    }
}

// The host run from a folder named in Japanese and Cyrillic, with a shared music folder
// so named: under its manifest's UTF-8 code page it finds the music and writes its
// presets beside itself, with the music's location intact.
std::string ReadWide(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "missing";
    std::string bytes(65536, '\0');
    DWORD read = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    bytes.resize(read);
    return bytes;
}

TEST(HostAnyName, PresetsFromAMusicFolderNamedInJapaneseAndCyrillicAreWrittenBesideIt) {
    wchar_t self[1024] = {};
    GetModuleFileNameW(nullptr, self, 1023);
    const std::wstring here = std::wstring(self).substr(0, std::wstring(self).find_last_of(L'\\') + 1);
    const std::wstring there = here + L"\u0421\u043e\u0432\u0430 \u97f3\u697d\\";  // "Сова 音楽"
    const std::wstring music = here + L"\u041c\u0443\u0437\u044b\u043a\u0430 \u97f3\u697d";  // "Музыка 音楽"
    const std::wstring album = music + L"\\\u0410\u043b\u044c\u0431\u043e\u043c \u66f2";  // "Альбом 曲"
    const std::wstring song = album + L"\\\u041f\u0435\u0441\u043d\u044f \u6b4c.wma";  // "Песня 歌.wma"
    CreateDirectoryW(there.c_str(), nullptr);
    CreateDirectoryW(music.c_str(), nullptr);
    CreateDirectoryW(album.c_str(), nullptr);
    HANDLE file = CreateFileW(song.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    for (const wchar_t* name : {L"Belmor.exe", L"Vantora.dll"})
        ASSERT_TRUE(CopyFileW((here + L"hostdouble\\" + name).c_str(), (there + name).c_str(), FALSE));
    for (int n = 1; n <= 3; ++n) DeleteFileW((there + L"Belmorpreset" + std::to_wstring(n) + L".asx").c_str());
    DeleteFileW((there + L"engine_calls.log").c_str());

    HKEY folders = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                              0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &folders, nullptr),
              ERROR_SUCCESS);
    wchar_t saved[1024] = {};
    DWORD savedType = 0, savedSize = sizeof saved - sizeof(wchar_t);
    const bool hadValue = RegQueryValueExW(folders, L"CommonMusic", nullptr, &savedType,
                                           reinterpret_cast<BYTE*>(saved), &savedSize) == ERROR_SUCCESS;
    RegSetValueExW(folders, L"CommonMusic", 0, REG_SZ, reinterpret_cast<const BYTE*>(music.c_str()),
                   static_cast<DWORD>((music.size() + 1) * sizeof(wchar_t)));

    PROCESS_INFORMATION process{};
    const std::string whyNotStarted = StartProgram(there + L"Belmor.exe", there, process);
    const bool started = whyNotStarted.empty();
    HWND window = nullptr;
    auto logHas = [&](const std::string& line) {
        const std::string log = "\n" + ReadWide(there + L"engine_calls.log");
        return log.find("\n" + line + "\n") != std::string::npos;
    };
    const bool ready = started && WaitFor([&] {
        window = FindHostWindow(process.dwProcessId);
        return window && logHas("proc 1146 0 0");
    });
    if (ready) {
        PostMessageA(window, kMsgKeyEvent, 36, 1);
        EXPECT_TRUE(WaitFor([&] { return logHas("proc 2050 36 1"); }));
    }
    std::string location = Utf8(song);
    for (char& c : location) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    std::vector<std::string> presets;
    for (int n = 1; n <= 3; ++n) presets.push_back(ReadWide(there + L"Belmorpreset" + std::to_wstring(n) + L".asx"));

    EndProgram(process, window);
    if (hadValue)
        RegSetValueExW(folders, L"CommonMusic", 0, savedType, reinterpret_cast<const BYTE*>(saved), savedSize);
    else
        RegDeleteValueW(folders, L"CommonMusic");
    RegCloseKey(folders);
    DeleteFileW(song.c_str());
    RemoveDirectoryW(album.c_str());
    RemoveDirectoryW(music.c_str());

    ASSERT_TRUE(started) << whyNotStarted;
    ASSERT_TRUE(ready);
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(presets[n - 1], "<ASX version =\"3.0\">\n<Title>PlayList" + std::to_string(n) +
                                      "</Title>\n<Entry>\n<REF HREF=\"" + location + "\"/>\n</Entry>\n</ASX>\n")
            << n;
}

INSTANTIATE_TEST_SUITE_P(Host, MissingEngineTest,
                         ::testing::Values(MissingCase{"hostnoengine", "Sorry, Can't load library"},
                                           MissingCase{"hostnofunc", "Sorry, Can't load function"},
                                           MissingCase{"hostnoengine", "Sorry, Can't load library", "hostdouble"}));

}  // namespace
