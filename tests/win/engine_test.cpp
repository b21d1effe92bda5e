// The engine's exports and host protocol, driven through a real host window with the
// recording double of the hook library.
#include <windows.h>

#include <prsht.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "hook_interface.h"
#include "protocol.h"
#include "engine_fixture.h"
#include "test_host.h"

namespace {

using core::kMsgBlock;

constexpr long long kHookKeyboardCall = HookCall::HookKeyboard;
constexpr long long kSleepProcCall = HookCall::SystemSleepKeyProc;

// Counts wheel events that reach a low-level mouse hook on a thread of its own.
class WheelWatch {
public:
    WheelWatch() {
        thread_ = std::thread([this] {
            g_watch = this;
            HHOOK hook = SetWindowsHookExA(WH_MOUSE_LL, &WheelWatch::Proc, GetModuleHandleA(nullptr), 0);
            threadId_ = GetCurrentThreadId();
            ready_ = true;
            MSG msg;
            while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
            if (hook) UnhookWindowsHookEx(hook);
        });
        while (!ready_) Sleep(1);
    }
    ~WheelWatch() {
        PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
        thread_.join();
        g_watch = nullptr;
    }
    // Waits a moment for events in flight, then gives the sum of the wheel deltas seen.
    int Settle(int expectedEvents) {
        for (int i = 0; i < 100 && count_ < expectedEvents; ++i) Sleep(10);
        Sleep(50);
        return delta_;
    }
    int Count() const { return count_; }

private:
    static LRESULT CALLBACK Proc(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HC_ACTION && wParam == WM_MOUSEWHEEL && g_watch) {
            auto* info = reinterpret_cast<MSLLHOOKSTRUCT*>(lParam);
            g_watch->delta_ += static_cast<short>(HIWORD(info->mouseData));
            ++g_watch->count_;
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static inline WheelWatch* g_watch = nullptr;
    std::thread thread_;
    std::atomic<DWORD> threadId_{0};
    std::atomic<bool> ready_{false};
    std::atomic<int> delta_{0};
    std::atomic<int> count_{0};
};

class EngineTest : public EngineFixture {
protected:
    void Key(WPARAM slot, LPARAM state) { host_.Proc(core::kMsgKeyEvent, slot, state); }
};

TEST_F(EngineTest, StartupSendsEightBlocksInOrderWithTheHookEnabledBetweenFiveAndZero) {
    EXPECT_EQ(host_.Init(), 1);
    host_.Pump();
    std::vector<long long> sequence;  // block types, -1 for HookKeyboard
    for (const auto& e : host_.events) {
        if (e.kind == HostEvent::Hook) {
            ASSERT_EQ(e.message, kHookKeyboardCall);
            EXPECT_EQ(e.wParam, 1);
            EXPECT_EQ(e.lParam, reinterpret_cast<long long>(host_.Window()));
            sequence.push_back(-1);
        } else {
            ASSERT_EQ(e.kind, HostEvent::Sent) << "message " << e.message;
            ASSERT_EQ(e.message, kMsgBlock);
            sequence.push_back(e.lParam);
            EXPECT_EQ(e.block.size(), core::BlockSize(e.lParam));
        }
    }
    EXPECT_EQ(sequence, (std::vector<long long>{9, 11, 5, -1, 0, 1, 2, 4, 8}));
    auto status = host_.Messages(kMsgBlock)[1];
    EXPECT_EQ(status.wParam, 7) << "status selection defaults to 7";
}

TEST_F(EngineTest, TearDownDisablesTheHookOnceAndCanRunAgain) {
    Start();
    EXPECT_EQ(host_.Pause(), 1);
    auto hooks = host_.Of(HostEvent::Hook);
    ASSERT_EQ(hooks.size(), 1u);
    EXPECT_EQ(hooks[0].message, kHookKeyboardCall);
    EXPECT_EQ(hooks[0].wParam, 0);
    EXPECT_EQ(hooks[0].lParam, 0);
    EXPECT_TRUE(host_.Of(HostEvent::Sent).empty());

    // A second pause has nothing left to release; a new run binds the hook again.
    host_.events.clear();
    EXPECT_EQ(host_.Pause(), 1);
    EXPECT_TRUE(host_.events.empty());
    host_.Init();
    EXPECT_EQ(host_.Of(HostEvent::Hook).size(), 1u);
}

// The browser command keys the hook may carry out itself: published at start, none while
// keys are learned or once the engine stopped; the number of each key event of the hook's
// that was handled is kept, so the hook knows when the engine has caught up.
TEST_F(EngineTest, TheHookMayCarryOutBrowserKeysOnlyWhileTheEngineWouldDoTheSame) {
    Start();
    auto directKeys = reinterpret_cast<DirectKeysFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA(kHookLibraryName), kDirectKeysName)));
    ASSERT_NE(directKeys, nullptr);
    DirectKeyShare* share = directKeys();
    constexpr uint64_t kBack = uint64_t{1} << 9, kMail = uint64_t{1} << 4;
    EXPECT_EQ(share->slots.load() & (kBack | kMail), kBack) << "Back posts a command; Mail starts a program";
    EXPECT_NE(share->osFamily.load(), 0);

    host_.Proc(core::kMsgKeyLearning, 1, 0);
    EXPECT_EQ(share->slots.load(), 0u) << "a key pressed now is learned, not carried out";
    host_.Proc(core::kMsgKeyLearning, 0, 0);
    EXPECT_EQ(share->slots.load() & kBack, kBack);

    // The hook posted three numbered key events. Key events from elsewhere (no number, or
    // a number the hook never posted) count for nothing, so they cannot let the hook's
    // next press go out before the hook's own three are handled.
    const uint32_t first = core::NextKeyEventNumber(share->posted.load());
    const uint32_t second = core::NextKeyEventNumber(first), third = core::NextKeyEventNumber(second);
    share->posted = third;
    const uint32_t handled = share->handled.load();
    Key(core::kSlotSleep, 0);
    Key(core::kSlotSleep, core::WithKeyEventNumber(0, core::NextKeyEventNumber(third)));
    EXPECT_EQ(share->handled.load(), handled);
    Key(core::kSlotSleep, core::WithKeyEventNumber(0, first));
    EXPECT_EQ(share->handled.load(), first);
    Key(core::kSlotSleep, core::WithKeyEventNumber(core::kKeyReleased, second));
    Key(9, core::WithKeyEventNumber(core::kKeyActedByHook, third));
    EXPECT_EQ(share->handled.load(), third);
    Key(core::kSlotSleep, core::WithKeyEventNumber(0, first));
    EXPECT_EQ(share->handled.load(), share->posted.load()) << "an old number does not move it back";

    EXPECT_EQ(host_.Pause(), 1);
    EXPECT_EQ(share->slots.load(), 0u);
}

TEST_F(EngineTest, InitResultFollowsOptionsBitZero) {
    struct Case {
        const char* what;
        bool present;
        DWORD type;
        DWORD value;
        int result;
    };
    const Case cases[] = {
        {"missing", false, REG_DWORD, 0, 1},
        {"bit 0 clear", true, REG_DWORD, 0x12, 1},
        {"bit 0 set", true, REG_DWORD, 0x1, 0},
        {"volume bit kept with bit 0", true, REG_DWORD, 0x8001, 0},
        {"text instead of a number", true, REG_SZ, 0x31, 1},     // "1"
        {"binary instead of a number", true, REG_BINARY, 0x1, 1},
    };
    for (const auto& c : cases) {
        ClearSettings();
        if (c.present) SetUserValue(kSettingsKey, "Options", c.type, &c.value, sizeof c.value);
        TestHost host;
        EXPECT_EQ(host.Init(), c.result) << c.what;
        EXPECT_EQ(host.Pause(), 1) << c.what;
    }
}

TEST_F(EngineTest, MachineOptionsApplyWhenTheUserHasNone) {
    DWORD options = 1;
    SetMachineValue(kSettingsKey, "Options", REG_DWORD, &options, sizeof options);
    EXPECT_EQ(host_.Init(), 0);
}

TEST_F(EngineTest, KeyLearningRelaysPressAndReleaseOnceEachAndDoesNothingElse) {
    Start();
    host_.Proc(core::kMsgKeyLearning, 1, 0);
    WheelWatch wheel;
    const WPARAM slots[] = {4, 22, 38, 41};
    for (WPARAM slot : slots) {
        Key(slot, 0);
        Key(slot, static_cast<LPARAM>(core::kKeyReleased));
    }
    host_.Pump();
    ASSERT_EQ(host_.events.size(), 8u);
    for (size_t i = 0; i < host_.events.size(); ++i) {
        const auto& e = host_.events[i];
        EXPECT_EQ(e.kind, HostEvent::Sent);
        EXPECT_EQ(e.message, core::kMsgLearnedKey);
        EXPECT_EQ(e.wParam, static_cast<long long>(slots[i / 2]));
        EXPECT_EQ(e.lParam, 0);
    }
    EXPECT_EQ(wheel.Settle(0), 0) << "the wheel key was carried out in learning mode";

    host_.Proc(core::kMsgKeyLearning, 0, 0);
    host_.events.clear();
    Key(26, 0);  // Page Up: carried out, and it does nothing visible
    host_.Pump();
    EXPECT_TRUE(host_.Messages(core::kMsgLearnedKey).empty());
}

TEST_F(EngineTest, WheelKeysTurnTheWheelOneNotchOnPressOnly) {
    Start();
    {
        WheelWatch wheel;
        Key(core::kSlotWheelUp, 0);
        EXPECT_EQ(wheel.Settle(1), 120);
        EXPECT_EQ(wheel.Count(), 1);
    }
    {
        WheelWatch wheel;
        Key(core::kSlotWheelDown, 0);
        EXPECT_EQ(wheel.Settle(1), -120);
    }
    {
        WheelWatch wheel;
        Key(core::kSlotWheelUp, static_cast<LPARAM>(core::kKeyReleased));
        Key(core::kSlotWheelDown, static_cast<LPARAM>(0xC0000000u));
        EXPECT_EQ(wheel.Settle(0), 0);
        EXPECT_EQ(wheel.Count(), 0);
    }
}

// The request opens the engine's modal settings sheet; it is cancelled from inside its
// loop as soon as it shows.
UINT_PTR CancelSheetSoon() {
    return SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
        HWND sheet = FindWindowA(nullptr, "HotKey");
        if (!sheet) return;  // not yet: the timer ticks again
        KillTimer(nullptr, id);
        PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    });
}

TEST_F(EngineTest, SettingsRequestPostsOptionsOnlyWhenItClearsBitZero) {
    struct Case {
        DWORD options;
        LPARAM flag;
        bool posts;
        long long posted;
    };
    const Case cases[] = {
        {0x13, 0, false, 0},
        {0x13, 1, true, 0x12},
        {0x8013, 7, true, 0x8012},
        {0x12, 1, false, 0},
        {0x00, 0, false, 0},
    };
    for (const auto& c : cases) {
        ClearSettings();
        SetUserDword("Options", c.options);
        TestHost host;
        host.Init();
        host.Pump();
        host.events.clear();
        UINT_PTR canceller = CancelSheetSoon();
        host.Proc(core::kMsgOpenSettings, 0, c.flag);
        KillTimer(nullptr, canceller);
        host.Pump();
        auto posted = host.Messages(core::kMsgOptionsChanged);
        ASSERT_EQ(posted.size(), c.posts ? 1u : 0u) << std::hex << c.options << " flag " << c.flag;
        if (c.posts) {
            EXPECT_EQ(posted[0].kind, HostEvent::Posted);
            EXPECT_EQ(posted[0].wParam, c.posted);
            // The bit is cleared now, so a second request posts nothing.
            host.events.clear();
            canceller = CancelSheetSoon();
            host.Proc(core::kMsgOpenSettings, 0, 1);
            KillTimer(nullptr, canceller);
            host.Pump();
            EXPECT_TRUE(host.Messages(core::kMsgOptionsChanged).empty());
        }
        // Not written back: the stored value keeps bit 0.
        HKEY key;
        DWORD stored = 0, size = sizeof stored;
        ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key), ERROR_SUCCESS);
        RegQueryValueExA(key, "Options", nullptr, nullptr, reinterpret_cast<BYTE*>(&stored), &size);
        RegCloseKey(key);
        EXPECT_EQ(stored, c.options);
    }
}

TEST_F(EngineTest, PowerEventsReachTheHookLibraryAsSigned32BitValues) {
    Start();
    struct Case {
        WPARAM event;
        LPARAM parameter;
        long long seen;
    };
    const Case cases[] = {
        {4, 0, 0},
        {537, 0x8000, 0x8000},
        {18, static_cast<LPARAM>(0xFFFFFFFFull), -1},
        {7, static_cast<LPARAM>(0x100000005ull), 5},
        {9, static_cast<LPARAM>(0x80000000ull), -2147483648LL},
    };
    for (const auto& c : cases) host_.Proc(core::kMsgPowerEvent, c.event, c.parameter);
    auto hooks = host_.Of(HostEvent::Hook);
    ASSERT_EQ(hooks.size(), std::size(cases));
    for (size_t i = 0; i < hooks.size(); ++i) {
        EXPECT_EQ(hooks[i].message, kSleepProcCall);
        EXPECT_EQ(hooks[i].wParam, static_cast<long long>(cases[i].event));
        EXPECT_EQ(hooks[i].lParam, cases[i].seen) << i;
    }
}

TEST_F(EngineTest, OutOfRangeInputIsIgnored) {
    Start();
    WheelWatch wheel;
    uint8_t junk[64] = {};
    // Keys that do not exist, and the SHIFT slot naming a key that has no web site.
    Key(core::kSlotEmpty, 0);
    Key(42, 0);
    Key(static_cast<WPARAM>(-1), 0);
    Key(core::kSlotShifted, 15);
    Key(core::kSlotShifted, -1);
    // Blocks of unused types, engine-to-host types, and a host type without its data.
    for (LPARAM type : {3LL, 14LL, 99LL, -1LL, 0LL, 1LL, 4LL, 11LL})
        host_.Proc(kMsgBlock, reinterpret_cast<WPARAM>(junk), type);
    host_.Proc(kMsgBlock, 0, core::kBlockKeyTableIn);
    host_.Proc(kMsgBlock, 0, core::kBlockFunctionTableIn);
    // Lock icons that do not exist, a page that is no window, unknown messages.
    host_.Proc(core::kMsgLockIconMouse, 1234, WM_LBUTTONDOWN);
    host_.Proc(core::kMsgPageMode, 0xdead, 101);
    host_.Proc(9999, 1, 2);
    host_.Proc(core::kMsgClose, 0, 0);
    host_.Pump();
    EXPECT_TRUE(host_.events.empty());
    EXPECT_EQ(wheel.Settle(0), 0);

    // The engine still answers.
    host_.Proc(core::kMsgKeyLearning, 1, 0);
    Key(core::kSlotShifted, 3);
    host_.Proc(core::kMsgKeyLearning, 1, 0);
    Key(42, 0);
    ASSERT_EQ(host_.Messages(core::kMsgLearnedKey).size(), 1u);
}

TEST_F(EngineTest, DamagedTablesFromTheHostAreTakenWithoutHarm) {
    Start();
    std::vector<uint8_t> junk(core::kFunctionTableBytes, 0xff);
    for (LPARAM type : {6LL, 7LL, 10LL, 13LL}) host_.Proc(kMsgBlock, reinterpret_cast<WPARAM>(junk.data()), type);
    host_.Proc(kMsgBlock, 0xffffffffu, core::kBlockStatusSelectionIn);
    // Every key, pressed and released, with the junk tables in place.
    for (WPARAM slot = 0; slot <= core::kSlotShifted; ++slot) {
        if (slot == core::kSlotWheelUp || slot == core::kSlotWheelDown) continue;
        Key(slot, slot == core::kSlotShifted ? 3 : 0);
        Key(slot, static_cast<LPARAM>(core::kKeyReleased));
    }
    host_.Pump();
    EXPECT_EQ(host_.Pause(), 1);
}

TEST_F(EngineTest, MessagesBeforeStartAreIgnored) {
    host_.Proc(core::kMsgKeyLearning, 1, 0);
    host_.Proc(core::kMsgKeyEvent, 4, 0);
    host_.Proc(core::kMsgPowerEvent, 4, 0);
    host_.Pump();
    EXPECT_TRUE(host_.events.empty());
    EXPECT_EQ(host_.Pause(), 1);
}

// The hook library without SystemSleepKeyProc: HookKeyboard is still used, power events
// go nowhere.
TEST(PartialHookLibrary, EngineNeverCallsTheMissingEntry) {
    ASSERT_NE(LoadHookDouble("hookpartial"), nullptr);
    ClearSettings();
    TestHost host;
    ASSERT_TRUE(host.Loaded());
    EXPECT_EQ(host.Init(), 1);
    host.Proc(core::kMsgPowerEvent, 4, 0);
    EXPECT_EQ(host.Pause(), 1);
    auto hooks = host.Of(HostEvent::Hook);
    ASSERT_EQ(hooks.size(), 2u);
    EXPECT_EQ(hooks[0].wParam, 1);
    EXPECT_EQ(hooks[1].wParam, 0);
    for (const auto& h : hooks) EXPECT_EQ(h.message, kHookKeyboardCall);
}

// An Ostrel.dll in the current folder and in a PATH folder, none beside the engine: the
// engine never loads it (it would see every key typed) and runs on without a hook.
TEST(NoHookLibrary, APlantedLibraryInTheCurrentFolderOrOnPathIsNeverLoaded) {
    const std::string planted = TestFolder() + "planted";
    const std::string marker = planted + "\\loaded.txt";
    DeleteFileA(marker.c_str());
    char oldFolder[MAX_PATH] = {};
    ASSERT_NE(GetCurrentDirectoryA(sizeof oldFolder, oldFolder), 0u);
    char oldPath[32767] = {};
    const DWORD pathLength = GetEnvironmentVariableA("PATH", oldPath, sizeof oldPath);
    ASSERT_TRUE(pathLength > 0 && pathLength < sizeof oldPath);
    ASSERT_TRUE(SetCurrentDirectoryA(planted.c_str()));
    SetEnvironmentVariableA("PATH", (planted + ";" + oldPath).c_str());
    {
        ClearSettings();
        TestHost host;
        ASSERT_TRUE(host.Loaded());
        EXPECT_EQ(host.Init(), 1);
        host.Pump();
        EXPECT_TRUE(host.Of(HostEvent::Hook).empty());
        EXPECT_EQ(host.Pause(), 1);
    }
    SetCurrentDirectoryA(oldFolder);
    SetEnvironmentVariableA("PATH", oldPath);
    EXPECT_EQ(GetModuleHandleA("Ostrel.dll"), nullptr);
    EXPECT_EQ(GetFileAttributesA(marker.c_str()), INVALID_FILE_ATTRIBUTES) << "the planted library was loaded";
    // The planted library does load when asked for by bare name from there, so the check
    // above can see it.
    SetCurrentDirectoryA(planted.c_str());
    HMODULE bare = LoadLibraryA("Ostrel.dll");
    SetCurrentDirectoryA(oldFolder);
    ASSERT_NE(bare, nullptr);
    FreeLibrary(bare);
    EXPECT_NE(GetFileAttributesA(marker.c_str()), INVALID_FILE_ATTRIBUTES);
    DeleteFileA(marker.c_str());
}

// No Ostrel.dll anywhere on the search path: the engine starts, works and stops.
TEST(NoHookLibrary, StartupAndTearDownStillSucceed) {
    ASSERT_EQ(GetModuleHandleA("Ostrel.dll"), nullptr);
    ClearSettings();
    TestHost host;
    ASSERT_TRUE(host.Loaded());
    EXPECT_EQ(host.Init(), 1);
    host.Pump();
    EXPECT_EQ(host.Messages(kMsgBlock).size(), 8u);
    host.Proc(core::kMsgPowerEvent, 4, 0);
    host.Proc(core::kMsgKeyLearning, 1, 0);
    host.Proc(core::kMsgKeyEvent, 4, 0);
    EXPECT_EQ(host.Messages(core::kMsgLearnedKey).size(), 1u);
    EXPECT_EQ(host.Pause(), 1);
    EXPECT_EQ(GetModuleHandleA("Ostrel.dll"), nullptr);
}

}  // namespace
