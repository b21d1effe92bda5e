// Loads the real Ostrel.dll, points it at a test window and checks, key by key, what is
// posted to the window and what goes on to the rest of Windows. A low-level hook of the
// test's own, installed before Ostrel's, sees exactly the keys Ostrel lets through.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "hook_interface.h"
#include "key_events.h"
#include "key_map.h"
#include "os_family.h"
#include "protocol.h"

namespace {

using Event = std::pair<unsigned long long, unsigned long long>;  // (slot, lParam) or (vk, up)
constexpr unsigned long long kRel = core::kKeyReleased;
constexpr char kUserKeysPath[] = "Software\\Halvo\\Brimlow\\CurrentVersion\\Ostrel\\Keys";
constexpr char kHookSubkeyPath[] = "Software\\Halvo\\Brimlow\\CurrentVersion\\Ostrel";

std::string TestFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof path - 1);
    std::string folder = path;
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

std::vector<Event> g_posted;  // 2050 messages that reached the target window, without their numbers
std::vector<uint32_t> g_numbers;  // the numbers of those messages
std::vector<Event> g_passed;  // injected keys that went on past Ostrel's hook
std::vector<Event> g_lockNotices;  // 2057: (virtual key, its toggle as the target reads it then)
std::vector<int> g_commands;       // WM_APPCOMMAND commands (WM_COMMAND ids) that reached a window in front
DirectKeyShare* g_share = nullptr;  // Ostrel's, shared with the engine
bool g_engineKeepsUp = true;       // the target counts each key event handled, as the engine does

LRESULT CALLBACK TargetProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == core::kMsgKeyEvent) {
        const auto bits = static_cast<uint32_t>(lParam);
        g_posted.emplace_back(wParam, bits & ~core::kKeyNumberBits);
        g_numbers.push_back(core::KeyEventNumber(bits));
        if (g_engineKeepsUp && g_share) g_share->handled = core::KeyEventNumber(bits);
        return 0;
    }
    if (message == core::kMsgLockKeyReleased) {
        g_lockNotices.emplace_back(wParam, GetKeyState(static_cast<int>(wParam)) & 1);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK FrontProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APPCOMMAND) {
        g_commands.push_back(GET_APPCOMMAND_LPARAM(lParam));
        return TRUE;
    }
    if (message == WM_COMMAND) {
        g_commands.push_back(static_cast<int>(wParam));
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK ObserverProc(int code, WPARAM wParam, LPARAM lParam) {
    const auto* info = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    if (code == HC_ACTION && (info->flags & LLKHF_INJECTED))
        g_passed.emplace_back(info->vkCode, wParam == WM_KEYUP || wParam == WM_SYSKEYUP);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void PumpFor(DWORD ms) {
    DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        DWORD spent = GetTickCount() - start;
        if (spent >= ms) return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - spent, QS_ALLINPUT);
    }
}

class OstrelHook : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        module_ = LoadLibraryA((TestFolder() + kHookLibraryName).c_str());
        if (!module_) return;
        hookKeyboard_ = reinterpret_cast<HookKeyboardFn>(
            reinterpret_cast<void*>(GetProcAddress(module_, kHookKeyboardName)));
        sleepKeyProc_ = reinterpret_cast<SystemSleepKeyProcFn>(
            reinterpret_cast<void*>(GetProcAddress(module_, kSystemSleepKeyProcName)));
        auto directKeys =
            reinterpret_cast<DirectKeysFn>(reinterpret_cast<void*>(GetProcAddress(module_, kDirectKeysName)));
        g_share = directKeys ? directKeys() : nullptr;
        WNDCLASSA front{};
        front.lpfnWndProc = FrontProc;
        front.hInstance = GetModuleHandleA(nullptr);
        front.lpszClassName = "OstrelTestFront";
        RegisterClassA(&front);
        front.lpszClassName = "CabinetWClass";  // a shell folder: Back is a WM_COMMAND there
        RegisterClassA(&front);
        WNDCLASSA wc{};
        wc.lpfnWndProc = TargetProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "OstrelTestTarget";
        RegisterClassA(&wc);
    }

    void SetUp() override {
        ASSERT_NE(module_, nullptr);
        ASSERT_NE(hookKeyboard_, nullptr);
        ASSERT_NE(sleepKeyProc_, nullptr);
        ASSERT_NE(g_share, nullptr);
        // As a fresh engine leaves it: nothing the hook may carry out, nothing pending.
        g_share->slots = 0;
        g_share->passSlots = 0;
        g_share->posted = 0;
        g_share->handled = 0;
        g_engineKeepsUp = true;
        RegDeleteTreeA(HKEY_CURRENT_USER, kHookSubkeyPath);
        target_ = CreateWindowA("OstrelTestTarget", "hook target", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(target_, nullptr);
        observer_ = SetWindowsHookExA(WH_KEYBOARD_LL, ObserverProc, GetModuleHandleA(nullptr), 0);
        ASSERT_NE(observer_, nullptr);
    }

    void TearDown() override {
        if (hookKeyboard_) hookKeyboard_(0, nullptr);
        if (observer_) UnhookWindowsHookEx(observer_);
        if (target_) DestroyWindow(target_);
        RegDeleteTreeA(HKEY_CURRENT_USER, kHookSubkeyPath);
    }

    // Runs key_sender.exe with the events, keeping this thread's messages (and so the
    // observer hook) moving while it runs; then collects what arrived.
    void Send(const std::string& events) {
        g_posted.clear();
        g_numbers.clear();
        g_passed.clear();
        g_lockNotices.clear();
        g_commands.clear();
        std::string command = "\"";
        command += TestFolder();
        command += "key_sender.exe\" ";
        command += events;
        STARTUPINFOA si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
            << command;
        DWORD start = GetTickCount();
        while (MsgWaitForMultipleObjects(1, &pi.hProcess, FALSE, 100, QS_ALLINPUT) != WAIT_OBJECT_0 &&
               GetTickCount() - start < 20000) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        }
        DWORD exitCode = 1;
        GetExitCodeProcess(pi.hProcess, &exitCode);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        EXPECT_EQ(exitCode, 0u) << command;
        PumpFor(300);  // posted messages and late observer calls
    }

    void Enable() { hookKeyboard_(1, target_); }

    // A window of a plain family in front on Vista, and the engine allowing the hook to
    // carry out Back (slot 9): what a browser key carried out on the hook's thread needs.
    void FrontWindowWithBackAllowed(HWND* front) {
        *front = CreateWindowA("OstrelTestFront", "in front", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60, 60, 300, 200,
                               nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(*front, nullptr);
        SetForegroundWindow(*front);
        PumpFor(100);
        ASSERT_EQ(GetForegroundWindow(), *front);
        g_share->osFamily = core::kOsVista;
        g_share->slots = uint64_t{1} << 9;
    }

    static inline HMODULE module_ = nullptr;
    static inline HookKeyboardFn hookKeyboard_ = nullptr;
    static inline SystemSleepKeyProcFn sleepKeyProc_ = nullptr;
    HWND target_ = nullptr;
    HHOOK observer_ = nullptr;
};

TEST_F(OstrelHook, MappedKeysArriveAsKeyEventsAndAreSwallowed) {
    Enable();
    struct Row {
        const char* vk;
        unsigned long long slot;
    };
    const Row rows[] = {{"B4", 4}, {"B3", 15}, {"AA", 0}, {"A6", 9}, {"B6", 1}, {"B1", 16}};
    for (const auto& r : rows) {
        std::string events = "+";
        events.append(r.vk).append(" -").append(r.vk);
        Send(events);
        EXPECT_EQ(g_posted, (std::vector<Event>{{r.slot, 0}, {r.slot, kRel}})) << r.vk;
        EXPECT_TRUE(g_passed.empty()) << r.vk;
    }
    // An ordinary key is left alone.
    Send("+7B -7B");
    EXPECT_TRUE(g_posted.empty());
    EXPECT_EQ(g_passed, (std::vector<Event>{{0x7B, 0}, {0x7B, 1}}));
}

TEST_F(OstrelHook, VolumeAndSleepKeysGoOnToWindowsAndTellTheEngine) {
    Enable();
    Send("+AF -AF +AD -AD +5F -5F");
    EXPECT_EQ(g_posted,
              (std::vector<Event>{{20, 1}, {20, kRel | 1}, {19, 1}, {19, kRel | 1}, {22, 1}, {22, kRel | 1}}));
    EXPECT_EQ(g_passed,
              (std::vector<Event>{{0xAF, 0}, {0xAF, 1}, {0xAD, 0}, {0xAD, 1}, {0x5F, 0}, {0x5F, 1}}));
}

TEST_F(OstrelHook, ShiftWithAnAssignableKeyIsSlot41) {
    Enable();
    Send("+10 +B4 -B4 +B3 -B3 -10");
    EXPECT_EQ(g_posted, (std::vector<Event>{{41, 4}, {41, kRel | 4}, {15, 0}, {15, kRel}}));
    EXPECT_EQ(g_passed, (std::vector<Event>{{0x10, 0}, {0x10, 1}}));
}

TEST_F(OstrelHook, ShiftHeldBeforeTheHookStartedCounts) {
    Send("+10");
    Enable();
    Send("+B4 -B4 -10 +B4 -B4");
    EXPECT_EQ(g_posted, (std::vector<Event>{{41, 4}, {41, kRel | 4}, {4, 0}, {4, kRel}}));
}

// A browser key the engine allows is carried out on the hook's thread: its command goes
// to the window in front before the engine hears of the press (marked as carried out).
// Not allowed, or with an earlier key event the engine has not handled yet, the press
// goes to the engine as ever, which carries it out in turn.
TEST_F(OstrelHook, AllowedBrowserKeysAreCarriedOutByTheHookInTurn) {
    HWND front = nullptr;
    ASSERT_NO_FATAL_FAILURE(FrontWindowWithBackAllowed(&front));
    Enable();
    const unsigned long long acted = core::kKeyActedByHook;

    Send("+A6 -A6 p +A6 -A6");  // the second once the engine has handled the first
    EXPECT_EQ(g_commands, (std::vector<int>{APPCOMMAND_BROWSER_BACKWARD, APPCOMMAND_BROWSER_BACKWARD}));
    EXPECT_EQ(g_posted, (std::vector<Event>{{9, acted}, {9, kRel}, {9, acted}, {9, kRel}}));
    EXPECT_TRUE(g_passed.empty());
    // Another window in front gets its own family's command.
    HWND folder = CreateWindowA("CabinetWClass", "a folder", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 80, 80, 300, 200,
                                nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    SetForegroundWindow(folder);
    PumpFor(100);
    ASSERT_EQ(GetForegroundWindow(), folder);
    Send("+A6 -A6");
    EXPECT_EQ(g_commands, (std::vector<int>{41249}));
    DestroyWindow(folder);
    SetForegroundWindow(front);
    PumpFor(100);

    g_share->slots = uint64_t{1} << 10;  // Forward only
    Send("+A6 -A6");
    EXPECT_TRUE(g_commands.empty());
    EXPECT_EQ(g_posted, (std::vector<Event>{{9, 0}, {9, kRel}}));

    g_share->slots = uint64_t{1} << 9;
    g_engineKeepsUp = false;  // the engine is still busy with the Mail key
    Send("+B4 -B4 +A6 -A6");
    EXPECT_TRUE(g_commands.empty());
    EXPECT_EQ(g_posted, (std::vector<Event>{{4, 0}, {4, kRel}, {9, 0}, {9, kRel}}));
    DestroyWindow(front);
}

// While no player of the suite's table runs, the engine lets the standard media keys go
// on: Windows hands them to whatever program plays, and the engine only shows its banner
// (the press marked as carried out). Not while an earlier key event waits for the engine,
// and never a user's own key for the same slot, which is no media key to Windows.
TEST_F(OstrelHook, MediaKeysTheEngineLetsPassGoOnToWindowsInTurn) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kUserKeysPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    DWORD nextTrack = core::kSlotNextTrack;
    RegSetValueExA(key, "7C", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&nextTrack), sizeof nextTrack);
    RegCloseKey(key);
    g_share->passSlots = (uint64_t{1} << core::kSlotPlayPause) | (uint64_t{1} << core::kSlotNextTrack);
    Enable();
    const unsigned long long acted = core::kKeyActedByHook;

    Send("+B0 -B0 p +B3 +B3 -B3 p +B2 -B2 +7C -7C");
    EXPECT_EQ(g_posted, (std::vector<Event>{{17, acted}, {17, kRel}, {15, acted}, {15, kRel}, {18, 0}, {18, kRel},
                                            {17, 0}, {17, kRel}}));
    EXPECT_EQ(g_passed, (std::vector<Event>{{0xB0, 0}, {0xB0, 1}, {0xB3, 0}, {0xB3, 0}, {0xB3, 1}}))
        << "the press, its repeat and its release go on; Stop and F13 do not";

    g_engineKeepsUp = false;  // the engine is still busy with the Mail key
    Send("+B4 -B4 +B0 -B0");
    EXPECT_EQ(g_posted, (std::vector<Event>{{4, 0}, {4, kRel}, {17, 0}, {17, kRel}}));
    EXPECT_TRUE(g_passed.empty()) << "Next went on before the engine was done with Mail";
}

// A key event that only shows a banner (a press the hook carried out or let go on, a
// release) holds back no later press while the engine has not handled it: what it does
// is done already. One that could not be posted holds back nothing either.
TEST_F(OstrelHook, OnlyKeyEventsTheEngineActsOnHoldBackLaterPresses) {
    HWND front = nullptr;
    ASSERT_NO_FATAL_FAILURE(FrontWindowWithBackAllowed(&front));
    g_share->passSlots = uint64_t{1} << core::kSlotMediaStop;
    g_engineKeepsUp = false;  // the engine handles nothing
    Enable();
    const unsigned long long acted = core::kKeyActedByHook;

    Send("+B2 -B2 +A6 -A6 +A6 -A6 +B2 -B2");
    // Stop reaches the window in front as a key (its command comes from it there).
    EXPECT_EQ(std::count(g_commands.begin(), g_commands.end(), APPCOMMAND_BROWSER_BACKWARD), 2);
    EXPECT_EQ(g_passed, (std::vector<Event>{{0xB2, 0}, {0xB2, 1}, {0xB2, 0}, {0xB2, 1}}));
    EXPECT_EQ(g_posted, (std::vector<Event>{{18, acted}, {18, kRel}, {9, acted}, {9, kRel}, {9, acted}, {9, kRel},
                                            {18, acted}, {18, kRel}}));

    Send("+B4 -B4 +A6 -A6 +B2 -B2");  // Mail, never handled, holds back both
    EXPECT_TRUE(g_commands.empty());
    EXPECT_TRUE(g_passed.empty());
    EXPECT_EQ(g_posted, (std::vector<Event>{{4, 0}, {4, kRel}, {9, 0}, {9, kRel}, {18, 0}, {18, kRel}}));

    // The target gone, Mail's notice cannot be posted and is not counted.
    hookKeyboard_(0, nullptr);
    g_share->handled = g_share->posted.load();
    HWND gone = CreateWindowA("OstrelTestTarget", "gone", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
    hookKeyboard_(1, gone);
    DestroyWindow(gone);
    const uint32_t posted = g_share->posted.load();
    Send("+B4 -B4 +A6 -A6");
    EXPECT_EQ(g_commands, (std::vector<int>{APPCOMMAND_BROWSER_BACKWARD}));
    EXPECT_EQ(g_share->posted.load(), posted);
    DestroyWindow(front);
}

// Every key event the hook posts carries the next number; the engine's count of handled
// events moves to the number it handled, so a press waits only while one of the hook's
// own events is outstanding.
TEST_F(OstrelHook, KeyEventsAreNumberedInOrder) {
    g_share->posted = core::kKeyNumberMax - 1;  // numbers go on past the top
    g_share->handled = core::kKeyNumberMax - 1;
    Enable();
    Send("+B4 -B4 +AF -AF");
    EXPECT_EQ(g_numbers, (std::vector<uint32_t>{core::kKeyNumberMax, 1, 2, 3}));
    EXPECT_EQ(g_share->posted.load(), 3u);
}

TEST_F(OstrelHook, AutoRepeatGivesOnePress) {
    Enable();
    Send("+B3 +B3 +B3 +B3 -B3");
    EXPECT_EQ(g_posted, (std::vector<Event>{{15, 0}, {15, kRel}}));
    EXPECT_TRUE(g_passed.empty());
}

TEST_F(OstrelHook, KeysTaggedAsTheSuitesOwnAreNotMapped) {
    Enable();
    Send("+B3t -B3t +B4 -B4");
    EXPECT_EQ(g_posted, (std::vector<Event>{{4, 0}, {4, kRel}}));
    EXPECT_EQ(g_passed, (std::vector<Event>{{0xB3, 0}, {0xB3, 1}}));
}

// The lock icons follow these notices; by the time one arrives the receiver already
// reads the lock's new state. Each lock is toggled twice, so the keyboard ends as found.
TEST_F(OstrelHook, EachLockKeyReleaseIsReportedAfterWindowsToggledIt) {
    const unsigned long long keys[] = {0x14, 0x90, 0x91};
    unsigned long long before[3];
    for (int i = 0; i < 3; ++i) before[i] = GetKeyState(static_cast<int>(keys[i])) & 1;
    Enable();
    Send("+14 -14 +90 +90 -90 +91 -91 +14 -14 +90 -90 +91 -91");
    EXPECT_TRUE(g_posted.empty()) << "a lock key is no key of the suite";
    EXPECT_EQ(g_passed.size(), 13u) << "the lock keys go on to Windows";
    EXPECT_EQ(g_lockNotices, (std::vector<Event>{{0x14, !before[0]}, {0x90, !before[1]}, {0x91, !before[2]},
                                                  {0x14, before[0]}, {0x90, before[1]}, {0x91, before[2]}}));
}

TEST_F(OstrelHook, NothingArrivesAfterHookKeyboardOff) {
    Enable();
    hookKeyboard_(0, nullptr);
    Send("+B4 -B4");
    EXPECT_TRUE(g_posted.empty());
    EXPECT_EQ(g_passed, (std::vector<Event>{{0xB4, 0}, {0xB4, 1}}));
    // Switched on without a window it stays off rather than post to nowhere.
    hookKeyboard_(1, nullptr);
    Send("+B4 -B4");
    EXPECT_TRUE(g_posted.empty());
    EXPECT_EQ(g_passed.size(), 2u);
    // And it can be switched on again.
    Enable();
    Send("+B4 -B4");
    EXPECT_EQ(g_posted, (std::vector<Event>{{4, 0}, {4, kRel}}));
}

// A hook installed after Ostrel's runs before it and sees every key. Once Ostrel has
// installed its hook again it is back in front, and that hook sees no mapped key.
std::vector<Event> g_front;
LRESULT CALLBACK FrontProc(int code, WPARAM wParam, LPARAM lParam) {
    const auto* info = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    if (code == HC_ACTION && (info->flags & LLKHF_INJECTED))
        g_front.emplace_back(info->vkCode, wParam == WM_KEYUP || wParam == WM_SYSKEYUP);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(OstrelHook, ResumeAndUnlockInstallTheHookAgainAndKeysStillArrive) {
    Enable();
    // The hook thread's hidden window hears broadcasts and session changes itself.
    HWND hookWindow = FindWindowA("OstrelHookThread", nullptr);
    ASSERT_NE(hookWindow, nullptr);
    enum Route { SleepKeyProc, Broadcast, SessionChange };
    struct Row {
        Route route;
        WPARAM event;
        bool reinstalls;
    };
    const Row rows[] = {
        {SleepKeyProc, 18, true},    // PBT_APMRESUMEAUTOMATIC
        {SleepKeyProc, 7, true},     // PBT_APMRESUMESUSPEND
        {SleepKeyProc, 10, false},   // PBT_APMPOWERSTATUSCHANGE
        {SleepKeyProc, 537, false},  // a device change
        {Broadcast, 18, true},
        {Broadcast, 4, false},       // PBT_APMSUSPEND
        {SessionChange, 8, true},    // WTS_SESSION_UNLOCK
        {SessionChange, 7, false},   // WTS_SESSION_LOCK
    };
    for (const auto& r : rows) {
        HHOOK front = SetWindowsHookExA(WH_KEYBOARD_LL, FrontProc, GetModuleHandleA(nullptr), 0);
        ASSERT_NE(front, nullptr);
        switch (r.route) {
        case SleepKeyProc: sleepKeyProc_(r.event, static_cast<LPARAM>(static_cast<LONG>(-1))); break;
        case Broadcast: SendMessageA(hookWindow, WM_POWERBROADCAST, r.event, 0); break;
        case SessionChange: SendMessageA(hookWindow, WM_WTSSESSION_CHANGE, r.event, 1); break;
        }
        PumpFor(100);
        g_front.clear();
        Send("+B4 -B4");
        UnhookWindowsHookEx(front);
        EXPECT_EQ(g_posted, (std::vector<Event>{{4, 0}, {4, kRel}})) << r.route << " " << r.event;
        EXPECT_TRUE(g_passed.empty()) << r.route << " " << r.event;
        EXPECT_EQ(g_front.empty(), r.reinstalls) << r.route << " " << r.event;
    }
    // A key held across the resume (its release may have been lost while asleep) does
    // not make the next press look like a repeat.
    Send("+B3");
    sleepKeyProc_(18, 0);
    PumpFor(100);
    Send("-B3 +B3 -B3");
    EXPECT_EQ(g_posted, (std::vector<Event>{{15, 0}, {15, kRel}}));
    EXPECT_EQ(g_passed, (std::vector<Event>{{0xB3, 1}}));
}

// Input that Ostrel's hook did not see, as after Windows dropped it: here a mouse move,
// which a keyboard hook never sees either. The watchdog then installs the hook again,
// which puts it in front of a hook installed after it.
TEST_F(OstrelHook, WatchdogInstallsAgainAfterInputTheHookDidNotSee) {
    Enable();
    HHOOK front = SetWindowsHookExA(WH_KEYBOARD_LL, FrontProc, GetModuleHandleA(nullptr), 0);
    ASSERT_NE(front, nullptr);
    PumpFor(core::HookWatchdog::kGraceMs + 200);  // the input comes well after the install
    Send("m");
    PumpFor(2 * core::HookWatchdog::kCheckIntervalMs + 500);  // two watchdog rounds
    g_front.clear();
    Send("+B4 -B4");
    UnhookWindowsHookEx(front);
    EXPECT_EQ(g_posted, (std::vector<Event>{{4, 0}, {4, kRel}}));
    EXPECT_TRUE(g_front.empty());  // Ostrel's hook is in front again
}

// The watchdog only presumes the hook gone (a mouse move is enough), so a key held
// across its re-install keeps its press: one press, one release, no second press.
TEST_F(OstrelHook, WatchdogReinstallKeepsAHeldKey) {
    Enable();
    std::vector<Event> posted, passed;
    auto keep = [&] {
        posted.insert(posted.end(), g_posted.begin(), g_posted.end());
        passed.insert(passed.end(), g_passed.begin(), g_passed.end());
    };
    Send("+B3 +AF");
    keep();
    HHOOK front = SetWindowsHookExA(WH_KEYBOARD_LL, FrontProc, GetModuleHandleA(nullptr), 0);
    ASSERT_NE(front, nullptr);
    PumpFor(core::HookWatchdog::kGraceMs + 200);
    Send("m");
    keep();
    PumpFor(2 * core::HookWatchdog::kCheckIntervalMs + 500);
    g_front.clear();
    Send("+B3 +AF -B3 -AF");
    keep();
    UnhookWindowsHookEx(front);
    // In front again, Ostrel hands on only the volume key.
    EXPECT_EQ(g_front, (std::vector<Event>{{0xAF, 0}, {0xAF, 1}})) << "the watchdog did not install the hook again";
    EXPECT_EQ(posted, (std::vector<Event>{{15, 0}, {20, 1}, {15, kRel}, {20, kRel | 1}}));
    EXPECT_EQ(passed, (std::vector<Event>{{0xAF, 0}, {0xAF, 0}, {0xAF, 1}}));
}

TEST_F(OstrelHook, UserKeysFromTheHooksOwnSubkey) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kUserKeysPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    auto set = [&](const char* name, DWORD value) {
        RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    };
    set("7C", 36 + 256);  // F13 → preset key 2 with state 1
    set("7D", 99);        // slot out of range: refused
    set("7E", 41);        // slot 41 is SHIFT's: refused
    set("B4", 40);        // Mail taken out of the table
    RegSetValueExA(key, "7F", 0, REG_SZ, reinterpret_cast<const BYTE*>("6"), 2);  // not a DWORD
    RegCloseKey(key);

    Enable();
    Send("+7C -7C +7D -7D +7E -7E +B4 -B4 +7F -7F +B3 -B3");
    EXPECT_EQ(g_posted, (std::vector<Event>{{36, 1}, {36, kRel | 1}, {15, 0}, {15, kRel}}));
    EXPECT_EQ(g_passed, (std::vector<Event>{{0x7D, 0}, {0x7D, 1}, {0x7E, 0}, {0x7E, 1}, {0xB4, 0}, {0xB4, 1},
                                            {0x7F, 0}, {0x7F, 1}}));
}

}  // namespace
